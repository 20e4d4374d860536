/*
 * Supplies the current moment and the system's date and number formats, each through an override
 * kept in a file-wide variable. With no override set, the call falls through to the system.
 */
#include "platform/Clock.h"

#include <QLocale>
#include <optional>

namespace {
std::function<QDateTime()> g_now;
std::optional<SystemDateFormats> g_formats;

SystemDateFormats systemFormats()
{
    SystemDateFormats f;
    const QLocale loc = QLocale::system();
    f.shortDateFormat = loc.dateFormat(QLocale::ShortFormat);
    f.longTimeFormat = loc.timeFormat(QLocale::LongFormat);
    // The separator is the first character of a formatted sample time that is neither digit nor
    // blank, so 1:02 gives ':'. If there is none, the struct's default stays.
    const QString t = loc.toString(QTime(1, 2, 3), QLocale::ShortFormat);
    for (const QChar c : t) {
        if (!c.isDigit() && !c.isSpace()) {
            f.timeSeparator = c;
            break;
        }
    }
    const QString d = loc.toString(QDate(2001, 2, 3), QLocale::ShortFormat);
    for (const QChar c : d) {
        if (!c.isDigit() && !c.isSpace()) {
            f.dateSeparator = c;
            break;
        }
    }
    f.thousandSeparator = loc.groupSeparator();
    f.decimalSeparator = loc.decimalPoint();
    return f;
}
} // namespace

QDateTime Clock::Now()
{
    return g_now ? g_now() : QDateTime::currentDateTime();
}

bool Clock::HasNowSource()
{
    return bool(g_now);
}

QDate Clock::Today()
{
    // Going through Now() keeps the date in step with a replaced clock.
    return Now().date();
}

void Clock::SetNowSource(std::function<QDateTime()> source)
{
    g_now = std::move(source);
}

const SystemDateFormats &Clock::Formats()
{
    // Read once, on the first call, even when an override is set; later changes of locale are not
    // picked up.
    static const SystemDateFormats system = systemFormats();
    return g_formats ? *g_formats : system;
}

void Clock::SetFormats(const SystemDateFormats *formats)
{
    if (formats)
        g_formats = *formats;
    else
        g_formats.reset();
}
