#pragma once
// Run-time basics the program is written against: exceptions with the run
// time's messages, string-to-integer conversion, date serials and their texts.

#include <QDate>
#include <QString>
#include <exception>

// Base of every error the program reports through the default handler.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// An input/output failure of a typed file or a directory change, by run-time error code.
class EInOutError : public Exception {
public:
    explicit EInOutError(int code) : Exception(messageFor(code)), ErrorCode(code) {}
    static QString messageFor(int code);
    int ErrorCode;
};

// A text that does not convert (to a number or a date).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A refused property access of one of the hosted controls.
class EVBXError : public Exception {
public:
    using Exception::Exception;
};

// The class library's error when a system resource (such as a window procedure) cannot be made.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A value outside the range of the place it goes to ("Range check error").
class ERangeError : public Exception {
public:
    ERangeError() : Exception(QStringLiteral("Range check error")) {}
};

// Raises EInOutError when an operation left a code other than 0.
void InOutCheck(int code);

// Whole number from text: leading blanks, an optional sign, decimal digits or "$" and hex digits.
bool TryStrToInt(const QString &text, qint32 &value);
qint32 StrToInt(const QString &text);                 // EConvertError "'%s' is not a valid integer value"
qint32 StrToIntDef(const QString &text, qint32 def);
QString IntToStr(qint64 value);

// Date serials: 1 January of year 1 (proleptic Gregorian) is 1.0; the fraction is the time of day.
using TDateTime = double;
constexpr float JulianDayOffset = 1721425.0f;        // serial + offset = Julian day number

bool TryEncodeDate(int year, int month, int day, TDateTime &date);
TDateTime EncodeDate(int year, int month, int day);  // EConvertError "Invalid argument to date encode"
void DecodeDate(TDateTime date, int &year, int &month, int &day);
QDate DateOf(TDateTime date);
TDateTime DateSerial(const QDate &date);
TDateTime DateTimeSerial(const QDateTime &moment);

// English month and weekday names (index 1..12 and 1 = Sunday .. 7).
QString LongMonthName(int month);
QString LongDayName(int dayOfWeek);

// The date as "mmmm d, yyyy", for instance "May 26, 1997".
QString FormatLongDate(TDateTime date);
// A whole number with the separator between groups of three digits, as the "#,##0" format gives it.
QString FormatThousands(qint64 n, const QString &separator);

// Directory change with the run time's codes: 0, 3 missing path, 5 access denied, ...
int ChDirResult(const QString &dir);
void ChDir(const QString &dir);

// Which way the data was going when the system refused: a hardware fault reads as the
// run time's device read fault (161) or device write fault (160).
enum class IoDirection { Read, Write };

// The run-time error code for a system errno value, by its meaning; the path tells 2 from 3
// for ENOENT. No errno passes through as it stands, so none can read as another code's message.
int IoCodeFromErrno(int err, IoDirection direction, const QString &path = QString());
// The same for an open, a read or a directory change.
int IoCodeFromErrno(int err, const QString &path = QString());

bool FileExists(const QString &name);
