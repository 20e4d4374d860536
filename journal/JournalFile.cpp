#include "journal/JournalFile.h"

#include "platform/Cp1252.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString JournalTextFromBytes(const QByteArray &bytes)
{
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    QByteArray normal;
    normal.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        const char c = bytes.at(i);
        if (c == '\r') {
            normal.append('\n');
            if (i + 1 < end && bytes.at(i + 1) == '\n')
                ++i;
        } else {
            normal.append(c);
        }
    }
    return AnsiToString(normal);
}

QString LoadJournalFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file %1").arg(fileName));
    if (file.size() > MaxJournalBytes)
        throw Exception(QStringLiteral("Text exceeds memo capacity"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Stream read error"));
    return JournalTextFromBytes(bytes);
}

QStringList JournalOutputLines(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        if (line.size() <= MaxJournalLine) {
            out << line;
            continue;
        }
        for (qsizetype at = 0; at < line.size(); at += MaxJournalLine)
            out << line.mid(at, MaxJournalLine);
    }
    return out;
}

QByteArray JournalFileBytes(const QStringList &lines)
{
    qsizetype count = lines.size();
    if (count > 0 && lines.last().isEmpty())
        --count;
    QByteArray out;
    const QStringList written = JournalOutputLines(lines.mid(0, count));
    for (const QString &line : written) {
        out += StringToAnsi(line);
        out += "\r\n";
    }
    return out;
}

QString JournalBackupName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? name.left(dot) : name;
    const QString dir = fileName.left(fileName.size() - name.size());
    return dir + base + QStringLiteral(".BAK");
}

void RenameToBackup(const QString &fileName)
{
    const QString backup = JournalBackupName(fileName);
    QFile::remove(backup);
    QFile::rename(fileName, backup);
}

void WriteJournalFile(const QString &fileName, const QStringList &lines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create file %1").arg(fileName));
    const QByteArray bytes = JournalFileBytes(lines);
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Exception(QStringLiteral("Stream write error"));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Stream write error"));
}

QString FormatByteCount(qint64 bytes, QChar thousandsSeparator)
{
    return FormatThousands(bytes, QString(thousandsSeparator)) + QStringLiteral(" bytes");
}
