// A key typed into a journal that is almost full, the memo's capacity counted as the
// file would hold it, next to the same key in a memo without a limit.
#include "journal/Fmedit.h"
#include "journal/JournalFile.h"
#include "support/JournalFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include "WidgetsBenchmarkMain.h"

#include <benchmark/benchmark.h>

namespace {
// Paragraphs of a day's journal, as word wrap shows them, up to some bytes short of the capacity.
void fillUpTo(TfrmEdit &e, int room)
{
    const QString paragraph = QStringLiteral("Dear diary, today was a quiet day at work; nothing much happened. ").repeated(6);
    QString text;
    while (text.size() < MaxJournalBytes)
        text += paragraph + QLatin1Char('\n');
    e.mmoMemo->setPlainText(text);
    while (e.CapacityUsed() > MaxJournalBytes - room) {
        text.chop(1);
        e.mmoMemo->setPlainText(text);
    }
}

// A key and Backspace, so that the text stays the same size from one run to the next.
void typeAndTakeBack(benchmark::State &state, bool limited, int room)
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    if (!limited)
        e.mmoMemo->SetMaxLength(0);
    fillUpTo(e, room);
    e.mmoMemo->moveCursor(QTextCursor::End);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    for (auto _ : state) {
        QApplication::sendEvent(e.mmoMemo, &key);
        QApplication::sendEvent(e.mmoMemo, &back);
    }
    state.counters["bytes"] = double(e.CapacityUsed());
}

} // namespace

// Far from the limit a key costs one count of the text; near it, one count before and one after.
BENCHMARK_CAPTURE(typeAndTakeBack, limited_far, true, 4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(typeAndTakeBack, limited_near, true, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(typeAndTakeBack, unlimited, false, 3)->Unit(benchmark::kMicrosecond);

WIDGETS_BENCHMARK_MAIN()
