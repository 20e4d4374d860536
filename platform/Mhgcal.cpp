/*
 * A calendar control whose settings are integers kept under property indices and shown through a
 * calendar grid with painted bevels around it. The typed accessors and named setters meet in
 * valueFor and setValue, which check index, kind and range against one table and throw EVBXError
 * on a mismatch. Year, month and day go on through setDatePart to moveTo, which stores the date,
 * moves the grid and raises the change event; the grid's own signals lead to moveTo as well. Other
 * settings go to applyProperty, which updates the language, first weekday or week numbers, or
 * rebuilds the whole look.
 */
#include "platform/Mhgcal.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/SysUtils.h"
#include "platform/VbxColor.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

// One row of the property table. Both limits are inclusive and count for integers, enumerations
// and booleans; a colour is checked by VbxColor instead, and the one string is read-only.
struct TMh3dCalendar::PropertyInfo {
    int index;
    Kind kind;
    qint32 min;
    qint32 max;
    bool readOnly = false;
};

namespace {
// The largest qint16, which is what the integer accessors carry.
constexpr qint32 kSizeMax = 32767;
// Drawing keeps the outer bevel to a few pixels whatever size is asked.
constexpr int kOuterBevelMax = 8;

// Being noreturn, this and refuseSet let callers use the looked-up row right after the check.
[[noreturn]] void refuseGet(int index)
{
    throw EVBXError(QStringLiteral("Error getting property at index #%1").arg(index));
}

[[noreturn]] void refuseSet(int index)
{
    throw EVBXError(QStringLiteral("Error setting property at index #%1").arg(index));
}
} // namespace

// Returns null for an index that has no row, which callers turn into an exception. A new property
// needs a row here and, unless it is computed like the date text, a starting value in the
// constructor.
const TMh3dCalendar::PropertyInfo *TMh3dCalendar::find(int index)
{
    static const PropertyInfo table[] = {
        {piBevelSize, Kind::Integer, 0, kSizeMax},
        {piBevelStyle, Kind::Enumeration, 0, 2},
        {piBevelStyleDate, Kind::Enumeration, 0, 2},
        {piBevelSizeDate, Kind::Integer, 0, kSizeMax},
        {piDay, Kind::Integer, 1, 31},
        {piDateText, Kind::String, 0, 0, true},
        {piDividerStyle, Kind::Enumeration, 0, 5},
        {piHighColor, Kind::Colour, 0, 0},
        {piMonth, Kind::Integer, 1, 12},
        {piDateFormat, Kind::Enumeration, 0, 2},
        {piYear, Kind::Integer, 1, 9999},
        {piBevelStyleCap, Kind::Enumeration, 0, 2},
        {piBevelSizeCap, Kind::Integer, 0, kSizeMax},
        {piHighBackColor, Kind::Colour, 0, 0},
        {piAlignment, Kind::Enumeration, 0, 2},
        {piVAlignment, Kind::Enumeration, 0, 2},
        {piLanguageNumber, Kind::Enumeration, 0, kLanguageCount - 1},
        {piDayStart, Kind::Integer, 0, 6},
        {piWeekNumbers, Kind::Boolean, 0, 1},
        {piTitleHeight, Kind::Integer, 0, kSizeMax},
    };
    for (const PropertyInfo &info : table) {
        if (info.index == index)
            return &info;
    }
    return nullptr;
}

