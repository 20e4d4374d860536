// The real main window: start-up, the day view, selections, hints, exit and failures.
#include "app/Globals.h"
#include "app/dialogs/fmToDo.h"
#include "app/fmMain.h"
#include "journal/Fmedit.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/HelpViewer.h"
#include "platform/Mhgcal.h"
#include "platform/Panel.h"
#include "platform/ScriptedUi.h"
#include "support/Checks.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <QDir>
#include <QPlainTextEdit>
#include <csignal>
#include <cstring>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kToDo = QStringLiteral("ToDoList.dat");

// Files named in bytes, for a folder whose name is no text.
bool writeAt(const QByteArray &path, const QByteArray &bytes, mode_t mode = 0644)
{
    // The path goes to the system as raw bytes, so no text conversion can alter a name that is not
    // UTF-8. An existing file is emptied first, and mode counts only when the file is made here.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // A short write counts as a failure: the call must take all the bytes at once.
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // The close stands first in the expression, so the descriptor is given back even when the
    // write has failed.
    return ::close(fd) == 0 && ok;
}

// Reads a whole file named in bytes. A file that cannot be opened gives the text "<missing>" and
// not an empty array, so a comparison with QByteArray() proves that the file exists and is empty.
QByteArray readAt(const QByteArray &path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    char buf[65536];
    ssize_t n;
    // The loop ends at the end of the file and on a read error alike; after an error the caller
    // gets the bytes read so far.
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fd);
    return out;
}

// Asks about the name itself: lstat does not follow a link, so a link whose target is gone still
// counts as existing.
bool existsAt(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// The names in a directory, as bytes, sorted.
QList<QByteArray> entriesAt(const QByteArray &dir)
{
    // A directory that cannot be opened gives the same empty list as one with no entries.
    QList<QByteArray> names;
    if (DIR *d = ::opendir(dir.constData())) {
        while (const dirent *e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(d);
    }
    // readdir promises no order, so the names are sorted by byte value to let the tests compare
    // them with literal lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Which of the program's own names stand in the root directory.
QStringList programFilesInRoot()
{
    // These are the paths that come out when a file name is joined to an empty directory. The root
    // may hold such names already, so the tests compare this list before and after a run and do
    // not demand that it be empty.
    QStringList found;
    for (const char *name : {"/Quillary.ini", "/ToDoList.dat", "/ApptList.dat", "/Journal"})
        if (existsAt(name))
            found << QString::fromLatin1(name);
    return found;
}

// Gives the working directory as the system's own bytes, so it can be compared with a folder name
// that has no text form. A failure of getcwd gives an empty array.
QByteArray currentDirectory()
{
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? QByteArray(buf) : QByteArray();
}

// A folder below the fixture's whose name holds bytes that are not UTF-8; gone with the guard.
const QByteArray kNotUtf8 = "Qu\xff\xfe";
const QString kAppt = QStringLiteral("ApptList.dat");

// Makes an expected list row from a literal. The rows start with a blank, then the priority or
// status, then the time for an appointment, then the title.
QString head(const char *text)
{
    return QString::fromLatin1(text);
}

bool commandsEnabled(TfrmMain &f, bool toDo)
{
    if (toDo)
        return f.btnToDoEdit->isEnabled() && f.btnToDoNotes->isEnabled() && f.btnToDoDelete->isEnabled() &&
               f.btnToDoDone->isEnabled() && f.mniToDoEdit->isEnabled() && f.mniToDoDone->isEnabled() &&
               f.puiToDoDelete->isEnabled() && f.puiToDoNotes->isEnabled();
    return f.btnApptEdit->isEnabled() && f.btnApptNotes->isEnabled() && f.btnApptDelete->isEnabled() &&
           f.btnApptDone->isEnabled() && f.mniApptEdit->isEnabled() && f.mniApptDone->isEnabled() &&
           f.puiApptDelete->isEnabled() && f.puiApptNotes->isEnabled();
}

// True when no sampled command of one list can be used. It covers the buttons, the main menu and
// part of the pop-up menu, and also the print button, which stays disabled with a selection too.
bool commandsDisabled(TfrmMain &f, bool toDo)
{
    if (toDo)
        return !f.btnToDoEdit->isEnabled() && !f.btnToDoNotes->isEnabled() && !f.btnToDoDelete->isEnabled() &&
               !f.btnToDoDone->isEnabled() && !f.mniToDoEdit->isEnabled() && !f.mniToDoNotes->isEnabled() &&
               !f.mniToDoDelete->isEnabled() && !f.mniToDoDone->isEnabled() && !f.puiToDoEdit->isEnabled() &&
               !f.puiToDoDone->isEnabled() && !f.btnToDoPrint->isEnabled();
    return !f.btnApptEdit->isEnabled() && !f.btnApptNotes->isEnabled() && !f.btnApptDelete->isEnabled() &&
           !f.btnApptDone->isEnabled() && !f.mniApptEdit->isEnabled() && !f.mniApptNotes->isEnabled() &&
           !f.mniApptDelete->isEnabled() && !f.mniApptDone->isEnabled() && !f.puiApptEdit->isEnabled() &&
           !f.puiApptDone->isEnabled() && !f.btnApptPrint->isEnabled();
}

} // namespace

// Drives the real main window as a user would and checks what the lists, labels, panels, global
// buffers and files hold afterwards. Nearly every test makes a MainWindowFixture, writes its data
// files before create(), since start-up already reads them, then clicks, types or calls a handler.
// Answers and modal handlers are set in the scripted user interface before the action that needs
// them, because the question or dialog runs inside that action. The clock, Application,
// SelectedDate, JournalFile and the record buffers are shared by the whole process. Two tests
// start the built program itself and skip when it is not there.
class tst_mainwindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, also after a failed one, so a
    // day pinned by one test cannot reach the next.
    void cleanup() { Clock::SetNowSource({}); }
    void firstStartCreatesEmptyFiles();
    void dataFilesComeFromProgramDirectory();
    void layoutAndCaptions();
    void dayViewListsDueItems();
    void selectionReadsRecordAndEnablesCommands();
    void selectionsOfBothListsStand();
    void todayMovesCalendar();
    void todayOnTodayKeepsSelection();
    void exitQuestion_data();
    void exitQuestion();
    void altF4ClosesTheActiveWindow_data();
    void altF4ClosesTheActiveWindow();
    void hintsGoToStatusPanel();
    void hintsWhileABoxIsOpen();
    void menuItemHints_data();
    void menuItemHints();
    void disabledItemsTakeTheKeyboardHighlight();
    void dialogHintLeavesWithTheDialog();
    void hintFollowsThePointerIntoTheEditor();
    void buttonHintsToggle();
    void journalCommandSetsFileName();
    void calendarClickFocusesAppointments();
    void programDirectoryNamedInBytes();
    void unreachableProgramDirectory();
    void programRunsFromFolderNamedInBytes();
    void firstFocusInAppointments();
    void oneClickOneRefill_data();
    void oneClickOneRefill();
    void helpCommands();
    void readOnlyDataFile();
    void fragmentStopsRefill();
    void programOutlivesFileSizeLimit();
    void unwritableProgramDirectory();
    void missingWorkingDirectoryStopsStartUp();
    void listsHideRecordNumbers();
};

void tst_mainwindow::firstStartCreatesEmptyFiles()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    // Start-up reports its failures through message boxes, so an empty list here means that both
    // files were made without trouble.
    QCOMPARE(fx.ui().messages.size(), 0);
    QVERIFY(QFileInfo::exists(fx.path(kToDo)));
    QVERIFY(QFileInfo::exists(fx.path(kAppt)));
    // A data file with no records has no header either: its size is zero.
    QCOMPARE(QFileInfo(fx.path(kToDo)).size(), 0);
    QCOMPARE(QFileInfo(fx.path(kAppt)).size(), 0);
    QCOMPARE(f.lstToDoList->count(), 0);
    QCOMPARE(f.lstAppts->count(), 0);
    QVERIFY(commandsDisabled(f, true));
    QVERIFY(commandsDisabled(f, false));
    QVERIFY(f.btnToDoNew->isEnabled() && f.btnApptNew->isEnabled());
    // No clock is set in this test, so the start day is the one the fixture brings. Many tests
    // below build their records for May 26, 1997 and rely on it.
    QCOMPARE(f.pnlDate->Caption(), QStringLiteral("May 26, 1997"));
    QCOMPARE(SelectedDate, DateSerial(QDate(1997, 5, 26)));
    QCOMPARE(ToDoFileName, fx.path(kToDo));
    QCOMPARE(Application->HelpFile, fx.path(QStringLiteral("Quillo3x.hlp")));
}

