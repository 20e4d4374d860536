/*
 * Fills one text pattern from a moment's date and time; CurrentStamp() supplies the clock's
 * present moment and separator.
 */
#include "platform/Stamp.h"

#include "platform/Clock.h"
#include "platform/SysUtils.h"

QString StampText(const QDateTime &moment, QChar timeSeparator)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Qt counts Monday as 1; the day names start on Sunday.
    const QString weekday = LongDayName(date.dayOfWeek() % 7 + 1);
    // Hours 0 and 12 both give 0 here and are shown as 12: 00:05 becomes "12:05 am" and 12:05
    // becomes "12:05 pm".
    int hour = time.hour() % 12;
    if (hour == 0)
        hour = 12;
    return QStringLiteral("%1, %2 %3, %4 at %5%6%7 %8")
        .arg(weekday, LongMonthName(date.month()))
        .arg(date.day())
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(timeSeparator)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QString CurrentStamp()
{
    return StampText(Clock::Now(), Clock::Formats().timeSeparator);
}
