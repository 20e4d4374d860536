/*
 * Tests a calendar control, TMh3dCalendar, and a date field, TMhDateInput, through their numbered
 * properties, their named accessors and simulated keys and clicks. Dates are mostly written and
 * read back on the control, and often checked again on the Qt widget inside it, so the two have to
 * agree. Change events are collected as letters in one string, which lets a test compare both
 * their number and their order. The rows of a table-driven test come from the function of the same
 * name ending in _data. A fixed clock makes the opening date predictable, and it has to be set
 * before a calendar is constructed.
 */
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DayStepDateEdit.h"
#include "platform/Mhgcal.h"
#include "platform/Mhindat.h"
#include "platform/ScriptedUi.h"
#include "platform/SysUtils.h"
#include "platform/VbxColor.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Records the change events of a calendar as a string such as "YMD", checking that the
// calendar holds a valid date whenever an event arrives.
struct EventLog {
    // One letter per event in order of arrival: Y, M and D for year, month and day changes, C for
    // a click. Tests clear it between steps to look at one action alone.
    QString events;
    bool invalidDateSeen = false;

    // Replaces the four handlers of the calendar. They hold the log by pointer and the calendar by
    // reference, so both must live as long as events can arrive. Tests declare the log after the
    // calendar and fire nothing once the test body ends.
    void attach(TMh3dCalendar &cal)
    {
        // Builds one handler per tag. The inner lambda copies the tag, because the outer call has
        // returned by the time an event fires.
        auto record = [this, &cal](QChar tag) {
            return [this, &cal, tag](QObject *sender) {
                QCOMPARE(sender, &cal);
                TDateTime d;
                // The three parts are read separately, as a program's handler would read them. A
                // calendar that fired between changing the month and clamping the day would show,
                // say, 31 February here and set the flag.
                if (!TryEncodeDate(cal.Year(), cal.Month(), cal.Day(), d))
                    invalidDateSeen = true;
                events += tag;
            };
        };
        cal.OnYearChange = record(QLatin1Char('Y'));
        cal.OnMonthChange = record(QLatin1Char('M'));
        cal.OnDayChange = record(QLatin1Char('D'));
        cal.OnClick = record(QLatin1Char('C'));
    }
};

// Runs the access and returns the text of the EVBXError it throws. Other exception types pass
// through and fail the test. With no error the result is a marker text, so a comparison with a
// message fails readably when nothing was refused.
QString vbxMessage(const std::function<void()> &access)
{
    try {
        access();
    } catch (const EVBXError &e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

// Looks the view up by the object name Qt gives it inside QCalendarWidget. The result is null if
// no child has that name.
QAbstractItemView *gridView(TMh3dCalendar &cal)
{
    return cal.calendarWidget()->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
}

// The cell of the grid that shows the given day of the shown month.
QRect cellOfDay(TMh3dCalendar &cal, int day)
{
    // The grid also shows days of the neighbouring months, so a number alone is ambiguous. The
    // scan goes in date order and starts matching at the first cell showing 1: for 28 in May it
    // passes over a leading 28 April.
    QAbstractItemView *view = gridView(cal);
    QAbstractItemModel *model = view->model();
    bool inMonth = false;
    // Row 0 holds the day names.
    for (int row = 1; row < model->rowCount(); ++row) {
        // With week numbers on, column 0 holds them, and week 1 would be mistaken for the first of
        // the month.
        for (int col = cal.WeekNumbers() ? 1 : 0; col < model->columnCount(); ++col) {
            const QModelIndex index = model->index(row, col);
            const int shown = index.data().toInt();
            if (shown == 1) {
                // A second 1 begins the next month, so the wanted day does not exist in this one.
                // The empty rectangle is invalid, which the caller tests before clicking.
                if (inMonth)
                    return QRect();
                inMonth = true;
            }
            if (inMonth && shown == day)
                return view->visualRect(index);
        }
    }
    return QRect();
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around every one of them, and
// around every data row. A test can therefore change the clock or leave messages behind without
// affecting the next row.
class tst_calendar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialState();
    void propertyRoundTrips_data();
    void propertyRoundTrips();
    void colourConversion();
    void refusedAccess_data();
    void refusedAccess();
    void programWrites_data();
    void programWrites();
    void handlerErrorReachesWriter();
    void dateText();
    void userKeysAndPaging();
    void userClick();
    void userHandlerErrorGoesToDefaultHandler();
    void languages_data();
    void languages();
    void firstDayAndWeekNumbers();

    void dateFieldDefaults();
    void dateFieldDayNumberRoundTrip();
    void dateFieldStepping();
    void dateFieldTyping();
    void typedDateReading_data();
    void typedDateReading();
    void dateFieldRefusedWrites_data();
    void dateFieldRefusedWrites();

private:
    // Declared before m_ui so that, if cleanup has not emptied them, the scripted interface is
    // still destroyed first.
    std::unique_ptr<TApplication> m_app;
    std::unique_ptr<ScriptedUi> m_ui;
};

void tst_calendar::init()
{
    // The calendar opens on today: fix today at the form's stored day.
    Clock::SetNowSource([] { return QDateTime(QDate(1997, 5, 26), QTime(9, 0)); });
    // The application object is made before the scripted interface, and cleanup takes them down in
    // the opposite order.
    m_app = std::make_unique<TApplication>();
    m_ui = std::make_unique<ScriptedUi>();
}

void tst_calendar::cleanup()
{
    // Formats and the time source are set through static calls on Clock, so they outlast the test
    // that set them. Qt Test runs cleanup after a failed test too, which keeps them out of the
    // next one.
    Clock::SetFormats(nullptr);
    Clock::SetNowSource({});
    m_ui.reset();
    m_app.reset();
}

void tst_calendar::initialState()
{
    TMh3dCalendar cal;
    // Numbers 38, 44 and 56 are day, month and year. They follow the clock that init fixed at 26
    // May 1997.
    QCOMPARE(cal.GetIntProperty(38), qint16(26));
    QCOMPARE(cal.GetIntProperty(44), qint16(5));
    QCOMPARE(cal.GetIntProperty(56), qint16(1997));
    QCOMPARE(cal.GetEnumProperty(51), quint8(0));
    QCOMPARE(cal.calendarWidget()->selectedDate(), QDate(1997, 5, 26));
    // Moving the clock and making a second calendar shows that today is looked up for each new
    // calendar, not once for the process.
    Clock::SetNowSource([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59)); });
    TMh3dCalendar later;
    QCOMPARE(later.Date(), QDate(2026, 12, 31));
    // From here on the defaults of the look properties are pinned. The names that go with the
    // numbers are in the rows of propertyRoundTrips_data.
    QCOMPARE(cal.GetColorProperty(43), VbxColor::clRed);
    QCOMPARE(cal.GetColorProperty(67), VbxColor::clBtnShadow);
    QCOMPARE(cal.GetIntProperty(25), qint16(1));
    QCOMPARE(cal.GetEnumProperty(26), quint8(1));
    QCOMPARE(cal.GetEnumProperty(79), quint8(2));
    QCOMPARE(cal.GetEnumProperty(80), quint8(2));
    QCOMPARE(cal.GetIntProperty(86), qint16(0));
    QCOMPARE(cal.Color(TMh3dCalendar::FormColor::BackColor), VbxColor::clWhite);
    QCOMPARE(cal.Color(TMh3dCalendar::FormColor::BorderColor), VbxColor::clWindowFrame);
    QCOMPARE(cal.Color(TMh3dCalendar::FormColor::ShadowColor), VbxColor::clBtnShadow);
    // Compares the family the font was asked for. QFont::family returns that name even where the
    // system draws with a substitute.
    QCOMPARE(cal.TitleFont().family(), QStringLiteral("Helv"));
    QVERIFY(cal.TitleFont().bold());
    QVERIFY(cal.focusPolicy() & Qt::TabFocus);
    // The focus proxy hands focus given to the control on to the inner widget, so tabbing to the
    // control lets the arrow keys work in the grid.
    QCOMPARE(cal.focusProxy(), cal.calendarWidget());
}