void tst_mainwindow::dataFilesComeFromProgramDirectory()
{
    MainWindowFixture fx;
    // An existing file in the program's directory is never touched at start.
    const QByteArray todo = Bytes::toDo(0, "1", QDate(1997, 5, 26), "Kept");
    // Written before create(), because the window opens the data files and fills the lists while
    // it starts.
    fx.write(kToDo, todo);
    fx.create();
    QCOMPARE(fx.read(kToDo), todo);
    QCOMPARE(fx.toDoShown(), QStringList{" 1 Kept"});
    // Each data file is looked at by itself: the appointment file is made although the to-do file
    // was there already.
    QCOMPARE(QFileInfo(fx.path(kAppt)).size(), 0);
}

void tst_mainwindow::layoutAndCaptions()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    QCOMPARE(f.windowTitle(), QStringLiteral("Quillary"));
    // The sizes and positions are fixed pixel values, so any change of the layout must be made
    // here too.
    QCOMPARE(f.centralWidget()->size(), QSize(591, 396));
    QCOMPARE(f.calMain->geometry(), QRect(1, 68, 373, 297));
    QCOMPARE(f.lstAppts->geometry(), QRect(376, 68, 213, 113));
    QCOMPARE(f.lstToDoList->geometry(), QRect(376, 244, 213, 121));
    QCOMPARE(f.btnExit->geometry(), QRect(562, 4, 25, 25));
    QCOMPARE(f.pnlAppts->Caption(), QStringLiteral("Appointments"));
    QCOMPARE(f.pnlToDo->Caption(), QStringLiteral("To Do Items"));
    QCOMPARE(f.lstAppts->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!f.lblNumber->isVisible() && !f.lblAppts->isVisible());
    QCOMPARE(f.findChild<QWidget *>(QStringLiteral("bvlDate"))->parentWidget(), static_cast<QWidget *>(f.pnlDate));
    QCOMPARE(f.findChild<QWidget *>(QStringLiteral("bvlStatus"))->parentWidget(), static_cast<QWidget *>(f.pnlStatus));
    QVERIFY(!f.btnToDoPrint->isVisible() && !f.btnApptPrint->isVisible() && !f.btnCalPrint->isVisible());
    QVERIFY(!f.mniToDoPrint->isVisible() && !f.puiApptPrint->isVisible() && !f.mniPrinterSetup->isVisible());
    QCOMPARE(f.mniToDoNew->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    QCOMPARE(f.mniApptNew->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    QCOMPARE(f.mniContents->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(f.mniExit->text(), QStringLiteral("E&xit..."));
    QCOMPARE(f.mniTodaysDate->text(), QStringLiteral("Today's &Date"));
    QCOMPARE(f.btnJournal->statusTip(), QStringLiteral("Daily Journal..."));
    QCOMPARE(f.mniBackup->statusTip(), QStringLiteral("Backup Quillary database..."));
    QCOMPARE(f.puiToDoNotes->statusTip(), QStringLiteral("Display To Do Item notes..."));
    // Tab order: appointments, to-do items, calendar.
    f.activateWindow();
    // Key presses move the focus only in an active window; without this wait focusWidget() could
    // be null.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.lstAppts->setFocus();
    QTest::keyClick(f.lstAppts, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.lstToDoList));
    QTest::keyClick(f.lstToDoList, Qt::Key_Tab);
    QWidget *afterToDo = QApplication::focusWidget();
    // The calendar is made of several widgets, so the focus may rest on one inside it and not on
    // calMain itself.
    QVERIFY(afterToDo == f.calMain || f.calMain->isAncestorOf(afterToDo));
}

void tst_mainwindow::dayViewListsDueItems()
{
    MainWindowFixture fx;
    const QDate mar7(2026, 3, 7), mar10(2026, 3, 10), mar11(2026, 3, 11);
    // The third argument is the priority: X marks a done item and an empty one a deleted item. On
    // March 10 the open item of March 7 is carried along, the one done on March 7 is not, the one
    // done on March 10 still shows, and those of March 11 and the deleted one stay out.
    fx.write(kToDo, Bytes::toDo(0, "2", mar7, "Carried") + Bytes::toDo(1, "X", mar7, "Done earlier") +
                        Bytes::toDo(2, "X", mar10, "Done today") + Bytes::toDo(3, "1", mar11, "Tomorrow") +
                        Bytes::toDo(4, "", mar10, "Deleted") + Bytes::toDo(5, "2", mar10, "Call") +
                        Bytes::toDo(6, "2", mar10, "Call Bob"));
    // Appointments are not carried along: they show on their own day only, done ones included, and
    // an empty status hides the record.
    fx.write(kAppt, Bytes::appt(0, mar10, "Done meeting", "08:00 am", "X") + Bytes::appt(1, mar10, "Lunch", "01:00 pm", "A") +
                        Bytes::appt(2, mar10, "Early", "02:00 am", "A") + Bytes::appt(3, mar10, "Gone", "03:00 pm", "") +
                        Bytes::appt(4, mar11, "Other day", "09:00 am", "A"));
    fx.create();
    fx.selectDay(mar10);
    QCOMPARE(fx.form().pnlDate->Caption(), QStringLiteral("March 10, 2026"));
    // The rows are ordered by their text and not by record: "Call" is record 5 but comes first,
    // and a title comes before a longer one that begins with it. Items with X sort behind the
    // digits.
    QCOMPARE(fx.toDoShown(), (QStringList{head(" 2 Call"), head(" 2 Call Bob"), head(" 2 Carried"), head(" X Done today")}));
    // The same text order applies here, so 01:00 pm stands before 02:00 am, and the status letter
    // counts before the time.
    QCOMPARE(fx.apptShown(), (QStringList{head(" A 01:00 pm Lunch"), head(" A 02:00 am Early"), head(" X 08:00 am Done meeting")}));
    // The record number stays out of sight, behind 57 blanks.
    QCOMPARE(fx.toDoTexts().first(), QStringLiteral(" 2 Call") + QString(57, QLatin1Char(' ')) + QStringLiteral("5"));
    // One day on, the item done on March 10 drops out while the open ones stay, and the item dated
    // March 11 comes in at the top with its priority 1.
    fx.selectDay(mar11);
    QCOMPARE(fx.toDoShown(), (QStringList{head(" 1 Tomorrow"), head(" 2 Call"), head(" 2 Call Bob"), head(" 2 Carried")}));
    QCOMPARE(fx.apptShown(), QStringList{head(" A 09:00 am Other day")});
    QCOMPARE(fx.ui().messages.size(), 0);
}

void tst_mainwindow::selectionReadsRecordAndEnablesCommands()
{
    MainWindowFixture fx;
    const QDate d(1997, 5, 26);
    QByteArray todo;
    // Of the fifteen records only number 14 has a priority, so the list has one row. Its row index
    // is 0 and its record number 14, which shows up any code that takes the one for the other.
    for (int i = 0; i < 15; ++i)
        todo += Bytes::toDo(qint16(i), i == 14 ? "1" : "", d, i == 14 ? "Fourteen" : "gone", "Notes fourteen");
    fx.write(kToDo, todo);
    TfrmMain &f = fx.create();
    QCOMPARE(f.lstToDoList->count(), 1);
    ClickItem(f.lstToDoList, 0);
    // The number is right-aligned in eight places, here six blanks and two digits.
    QCOMPARE(f.lblNumber->text(), QStringLiteral("      14"));
    // A to-do record takes 319 bytes, so record 14 starts at byte 14 * 319 = 4466. The click must
    // have read the whole record into the global buffer, byte for byte.
    QCOMPARE(std::memcmp(&ToDoBuffer, todo.constData() + 14 * 319, 319), 0);
    QVERIFY(commandsEnabled(f, true));
    QVERIFY(commandsDisabled(f, false));
    // A selection leaves the print commands disabled, which is why commandsEnabled does not ask
    // about them.
    QVERIFY(!f.btnToDoPrint->isEnabled() && !f.mniToDoPrint->isEnabled());
    // The user's clicks never empty the selection: not Ctrl+click, not a click below the items.
    ClickItem(f.lstToDoList, 0, Qt::ControlModifier);
    QTest::mouseClick(f.lstToDoList->viewport(), Qt::LeftButton, {}, QPoint(10, f.lstToDoList->viewport()->height() - 4));
    // The same record stays loaded as well, so the enabled commands still act on what the label
    // names.
    QCOMPARE(f.lstToDoList->selectedItems().size(), 1);
    QCOMPARE(f.lblNumber->text(), QStringLiteral("      14"));
    // Another day clears the selection, the label and the commands.
    fx.selectDay(QDate(1997, 5, 20));
    // May 20 lies before the item's own day, so the refilled list no longer holds the row that was
    // selected.
    QCOMPARE(f.lblNumber->text(), QString());
    QVERIFY(commandsDisabled(f, true));
    QVERIFY(f.lstToDoList->selectedItems().isEmpty());
}

void tst_mainwindow::selectionsOfBothListsStand()
{
    MainWindowFixture fx;
    const QDate d(1997, 5, 26);
    fx.write(kToDo, Bytes::toDo(0, "1", d, "Task"));
    fx.write(kAppt, Bytes::appt(0, d, "Meet", "10:00 am", "A"));
    TfrmMain &f = fx.create();
    ClickItem(f.lstToDoList, 0);
    ClickItem(f.lstAppts, 0);
    // The click in the second list must leave the first list's selection and commands as they
    // were.
    QVERIFY(commandsEnabled(f, true));
    QVERIFY(commandsEnabled(f, false));
    // Record 0 is a valid record and shows as seven blanks and a 0; an empty label is what stands
    // for no selection.
    QCOMPARE(f.lblNumber->text(), QStringLiteral("       0"));
    QCOMPARE(f.lblAppts->text(), QStringLiteral("       0"));
    // Each list reads into a global buffer of its own, so both records are held at the same time.
    QCOMPARE(ApptBuffer.Title.toString(), QStringLiteral("Meet"));
    QCOMPARE(ToDoBuffer.Title.toString(), QStringLiteral("Task"));
}

void tst_mainwindow::todayMovesCalendar()
{
    MainWindowFixture fx;
    const QDate today(2026, 12, 31);
    // Dated December 1, 2026: not due on the start day in 1997, and carried along for thirty days
    // by December 31.
    fx.write(kToDo, Bytes::toDo(0, "3", QDate(2026, 12, 1), "Open since December"));
    TfrmMain &f = fx.create();
    QCOMPARE(f.lstToDoList->count(), 0);
    // The clock is changed after the window has started, so the button must ask for the day when
    // it is clicked and cannot use one kept from start-up.
    Clock::SetNowSource([today] { return QDateTime(today, QTime(9, 0)); });
    QTest::mouseClick(f.btnToday, Qt::LeftButton);
    QCOMPARE(f.calMain->Year(), 2026);
    QCOMPARE(f.calMain->Month(), 12);
    QCOMPARE(f.calMain->Day(), 31);
    QCOMPARE(f.pnlDate->Caption(), QStringLiteral("December 31, 2026"));
    QCOMPARE(SelectedDate, DateSerial(today));
    QCOMPARE(fx.toDoShown(), QStringList{head(" 3 Open since December")});
    // The menu command with the calendar already on today must leave the date as it is.
    f.mniTodaysDate->trigger();
    QCOMPARE(f.pnlDate->Caption(), QStringLiteral("December 31, 2026"));
}

void tst_mainwindow::todayOnTodayKeepsSelection()
{
    MainWindowFixture fx;
    // The clock is put on the very day the window shows, so the command has no day to move to.
    Clock::SetNowSource([] { return QDateTime(QDate(1997, 5, 26), QTime(9, 0)); });
    fx.write(kToDo, Bytes::toDo(0, "1", QDate(1997, 5, 26), "Task"));
    TfrmMain &f = fx.create();
    ClickItem(f.lstToDoList, 0);
    // Called directly and without a sender. A refill here would clear the selection, as a change
    // of day does, so the number still in the label shows that the selection was left alone.
    f.btnTodayClick(nullptr);
    QCOMPARE(f.lblNumber->text(), QStringLiteral("       0"));
    QVERIFY(commandsEnabled(f, true));
    QCOMPARE(f.pnlDate->Caption(), QStringLiteral("May 26, 1997"));
}

void tst_mainwindow::exitQuestion_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    // Three ways out times two answers make six rows, each with a name of its own.
    for (const char *how : {"button", "menu", "frame"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 yes").arg(QLatin1String(how)))) << QString::fromLatin1(how) << int(mrYes);
        QTest::newRow(qPrintable(QStringLiteral("%1 no").arg(QLatin1String(how)))) << QString::fromLatin1(how) << int(mrNo);
    }
}

void tst_mainwindow::exitQuestion()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    // Puts some text into the status panel first, so that the empty panel after a No shows that it
    // was cleared and not merely never filled.
    Application->SetHint(QStringLiteral("something"));
    // The answer is queued before the click, because the question is asked and answered inside it.
    fx.ui().answerMessage(answer);
    if (how == QLatin1String("button"))
        QTest::mouseClick(f.btnExit, Qt::LeftButton);
    else if (how == QLatin1String("menu"))
        f.mniExit->trigger();
    else
        f.close();
    // Each way out must ask exactly once; a button that asks and then closes the window could
    // easily ask again in the close handler.
    QCOMPARE(fx.ui().messages.size(), 1);
    const MessageRequest &m = fx.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Confirm"));
    // The lines of the message are parted by a bare carriage return, with a rule of 31 hyphens
    // under the program's name.
    QCOMPARE(m.text, QStringLiteral("Quillary\r") + QString(31, QLatin1Char('-')) + QStringLiteral("\rExit now?"));
    QCOMPARE(m.buttons, (QList<int>{mrYes, mrNo}));
    QCOMPARE(m.buttonTexts, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    if (answer == mrYes) {
        QVERIFY(!f.isVisible());
        QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" Exiting Quillary..."));
    } else {
        QVERIFY(f.isVisible());
        // After a No the panel is empty; the hint shown before the question does not come back.
        QCOMPARE(f.pnlStatus->Caption(), QString());
        // The settings are written at a confirmed exit, so a refused one must leave no settings
        // file behind.
        QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("Quillary.ini"))));
    }
}

