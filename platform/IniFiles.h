#pragma once
// A Windows profile (INI) file: sections in square brackets, one "key=value" a line,
// stored as Windows-1252 text; the rules of its text are IniDocument's.
//
// Every call reads or rewrites the file itself; nothing is cached and no file is held
// open between calls. A write changes only the value of the key's line (or adds the key or
// its section), and replaces the old file only once the new text is complete.

#include "platform/SysUtils.h"

#include <QString>

// A write that could not be done; the file is left as it was.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class TIniFile {
public:
    // Only stores the name.
    explicit TIniFile(const QString &fileName);

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // "0x"/"0X" and hex digits, or leading blanks, an optional sign and decimal digits or
    // "$" and hex digits; anything else gives the default.
    qint32 ReadInteger(const QString &section, const QString &key, qint32 def) const;
    // The integer rule with default 1 or 0; 0 is off, any other number on.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // These raise EIniFileException "Unable to write to %s" when the file cannot be rewritten.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, qint32 value);
    void WriteBool(const QString &section, const QString &key, bool value);

    const QString &FileName() const;

    // True when a value written with WriteString reads back as the same text: Windows-1252
    // characters, no line break, at most 255 characters once stored.
    static bool CanStore(const QString &value);

private:
    QString m_fileName;
};

// The low 16 bits as a signed number (positions, sizes).
qint16 NarrowTo16(qint32 value);
// The low 8 bits, 0 to 255 (enumerations).
quint8 NarrowTo8(qint32 value);
