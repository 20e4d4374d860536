// The main window's Done and Delete commands, the list keys and the commands run with
// no selection, read back from the data files' bytes.
#include "app/Globals.h"
#include "app/ItemFiles.h"
#include "app/dialogs/fmApptIt.h"
#include "app/dialogs/fmToDo.h"
#include "app/fmMain.h"
#include "platform/Application.h"
#include "platform/RadioGroup.h"
#include "platform/ScriptedUi.h"
#include "platform/TabbedNotebook.h"
#include "support/Checks.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
// Records have a fixed size, 319 bytes in the to-do file and 329 in the appointment file, so
// record n starts at n times that size. The expected bytes in the tests are built from these
// offsets and have to follow any change to a record's layout.
const QString kToDo = QStringLiteral("ToDoList.dat");
const QString kAppt = QStringLiteral("ApptList.dat");
// Records with this date are expected in the lists straight after create(), with no selectDay()
// call, so it has to match the day on which the main window opens.
const QDate kDay(1997, 5, 26);

// Picks the control by list and command, then fires it. A disabled button ignores the click and a
// disabled action ignores trigger(), so an item has to be selected first or nothing runs. A value
// of how other than button or menu takes the pop-up item.
void run(TfrmMain &f, bool toDo, const QString &how, bool done)
{
    if (how == QLatin1String("button"))
        QTest::mouseClick(done ? (toDo ? f.btnToDoDone : f.btnApptDone) : (toDo ? f.btnToDoDelete : f.btnApptDelete),
                          Qt::LeftButton);
    else if (how == QLatin1String("menu"))
        (done ? (toDo ? f.mniToDoDone : f.mniApptDone) : (toDo ? f.mniToDoDelete : f.mniApptDelete))->trigger();
    else
        (done ? (toDo ? f.puiToDoDone : f.puiApptDone) : (toDo ? f.puiToDoDelete : f.puiApptDelete))->trigger();
}

// The item commands of a list (Edit, Notes, Done, Delete) that are enabled: buttons, menu and pop-up items.
QStringList enabledCommands(TfrmMain &f, bool toDo)
{
    // Object names are collected instead of a count, so a failed comparison shows which command
    // was still on. With everything enabled there are 12 entries: 4 buttons, 4 menu items and 4
    // pop-up items.
    QStringList on;
    const QList<QToolButton *> buttons = toDo ? QList<QToolButton *>{f.btnToDoEdit, f.btnToDoNotes, f.btnToDoDone, f.btnToDoDelete}
                                              : QList<QToolButton *>{f.btnApptEdit, f.btnApptNotes, f.btnApptDone, f.btnApptDelete};
    const QList<QAction *> actions =
        toDo ? QList<QAction *>{f.mniToDoEdit, f.mniToDoNotes, f.mniToDoDone, f.mniToDoDelete,
                                f.puiToDoEdit, f.puiToDoNotes, f.puiToDoDone, f.puiToDoDelete}
             : QList<QAction *>{f.mniApptEdit, f.mniApptNotes, f.mniApptDone, f.mniApptDelete,
                                f.puiApptEdit, f.puiApptNotes, f.puiApptDone, f.puiApptDelete};
    for (QToolButton *b : buttons) {
        if (b->isEnabled())
            on << b->objectName();
    }
    for (QAction *a : actions) {
        if (a->isEnabled())
            on << a->objectName();
    }
    return on;
}

} // namespace

// Qt Test runs each private slot as a test and fills its rows from the slot of the same name
// ending in _data. Each row builds its own MainWindowFixture, but the item buffers, the file
// objects and the page numbers are globals that outlive a row.
class tst_itemcommands : public QObject {
    Q_OBJECT
private slots:
    void toDoDoneMovesToSelectedDay_data();
    void toDoDoneMovesToSelectedDay();
    void apptDoneKeepsItsDay_data();
    void apptDoneKeepsItsDay();
    void deleteEmptiesOnlyTheCode_data();
    void deleteEmptiesOnlyTheCode();
    void doneAndDeleteFailures_data();
    void doneAndDeleteFailures();
    void noSelection_data();
    void noSelection();
    void onlyKeysThatGiveACharacterRunTheCommand_data();
    void onlyKeysThatGiveACharacterRunTheCommand();
    void keyWithSelectionRereadsAndEdits_data();
    void keyWithSelectionRereadsAndEdits();
    void failedSelectionReadDisablesCommands_data();
    void failedSelectionReadDisablesCommands();
};