void tst_mainwindow::altF4ClosesTheActiveWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("dialog"); // the modal dialog that Alt+F4 closes; empty for the main window
    // The main window has no dialog name, as its test ends in a branch of its own before the
    // dialog part.
    QTest::newRow("main window") << "main" << "";
    QTest::newRow("to-do dialog") << "todo" << "frmToDoList";
    QTest::newRow("appointment dialog") << "appt" << "frmApptItem";
    QTest::newRow("calendar options") << "options" << "frmCalendarOptions";
    QTest::newRow("about box") << "about" << "frmAbout";
    QTest::newRow("journal editor") << "journal" << "frmEdit";
    QTest::newRow("journal editor, modified") << "journal modified" << "frmEdit";
}

// Alt+F4 reaches the program itself where no desktop takes it, and closes the active window
// as its close box does.
void tst_mainwindow::altF4ClosesTheActiveWindow()
{
    QFETCH(QString, window);
    QFETCH(QString, dialog);
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Sends the key to the widget with the focus, as a real key press would arrive, and to the
    // window itself when nothing has the focus. A failed check in a lambda leaves only the lambda,
    // so the checks after the call must still catch the failure.
    auto altF4 = [](QWidget &w) {
        w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &w, Qt::Key_F4, Qt::AltModifier);
    };
    if (window == QLatin1String("main")) {
        // Answering No keeps the main window open, so that the test can look at it after the key.
        fx.ui().answerMessage(mrNo);
        altF4(f);
        QCOMPARE(fx.ui().messages.size(), 1);
        QVERIFY(fx.ui().lastText().endsWith(QStringLiteral("Exit now?")));
        QVERIFY(f.isVisible());
        QCOMPARE(f.pnlStatus->Caption(), QString());
        return;
    }
    bool closedByKey = false;
    // Runs while the dialog is open, inside the trigger() or click call further down, so it must
    // be set before that call.
    fx.ui().onModal([&](QDialog &d) {
        if (window == QLatin1String("journal modified")) {
            // Typed text makes the editor ask before it closes; the Cancel must be waiting before
            // Alt+F4 brings up that question.
            fx.ui().answerMessage(mrCancel);
            QTest::keyClicks(d.findChild<QPlainTextEdit *>(QStringLiteral("mmoMemo")), QStringLiteral("typed"));
        }
        altF4(d);
        // Noted while the handler runs, as the dialog will be closed in any case by the time the
        // command returns.
        closedByKey = !d.isVisible();
        // A window that is still open has to be closed later, and the editor with its typed text
        // may then ask again, so a No is made ready for that question.
        if (!closedByKey)
            fx.ui().answerMessage(mrNo);
    });
    if (window == QLatin1String("todo"))
        f.mniToDoNew->trigger();
    else if (window == QLatin1String("appt"))
        f.mniApptNew->trigger();
    else if (window == QLatin1String("options"))
        f.mniPreferences->trigger();
    else if (window == QLatin1String("about"))
        f.sysAboutClick(nullptr);
    else
        f.btnJournalClick(nullptr);
    // The whole list is compared: the command opened this dialog, and the key led to no other.
    QCOMPARE(fx.ui().modalDialogs, QStringList{dialog});
    if (window == QLatin1String("journal modified")) {
        // The editor's own closing question, answered Cancel: the editor stays.
        QVERIFY(!closedByKey);
        // value(0) gives an empty request when no message came, so the check fails in the ordinary
        // way and does not read past the list.
        QVERIFY(fx.ui().messages.value(0).text.contains(QStringLiteral("Save Changes to")));
        return;
    }
    QVERIFY(closedByKey);
    // A dialog with nothing changed closes without a question, and the key must not reach the main
    // window behind it and bring up the exit question.
    QCOMPARE(fx.ui().messages.size(), 0);
    QVERIFY(f.isVisible());
}

