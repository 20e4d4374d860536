#pragma once
// The text of a Windows profile (INI) file, parsed once: sections in square brackets, one
// "key=value" a line, Windows-1252 bytes. The rules, chosen so that what is written is what
// is read back:
// - A line ends at CR LF, at a lone CR and at a lone LF, so files from any editor read alike.
// - A line whose first non-blank character is '[' starts a section; its name is the text
//   up to ']' (or the line end) without surrounding blanks. A line whose first non-blank
//   character is ';' is a comment. Any other line with an '=' is a key line.
// - A key's name is everything before the first '=' with trailing blanks removed;
//   leading blanks are part of the name, so " Bevel Style" and "Bevel Style" differ.
// - Names match without regard to case. The first matching section and, inside it, the
//   first matching key count; later duplicates are left alone.
// - A value is the text after '=' without surrounding blanks; a value that then begins and
//   ends with '"' loses that pair. Setting a value quotes it only when that is needed to read
//   it back unchanged (surrounding blanks, or quotes at both ends). A line break in a value
//   is written as a blank, so a value never spills onto a line of its own. Values are read up
//   to 255 characters.
// - Setting a value rewrites the key's line as its name part, the '=' and the value, with no
//   blanks before the value; a missing key goes after the last key line of its section and a
//   missing section at the end of the text. Added lines end as the text's first line does
//   (CR LF in a text without line ends). Every other byte stays as it was.
// Section and key names themselves must not contain line breaks, '=' or (sections) ']'.
//
// Reading is linear in the text's size: one pass finds the sections, and a section's keys
// are indexed when it is first asked for. The text is held once, as its bytes.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(QByteArray bytes);

    // The key's value; False when its section or the key is missing.
    bool value(const QString &section, const QString &key, QString &out) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // The text with every value set so far.
    QByteArray bytes() const;

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // "0x"/"0X" and hex digits, or leading blanks, an optional sign and decimal digits or
    // "$" and hex digits; anything else gives the default.
    qint32 readInteger(const QString &section, const QString &key, qint32 def) const;
    // The integer rule with default 1 or 0; 0 is off, any other number on.
    bool readBool(const QString &section, const QString &key, bool def) const;

    // True when a value set reads back as the same text: Windows-1252 characters, no line
    // break, at most 255 characters once stored.
    static bool canStore(const QString &value);

    enum class FileState { Missing, Read, Unusable };
    // The file's bytes. Missing: there is no file (bytes empty). Unusable: there is one, but
    // it is no regular file (a pipe or a device, never read, never waited for) or cannot be read.
    static FileState readFile(const QString &fileName, QByteArray &bytes);
    // Puts the bytes in place of the file, whose present bytes are `old`: beside the file a link
    // points to (the link stays), with the old file's mode and owner, replacing it only once
    // complete. Where the directory takes no new file, the old file is rewritten where it
    // stands, and a rewrite that fails partway puts the old text back. False when refused.
    static bool writeFile(const QString &fileName, const QByteArray &bytes, const QByteArray &old);

private:
    struct Section {
        QString name;
        qsizetype bodyBegin = -1; // after the header line; -1 for a section not in the text
        qsizetype bodyEnd = -1;   // the next header line, or the text's end
        // Filled when the section is first asked for: (hash of the folded name, line start)
        // of every key line, sorted; and where added keys go, after the last key line.
        mutable bool indexed = false;
        mutable std::vector<std::pair<size_t, qsizetype>> keys;
        mutable qsizetype insertAt = -1;
        std::vector<std::pair<QString, QString>> added; // keys not in the text: name, stored value
    };

    const Section *findSection(const QString &section) const;
    void index(const Section &s) const;
    // The start of the section's first key line of that name, or -1.
    qsizetype findKey(const Section &s, const QString &key) const;
    QString lineValue(qsizetype lineBegin) const;

    QByteArray m_bytes;
    QByteArray m_lineEnd = QByteArrayLiteral("\r\n");
    std::vector<Section> m_sections;       // the first of each name in the text, then added ones
    QHash<QString, qsizetype> m_sectionAt; // folded name -> index in m_sections
    QHash<qsizetype, QString> m_newValues; // line start of a key in the text -> its stored value
};