void tst_calendar::propertyRoundTrips_data()
{
    QTest::addColumn<int>("index");
    // The letter selects the accessor pair: i for int, e for enum, b for bool, c for colour. It
    // has to match the type of the property, since an accessor of another type is refused.
    QTest::addColumn<QChar>("kind");
    // Wide enough for a colour. The test narrows it to the type each accessor takes.
    QTest::addColumn<qint32>("value");
    // The fifteen look properties the settings file keeps, at its defaults and beyond.
    QTest::newRow("TitleHeight") << 86 << QChar('i') << 33;
    QTest::newRow("DividerStyle") << 42 << QChar('e') << 4;
    QTest::newRow("BevelSize") << 25 << QChar('i') << 3;
    QTest::newRow("BevelStyle") << 26 << QChar('e') << 2;
    QTest::newRow("BevelSizeCap") << 59 << QChar('i') << 2;
    QTest::newRow("BevelSizeDate") << 37 << QChar('i') << 0;
    QTest::newRow("BevelStyleCap") << 58 << QChar('e') << 1;
    QTest::newRow("BevelStyleDate") << 36 << QChar('e') << 2;
    QTest::newRow("HighBackColor white") << 67 << QChar('c') << 0xFFFFFF;
    // A negative number stands for a system colour and has to come back as written, not in the
    // form the control uses internally.
    QTest::newRow("HighBackColor system") << 67 << QChar('c') << -17;
    QTest::newRow("HighColor") << 43 << QChar('c') << 0x00FF00;
    QTest::newRow("VAlignment") << 80 << QChar('e') << 0;
    QTest::newRow("Alignment") << 79 << QChar('e') << 1;
    // Highest language number accepted; refusedAccess_data has 18 refused.
    QTest::newRow("LanguageNumber") << 83 << QChar('e') << 17;
    // Highest first day accepted; 7 is refused.
    QTest::newRow("DayStart") << 84 << QChar('i') << 6;
    QTest::newRow("WeekNumbers") << 85 << QChar('b') << 1;
    QTest::newRow("DateFormat") << 51 << QChar('e') << 1;
}

