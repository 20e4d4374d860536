#include "app/Backup.h"

#include "app/Records.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/StagedFile.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <utility>

QString ToDoBackupFileName;
QString ApptBackupFileName;
TypedFile ToDoBackupFile;
TypedFile ApptBackupFile;

namespace {

// A typed file written as a staged replacement of its target (see StagedFile): the records go
// to a staging file, beside the target or, for a target written in place, in the temporary
// directory, and the target takes them only when commit() is reached; until then, or when
// dropped, it is untouched.
class StagedTypedFile {
public:
    StagedTypedFile(TypedFile &target, StagedFile::WhenDirectoryRefuses policy)
        : m_target(target), m_staged(target.fileName(), policy, StagedFile::InPlaceWrites::ThroughTemporary)
    {
    }
    ~StagedTypedFile() { discard(); }
    StagedTypedFile(const StagedTypedFile &) = delete;
    StagedTypedFile &operator=(const StagedTypedFile &) = delete;

    TypedFile &file() { return m_file; }
    bool inPlace() const { return m_staged.inPlace(); }

    void create(int recordSize)
    {
        // A target that refuses writing keeps its protection: replacing it by name would go round it.
        if (FileExists(m_target.fileName())) {
            Reset(m_target, recordSize);
            CloseFile(m_target);
        }
        InOutCheck(m_staged.prepare());
        AssignFile(m_file, m_staged.writeName());
        Rewrite(m_file, recordSize);
    }

    // The records written: the staging file is closed and put on the disk.
    void finish()
    {
        CloseFile(m_file);
        InOutCheck(m_staged.flush());
    }

    void commit() { InOutCheck(m_staged.commit()); }

    void discard()
    {
        if (m_file.isOpen())
            m_file.close();
        m_staged.discard();
    }

private:
    TypedFile &m_target;
    StagedFile m_staged;
    TypedFile m_file;
};

// Puts both prepared halves in their files' places. A target written in place goes first: its
// copy can still fail for want of room and then leaves it whole, where a rename seldom fails.
// *replaced tells, also when this raises, whether a target has taken its new records.
void commitBoth(StagedTypedFile &first, StagedTypedFile &second, bool *replaced)
{
    StagedTypedFile *order[2] = {&first, &second};
    if (second.inPlace() && !first.inPlace())
        std::swap(order[0], order[1]);
    for (StagedTypedFile *half : order) {
        half->commit();
        if (replaced)
            *replaced = true;
    }
}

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
Copied CopyHalf(TypedFile &source, StagedTypedFile &target, Keep keep, bool renumber)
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
    // A directory that takes no new file is refused: the backup files are made anew there.
    StagedTypedFile toDoOut(toDoBackup, StagedFile::WhenDirectoryRefuses::Fail);
    StagedTypedFile apptOut(apptBackup, StagedFile::WhenDirectoryRefuses::Fail);
    try {
        const Copied t = CopyHalf<ToDoRecord>(toDoData, toDoOut, liveToDo, true);
        const Copied a = CopyHalf<AppointmentRecord>(apptData, apptOut, liveAppt, true);
        commitBoth(toDoOut, apptOut, nullptr);
        return {t.read, t.written, a.read, a.written};
    } catch (...) {
        closeQuietly(toDoData);
        closeQuietly(apptData);
        closeQuietly(toDoBackup);
        closeQuietly(apptBackup);
        throw;
    }
}

RestoreCounts RestoreDataFiles(TypedFile &toDoBackup, TypedFile &apptBackup, TypedFile &toDoData, TypedFile &apptData,
                               bool *replaced)
{
    if (replaced)
        *replaced = false;
    // The data files exist and stay writable where their directory takes no new file (the
    // item commands write them there too): they are then rewritten where they stand.
    StagedTypedFile toDoOut(toDoData, StagedFile::WhenDirectoryRefuses::WriteInPlace);
    StagedTypedFile apptOut(apptData, StagedFile::WhenDirectoryRefuses::WriteInPlace);
    try {
        const Copied t = CopyHalf<ToDoRecord>(toDoBackup, toDoOut, everyRecord<ToDoRecord>, false);
        const Copied a = CopyHalf<AppointmentRecord>(apptBackup, apptOut, everyRecord<AppointmentRecord>, false);
        commitBoth(toDoOut, apptOut, replaced);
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
