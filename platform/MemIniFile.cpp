/*
 * Loads a profile file in the constructor, then serves reads and changes from the parsed
 * IniDocument alone. The writes meet in WriteString, which marks the object as changed, and
 * UpdateFile turns the document back into bytes for the file. The bytes first read are kept so
 * that an in-place rewrite that fails can put them back.
 */
#include "platform/MemIniFile.h"

#include "platform/IniFiles.h"

namespace {
QByteArray readBytes(const QString &fileName, IniDocument::FileState &state)
{
    QByteArray bytes;
    state = IniDocument::readFile(fileName, bytes);
    return bytes;
}
} // namespace

// Members are initialised in the order they are declared: readBytes fills m_state while producing
// m_old, and m_doc parses m_old, so m_old must stay declared before m_doc.
TMemIniFile::TMemIniFile(const QString &fileName)
    : m_fileName(fileName), m_old(readBytes(fileName, m_state)), m_doc(m_old)
{
}

QString TMemIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return m_doc.readString(section, key, def);
}

qint32 TMemIniFile::ReadInteger(const QString &section, const QString &key, qint32 def) const
{
    return m_doc.readInteger(section, key, def);
}

bool TMemIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return m_doc.readBool(section, key, def);
}

void TMemIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    m_doc.setValue(section, key, value);
    // Set even when the new value equals the old one, so UpdateFile then still rewrites the file.
    m_changed = true;
}

void TMemIniFile::WriteInteger(const QString &section, const QString &key, qint32 value)
{
    WriteString(section, key, QString::number(value));
}

void TMemIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::UpdateFile()
{
    // With no write made, even an unusable file raises no error here.
    if (!m_changed)
        return;
    // A file that could not be read whole would lose its other lines.
    if (m_state == IniDocument::FileState::Unusable || !IniDocument::writeFile(m_fileName, m_doc.bytes(), m_old))
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(m_fileName));
}
