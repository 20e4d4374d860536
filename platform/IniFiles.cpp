/*
 * Gives one-call access to single keys of a profile file by building a TMemIniFile for each read
 * or write, so a call works on the file as it is at that moment and pays for a full read and
 * parse. Integer and boolean writes become text and pass through WriteString, the one place here
 * that changes the file. Two free functions cut integers down to their low bits.
 */
#include "platform/IniFiles.h"

#include "platform/IniDocument.h"
#include "platform/MemIniFile.h"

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
    return TMemIniFile(m_fileName).ReadString(section, key, def);
}

qint32 TIniFile::ReadInteger(const QString &section, const QString &key, qint32 def) const
{
    return TMemIniFile(m_fileName).ReadInteger(section, key, def);
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return TMemIniFile(m_fileName).ReadBool(section, key, def);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Read, changed and written back at once: the file is never held between calls.
    TMemIniFile file(m_fileName);
    file.WriteString(section, key, value);
    // Without this call the change would vanish with the local object; a failed write leaves here
    // as EIniFileException.
    file.UpdateFile();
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
    // Masking wraps instead of clamping: 65535 gives -1 and 40000 gives -25536.
    return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(value) & 0xFFFFu));
}

quint8 NarrowTo8(qint32 value)
{
    // Wraps too: 256 gives 0 and -1 gives 255.
    return static_cast<quint8>(static_cast<quint32>(value) & 0xFFu);
}