void tst_mainwindow::hintsGoToStatusPanel()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::mouseMove(f.btnJournal);
    // The panel puts one blank in front of the hint.
    QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" Daily Journal..."));
    QTest::mouseMove(f.pnlDate);
    // A control without a hint leaves that lone blank. This differs from the empty caption after a
    // refused exit, and the tests keep the two apart.
    QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" "));
    // A highlighted menu item shows its hint too.
    f.mniBackup->showStatusText(&f);
    QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" Backup Quillary database..."));
}

void tst_mainwindow::menuItemHints_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled"); // with no item selected
    // The last field holds for a window with no selection, which is how each row starts: only the
    // commands that need a record are disabled.
    const struct {
        const char *menu, *item, *hint;
        bool enabled;
    } rows[] = {
        {"mniFile", "mniBackup", "Backup Quillary database...", true},
        {"mniFile", "mniRestore", "Restore Quillary database...", true},
        {"mniFile", "mniExit", "Exit Quillary...", true},
        {"mniAppointments", "mniApptNew", "Add new Appointment...", true},
        {"mniAppointments", "mniApptEdit", "Edit highlighted Appointment...", false},
        {"mniAppointments", "mniApptDelete", "Delete highlighted Appointment", false},
        {"mniAppointments", "mniApptNotes", "Display Appointment notes...", false},
        {"mniAppointments", "mniApptDone", "Mark Appointment as done", false},
        {"mniToDoItems", "mniToDoNew", "Add new To Do Item...", true},
        {"mniToDoItems", "mniToDoEdit", "Edit highlighted To Do Item...", false},
        {"mniToDoItems", "mniToDoDelete", "Delete highlighted To Do Item", false},
        {"mniToDoItems", "mniToDoNotes", "Display To Do Item notes...", false},
        {"mniToDoItems", "mniToDoDone", "Mark To Do Item as done", false},
        {"mniOptions", "mniButtonHints", "Turn button hints off", true},
        {"mniOptions", "mniPreferences", "Set Quillary preferences...", true},
        {"mniOptions", "mniTodaysDate", "Return to today's date", true},
        {"mniOptions", "mniJournal", "Daily Journal...", true},
        {"mniHelp", "mniContents", "Help Contents...", true},
        {"mniHelp", "mniSearchHelp", "Search For Help On...", true},
        {"mniHelp", "mniHowtoUseHelp", "How to Use Help...", true},
        {"pumAppts", "puiApptNew", "Add new Appointment...", true},
        {"pumAppts", "puiApptEdit", "Edit highlighted Appointment...", false},
        {"pumAppts", "puiApptDone", "Mark Appointment as done", false},
        {"pumToDo", "puiToDoNew", "Add new To Do Item...", true},
        {"pumToDo", "puiToDoNotes", "Display To Do Item notes...", false},
        {"pumToDo", "puiToDoDelete", "Delete highlighted To Do Item", false},
    };
    // The item's object name also names the row, so no item may be listed twice.
    for (const auto &r : rows)
        QTest::newRow(r.item) << QString::fromLatin1(r.menu) << QString::fromLatin1(r.item)
                              << QString::fromLatin1(r.hint) << r.enabled;
}

// The pointer on a menu item highlights it and shows its hint, disabled items included.
void tst_mainwindow::menuItemHints()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    auto *m = f.findChild<QMenu *>(menu);
    auto *a = f.findChild<QAction *>(item);
    QVERIFY(m && a);
    // The state is checked first, so the rows for disabled items are known to test disabled ones.
    QCOMPARE(a->isEnabled(), enabled);
    // The names of the two pop-up menus begin with "pum" and such a menu opens at a point; the
    // others open from the menu bar, as a click there would do it.
    if (menu.startsWith(QLatin1String("pum")))
        m->popup(f.lstAppts->mapToGlobal(QPoint(10, 10)));
    else
        f.menuBar()->setActiveAction(m->menuAction());
    QTRY_VERIFY(m->isVisible());
    const QPoint at = m->actionGeometry(a).center();
    // Two moves one pixel apart, so that the menu sees a motion even if the pointer was at that
    // place already.
    QTest::mouseMove(m, at - QPoint(0, 1));
    QTest::mouseMove(m, at);
    // Highlight and hint are waited for, since they may follow the pointer only after some events
    // have run.
    QTRY_COMPARE(m->activeAction(), a);
    QTRY_COMPARE(f.pnlStatus->Caption(), QLatin1Char(' ') + hint);
    // An open menu keeps hold of mouse and keyboard, so it is closed before the window goes.
    m->close();
}

// With no item selected, Alt+A and Down walk the Appointments menu through its disabled
// items, each highlighted with its hint; Enter on one of them does nothing.
void tst_mainwindow::disabledItemsTakeTheKeyboardHighlight()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Sent to the widget with the focus, one of the lists, so the key has to find its way from
    // there to the menu bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(f.mniAppointments->isVisible());
    QTRY_COMPARE(f.mniAppointments->activeAction(), f.mniApptNew);
    QTRY_COMPARE(f.pnlStatus->Caption(), QStringLiteral(" Add new Appointment..."));
    // The highlight starts on the New item. Four steps go through the disabled items, the fifth
    // wraps from the last back to New and the sixth stands on Edit again, so the walk ends on a
    // disabled item for the Enter that follows.
    const QList<QPair<QAction *, QString>> walk{
        {f.mniApptEdit, QStringLiteral(" Edit highlighted Appointment...")},
        {f.mniApptDelete, QStringLiteral(" Delete highlighted Appointment")},
        {f.mniApptNotes, QStringLiteral(" Display Appointment notes...")},
        {f.mniApptDone, QStringLiteral(" Mark Appointment as done")},
        {f.mniApptNew, QStringLiteral(" Add new Appointment...")},
        {f.mniApptEdit, QStringLiteral(" Edit highlighted Appointment...")},
    };
    for (const auto &[action, text] : walk) {
        QTest::keyClick(f.mniAppointments, Qt::Key_Down);
        QTRY_COMPARE(f.mniAppointments->activeAction(), action);
        QTRY_COMPARE(f.pnlStatus->Caption(), text);
    }
    QTest::keyClick(f.mniAppointments, Qt::Key_Return);
    // No dialog has opened, so the disabled Edit command did not run.
    QCOMPARE(fx.ui().modalDialogs, QStringList());
    f.mniAppointments->close();
}

