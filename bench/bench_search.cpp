// The journal's text search over a full-sized text, next to a plain scan of the same bytes.
#include "journal/TextSearch.h"

#include <benchmark/benchmark.h>
#include <string_view>

namespace {
// A text of the largest size the search takes, with the word sought at its very end.
QByteArray largeText()
{
    QByteArray text;
    const QByteArray filler("Dear diary, today was a quiet day at work; nothing much happened. ");
    while (text.size() + filler.size() < MaxSearchText - 8)
        text += filler;
    text += "needle.";
    return text;
}

void runSearch(benchmark::State &state, TFindOptions options)
{
    const QByteArray text = largeText();
    const QByteArray needle("needle");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindInBuffer(text.constData(), int(text.size()), 0, 0, needle, options));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_FindMatchCase(benchmark::State &state) { runSearch(state, frDown | frMatchCase); }
void BM_FindIgnoreCase(benchmark::State &state) { runSearch(state, frDown); }
void BM_FindWholeWord(benchmark::State &state) { runSearch(state, frDown | frWholeWord); }
void BM_FindUpward(benchmark::State &state)
{
    const QByteArray text = "needle " + largeText();
    const QByteArray needle("needle");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindInBuffer(text.constData(), int(text.size()), int(text.size()) - 8, 0, needle, 0));
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The bound: the standard library's search over the same bytes.
void BM_PlainScan(benchmark::State &state)
{
    const QByteArray text = largeText();
    const std::string_view haystack(text.constData(), size_t(text.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(haystack.find("needle"));
    state.SetBytesProcessed(state.iterations() * text.size());
}
} // namespace

BENCHMARK(BM_FindMatchCase);
BENCHMARK(BM_FindIgnoreCase);
BENCHMARK(BM_FindWholeWord);
BENCHMARK(BM_FindUpward);
BENCHMARK(BM_PlainScan);
BENCHMARK_MAIN();
