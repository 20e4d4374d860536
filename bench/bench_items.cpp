// Item commands on a data file that is one record short of full: a new item appended at
// the end found by stepping, and Done/Delete on the last record, each next to the plain
// append or write of one record that bounds it.
#include "app/DataFiles.h"
#include "app/ItemFiles.h"
#include "app/Records.h"
#include "platform/TypedFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {
constexpr int kRecords = MaxRecords - 1;

template <class Rec>
struct FullFile {
    QTemporaryDir dir;
    QString name = dir.filePath(QStringLiteral("items.dat"));
    TypedFile file;
    Rec record{};

    FullFile()
    {
        record.Title.assign(QStringLiteral("A title of some length"));
        record.Notes.assign(QString(200, QLatin1Char('n')));
        QByteArray bytes(qsizetype(kRecords) * sizeof(Rec), '\0');
        for (int i = 0; i < kRecords; ++i) {
            record.Index = static_cast<std::int16_t>(i);
            std::memcpy(bytes.data() + qsizetype(i) * sizeof(Rec), &record, sizeof(Rec));
        }
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        AssignFile(file, name);
    }
    // Back to one record short of full after an append.
    void cut() { QFile::resize(name, qint64(kRecords) * sizeof(Rec)); }
};

template <class Rec>
void BM_NewItemSteppingToEnd(benchmark::State &state)
{
    FullFile<Rec> ff;
    for (auto _ : state) {
        Rec rec = ff.record;
        benchmark::DoNotOptimize(ItemFiles::AppendItem(ff.file, rec));
        state.PauseTiming();
        ff.cut();
        state.ResumeTiming();
    }
}

// The bound: open, seek straight to the end by the file's length, write, close.
template <class Rec>
void BM_PlainAppend(benchmark::State &state)
{
    FullFile<Rec> ff;
    for (auto _ : state) {
        Reset(ff.file, sizeof(Rec));
        Seek(ff.file, kRecords);
        Write(ff.file, ff.record);
        CloseFile(ff.file);
        state.PauseTiming();
        ff.cut();
        state.ResumeTiming();
    }
}

void BM_ToDoDoneOnLastRecord(benchmark::State &state)
{
    FullFile<ToDoRecord> ff;
    ToDoRecord buffer = ff.record;
    for (auto _ : state)
        ItemFiles::MarkToDoDone(ff.file, kRecords - 1, buffer, 2450595);
}

void BM_ToDoDeleteOnLastRecord(benchmark::State &state)
{
    FullFile<ToDoRecord> ff;
    ToDoRecord buffer = ff.record;
    for (auto _ : state)
        ItemFiles::DeleteToDo(ff.file, kRecords - 1, buffer);
}

void BM_ApptDoneOnLastRecord(benchmark::State &state)
{
    FullFile<AppointmentRecord> ff;
    AppointmentRecord buffer = ff.record;
    for (auto _ : state)
        ItemFiles::MarkApptDone(ff.file, kRecords - 1, buffer);
}

// The bound of Done and Delete: one record written back over its position.
template <class Rec>
void BM_PlainWriteBack(benchmark::State &state)
{
    FullFile<Rec> ff;
    for (auto _ : state)
        WriteBackRecord(ff.file, kRecords - 1, ff.record);
}
} // namespace

BENCHMARK(BM_NewItemSteppingToEnd<ToDoRecord>);
BENCHMARK(BM_PlainAppend<ToDoRecord>);
BENCHMARK(BM_NewItemSteppingToEnd<AppointmentRecord>);
BENCHMARK(BM_PlainAppend<AppointmentRecord>);
BENCHMARK(BM_ToDoDoneOnLastRecord);
BENCHMARK(BM_ToDoDeleteOnLastRecord);
BENCHMARK(BM_PlainWriteBack<ToDoRecord>);
BENCHMARK(BM_ApptDoneOnLastRecord);
BENCHMARK(BM_PlainWriteBack<AppointmentRecord>);

BENCHMARK_MAIN();