void tst_itemcommands::toDoDoneMovesToSelectedDay_data()
{
    QTest::addColumn<QString>("how");
    // The codes are streamed as QByteArray because a plain literal would be stored as a QString,
    // which does not match this column's type.
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("button, open item") << "button" << QByteArray("3");
    QTest::newRow("menu, telephone") << "menu" << QByteArray("T");
    QTest::newRow("popup, already done") << "popup" << QByteArray("X");
}

// Done on a to-do item has to write two things into its record: the code X and the day selected in
// the window. The row that is already done goes through the same path.
void tst_itemcommands::toDoDoneMovesToSelectedDay()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, code);
    MainWindowFixture fx;
    const QDate started(1997, 5, 20);
    // An open item started on 20 May is still listed on the 24th, so it can be finished there. A
    // done item is listed only on its own date, so the X row has to select the 20th to find it.
    const QDate shownOn = code == "X" ? started : QDate(1997, 5, 24);
    const QByteArray before = Bytes::toDo(0, "1", started, "Other") + Bytes::toDo(1, code, started, "Tax", "forms");
    fx.write(kToDo, before);
    TfrmMain &f = fx.create();
    // The day is selected before the click, since Done stamps the day that is showing and a change
    // of day lists the items anew.
    fx.selectDay(shownOn);
    // The row is looked up by its listed text, since the list position need not equal the record
    // number. The target is record 1, so writing to record 0 by mistake would show up in the
    // bytes.
    ClickItem(f.lstToDoList, fx.toDoShown().indexOf(QStringLiteral(" %1 Tax").arg(QLatin1String(code))));
    run(f, true, how, true);
    QCOMPARE(fx.ui().messages.size(), 0);
    const QByteArray after = fx.read(kToDo);
    QByteArray expected = before;
    // The code is a length byte followed by one character, at offsets 2 and 3 of the record. For
    // record 1 that is bytes 321 and 322 of the file.
    expected.replace(319 + 2, 2, QByteArray("\x01X"));
    // The date is an 8-byte real at offset 4, here bytes 323 to 330. For the open items it changes
    // from 20 May to 24 May; for the X row it stays the 20th.
    expected.replace(319 + 4, 8, Bytes::real(Bytes::dayNumber(shownOn)));
    // The whole file is compared, so a stray change to the other record or to the title and notes
    // fails too.
    QCOMPARE(after, expected);
    // Refreshed: no selection, commands off; the item is listed done on that day only.
    QVERIFY(f.lstToDoList->selectedItems().isEmpty());
    // This label carries the selected record's number; empty means that no record is selected.
    QCOMPARE(f.lblNumber->text(), QString());
    QVERIFY(!f.btnToDoDone->isEnabled());
    QVERIFY(fx.toDoShown().contains(QStringLiteral(" X Tax")));
    fx.selectDay(shownOn.addDays(-1));
    // The day before is the 23rd for the open items. They had been running since the 20th, so
    // finding them gone here shows that the start date was replaced and not only the code.
    QVERIFY(!fx.toDoShown().contains(QStringLiteral(" X Tax")) && !fx.toDoShown().contains(QStringLiteral(" 3 Tax")));
    fx.selectDay(shownOn.addDays(1));
    // The strings are joined because contains() on a list matches whole entries only, and the
    // title must not appear here under whatever code.
    QVERIFY(!fx.toDoShown().join(QString()).contains(QStringLiteral("Tax")));
}

void tst_itemcommands::apptDoneKeepsItsDay_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("button") << "button" << QByteArray("A");
    QTest::newRow("menu, already done") << "menu" << QByteArray("X");
    QTest::newRow("popup") << "popup" << QByteArray("A");
}