void tst_calendar::propertyRoundTrips()
{
    QFETCH(int, index);
    QFETCH(QChar, kind);
    QFETCH(qint32, value);
    TMh3dCalendar cal;
    // Writes and reads through the same typed pair. A letter outside these four would match no
    // case, so a new row must use one of them.
    switch (kind.toLatin1()) {
    case 'i':
        cal.SetIntProperty(index, qint16(value));
        QCOMPARE(cal.GetIntProperty(index), qint16(value));
        break;
    case 'e':
        cal.SetEnumProperty(index, quint8(value));
        QCOMPARE(cal.GetEnumProperty(index), quint8(value));
        break;
    case 'b':
        cal.SetBoolProperty(index, value != 0);
        QCOMPARE(cal.GetBoolProperty(index), value != 0);
        break;
    case 'c':
        cal.SetColorProperty(index, value);
        QCOMPARE(cal.GetColorProperty(index), value);
        break;
    }
    // The named accessors share the storage.
    if (index == 83)
        QCOMPARE(cal.LanguageNumber(), value);
    // The value written by number is read here by name, which shows that both ways reach one
    // stored value and not two copies.
    if (index == 84)
        QCOMPARE(cal.DayStart(), value);
    if (index == 85)
        QCOMPARE(cal.WeekNumbers(), value != 0);
    if (index == 51)
        QCOMPARE(cal.DateFormat(), value);
}

void tst_calendar::colourConversion()
{
    // A negative number n becomes -n - 1 with the top bit set, so -17 gives 16 and -1 gives 0.
    // Both directions are checked, since a slip of one would still survive a round trip.
    QCOMPARE(VbxColor::toControl(-17), 16u | 0x80000000u);
    QCOMPARE(VbxColor::fromControl(16u | 0x80000000u), -17);
    QCOMPARE(VbxColor::toControl(-1), 0x80000000u);
    QCOMPARE(VbxColor::fromControl(0x80000000u), -1);
    // Plain colours from 0 to 0xFFFFFF pass through unchanged in both directions.
    for (qint32 rgb : {0, 255, 0x123456, 0xFFFFFF}) {
        QCOMPARE(VbxColor::toControl(rgb), quint32(rgb));
        QCOMPARE(VbxColor::fromControl(quint32(rgb)), rgb);
    }
    QCOMPARE(VbxColor::toQColor(0x0000FF), QColor(255, 0, 0)); // red in the low byte
    // Three different bytes show the order: 0x20 in the low byte is red, 0x40 green, and 0x80 in
    // the high byte blue. A swapped pair would go unnoticed with equal bytes.
    QCOMPARE(VbxColor::toQColor(0x804020), QColor(0x20, 0x40, 0x80));

    TMh3dCalendar cal;
    cal.SetColorProperty(67, -17);
    QCOMPARE(cal.GetColorProperty(67), -17);
}

void tst_calendar::refusedAccess_data()
{
    // Each row carries its access as a function, so one test body covers every accessor. The
    // lambdas are wrapped in F because the column accepts exactly that type.
    QTest::addColumn<std::function<void(TMh3dCalendar &)>>("access");
    QTest::addColumn<QString>("message");
    using F = std::function<void(TMh3dCalendar &)>;
    // Reads and writes have different messages, and both carry the property number. Named setters
    // report the number of their property too, as SetMonth(0) does with 44.
    const QString get = QStringLiteral("Error getting property at index #%1");
    const QString set = QStringLiteral("Error setting property at index #%1");
    QTest::newRow("unknown int get") << F([](TMh3dCalendar &c) { c.GetIntProperty(99); }) << get.arg(99);
    QTest::newRow("unknown int set") << F([](TMh3dCalendar &c) { c.SetIntProperty(99, 1); }) << set.arg(99);
    QTest::newRow("unknown enum get") << F([](TMh3dCalendar &c) { c.GetEnumProperty(0); }) << get.arg(0);
    QTest::newRow("unknown bool set") << F([](TMh3dCalendar &c) { c.SetBoolProperty(-3, true); }) << set.arg(-3);
    // Property 44 exists, but as an int. Asking for it as a colour is refused in the same way as a
    // number that does not exist.
    QTest::newRow("unknown colour get") << F([](TMh3dCalendar &c) { c.GetColorProperty(44); }) << get.arg(44);
    QTest::newRow("unknown string get") << F([](TMh3dCalendar &c) { c.GetStrProperty(41); }) << get.arg(41);
    QTest::newRow("wrong type get") << F([](TMh3dCalendar &c) { c.GetIntProperty(83); }) << get.arg(83);
    QTest::newRow("wrong type set") << F([](TMh3dCalendar &c) { c.SetEnumProperty(84, 1); }) << set.arg(84);
    // Property 40 can be read, as dateText does, so the refusal applies to the write alone.
    QTest::newRow("date text is read only") << F([](TMh3dCalendar &c) { c.SetStrProperty(40, "x"); }) << set.arg(40);
    QTest::newRow("language 18") << F([](TMh3dCalendar &c) { c.SetEnumProperty(83, 18); }) << set.arg(83);
    QTest::newRow("day start 7") << F([](TMh3dCalendar &c) { c.SetIntProperty(84, 7); }) << set.arg(84);
    QTest::newRow("day start -1") << F([](TMh3dCalendar &c) { c.SetIntProperty(84, -1); }) << set.arg(84);
    QTest::newRow("divider style 6") << F([](TMh3dCalendar &c) { c.SetEnumProperty(42, 6); }) << set.arg(42);
    QTest::newRow("bevel size negative") << F([](TMh3dCalendar &c) { c.SetIntProperty(25, -1); }) << set.arg(25);
    QTest::newRow("month 13") << F([](TMh3dCalendar &c) { c.SetIntProperty(44, 13); }) << set.arg(44);
    QTest::newRow("month 0") << F([](TMh3dCalendar &c) { c.SetMonth(0); }) << set.arg(44);
    QTest::newRow("year 0") << F([](TMh3dCalendar &c) { c.SetIntProperty(56, 0); }) << set.arg(56);
    QTest::newRow("year 10000") << F([](TMh3dCalendar &c) { c.SetYear(10000); }) << set.arg(56);
    QTest::newRow("day 0") << F([](TMh3dCalendar &c) { c.SetDay(0); }) << set.arg(38);
    // The month write is accepted and moves 26 May to 26 June. The day write is then refused
    // because June has 30 days; a day is checked against the month now shown and is not clamped.
    QTest::newRow("day past month end") << F([](TMh3dCalendar &c) { c.SetMonth(6); c.SetDay(31); }) << set.arg(38);
    // The clock stands in 1997, a common year, so February ends at 28.
    QTest::newRow("29 Feb of a common year") << F([](TMh3dCalendar &c) { c.SetMonth(2); c.SetDay(29); }) << set.arg(38);
    QTest::newRow("colour past RGB") << F([](TMh3dCalendar &c) { c.SetColorProperty(43, 0x1000000); }) << set.arg(43);
    QTest::newRow("unknown system colour") << F([](TMh3dCalendar &c) { c.SetColorProperty(67, -100); }) << set.arg(67);
}

