// A day change on full data files: both lists refilled from 32,767 records each,
// next to a plain sequential read of the same bytes.
//
// Each day change also reports `x_plain_read`, its time over that of a plain read of the
// same files measured in the same run, and the growth benchmark reports `ns_per_nlogn`, the
// time beyond the plain read per n log2 n listed items, which stays level or falls while the
// refill grows no faster than n log n.
#include "app/fmMain.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include "WidgetsBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <vector>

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

// Reads both data files from start to end in 64 KiB blocks; returns the bytes read.
qint64 readPlain(const ProgramDir &dir)
{
    qint64 total = 0;
    for (const char *name : {"ToDoList.dat", "ApptList.dat"}) {
        QFile f(dir.path(QString::fromLatin1(name)));
        f.open(QIODevice::ReadOnly);
        char buf[65536];
        qint64 n;
        while ((n = f.read(buf, sizeof buf)) > 0)
            total += n;
    }
    return total;
}

// The median time of a plain read of the files, in nanoseconds.
double plainReadNs(const ProgramDir &dir)
{
    std::vector<qint64> times;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(readPlain(dir));
        times.push_back(t.nsecsElapsed());
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return double(times[10]);
}

// The main window showing the day, on data files with `carried` carried to-dos.
struct WindowOnTheDay {
    explicit WindowOnTheDay(int carried) : files(makeFiles(carried))
    {
        fx.write(QStringLiteral("ToDoList.dat"), files.toDo);
        fx.write(QStringLiteral("ApptList.dat"), files.appt);
        form = &fx.create();
        fx.selectDay(kDay);
    }
    MainWindowFixture fx;
    const Files files;
    TfrmMain *form = nullptr;
};

void dayChange(benchmark::State &state, int carried)
{
    WindowOnTheDay w(carried);
    TfrmMain &form = *w.form;
    const double plainNs = plainReadNs(w.fx);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        form.calMainChange(nullptr);
        benchmark::DoNotOptimize(form.lstToDoList->count());
    }
    const double perChangeNs = double(timer.nsecsElapsed()) / double(state.iterations());
    const int listed = form.lstToDoList->count();
    state.counters["todos"] = listed;
    state.counters["appts"] = form.lstAppts->count();
    state.counters["x_plain_read"] = perChangeNs / plainNs;
    if (listed >= 1000)
        state.counters["ns_per_nlogn"] = std::max(0.0, perChangeNs - plainNs) / (listed * std::log2(double(listed)));
    state.SetBytesProcessed(state.iterations() * (w.files.toDo.size() + w.files.appt.size()));
    state.SetComplexityN(listed);
}

// Growth in the number of listed items: the refill must stay within n log n.
void dayChangeCarried(benchmark::State &state) { dayChange(state, int(state.range(0))); }

// A day change as the user sees it: the refill, then the lists laid out and painted.
void dayChangeShown(benchmark::State &state, int carried)
{
    WindowOnTheDay w(carried);
    TfrmMain &form = *w.form;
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
    for (auto _ : state)
        benchmark::DoNotOptimize(readPlain(dir));
    state.SetBytesProcessed(state.iterations() * (files.toDo.size() + files.appt.size()));
}

} // namespace

BENCHMARK_CAPTURE(dayChange, few_on_the_day, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainRead, few_on_the_day, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dayChange, all_todos_carried, MaxRecords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainRead, all_todos_carried, MaxRecords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dayChangeShown, all_todos_carried, MaxRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(dayChangeCarried)->RangeMultiplier(2)->Range(2048, 32768)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

WIDGETS_BENCHMARK_MAIN()