// Unlike a to-do item, a finished appointment keeps its date: only the status may change in the
// file.
void tst_itemcommands::apptDoneKeepsItsDay()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, status);
    MainWindowFixture fx;
    const QByteArray before = Bytes::appt(0, kDay, "Lunch", "12:00 pm", status, "Bob") +
                              Bytes::appt(1, kDay, "Late", "11:00 pm", "A");
    fx.write(kAppt, before);
    TfrmMain &f = fx.create();
    // Lunch is record 0 and the later appointment record 1, so the list order after Done can be
    // told apart from the order in the file.
    ClickItem(f.lstAppts, fx.apptShown().indexOf(QStringLiteral(" %1 12:00 pm Lunch").arg(QLatin1String(status))));
    // The label shows the record number padded with blanks on the left, here record 0. This
    // confirms that the click selected Lunch before the command runs.
    QCOMPARE(f.lblAppts->text(), QStringLiteral("       0"));
    run(f, false, how, true);
    QByteArray expected = before;
    // The status is the last field of the 329-byte record: its length byte is at 327 and its
    // character at 328. The date bytes are left as they were.
    expected.replace(327, 2, QByteArray("\x01X"));
    QCOMPARE(fx.read(kAppt), expected);
    // Listed again on its day, after the active ones.
    QCOMPARE(fx.apptShown(), (QStringList{" A 11:00 pm Late", " X 12:00 pm Lunch"}));
    QCOMPARE(f.lblAppts->text(), QString());
    QCOMPARE(fx.ui().messages.size(), 0);
}

void tst_itemcommands::deleteEmptiesOnlyTheCode_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<QString>("how");
    // Three ways of giving the command times two lists makes six rows. newRow() copies the name,
    // so the temporary string behind qPrintable() may go away afterwards.
    for (const char *how : {"button", "menu", "popup"}) {
        QTest::newRow(qPrintable(QStringLiteral("to-do %1").arg(QLatin1String(how)))) << true << QString::fromLatin1(how);
        QTest::newRow(qPrintable(QStringLiteral("appt %1").arg(QLatin1String(how)))) << false << QString::fromLatin1(how);
    }
}

// Delete does not shorten the file or move records. It blanks the code of one record, which then
// is no longer listed, while the record numbers of the others stay valid.
void tst_itemcommands::deleteEmptiesOnlyTheCode()
{
    QFETCH(bool, toDo);
    QFETCH(QString, how);
    MainWindowFixture fx;
    // The dropped record lies between two others, so damage to a neighbour on either side would be
    // seen.
    const QByteArray before = toDo ? Bytes::toDo(0, "1", kDay, "Keep") + Bytes::toDo(1, "2", kDay, "Drop", "notes") +
                                         Bytes::toDo(2, "3", kDay, "Keep too")
                                   : Bytes::appt(0, kDay, "Keep", "09:00 am", "A") +
                                         Bytes::appt(1, kDay, "Drop", "10:00 am", "A", "notes") +
                                         Bytes::appt(2, kDay, "Keep too", "11:00 am", "X");
    fx.write(toDo ? kToDo : kAppt, before);
    TfrmMain &f = fx.create();
    QListWidget *list = toDo ? f.lstToDoList : f.lstAppts;
    const QStringList shown = toDo ? fx.toDoShown() : fx.apptShown();
    ClickItem(list, shown.indexOf(toDo ? QStringLiteral(" 2 Drop") : QStringLiteral(" A 10:00 am Drop")));
    run(f, toDo, how, false);
    // Only the length byte of the code goes; the code's character stays behind it.
    QByteArray expected = before;
    // The length byte is at 319 + 2 = 321 for the to-do item and at 329 + 327 = 656 for the
    // appointment. Zero there makes the code an empty string.
    expected[toDo ? 319 + 2 : 329 + 327] = '\0';
    QCOMPARE(fx.read(toDo ? kToDo : kAppt), expected);
    QCOMPARE(toDo ? fx.toDoShown() : fx.apptShown(),
             toDo ? (QStringList{" 1 Keep", " 3 Keep too"}) : (QStringList{" A 09:00 am Keep", " X 11:00 am Keep too"}));
    QCOMPARE(fx.ui().messages.size(), 0);
}

