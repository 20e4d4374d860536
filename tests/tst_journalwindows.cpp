// Further journal editor windows: Ctrl+N and Ctrl+O from an editor window.
#include "app/Globals.h"
#include "app/Program.h"
#include "app/fmMain.h"
#include "journal/Fmedit.h"
#include "platform/Panel.h"
#include "platform/ScriptedUi.h"
#include "support/Fixtures.h"
#include "support/JournalFixture.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// Collects the editor windows among the application's top-level widgets, hidden ones included,
// which is how the tests tell a closed window from a freed one. Null for except leaves none out.
// Qt promises no order, so callers take the first element where a single window is expected.
QList<TfrmEdit *> furtherWindows(TfrmEdit *except)
{
    QList<TfrmEdit *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = dynamic_cast<TfrmEdit *>(w); e && e != except)
            out << e;
    return out;
}

// Notes every window that a modal window blocks.
struct BlockWatch : QObject {
    // The pointers serve for comparison alone and are not followed, so a window may be gone by the
    // time the list is read.
    QList<QObject *> blocked;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::WindowBlocked)
            blocked << o;
        // False passes the event on; as a filter on the whole application it must not swallow
        // anything.
        return false;
    }
};

// Shortcuts depend on the active window, and activation comes through the event loop, so the tests
// wait for it before they send Ctrl+N or Ctrl+O.
void activate(QWidget &w)
{
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}
} // namespace

// The tests open further windows by shortcut, by action or through the main form, then look for
// them with furtherWindows. Answers for file dialogs and messages are queued in the scripted user
// interface before the step that asks for them.
class tst_journalwindows : public QObject {
    Q_OBJECT
private slots:
    void newWindowFromHiddenItem();
    void openCancelledCreatesNothing();
    void openLoadsFileBesideTheJournal();
    void openFailureLeavesWindowUnshown();
    void openTakesTheWholePath();
    void modalJournalLeavesFurtherWindowsUsable();
    void confirmedExitEndsTheProgram();
    void altF4HidesAFurtherWindow();
};

void tst_journalwindows::newWindowFromHiddenItem()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    QVERIFY(!e.mniFile->actions().contains(e.mniNew)); // not shown in the menu
    activate(e);
    QTest::keyClick(&e, Qt::Key_N, Qt::ControlModifier);
    const QList<TfrmEdit *> made = furtherWindows(&e);
    QCOMPARE(made.size(), 1);
    TfrmEdit &w = *made.first();
    QVERIFY(w.isVisible());
    QCOMPARE(w.Caption(), QStringLiteral("untitled.txt"));
    QVERIFY(w.mmoMemo->toPlainText().isEmpty());

    // Its first save asks for a name; closing hides it, and it stays until the main window goes.
    QTest::keyClicks(w.mmoMemo, QStringLiteral("notes"));
    f.ui().answerSaveFile(f.path(QStringLiteral("Notes.txt")));
    w.mniSave->trigger();
    // The memo holds no line break, yet the saved file ends with one.
    QCOMPARE(f.read(QStringLiteral("Notes.txt")), QByteArray("notes\r\n"));
    QCOMPARE(w.Caption(), QStringLiteral("notes.txt"));
    w.Close();
    QVERIFY(!w.isVisible());
    // Still counted after Close, since closing hides the window and does not delete it.
    QCOMPARE(furtherWindows(&e).size(), 1);

    // A second New makes a new window; the first stays hidden.
    activate(e);
    QTest::keyClick(&e, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(furtherWindows(&e).size(), 2);
}

void tst_journalwindows::openCancelledCreatesNothing()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    activate(e);
    // No answer is queued for the file dialog, which counts as cancelled; the request itself is
    // recorded all the same.
    QTest::keyClick(&e, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.ui().openRequests.size(), 1);
    QCOMPARE(f.ui().openRequests.first().directory, QDir::currentPath()); // the journal directory
    QVERIFY(furtherWindows(&e).isEmpty());
    QCOMPARE(f.form().windowTitle(), QStringLiteral("Quillary"));
}

