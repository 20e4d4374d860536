// A day change on full data files: both lists refilled from 32,767 records each,
// next to a plain sequential read of the same bytes.
#include "app/fmMain.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

const QDate kDay(2026, 6, 15);

// Data files of MaxRecords records each: a handful due on the day, plus `carried` open
// to-dos from earlier days that are carried forward to it.
struct Files {
    QByteArray toDo, appt;
};

Files makeFiles(int carried)
{
    Files f;
    f.toDo.reserve(MaxRecords * ToDoRecordSize);
    f.appt.reserve(MaxRecords * AppointmentRecordSize);
    for (int i = 0; i < MaxRecords; ++i) {
        const QByteArray title = "Item number " + QByteArray::number(i * 7919 % MaxRecords);
        if (i < carried)
            f.toDo += Bytes::toDo(qint16(i), "2", kDay.addDays(-1 - i % 400), title);
        else if (i % 6000 == 0)
            f.toDo += Bytes::toDo(qint16(i), "1", kDay, title);
        else
            f.toDo += Bytes::toDo(qint16(i), "X", kDay.addDays(-1 - i % 400), title, "done long ago");
        const QDate apptDay = (i % 6000 == 0) ? kDay : kDay.addDays(1 + i % 400);
        f.appt += Bytes::appt(qint16(i), apptDay, title, "09:30 am", "A", "notes");
    }
    return f;
}

void dayChange(benchmark::State &state, int carried)
{
    MainWindowFixture fx;
    const Files files = makeFiles(carried);
    fx.write(QStringLiteral("ToDoList.dat"), files.toDo);
    fx.write(QStringLiteral("ApptList.dat"), files.appt);
    TfrmMain &form = fx.create();
    fx.selectDay(kDay);
    for (auto _ : state) {
        form.calMainChange(nullptr);
        benchmark::DoNotOptimize(form.lstToDoList->count());
    }
    state.counters["todos"] = form.lstToDoList->count();
    state.counters["appts"] = form.lstAppts->count();
    state.SetBytesProcessed(state.iterations() * (files.toDo.size() + files.appt.size()));
    state.SetComplexityN(form.lstToDoList->count());
}

// Growth in the number of listed items: the refill must stay within n log n.
void dayChangeCarried(benchmark::State &state) { dayChange(state, int(state.range(0))); }

// A day change as the user sees it: the refill, then the lists laid out and painted.
void dayChangeShown(benchmark::State &state, int carried)
{
    MainWindowFixture fx;
    const Files files = makeFiles(carried);
    fx.write(QStringLiteral("ToDoList.dat"), files.toDo);
    fx.write(QStringLiteral("ApptList.dat"), files.appt);
    TfrmMain &form = fx.create();
    fx.selectDay(kDay);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.calMainChange(nullptr);
        QCoreApplication::processEvents();
        form.lstToDoList->viewport()->repaint();
        benchmark::DoNotOptimize(form.lstToDoList->count());
    }
    state.counters["todos"] = form.lstToDoList->count();
}

void plainRead(benchmark::State &state, int carried)
{
    ProgramDir dir;
    const Files files = makeFiles(carried);
    dir.write(QStringLiteral("ToDoList.dat"), files.toDo);
    dir.write(QStringLiteral("ApptList.dat"), files.appt);
    for (auto _ : state) {
        qint64 total = 0;
        for (const char *name : {"ToDoList.dat", "ApptList.dat"}) {
            QFile f(dir.path(QString::fromLatin1(name)));
            f.open(QIODevice::ReadOnly);
            char buf[65536];
            qint64 n;
            while ((n = f.read(buf, sizeof buf)) > 0)
                total += n;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * (files.toDo.size() + files.appt.size()));
}

} // namespace

BENCHMARK_CAPTURE(dayChange, few_on_the_day, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainRead, few_on_the_day, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dayChange, all_todos_carried, MaxRecords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainRead, all_todos_carried, MaxRecords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dayChangeShown, all_todos_carried, MaxRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(dayChangeCarried)->RangeMultiplier(2)->Range(2048, 32768)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