void tst_calendar::refusedAccess()
{
    QFETCH(std::function<void(TMh3dCalendar &)>, access);
    QFETCH(QString, message);
    TMh3dCalendar cal;
    // Taken before the access, so that a refused colour write can be compared with the value it
    // would have replaced.
    const qint32 before = cal.GetColorProperty(67);
    const int startDay = cal.DayStart();
    QCOMPARE(vbxMessage([&] { access(cal); }), message);
    // A refused value changes nothing.
    QCOMPARE(cal.GetColorProperty(67), before);
    QCOMPARE(cal.DayStart(), startDay);
    QCOMPARE(cal.LanguageNumber(), 0);
    // The date is tested for validity and not for equality, because some rows make an accepted
    // month write before the refused day.
    QVERIFY(cal.Date().isValid());
}

void tst_calendar::programWrites_data()
{
    QTest::addColumn<QDate>("start");
    // A positive number goes through SetIntProperty. A negative one selects the named setter of
    // the same property, so -56 means SetYear.
    QTest::addColumn<QList<int>>("writes"); // pairs of property number and value
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("events");
    using L = QList<int>;
    // All three parts differ from 26 May 1997, so each write fires its own event, in the order of
    // the writes.
    QTest::newRow("today: year, month, day") << QDate(1997, 5, 26) << L{56, 2024, 44, 2, 38, 15} << QDate(2024, 2, 15) << "YMD";
    // Writing the value already held fires nothing.
    QTest::newRow("today: same day") << QDate(2024, 2, 15) << L{56, 2024, 44, 2, 38, 15} << QDate(2024, 2, 15) << "";
    QTest::newRow("today: only the day differs") << QDate(2024, 2, 3) << L{56, 2024, 44, 2, 38, 15} << QDate(2024, 2, 15) << "D";
    // The year is unchanged and silent. The month write turns 31 January into 29 February and
    // reports only M, although the day moved as well. Writing 15 then gives D.
    QTest::newRow("today: from 31 Jan, month clamps day") << QDate(2024, 1, 31) << L{56, 2024, 44, 2, 38, 15} << QDate(2024, 2, 15) << "MD";
    // 2023 has no 29 February, so the day drops to 28 within the year write and fires no D.
    QTest::newRow("year clamps 29 Feb") << QDate(2024, 2, 29) << L{56, 2023} << QDate(2023, 2, 28) << "Y";
    // 2000 is divisible by 400 and so a leap year; the day can stay.
    QTest::newRow("year keeps 29 Feb of a leap year") << QDate(2024, 2, 29) << L{56, 2000} << QDate(2000, 2, 29) << "Y";
    QTest::newRow("month clamps to 30") << QDate(1997, 5, 31) << L{44, 6} << QDate(1997, 6, 30) << "M";
    QTest::newRow("month keeps day") << QDate(1997, 5, 15) << L{44, 6} << QDate(1997, 6, 15) << "M";
    QTest::newRow("named setters same as numbers") << QDate(1997, 5, 26) << L{-56, 1998, -44, 7, -38, 4} << QDate(1998, 7, 4) << "YMD";
}

