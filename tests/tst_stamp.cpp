/*
 * Checks the long date-and-time text, both for a given moment and for the current one. The table
 * rows go through StampText with an explicit separator. The last test replaces the formats and the
 * source of the current time, so its result is predictable, and clears both at the end.
 */
#include "platform/Clock.h"
#include "platform/Stamp.h"

#include <QTest>

class tst_stamp : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void currentUsesClockAndSeparator();
};

void tst_stamp::text_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 31), QTime(0, 0)) << "Thursday, December 31, 2026 at 12:00 am";
    // The 59 seconds are dropped, not rounded up, so 09:05:59 still reads 09:05.
    QTest::newRow("morning") << QDateTime(QDate(1997, 5, 26), QTime(9, 5, 59)) << "Monday, May 26, 1997 at 09:05 am";
    QTest::newRow("noon") << QDateTime(QDate(2027, 1, 3), QTime(12, 0)) << "Sunday, January 3, 2027 at 12:00 pm";
    QTest::newRow("evening") << QDateTime(QDate(2000, 2, 29), QTime(23, 59)) << "Tuesday, February 29, 2000 at 11:59 pm";
    // Years outside the 1900s keep their century.
    QTest::newRow("early year") << QDateTime(QDate(1850, 7, 1), QTime(13, 30)) << "Monday, July 1, 1850 at 01:30 pm";
}

void tst_stamp::text()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(StampText(moment, QLatin1Char(':')), expected);
}

void tst_stamp::currentUsesClockAndSeparator()
{
    SystemDateFormats formats;
    formats.shortDateFormat = QStringLiteral("d.M.yy");
    formats.timeSeparator = QLatin1Char('.');
    Clock::SetFormats(&formats);
    Clock::SetNowSource([] { return QDateTime(QDate(2031, 8, 15), QTime(18, 7)); });
    // A two-digit short year does not move the stamp into the 1900s.
    QCOMPARE(CurrentStamp(), QStringLiteral("Friday, August 15, 2031 at 06.07 pm"));
    // Clock was handed the address of the local formats, so that pointer is cleared before the
    // function returns.
    Clock::SetNowSource({});
    Clock::SetFormats(nullptr);
}

QTEST_GUILESS_MAIN(tst_stamp)
#include "tst_stamp.moc"
