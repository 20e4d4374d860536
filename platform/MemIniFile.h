#pragma once
// A profile file read once: the reads that follow come from the text read, the writes
// change that text, and UpdateFile puts it in place of the file in one write. For an
// operation that reads or writes many keys, so that a large file is parsed once, not
// once a key. The rules of the text are IniDocument's.

#include "platform/IniDocument.h"

#include <QString>

class TMemIniFile {
public:
    // Reads the file; a missing one, or one that is no regular file, reads as empty.
    explicit TMemIniFile(const QString &fileName);

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    qint32 ReadInteger(const QString &section, const QString &key, qint32 def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // Change the text held here; the file is not touched until UpdateFile.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, qint32 value);
    void WriteBool(const QString &section, const QString &key, bool value);

    // Raises EIniFileException "Unable to write to %s" when the file cannot be rewritten
    // (then left as it was), also when it could not be read whole at the start.
    void UpdateFile();

    const QString &FileName() const { return m_fileName; }

private:
    QString m_fileName;
    IniDocument::FileState m_state;
    QByteArray m_old; // the file's bytes as read, shared with the document's
    IniDocument m_doc;
    bool m_changed = false;
};
