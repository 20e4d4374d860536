#include "platform/IniFiles.h"

#include "platform/IniDocument.h"

namespace {

// The file's text; a missing or unusable file reads as empty.
IniDocument load(const QString &fileName)
{
    QByteArray bytes;
    IniDocument::readFile(fileName, bytes);
    return IniDocument(std::move(bytes));
}

} // namespace

TIniFile::TIniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

const QString &TIniFile::FileName() const
{
    return m_fileName;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return load(m_fileName).readString(section, key, def);
}

qint32 TIniFile::ReadInteger(const QString &section, const QString &key, qint32 def) const
{
    return load(m_fileName).readInteger(section, key, def);
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return load(m_fileName).readBool(section, key, def);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // The old text must be read whole before it is replaced, or its other lines would be lost.
    QByteArray old;
    if (IniDocument::readFile(m_fileName, old) == IniDocument::FileState::Unusable)
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(m_fileName));
    IniDocument doc(old);
    doc.setValue(section, key, value);
    if (!IniDocument::writeFile(m_fileName, doc.bytes(), old))
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(m_fileName));
}

bool TIniFile::CanStore(const QString &value)
{
    return IniDocument::canStore(value);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, qint32 value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

qint16 NarrowTo16(qint32 value)
{
    return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(value) & 0xFFFFu));
}

quint8 NarrowTo8(qint32 value)
{
    return static_cast<quint8>(static_cast<quint32>(value) & 0xFFu);
}