void tst_calendar::programWrites()
{
    QFETCH(QDate, start);
    QFETCH(QList<int>, writes);
    QFETCH(QDate, end);
    QFETCH(QString, events);
    TMh3dCalendar cal;
    // The day is written last because it has to exist in the month shown at that moment, and a
    // later year or month write could clamp it. The log is attached afterwards, so these writes
    // leave no letters.
    cal.SetYear(start.year());
    cal.SetMonth(start.month());
    cal.SetDay(start.day());
    QCOMPARE(cal.Date(), start);
    EventLog log;
    log.attach(cal);
    // Takes the list two at a time; the bound keeps the value's index inside it.
    for (int i = 0; i + 1 < writes.size(); i += 2) {
        const int index = writes[i];
        const int value = writes[i + 1];
        if (index > 0)
            cal.SetIntProperty(index, qint16(value));
        else if (index == -56)
            cal.SetYear(value);
        else if (index == -44)
            cal.SetMonth(value);
        else
            cal.SetDay(value);
    }
    QCOMPARE(log.events, events);
    QVERIFY(!log.invalidDateSeen);
    QCOMPARE(cal.Date(), end);
    // The inner widget has to follow the program's writes, both in its selected day and in the
    // page it displays.
    QCOMPARE(cal.calendarWidget()->selectedDate(), end);
    QCOMPARE(cal.calendarWidget()->monthShown(), end.month());
}

void tst_calendar::handlerErrorReachesWriter()
{
    TMh3dCalendar cal;
    // An exception thrown by a handler during a program write travels back through the setter to
    // the caller, as the next lines require. No message is shown for it, since the caller can deal
    // with it.
    cal.OnYearChange = [](QObject *) { throw EConvertError(QStringLiteral("Invalid argument to date encode")); };
    QVERIFY_THROWS_EXCEPTION(EConvertError, cal.SetYear(2000));
    QCOMPARE(cal.Year(), 2000); // the write itself took place before the event
    QVERIFY(m_ui->messages.isEmpty());
}

void tst_calendar::dateText()
{
    TMh3dCalendar cal;
    cal.SetEnumProperty(51, 1);
    // Format 1 gives the Julian day number. 26 May 1997 is 2450595, and the next day is exactly
    // one more.
    QCOMPARE(cal.GetStrProperty(40), QStringLiteral("2450595"));
    cal.SetDay(27);
    QCOMPARE(cal.GetStrProperty(40), QStringLiteral("2450596"));
    // Seven digits, a valid file name, for every year the calendar takes.
    cal.SetYear(1);
    cal.SetMonth(1);
    cal.SetDay(1);
    QCOMPARE(cal.GetStrProperty(40), QStringLiteral("1721426"));
    // With 1 January of year 1 these are the two ends of the accepted years: 1721426 and 5373484,
    // both seven digits long.
    cal.SetYear(9999);
    cal.SetMonth(12);
    cal.SetDay(31);
    QCOMPARE(cal.GetStrProperty(40), QStringLiteral("5373484"));

    SystemDateFormats formats;
    // Only the short pattern is replaced. Format 0 uses it, giving 5/26/97, while format 2 below
    // still produces the long text.
    formats.shortDateFormat = QStringLiteral("M/d/yy");
    Clock::SetFormats(&formats);
    cal.SetYear(1997);
    cal.SetMonth(5);
    cal.SetDay(26);
    cal.SetEnumProperty(51, 0);
    QCOMPARE(cal.GetStrProperty(40), QStringLiteral("5/26/97"));
    cal.SetDateFormat(2);
    QCOMPARE(cal.GetStrProperty(40), QStringLiteral("May 26, 1997"));
}

void tst_calendar::userKeysAndPaging()
{
    TMh3dCalendar cal;
    cal.show();
    // Keys and clicks are sent to a shown window, so the test waits until the system has put it on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    EventLog log;
    log.attach(cal);
    QAbstractItemView *view = gridView(cal);
    QVERIFY(view);

    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(cal.Date(), QDate(1997, 5, 27));
    QCOMPARE(log.events, QStringLiteral("D"));

    log.events.clear();
    // Down adds a week: 27 May becomes 3 June. Day and month both change, yet a user's move fires
    // one event, named after the largest part that changed.
    QTest::keyClick(view, Qt::Key_Down); // 3 June: one move, one event
    QCOMPARE(cal.Date(), QDate(1997, 6, 3));
    QCOMPARE(log.events, QStringLiteral("M"));

    // The title bar's arrows page by month and keep the day inside it.
    cal.SetDay(30);
    // The shown date was 3 June, so the day went to 30 first, then the month to May, and 31
    // becomes possible only now.
    cal.SetMonth(5);
    cal.SetDay(31);
    // Drops the letters left by the program writes above.
    log.events.clear();
    auto *next = cal.findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"));
    QVERIFY(next);
    // 31 May paged forward lands on 30 June, with the day clamped inside the same move, so M is
    // the only letter.
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(cal.Date(), QDate(1997, 6, 30));
    QCOMPARE(log.events, QStringLiteral("M"));
    // The selected day in the grid has to move along with the page, or the control and its widget
    // would hold different dates.
    QCOMPARE(cal.calendarWidget()->selectedDate(), QDate(1997, 6, 30));

    // Across a year's end the same: one page, one event.
    cal.SetMonth(12);
    cal.SetDay(31);
    log.events.clear();
    // 31 December 1997 becomes 31 January 1998. Month and year both change, and the single event
    // is Y, the larger of the two.
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(cal.Date(), QDate(1998, 1, 31));
    QCOMPARE(log.events, QStringLiteral("Y"));
    QVERIFY(!log.invalidDateSeen);
}

