// Which records the day view lists, their texts, their order and record numbers.
#include "app/DayView.h"
#include "platform/SysUtils.h"
#include "support/Fixtures.h"

#include <QtTest>
#include <cstring>

namespace {
ToDoRecord toDo(qint16 index, const char *prio, const QDate &d, const char *title)
{
    const QByteArray img = Bytes::toDo(index, prio, d, title);
    ToDoRecord r;
    std::memcpy(&r, img.constData(), sizeof r);
    return r;
}
// The byte builder takes its arguments in another order: the status comes second here and last
// there, and the title goes before the time. Several of them are strings, so the compiler would
// not notice a swap.
AppointmentRecord appt(qint16 index, const char *status, const QDate &d, const char *time, const char *title)
{
    const QByteArray img = Bytes::appt(index, d, title, time, status);
    AppointmentRecord r;
    std::memcpy(&r, img.constData(), sizeof r);
    return r;
}
// The item text of a to-do record of priority "2" with a title of any stored bytes.
QString toDoText(qint16 index, const QByteArray &title)
{
    // The title is a QByteArray and not a C string, so that it can hold a zero byte. Priority and
    // date are fixed, which leaves the title and the number as the only differences between these
    // texts.
    const QByteArray img = Bytes::toDo(index, "2", QDate(2026, 3, 10), title);
    ToDoRecord r;
    std::memcpy(&r, img.constData(), sizeof r);
    return DayView::ToDoItemText(r);
}

// The order of the lists: each text compared with each other by the order's own comparison.
QStringList referenceOrder(QStringList texts)
{
    // A stable sort leaves texts that compare as equal in the order they came in. The sort test
    // also feeds the list in reverse and wants the same result, so ItemTextLess has to tell any
    // two differing texts apart.
    std::stable_sort(texts.begin(), texts.end(), DayView::ItemTextLess);
    return texts;
}
} // namespace

// The data rows fix the rules by example: first which records are listed on a day, then how their
// texts are built and read back, and last how the texts are sorted.
class tst_dayview : public QObject {
    Q_OBJECT
private slots:
    void toDoFilter_data();
    void toDoFilter();
    void apptFilter();
    void itemTexts();
    void itemTextsAtTheLimits_data();
    void itemTextsAtTheLimits();
    void recordNumberText_data();
    void recordNumberText();
    void orderOfLists();
    void sortKeepsTheOrder_data();
    void sortKeepsTheOrder();
};

// The day shown is March 10, 2026 in each row. An open to-do stays listed from its date onwards,
// so one from 1990 still appears, while a done one ("X") appears on its own date only. One dated
// March 11 is not listed yet, and an empty priority marks a deleted record, which is left out even
// on its day.
void tst_dayview::toDoFilter_data()
{
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("listed");
    const QDate mar10(2026, 3, 10);
    QTest::newRow("open, started earlier") << "2" << QDate(2026, 3, 7) << true;
    QTest::newRow("done earlier") << "X" << QDate(2026, 3, 7) << false;
    QTest::newRow("done on the day") << "X" << mar10 << true;
    QTest::newRow("starts tomorrow") << "1" << QDate(2026, 3, 11) << false;
    QTest::newRow("deleted on the day") << "" << mar10 << false;
    QTest::newRow("deleted earlier") << "" << QDate(2026, 3, 1) << false;
    QTest::newRow("telephone on the day") << "T" << mar10 << true;
    QTest::newRow("years earlier") << "4" << QDate(1990, 1, 1) << true;
}

void tst_dayview::toDoFilter()
{
    QFETCH(QString, priority);
    QFETCH(QDate, date);
    QFETCH(bool, listed);
    const ToDoRecord r = toDo(0, priority.toLatin1().constData(), date, "t");
    QCOMPARE(DayView::ToDoIsListed(r, DateSerial(QDate(2026, 3, 10)) + JulianDayOffset), listed);
}

// Unlike an open to-do, an appointment is not carried forward: the one of March 9 is missing on
// March 10. Done ones ("X") stay on their day, deleted ones (empty status) do not.
void tst_dayview::apptFilter()
{
    // The filters take the day as the date serial plus JulianDayOffset; a bare serial would be off
    // by that amount.
    const double day = DateSerial(QDate(2026, 3, 10)) + JulianDayOffset;
    QVERIFY(DayView::ApptIsListed(appt(0, "A", QDate(2026, 3, 10), "09:00 am", "a"), day));
    QVERIFY(DayView::ApptIsListed(appt(0, "X", QDate(2026, 3, 10), "09:00 am", "a"), day));
    QVERIFY(!DayView::ApptIsListed(appt(0, "", QDate(2026, 3, 10), "09:00 am", "a"), day));
    QVERIFY(!DayView::ApptIsListed(appt(0, "A", QDate(2026, 3, 9), "09:00 am", "a"), day));
}

