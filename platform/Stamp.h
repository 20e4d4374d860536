#pragma once
// The date-and-time stamp that the notes and journal editors insert,
// for example "Thursday, December 31, 2026 at 07:05 pm".

#include <QChar>
#include <QDateTime>
#include <QString>

// The stamp of a moment: weekday, month, day, four-digit year, "at", 12-hour clock and am/pm.
QString StampText(const QDateTime &moment, QChar timeSeparator);

// The stamp of the current local moment with the system's time separator.
QString CurrentStamp();