TMh3dCalendar::TMh3dCalendar(QWidget *parent) : QWidget(parent)
{
    using namespace VbxColor;
    // The control opens on today's date, whatever day its form stored; the other values
    // are the ones the main window's form stores in it.
    const QDate today = Clock::Today();
    // Filled directly, not through the setters, because those reach for the grid, which does not
    // exist yet. Colours are held in the control's form, as setValue stores them, and are
    // converted back when read.
    m_values = {
        {piDay, today.day()}, {piMonth, today.month()}, {piYear, today.year()}, {piDateFormat, 0},
        {piBevelSize, 1}, {piBevelStyle, 1}, {piBevelSizeCap, 1}, {piBevelStyleCap, 0},
        {piBevelSizeDate, 1}, {piBevelStyleDate, 0}, {piDividerStyle, 4},
        {piHighColor, qint32(toControl(clRed))}, {piHighBackColor, qint32(toControl(clBtnShadow))},
        {piAlignment, 2}, {piVAlignment, 2}, {piTitleHeight, 0},
        {piLanguageNumber, 0}, {piDayStart, 0}, {piWeekNumbers, 0},
    };
    // The position in this list is the number of the FormColor, since Color and SetColor index
    // m_formColors by it; reordering either one alone would swap colours.
    const qint32 formColors[] = {clWhite, clBlack, clWindowFrame, clSilver, clWindow, clBtnShadow, clWindowText, clWindow, clWindowText};
    for (size_t i = 0; i < m_formColors.size(); ++i)
        m_formColors[i] = toControl(formColors[i]);
    m_titleFont = QFont(QStringLiteral("Helv"));
    m_titleFont.setPointSizeF(8.25);
    m_titleFont.setBold(true);

    QFont controlFont(QStringLiteral("Comic Sans MS"));
    controlFont.setPixelSize(13);
    controlFont.setBold(true);
    setFont(controlFont);
    setFocusPolicy(Qt::StrongFocus);
    resize(373, 297);

    m_grid = new CalendarGrid(this);
    m_grid->setObjectName(QStringLiteral("calendarGrid"));
    m_grid->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    m_grid->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Done before the signals are connected below, so opening on today's date raises no change
    // event.
    m_grid->setSelectedDate(Date());
    // This is the name Qt gives the bar inside its calendar widget. The search can come back
    // empty, so each use of m_titleBar checks for that.
    m_titleBar = m_grid->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    if (m_titleBar)
        m_titleBar->installEventFilter(this);
    setFocusProxy(m_grid);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);

    connect(m_grid, &QCalendarWidget::selectionChanged, this, &TMh3dCalendar::gridSelectionChanged);
    connect(m_grid, &QCalendarWidget::currentPageChanged, this, &TMh3dCalendar::gridPageChanged);
    connect(m_grid, &QCalendarWidget::clicked, this, [this] { raise(OnClick, true); });

    // The values were stored without the setters, so they are brought to the grid here.
    applyLanguage();
    applyDayStart();
    applyProperty(piWeekNumbers);
    applyLook();
}

qint32 TMh3dCalendar::valueFor(int index, Kind kind) const
{
    const PropertyInfo *info = find(index);
    // The kind must match as well as the index: reading piWeekNumbers as an integer throws,
    // although a number is stored.
    if (!info || info->kind != kind)
        refuseGet(index);
    return m_values.value(index);
}

void TMh3dCalendar::setValue(int index, Kind kind, qint32 value)
{
    const PropertyInfo *info = find(index);
    if (!info || info->kind != kind || info->readOnly)
        refuseSet(index);
    if (kind == Kind::Colour) {
        if (!VbxColor::isValid(value))
            refuseSet(index);
        // Converted before the comparison below, so that two notations of the same colour count as
        // no change and the map holds one form.
        value = qint32(VbxColor::toControl(value));
    } else if (value < info->min || value > info->max) {
        refuseSet(index);
    }
    // Date parts depend on each other, so they take their own path and do not reach applyProperty;
    // moveTo makes its own check for an unchanged date.
    if (index == piYear || index == piMonth || index == piDay) {
        setDatePart(index, value);
        return;
    }
    // Writing the present value again costs no restyling or repaint.
    if (m_values.value(index) == value)
        return;
    m_values[index] = value;
    applyProperty(index);
}

qint16 TMh3dCalendar::GetIntProperty(int index) const
{
    // No integer row allows more than 32767, so the narrowing loses nothing.
    return qint16(valueFor(index, Kind::Integer));
}

void TMh3dCalendar::SetIntProperty(int index, qint16 value)
{
    setValue(index, Kind::Integer, value);
}

quint8 TMh3dCalendar::GetEnumProperty(int index) const
{
    return quint8(valueFor(index, Kind::Enumeration));
}

void TMh3dCalendar::SetEnumProperty(int index, quint8 value)
{
    setValue(index, Kind::Enumeration, value);
}

bool TMh3dCalendar::GetBoolProperty(int index) const
{
    return valueFor(index, Kind::Boolean) != 0;
}

void TMh3dCalendar::SetBoolProperty(int index, bool value)
{
    setValue(index, Kind::Boolean, value ? 1 : 0);
}

qint32 TMh3dCalendar::GetColorProperty(int index) const
{
    return VbxColor::fromControl(quint32(valueFor(index, Kind::Colour)));
}

void TMh3dCalendar::SetColorProperty(int index, qint32 value)
{
    setValue(index, Kind::Colour, value);
}

