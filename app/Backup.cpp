#include "app/Backup.h"

#include "app/Records.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QFile>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

QString ToDoBackupFileName;
QString ApptBackupFileName;
TypedFile ToDoBackupFile;
TypedFile ApptBackupFile;

namespace {

// A file written under a staging name beside its target, which takes the target's place
// only when commit() is reached; until then, or when dropped, the target is untouched.
class StagedFile {
public:
    explicit StagedFile(TypedFile &target)
        : m_target(target), m_stagingName(target.fileName() + QStringLiteral(".tmp"))
    {
    }
    ~StagedFile() { discard(); }
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    TypedFile &file() { return m_file; }

    void create(int recordSize)
    {
        // A target that refuses writing keeps its protection: replacing it by name would go round it.
        if (FileExists(m_target.fileName())) {
            Reset(m_target, recordSize);
            CloseFile(m_target);
        }
        // A leftover of an interrupted run (or a link planted under the name) goes first.
        ::unlink(QFile::encodeName(m_stagingName).constData());
        AssignFile(m_file, m_stagingName);
        Rewrite(m_file, recordSize);
        m_created = true;
    }

    void finish() { CloseFile(m_file); }

    void commit()
    {
        const QString target = m_target.fileName();
        if (FileExists(target))
            QFile::setPermissions(m_stagingName, QFile::permissions(target));
        if (std::rename(QFile::encodeName(m_stagingName).constData(), QFile::encodeName(target).constData()) != 0)
            InOutCheck(IoCodeFromErrno(errno, target));
        m_created = false;
    }

    void discard()
    {
        if (m_file.isOpen())
            m_file.close();
        if (m_created)
            ::unlink(QFile::encodeName(m_stagingName).constData());
        m_created = false;
    }

private:
    TypedFile &m_target;
    QString m_stagingName;
    TypedFile m_file;
    bool m_created = false;
};

struct Copied {
    int read = 0;
    int written = 0;
};

// Copies source's records one at a time from the first to the end, each that keep() accepts
// going to the next position of target; with renumber, its Index becomes that position.
// Record numbers are signed 16-bit: past position 32767 the number turns negative and the
// seek fails, so a file too long to number stops the copy rather than wrapping its indexes.
template <class Rec, class Keep>
Copied CopyRecords(TypedFile &source, TypedFile &target, Keep keep, bool renumber)
{
    Rec buffer;
    Copied c;
    while (!Eof(source)) {
        Seek(source, static_cast<std::int16_t>(c.read));
        Read(source, buffer);
        ++c.read;
        if (!keep(buffer))
            continue;
        const auto position = static_cast<std::int16_t>(c.written);
        if (renumber)
            buffer.Index = position;
        Seek(target, position);
        Write(target, buffer);
        ++c.written;
    }
    return c;
}

// Copies source into a staged replacement of target and closes both.
template <class Rec, class Keep>
Copied CopyHalf(TypedFile &source, StagedFile &target, Keep keep, bool renumber)
{
    Reset(source, sizeof(Rec));
    target.create(sizeof(Rec));
    const Copied c = CopyRecords<Rec>(source, target.file(), keep, renumber);
    CloseFile(source);
    target.finish();
    return c;
}

void closeQuietly(TypedFile &f)
{
    if (f.isOpen())
        f.close();
}

bool liveToDo(const ToDoRecord &r) { return !r.Priority.isEmpty(); }
bool liveAppt(const AppointmentRecord &r) { return !r.Status.isEmpty(); }
template <class Rec>
bool everyRecord(const Rec &) { return true; }

} // namespace

void BindBackupFiles(const QString &programDir)
{
    ToDoBackupFileName = programDir + QStringLiteral("ToDoList.bak");
    ApptBackupFileName = programDir + QStringLiteral("ApptList.bak");
    AssignFile(ToDoBackupFile, ToDoBackupFileName);
    AssignFile(ApptBackupFile, ApptBackupFileName);
}

BackupCounts BackupDataFiles(TypedFile &toDoData, TypedFile &apptData, TypedFile &toDoBackup, TypedFile &apptBackup)
{
    StagedFile toDoOut(toDoBackup);
    StagedFile apptOut(apptBackup);
    try {
        const Copied t = CopyHalf<ToDoRecord>(toDoData, toDoOut, liveToDo, true);
        const Copied a = CopyHalf<AppointmentRecord>(apptData, apptOut, liveAppt, true);
        toDoOut.commit();
        apptOut.commit();
        return {t.read, t.written, a.read, a.written};
    } catch (...) {
        closeQuietly(toDoData);
        closeQuietly(apptData);
        closeQuietly(toDoBackup);
        closeQuietly(apptBackup);
        throw;
    }
}

RestoreCounts RestoreDataFiles(TypedFile &toDoBackup, TypedFile &apptBackup, TypedFile &toDoData, TypedFile &apptData)
{
    StagedFile toDoOut(toDoData);
    StagedFile apptOut(apptData);
    try {
        const Copied t = CopyHalf<ToDoRecord>(toDoBackup, toDoOut, everyRecord<ToDoRecord>, false);
        const Copied a = CopyHalf<AppointmentRecord>(apptBackup, apptOut, everyRecord<AppointmentRecord>, false);
        toDoOut.commit();
        apptOut.commit();
        return {t.written, a.written};
    } catch (...) {
        closeQuietly(toDoBackup);
        closeQuietly(apptBackup);
        closeQuietly(toDoData);
        closeQuietly(apptData);
        throw;
    }
}

QString FormatCount(int n)
{
    return FormatThousands(n, Clock::Formats().thousandSeparator);
}

QString BackupSummary(const BackupCounts &c)
{
    return MessageHeading(59) + QStringLiteral("Appointments Processed:\t") + FormatCount(c.apptRead) + QLatin1Char('\r') +
           QStringLiteral("Appointments Purged:\t\t") + FormatCount(c.apptRead - c.apptCopied) + QLatin1Char('\r') +
           QStringLiteral("Appointments Backed Up:\t") + FormatCount(c.apptCopied) + QLatin1Char('\r') +
           QLatin1Char('\r') +
           QStringLiteral("To Do Items Processed:\t\t") + FormatCount(c.toDoRead) + QLatin1Char('\r') +
           QStringLiteral("To Do Items Purged:\t\t") + FormatCount(c.toDoRead - c.toDoCopied) + QLatin1Char('\r') +
           QStringLiteral("To Do Items Backed Up:\t\t") + FormatCount(c.toDoCopied);
}

QString RestoreSummary(const RestoreCounts &c)
{
    return MessageHeading(59) + QStringLiteral("Appointments Restored:\t\t") + FormatCount(c.apptCopied) +
           QLatin1Char('\r') + QLatin1Char('\r') + QStringLiteral("To Do Items Restored:\t\t") +
           FormatCount(c.toDoCopied);
}

QString NoBackupFilesMessage()
{
    return MessageHeading(52) + QStringLiteral("There are no backup files to restore!");
}
