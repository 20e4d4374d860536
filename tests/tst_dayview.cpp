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
AppointmentRecord appt(qint16 index, const char *status, const QDate &d, const char *time, const char *title)
{
    const QByteArray img = Bytes::appt(index, d, title, time, status);
    AppointmentRecord r;
    std::memcpy(&r, img.constData(), sizeof r);
    return r;
}
} // namespace

class tst_dayview : public QObject {
    Q_OBJECT
private slots:
    void toDoFilter_data();
    void toDoFilter();
    void apptFilter();
    void itemTexts();
    void recordNumberText_data();
    void recordNumberText();
    void orderOfLists();
};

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

void tst_dayview::apptFilter()
{
    const double day = DateSerial(QDate(2026, 3, 10)) + JulianDayOffset;
    QVERIFY(DayView::ApptIsListed(appt(0, "A", QDate(2026, 3, 10), "09:00 am", "a"), day));
    QVERIFY(DayView::ApptIsListed(appt(0, "X", QDate(2026, 3, 10), "09:00 am", "a"), day));
    QVERIFY(!DayView::ApptIsListed(appt(0, "", QDate(2026, 3, 10), "09:00 am", "a"), day));
    QVERIFY(!DayView::ApptIsListed(appt(0, "A", QDate(2026, 3, 9), "09:00 am", "a"), day));
}

void tst_dayview::itemTexts()
{
    QCOMPARE(DayView::ToDoItemText(toDo(14, "2", QDate(2026, 3, 10), "Call Bob")),
             QStringLiteral(" 2 Call Bob") + QString(57, QLatin1Char(' ')) + QStringLiteral("14"));
    QCOMPARE(DayView::ApptItemText(appt(3, "A", QDate(2026, 3, 10), "09:30 am", "Dentist")),
             QStringLiteral(" A 09:30 am Dentist") + QString(57, QLatin1Char(' ')) + QStringLiteral("3"));
}

void tst_dayview::recordNumberText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << "       0";
    QTest::newRow("14") << 14 << "      14";
    QTest::newRow("32767") << 32767 << "   32767";
}

void tst_dayview::recordNumberText()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    const QString text = DayView::ToDoItemText(toDo(qint16(index), "1", QDate(2026, 1, 1), "A title of some length"));
    QCOMPARE(DayView::RecordNumberText(text), label);
    QCOMPARE(StrToInt(label), index);
}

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

QTEST_MAIN(tst_dayview)
#include "tst_dayview.moc"