QString TMh3dCalendar::GetStrProperty(int index) const
{
    const PropertyInfo *info = find(index);
    // The value is computed from the date on each call; the map has no entry for it.
    if (!info || info->kind != Kind::String)
        refuseGet(index);
    return DateText();
}

void TMh3dCalendar::SetStrProperty(int index, const QString &value)
{
    Q_UNUSED(value);
    // This ends in an exception for every index: the one string property is read-only, and any
    // other row has a different kind.
    setValue(index, Kind::String, 0);
}

// These setters pass the full int to the range check, so SetYear(40000) is refused, where a qint16
// would already have wrapped to a negative number.
void TMh3dCalendar::SetYear(int year) { setValue(piYear, Kind::Integer, year); }
void TMh3dCalendar::SetMonth(int month) { setValue(piMonth, Kind::Integer, month); }
void TMh3dCalendar::SetDay(int day) { setValue(piDay, Kind::Integer, day); }
void TMh3dCalendar::SetDateFormat(int format) { setValue(piDateFormat, Kind::Enumeration, format); }
void TMh3dCalendar::SetLanguageNumber(int number) { setValue(piLanguageNumber, Kind::Enumeration, number); }
void TMh3dCalendar::SetDayStart(int day) { setValue(piDayStart, Kind::Integer, day); }
void TMh3dCalendar::SetWeekNumbers(bool on) { setValue(piWeekNumbers, Kind::Boolean, on ? 1 : 0); }

QString TMh3dCalendar::DateText() const
{
    const QDate date = Date();
    switch (DateFormat()) {
    // The Julian day number as text: 1 January 2000 gives 2451545.
    case 1: return QString::number(date.toJulianDay());
    case 2: return FormatLongDate(DateSerial(date));
    // The C locale keeps any month or day names in the pattern English, whatever language the grid
    // shows.
    default: return QLocale::c().toString(date, Clock::Formats().shortDateFormat);
    }
}

qint32 TMh3dCalendar::Color(FormColor which) const
{
    return VbxColor::fromControl(m_formColors[size_t(which)]);
}

void TMh3dCalendar::SetColor(FormColor which, qint32 value)
{
    // Form colours have no row in the property table, so they are checked here rather than in
    // setValue.
    if (!VbxColor::isValid(value))
        throw EVBXError(QStringLiteral("Invalid colour value %1").arg(value));
    m_formColors[size_t(which)] = VbxColor::toControl(value);
    applyLook();
}

void TMh3dCalendar::SetTitleFont(const QFont &font)
{
    m_titleFont = font;
    applyLook();
}

// A year or month written keeps the day inside the month; a day past the month's end is refused.
void TMh3dCalendar::setDatePart(int index, qint32 value)
{
    int year = Year(), month = Month(), day = Day();
    if (index == piYear)
        year = value;
    else if (index == piMonth)
        month = value;
    else
        day = value;
    // Year and month have passed their range checks, so this date exists. With 31 March 2023
    // shown, writing month 2 gives a length of 28 and moves to 28 February; writing day 31 while
    // April is shown throws.
    const int length = QDate(year, month, 1).daysInMonth();
    if (day > length) {
        if (index == piDay)
            refuseSet(index);
        // The earlier day is not remembered: going on from that 28 February to March stays on the
        // 28th. To set a whole date, write year and month first and the day last, or a valid day
        // may be refused against the old month.
        day = length;
    }
    moveTo(QDate(year, month, day), false);
}

void TMh3dCalendar::moveTo(QDate date, bool byUser)
{
    const QDate old = Date();
    // This also ends the round trip through the grid, whose signals can call back with the date
    // just stored.
    if (!date.isValid() || date == old)
        return;
    m_values[piYear] = date.year();
    m_values[piMonth] = date.month();
    m_values[piDay] = date.day();
    // The grid's own signals find the stored date already in step and raise nothing.
    m_grid->setSelectedDate(date);
    // One change of the shown day raises one event, named after the largest part that
    // changed: a handler bound to all three runs once for a move across a month or a year.
    if (date.year() != old.year())
        raise(OnYearChange, byUser);
    else if (date.month() != old.month())
        raise(OnMonthChange, byUser);
    else
        raise(OnDayChange, byUser);
}

// A program write lets a handler's exception reach the writer; a user's action goes to
// the default handler, since nothing of the program's sits between the event loop and us.
void TMh3dCalendar::raise(const std::function<void(QObject *)> &event, bool byUser)
{
    // An event without a handler is allowed; calling an empty std::function would throw.
    if (!event)
        return;
    if (byUser)
        Guarded([&] { event(this); });
    else
        event(this);
}