// The gap before the record number is 57 blanks whatever the length of the title, so the number
// does not stand in a fixed column. " 2 Call Bob" has 11 characters, which with the gap and "14"
// makes 70.
void tst_dayview::itemTexts()
{
    QCOMPARE(DayView::ToDoItemText(toDo(14, "2", QDate(2026, 3, 10), "Call Bob")),
             QStringLiteral(" 2 Call Bob") + QString(57, QLatin1Char(' ')) + QStringLiteral("14"));
    QCOMPARE(DayView::ApptItemText(appt(3, "A", QDate(2026, 3, 10), "09:30 am", "Dentist")),
             QStringLiteral(" A 09:30 am Dentist") + QString(57, QLatin1Char(' ')) + QStringLiteral("3"));
}

// The numbers are both ends of qint16 and zero. The stored titles are Windows-1252, so byte 0x80
// must come out as the euro sign U+20AC and 0x9F as U+0178; read as Latin-1 both would be control
// characters. The full title has 50 bytes, 49 letters and the euro.
void tst_dayview::itemTextsAtTheLimits_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::newRow("empty title, record 0") << 0 << QByteArray() << QString();
    QTest::newRow("full title, last record") << 32767 << QByteArray(49, 'w') + "\x80" << QString(49, QLatin1Char('w')) + QChar(0x20AC);
    QTest::newRow("negative record number") << -32768 << QByteArray("\xff\x9f") << QStringLiteral("\u00ff\u0178");
}

void tst_dayview::itemTextsAtTheLimits()
{
    QFETCH(int, index);
    QFETCH(QByteArray, title);
    QFETCH(QString, shownTitle);
    const QString tail = QString(57, QLatin1Char(' ')) + QString::number(index);
    QCOMPARE(toDoText(qint16(index), title), QStringLiteral(" 2 ") + shownTitle + tail);
    // The time is left empty here. The blanks on both sides of it stay, which is why the expected
    // text has two after the "X".
    const QByteArray img = Bytes::appt(qint16(index), QDate(2026, 3, 10), title, "", "X");
    AppointmentRecord r;
    std::memcpy(&r, img.constData(), sizeof r);
    QCOMPARE(DayView::ApptItemText(r), QStringLiteral(" X  ") + shownTitle + tail);
}

// The label is the number set right in eight characters: seven blanks and "0", or three blanks and
// "32767".
void tst_dayview::recordNumberText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << "       0";
    QTest::newRow("14") << 14 << "      14";
    QTest::newRow("32767") << 32767 << "   32767";
}

// The number has to be found again in the finished text, behind a title that holds blanks of its
// own. The padded label must also turn back into the same number, so StrToInt has to accept
// leading blanks.
void tst_dayview::recordNumberText()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    const QString text = DayView::ToDoItemText(toDo(qint16(index), "1", QDate(2026, 1, 1), "A title of some length"));
    QCOMPARE(DayView::RecordNumberText(text), label);
    QCOMPARE(StrToInt(label), index);
}

// Case is ignored, so "apples" comes before "Call". "Call" comes before "Call Bob" because the
// character after "Call " is a blank of the gap in one and a "B" in the other. Digits sort before
// letters, which puts "T" and "X" last.
void tst_dayview::orderOfLists()
{
    const QDate d(2026, 3, 10);
    QStringList todo{DayView::ToDoItemText(toDo(0, "X", d, "Zeta")), DayView::ToDoItemText(toDo(1, "T", d, "Phone")),
                     DayView::ToDoItemText(toDo(2, "1", d, "Pay rent")), DayView::ToDoItemText(toDo(3, "2", d, "Call")),
                     DayView::ToDoItemText(toDo(4, "2", d, "Call Bob")), DayView::ToDoItemText(toDo(5, "2", d, "apples")),
                     DayView::ToDoItemText(toDo(6, "4", d, "Read"))};
    DayView::SortItemTexts(todo);
    QStringList heads;
    for (const QString &t : todo)
        heads << t.left(t.indexOf(QString(57, QLatin1Char(' '))));
    QCOMPARE(heads, (QStringList{" 1 Pay rent", " 2 apples", " 2 Call", " 2 Call Bob", " 4 Read", " T Phone", " X Zeta"}));

    // Times are compared as text, not as times of day: 01:00 pm comes before 02:00 am, and 12:15
    // am after both. The status stands in front, so the done appointment of 08:00 am is last.
    QStringList ap{DayView::ApptItemText(appt(0, "X", d, "08:00 am", "Done one")),
                   DayView::ApptItemText(appt(1, "A", d, "02:00 am", "Early")),
                   DayView::ApptItemText(appt(2, "A", d, "01:00 pm", "Lunch")),
                   DayView::ApptItemText(appt(3, "A", d, "12:15 am", "Midnight"))};
    DayView::SortItemTexts(ap);
    heads.clear();
    for (const QString &t : ap)
        heads << t.left(t.indexOf(QString(57, QLatin1Char(' '))));
    QCOMPARE(heads, (QStringList{" A 01:00 pm Lunch", " A 02:00 am Early", " A 12:15 am Midnight", " X 08:00 am Done one"}));
}