void tst_itemcommands::doneAndDeleteFailures_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    for (bool toDo : {true, false}) {
        for (bool done : {true, false}) {
            const QString name = QStringLiteral("%1 %2 ").arg(toDo ? "to-do" : "appt", done ? "done" : "delete");
            for (const FileFault &f : FileFaults()) {
                // Only the faults marked as stopping an overwrite are used, because the commands
                // here write over a record that exists.
                if (f.stopsOverwrite)
                    QTest::newRow(qPrintable(name + f.row)) << toDo << done << f.fault << f.message;
            }
        }
    }
}

void tst_itemcommands::doneAndDeleteFailures()
{
    QFETCH(bool, toDo);
    QFETCH(bool, done);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    MainWindowFixture fx;
    const QString name = toDo ? kToDo : kAppt;
    const QByteArray before = toDo ? Bytes::toDo(0, "2", kDay, "Task") : Bytes::appt(0, kDay, "Meet", "01:00 pm", "A");
    fx.write(name, before);
    TfrmMain &f = fx.create();
    // The item is selected while the file is still good. This fills the buffer and enables the
    // button; with the fault in place first, run() would click a disabled button.
    ClickItem(toDo ? f.lstToDoList : f.lstAppts, 0);
    const QByteArray buffer = ItemBufferBytes(toDo);
    BrokenFile broken;
    BreakFile(fault, fx.path(name), broken);
    // A failed check inside the helper returns from the helper only, so the test has to stop here
    // itself.
    if (QTest::currentTestFailed())
        return;
    run(f, toDo, QStringLiteral("button"), done);
    ExpectDefaultOkBox(fx.ui(), message);
    QCOMPARE(fx.ui().messages.size(), 1);
    // Nothing else changed: the buffer, the selection and the commands stand, the file is closed.
    QCOMPARE(ItemBufferBytes(toDo), buffer);
    QCOMPARE((toDo ? f.lstToDoList : f.lstAppts)->selectedItems().size(), 1);
    QCOMPARE((toDo ? f.lblNumber : f.lblAppts)->text(), QStringLiteral("       0"));
    QVERIFY((toDo ? f.btnToDoDelete : f.btnApptDelete)->isEnabled());
    // The file objects are globals, so one left open after the error would carry over into the
    // next command and the next row.
    QVERIFY(!(toDo ? ToDoFile.isOpen() : ApptFile.isOpen()));
    broken.release();
    // A failed command must neither alter a read-only file nor create a missing one. The fault is
    // released first, and the other faults are checked only by the state above.
    if (fault == QLatin1String("read-only"))
        QCOMPARE(fx.read(name), before);
    else if (fault == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(fx.path(name)));
}

void tst_itemcommands::noSelection_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<QString>("command");
    for (const char *command : {"dblclick", "edit", "notes", "done", "delete"}) {
        QTest::newRow(qPrintable(QStringLiteral("to-do %1").arg(QLatin1String(command)))) << true << QString::fromLatin1(command);
        QTest::newRow(qPrintable(QStringLiteral("appt %1").arg(QLatin1String(command)))) << false << QString::fromLatin1(command);
    }
}

