// The journal editor's commands: clipboard, command states, alignment, word wrap,
// date stamp, font and printing.
#include "app/Globals.h"
#include "journal/Fmedit.h"
#include "journal/JournalFile.h"
#include "journal/TextSearch.h"
#include "platform/SysUtils.h"
#include "platform/Clock.h"
#include "platform/Panel.h"
#include "platform/ScriptedUi.h"
#include "support/JournalFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QImage>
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
    void capacity_data();
    void capacity();
    void saveBeyondCapacityIsRefused();
    void refusedUndoAndRedoChangeNothing();
    void fontDialogKeepsChosenFamily_data();
    void fontDialogKeepsChosenFamily();
    void printedLineWrapsToPage();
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
    QCOMPARE(job.color, QColor(Qt::black));
    QVERIFY(job.closed);

    // A colour chosen with the font prints in that colour.
    QFont chosen(QStringLiteral("Times New Roman"));
    chosen.setPointSize(16);
    f.ui().answerFont(true, chosen, QColor(Qt::red));
    e.btnFont->click();
    f.ui().answerPrinter(true);
    e.btnPrint->click();
    QCOMPARE(f.ui().printJobs.last().font, chosen);
    QCOMPARE(f.ui().printJobs.last().color, QColor(Qt::red));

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

    // The system's light text of a dark desktop prints black.
    {
        const QPalette system = QApplication::palette();
        QPalette dark = system;
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::Base, Qt::black);
        QApplication::setPalette(dark);
        TfrmEdit &plain = f.openEditor();
        QCOMPARE(plain.mmoMemo->palette().color(QPalette::Text), QColor(Qt::white));
        plain.mmoMemo->setPlainText(QStringLiteral("dark"));
        f.ui().answerPrinter(true);
        plain.btnPrint->click();
        QApplication::setPalette(system);
        QCOMPARE(f.ui().printJobs.last().lines, QStringList{QStringLiteral("dark")});
        QCOMPARE(f.ui().printJobs.last().color, QColor(Qt::black));
    }
}

// The memo holds what a journal file may hold, counted as the file holds it. A key, a
// paste or the stamp that would go beyond is refused whole and changes nothing.
void tst_journaledit::capacity_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("selFrom"); // -1: the caret at the end
    QTest::addColumn<int>("selTo");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<bool>("accepted");
    const auto xs = [](int room) { return QString(MaxJournalBytes - 2 - room, QLatin1Char('x')); }; // + CR LF
    QTest::newRow("key into the last byte") << false << xs(1) << -1 << -1 << "key" << "y" << true;
    QTest::newRow("key at capacity") << false << xs(0) << -1 << -1 << "key" << "y" << false;
    QTest::newRow("line break needs two") << false << xs(1) << 10 << 10 << "enter" << "" << false;
    QTest::newRow("paste that fits") << false << xs(4) << -1 << -1 << "paste" << "abcd" << true;
    QTest::newRow("paste beyond, refused whole") << false << xs(3) << -1 << -1 << "paste" << "abcd" << false;
    QTest::newRow("paste over a selection") << false << xs(0) << 5 << 9 << "paste" << "abcd" << true;
    QTest::newRow("paste over a shorter selection") << false << xs(0) << 5 << 9 << "paste" << "abcde" << false;
    QTest::newRow("stamp that fits") << false << xs(32) << -1 << -1 << "stamp" << "" << true;
    QTest::newRow("stamp beyond") << false << xs(31) << -1 << -1 << "stamp" << "" << false;
    // The search counts a character beyond the character set as two.
    QTest::newRow("beyond the set, as searched") << false << QString(QStringLiteral("\U0001F600")).repeated(MaxJournalBytes / 2)
                                                 << -1 << -1 << "key" << "y" << false;
    // With word wrap on, each displayed line ends in CR LF in the file.
    QTest::newRow("wrapped lines count their breaks") << true << QStringLiteral("word ").repeated(MaxJournalBytes / 5 - 1)
                                                      << -1 << -1 << "key" << "y" << false;
}