void tst_journalwindows::openLoadsFileBesideTheJournal()
{
    JournalFixture f;
    f.writeJournal(JournalFixture::kFile, "today\r\n");
    // The mixed line ends are deliberate: the first line ends with a lone line feed, so the tests
    // below can tell the file's own bytes from what the editor writes.
    f.write(QStringLiteral("Old Notes.TXT"), "line one\nline two\r\n");
    TfrmEdit &e = f.openEditor();
    activate(e);
    const QString name = f.path(QStringLiteral("Old Notes.TXT"));
    f.ui().answerOpenFile(name);
    QTest::keyClick(&e, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(furtherWindows(&e).size(), 1);
    TfrmEdit &w = *furtherWindows(&e).first();
    QVERIFY(w.isVisible());
    QCOMPARE(w.mmoMemo->toPlainText(), QStringLiteral("line one\nline two\n"));
    QCOMPARE(w.mmoMemo->textCursor().position(), 0);
    QCOMPARE(w.Caption(), QStringLiteral("old notes.txt"));
    QCOMPARE(w.pnlFilePath->Caption(), name.toLower());
    // The file has 19 bytes (8 + 1 + 8 + 2). The panel counts the text with two bytes for each
    // line break, which gives 8 + 2 + 8 + 2 = 20.
    QCOMPARE(w.pnlNumBytes->Caption(), QStringLiteral("20 bytes"));
    QCOMPARE(w.pnlModified->Caption(), QString());
    QCOMPARE(f.form().windowTitle(), QStringLiteral("old notes.txt - Penwick+ v1.0"));
    // The global keeps the name's own case; caption, path panel and main title show it in lower
    // case.
    QCOMPARE(OpenFileName, name);
    // The day's editor keeps its own text and file.
    QCOMPARE(e.mmoMemo->toPlainText(), QStringLiteral("today\n"));

    // Saving the opened window writes the opened file, with its backup.
    QTest::keyClicks(w.mmoMemo, QStringLiteral("> "));
    w.mniSave->trigger();
    // Saving writes both line ends as a pair, while the backup keeps the lone line feed of the
    // file as it was. The typed text lands in front because loading leaves the caret at 0.
    QCOMPARE(f.read(QStringLiteral("Old Notes.TXT")), QByteArray("> line one\r\nline two\r\n"));
    QCOMPARE(f.read(QStringLiteral("Old Notes.BAK")), QByteArray("line one\nline two\r\n"));
    QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray("today\r\n"));

    // The next Save As offers the opened name; Ctrl+O in the second window opens a third.
    f.ui().answerSaveFile(QString());
    e.mniSaveAs->trigger();
    // The empty answer cancels the save, so just the request counts. Its suggested name is cut to
    // 79 characters.
    QCOMPARE(f.ui().saveRequests.last().fileName, name.left(79));
    activate(w);
    f.ui().answerOpenFile(name);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(furtherWindows(&e).size(), 2);
}

// In contrast to a cancelled dialog, a file that cannot be read leaves a window behind: it is
// created before loading and shown after it succeeds, so one exists here, hidden.
void tst_journalwindows::openFailureLeavesWindowUnshown()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    f.ui().answerOpenFile(f.path(QStringLiteral("missing.txt")));
    e.mniOpen->trigger();
    QCOMPARE(f.ui().lastText(), QStringLiteral("Cannot open file ") + f.path(QStringLiteral("missing.txt")) + QLatin1Char('.'));
    const QList<TfrmEdit *> made = furtherWindows(&e);
    QCOMPARE(made.size(), 1);
    QVERIFY(!made.first()->isVisible());
}

// A path longer than OpenFileName holds is opened and saved whole.
void tst_journalwindows::openTakesTheWholePath()
{
    JournalFixture f;
    // Three levels of 101 characters each, slash included, push the path past 255, while each
    // single directory name stays short enough for the file system.
    QString dir = f.dir();
    for (const char c : {'a', 'b', 'c'})
        dir += QLatin1Char('/') + QString(100, QLatin1Char(c));
    QVERIFY(QDir().mkpath(dir));
    const QString name = dir + QStringLiteral("/Far Notes.txt");
    QVERIFY(name.size() > 255);
    {
        // The inner block closes the file, and so writes it out, before the editor opens it.
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("far away\r\n");
    }
    TfrmEdit &e = f.openEditor();
    activate(e);
    f.ui().answerOpenFile(name);
    QTest::keyClick(&e, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(f.ui().messages.isEmpty());
    QCOMPARE(furtherWindows(&e).size(), 1);
    TfrmEdit &w = *furtherWindows(&e).first();
    QVERIFY(w.isVisible());
    QCOMPARE(w.mmoMemo->toPlainText(), QStringLiteral("far away\n"));
    QCOMPARE(w.FileName(), name);
    QCOMPARE(w.Caption(), QStringLiteral("far notes.txt"));
    QCOMPARE(w.pnlFilePath->Caption(), name.toLower());
    QCOMPARE(f.form().windowTitle(), QStringLiteral("far notes.txt - Penwick+ v1.0"));
    // The global holds just the first 255 characters. The window's own FileName has the whole
    // path, and the save below has to go by that one.
    QCOMPARE(OpenFileName, name.left(255));

    // Saving writes the file that was opened, beside its backup.
    QTest::keyClicks(w.mmoMemo, QStringLiteral("so "));
    w.mniSave->trigger();
    QVERIFY(f.ui().messages.isEmpty());
    QFile saved(name);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("so far away\r\n"));
    QVERIFY(QFileInfo::exists(dir + QStringLiteral("/Far Notes.BAK")));
}

