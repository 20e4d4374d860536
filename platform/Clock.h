#pragma once
// The one place that reads the clock and the system's date and time settings,
// so that tests can fix the moment and the formats.

#include <QDateTime>
#include <QString>
#include <functional>

struct SystemDateFormats {
    QString shortDateFormat = QStringLiteral("M/d/yy"); // order of day, month and year in short dates
    QString longTimeFormat = QStringLiteral("h:mm:ss AP");
    QChar timeSeparator = QLatin1Char(':');
    QChar dateSeparator = QLatin1Char('/');
    QString thousandSeparator = QStringLiteral(","); // between groups of three digits
    QString decimalSeparator = QStringLiteral(".");  // before the decimals of a number
};

namespace Clock {
QDateTime Now();
QDate Today();
// Replaces the clock (an empty function restores the system's).
void SetNowSource(std::function<QDateTime()> source);
bool HasNowSource();

const SystemDateFormats &Formats();
// Replaces the formats (nullptr restores the system's).
void SetFormats(const SystemDateFormats *formats);
} // namespace Clock
