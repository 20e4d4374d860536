// The journal editor's commands: clipboard, command states, alignment, word wrap,
// date stamp, font and printing.
#include "app/Globals.h"
#include "journal/Fmedit.h"
#include "platform/Clock.h"
#include "platform/Panel.h"
#include "platform/ScriptedUi.h"
#include "support/JournalFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

namespace {
bool selectionCommands(const TfrmEdit &e, bool enabled)
{
    for (QAction *a : {e.mniCut, e.mniCopy, e.mniDelete, e.puiCut, e.puiCopy, e.puiDelete})
        if (a->isEnabled() != enabled)
            return false;
    for (QToolButton *b : {e.btnCut, e.btnCopy, e.btnDelete})
        if (b->isEnabled() != enabled)
            return false;
    return true;
}

bool pasteEnabled(const TfrmEdit &e)
{
    return e.mniPaste->isEnabled() && e.puiPaste->isEnabled() && e.btnPaste->isEnabled();
}

} // namespace

class tst_journaledit : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::clipboard()->clear(); }
    void cleanup() { Clock::SetNowSource({}); }
    void clipboardCommandsAndTheirStates();
    void alignment();
    void wordWrapTogglesInStep();
    void dateTimeStamp();
    void fontDialog();
    void print();
};

void tst_journaledit::clipboardCommandsAndTheirStates()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    // Empty memo: Select All selects nothing, nothing to cut, nothing to paste.
    e.btnSelectAll->click();
    QVERIFY(selectionCommands(e, false));
    QVERIFY(!pasteEnabled(e));

    e.mmoMemo->setPlainText(QStringLiteral("hello world"));
    // Selected with the keyboard: the commands lag until the next refresh.
    e.mmoMemo->moveCursor(QTextCursor::Start);
    QTest::keyClick(e.mmoMemo, Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(e.mmoMemo->textCursor().hasSelection());
    QVERIFY(selectionCommands(e, false));
    // Selected with the mouse (a double click on the first word): on when the button comes up.
    e.mmoMemo->moveCursor(QTextCursor::Start);
    e.mmoMemoClick(e.mmoMemo);
    QVERIFY(selectionCommands(e, false));
    const QPoint onHello = e.mmoMemo->cursorRect(QTextCursor(e.mmoMemo->document())).center() + QPoint(8, 0);
    QTest::mouseDClick(e.mmoMemo->viewport(), Qt::LeftButton, {}, onHello);
    QTest::mouseRelease(e.mmoMemo->viewport(), Qt::LeftButton, {}, onHello);
    QCOMPARE(e.mmoMemo->textCursor().selectedText(), QStringLiteral("hello"));
    QVERIFY(selectionCommands(e, true));

    // Copy: the text is on the clipboard, but Paste waits for the next refresh.
    e.btnCopy->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello"));
    QVERIFY(!pasteEnabled(e));

    // Cut: gone from the memo, selection commands off, Paste on.
    SelectText(e, 5, 11);
    e.mmoMemoClick(e.mmoMemo);
    e.mniCut->trigger();
    QCOMPARE(e.mmoMemo->toPlainText(), QStringLiteral("hello"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" world"));
    QVERIFY(selectionCommands(e, false));
    QVERIFY(pasteEnabled(e));

    e.puiPaste->trigger();
    QCOMPARE(e.mmoMemo->toPlainText(), QStringLiteral("hello world"));

    // Delete leaves the clipboard alone.
    SelectText(e, 0, 6);
    e.mmoMemoClick(e.mmoMemo);
    e.btnDelete->click();
    QCOMPARE(e.mmoMemo->toPlainText(), QStringLiteral("world"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" world"));
    QCOMPARE(e.pnlModified->Caption(), QStringLiteral(" Modified"));
}

void tst_journaledit::alignment()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    e.mniRight->trigger();
    QVERIFY(e.mniRight->isChecked());
    QVERIFY(!e.mniLeft->isChecked() && !e.mniCenter->isChecked());
    QVERIFY(e.btnRight->isChecked() && !e.btnLeft->isChecked());
    QCOMPARE(MemoAlignment(e), Qt::AlignRight);

    e.btnCenter->click();
    QVERIFY(e.mniCenter->isChecked() && !e.mniRight->isChecked());
    QCOMPARE(MemoAlignment(e), Qt::AlignHCenter);
    // The button that is down stays down when clicked again.
    e.btnCenter->click();
    QVERIFY(e.btnCenter->isChecked());
    QVERIFY(e.mniCenter->isChecked());
    QCOMPARE(MemoAlignment(e), Qt::AlignHCenter);
    // The menu item that is checked stays checked when chosen again.
    e.mniCenter->trigger();
    QVERIFY(e.mniCenter->isChecked());

    e.Close();
    QVERIFY(JournalCenter && !JournalLeftJustify && !JournalRightJustify);
}

