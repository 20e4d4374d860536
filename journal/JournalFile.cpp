#include "journal/JournalFile.h"

#include "journal/TextSearch.h"
#include "platform/Cp1252.h"
#include "platform/FullIo.h"
#include "platform/StagedFile.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const auto tooLarge = [] { return Exception(QStringLiteral("Text exceeds memo capacity")); };
    QByteArray bytes;
    switch (ReadRegularFile(fileName, MaxJournalBytes, &bytes)) {
    case FileRead::Read:
        break;
    case FileRead::TooLarge:
        throw tooLarge();
    case FileRead::ReadFailed:
        throw Exception(QStringLiteral("Stream read error"));
    default:
        throw Exception(QStringLiteral("Cannot open file %1").arg(fileName));
    }
    // The memo holds a line break as CR LF: lines ended by a lone CR or LF take more room
    // there than in the file, and a text past the capacity could not be searched or saved.
    const QString text = JournalTextFromBytes(bytes);
    if (SearchLength(text) > MaxJournalBytes)
        throw tooLarge();
    return text;
}

namespace {
// The lines that go to the file: all but a last one that is empty.
qsizetype writtenLineCount(const QStringList &lines)
{
    return !lines.isEmpty() && lines.last().isEmpty() ? lines.size() - 1 : lines.size();
}
} // namespace

QByteArray JournalFileBytes(const QStringList &lines)
{
    QByteArray out;
    const qsizetype count = writtenLineCount(lines);
    for (qsizetype i = 0; i < count; ++i) {
        out += StringToAnsi(lines.at(i));
        out += "\r\n";
    }
    return out;
}

qsizetype JournalFileLength(const QStringList &lines)
{
    qsizetype length = 0;
    const qsizetype count = writtenLineCount(lines);
    for (qsizetype i = 0; i < count; ++i)
        length += AnsiLength(lines.at(i)) + 2;
    return length;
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

QString ResolveJournalName(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.exists() || info.isSymLink())
        return fileName;
    const QString name = info.fileName();
    QStringList matches;
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches << entry;
    }
    if (matches.isEmpty())
        return fileName;
    std::sort(matches.begin(), matches.end());
    return fileName.left(fileName.size() - name.size()) + matches.first();
}

namespace {
bool existsAsName(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// The mode a file created under the name gets: the journal's own when it exists, else
// the mode of a new file of the program.
mode_t modeFor(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return NewFileMode();
}
} // namespace

namespace {
// The bytes of a regular file; false when it cannot be read whole.
bool readWhole(const QString &fileName, QByteArray *bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The save in a directory that takes no new file: the journal is rewritten where it stands,
// after its old text has gone over a backup already there, in place as well. Should the
// journal's write fail, both are put back as they were; a backup that cannot take the old
// text does not stop the save.
void saveInPlace(const QString &fileName, const QByteArray &bytes)
{
    const QString backup = ResolveJournalName(JournalBackupName(fileName));
    QByteArray oldJournal;
    QByteArray oldBackup;
    struct stat st {};
    const bool rotate = backup != fileName && ::stat(QFile::encodeName(backup).constData(), &st) == 0
                        && S_ISREG(st.st_mode) && readWhole(fileName, &oldJournal) && readWhole(backup, &oldBackup);
    const bool backedUp = rotate && OverwriteInPlace(backup, oldJournal) == 0;
    bool opened = false;
    if (OverwriteInPlace(fileName, bytes, &opened) == 0)
        return;
    if (backedUp)
        OverwriteInPlace(backup, oldBackup);
    throw Exception(opened ? QStringLiteral("Stream write error") : QStringLiteral("Cannot create file %1").arg(fileName));
}
} // namespace

void SaveJournalFile(const QString &fileName, const QStringList &lines)
{
    const QByteArray bytes = JournalFileBytes(lines);
    if (bytes.size() > MaxJournalBytes)
        throw Exception(QStringLiteral("Text exceeds memo capacity"));
    const QByteArray journal = QFile::encodeName(fileName);
    const auto cannotCreate = [&] { return Exception(QStringLiteral("Cannot create file %1").arg(fileName)); };
    const auto writeError = [] { return Exception(QStringLiteral("Stream write error")); };

    // The new text, complete and on the disk, before either old file is touched.
    QByteArray staging = journal + ".XXXXXX";
    const int fd = ::mkostemp(staging.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if ((err == EACCES || err == EPERM || err == EROFS) && ::stat(journal.constData(), &st) == 0
            && S_ISREG(st.st_mode)) {
            saveInPlace(fileName, bytes);
            return;
        }
        throw cannotCreate();
    }
    const bool written = pwriteAll(fd, bytes.constData(), bytes.size(), 0) == 0 && ::fchmod(fd, modeFor(journal)) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(staging.constData());
        throw writeError();
    }

    // The journal becomes the backup, replacing the old one. As before, a journal that
    // cannot become the backup does not stop the save.
    const QByteArray backup = QFile::encodeName(ResolveJournalName(JournalBackupName(fileName)));
    const bool backedUp = existsAsName(journal) && ::rename(journal.constData(), backup.constData()) == 0;
    if (::rename(staging.constData(), journal.constData()) != 0) {
        if (backedUp)
            ::rename(backup.constData(), journal.constData()); // the journal as it was
        ::unlink(staging.constData());
        throw cannotCreate();
    }
}

QString FormatByteCount(qint64 bytes, QChar thousandsSeparator)
{
    return FormatThousands(bytes, QString(thousandsSeparator)) + QStringLiteral(" bytes");
}