void tst_itemcommands::noSelection()
{
    QFETCH(bool, toDo);
    QFETCH(QString, command);
    MainWindowFixture fx;
    // The only record is dated the day after kDay, so the list is empty while the file still holds
    // a record 0 that a command could hit by mistake.
    const QByteArray before = toDo ? Bytes::toDo(0, "2", kDay.addDays(1), "Tomorrow")
                                   : Bytes::appt(0, kDay.addDays(1), "Tomorrow", "01:00 pm", "A");
    fx.write(toDo ? kToDo : kAppt, before);
    TfrmMain &f = fx.create();
    QListWidget *list = toDo ? f.lstToDoList : f.lstAppts;
    QCOMPARE(list->count(), 0);
    if (command == QLatin1String("dblclick")) {
        // The double click goes to the viewport, which is the widget that receives a list's mouse
        // events. With no items, the point lies on empty space.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    } else {
        // As the disabled commands would run, through the default handler.
        Guarded([&] {
            // The handlers are called directly because a click on a disabled button would never
            // reach them.
            if (command == QLatin1String("edit"))
                toDo ? f.btnToDoEditClick(nullptr) : f.btnApptEditClick(nullptr);
            else if (command == QLatin1String("notes"))
                toDo ? f.btnToDoNotesClick(nullptr) : f.btnApptNotesClick(nullptr);
            else if (command == QLatin1String("done"))
                toDo ? f.btnToDoDoneClick(nullptr) : f.btnApptDoneClick(nullptr);
            else
                toDo ? f.btnToDoDeleteClick(nullptr) : f.btnApptDeleteClick(nullptr);
        });
    }
    // The commands turn the number label's text into an integer. With no selection the text is
    // empty, so the conversion fails before a dialog opens or the file is written.
    ExpectDefaultOkBox(fx.ui(), QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(fx.ui().messages.size(), 1);
    QVERIFY(fx.ui().modalDialogs.isEmpty());
    QCOMPARE(fx.read(toDo ? kToDo : kAppt), before);
}

void tst_itemcommands::onlyKeysThatGiveACharacterRunTheCommand_data()
{
    // The key with the text and modifiers that X gives it.
    QTest::addColumn<int>("key");
    // The text is given apart from the key because it does not decide alone: some rows below carry
    // text and still must not run the command.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("runs");
    QTest::newRow("letter") << int(Qt::Key_Q) << "q" << 0 << true;
    QTest::newRow("capital") << int(Qt::Key_Q) << "Q" << int(Qt::ShiftModifier) << true;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << 0 << true;
    QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << 0 << true;
    QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << 0 << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << 0 << true;
    // Control characters count as characters. Ctrl+B gives code 2, as B is the second letter, and
    // runs the command just as Enter, Escape and Backspace do.
    QTest::newRow("ctrl+letter") << int(Qt::Key_B) << "\x02" << int(Qt::ControlModifier) << true;
    // Delete comes with the text 0x7f but must not run the command, so a test for non-empty text
    // would not be enough.
    QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f" << 0 << false;
    QTest::newRow("keypad delete") << int(Qt::Key_Delete) << "\x7f" << int(Qt::KeypadModifier) << false;
    // With Alt held, the text is the same q as in the first row; only the modifier tells the two
    // apart.
    QTest::newRow("alt+letter") << int(Qt::Key_Q) << "q" << int(Qt::AltModifier) << false;
    QTest::newRow("function key") << int(Qt::Key_F2) << "" << 0 << false;
    QTest::newRow("insert") << int(Qt::Key_Insert) << "" << 0 << false;
    QTest::newRow("arrow") << int(Qt::Key_Down) << "" << 0 << false;
    // Ctrl+5 arrives with a plain 5 as its text and not a control character, and it must be
    // ignored, unlike Ctrl with a letter.
    QTest::newRow("ctrl+digit") << int(Qt::Key_5) << "5" << int(Qt::ControlModifier) << false;
}

void tst_itemcommands::onlyKeysThatGiveACharacterRunTheCommand()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(bool, runs);
    MainWindowFixture fx;
    fx.write(kToDo, Bytes::toDo(0, "2", kDay, "Task") + Bytes::toDo(1, "3", kDay, "Other"));
    TfrmMain &f = fx.create();
    f.activateWindow();
    // setFocus() gives a list the keyboard focus only while its window is active, so the test
    // waits for that.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // With an item selected (Edit) and with none (New), in both lists.
    ClickItem(f.lstToDoList, 0);
    // The to-do list has its first item selected, while the appointment list is empty. One pass
    // over both therefore covers Edit and New.
    for (QListWidget *list : {f.lstToDoList, f.lstAppts}) {
        list->setFocus();
        // A modal dialog blocks until it is closed, so the handler that closes it has to be set
        // before the key is sent, once for each pass.
        fx.ui().onModal([](QDialog &d) { d.close(); });
        // sendKeyEvent() takes the text as given, whereas keyClick() would work it out from the
        // key and lose the cases in the table.
        QTest::sendKeyEvent(QTest::Click, list, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    }
    // The names are in the order of the loop: the to-do dialog first, then the appointment dialog.
    const QStringList opened = runs ? QStringList{QStringLiteral("frmToDoList"), QStringLiteral("frmApptItem")}
                                    : QStringList();
    QCOMPARE(fx.ui().modalDialogs, opened);
    // Two records of 319 bytes make 638. Closing the dialog must not have added a record.
    QCOMPARE(fx.read(kToDo).size(), 2 * 319);
}

void tst_itemcommands::keyWithSelectionRereadsAndEdits_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::newRow("to-do") << true;
    QTest::newRow("appointment") << false;
}