void tst_calendar::userClick()
{
    TMh3dCalendar cal;
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    EventLog log;
    log.attach(cal);
    const QRect cell = cellOfDay(cal, 15);
    QVERIFY(cell.isValid());
    // The click goes to the viewport because visualRect gives coordinates relative to it.
    QTest::mouseClick(gridView(cal)->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(cal.Date(), QDate(1997, 5, 15));
    // The day change arrives before the click, so a click handler already sees the new date.
    QCOMPARE(log.events, QStringLiteral("DC"));

    // A click on the day already shown is a click and no change.
    log.events.clear();
    // The cell can be reused because the first click stayed in May and the grid did not turn its
    // page.
    QTest::mouseClick(gridView(cal)->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(log.events, QStringLiteral("C"));
}

void tst_calendar::userHandlerErrorGoesToDefaultHandler()
{
    TMh3dCalendar cal;
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    // The same error as in handlerErrorReachesWriter, but here a key starts the change. No program
    // call waits for the exception, and it must not escape through Qt's event handling, so it ends
    // up as a message in the scripted interface.
    cal.OnDayChange = [](QObject *) { throw EConvertError(QStringLiteral("Invalid argument to date encode")); };
    QTest::keyClick(gridView(cal), Qt::Key_Left);
    // The move to the previous day stands even though its handler failed.
    QCOMPARE(cal.Date(), QDate(1997, 5, 25));
    QCOMPARE(m_ui->messages.size(), 1);
    QVERIFY(m_ui->lastText().startsWith(QStringLiteral("Invalid argument to date encode")));
}

void tst_calendar::languages_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<QLocale::Territory>("territory");
    // Numbers 1 to 17 each name a locale. Several share a language and differ by territory, such
    // as 3 and 4 or 8 and 9, so both columns are needed.
    QTest::newRow("Danish") << 1 << QLocale::Danish << QLocale::Denmark;
    QTest::newRow("German") << 2 << QLocale::German << QLocale::Germany;
    QTest::newRow("UK English") << 3 << QLocale::English << QLocale::UnitedKingdom;
    QTest::newRow("US English") << 4 << QLocale::English << QLocale::UnitedStates;
    QTest::newRow("New Spanish") << 5 << QLocale::Spanish << QLocale::Spain;
    // Maps to the same locale as number 5, so a locale cannot be turned back into its language
    // number.
    QTest::newRow("Old Spanish") << 6 << QLocale::Spanish << QLocale::Spain;
    QTest::newRow("Finnish") << 7 << QLocale::Finnish << QLocale::Finland;
    QTest::newRow("French") << 8 << QLocale::French << QLocale::France;
    QTest::newRow("French Canadian") << 9 << QLocale::French << QLocale::Canada;
    QTest::newRow("Icelandic") << 10 << QLocale::Icelandic << QLocale::Iceland;
    QTest::newRow("Italian") << 11 << QLocale::Italian << QLocale::Italy;
    QTest::newRow("Dutch") << 12 << QLocale::Dutch << QLocale::Netherlands;
    QTest::newRow("Norwegian") << 13 << QLocale::NorwegianBokmal << QLocale::Norway;
    QTest::newRow("Portuguese") << 14 << QLocale::Portuguese << QLocale::Portugal;
    QTest::newRow("Swedish") << 15 << QLocale::Swedish << QLocale::Sweden;
    QTest::newRow("Esperanto") << 16 << QLocale::Esperanto << QLocale::World;
    QTest::newRow("Serbo-Croatian") << 17 << QLocale::Serbian << QLocale::Serbia;
}

void tst_calendar::languages()
{
    QFETCH(int, number);
    QFETCH(QLocale::Language, language);
    QFETCH(QLocale::Territory, territory);
    const QLocale locale = TMh3dCalendar::LanguageLocale(number);
    QCOMPARE(locale.language(), language);
    QCOMPARE(locale.territory(), territory);

    TMh3dCalendar cal;
    cal.SetEnumProperty(83, quint8(number));
    QCOMPARE(cal.calendarWidget()->locale(), locale);
    // The month button in the title bar shows whether the language reached the visible text. Month
    // 5 is compared because the calendar opens in May.
    auto *month = cal.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(month);
    QCOMPARE(month->text(), locale.standaloneMonthName(5, QLocale::LongFormat));
    // The language leaves the first day of the week as it was set.
    QCOMPARE(cal.calendarWidget()->firstDayOfWeek(), Qt::Sunday);

    // Number 0 goes back to the system's locale.
    cal.SetLanguageNumber(0);
    QCOMPARE(cal.calendarWidget()->locale(), QLocale::system());
}

void tst_calendar::firstDayAndWeekNumbers()
{
    TMh3dCalendar cal;
    QCalendarWidget *grid = cal.calendarWidget();
    QCOMPARE(grid->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(grid->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    // The property counts from 0 for Sunday, while Qt numbers Sunday 7. Values 1 to 6 agree with
    // Qt's Monday to Saturday, so 0 is the case that needs mapping.
    cal.SetIntProperty(84, 1);
    QCOMPARE(grid->firstDayOfWeek(), Qt::Monday);
    cal.SetDayStart(6);
    QCOMPARE(grid->firstDayOfWeek(), Qt::Saturday);
    cal.SetLanguageNumber(2); // German weeks start on Monday; the calendar's setting stays
    QCOMPARE(grid->firstDayOfWeek(), Qt::Saturday);
    cal.SetDayStart(0);
    QCOMPARE(grid->firstDayOfWeek(), Qt::Sunday);
    cal.SetBoolProperty(85, true);
    QCOMPARE(grid->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    cal.SetWeekNumbers(false);
    QCOMPARE(grid->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
}

void tst_calendar::dateFieldDefaults()
{
    TMhDateInput field;
    // On the date field, property 55 is the format and 35 the text.
    QCOMPARE(field.GetEnumProperty(55), quint8(2));
    QCOMPARE(field.GetStrProperty(35), QStringLiteral("December 9, 1996"));
    QCOMPARE(field.editor()->text(), QStringLiteral("December 9, 1996"));
    // The range spans a hundred years, 1931 to 2030, so a two-digit year fits exactly one of them.
    QCOMPARE(field.MinYear(), 1931);
    QCOMPARE(field.MaxYear(), 2030);
}

void tst_calendar::dateFieldDayNumberRoundTrip()
{
    TMhDateInput field;
    // The format comes first because it decides how the text is read; under format 2 this number
    // would be refused.
    field.SetEnumProperty(55, 1);
    field.SetStrProperty(35, QStringLiteral("2450595"));
    // Changing the format keeps the date and rewrites the text.
    field.SetEnumProperty(55, 2);
    QCOMPARE(field.editor()->text(), QStringLiteral("May 26, 1997"));
    QCOMPARE(field.Text(), QStringLiteral("May 26, 1997"));
    field.SetDateFormat(1);
    QCOMPARE(field.GetStrProperty(35), QStringLiteral("2450595"));

    // The dates a record can hold at the ends of the range.
    field.SetText(QStringLiteral("1721426"));
    QCOMPARE(field.Date(), QDate(1, 1, 1));
    field.SetText(QStringLiteral("5373484"));
    QCOMPARE(field.Date(), QDate(9999, 12, 31));
    field.SetDateFormat(2);
    QCOMPARE(field.Text(), QStringLiteral("December 31, 9999"));

    // Under the long form Text takes the long text.
    field.SetText(QStringLiteral("December 9, 1996"));
    QCOMPARE(field.Date(), QDate(1996, 12, 9));
}

void tst_calendar::dateFieldStepping()
{
    TMhDateInput field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    field.SetDateFormat(1);
    field.SetText(QStringLiteral("2450600")); // 31 May 1997
    field.SetDateFormat(2);
    QDateEdit *editor = field.editor();
    editor->setFocus();
    // A plain QDateEdit steps the section under the cursor, which would turn 31 May into 30 June.
    // The result 1 June proves that the field steps by one day instead.
    editor->setCurrentSection(QDateTimeEdit::MonthSection);

    // By day, wherever the cursor stands, across the month's end.
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(editor->text(), QStringLiteral("June 1, 1997"));
    field.SetDateFormat(1);
    QCOMPARE(field.Text(), QStringLiteral("2450601"));
    // Two steps down from 2450601 give 2450599, which is 30 May, back across the month's end. The
    // keys also work while the format is the day number.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(field.Text(), QStringLiteral("2450599"));
    field.SetDateFormat(2);
    QCOMPARE(field.Text(), QStringLiteral("May 30, 1997"));
}

void tst_calendar::dateFieldTyping()
{
    TMhDateInput field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QDateEdit *editor = field.editor();
    editor->setFocus();
    // Selecting the year makes the typed digits replace it.
    editor->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(editor, QStringLiteral("1998"));
    // Changing the format has to take in what was typed, since the next read is already the 1998
    // date as a day number.
    field.SetDateFormat(1);
    QCOMPARE(field.Text(), QString::number(QDate(1998, 12, 9).toJulianDay()));
    field.SetDateFormat(2);

    // A text that names no date is refused by the read, and the field shows its date again.
    editor->setSelectedSection(QDateTimeEdit::DaySection);
    // Empties the day section, leaving a text the editor shows but that names no date.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QStringLiteral("December , 1998"));
    QString refused;
    try {
        // The read throws with the typed text quoted, and it puts the last good date back in the
        // editor, so the second read below succeeds.
        field.Text();
    } catch (const EConvertError &e) {
        refused = e.Message();
    }
    QCOMPARE(refused, QStringLiteral("'December , 1998' is not a valid date"));
    QCOMPARE(editor->text(), QStringLiteral("December 9, 1998"));
    QCOMPARE(field.Text(), QStringLiteral("December 9, 1998"));

    // A year typed in part is completed when the field is left, as when it is read.
    editor->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(editor, QStringLiteral("45"));
    QCOMPARE(editor->text(), QStringLiteral("December 9, 45"));
    // Leaving the field completes 45 to 1945, the one year ending in 45 between 1931 and 2030.
    editor->clearFocus();
    QCOMPARE(editor->text(), QStringLiteral("December 9, 1945"));
}

void tst_calendar::typedDateReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDate>("date");
    const QString lng = QStringLiteral("MMMM d, yyyy");
    QTest::newRow("whole") << "December 31, 2026" << lng << QDate(2026, 12, 31);
    // 27 becomes 2027, because 1927 lies before the first year, 1931.
    QTest::newRow("two-digit year") << "December 31, 27" << lng << QDate(2027, 12, 31);
    // 31 and 30 in the next row are neighbours on the two sides of the window: 1931 opens it and
    // 2030 closes it.
    QTest::newRow("first of the hundred years") << "December 31, 31" << lng << QDate(1931, 12, 31);
    QTest::newRow("last of the hundred years") << "December 31, 30" << lng << QDate(2030, 12, 31);
    QTest::newRow("one-digit year") << "December 31, 5" << lng << QDate(2005, 12, 31);
    QTest::newRow("three digits as they stand") << "December 31, 999" << lng << QDate(999, 12, 31);
    QTest::newRow("four digits as they stand") << "December 31, 0027" << lng << QDate(27, 12, 31);
    QTest::newRow("month start") << "Mar 31, 2026" << lng << QDate(2026, 3, 31);
    // One letter is enough when a single month begins with it; September is the only one with s.
    QTest::newRow("month start in small letters") << "s 30, 2026" << lng << QDate(2026, 9, 30);
    QTest::newRow("May is no start of March") << "may 3, 2026" << lng << QDate(2026, 5, 3);
    // June and July both begin this way, so the text is refused rather than settled by order.
    QTest::newRow("start of two months") << "Ju 3, 2026" << lng << QDate();
    QTest::newRow("no such month") << "Mai 3, 2026" << lng << QDate();
    QTest::newRow("no such day") << "Feb 31, 2026" << lng << QDate();
    // The year is completed before the day is checked: 25 means 2025, which has no 29 February,
    // while 28 in the next row means 2028, which has.
    QTest::newRow("no February 29") << "February 29, 25" << lng << QDate();
    QTest::newRow("leap year") << "February 29, 28" << lng << QDate(2028, 2, 29);
    QTest::newRow("day missing") << "December , 2026" << lng << QDate();
    QTest::newRow("year missing") << "December 31, " << lng << QDate();
    QTest::newRow("day zero") << "December 0, 2026" << lng << QDate();
    // A fifth digit is not dropped to leave 2026; the whole text is refused.
    QTest::newRow("trailing text") << "December 31, 20261" << lng << QDate();
    QTest::newRow("short form") << "3/4/26" << "M/d/yyyy" << QDate(2026, 3, 4);
    QTest::newRow("short form, day first") << "04.03.2026" << "dd.MM.yyyy" << QDate(2026, 3, 4);
    QTest::newRow("short form, wrong separator") << "04-03-2026" << "dd.MM.yyyy" << QDate();
}

void tst_calendar::typedDateReading()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QDate, date);
    // The last argument is the first of the hundred years used for short years. A refused text
    // yields an invalid date, which the rows write as QDate().
    QCOMPARE(ReadTypedDate(text, format, 1931), date);
}

void tst_calendar::dateFieldRefusedWrites_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << 1 << "";
    QTest::newRow("word") << 1 << "today";
    QTest::newRow("negative") << 1 << "-2450595";
    QTest::newRow("fraction") << 1 << "2450595.5";
    QTest::newRow("zero") << 1 << "0";
    // One less than the number of 1 January of year 1, and the next row one more than that of 31
    // December 9999.
    QTest::newRow("before year 1") << 1 << "1721425";
    QTest::newRow("after year 9999") << 1 << "5373485";
    // Each format accepts its own kind of text alone; the two are not tried in turn.
    QTest::newRow("long text under 1") << 1 << "May 26, 1997";
    QTest::newRow("day number under 2") << 2 << "2450595";
    QTest::newRow("no such day") << 2 << "February 30, 1997";
}

void tst_calendar::dateFieldRefusedWrites()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    TMhDateInput field;
    field.SetDateFormat(format);
    QCOMPARE(vbxMessage([&] { field.SetStrProperty(35, text); }), QStringLiteral("Error setting property at index #35"));
    // The starting date has to survive the refused write. It is read again as text under format 2,
    // so that rows of both formats compare with the same string.
    QCOMPARE(field.Date(), QDate(1996, 12, 9));
    field.SetDateFormat(2);
    QCOMPARE(field.Text(), QStringLiteral("December 9, 1996"));

    // The three ways to be refused on the field: a value out of range, an unknown number, and
    // property 35 asked for as an enum although it is a string.
    QCOMPARE(vbxMessage([&] { field.SetEnumProperty(55, 3); }), QStringLiteral("Error setting property at index #55"));
    QCOMPARE(vbxMessage([&] { field.GetStrProperty(36); }), QStringLiteral("Error getting property at index #36"));
    QCOMPARE(vbxMessage([&] { field.SetEnumProperty(35, 1); }), QStringLiteral("Error setting property at index #35"));
    QCOMPARE(field.DateFormat(), 2);
}

// Supplies main with one QApplication for the whole run, while m_app is made anew for each test.
// The moc output is included after it because a class with Q_OBJECT is defined in this source
// file.
QTEST_MAIN(tst_calendar)
#include "tst_calendar.moc"