void tst_journaledit::capacity()
{
    QFETCH(bool, wrap);
    QFETCH(QString, base);
    QFETCH(int, selFrom);
    QFETCH(int, selTo);
    QFETCH(QString, action);
    QFETCH(QString, insert);
    QFETCH(bool, accepted);
    Clock::SetNowSource([] { return QDateTime(QDate(1997, 5, 26), QTime(14, 5)); });
    JournalFixture f;
    JournalWordWrap = wrap;
    TfrmEdit &e = f.openEditor();
    e.mmoMemo->setPlainText(base);
    e.mmoMemo->document()->setModified(false);
    if (selFrom < 0)
        e.mmoMemo->moveCursor(QTextCursor::End);
    else
        SelectText(e, selFrom, selTo);
    const QString before = MemoPlainText(*e.mmoMemo);
    if (action == QLatin1String("key"))
        QTest::keyClicks(e.mmoMemo, insert);
    else if (action == QLatin1String("enter"))
        QTest::keyClick(e.mmoMemo, Qt::Key_Return);
    else if (action == QLatin1String("paste")) {
        QApplication::clipboard()->setText(insert);
        e.PasteFromClipboard(e.mniPaste);
    } else
        e.mniDateTimeClick(e.mniDateTime);

    QVERIFY(f.ui().messages.isEmpty());
    QCOMPARE(MemoPlainText(*e.mmoMemo) != before, accepted);
    QCOMPARE(e.mmoMemo->document()->isModified(), accepted);
    QCOMPARE(e.pnlModified->Caption().isEmpty(), !accepted);
    if (!accepted) {
        // The selection stays as it was.
        QCOMPARE(e.mmoMemo->textCursor().selectionStart(), selFrom < 0 ? int(base.size()) : selFrom);
        QCOMPARE(e.mmoMemo->textCursor().selectionEnd(), selFrom < 0 ? int(base.size()) : selTo);
        // Nor does redo bring it back.
        QTest::keySequence(e.mmoMemo, QKeySequence::Redo);
        QCOMPARE(MemoPlainText(*e.mmoMemo), before);
        return;
    }
    // What it holds it saves, loads and searches again.
    QVERIFY(e.CapacityUsed() <= MaxJournalBytes);
    const QString text = MemoPlainText(*e.mmoMemo);
    e.mniSaveClick(e.mniSave);
    QCOMPARE(f.readJournal(JournalFixture::kFile).size(), qsizetype(e.CapacityUsed()));
    TfrmEdit &again = f.openEditor();
    QVERIFY(f.ui().messages.isEmpty());
    QCOMPARE(MemoPlainText(*again.mmoMemo), text + QLatin1Char('\n'));
    again.dlgFind->SetFindText(QStringLiteral("nothing"));
    again.mniFindNext->trigger();
    QCOMPARE(f.ui().lastText(), QStringLiteral("Cannot find \"nothing\"."));
}

// A text that fitted can go beyond once word wrap or a larger font adds displayed lines:
// Save then refuses rather than write a journal that would not load, and touches nothing.
void tst_journaledit::saveBeyondCapacityIsRefused()
{
    JournalFixture f;
    f.writeJournal(JournalFixture::kFile, "kept\r\n");
    JournalWordWrap = false;
    TfrmEdit &e = f.openEditor();
    const QString words = QStringLiteral("word ").repeated(MaxJournalBytes / 5 - 1);
    e.mmoMemo->setPlainText(words);
    QVERIFY(e.CapacityUsed() <= MaxJournalBytes);
    e.mniWordWrap->trigger();
    QVERIFY(e.CapacityUsed() > MaxJournalBytes);
    e.mniSave->trigger();
    QCOMPARE(f.ui().lastText(), QStringLiteral("Text exceeds memo capacity."));
    QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray("kept\r\n"));
    QVERIFY(!QFileInfo::exists(f.journalPath(QStringLiteral("05261997.BAK"))));
    QCOMPARE(e.pnlModified->Caption(), QStringLiteral(" Modified"));
    // Deleting text makes room again, typing there does not.
    e.mmoMemo->moveCursor(QTextCursor::End);
    QTest::keyClick(e.mmoMemo, Qt::Key_Backspace);
    QCOMPARE(MemoPlainText(*e.mmoMemo), words.chopped(1));
    QTest::keyClick(e.mmoMemo, Qt::Key_Z);
    QCOMPARE(MemoPlainText(*e.mmoMemo), words.chopped(1));
    e.mniWordWrap->trigger();
    e.mniSave->trigger();
    QCOMPARE(f.readJournal(JournalFixture::kFile), words.chopped(1).toLatin1() + "\r\n");
}

