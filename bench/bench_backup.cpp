// Backup and restore of full data files (32,767 records each), next to a plain copy
// of the same bytes, which bounds them.
#include "app/Backup.h"
#include "app/Records.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {
// Times a backup, a restore and a block-by-block copy over one shared set of generated data files.
// The set is built on the first call to files(), before the timed loop of whichever benchmark runs
// first, so filling it is never measured. After that the benchmarks name the .dat files only as
// sources and write to .bak, .restored or .copy names, so the order of the runs does not change
// their input. Each counts the same bytes per iteration, which makes the reported rates
// comparable.
struct Files {
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    Files()
    {
        QByteArray toDo(MaxRecords * ToDoRecordSize, '\0');
        QByteArray appt(MaxRecords * AppointmentRecordSize, '\0');
        for (int i = 0; i < MaxRecords; ++i) {
            ToDoRecord t{};
            t.Index = static_cast<std::int16_t>(i);
            // Every tenth record, from index 0 on, gets an empty priority, so the file mixes both
            // kinds: 3,277 empty ones among 32,767.
            t.Priority.assignBytes(i % 10 == 0 ? QByteArray() : QByteArray("2"));
            t.Date = 2450595;
            t.Title.assignBytes("A to-do item of moderate length");
            // Record i starts at i times the record size, with no header before record 0; widening
            // i first keeps the product out of int range limits.
            std::memcpy(toDo.data() + qsizetype(i) * ToDoRecordSize, &t, ToDoRecordSize);
            AppointmentRecord a{};
            a.Index = static_cast<std::int16_t>(i);
            a.Date = 2450595;
            a.Title.assignBytes("An appointment");
            a.Time.assignBytes("09:30 am");
            a.Status.assignBytes(i % 10 == 0 ? QByteArray() : QByteArray("A"));
            std::memcpy(appt.data() + qsizetype(i) * AppointmentRecordSize, &a, AppointmentRecordSize);
        }
        write("ToDoList.dat", toDo);
        write("ApptList.dat", appt);
        // Backup files of the same size, for the restore and the plain copy.
        write("ToDoList.bak", toDo);
        write("ApptList.bak", appt);
    }
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
};

Files &files()
{
    // Destroyed at program exit, when the QTemporaryDir member removes the directory with all
    // files the runs left.
    static Files f;
    return f;
}

void BM_Backup(benchmark::State &state)
{
    Files &f = files();
    TypedFile toDo, appt, toDoBak, apptBak;
    AssignFile(toDo, f.path("ToDoList.dat"));
    AssignFile(appt, f.path("ApptList.dat"));
    AssignFile(toDoBak, f.path("ToDoList.bak"));
    AssignFile(apptBak, f.path("ApptList.bak"));
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupDataFiles(toDo, appt, toDoBak, apptBak));
    // Counts the full size of both source files, however much the call itself writes.
    state.SetBytesProcessed(state.iterations() * MaxRecords * qint64(ToDoRecordSize + AppointmentRecordSize));
}

void BM_Restore(benchmark::State &state)
{
    Files &f = files();
    // Restoring into copies keeps the full data files for the other runs.
    TypedFile toDo, appt, toDoBak, apptBak;
    AssignFile(toDo, f.path("ToDoList.restored"));
    AssignFile(appt, f.path("ApptList.restored"));
    AssignFile(toDoBak, f.path("ToDoList.dat"));
    AssignFile(apptBak, f.path("ApptList.dat"));
    for (auto _ : state)
        benchmark::DoNotOptimize(RestoreDataFiles(toDoBak, apptBak, toDo, appt));
    state.SetBytesProcessed(state.iterations() * MaxRecords * qint64(ToDoRecordSize + AppointmentRecordSize));
}

void copyFile(const QString &from, const QString &to)
{
    QFile in(from), out(to);
    // The input is opened first, so a missing source leaves an existing target untouched.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    char buf[64 * 1024];
    qint64 n;
    // Only the n bytes just read are written: 150,000 bytes go as 65,536, 65,536 and 18,928. Both
    // end of file (0) and a read error (-1) end the loop.
    while ((n = in.read(buf, sizeof buf)) > 0)
        out.write(buf, n);
}

void BM_PlainCopy(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state) {
        copyFile(f.path("ToDoList.dat"), f.path("ToDoList.copy"));
        copyFile(f.path("ApptList.dat"), f.path("ApptList.copy"));
    }
    state.SetBytesProcessed(state.iterations() * MaxRecords * qint64(ToDoRecordSize + AppointmentRecordSize));
}
} // namespace

BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
