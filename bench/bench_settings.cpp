// The settings file at start and at exit when it holds 20 MB of lines the program does not
// own: a foreign section (0), or foreign keys inside one of the program's sections (1). The
// start-up's reads of all keys next to a plain read of the file, which bounds them, and the
// exit's writes next to a plain write of the same bytes. The start-up reports its peak
// memory, beyond what the process held before, as a multiple of the file's size.
#include "WidgetsBenchmarkMain.h"

#include "app/fmMain.h"
#include "support/Fixtures.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

namespace {
const QString kIni = QStringLiteral("Quillary.ini");

QByteArray settingsFile(bool insideJournal)
{
    QByteArray foreign;
    constexpr qsizetype kSize = 20 << 20;
    foreign.reserve(kSize + 1024);
    for (int i = 0; foreign.size() < kSize; ++i)
        foreign += "File" + QByteArray::number(i) + "=C:\\Documents\\Letters\\letter-" + QByteArray::number(i) + ".txt\r\n";
    QByteArray out = "[SCREEN]\r\nTop=120\r\nLeft=40\r\n\r\n[OPTIONS]\r\nHints=0\r\nTo Do Top=200\r\n\r\n";
    if (!insideJournal)
        out += "[Recent Files]\r\n" + foreign + "\r\n";
    out += "[CALENDAR]\r\nLanguage=2\r\nStart Day=1\r\n\r\n[JOURNAL]\r\nFont Name=Courier New\r\n";
    if (insideJournal)
        out += foreign;
    return out + "Font Size=12\r\n";
}

struct Program {
    MainWindowFixture fx;
    TfrmMain *form = nullptr;
    QByteArray file;
    int variant = -1;

    Program()
    {
        // Large blocks always come fresh from the system and go back to it, so that each
        // reading's peak shows in the resident size.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        form = &fx.create(); // before the file is written, so that creating the window is not measured
    }
    void use(int v)
    {
        if (v == variant)
            return;
        variant = v;
        file = settingsFile(v == 1);
        fx.write(kIni, file);
    }
};

Program &program(const benchmark::State &state)
{
    static Program p;
    p.use(int(state.range(0)));
    return p;
}

// A field of /proc/self/status in bytes (VmRSS, VmHWM), or -1.
qint64 statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Sets the peak resident size back to the present one.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

void BM_StartupReads(benchmark::State &state)
{
    Program &p = program(state);
    double peakTimesFile = -1;
    if (resetPeak()) {
        const qint64 before = statusBytes("VmRSS");
        p.form->LoadSettings();
        peakTimesFile = double(statusBytes("VmHWM") - before) / double(p.file.size());
    }
    for (auto _ : state)
        p.form->LoadSettings();
    state.SetBytesProcessed(state.iterations() * p.file.size());
    state.counters["peak_memory_x_file"] = peakTimesFile;
}

void BM_PlainRead(benchmark::State &state)
{
    Program &p = program(state);
    for (auto _ : state) {
        QFile f(p.fx.path(kIni));
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
    state.SetBytesProcessed(state.iterations() * p.file.size());
}

void BM_ExitWrites(benchmark::State &state)
{
    Program &p = program(state);
    for (auto _ : state)
        p.form->SaveSettings();
    state.SetBytesProcessed(state.iterations() * p.file.size());
}

// The bound of the exit: the same bytes written to a new file and made durable.
void BM_PlainWrite(benchmark::State &state)
{
    Program &p = program(state);
    const QString name = p.fx.path(QStringLiteral("plain.ini"));
    for (auto _ : state) {
        QFile f(name);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(p.file);
        f.flush();
        ::fsync(f.handle());
    }
    state.SetBytesProcessed(state.iterations() * p.file.size());
}

} // namespace

BENCHMARK(BM_StartupReads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

WIDGETS_BENCHMARK_MAIN()