void tst_journalwindows::modalJournalLeavesFurtherWindowsUsable()
{
    JournalFixture f;
    BlockWatch watch;
    // Installed before the journal opens, because the blocking event is sent at the moment the
    // modal window appears.
    qApp->installEventFilter(&watch);
    // Starts as true so that the test fails if the callback does not run or leaves early at one of
    // its checks.
    bool furtherBlocked = true;
    // Runs while the journal editor is modal, and has to close it at the end so that the button
    // click below can return.
    f.ui().onModal([&](QDialog &d) {
        auto &e = static_cast<TfrmEdit &>(d);
        e.mniNew->trigger();
        TfrmEdit *w = furtherWindows(&e).value(0);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        furtherBlocked = watch.blocked.contains(w);
        e.Close();
    });
    f.form().btnJournalClick(f.form().btnJournal);
    qApp->removeEventFilter(&watch);
    QVERIFY(watch.blocked.contains(&f.form())); // the main window waits
    QVERIFY(!furtherBlocked);
    // The further window outlives the journal editor.
    QCOMPARE(furtherWindows(nullptr).size(), 1);
    QVERIFY(furtherWindows(nullptr).first()->isVisible());
}

void tst_journalwindows::confirmedExitEndsTheProgram()
{
    // Sets up the directory and the scripted answers itself, without JournalFixture, because
    // RunProgram creates the main window and runs the message loop.
    ProgramDir dir;
    ScriptedUi ui;
    // Both pointers turn null by themselves when their window is deleted, so they can be tested
    // after the program has ended.
    QPointer<TfrmMain> main;
    QPointer<TfrmEdit> further;
    bool runsAfterNo = false;
    // Runs inside the program's message loop, once the main window stands.
    QTimer::singleShot(0, [&] {
        main = frmMain;
        main->NewJournalWindow(nullptr);
        further = furtherWindows(nullptr).value(0);
        ui.answerMessage(mrNo);
        main->mniExit->trigger();
        // Taken between the two exits: with the answer No, the main window and the further one
        // must both still be there and visible.
        runsAfterNo = main && main->isVisible() && further && further->isVisible();
        ui.answerMessage(mrYes);
        main->mniExit->trigger();
    });
    // A loop that does not end is ended here with a code of failure, in place of a hang.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failsafe.start(30000);
    // Blocks until the loop ends, so the locals that the two lambdas capture by reference outlive
    // their use. The confirmed exit gives 0, the failsafe 1.
    QCOMPARE(RunProgram(dir.application()), 0);
    QVERIFY(runsAfterNo);
    QVERIFY(!main && !frmMain);
    QVERIFY(!further); // freed with the main window
    QVERIFY(furtherWindows(nullptr).isEmpty());
    QVERIFY(QFileInfo::exists(dir.path(QStringLiteral("Quillary.ini"))));
    // One question for each exit: the first answered No, the second Yes.
    QCOMPARE(ui.messages.size(), 2);
}

void tst_journalwindows::altF4HidesAFurtherWindow()
{
    JournalFixture f;
    f.form().NewJournalWindow(nullptr);
    TfrmEdit *w = furtherWindows(nullptr).value(0);
    QVERIFY(w);
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
    QTest::keyClicks(w->mmoMemo, QStringLiteral("notes"));
    // Modified: the closing question comes first; Cancel keeps the window.
    f.ui().answerMessage(mrCancel);
    // The key goes to the memo, where the keyboard focus would be, and still has to reach the
    // window's closing.
    QTest::keyClick(w->mmoMemo, Qt::Key_F4, Qt::AltModifier);
    QCOMPARE(f.ui().messages.size(), 1);
    QVERIFY(w->isVisible());
    f.ui().answerMessage(mrNo);
    QTest::keyClick(w->mmoMemo, Qt::Key_F4, Qt::AltModifier);
    // Cancel left the text modified, so the second Alt+F4 asks again. No then closes the window
    // without asking for a file name.
    QCOMPARE(f.ui().messages.size(), 2);
    QVERIFY(!w->isVisible());
    // The key closes the further window alone; the main window stays.
    QVERIFY(f.form().isVisible());
}

QTEST_MAIN(tst_journalwindows)
#include "tst_journalwindows.moc"