void tst_journaledit::wordWrapTogglesInStep()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    QCOMPARE(e.mniWordWrap->statusTip(), QStringLiteral(" Turn Wordwrap off"));
    e.mniWordWrap->trigger();
    QCOMPARE(e.mmoMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!e.mniWordWrap->isChecked());
    QVERIFY(!e.btnWordWrap->isChecked());
    QCOMPARE(e.mmoMemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(e.btnWordWrap->toolTip(), QStringLiteral("Turn Wordwrap on"));
    QCOMPARE(e.mniWordWrap->statusTip(), QStringLiteral(" Turn Wordwrap on"));

    e.btnWordWrap->click();
    QCOMPARE(e.mmoMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(e.mniWordWrap->isChecked());
    QVERIFY(e.btnWordWrap->isChecked());
    QCOMPARE(e.mmoMemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(e.btnWordWrap->toolTip(), QStringLiteral("Turn Wordwrap off"));
    QCOMPARE(e.mniWordWrap->statusTip(), QStringLiteral(" Turn Wordwrap off"));
}

void tst_journaledit::dateTimeStamp()
{
    Clock::SetNowSource([] { return QDateTime(QDate(1997, 5, 26), QTime(14, 5)); });
    const QString stamp = QStringLiteral("Monday, May 26, 1997 at 02:05 pm");
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    e.mmoMemo->setPlainText(QStringLiteral("Met REPLACE here"));
    e.mmoMemo->document()->setModified(false);
    SelectText(e, 4, 11);
    e.btnDateTime->click();
    QCOMPARE(e.mmoMemo->toPlainText(), QStringLiteral("Met ") + stamp + QStringLiteral(" here"));
    QCOMPARE(e.pnlModified->Caption(), QStringLiteral(" Modified"));
    // Without a selection the stamp goes in at the caret.
    e.mmoMemo->moveCursor(QTextCursor::Start);
    e.mniDateTime->trigger();
    QVERIFY(e.mmoMemo->toPlainText().startsWith(stamp + QStringLiteral("Met ")));
}

void tst_journaledit::fontDialog()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    const QFont before = e.mmoMemo->font();
    f.ui().answerFont(false);
    e.btnFont->click();
    QCOMPARE(e.mmoMemo->font(), before);

    QFont chosen(QStringLiteral("Times New Roman"));
    chosen.setPointSize(16);
    chosen.setUnderline(true);
    const QColor plain = e.mmoMemo->palette().color(QPalette::Text);
    f.ui().answerFont(true, chosen, QColor(Qt::red));
    e.mniFont->trigger();
    QCOMPARE(e.mmoMemo->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(f.ui().offeredColors.last(), plain);
    // The colour holds while the window is open and is offered again.
    QCOMPARE(e.mmoMemo->palette().color(QPalette::Text), QColor(Qt::red));
    f.ui().answerFont(false);
    e.btnFont->click();
    QCOMPARE(f.ui().offeredColors.last(), QColor(Qt::red));
    e.Close();
    QCOMPARE(JournalFontName, QStringLiteral("Times New Roman"));
    QCOMPARE(int(JournalFontSize), 16);
    QCOMPARE(int(JournalFontUnderline), 1);
    QCOMPARE(int(JournalFontBold), 0);
    // The next opening starts in the stored font without the colour.
    TfrmEdit &next = f.openEditor();
    QCOMPARE(next.mmoMemo->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(next.mmoMemo->palette().color(QPalette::Text), plain);
}

void tst_journaledit::print()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    // Cancelled: no job.
    f.ui().answerPrinter(false);
    e.btnPrint->click();
    QVERIFY(f.ui().printJobs.isEmpty());

    // An empty memo starts and ends a job with no lines.
    f.ui().answerPrinter(true);
    e.mniPrint->trigger();
    QCOMPARE(f.ui().printJobs.size(), 1);
    QVERIFY(f.ui().printJobs.first().lines.isEmpty());
    QVERIFY(f.ui().printJobs.first().closed);

    // Lines as the file takes them, in the memo's font; a long line goes whole.
    e.mniWordWrap->trigger();
    e.mmoMemo->setPlainText(QStringLiteral("one\n\ntwo\n") + QString(300, QLatin1Char('z')));
    f.ui().answerPrinter(true);
    e.mniPrint->trigger();
    const ScriptedUi::PrintJob &job = f.ui().printJobs.last();
    QCOMPARE(job.lines, (QStringList{QStringLiteral("one"), QString(), QStringLiteral("two"), QString(300, QLatin1Char('z'))}));
    QCOMPARE(job.font, e.mmoMemo->font());
    QVERIFY(job.closed);

    // A failing line: the run time's error, and the lines after it are not printed.
    f.ui().answerPrinter(true);
    f.ui().failPrintAt(1);
    e.btnPrint->click();
    QCOMPARE(f.ui().printJobs.last().lines, QStringList{QStringLiteral("one")});
    QCOMPARE(f.ui().lastText(), QStringLiteral("I/O error 160."));
    // A job that cannot start.
    f.ui().answerPrinter(true);
    f.ui().failPrintAt(-1);
    const int jobs = int(f.ui().printJobs.size());
    e.btnPrint->click();
    QCOMPARE(int(f.ui().printJobs.size()), jobs);
    QCOMPARE(f.ui().messages.size(), 2);
}

QTEST_MAIN(tst_journaledit)
#include "tst_journaledit.moc"