// Selecting an item reads its record into the buffer. A key has to read it once more before
// opening the dialog, or the user would edit stale values.
void tst_itemcommands::keyWithSelectionRereadsAndEdits()
{
    QFETCH(bool, toDo);
    MainWindowFixture fx;
    const QString name = toDo ? kToDo : kAppt;
    fx.write(name, toDo ? Bytes::toDo(0, "2", kDay, "Old title") : Bytes::appt(0, kDay, "Old title", "01:00 pm", "A"));
    TfrmMain &f = fx.create();
    QListWidget *list = toDo ? f.lstToDoList : f.lstAppts;
    ClickItem(list, 0);
    // The record changes behind the selection; the key reads it again.
    fx.write(name, toDo ? Bytes::toDo(0, "T", kDay, "New title") : Bytes::appt(0, kDay, "New title", "02:00 pm", "X"));
    (toDo ? ToDoPage : ApptPage) = 1;
    // The values are copied out while the dialog is open. The strings start empty and the index at
    // -1, so the checks fail if the dialog never opened.
    QString title, page;
    int item = -1;
    if (toDo) {
        fx.ui().onModal([&](QDialog &d) {
            // The cast to a reference throws if some other dialog opened, so the fields are read
            // only from the expected class.
            auto &dlg = dynamic_cast<TfrmToDoList &>(d);
            title = dlg.edtToDoItem->text();
            page = dlg.nbkToDoItem->ActivePage();
            item = dlg.rgpToDoPriority->ItemIndex();
            dlg.close();
        });
    } else {
        fx.ui().onModal([&](QDialog &d) {
            auto &dlg = dynamic_cast<TfrmApptItem &>(d);
            title = dlg.edtApptItem->text();
            page = dlg.nbkAppt->ActivePage();
            item = dlg.rgpApptActive->ItemIndex();
            dlg.close();
        });
    }
    QTest::keyClick(list, Qt::Key_Z);
    QCOMPARE(title, QStringLiteral("New title"));
    // The page number was set to 1 before the key; the dialog is still expected on the page named
    // here.
    QCOMPARE(page, toDo ? QStringLiteral("To Do Item") : QStringLiteral("Appointment"));
    // Index 4 belongs to code T and index 1 to status X, both from the second write, so the choice
    // shows the new record as well as the title does.
    QCOMPARE(item, toDo ? 4 : 1);
    QCOMPARE(fx.ui().messages.size(), 0);
}

void tst_itemcommands::failedSelectionReadDisablesCommands_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QList<std::pair<QString, QString>> faults{{"missing", "File not found."},
                                              {"read-only", "File access denied."},
                                              {"cut", "Read beyond end of file."}};
    // The I/O error row is added only where a file that produces the error is available. There are
    // 12 rows without it and 16 with it.
    if (!DeviceFaultFile().isEmpty())
        faults.append({QStringLiteral("eio"), QStringLiteral("I/O error 161.")});
    for (bool toDo : {true, false}) {
        for (bool byKey : {false, true}) {
            for (const auto &[fault, message] : faults) {
                const QString name = QStringLiteral("%1 %2 %3").arg(toDo ? "to-do" : "appt", byKey ? "key" : "click", fault);
                QTest::newRow(qPrintable(name)) << toDo << byKey << fault << message;
            }
        }
    }
}