// Word wrap turned on after an edit can leave earlier steps of the history beyond the
// capacity: undoing or redoing into one is refused and leaves everything as it was.
void tst_journaledit::refusedUndoAndRedoChangeNothing()
{
    JournalFixture f;
    JournalWordWrap = false;
    TfrmEdit &e = f.openEditor();
    QTextDocument *doc = e.mmoMemo->document();
    const QString words = QStringLiteral("word ").repeated(MaxJournalBytes / 5 - 1);
    e.mmoMemo->setPlainText(words);
    // The user's edits: one character more, saved; then the first 2,000 characters deleted.
    e.mmoMemo->moveCursor(QTextCursor::End);
    QTest::keyClick(e.mmoMemo, Qt::Key_Exclam, Qt::ShiftModifier);
    e.mniSave->trigger();
    QVERIFY(!doc->isModified());
    SelectText(e, 0, 2000);
    QTest::keyClick(e.mmoMemo, Qt::Key_Delete);
    const QString edited = words.mid(2000) + QStringLiteral("!");
    e.mniWordWrap->trigger();
    QVERIFY(e.CapacityUsed() <= MaxJournalBytes);
    e.mmoMemo->moveCursor(QTextCursor::End);

    struct State {
        QString text;
        int undoSteps, redoSteps;
        bool modified;
        QString panel;
        int caret;
    };
    const auto state = [&] {
        return State{MemoPlainText(*e.mmoMemo), doc->availableUndoSteps(), doc->availableRedoSteps(), doc->isModified(),
                     e.pnlModified->Caption(), e.mmoMemo->textCursor().position()};
    };
    const auto same = [](const State &a, const State &b) {
        QCOMPARE(a.text, b.text);
        QCOMPARE(a.undoSteps, b.undoSteps);
        QCOMPARE(a.redoSteps, b.redoSteps);
        QCOMPARE(a.modified, b.modified);
        QCOMPARE(a.panel, b.panel);
        QCOMPARE(a.caret, b.caret);
    };

    // Undoing the deletion would bring back more than the wrapped memo holds.
    const State before = state();
    QCOMPARE(before.text, edited);
    QVERIFY(before.modified);
    QTest::keySequence(e.mmoMemo, QKeySequence::Undo);
    same(state(), before);
    QVERIFY(e.CapacityUsed() <= MaxJournalBytes);

    // The history is whole: unwrapped, both edits undo in turn, the first back to the saved text.
    e.mniWordWrap->trigger();
    QTest::keySequence(e.mmoMemo, QKeySequence::Undo);
    QCOMPARE(MemoPlainText(*e.mmoMemo), words + QStringLiteral("!"));
    QVERIFY(!doc->isModified());
    QTest::keySequence(e.mmoMemo, QKeySequence::Undo);
    QCOMPARE(MemoPlainText(*e.mmoMemo), words);

    // Wrapped again, redoing the added character would go beyond as well.
    e.mniWordWrap->trigger();
    const State atStart = state();
    QTest::keySequence(e.mmoMemo, QKeySequence::Redo);
    same(state(), atStart);
    QVERIFY(f.ui().messages.isEmpty());
}

void tst_journaledit::fontDialogKeepsChosenFamily_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("picked"); // empty: the family the dialog showed is kept
    QTest::addColumn<QString>("stored");
    QTest::newRow("kept, shown as a substitute") << "Arial" << "" << "Arial";
    QTest::newRow("kept, not installed") << "No Such Face" << "" << "No Such Face";
    QTest::newRow("another family") << "Arial" << "DejaVu Serif" << "DejaVu Serif";
}

// OK in the real font dialog: a family the user did not change stays the stored one,
// though the dialog shows only the family that stands in for it.
void tst_journaledit::fontDialogKeepsChosenFamily()
{
    QFETCH(QString, offered);
    QFETCH(QString, picked);
    QFETCH(QString, stored);
    QFont font(offered);
    font.setPointSize(10);
    QFontDialog dlg(font);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    const QFont shown = dlg.currentFont();
    QFont current = shown;
    if (!picked.isEmpty())
        current.setFamily(picked);
    current.setPointSize(14);
    current.setBold(true);
    current.setStrikeOut(true);
    dlg.setCurrentFont(current);
    dlg.accept();
    const QFont chosen = FontAsChosen(font, shown, dlg.selectedFont());
    QCOMPARE(chosen.family(), stored);
    QCOMPARE(chosen.pointSize(), 14);
    // Styles as the dialog gave them (it offers only the styles of a family it has).
    const QFont selected = dlg.selectedFont();
    QCOMPARE(chosen.bold(), selected.bold());
    QCOMPARE(chosen.italic(), selected.italic());
    QVERIFY(chosen.strikeOut());

    // The editor stores what it got.
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    f.ui().answerFont(true, chosen);
    e.btnFont->click();
    e.Close();
    QCOMPARE(JournalFontName, stored);
    QCOMPARE(int(JournalFontSize), 14);
    QCOMPARE(int(JournalFontBold), chosen.bold() ? 1 : 0);
    QCOMPARE(int(JournalFontStrikeout), 1);
}

// A printed line wider than the page goes on over the next printed lines, broken at a
// blank where there is one; nothing is cut.
void tst_journaledit::printedLineWrapsToPage()
{
    QImage page(300, 400, QImage::Format_RGB32);
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    const QFontMetricsF fm(font, &page);
    const qreal width = 200;
    for (const QString &line : {QStringLiteral("a few words ").repeated(20), QString(300, QLatin1Char('z'))}) {
        const QStringList pieces = FitLineToWidth(line, font, &page, width);
        QVERIFY(pieces.size() > 1);
        QCOMPARE(pieces.join(QString()), line);
        for (const QString &p : pieces)
            QVERIFY2(fm.horizontalAdvance(p.trimmed()) <= width, qPrintable(p));
        if (line.contains(QLatin1Char(' ')))
            QVERIFY(pieces.first().endsWith(QLatin1Char(' ')));
    }
    QCOMPARE(FitLineToWidth(QStringLiteral("short"), font, &page, width), QStringList{QStringLiteral("short")});
    QCOMPARE(FitLineToWidth(QString(), font, &page, width), QStringList{QString()});
}

QTEST_MAIN(tst_journaledit)
#include "tst_journaledit.moc"