namespace {
// Shows each message as a real modal box over the program's windows, runs a check while it is
// open, then answers it from the script.
struct ShowingUi : ScriptedUi {
    // May be left empty. It is also skipped when the box does not become the active window, so a
    // test must check something that the callback sets.
    std::function<void()> whileOpen;
    int messageBox(const MessageRequest &request) override
    {
        QMessageBox box(QMessageBox::Question, request.caption, request.text, QMessageBox::Yes | QMessageBox::No,
                        request.parent);
        // Application-modal, so the main window is blocked as under a real question. The box is
        // opened with show() and not exec(), which lets this function go on and run the check.
        box.setWindowModality(Qt::ApplicationModal);
        // Placed off the parent's lower right corner, so the box does not cover the control under
        // the pointer.
        box.move(request.parent ? request.parent->geometry().bottomRight() + QPoint(20, 20) : QPoint(900, 700));
        box.show();
        box.activateWindow();
        if (QTest::qWaitForWindowActive(&box) && whileOpen)
            whileOpen();
        box.hide();
        // The base class records the request and gives the queued answer, so messages and
        // answerMessage() work as with the plain scripted interface.
        return ScriptedUi::messageBox(request);
    }
};
} // namespace

void tst_mainwindow::hintsWhileABoxIsOpen()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The questions of this test go to this object, so the answer is queued here and the count
    // read from here, not from fx.ui().
    ShowingUi ui;
    QString whileAsked;
    // The caption has to be copied while the box is open, as it is cleared again once the answer
    // is in.
    ui.whileOpen = [&] { whileAsked = f.pnlStatus->Caption(); };
    ui.answerMessage(mrNo);
    // The pointer onto the Exit button; the box coming up is no leaving of it.
    QCursor::setPos(f.btnExit->mapToGlobal(f.btnExit->rect().center()));
    // The move of the real pointer arrives as an event, so the test waits until the button knows
    // that it is under the pointer.
    QTRY_VERIFY(f.btnExit->underMouse());
    QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" Exit Quillary"));
    QTest::mouseClick(f.btnExit, Qt::LeftButton);
    QCOMPARE(ui.messages.size(), 1);
    // The exit text replaces the button's hint while the question is open.
    QCOMPARE(whileAsked, QStringLiteral(" Exiting Quillary..."));
    QCOMPARE(f.pnlStatus->Caption(), QString());
    // Back in the main window with the pointer still on the button: the panel stays empty,
    // also through the Enter that a window system gives the button as the box goes.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.pnlStatus->Caption(), QString());
    const QPoint at = f.btnExit->rect().center();
    // An enter event carries the same point three times: in the button, in its window and on the
    // screen.
    QEnterEvent enter(at, f.btnExit->mapTo(&f, at), f.btnExit->mapToGlobal(at));
    QApplication::sendEvent(f.btnExit, &enter);
    QCOMPARE(f.pnlStatus->Caption(), QString());
    // Off the button and back onto it, the hint shows again.
    QTest::mouseMove(f.pnlDate);
    QTest::mouseMove(f.btnExit);
    // The detour over the date panel matters: the Enter sent just before, without leaving the
    // button first, brought no hint.
    QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" Exit Quillary"));
}

namespace {
// The pointer onto a control of another window. Offscreen, a move into another window brings
// no Enter of its own, so the control is given the one the window system would send.
void pointerOnto(QWidget *control)
{
    // The centre is given in the control's own coordinates and is mapped to its window and to the
    // screen for the two events below.
    const QPoint at = control->rect().center();
    QTest::mouseMove(control->window()->windowHandle(), control->mapTo(control->window(), at));
    QEnterEvent enter(at, control->mapTo(control->window(), at), control->mapToGlobal(at));
    QApplication::sendEvent(control, &enter);
}
} // namespace

void tst_mainwindow::dialogHintLeavesWithTheDialog()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    QCursor::setPos(f.frameGeometry().bottomRight() + QPoint(500, 300)); // off every window
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QString shown;
    // The handler does its work while the dialog is open; the hint is copied there, because it
    // goes when the dialog does.
    fx.ui().onModal([&](QDialog &dlg) {
        // The cast is unchecked and holds only because the New command opens this type of dialog;
        // the name compared after the command confirms it.
        auto &d = static_cast<TfrmToDoList &>(dlg);
        // Beside the main window, so that the pointer leaves the program's windows with it.
        d.move(f.frameGeometry().topRight() + QPoint(40, 0));
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        pointerOnto(d.btnCancel);
        shown = f.pnlStatus->Caption();
        // The click closes the dialog with the pointer still on its button, so no ordinary leaving
        // of the button comes before the close.
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    });
    f.mniToDoNew->trigger();
    QCOMPARE(fx.ui().modalDialogs, QStringList{QStringLiteral("frmToDoList")});
    QCOMPARE(shown, QStringLiteral(" Exit/Cancel To Do Items"));
    // The dialog's hint gives way to a lone blank, as over a place with no hint, and does not stay
    // behind in the main window.
    QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" "));
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" "));
    // The pointer then on a control with a hint shows that hint.
    QTest::mouseMove(f.btnToDoNew);
    QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" New To Do Item..."));
}

// The journal button's hint goes when the editor comes up over its blocked window; in the
// editor a place with no hint shows a lone blank, reached directly or through a button.
void tst_mainwindow::hintFollowsThePointerIntoTheEditor()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCursor::setPos(f.btnJournal->mapToGlobal(f.btnJournal->rect().center()));
    QTRY_VERIFY(f.btnJournal->underMouse());
    QCOMPARE(f.pnlStatus->Caption(), QStringLiteral(" Daily Journal..."));
    // Collects four captions in order: after the blocked window is activated, on the memo, on the
    // Save button, and on the memo again.
    QStringList shown;
    fx.ui().onModal([&](QDialog &d) {
        d.move(f.frameGeometry().topRight() + QPoint(40, 0));
        d.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &d);
        // The blocked window activated by a window system all the same gives no hint either.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        shown << f.pnlStatus->Caption();
        auto *memo = d.findChild<QPlainTextEdit *>(QStringLiteral("mmoMemo"));
        auto *save = d.findChild<QToolButton *>(QStringLiteral("btnSave"));
        QVERIFY(memo && save);
        // The viewport is the part of the text editor that lies under the pointer, so the event
        // goes there and not to the editor around it.
        pointerOnto(memo->viewport());
        shown << f.pnlStatus->Caption();
        pointerOnto(save);
        shown << f.pnlStatus->Caption();
        // Sent by hand, as pointerOnto() sends only the Enter and the button must see the pointer
        // leave.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(save, &leave);
        pointerOnto(memo->viewport());
        shown << f.pnlStatus->Caption();
    });
    QTest::mouseClick(f.btnJournal, Qt::LeftButton);
    QCOMPARE(fx.ui().modalDialogs, QStringList{QStringLiteral("frmEdit")});
    // Guards the indexing below: a check that fails inside the handler ends only the handler and
    // leaves the list short.
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0], QStringLiteral(" "));
    QCOMPARE(shown[1], QStringLiteral(" "));
    QVERIFY(shown[2].size() > 1); // the Save button's own hint
    QCOMPARE(shown[3], QStringLiteral(" "));

    // A message box changes none of this: " Exiting Quillary..." stays while it is open,
    // also with the pointer on its buttons.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    ShowingUi ui;
    QString whileAsked;
    ui.whileOpen = [&] {
        // The box is a local of ShowingUi::messageBox, so the test can get at it only as the
        // active modal window.
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        // Each button of the box gets the pointer in turn, and the caption is read after the last
        // of them.
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
            pointerOnto(b);
        whileAsked = f.pnlStatus->Caption();
    };
    ui.answerMessage(mrNo);
    QTest::mouseClick(f.btnExit, Qt::LeftButton);
    QCOMPARE(whileAsked, QStringLiteral(" Exiting Quillary..."));
}