void TMh3dCalendar::gridSelectionChanged()
{
    // The signal also comes when moveTo sets the date itself; the comparison lets through a choice
    // made in the grid alone.
    const QDate picked = m_grid->selectedDate();
    if (picked != Date())
        moveTo(picked, true);
}

// Paging through the title bar moves the shown day into the new month.
void TMh3dCalendar::gridPageChanged(int year, int month)
{
    if (year == Year() && month == Month())
        return;
    // If the selection already lies in the new month, that day is the one meant. Otherwise the
    // shown day is carried over.
    const QDate picked = m_grid->selectedDate();
    if (picked.year() == year && picked.month() == month) {
        moveTo(picked, true);
        return;
    }
    // Paging from 31 January to a month of 30 days lands on the 30th; without the limit the date
    // would be invalid and moveTo would drop it, leaving page and date apart.
    const int day = qMin(Day(), QDate(year, month, 1).daysInMonth());
    moveTo(QDate(year, month, day), true);
}

void TMh3dCalendar::applyProperty(int index)
{
    switch (index) {
    case piLanguageNumber:
        applyLanguage();
        break;
    case piDayStart:
        applyDayStart();
        break;
    case piWeekNumbers:
        m_grid->setVerticalHeaderFormat(WeekNumbers() ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
        break;
    // The format affects the text that DateText builds on demand, so nothing on screen changes.
    case piDateFormat:
        break;
    // The remaining properties concern appearance, and applyLook reads them all anew.
    default:
        applyLook();
        break;
    }
}

QLocale TMh3dCalendar::LanguageLocale(int number)
{
    switch (number) {
    case 1: return QLocale(QLocale::Danish, QLocale::Denmark);
    case 2: return QLocale(QLocale::German, QLocale::Germany);
    case 3: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case 4: return QLocale(QLocale::English, QLocale::UnitedStates);
    case 5: // modern and traditional Spanish differ only in sorting
    case 6: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 7: return QLocale(QLocale::Finnish, QLocale::Finland);
    case 8: return QLocale(QLocale::French, QLocale::France);
    case 9: return QLocale(QLocale::French, QLocale::Canada);
    case 10: return QLocale(QLocale::Icelandic, QLocale::Iceland);
    case 11: return QLocale(QLocale::Italian, QLocale::Italy);
    case 12: return QLocale(QLocale::Dutch, QLocale::Netherlands);
    case 13: return QLocale(QLocale::NorwegianBokmal, QLocale::Norway);
    case 14: return QLocale(QLocale::Portuguese, QLocale::Portugal);
    case 15: return QLocale(QLocale::Swedish, QLocale::Sweden);
    case 16: return QLocale(QLocale::Esperanto, QLocale::World);
    case 17: return QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
    // Takes in 0, the starting value, and any number without a case of its own.
    default: return QLocale::system();
    }
}

void TMh3dCalendar::applyLanguage()
{
    m_grid->setLocale(LanguageLocale(LanguageNumber()));
    // A new locale brings its own first weekday; the calendar's own setting wins.
    applyDayStart();
    applyLook();
}

void TMh3dCalendar::applyDayStart()
{
    const int start = DayStart();
    // Qt counts Monday as 1 to Sunday as 7, so 1 to 6 convert directly (3 is Wednesday), while 0
    // is no Qt weekday and has to be mapped to Sunday.
    m_grid->setFirstDayOfWeek(start == 0 ? Qt::Sunday : Qt::DayOfWeek(start));
}

int TMh3dCalendar::outerMargin() const
{
    // Style 0 has no bevel, whatever its size. The added pixel is the border line: size 20 with
    // style 1 gives 1 + 8 = 9. paintEvent takes the 1 off again to get the bevel width.
    const int bevel = m_values.value(piBevelStyle) == 0 ? 0 : qMin<int>(m_values.value(piBevelSize), kOuterBevelMax);
    return 1 + bevel;
}

// Sets everything from the stored values, so any setter can call it without saying what changed.
// It sets palettes and fonts on child widgets and not on this one; otherwise changeEvent, which
// calls it, would set off another round.
void TMh3dCalendar::applyLook()
{
    using VbxColor::fromControl;
    using VbxColor::toQColor;
    auto formColor = [this](FormColor which) { return toQColor(Color(which)); };

    CalendarLook look;
    look.backColor = Color(FormColor::BackColor);
    look.foreColor = Color(FormColor::ForeColor);
    look.textColor = Color(FormColor::TextColor);
    look.focusColor = Color(FormColor::FocusColor);
    look.lightColor = Color(FormColor::LightColor);
    look.shadowColor = Color(FormColor::ShadowColor);
    look.highColor = fromControl(quint32(m_values.value(piHighColor)));
    look.highBackColor = fromControl(quint32(m_values.value(piHighBackColor)));
    look.dividerStyle = m_values.value(piDividerStyle);
    look.bevelSizeDate = m_values.value(piBevelSizeDate);
    look.bevelStyleDate = m_values.value(piBevelStyleDate);
    look.alignment = m_values.value(piAlignment);
    look.vAlignment = m_values.value(piVAlignment);
    m_grid->setLook(look);

    const QColor fill = formColor(FormColor::FillColor);
    const QColor text = formColor(FormColor::TextColor);
    QTextCharFormat header;
    header.setBackground(fill);
    header.setForeground(text);
    m_grid->setHeaderTextFormat(header);
    QTextCharFormat weekday;
    weekday.setForeground(text);
    // Qt colours Saturday and Sunday red by default; giving all seven days the same format removes
    // that.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        m_grid->setWeekdayTextFormat(Qt::DayOfWeek(day), weekday);

    // The calendar widget has no accessor for its inner table, so it is found by type and skipped
    // if missing.
    if (auto *view = m_grid->findChild<QAbstractItemView *>()) {
        QPalette pal = view->palette();
        pal.setColor(QPalette::Base, formColor(FormColor::BackColor));
        pal.setColor(QPalette::AlternateBase, fill);
        pal.setColor(QPalette::Text, text);
        view->setPalette(pal);
    }

    if (m_titleBar) {
        const QColor title = formColor(FormColor::TitleColor);
        QPalette pal = m_titleBar->palette();
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Highlight})
            pal.setColor(role, fill);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
            pal.setColor(role, title);
        m_titleBar->setPalette(pal);
        for (QToolButton *button : m_titleBar->findChildren<QToolButton *>()) {
            button->setPalette(pal);
            button->setFont(m_titleFont);
        }
        const int height = m_values.value(piTitleHeight);
        if (height > 0) {
            // A fixed height sets both the minimum and the maximum, so going back to 0, the
            // natural height, has to lift both.
            m_titleBar->setFixedHeight(height);
        } else {
            m_titleBar->setMinimumHeight(0);
            m_titleBar->setMaximumHeight(QWIDGETSIZE_MAX);
        }
        m_titleBar->update();
    }

    const int margin = outerMargin();
    // Keeps the grid off the border and bevel that paintEvent draws, which it would otherwise
    // cover.
    if (layout())
        layout()->setContentsMargins(margin, margin, margin, margin);
    update();
}

