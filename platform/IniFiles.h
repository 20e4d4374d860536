#pragma once
// A Windows profile (INI) file: sections in square brackets, one "key=value" a line,
// stored as Windows-1252 text with CR LF line ends (LF alone is read as well).
//
// Every call reads or rewrites the file itself; nothing is cached and no file is held
// open between calls. The rules of the file, chosen so that what is written is what is
// read back:
// - A line whose first non-blank character is '[' starts a section; its name is the text
//   up to ']' (or the line end) without surrounding blanks. A line whose first non-blank
//   character is ';' is a comment. Any other line with an '=' is a key line.
// - A key's name is everything before the first '=' with trailing blanks removed;
//   leading blanks are part of the name, so " Bevel Style" and "Bevel Style" differ.
// - Names match without regard to case. The first matching section and, inside it, the
//   first matching key count; later duplicates are left alone.
// - A value is the text after '=' without surrounding blanks; a value that then begins and
//   ends with '"' loses that pair. Writing quotes a value only when that is needed to read
//   it back unchanged (surrounding blanks, or quotes at both ends). A line break in a
//   value is written as a blank, so a value never spills onto a line of its own.
//   Values are read up to 255 characters.
// - A write changes only the value of the key's line, adds a missing key after the last
//   key line of its section and a missing section at the end of the file; every other line
//   stays byte for byte. The new file replaces the old one only once it is complete, beside
//   the file a link points to (the link stays), with the old file's mode and owner. Where the
//   directory takes no new file, the old file is rewritten where it stands instead, and a
//   rewrite that fails partway puts the old text back.
// Section and key names themselves must not contain line breaks, '=' or (sections) ']'.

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
