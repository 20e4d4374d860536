// Opening large help files: one topic with 60,000 keywords on one line, and 40,000 topics
// each with a context number. Reading and indexing the file, and the whole help command
// (F1: read, index, show the contents in the help window), next to a plain read of the
// same file's bytes and a read of it as lines of text. Each reports x_plain_read: its time
// over that of the plain read (the goal for F1: within 10). The loads at growing sizes
// report how their time grows with the file (expected: linear).
#include "WidgetsBenchmarkMain.h"

#include "platform/Application.h"
#include "platform/HelpFile.h"
#include "platform/HelpViewer.h"
#include "platform/ScriptedUi.h"
#include "platform/WinHelp.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

QByteArray keywordsFile(int count)
{
    QByteArray k = "#topic main | Main\n#contents\n#keywords ";
    for (int i = 0; i < count; ++i)
        k += "entry " + QByteArray::number(i) + "; ";
    return k + "\nThe one topic.\n";
}

QByteArray topicsFile(int count)
{
    QByteArray t;
    for (int i = 0; i < count; ++i)
        t += "#topic t" + QByteArray::number(i) + " | Topic " + QByteArray::number(i) + "\n#context " +
             QByteArray::number(i) + "\nSee [[t0]].\n";
    return t;
}

struct HelpFiles {
    QTemporaryDir dir;
    QString keywords = dir.filePath(QStringLiteral("Keywords.hlp"));
    QString topics = dir.filePath(QStringLiteral("Topics.hlp"));

    HelpFiles()
    {
        write(keywords, keywordsFile(60000));
        write(topics, topicsFile(40000));
    }
    static void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
};

HelpFiles &files()
{
    static HelpFiles f;
    return f;
}

const QString &fileFor(const benchmark::State &state)
{
    return state.range(0) == 0 ? files().keywords : files().topics;
}

using Clock = std::chrono::steady_clock;

double plainRead(const QString &name)
{
    QFile f(name);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    benchmark::DoNotOptimize(bytes.constData());
    return double(bytes.size());
}

// Seconds a plain read of the file takes, measured once for each file.
double plainReadSeconds(int which)
{
    static double seconds[2] = {0, 0};
    if (seconds[which] == 0) {
        const QString &name = which == 0 ? files().keywords : files().topics;
        for (int i = 0; i < 20; ++i)
            plainRead(name); // warm
        int reads = 0;
        const Clock::time_point start = Clock::now();
        Clock::duration spent{};
        do {
            plainRead(name);
            ++reads;
            spent = Clock::now() - start;
        } while (spent < std::chrono::milliseconds(100));
        seconds[which] = std::chrono::duration<double>(spent).count() / reads;
    }
    return seconds[which];
}

// Times the iterations of a benchmark for its ratio to the plain read.
class RatioTimer {
public:
    explicit RatioTimer(benchmark::State &state)
        : m_state(state), m_plain(plainReadSeconds(int(state.range(0)))), m_start(Clock::now())
    {
    }
    ~RatioTimer()
    {
        const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
        if (m_state.iterations() > 0)
            m_state.counters["x_plain_read"] = seconds / double(m_state.iterations()) / m_plain;
        m_state.SetBytesProcessed(m_state.iterations() * QFile(fileFor(m_state)).size());
        m_state.SetLabel(m_state.range(0) == 0 ? "60,000 keywords" : "40,000 topics");
    }

private:
    benchmark::State &m_state;
    double m_plain;
    Clock::time_point m_start;
};

void BM_PlainRead(benchmark::State &state)
{
    const QString &name = fileFor(state);
    RatioTimer timer(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRead(name));
}

// What any reader of the text does: read it, decode it, split it into lines.
void BM_ReadAsLines(benchmark::State &state)
{
    const QString &name = fileFor(state);
    RatioTimer timer(state);
    for (auto _ : state) {
        QFile f(name);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')));
    }
}

void BM_LoadHelpFile(benchmark::State &state)
{
    const QString &name = fileFor(state);
    RatioTimer timer(state);
    for (auto _ : state) {
        HelpFile file;
        benchmark::DoNotOptimize(file.load(name));
    }
}

// F1: the help command that opens the file and shows its contents.
void BM_HelpContents(benchmark::State &state)
{
    static std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
    static ScriptedUi ui;
    const QString &name = fileFor(state);
    WinHelp(nullptr, name, HELP_CONTENTS); // the window is made once, as the first F1 does
    {
        RatioTimer timer(state);
        for (auto _ : state)
            benchmark::DoNotOptimize(WinHelp(nullptr, name, HELP_CONTENTS));
    }
    HelpViewer::quit();
}

// Opening the keyword search after F1: the keyword index is made then.
void BM_HelpSearch(benchmark::State &state)
{
    static std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
    static ScriptedUi ui;
    const QString &name = fileFor(state);
    {
        RatioTimer timer(state);
        for (auto _ : state) {
            WinHelp(nullptr, name, HELP_CONTENTS);
            benchmark::DoNotOptimize(WinHelp(nullptr, name, HELP_PARTIALKEY, QStringLiteral("entry 5")));
        }
    }
    HelpViewer::quit();
}

// Parsing and indexing by the number of keywords or topics.
void BM_ParseKeywords(benchmark::State &state)
{
    const QByteArray bytes = keywordsFile(int(state.range(0)));
    for (auto _ : state) {
        HelpFile file;
        benchmark::DoNotOptimize(file.parse(bytes));
    }
    state.SetComplexityN(state.range(0));
}

void BM_ParseTopics(benchmark::State &state)
{
    const QByteArray bytes = topicsFile(int(state.range(0)));
    for (auto _ : state) {
        HelpFile file;
        benchmark::DoNotOptimize(file.parse(bytes));
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAsLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHelpFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpContents)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseKeywords)->RangeMultiplier(2)->Range(7500, 120000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTopics)->RangeMultiplier(2)->Range(5000, 80000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

WIDGETS_BENCHMARK_MAIN()