void TMh3dCalendar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), VbxColor::toQColor(Color(FormColor::FillColor)));
    painter.setPen(VbxColor::toQColor(Color(FormColor::BorderColor)));
    // A one-pixel outline is drawn one pixel beyond the given width and height, so the rectangle
    // is shrunk to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    drawBevel(painter, rect().adjusted(1, 1, -1, -1), outerMargin() - 1, m_values.value(piBevelStyle),
              VbxColor::toQColor(Color(FormColor::LightColor)), VbxColor::toQColor(Color(FormColor::ShadowColor)));
}

// The title bar gets the caption bevel under its buttons.
bool TMh3dCalendar::eventFilter(QObject *watched, QEvent *event)
{
    // Paints first and then lets the event go on, so the bar's own painting lands on top. The
    // painter ends with this block, before the bar opens one of its own.
    if (watched == m_titleBar && event->type() == QEvent::Paint) {
        QPainter painter(m_titleBar);
        painter.fillRect(m_titleBar->rect(), VbxColor::toQColor(Color(FormColor::FillColor)));
        drawBevel(painter, m_titleBar->rect(), qMin<int>(m_values.value(piBevelSizeCap), kOuterBevelMax),
                  m_values.value(piBevelStyleCap), VbxColor::toQColor(Color(FormColor::LightColor)),
                  VbxColor::toQColor(Color(FormColor::ShadowColor)));
    }
    return QWidget::eventFilter(watched, event);
}

void TMh3dCalendar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The constructor sets the font before it creates the grid, so this can run with nothing to
    // style yet. Later changes restyle the children, whose palettes and title font are set
    // explicitly.
    if (m_grid && (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange))
        applyLook();
}
