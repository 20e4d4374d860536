/*
 * Wraps a date editor and exchanges its date as text in one of three forms. Reading passes through
 * settleTyping, which takes what was typed or raises EConvertError; text being written passes
 * through parse, which answers an invalid date for whatever is to be refused. The property
 * routines check the number and hand over to the named methods. The date lives only in the inner
 * editor, so a change of format has to carry it across.
 */
#include "platform/Mhindat.h"

#include "platform/Clock.h"
#include "platform/DayStepDateEdit.h"
#include "platform/SysUtils.h"

#include <QHBoxLayout>
#include <QLocale>

namespace {
// The editor, parse and SetDate share these bounds, so a date accepted by one is within the range
// of the others.
const QDate kFirstDate(1, 1, 1);
const QDate kLastDate(9999, 12, 31);
const QString kLongFormat = QStringLiteral("MMMM d, yyyy");

[[noreturn]] void refuseGet(int index)
{
    throw EVBXError(QStringLiteral("Error getting property at index #%1").arg(index));
}

[[noreturn]] void refuseSet(int index)
{
    throw EVBXError(QStringLiteral("Error setting property at index #%1").arg(index));
}
} // namespace

TMhDateInput::TMhDateInput(QWidget *parent) : QWidget(parent)
{
    m_edit = new DayStepDateEdit(this);
    m_edit->setObjectName(QStringLiteral("dateEditor"));
    m_edit->setLocale(QLocale::c()); // English month names, as the program's own long dates
    m_edit->setDateRange(kFirstDate, kLastDate);
    m_edit->setDisplayFormat(displayFormat());
    m_edit->setDate(QDate(1996, 12, 9)); // the date the dialogs' forms store
    m_edit->setCenturyStart(m_minYear);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
}

void TMhDateInput::SetMinYear(int year)
{
    m_minYear = year;
    m_edit->setCenturyStart(year);
}

QDateEdit *TMhDateInput::editor() const
{
    return m_edit;
}

QString TMhDateInput::GetStrProperty(int index) const
{
    if (index != piText)
        refuseGet(index);
    return Text();
}

void TMhDateInput::SetStrProperty(int index, const QString &value)
{
    if (index != piText)
        refuseSet(index);
    SetText(value);
}

quint8 TMhDateInput::GetEnumProperty(int index) const
{
    if (index != piDateFormat)
        refuseGet(index);
    return quint8(m_dateFormat);
}

void TMhDateInput::SetEnumProperty(int index, quint8 value)
{
    if (index != piDateFormat)
        refuseSet(index);
    SetDateFormat(value);
}

void TMhDateInput::settleTyping() const
{
    // Copied before settling, because a failed settle puts the field back on its date and the
    // message must quote what was typed.
    const QString shown = m_edit->text();
    if (!m_edit->settleTyped())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(shown));
}

QString TMhDateInput::Text() const
{
    settleTyping();
    // The number is only the exchanged form; the editor still shows the long text. December 9,
    // 1996 reads as "2450427".
    if (m_dateFormat == 1)
        return QString::number(m_edit->date().toJulianDay());
    return m_edit->text();
}

void TMhDateInput::SetText(const QString &text)
{
    const QDate date = parse(text);
    if (!date.isValid())
        refuseSet(piText);
    m_edit->setDate(date);
}

void TMhDateInput::SetDateFormat(int format)
{
    if (format < 0 || format > 2)
        refuseSet(piDateFormat);
    if (format == m_dateFormat)
        return;
    // Typed text belongs to the old format, so it is settled before anything changes; if this
    // raises, the old format stays in force.
    settleTyping();
    const QDate date = m_edit->date();
    m_dateFormat = format;
    m_edit->setDisplayFormat(displayFormat());
    m_edit->setDate(date);
}

QDate TMhDateInput::Date() const
{
    settleTyping();
    return m_edit->date();
}

void TMhDateInput::SetDate(const QDate &date)
{
    // A date outside the range is ignored without an error, unlike a refused text in SetText.
    if (date.isValid() && date >= kFirstDate && date <= kLastDate)
        m_edit->setDate(date);
}

// The short form shows the year in full, so that every shown date reads back unchanged.
QString TMhDateInput::displayFormat() const
{
    // Formats 1 and 2 look the same in the field.
    if (m_dateFormat != 0)
        return kLongFormat;
    QString format = Clock::Formats().shortDateFormat;
    // Without this check a "yyyy" already there would be doubled; "M/d/yy" becomes "M/d/yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QDate TMhDateInput::parse(const QString &text) const
{
    const QString trimmed = text.trimmed();
    QDate date;
    if (m_dateFormat == 1) {
        // Seven digits are enough for the last date, 5373484, and keep the conversion far from
        // overflow.
        if (trimmed.isEmpty() || trimmed.size() > 7)
            return QDate();
        for (const QChar c : trimmed) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return QDate();
        }
        date = QDate::fromJulianDay(trimmed.toLongLong());
    } else {
        date = QLocale::c().toDate(trimmed, displayFormat());
    }
    // A number can name a real day and still be too early: "1" falls before year 1 and is refused.
    if (!date.isValid() || date < kFirstDate || date > kLastDate)
        return QDate();
    return date;
}
