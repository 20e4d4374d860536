// The settings file at start and at exit when it holds a large foreign section (20 MB):
// the start-up's reads of all keys next to a plain read of the file, which bounds them,
// and the exit's writes next to a plain write of the same bytes. The start-up reports its
// peak memory, beyond what the process held before, as a multiple of the file's size.
#include "WidgetsBenchmarkMain.h"

#include "app/fmMain.h"
#include "support/Fixtures.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {
const QString kIni = QStringLiteral("Quillary.ini");

QByteArray settingsFile()
{
    QByteArray out = "[SCREEN]\r\nTop=120\r\nLeft=40\r\n\r\n[OPTIONS]\r\nHints=0\r\nTo Do Top=200\r\n\r\n"
                     "[Recent Files]\r\n";
    constexpr qsizetype kSize = 20 << 20;
    out.reserve(kSize + 1024);
    for (int i = 0; out.size() < kSize; ++i)
        out += "File" + QByteArray::number(i) + "=C:\\Documents\\Letters\\letter-" + QByteArray::number(i) + ".txt\r\n";
    out += "\r\n[CALENDAR]\r\nLanguage=2\r\nStart Day=1\r\n\r\n[JOURNAL]\r\nFont Name=Courier New\r\nFont Size=12\r\n";
    return out;
}

struct Program {
    MainWindowFixture fx;
    QByteArray file = settingsFile();
    TfrmMain *form = nullptr;

    Program()
    {
        form = &fx.create();
        fx.write(kIni, file); // after the start-up, so that creating the window is not measured
    }
};

Program &program()
{
    static Program p;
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
    Program &p = program();
    // Measured on the process's first reading, as at a real start: later ones reuse memory
    // that the allocator kept.
    static double peakTimesFile = -1;
    if (peakTimesFile < 0 && resetPeak()) {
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
    Program &p = program();
    for (auto _ : state) {
        QFile f(p.fx.path(kIni));
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
    state.SetBytesProcessed(state.iterations() * p.file.size());
}

void BM_ExitWrites(benchmark::State &state)
{
    Program &p = program();
    for (auto _ : state)
        p.form->SaveSettings();
    state.SetBytesProcessed(state.iterations() * p.file.size());
}

// The bound of the exit: the same bytes written to a new file and made durable.
void BM_PlainWrite(benchmark::State &state)
{
    Program &p = program();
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

BENCHMARK(BM_StartupReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

WIDGETS_BENCHMARK_MAIN()