// A click on an item, or a key over the selected one, whose record cannot be read leaves
// the item's commands off, so nothing writes the buffer (another item's record) over it.
void tst_itemcommands::failedSelectionReadDisablesCommands()
{
    QFETCH(bool, toDo);
    QFETCH(bool, byKey);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    MainWindowFixture fx;
    const QString name = toDo ? kToDo : kAppt;
    const QByteArray before = toDo ? Bytes::toDo(0, "1", kDay, "First") + Bytes::toDo(1, "2", kDay, "Second")
                                   : Bytes::appt(0, kDay, "First", "09:00 am", "A") +
                                         Bytes::appt(1, kDay, "Second", "10:00 am", "A");
    fx.write(name, before);
    TfrmMain &f = fx.create();
    QListWidget *list = toDo ? f.lstToDoList : f.lstAppts;
    QLabel *number = toDo ? f.lblNumber : f.lblAppts;
    // By click: the first item is selected and read, then the second one fails.
    // By key: the second item is selected and read, then its reading again fails.
    ClickItem(list, byKey ? 1 : 0);
    // All 12 commands are on before the fault, so finding them off later is due to the failed
    // read.
    QCOMPARE(enabledCommands(f, toDo).size(), 12);
    // The snapshot holds record 0 for a click and record 1 for a key, whichever was read last
    // without an error.
    const QByteArray buffer = ItemBufferBytes(toDo);
    BrokenFile broken;
    // This leaves the first record whole and 12 bytes of the second: 319 + 12 = 331 for to-do, 329
    // + 12 = 341 for appointments. Reading record 1 therefore starts inside the file and runs past
    // its end.
    if (fault == QLatin1String("cut"))
        fx.write(name, before.left((toDo ? 319 : 329) + 12));
    else
        BreakFile(fault, fx.path(name), broken);
    if (QTest::currentTestFailed())
        return;
    // A path that is a symbolic link is not read here. The empty array then skips the comparison
    // of the file's bytes further down.
    const QByteArray onDisk = QFileInfo(fx.path(name)).isSymLink() ? QByteArray() : fx.read(name);
    if (byKey)
        QTest::keyClick(list, Qt::Key_Z);
    else
        ClickItem(list, 1);
    ExpectDefaultOkBox(fx.ui(), message);
    QCOMPARE(fx.ui().messages.size(), 1);
    QVERIFY(fx.ui().modalDialogs.isEmpty());
    QCOMPARE(list->selectedItems().size(), 1);
    // The selection stays on the second item although its record was not read, so the row alone
    // must not be taken as a sign that the buffer matches it.
    QCOMPARE(list->row(list->selectedItems().first()), 1);
    QCOMPARE(enabledCommands(f, toDo), QStringList());
    QCOMPARE(number->text(), QString());
    // A failed read must leave the buffer whole, even in the cut case, where 12 bytes of the
    // record could have been read.
    QCOMPARE(ItemBufferBytes(toDo), buffer);
    // Done as a stray command would run it: there is no record number to write to.
    Guarded([&] { toDo ? f.btnToDoDoneClick(nullptr) : f.btnApptDoneClick(nullptr); });
    ExpectDefaultOkBox(fx.ui(), QStringLiteral("'' is not a valid integer value."));
    broken.release();
    if (!onDisk.isEmpty())
        QCOMPARE(fx.read(name), onDisk);
    // Once the file reads again, clicking the item brings its commands back.
    if (fault == QLatin1String("read-only")) {
        ClickItem(list, 1);
        // The two messages are those of the failed read and of the stray Done; the click that
        // succeeds adds none.
        QCOMPARE(fx.ui().messages.size(), 2);
        QCOMPARE(enabledCommands(f, toDo).size(), 12);
        QCOMPARE(number->text(), QStringLiteral("       1"));
        // Everything from the start of record 1 to the end of the file is that one record, so the
        // buffer now holds exactly its bytes.
        QCOMPARE(ItemBufferBytes(toDo), before.mid(toDo ? 319 : 329));
    }
}

QTEST_MAIN(tst_itemcommands)
#include "tst_itemcommands.moc"