void tst_mainwindow::buttonHintsToggle()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    QVERIFY(f.mniButtonHints->isChecked());
    QVERIFY(Application->ShowHint());
    f.mniButtonHints->trigger();
    QVERIFY(!f.mniButtonHints->isChecked());
    // The item's own hint names what the next click will do, so it changes with each toggle.
    QCOMPARE(f.mniButtonHints->statusTip(), QStringLiteral("Turn button hints on"));
    QVERIFY(!Application->ShowHint());
    // No tooltip event gets through while the hints are off.
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), f.btnJournal->mapToGlobal(QPoint(5, 5)));
    // True from the event filter means that the event stops there and no tooltip appears. The
    // filter is called directly, so the result does not depend on the tooltip's delay.
    QVERIFY(Application->eventFilter(f.btnJournal, &tip));
    f.mniButtonHints->trigger();
    QVERIFY(f.mniButtonHints->isChecked());
    QCOMPARE(f.mniButtonHints->statusTip(), QStringLiteral("Turn button hints off"));
    QVERIFY(Application->ShowHint());
    // The very same event now passes, so it was the setting that held it back before.
    QVERIFY(!Application->eventFilter(f.btnJournal, &tip));
}

void tst_mainwindow::journalCommandSetsFileName()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    // Format 1 is set beforehand to show that the command works from any format and leaves the
    // calendar in format 0.
    f.calMain->SetDateFormat(1);
    QTest::mouseClick(f.btnJournal, Qt::LeftButton);
    // The file name is the Julian day number of the selected day: May 26, 1997 is day 2450595.
    QCOMPARE(JournalFile, QStringLiteral("2450595.txt"));
    QCOMPARE(f.calMain->DateFormat(), 0);
}

void tst_mainwindow::calendarClickFocusesAppointments()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The handler is called directly, with the calendar as its sender; the focus is waited for, as
    // it may move only once events run.
    f.calMainClick(f.calMain);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.lstAppts));
}

void tst_mainwindow::firstFocusInAppointments()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Nobody has clicked yet: the start itself must put the focus into the appointments.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.lstAppts));
    // Right moves no day; a character opens a new appointment.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // In the calendar the same key would move the day, so an unchanged date shows that the key
    // stayed in the list.
    QCOMPARE(f.calMain->Date(), QDate(1997, 5, 26));
    // The handler does nothing, as only the opening of the dialog counts here.
    fx.ui().onModal([](QDialog &) {});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(fx.ui().modalDialogs, QStringList{QStringLiteral("frmApptItem")});
    // Tab walks the appointments, the to-do items, the calendar and back.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.lstAppts));
    QTest::keyClick(f.lstAppts, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.lstToDoList));
    QTest::keyClick(f.lstToDoList, Qt::Key_Tab);
    // Any widget inside the calendar will do, since the calendar passes the focus on to one of its
    // parts.
    QVERIFY(f.calMain->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.lstAppts));
}

void tst_mainwindow::oneClickOneRefill_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // The day is cut to the length of the new month: May 31 becomes June 30. In the next row
    // January has 31 days, so the day stays and the year changes.
    QTest::newRow("next month") << "next" << QDate(1997, 5, 31) << QDate(1997, 6, 30);
    QTest::newRow("next month, next year") << "next" << QDate(1997, 12, 31) << QDate(1998, 1, 31);
    // The Down key moves one week: May 30 plus 7 days is June 6, which also turns the page to the
    // next month.
    QTest::newRow("day of the next month") << "key" << QDate(1997, 5, 30) << QDate(1997, 6, 6);
    // Here day and year change and in the row after it day and month, so a calendar that is set
    // part by part would pass through days in between.
    QTest::newRow("today, another year") << "today" << QDate(1997, 5, 26) << QDate(2026, 12, 31);
    QTest::newRow("today, same year") << "today" << QDate(2026, 11, 30) << QDate(2026, 12, 31);
}

// One move of the day by the user refills the day view once: with the appointment file
// gone, one report of it.
void tst_mainwindow::oneClickOneRefill()
{
    QFETCH(QString, how);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    // The start day is set while the file still exists, so the refills caused by this step report
    // nothing.
    fx.selectDay(start);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Only the rows that use the Today button depend on this clock.
    Clock::SetNowSource([] { return QDateTime(QDate(2026, 12, 31), QTime(9, 0)); });
    // From now on each refill fails with a message, which turns the number of messages into the
    // number of refills.
    QVERIFY(QFile::remove(fx.path(kAppt)));
    QCOMPARE(fx.ui().messages.size(), 0);
    if (how == QLatin1String("next")) {
        // This name and the view's name below belong to the parts inside Qt's own calendar widget;
        // a null result is caught by the check that follows.
        auto *next = f.calMain->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"));
        QVERIFY(next);
        QTest::mouseClick(next, Qt::LeftButton);
    } else if (how == QLatin1String("key")) {
        QWidget *view = f.calMain->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(view);
        QTest::keyClick(view, Qt::Key_Down);
    } else {
        QTest::mouseClick(f.btnToday, Qt::LeftButton);
    }
    QCOMPARE(f.calMain->Date(), end);
    // One message means one refill. Setting year, month and day with a refill after each would
    // give more.
    QCOMPARE(fx.ui().messages.size(), 1);
    QCOMPARE(fx.ui().lastText(), QStringLiteral("File not found."));
    // The date panel shows the new day although the refill failed, so it does not wait for the
    // lists.
    QCOMPARE(f.pnlDate->Caption(), FormatLongDate(DateSerial(end)));
}

void tst_mainwindow::helpCommands()
{
    MainWindowFixture fx;
    // The smallest useful help text: one topic with its id and title, marked as the contents page
    // and given a keyword.
    fx.write(QStringLiteral("Quillo3x.hlp"), "#topic start | Using Quillary\n#contents\n#keywords calendar\nPick a day.\n");
    TfrmMain &f = fx.create();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // F1 is pressed inside a list to show that the shortcut works wherever the focus is in the
    // window.
    f.lstToDoList->setFocus();
    QTest::keyClick(f.lstToDoList, Qt::Key_F1);
    HelpViewer *v = HelpViewer::instance();
    // The viewer is not modal, so the menu commands below can be used while it is open.
    QVERIFY(v && v->isVisible() && !v->isModal());
    QCOMPARE(v->fileName(), fx.path(QStringLiteral("Quillo3x.hlp")));
    QCOMPARE(v->currentTopicId(), QStringLiteral("start"));
    f.mniSearchHelp->trigger();
    QVERIFY(v->isSearchShown());
    // The search opens with an empty field, whatever had the focus in the main window.
    QCOMPARE(v->searchText(), QString());
    f.mniHowtoUseHelp->trigger();
    QVERIFY(v->isHelpOnHelpShown());
    QVERIFY(fx.ui().messages.isEmpty());
    // A confirmed exit closes the viewer.
    fx.ui().answerMessage(mrYes);
    f.mniExit->trigger();
    // The viewer is a window apart from the main one; left open, it could keep the program running
    // after the exit.
    QVERIFY(!HelpViewer::instance());
}

