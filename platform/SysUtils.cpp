/*
 * Converts between system or Qt values and the program's run-time conventions: I/O codes with
 * their messages, whole numbers from text, date serials and English date texts. Several jobs come
 * as a pair, one function that returns a code or a bool and a thin wrapper, such as ChDir,
 * StrToInt or EncodeDate, that throws instead. Dates pass through Julian day numbers, shifted by
 * one constant.
 */
#include "platform/SysUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <unistd.h>

QString EInOutError::messageFor(int code)
{
    switch (code) {
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Invalid filename");
    case 4: return QStringLiteral("Too many open files");
    case 5: return QStringLiteral("File access denied");
    case 15: return QStringLiteral("Invalid drive");
    case 100: return QStringLiteral("Read beyond end of file");
    case 101: return QStringLiteral("Disk full");
    case 106: return QStringLiteral("Invalid numeric input");
    // Codes without a text of their own end up here, so 160 reads "I/O error 160".
    default: return QStringLiteral("I/O error %1").arg(code);
    }
}

void InOutCheck(int code)
{
    if (code != 0)
        throw EInOutError(code);
}

// Leaves value untouched on failure. The sign comes before the "$", so "-$10" gives -16; a blank
// after the digits is refused.
bool TryStrToInt(const QString &text, qint32 &value)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        hex = true;
        ++i;
    }
    // Refuses an empty text, and a sign or "$" with no digit after it.
    if (i >= n)
        return false;
    qint64 acc = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        int digit;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (hex && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
            digit = c.toLower().unicode() - 'a' + 10;
        else
            return false;
        acc = acc * (hex ? 16 : 10) + digit;
        // Checked after each digit, so acc cannot overflow 64 bits however long the text is. The
        // decimal limit is one above the largest qint32 to let "-2147483648" through; the same
        // digits without the minus are refused below.
        if (hex ? acc > 0xFFFFFFFFLL : acc > 0x80000000LL)
            return false;
    }
    if (hex) {
        // "$FFFFFFFF" is -1, as a 32-bit pattern; negated as unsigned, so "-$80000000" stays defined
        const quint32 bits = static_cast<quint32>(acc);
        value = static_cast<qint32>(negative ? 0u - bits : bits);
        return true;
    }
    if (negative)
        acc = -acc;
    if (acc > 0x7FFFFFFFLL || acc < -0x80000000LL)
        return false;
    value = static_cast<qint32>(acc);
    return true;
}

qint32 StrToInt(const QString &text)
{
    qint32 v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

qint32 StrToIntDef(const QString &text, qint32 def)
{
    qint32 v = 0;
    return TryStrToInt(text, v) ? v : def;
}

QString IntToStr(qint64 value)
{
    return QString::number(value);
}

// 1 January of year 1 is Julian day 1721426, which gives the serial 1.
static constexpr qint64 kSerialToJulian = 1721425;

bool TryEncodeDate(int year, int month, int day, TDateTime &date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // The first of the month is always a valid date, so it can tell the month's length: February
    // 1900 has 28 days and day 29 is refused.
    const QDate d(year, month, 1);
    if (day > d.daysInMonth())
        return false;
    date = static_cast<double>(QDate(year, month, day).toJulianDay() - kSerialToJulian);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime d = 0;
    if (!TryEncodeDate(year, month, day, d))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return d;
}

QDate DateOf(TDateTime date)
{
    // Rounds down and does not just cut the fraction, so a serial below zero keeps its day too:
    // 1.75 gives day 1, and -0.5 gives day -1.
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(date)) + kSerialToJulian);
}

void DecodeDate(TDateTime date, int &year, int &month, int &day)
{
    const QDate d = DateOf(date);
    year = d.year();
    month = d.month();
    day = d.day();
}

TDateTime DateSerial(const QDate &date)
{
    return static_cast<double>(date.toJulianDay() - kSerialToJulian);
}

TDateTime DateTimeSerial(const QDateTime &moment)
{
    const QTime t = moment.time();
    // Milliseconds since midnight over those in a day, so noon adds 0.5.
    return DateSerial(moment.date()) + t.msecsSinceStartOfDay() / 86400000.0;
}

QString LongMonthName(int month)
{
    static const char *const names[] = {"January", "February", "March", "April", "May", "June", "July",
                                        "August", "September", "October", "November", "December"};
    return (month >= 1 && month <= 12) ? QString::fromLatin1(names[month - 1]) : QString();
}

QString LongDayName(int dayOfWeek)
{
    static const char *const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return (dayOfWeek >= 1 && dayOfWeek <= 7) ? QString::fromLatin1(names[dayOfWeek - 1]) : QString();
}

QString FormatThousands(qint64 n, const QString &separator)
{
    QString digits = QString::number(n < 0 ? -n : n);
    // Works from the right, so positions still to come are not shifted: 1234567 becomes 1234,567
    // at 4 and 1,234,567 at 1. Stopping at 0 keeps 123 from getting a leading separator.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString FormatLongDate(TDateTime date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    return QStringLiteral("%1 %2, %3").arg(LongMonthName(m)).arg(d).arg(y, 4, 10, QLatin1Char('0'));
}

int IoCodeFromErrno(int err, IoDirection direction, const QString &path)
{
    switch (err) {
    case 0: return 0;
    case ENOENT: {
        // With a path, the disk is asked whether the parent directory exists: if so only the file
        // is missing (2), otherwise the path is (3). Without one the answer is 2.
        if (path.isEmpty())
            return 2;
        const QFileInfo fi(path);
        return QFileInfo(fi.absolutePath()).isDir() ? 2 : 3;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EILSEQ:
    case EINVAL: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return 5;
    case EBADF:
    case ESTALE: return 6;
    case ENOMEM: return 8;
    case EXDEV: return 17; // a rename to another device
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 101;
    default:
        // EIO and every other refusal: the device failed to give or to take the data.
        return direction == IoDirection::Write ? 160 : 161;
    }
}

int IoCodeFromErrno(int err, const QString &path)
{
    return IoCodeFromErrno(err, IoDirection::Read, path);
}

int ChDirResult(const QString &dir)
{
    const QByteArray native = QFile::encodeName(QDir::toNativeSeparators(dir));
    if (native.isEmpty())
        return 3;
    if (::chdir(native.constData()) == 0)
        return 0;
    const int err = errno;
    // What is missing here is a directory, so ENOENT is 3; passed on without a path it would come
    // back as 2, "File not found".
    return (err == ENOENT) ? 3 : IoCodeFromErrno(err);
}

void ChDir(const QString &dir)
{
    InOutCheck(ChDirResult(dir));
}

bool FileExists(const QString &name)
{
    const QFileInfo fi(name);
    // QFileInfo follows links, so a dangling link counts as missing, while a device counts as a
    // file.
    return fi.exists() && !fi.isDir();
}