void tst_dayview::sortKeepsTheOrder_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected"); // empty: the reference order alone

    // The record number is part of the text, so "12" comes before "3" and "3" before "5", digit by
    // digit. Texts that differ only in case are then ordered capitals first: ABC, Abc, abc. The
    // repeated text must come out twice.
    QTest::newRow("same text in other cases") << QStringList{toDoText(5, "abc"), toDoText(5, "ABC"), toDoText(3, "ABC"),
                                                             toDoText(5, "Abc"), toDoText(12, "abc"), toDoText(5, "abc")}
                                              << QStringList{toDoText(12, "abc"), toDoText(3, "ABC"), toDoText(5, "ABC"),
                                                             toDoText(5, "Abc"), toDoText(5, "abc"), toDoText(5, "abc")};
    // Titles alike in their first 30 characters and more, and one title the beginning of another.
    const QByteArray bill = "Pay the electricity bill for the month of ";
    // The common beginning is 42 characters long, so the month decides only well into the text.
    // Where the month is the same but for case, the record number decides.
    QTest::newRow("long titles alike")
        << QStringList{toDoText(1, bill + "January"), toDoText(2, bill.toUpper() + "JANUARY"), toDoText(3, bill + "Jan"),
                       toDoText(4, bill + "january"), toDoText(5, bill + "February"), toDoText(6, bill + "January"),
                       toDoText(7, bill.toLower() + "january"), toDoText(8, bill), toDoText(1, bill + "march"),
                       toDoText(12, bill.toUpper() + "MARCH")}
        << QStringList{};
    // Many of them, more than are ever compared one with another alone.
    QStringList bills;
    for (int i = 0; i < 100; ++i) {
        // 37 and 100 have no common factor, so i * 37 % 100 gives each number from 0 to 99 once,
        // in scattered order: 0, 37, 74, 11. No two texts are alike, while their case and record
        // numbers vary.
        const QByteArray month = QByteArray::number(i * 37 % 100) + (i % 3 ? "a" : "A");
        bills << toDoText(qint16(i % 7), i % 2 ? bill + month : bill.toUpper() + month);
    }
    QTest::newRow("many long titles alike") << bills << QStringList{};
    // Every stored character alone, after a letter in either case, and at two places in a long title.
    QStringList chars;
    for (int b = 0; b < 256; ++b) {
        // The explicit length keeps the zero byte as a title of one character; a C string would be
        // empty.
        const QByteArray c(1, char(b));
        chars << toDoText(qint16(b), c) << toDoText(qint16(b), "k" + c) << toDoText(qint16(b), bill + c + "x")
              << toDoText(qint16(b), "K" + c + "y") << toDoText(qint16(b), bill.left(29) + c);
    }
    QTest::newRow("every stored character") << chars << QStringList{};
    // Texts of any characters: empty ones, prefixes, U+0000 and surrogate pairs in and past the head.
    const QString longHead(40, QLatin1Char('q'));
    // The two letters are a case pair outside the first 65536 characters. In UTF-16 they are D801
    // DC00 and D801 DC28, so their case is only seen when both halves are taken together.
    const QString deseretCapital = QString::fromUcs4(U"\U00010400");
    const QString deseretSmall = QString::fromUcs4(U"\U00010428");
    // The micro sign U+00B5 folds to the Greek mu U+03BC, so when case is ignored the "b" and "a"
    // behind them decide. The sharp s stands beside "ss" because some foldings make them equal.
    QTest::newRow("any characters") << QStringList{QString(), QStringLiteral("a"), QString(QChar(0)), QStringLiteral("A"),
                                                   QStringLiteral("a") + QChar(0), QStringLiteral("ab"), QStringLiteral("\u00b5b"),
                                                   QStringLiteral("\u03bca"), QStringLiteral("\u00df"), QStringLiteral("ss")}
                                    << QStringList{};
    // U+FFFF is greater than a surrogate as a UTF-16 unit but smaller than U+10400 as a character.
    // The two ways of comparing disagree here, so a faster sort must follow the way of
    // ItemTextLess.
    QTest::newRow("surrogates past the head")
        << QStringList{longHead + deseretSmall, longHead + deseretCapital + QLatin1Char('a'), longHead + QLatin1Char('Z'),
                       longHead.toUpper() + deseretCapital, longHead + QChar(0xFFFF)}
        << QStringList{};
    QTest::newRow("surrogates in the head") << QStringList{deseretSmall, deseretCapital + QLatin1Char('a'), QStringLiteral("Z"),
                                                           deseretCapital, QString(QChar(0xFFFF))}
                                            << QStringList{};
}

void tst_dayview::sortKeepsTheOrder()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    const QStringList reference = referenceOrder(texts);
    if (!expected.isEmpty())
        QCOMPARE(reference, expected);
    // Taken before the sort, which works in place. Reaching the same list from both directions
    // shows that the result does not hang on the order of the input.
    QStringList reversed(texts.rbegin(), texts.rend());
    DayView::SortItemTexts(texts);
    QCOMPARE(texts, reference);
    DayView::SortItemTexts(reversed);
    QCOMPARE(reversed, reference);
}

QTEST_MAIN(tst_dayview)
#include "tst_dayview.moc"