void tst_mainwindow::readOnlyDataFile()
{
    MainWindowFixture fx;
    const QByteArray todo = Bytes::toDo(0, "1", QDate(1997, 5, 26), "Task");
    fx.write(kToDo, todo);
    ReadOnlyGuard ro(fx.path(kToDo));
    // If the file could still be written, the checks below would prove nothing, so the guard's
    // success is tested first.
    QVERIFY(ro.ok());
    TfrmMain &f = fx.create();
    // Start-up fails on a file that can be read but not written: the program opens its data for
    // both. The window still comes up.
    ExpectDefaultOkBox(fx.ui(), QStringLiteral("File access denied."));
    QVERIFY(f.isVisible());
    QCOMPARE(fx.read(kToDo), todo);
}

void tst_mainwindow::fragmentStopsRefill()
{
    MainWindowFixture fx;
    const QDate d(1997, 5, 26);
    // Two whole records and then 12 stray bytes, the start of a third record that is never
    // completed.
    fx.write(kAppt, Bytes::appt(0, d, "First", "09:00 am", "A") + Bytes::appt(1, d, "Second", "10:00 am", "A") +
                        QByteArray(12, 'f'));
    fx.write(kToDo, Bytes::toDo(0, "1", d, "Task"));
    TfrmMain &f = fx.create();
    // The refill reads record by record and meets the short one only after both whole records.
    ExpectDefaultOkBox(fx.ui(), QStringLiteral("Read beyond end of file."));
    // The list being filled keeps what it had; the to-do list was not reached.
    QCOMPARE(fx.apptShown(), (QStringList{head(" A 09:00 am First"), head(" A 10:00 am Second")}));
    // The appointments are filled first, so their error ends the refill before the to-do list gets
    // its turn, although its file is in order.
    QCOMPARE(f.lstToDoList->count(), 0);
    QCOMPARE(f.pnlDate->Caption(), QStringLiteral("May 26, 1997"));
    // An appointment record has 329 bytes, so the size stays 2 * 329 + 12 = 670: the fragment is
    // neither cut off nor filled up.
    QCOMPARE(fx.read(kAppt).size(), 2 * 329 + 12);
}

void tst_mainwindow::unwritableProgramDirectory()
{
    MainWindowFixture fx;
    // Here it is the directory that refuses changes: no file can be made in it, and both data
    // files still have to be made.
    ReadOnlyGuard ro(fx.dir());
    QVERIFY(ro.ok());
    TfrmMain &f = fx.create();
    ExpectDefaultOkBox(fx.ui(), QStringLiteral("File access denied."));
    QVERIFY(f.isVisible());
    // The window is up, but there is no data file behind it.
    QVERIFY(!QFileInfo::exists(fx.path(kToDo)));
}

void tst_mainwindow::missingWorkingDirectoryStopsStartUp()
{
    // The program's directory, and with it the working directory, is gone.
    MainWindowFixture fx;
    // The folder "gone" is never made, so the change into the program's directory fails, and that
    // is one of the first steps of the start.
    fx.application().SetExeName(fx.path(QStringLiteral("gone/QUILLO")));
    TfrmMain &f = fx.create();
    ExpectDefaultOkBox(fx.ui(), QStringLiteral("Invalid filename."));
    QVERIFY(f.isVisible());
    // The remaining steps were skipped: no hints, no help file, no data files, no day shown.
    Application->SetHint(QStringLiteral("Daily Journal..."));
    // The hint does not reach the panel, so the step that links the two was skipped.
    QCOMPARE(f.pnlStatus->Caption(), QString());
    QCOMPARE(Application->HelpFile, QString());
    // The panel still has its own name as its caption, which is what it holds until a day is
    // shown.
    QCOMPARE(f.pnlDate->Caption(), QStringLiteral("pnlDate"));
    // The file variables were never given a name, which is what the later refill runs into.
    QVERIFY(!ToDoFile.isBound() && !ApptFile.isBound());
    // A later refill meets the unbound files.
    fx.selectDay(QDate(1997, 5, 27));
    ExpectDefaultOkBox(fx.ui(), QStringLiteral("I/O error 102."));
    // One message from the start and one from the refill: the error ends the refill at the first
    // file, with no second report for the other.
    QCOMPARE(fx.ui().messages.size(), 2);
}

void tst_mainwindow::listsHideRecordNumbers()
{
    MainWindowFixture fx;
    const QDate d(1997, 5, 26);
    // A one-letter title puts the record number nearest to sight.
    fx.write(kToDo, Bytes::toDo(0, "1", d, "Pay the electricity bill before Friday") + Bytes::toDo(1, "T", d, "M") +
                        Bytes::toDo(32767, "2", d, "i"));
    // Both lists get a title of a single narrow letter, the shortest row that can occur with a
    // title.
    fx.write(kAppt, Bytes::appt(0, d, "Dentist", "09:30 am", "A") + Bytes::appt(1, d, "i", "02:00 pm", "X"));
    TfrmMain &f = fx.create();
    // Row positions and the list's width are final only once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // An optional picture of the window for a person to look at: the variable holds the file to
    // write, and without it nothing is saved.
    const QString out = qEnvironmentVariable("QUILLARY_GRAB");
    if (!out.isEmpty())
        f.grab().save(out);
    for (QListWidget *list : {f.lstToDoList, f.lstAppts}) {
        // Makes sure that the loop below has rows to check; over an empty list it would pass
        // without testing anything.
        QVERIFY(list->count() >= 2);
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        const QFontMetrics fm(list->font());
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            // The number is the part behind the last blank. Cutting it off leaves the title with
            // all the blanks that follow it: from a row ending in 32767, five characters go.
            const QString shown = text.left(text.size() - text.section(QLatin1Char(' '), -1).size());
            // Where the number's first digit would be drawn lies beyond the list's visible width.
            const int numberAt = list->visualItemRect(list->item(i)).left() + fm.horizontalAdvance(shown);
            // The width depends on the list's font, so this fails if the font gets narrower, the
            // list wider or the run of blanks shorter.
            QVERIFY2(numberAt > list->viewport()->width(), qPrintable(text.simplified()));
        }
    }
}

// The program itself, not a test's window: a write past the file-size limit must fail and be
// reported, not end the program, so the program ignores the limit's signal from its start.
void tst_mainwindow::programOutlivesFileSizeLimit()
{
    // The program is expected in the same folder as the test; without it the test is skipped and
    // does not fail.
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/QUILLO");
    if (!QFileInfo::exists(built))
        QSKIP("the program is not built beside the tests");
    ProgramDir dir; // a directory of its own for the files the program makes at its start
    const QString program = dir.path(QStringLiteral("QUILLO"));
    // The program makes its files beside itself, so it runs from a copy and leaves the build
    // folder as it was.
    QVERIFY(QFile::copy(built, program));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program's window needs no display with this platform plugin.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    // An ignored signal stays ignored across the start of a program: the program starts
    // with the default, whatever this test process does with it.
    run.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
    run.start(program, {});
    QVERIFY(run.waitForStarted());
    // A failed check returns from the function at once; the guard still ends the program, and
    // waits for it, before the QProcess and the directory go.
    const auto stop = qScopeGuard([&run] {
        run.kill();
        run.waitForFinished();
    });
    // Asks the kernel which signals the running program ignores. False also stands for "not yet",
    // as the caller asks again until its time is up.
    const auto ignoresIt = [&] {
        QFile status(QStringLiteral("/proc/%1/status").arg(run.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        // Between fork and exec the new process still has this test's name, and its signal state
        // says nothing about the program. The Name line comes before the SigIgn line, so the mask
        // counts only once the name is right.
        bool sawName = false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                sawName = line.contains("QUILLO");
            // The mask is hexadecimal with bit n - 1 standing for signal n. Where SIGXFSZ is 25,
            // that is bit 24, so a mask of 0000000001000000 counts as ignored. The 7 skips the
            // label "SigIgn:".
            if (sawName && line.startsWith("SigIgn:"))
                return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1) != 0;
        }
        return false;
    };
    // Until the program has started its window: by then it has set its signals up.
    QTRY_VERIFY_WITH_TIMEOUT(ignoresIt() && QFileInfo::exists(dir.path(QStringLiteral("ToDoList.dat"))), 10000);
}

// Every file of the program lies in its own folder, whose name is no text: the data files,
// the backup files, the settings and the journal; nothing goes anywhere else.
void tst_mainwindow::programDirectoryNamedInBytes()
{
    MainWindowFixture fx;
    // Put together as bytes from the start: a QString could not carry the last two bytes of the
    // name and give them back unchanged.
    const QByteArray dir = QFile::encodeName(fx.dir()) + '/' + kNotUtf8;
    QCOMPARE(::mkdir(dir.constData(), 0755), 0);
    // The program has made this folder its working directory, so the process steps out of it
    // before the tree is removed. The guard runs before the fixture goes, as it was made later.
    const auto removeIt = qScopeGuard([&] {
        QDir::setCurrent(QDir::tempPath());
        RemoveTree(dir);
    });
    const QDate d(1997, 5, 26);
    QVERIFY(writeAt(dir + "/ToDoList.dat", Bytes::toDo(0, "1", d, "Named in bytes")));
    fx.application().SetExePath(dir + "/QUILLO");
    TfrmMain &f = fx.create();
    QCOMPARE(fx.ui().messages.size(), 0);
    QCOMPARE(fx.toDoShown(), QStringList{head(" 1 Named in bytes")});
    // An empty array and not "<missing>": the appointment file was made, in this folder, with no
    // records.
    QCOMPARE(readAt(dir + "/ApptList.dat"), QByteArray());
    QCOMPARE(currentDirectory(), dir); // the working directory: the program's, as nothing is stored

    f.mniBackup->trigger();
    QCOMPARE(fx.ui().messages.last().caption, QStringLiteral("Information"));
    // The backup is a copy of the data file, byte for byte.
    QCOMPARE(readAt(dir + "/ToDoList.bak"), Bytes::toDo(0, "1", d, "Named in bytes"));

    // Set before the editor is made, as the editor takes its file from this global. The journal
    // command is passed by, so the name is free to choose.
    JournalFile = QStringLiteral("05261997.txt");
    {
        // The block ends the editor's life before the main window, its parent, is closed.
        TfrmEdit editor(&f);
        editor.show();
        editor.mmoMemo->setPlainText(QStringLiteral("a day"));
        editor.mniSave->trigger();
    }
    // The text had no line end; the saved file has one after its last line, as carriage return and
    // line feed.
    QCOMPARE(readAt(dir + "/Journal/05261997.txt"), QByteArray("a day\r\n"));

    fx.ui().answerMessage(mrYes);
    f.close();
    // Two in all: the report of the backup and the exit question. Saving the journal and the
    // settings added none.
    QCOMPARE(fx.ui().messages.size(), 2);
    // The directory is stored empty, which the next start reads as the program's directory.
    const QByteArray ini = readAt(dir + "/Quillary.ini");
    QVERIFY2(ini.contains("[REGISTRATION]\r\nInitial Directory=\r\n"), ini.constData());
    // The folder above holds nothing else, so no file went to a neighbouring place under a changed
    // name.
    QCOMPARE(entriesAt(QFile::encodeName(fx.dir())), QList<QByteArray>{kNotUtf8});
    // The complete list in byte order; a file left over or one too few both fail here.
    QCOMPARE(entriesAt(dir), (QList<QByteArray>{"ApptList.bak", "ApptList.dat", "Journal", "Quillary.ini",
                                                "ToDoList.bak", "ToDoList.dat"}));

    TfrmMain &again = fx.restart();
    // The count is back at zero after the restart, so it speaks for the second start alone.
    QCOMPARE(fx.ui().messages.size(), 0);
    // The guard has not run yet, so this second window finds its folder from the stored empty
    // setting, which must lead back to the program's own.
    QCOMPARE(currentDirectory(), dir);
    QCOMPARE(again.lstToDoList->count(), 1);
}

// A program directory that cannot be reached under any name: one message, and no file is read,
// made or written anywhere, at the start or at the exit.
void tst_mainwindow::unreachableProgramDirectory()
{
    MainWindowFixture fx;
    // A file made under a bare name would land in the working directory, so that is set to a
    // folder which is known to be empty and is checked at the end.
    QVERIFY(QDir::setCurrent(fx.dir()));
    // Taken before the start, as the root may hold such names for other reasons.
    const QStringList rootBefore = programFilesInRoot();
    fx.application().SetExePath("/nonexistent-quillary/" + kNotUtf8 + "/QUILLO");
    TfrmMain &f = fx.create();
    // Each of the two bytes that are no UTF-8 shows as one replacement character, so the message
    // can name the folder although its name is no text.
    ExpectDefaultOkBox(fx.ui(), QStringLiteral("Cannot open the program's directory /nonexistent-quillary/Qu") +
                                    QString(2, QChar(0xFFFD)) + QLatin1Char('.'));
    QVERIFY(!ToDoFile.isBound() && !ApptFile.isBound());
    // The failed start must leave the working directory where it was.
    QCOMPARE(QDir::currentPath(), fx.dir());
    // Turns null when the window is destroyed. That may happen some time after close() returns, so
    // the check below waits for it.
    QPointer<TfrmMain> alive(&f);
    fx.ui().answerMessage(mrYes);
    f.close();
    // The start's message and the exit question: with no folder to write to, the exit tries no
    // settings file and reports nothing more.
    QCOMPARE(fx.ui().messages.size(), 2);
    QTRY_VERIFY(!alive); // the exit goes through
    QCOMPARE(entriesAt(QFile::encodeName(fx.dir())), QList<QByteArray>());
    QCOMPARE(programFilesInRoot(), rootBefore);
}

// The program itself, started through a link from a folder whose name is no text: it finds its
// own folder from the system's record of it and makes its files there.
void tst_mainwindow::programRunsFromFolderNamedInBytes()
{
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/QUILLO");
    if (!QFileInfo::exists(built))
        QSKIP("the program is not built beside the tests");
    ProgramDir top;
    const QByteArray dir = QFile::encodeName(top.dir()) + '/' + kNotUtf8;
    QCOMPARE(::mkdir(dir.constData(), 0755), 0);
    const auto removeIt = qScopeGuard([&] { RemoveTree(dir); });
    QFile program(built);
    QVERIFY(program.open(QIODevice::ReadOnly));
    // Written through the byte helper, as the target has no text name, and with mode 0755 so that
    // it can be run.
    QVERIFY(writeAt(dir + "/QUILLO", program.readAll(), 0755));
    const QString link = top.path(QStringLiteral("QUILLO"));
    // The link lies one folder above the program. A program that trusted the path it was started
    // by would make its files beside the link.
    QCOMPARE(::symlink((dir + "/QUILLO").constData(), QFile::encodeName(link).constData()), 0);
    const QStringList rootBefore = programFilesInRoot();

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    // The working directory is a third place, so the program's folder, the link's folder and this
    // one can be told apart.
    run.setWorkingDirectory(QDir::tempPath());
    run.start(link, {});
    QVERIFY(run.waitForStarted());
    const auto stop = qScopeGuard([&run] {
        run.kill();
        run.waitForFinished();
    });
    // The files may take a moment to appear, as the program runs on its own; the appointment file
    // is waited for too, so that both exist before the folders are looked at.
    QTRY_VERIFY_WITH_TIMEOUT(existsAt(dir + "/ToDoList.dat") && existsAt(dir + "/ApptList.dat"), 10000);
    // Beside the link there is only the program's folder. "QUILLO" sorts first, because a capital
    // U has a lower byte value than a small u.
    QCOMPARE(entriesAt(QFile::encodeName(top.dir())), (QList<QByteArray>{"QUILLO", kNotUtf8}));
    QCOMPARE(programFilesInRoot(), rootBefore);
    // Its working directory, with no setting stored, is its own folder.
    char cwd[4096];
    // readlink puts no zero byte at the end, so the length comes from its result; a failure gives
    // an empty array, which cannot equal the folder.
    const ssize_t n = ::readlink(QFile::encodeName(QStringLiteral("/proc/%1/cwd").arg(run.processId())).constData(), cwd,
                                 sizeof cwd);
    QCOMPARE(QByteArray(cwd, n > 0 ? int(n) : 0), dir);
}

// Makes the main function with a QApplication, which the widgets need. The moc output is included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
