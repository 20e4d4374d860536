// The to-do and appointment dialogs, opened through the real main window: what they
// show, what they write into the data files, and how they refuse bad input and failures.
#include "app/Globals.h"
#include "app/ItemFiles.h"
#include "app/dialogs/fmApptIt.h"
#include "app/dialogs/fmToDo.h"
#include "app/fmMain.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Memo.h"
#include "platform/Mhindat.h"
#include "platform/Panel.h"
#include "platform/RadioGroup.h"
#include "platform/ScriptedUi.h"
#include "platform/TabbedNotebook.h"
#include "support/Checks.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>
#include <cstring>
#include <functional>
#include <limits>

namespace {
// A to-do record takes 319 bytes in the layout these tests read: number at 0 (int16), priority at
// 2, date at 4 (8-byte real), title at 12, notes at 63. Priority, title and notes start with a
// length byte, so the title fills 1 + 50 bytes and the notes 1 + 255.
const QString kToDo = QStringLiteral("ToDoList.dat");
// An appointment record takes 329 bytes: number at 0, date at 2, title at 10, notes at 61, time at
// 317, status at 327. The time has one length byte and room for nine characters.
const QString kAppt = QStringLiteral("ApptList.dat");
// fixClock and several expected texts spell this date out themselves, so a change here has to be
// carried through to them.
const QDate kDay(1997, 5, 26); // the day the calendar shows at start

// Runs `script` inside the next modal dialog of the given type; records whether it ran.
template <class Dlg>
void onDialog(MainWindowFixture &fx, std::function<void(Dlg &)> script, bool *ran = nullptr)
{
    // The handler is queued, not run: it waits for a modal dialog to open. Calling onDialog
    // several times lines up scripts for successive dialogs, taken in that order. The script and
    // the pointer are copied in, but whatever the script captured by reference must outlive the
    // trigger that opens the dialog.
    fx.ui().onModal([script, ran](QDialog &d) {
        // The cast gives null for a dialog of another type. QVERIFY then marks the test failed but
        // leaves just this lambda, so the script is skipped and `ran` stays false.
        auto *dlg = dynamic_cast<Dlg *>(&d);
        QVERIFY(dlg);
        // Set before the script starts, so it tells that the right dialog opened even when a check
        // inside the script ends it early.
        if (ran)
            *ran = true;
        script(*dlg);
    });
}

// Opens a command by one of its bindings: "button", "menu", "popup", "shortcut", "key".
void trigger(TfrmMain &f, bool toDo, const QString &how, const QString &command)
{
    // The three pointers are filled from the command, then `how` picks one of them or acts on the
    // list. An unknown `how` matches no branch and opens nothing, which callers notice through
    // their `ran` flag or their dialog and message counts.
    QToolButton *button = nullptr;
    QAction *menu = nullptr, *popup = nullptr;
    if (command == QLatin1String("new")) {
        button = toDo ? f.btnToDoNew : f.btnApptNew;
        menu = toDo ? f.mniToDoNew : f.mniApptNew;
        popup = toDo ? f.puiToDoNew : f.puiApptNew;
    } else if (command == QLatin1String("edit")) {
        button = toDo ? f.btnToDoEdit : f.btnApptEdit;
        menu = toDo ? f.mniToDoEdit : f.mniApptEdit;
        popup = toDo ? f.puiToDoEdit : f.puiApptEdit;
    } else {
        // Whatever is neither "new" nor "edit" lands here; the tests pass "notes".
        button = toDo ? f.btnToDoNotes : f.btnApptNotes;
        menu = toDo ? f.mniToDoNotes : f.mniApptNotes;
        popup = toDo ? f.puiToDoNotes : f.puiApptNotes;
    }
    // Needed by the "key" and "dblclick" ways, which act on the list itself and not on one of the
    // command's widgets.
    QListWidget *list = toDo ? f.lstToDoList : f.lstAppts;
    if (how == QLatin1String("button")) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == QLatin1String("menu")) {
        menu->trigger();
    } else if (how == QLatin1String("popup")) {
        popup->trigger();
    } else if (how == QLatin1String("shortcut")) {
        // A window shortcut reacts only while its window is active, so the activation has to be
        // waited for before the key is sent.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The shortcut takes no account of `command`: it is used by the tests for new items alone.
        QTest::keyClick(&f, toDo ? Qt::Key_T : Qt::Key_A, Qt::ControlModifier);
    } else if (how == QLatin1String("key")) {
        // The same key serves both commands. The list decides: without a selection the tests
        // expect a new item, with a selected row they expect that item to be edited.
        QTest::keyClick(list, Qt::Key_Q);
    } else if (how == QLatin1String("dblclick")) {
        // Item views receive mouse events on their viewport, and visualItemRect is in viewport
        // coordinates. The list must have a current item, so a ClickItem has to come first.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->currentItem()).center());
    }
}

QByteArray recordAt(const QByteArray &file, int n, int size)
{
    // Records lie end to end without a header: record 2 of the to-do file starts at 2 * 319 = 638.
    // Beyond the end of the file the result is shorter or empty, so a comparison fails instead of
    // reading stray bytes.
    return file.mid(n * size, size);
}

QByteArray someToDos(int count)
{
    // Record i has number i, title "Item i" and a start date i days before kDay, so item 3 is
    // dated May 23, 1997. A count of 0 gives an empty array, which the tests use for an empty
    // file.
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b += Bytes::toDo(qint16(i), "3", kDay.addDays(-i), "Item " + QByteArray::number(i), "n");
    return b;
}

QByteArray someAppts(int count)
{
    // The appointments share day, time and status, so their rows in the list differ by title
    // alone: number 3 shows as " A 10:00 am Appt 3".
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b += Bytes::appt(qint16(i), kDay, "Appt " + QByteArray::number(i), "10:00 am", "A", "n");
    return b;
}

// Clicks a radio item on its indicator.
void pick(TRadioGroup *group, int item)
{
    QRadioButton *b = group->Button(item);
    // Without a position QTest clicks the centre of the widget, which on a wide button can lie to
    // the right of a short label, where a radio button does not react.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Types characters of any kind, one key event each, as a keyboard layout would.
void typeText(QWidget *w, const QString &text)
{
    // The character travels as the text of the event with no key code of its own. That lets
    // characters such as U+20AC, U+03A9 or U+00A0 through, for which QTest::keyClicks has no key.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// The focusable controls of a dialog in their tab order.
QList<QWidget *> tabChain(QWidget *dialog)
{
    QList<QWidget *> out;
    // The focus chain is a ring, so the walk ends when it is back at the dialog. The null test
    // guards the step itself.
    for (QWidget *w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
        // Qt::TabFocus is one bit of the policy: StrongFocus contains it, ClickFocus does not.
        // Visibility is not looked at, so controls on a notebook page that is not showing are
        // listed too.
        if (w->focusPolicy() & Qt::TabFocus)
            out << w;
    }
    return out;
}

void fixClock(const QTime &t)
{
    // The time is captured by value because the source is called long after this function has
    // returned. Repeated calls give the same moment, so a slow test run cannot slip into the next
    // quarter hour.
    Clock::SetNowSource([t] { return QDateTime(QDate(1997, 5, 26), t); }); // the calendar opens on this day
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and its
// namesake then runs once per row, fetching the columns by name with QFETCH. init and cleanup run
// around every row, so a row starts from the fixed clock.
class tst_itemdialogs : public QObject {
    Q_OBJECT
private slots:
    // 09:05 is what the expected texts build on: a new appointment proposes "09:15 am" and the
    // stamp reads "at 09:05 am".
    void init() { fixClock(QTime(9, 5)); }
    // Runs after a failed test as well, so a clock set by one test does not reach the next.
    void cleanup() { Clock::SetNowSource({}); }

    void toDoLayout();
    void apptLayout();
    void newToDoByEachBinding_data();
    void newToDoByEachBinding();
    void newApptByEachBinding_data();
    void newApptByEachBinding();
    void editOverwritesItsPosition_data();
    void editOverwritesItsPosition();
    void editShowsTheRecord_data();
    void editShowsTheRecord();
    void captions_data();
    void captions();
    void pagesAndStampButton_data();
    void pagesAndStampButton();
    void stampReplacesSelection();
    void preselectedQuarterHour_data();
    void preselectedQuarterHour();
    void emptyTitleRefused_data();
    void emptyTitleRefused();
    void closingWithoutSaving_data();
    void closingWithoutSaving();
    void placeHoldsFromShowingToShowing_data();
    void placeHoldsFromShowingToShowing();
    void storedLimitsAndCharacters();
    void notesComeBackAsStored_data();
    void notesComeBackAsStored();
    void typedTimeAndDate();
    void typedDateIsStored_data();
    void typedDateIsStored();
    void pasteAndStampKeepTheNotesLimit();
    void unshowableStoredDate_data();
    void unshowableStoredDate();
    void saveFailures_data();
    void saveFailures();
    void saveAgainWritesOnce_data();
    void saveAgainWritesOnce();
    void fullFileRefusesNewItem_data();
    void fullFileRefusesNewItem();
    void radioGroupKeys_data();
    void radioGroupKeys();
};

// Checks the dialog from inside while it is showing, since it exists only during the click that
// opens it. Positions are in pixels and the font is checked by pixel size, so they do not depend
// on the screen's resolution.
void tst_itemdialogs::toDoLayout()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    onDialog<TfrmToDoList>(fx, [&fx](TfrmToDoList &d) {
        QCOMPARE(d.objectName(), QStringLiteral("frmToDoList"));
        QCOMPARE(d.size(), QSize(371, 239));
        QCOMPARE(d.font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(d.font().pixelSize(), 13);
        QCOMPARE(d.pnlButtons->geometry(), QRect(0, 0, 371, 33));
        QCOMPARE(d.btnExit->geometry(), QRect(340, 4, 25, 25));
        QCOMPARE(d.btnCancel->geometry(), QRect(310, 4, 25, 25));
        QCOMPARE(d.btnDateTime->geometry(), QRect(280, 4, 25, 25));
        QCOMPARE(d.btnExit->toolTip(), QStringLiteral("Exit/Save To Do Items"));
        QCOMPARE(d.btnCancel->statusTip(), QStringLiteral("Exit/Cancel To Do Items"));
        QCOMPARE(d.btnDateTime->toolTip(), QStringLiteral("Date && Time Stamp"));
        QCOMPARE(d.nbkToDoItem->Pages(), (QStringList{QStringLiteral("To Do Item"), QStringLiteral("Notes")}));
        QVERIFY(d.nbkToDoItem->tabBar()->font().bold());
        QCOMPARE(d.lblToDoTitle->text(), QStringLiteral("To Do Item:"));
        QCOMPARE(d.lblToDoTitle->pos(), QPoint(148, 12));
        QVERIFY(d.lblToDoTitle->font().bold());
        QCOMPARE(d.edtToDoItem->geometry().topLeft(), QPoint(148, 36));
        QCOMPARE(d.edtToDoItem->width(), 209);
        // The same 50 as the title's room in the record, so what can be typed can also be stored.
        QCOMPARE(d.edtToDoItem->maxLength(), 50);
        QCOMPARE(d.edtToDoItem->statusTip(), QStringLiteral("Enter To Do Item"));
        QCOMPARE(d.rgpToDoPriority->geometry(), QRect(4, 4, 137, 161));
        QCOMPARE(d.rgpToDoPriority->title(), QStringLiteral("Priority"));
        // The order carries meaning: the item index stands for the stored code, 0 to 5 for "1",
        // "2", "3", "4", "T" and "X". Rearranging the items would change what existing files show.
        QCOMPARE(d.rgpToDoPriority->Items(),
                 (QStringList{"Critical", "Important", "Should be done", "Get around to it", "Telephone", "Done"}));
        QCOMPARE(d.lblToDoDate->text(), QStringLiteral("Date Started:"));
        QCOMPARE(d.lblToDoDate->pos(), QPoint(148, 76));
        QCOMPARE(d.edtDate->geometry(), QRect(148, 100, 209, 25));
        QVERIFY(d.edtDate->font().bold());
        // 255 is the most that one length byte can count.
        QCOMPARE(d.mmoToDoNotes->MaxLength(), 255);
        QVERIFY(!d.findChild<QComboBox *>());
        // Tab order: title, priority (at its chosen button, the group's one tab stop), date.
        const QList<QWidget *> chain = tabChain(&d);
        QWidget *chosen = d.rgpToDoPriority->Button(d.rgpToDoPriority->ItemIndex());
        // indexOf gives -1 for a control outside the chain, and -1 would pass the "before" check
        // that follows, so presence is established first.
        QVERIFY(chain.indexOf(d.edtToDoItem) >= 0);
        QVERIFY(chain.indexOf(d.edtToDoItem) < chain.indexOf(chosen));
        QVERIFY(chain.indexOf(chosen) < chain.indexOf(d.edtDate->editor()));
        // A new item starts on button 1, so button 0 is an unchosen one and must not be a tab
        // stop.
        QVERIFY(!chain.contains(d.rgpToDoPriority->Button(0)));
        const QString out = qEnvironmentVariable("QUILLARY_GRAB");
        if (!out.isEmpty()) {
            d.grab().save(out + QStringLiteral("-todo-item.png"));
            d.nbkToDoItem->SetActivePage(QStringLiteral("Notes"));
            d.mmoToDoNotes->SetText(QStringLiteral("Bring the receipts.\r\nAsk about the March bill."));
            d.grab().save(out + QStringLiteral("-todo-notes.png"));
        }
        Q_UNUSED(fx);
    });
    // The click returns after the modal dialog has ended, so by the next line the script has run.
    QTest::mouseClick(f.btnToDoNew, Qt::LeftButton);
    // Without this check a click that opened nothing would pass, because the comparisons in the
    // script would not have run.
    QCOMPARE(fx.ui().modalDialogs, QStringList{"frmToDoList"});
}

void tst_itemdialogs::apptLayout()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    onDialog<TfrmApptItem>(fx, [](TfrmApptItem &d) {
        QCOMPARE(d.objectName(), QStringLiteral("frmApptItem"));
        QCOMPARE(d.size(), QSize(371, 239));
        QCOMPARE(d.btnExit->toolTip(), QStringLiteral("Exit/Save To Do Items"));
        QCOMPARE(d.nbkAppt->Pages(), (QStringList{QStringLiteral("Appointment"), QStringLiteral("Notes")}));
        QCOMPARE(d.lblApptTitle->text(), QStringLiteral("Appointment:"));
        QCOMPARE(d.lblApptTitle->pos(), QPoint(148, 8));
        QCOMPARE(d.edtApptItem->maxLength(), 50);
        QCOMPARE(d.rgpApptActive->geometry(), QRect(4, 4, 137, 77));
        QCOMPARE(d.rgpApptActive->title(), QStringLiteral("Status"));
        QCOMPARE(d.rgpApptActive->Items(), (QStringList{"Active", "Done"}));
        QCOMPARE(d.lblApptDate->text(), QStringLiteral("Date:"));
        QCOMPARE(d.lblApptDate->pos(), QPoint(148, 84));
        QCOMPARE(d.edtDate->geometry(), QRect(196, 80, 161, 25));
        QCOMPARE(d.lblApptTime->text(), QStringLiteral("Time:"));
        QCOMPARE(d.lblApptTime->pos(), QPoint(148, 128));
        QCOMPARE(d.cbxTime->geometry().topLeft(), QPoint(196, 124));
        QCOMPARE(d.cbxTime->width(), 161);
        QVERIFY(d.cbxTime->isEditable());
        // Four quarters in 24 hours. The index is hour * 4 + minute / 15, so 47 is 11:45 am, 48 is
        // 12:00 pm and 95 is 11:45 pm; other tests rely on this to choose a time by index.
        QCOMPARE(d.cbxTime->count(), 96);
        QCOMPARE(d.cbxTime->itemText(0), QStringLiteral("12:00 am"));
        QCOMPARE(d.cbxTime->itemText(4), QStringLiteral("01:00 am"));
        QCOMPARE(d.cbxTime->itemText(47), QStringLiteral("11:45 am"));
        QCOMPARE(d.cbxTime->itemText(48), QStringLiteral("12:00 pm"));
        QCOMPARE(d.cbxTime->itemText(95), QStringLiteral("11:45 pm"));
        // Tab order: title, status, time, date.
        const QList<QWidget *> chain = tabChain(&d);
        QVERIFY(chain.indexOf(d.edtApptItem) < chain.indexOf(d.rgpApptActive->Button(0)));
        QVERIFY(chain.indexOf(d.rgpApptActive->Button(1)) < chain.indexOf(d.cbxTime));
        QVERIFY(chain.indexOf(d.cbxTime) < chain.indexOf(d.edtDate->editor()));
        const QString out = qEnvironmentVariable("QUILLARY_GRAB");
        if (!out.isEmpty()) {
            d.edtApptItem->setText(QStringLiteral("Dentist"));
            d.grab().save(out + QStringLiteral("-appt-item.png"));
            d.nbkAppt->SetActivePage(QStringLiteral("Notes"));
            d.grab().save(out + QStringLiteral("-appt-notes.png"));
        }
    });
    QTest::mouseClick(f.btnApptNew, Qt::LeftButton);
    QCOMPARE(fx.ui().modalDialogs, QStringList{"frmApptItem"});
}

void tst_itemdialogs::newToDoByEachBinding_data()
{
    // The record count varies with the binding so that the new record's place is tested at the
    // start of an empty file as well as behind existing records, for example at 7 * 319 = 2233.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("records");
    QTest::newRow("button, empty file") << "button" << 0;
    QTest::newRow("menu, 7 records") << "menu" << 7;
    QTest::newRow("popup, 2 records") << "popup" << 2;
    QTest::newRow("Ctrl+T") << "shortcut" << 1;
    QTest::newRow("key in list without selection") << "key" << 3;
}

// Fills in a new item, saves it with the exit button and then reads the raw file: the old bytes
// must stand unchanged in front and one complete record must follow.
void tst_itemdialogs::newToDoByEachBinding()
{
    QFETCH(QString, how);
    QFETCH(int, records);
    MainWindowFixture fx;
    const QByteArray before = someToDos(records);
    // Written before the window is created, which shows the records of the files from the start.
    fx.write(kToDo, before);
    TfrmMain &f = fx.create();
    bool ran = false;
    onDialog<TfrmToDoList>(fx, [](TfrmToDoList &d) {
        QCOMPARE(d.Caption(), QStringLiteral("To Do - "));
        QCOMPARE(d.edtToDoItem->text(), QString());
        QCOMPARE(d.mmoToDoNotes->Text(), QString());
        // A new item starts as "Important". The script picks another item further down, so the
        // stored code proves that the choice was taken over.
        QCOMPARE(d.rgpToDoPriority->ItemIndex(), 1);
        // Format 2 is the long form, "May 26, 1997". Other tests check for the same 2 after a
        // failure, to see that the field was left in this form.
        QCOMPARE(d.edtDate->DateFormat(), 2);
        QCOMPARE(d.edtDate->Text(), QStringLiteral("May 26, 1997"));
        QCOMPARE(d.nbkToDoItem->ActivePage(), QStringLiteral("To Do Item"));
        QCOMPARE(d.focusWidget(), d.edtToDoItem);
        QTest::keyClicks(d.edtToDoItem, QStringLiteral("Call"));
        QCOMPARE(d.Caption(), QStringLiteral("To Do - Call"));
        pick(d.rgpToDoPriority, 4);
        d.nbkToDoItem->tabBar()->setCurrentIndex(1);
        QTest::keyClicks(d.mmoToDoNotes, QStringLiteral("Mum"));
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
        // On a successful save the dialog hides itself; a refused save leaves it visible.
        QVERIFY(!d.isVisible());
    }, &ran);
    trigger(f, true, how, QStringLiteral("new"));
    QVERIFY(ran);
    QCOMPARE(fx.ui().messages.size(), 0);
    // This global tells that the save took the path of a new item and not that of an edited one.
    QVERIFY(IsNewToDo);
    const QByteArray after = fx.read(kToDo);
    QCOMPARE(after.size(), (records + 1) * 319);
    QCOMPARE(after.left(before.size()), before);
    const QByteArray rec = recordAt(after, records, 319);
    // The number stored in a record equals its position in the file, counted from 0.
    QCOMPARE(rec.left(2), Bytes::int16(qint16(records)));
    QCOMPARE(rec.mid(2, 2), QByteArray("\x01T", 2));
    QCOMPARE(rec.mid(4, 8), Bytes::real(Bytes::dayNumber(kDay)));
    // The literal is in two parts because C is a hexadecimal digit and would otherwise be read
    // into the \x escape. The check covers the length byte and the four letters, not the bytes
    // behind them.
    QCOMPARE(rec.mid(12, 5), QByteArray("\x04" "Call"));
    QCOMPARE(rec.mid(63, 4), QByteArray("\x03Mum"));
    // The lists follow; the new item is not selected.
    QVERIFY(fx.toDoShown().contains(QStringLiteral(" T Call")));
    QVERIFY(f.lstToDoList->selectedItems().isEmpty());
    // The file is open just for the duration of a save, so nothing holds it once the dialog is
    // done.
    QVERIFY(!ToDoFile.isOpen());
}

void tst_itemdialogs::newApptByEachBinding_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("records");
    QTest::newRow("button, empty file") << "button" << 0;
    QTest::newRow("menu, 4 records") << "menu" << 4;
    QTest::newRow("popup") << "popup" << 1;
    QTest::newRow("Ctrl+A") << "shortcut" << 2;
    QTest::newRow("key in list without selection") << "key" << 0;
}

// The counterpart for appointments. It selects a day far from the clock's day, so that the date,
// which comes from the calendar, and the time, which comes from the clock, cannot be mistaken for
// each other.
void tst_itemdialogs::newApptByEachBinding()
{
    QFETCH(QString, how);
    QFETCH(int, records);
    MainWindowFixture fx;
    const QByteArray before = someAppts(records);
    fx.write(kAppt, before);
    TfrmMain &f = fx.create();
    fx.selectDay(QDate(2026, 3, 12));
    onDialog<TfrmApptItem>(fx, [](TfrmApptItem &d) {
        QCOMPARE(d.Caption(), QStringLiteral("Appt - "));
        QCOMPARE(d.rgpApptActive->ItemIndex(), 0);
        QCOMPARE(d.edtDate->Text(), QStringLiteral("March 12, 2026"));
        QCOMPARE(d.cbxTime->currentText(), QStringLiteral("09:15 am")); // the clock reads 09:05
        QTest::keyClicks(d.edtApptItem, QStringLiteral("Lunch"));
        QCOMPARE(d.Caption(), QStringLiteral("Appt - Lunch"));
        // Item 52 is 52 / 4 = 13 hours, stored as "01:00 pm".
        d.cbxTime->setCurrentIndex(52);
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
    });
    trigger(f, false, how, QStringLiteral("new"));
    QCOMPARE(fx.ui().modalDialogs, QStringList{"frmApptItem"});
    QCOMPARE(fx.ui().messages.size(), 0);
    const QByteArray after = fx.read(kAppt);
    QCOMPARE(after.size(), (records + 1) * 329);
    QCOMPARE(after.left(before.size()), before);
    const QByteArray rec = recordAt(after, records, 329);
    QCOMPARE(rec.left(2), Bytes::int16(qint16(records)));
    QCOMPARE(rec.mid(2, 8), Bytes::real(Bytes::dayNumber(QDate(2026, 3, 12))));
    QCOMPARE(rec.mid(10, 6), QByteArray("\x05Lunch"));
    // No notes were typed, so their length byte is zero.
    QCOMPARE(rec.mid(61, 1), QByteArray(1, '\0'));
    // The length byte 8 and the eight characters of the time. The literal is split because the 0
    // after the escape is a hexadecimal digit.
    QCOMPARE(rec.mid(317, 9), QByteArray("\x08" "01:00 pm"));
    QCOMPARE(rec.mid(327, 2), QByteArray("\x01" "A"));
    // The appointments already in the file lie on kDay, so the selected day in March shows the new
    // one alone.
    QCOMPARE(fx.apptShown(), QStringList{" A 01:00 pm Lunch"});
}

void tst_itemdialogs::editOverwritesItsPosition_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<QString>("how");
    for (const char *how : {"button", "menu", "popup", "dblclick", "key"}) {
        QTest::newRow(qPrintable(QStringLiteral("to-do %1").arg(QLatin1String(how)))) << true << QString::fromLatin1(how);
        QTest::newRow(qPrintable(QStringLiteral("appt %1").arg(QLatin1String(how)))) << false << QString::fromLatin1(how);
    }
}

// Saves a changed title over record 3 of 5 and compares the file byte by byte: the size must stay,
// the other four records must be identical, and the edited one may differ in its title only.
void tst_itemdialogs::editOverwritesItsPosition()
{
    QFETCH(bool, toDo);
    QFETCH(QString, how);
    MainWindowFixture fx;
    const QByteArray before = toDo ? someToDos(5) : someAppts(5);
    const int size = toDo ? 319 : 329;
    fx.write(toDo ? kToDo : kAppt, before);
    TfrmMain &f = fx.create();
    QListWidget *list = toDo ? f.lstToDoList : f.lstAppts;
    // Item 3 of the file.
    const QString wanted = toDo ? QStringLiteral(" 3 Item 3") : QStringLiteral(" A 10:00 am Appt 3");
    // The row is looked up by its text, since the order of the list need not be that of the file.
    // A text that is not listed gives -1, caught by the next line.
    const int row = (toDo ? fx.toDoShown() : fx.apptShown()).indexOf(wanted);
    QVERIFY(row >= 0);
    // Selecting the row makes the "key" way an edit and gives the "dblclick" way its current item.
    ClickItem(list, row);
    if (toDo) {
        onDialog<TfrmToDoList>(fx, [](TfrmToDoList &d) {
            QCOMPARE(d.edtToDoItem->text(), QStringLiteral("Item 3"));
            QCOMPARE(d.edtDate->Text(), QStringLiteral("May 23, 1997"));
            d.edtToDoItem->setText(QStringLiteral("Item three"));
            QTest::mouseClick(d.btnExit, Qt::LeftButton);
        });
    } else {
        onDialog<TfrmApptItem>(fx, [](TfrmApptItem &d) {
            QCOMPARE(d.edtApptItem->text(), QStringLiteral("Appt 3"));
            d.edtApptItem->setText(QStringLiteral("Appt three"));
            QTest::mouseClick(d.btnExit, Qt::LeftButton);
        });
    }
    trigger(f, toDo, how, QStringLiteral("edit"));
    QCOMPARE(fx.ui().modalDialogs.size(), 1);
    QCOMPARE(fx.ui().messages.size(), 0);
    QVERIFY(!(toDo ? IsNewToDo : IsNewAppt));
    // The index is the record's position in the file, not the row in the list.
    QCOMPARE(toDo ? EditToDoIndex : EditApptIndex, 3);
    const QByteArray after = fx.read(toDo ? kToDo : kAppt);
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < 5; ++i) {
        if (i != 3)
            QCOMPARE(recordAt(after, i, size), recordAt(before, i, size));
    }
    // The expected record is the old one with the title written over it. A save that disturbed the
    // number, the date, the notes or the bytes behind the title would show up here.
    QByteArray expected = recordAt(before, 3, size);
    const int titleAt = toDo ? 12 : 10;
    // \x0a is the length 10 of both new titles. The second literal is split because A is a
    // hexadecimal digit.
    const QByteArray title = toDo ? QByteArray("\x0aItem three") : QByteArray("\x0a" "Appt three");
    expected.replace(titleAt, title.size(), title);
    QCOMPARE(recordAt(after, 3, size), expected);
}

// Pairs each stored priority code with the radio item it must select. A code outside the known six
// selects item 1.
void tst_itemdialogs::editShowsTheRecord_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("item");
    QTest::newRow("1") << QByteArray("1") << 0;
    QTest::newRow("2") << QByteArray("2") << 1;
    QTest::newRow("3") << QByteArray("3") << 2;
    QTest::newRow("4") << QByteArray("4") << 3;
    QTest::newRow("T") << QByteArray("T") << 4;
    QTest::newRow("X") << QByteArray("X") << 5;
    QTest::newRow("unknown code") << QByteArray("q") << 1;
}

// Opens a stored item, saves it without a change and compares what comes back, so reading and
// writing are tested as a pair, for the to-do item first and then for the appointment.
void tst_itemdialogs::editShowsTheRecord()
{
    QFETCH(QByteArray, code);
    QFETCH(int, item);
    MainWindowFixture fx;
    fx.write(kToDo, Bytes::toDo(0, code, kDay, "Pay rent", "Line one\r\nLine two"));
    // The status knows two codes, so the "X" row tests a done appointment and the other rows test
    // an active one.
    const QByteArray codeX = code == "X" ? "X" : "A";
    fx.write(kAppt, Bytes::appt(0, kDay, "Dentist", "09:30 am", codeX, "Bring card"));
    TfrmMain &f = fx.create();
    ClickItem(f.lstToDoList, 0);
    onDialog<TfrmToDoList>(fx, [item](TfrmToDoList &d) {
        QCOMPARE(d.rgpToDoPriority->ItemIndex(), item);
        QCOMPARE(d.Caption(), QStringLiteral("To Do - Pay rent"));
        // The same notes in two forms: the widget's plain text separates lines with LF, while
        // Text() gives the CR LF that is stored in the file.
        QCOMPARE(d.mmoToDoNotes->toPlainText(), QStringLiteral("Line one\nLine two"));
        QCOMPARE(d.mmoToDoNotes->Text(), QStringLiteral("Line one\r\nLine two"));
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
    });
    // The handler is called directly, as the ways to reach it are tested in
    // editOverwritesItsPosition.
    f.btnToDoEditClick(nullptr);
    // Saving without changes writes the item's code of the chosen radio item; an unknown
    // code becomes "Important".
    const QByteArray rec = fx.read(kToDo);
    QCOMPARE(rec.mid(2, 2), QByteArray(1, '\x01') + ItemFiles::ToDoPriorityCode(item));
    // 0x12 is 18: eight characters, two for the line break and eight more.
    QCOMPARE(rec.mid(63, 19), QByteArray("\x12Line one\r\nLine two"));

    ClickItem(f.lstAppts, 0);
    onDialog<TfrmApptItem>(fx, [codeX](TfrmApptItem &d) {
        QCOMPARE(d.rgpApptActive->ItemIndex(), codeX == "X" ? 1 : 0);
        QCOMPARE(d.cbxTime->currentText(), QStringLiteral("09:30 am"));
        QCOMPARE(d.edtDate->Text(), QStringLiteral("May 26, 1997"));
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
    });
    f.btnApptEditClick(nullptr);
    // The whole file is compared, so even unused bytes of the record must survive an unchanged
    // save.
    QCOMPARE(fx.read(kAppt), Bytes::appt(0, kDay, "Dentist", "09:30 am", codeX, "Bring card"));
}

void tst_itemdialogs::captions_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("afterTyping");
    QTest::newRow("new to-do") << true << true << "Call" << "To Do - " << "To Do - Call";
    QTest::newRow("edited to-do") << true << false << "!" << "To Do - Old" << "To Do - Old!";
    QTest::newRow("new appointment") << false << true << "Lunch" << "Appt - " << "Appt - Lunch";
    QTest::newRow("edited appointment") << false << false << "?" << "Appt - Old" << "Appt - Old?";
}

// The caption must follow the title while it is typed, for new and for stored items.
void tst_itemdialogs::captions()
{
    QFETCH(bool, toDo);
    QFETCH(bool, isNew);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, afterTyping);
    MainWindowFixture fx;
    fx.write(kToDo, Bytes::toDo(0, "1", kDay, "Old"));
    fx.write(kAppt, Bytes::appt(0, kDay, "Old", "01:00 pm", "A"));
    TfrmMain &f = fx.create();
    // Filled in the dialog and compared after it has closed. Had no dialog opened, both would
    // still be empty and the comparisons would fail.
    QString seen, after;
    auto script = [&](QDialog &d, QLineEdit *title) {
        seen = d.windowTitle();
        // Puts the caret behind the stored title without selecting it, so that "!" turns "Old"
        // into "Old!" and does not replace it.
        title->end(false);
        QTest::keyClicks(title, typed);
        after = d.windowTitle();
    };
    if (toDo)
        onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { script(d, d.edtToDoItem); });
    else
        onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { script(d, d.edtApptItem); });
    if (!isNew)
        ClickItem(toDo ? f.lstToDoList : f.lstAppts, 0);
    trigger(f, toDo, QStringLiteral("button"), isNew ? QStringLiteral("new") : QStringLiteral("edit"));
    QCOMPARE(seen, shown);
    QCOMPARE(after, afterTyping);
}

void tst_itemdialogs::pagesAndStampButton_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::newRow("to-do") << true;
    QTest::newRow("appointment") << false;
}

// Opens three dialogs in a row and notes for each which page shows, where the focus is and whether
// the stamp button is on. The page is a global that lives on between dialogs, which is why the
// order of the three commands matters.
void tst_itemdialogs::pagesAndStampButton()
{
    QFETCH(bool, toDo);
    MainWindowFixture fx;
    fx.write(kToDo, Bytes::toDo(0, "1", kDay, "Task"));
    fx.write(kAppt, Bytes::appt(0, kDay, "Meet", "01:00 pm", "A"));
    TfrmMain &f = fx.create();
    ClickItem(toDo ? f.lstToDoList : f.lstAppts, 0);
    struct Seen {
        QString page;
        QString focus; // objectName of the focused control
        bool stampOn = false;
    };
    QList<Seen> seen;
    const QString first = toDo ? QStringLiteral("To Do Item") : QStringLiteral("Appointment");
    // Adds one entry per dialog, and two more when it also flips the tabs, which happens in the
    // first dialog. That makes 1 + 2 + 1 + 1 = 5 entries: 0 to 2 from Notes, 3 from New, 4 from
    // Edit.
    auto look = [&](TItemDialog &d, TTabbedNotebook *nbk, bool flipTabs) {
        seen << Seen{nbk->ActivePage(), d.focusWidget() ? d.focusWidget()->objectName() : QString(),
                     d.btnDateTime->isEnabled()};
        if (flipTabs) {
            // Picking the item tab turns the button off, the notes tab on again.
            nbk->tabBar()->setCurrentIndex(0);
            // The focus is left empty for the flipped pages, as it is compared only for entries 0
            // and 4.
            seen << Seen{nbk->ActivePage(), QString(), d.btnDateTime->isEnabled()};
            nbk->tabBar()->setCurrentIndex(1);
            seen << Seen{nbk->ActivePage(), QString(), d.btnDateTime->isEnabled()};
        }
        d.close();
    };
    // Three scripts are queued before the first command runs. `i` is captured by value because the
    // loop is over when they are called.
    for (int i = 0; i < 3; ++i) {
        if (toDo)
            onDialog<TfrmToDoList>(fx, [&, i](TfrmToDoList &d) { look(d, d.nbkToDoItem, i == 0); });
        else
            onDialog<TfrmApptItem>(fx, [&, i](TfrmApptItem &d) { look(d, d.nbkAppt, i == 0); });
    }
    // Notes, then New (which keeps the notes page), then Edit.
    trigger(f, toDo, QStringLiteral("menu"), QStringLiteral("notes"));
    trigger(f, toDo, QStringLiteral("button"), QStringLiteral("new"));
    trigger(f, toDo, QStringLiteral("popup"), QStringLiteral("edit"));
    QCOMPARE(seen.size(), 5);
    QCOMPARE(seen[0].page, QStringLiteral("Notes"));
    QVERIFY(seen[0].stampOn);
    QCOMPARE(seen[0].focus, toDo ? QStringLiteral("mmoToDoNotes") : QStringLiteral("mmoApptNotes"));
    QCOMPARE(seen[1].page, first);
    QVERIFY(!seen[1].stampOn);
    QCOMPARE(seen[2].page, QStringLiteral("Notes"));
    QVERIFY(seen[2].stampOn);
    QCOMPARE(seen[3].page, QStringLiteral("Notes"));
    QVERIFY(seen[3].stampOn);
    QCOMPARE(seen[4].page, first);
    QVERIFY(!seen[4].stampOn);
    QCOMPARE(seen[4].focus, toDo ? QStringLiteral("edtToDoItem") : QStringLiteral("edtApptItem"));
    // Edit has put the page back to the first one, so a later New would open there and not on the
    // notes.
    QCOMPARE(toDo ? ToDoPage : ApptPage, qint16(0));
}

// Stamps over a selection and then at the caret, and checks that the saved notes contain both.
void tst_itemdialogs::stampReplacesSelection()
{
    MainWindowFixture fx;
    // Replaces the morning time set by init, so that the stamp has to show 21:05 as "09:05 pm".
    Clock::SetNowSource([] { return QDateTime(QDate(1997, 5, 26), QTime(21, 5)); });
    TfrmMain &f = fx.create();
    // Page 1 is the notes page. New leaves the page as it is, and the stamp button is enabled on
    // the notes page only.
    ToDoPage = 1;
    onDialog<TfrmToDoList>(fx, [](TfrmToDoList &d) {
        // A title is needed for the save at the end; without one it would be refused.
        QTest::keyClicks(d.edtToDoItem, QStringLiteral("Stamp"));
        d.mmoToDoNotes->SetText(QStringLiteral("Seen: XX."));
        QTextCursor c = d.mmoToDoNotes->textCursor();
        // In "Seen: XX." the two X stand at 6 and 7. Moving to 6 and then to 8 with the anchor
        // kept selects exactly these.
        c.setPosition(6);
        c.setPosition(8, QTextCursor::KeepAnchor);
        // textCursor() returns a copy, so the selection takes effect only when the cursor is
        // handed back.
        d.mmoToDoNotes->setTextCursor(c);
        QTest::mouseClick(d.btnDateTime, Qt::LeftButton);
        QCOMPARE(d.mmoToDoNotes->Text(), QStringLiteral("Seen: Monday, May 26, 1997 at 09:05 pm."));
        // With nothing selected it goes in at the caret.
        c = d.mmoToDoNotes->textCursor();
        c.setPosition(0);
        d.mmoToDoNotes->setTextCursor(c);
        QTest::mouseClick(d.btnDateTime, Qt::LeftButton);
        QVERIFY(d.mmoToDoNotes->Text().startsWith(QStringLiteral("Monday, May 26, 1997 at 09:05 pmSeen: ")));
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
    });
    f.btnToDoNewClick(nullptr);
    const QByteArray notes = "Monday, May 26, 1997 at 09:05 pmSeen: Monday, May 26, 1997 at 09:05 pm.";
    // The length byte must count both stamps: 32 + 6 + 32 + 1 = 71 characters.
    QCOMPARE(fx.read(kToDo).mid(63, 1 + notes.size()), char(notes.size()) + notes);
}

// The proposed time is the next quarter strictly after the clock. As an index into the list that
// is (hour * 4 + minute / 15 + 1) modulo 96: 11:50 gives 47 + 1 = 48, "12:00 pm", and 23:45 gives
// 96, which wraps to 0, "12:00 am". An exact quarter moves on too, 09:15 to 09:30.
void tst_itemdialogs::preselectedQuarterHour_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("time");
    QTest::newRow("00:00") << QTime(0, 0) << "12:15 am";
    QTest::newRow("09:00") << QTime(9, 0) << "09:15 am";
    QTest::newRow("09:14:59") << QTime(9, 14, 59) << "09:15 am";
    QTest::newRow("09:15") << QTime(9, 15) << "09:30 am";
    QTest::newRow("11:50") << QTime(11, 50) << "12:00 pm";
    QTest::newRow("12:00") << QTime(12, 0) << "12:15 pm";
    QTest::newRow("23:30") << QTime(23, 30) << "11:45 pm";
    QTest::newRow("23:44") << QTime(23, 44) << "11:45 pm";
    QTest::newRow("23:45 wraps") << QTime(23, 45) << "12:00 am";
    QTest::newRow("23:59 wraps") << QTime(23, 59, 59) << "12:00 am";
}

// Reads the time back from the saved record, not from the box, so the proposal is tested up to the
// file.
void tst_itemdialogs::preselectedQuarterHour()
{
    QFETCH(QTime, now);
    QFETCH(QString, time);
    MainWindowFixture fx;
    // Has to come before the dialog opens, since the proposal is made from the clock at that
    // point.
    fixClock(now);
    TfrmMain &f = fx.create();
    onDialog<TfrmApptItem>(fx, [](TfrmApptItem &d) {
        QTest::keyClicks(d.edtApptItem, QStringLiteral("x"));
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
    });
    QTest::mouseClick(f.btnApptNew, Qt::LeftButton);
    const QByteArray stored = fx.read(kAppt).mid(317, 9);
    // The first byte is the length, and that many characters follow it.
    QCOMPARE(AnsiToString(stored.mid(1, stored.at(0))), time);
}

void tst_itemdialogs::emptyTitleRefused_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<int>("dashes");
    QTest::addColumn<QString>("text");
    QTest::newRow("to-do") << true << 64 << "A To Do Item must be entered before saving!";
    QTest::newRow("appointment") << false << 67 << "An Appointment must be entered before saving!";
}

// Tries to save without a title, then with a single blank, in one dialog. The first attempt must
// give one error box and keep the notes; the second must save.
void tst_itemdialogs::emptyTitleRefused()
{
    QFETCH(bool, toDo);
    QFETCH(int, dashes);
    QFETCH(QString, text);
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    auto script = [&](TItemDialog &d, QLineEdit *title, TMemo *notes) {
        notes->SetText(QStringLiteral("kept"));
        // The answer is prepared before the click, because the message box opens and has to be
        // answered while the click is still being handled.
        fx.ui().answerMessage(mrOk);
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(notes->Text(), QStringLiteral("kept"));
        // Looks at the file on disk: the refusal must come before anything is written.
        QCOMPARE(QFileInfo(fx.path(toDo ? kToDo : kAppt)).size(), 0);
        // One blank is a title.
        QTest::keyClicks(title, QStringLiteral(" "));
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
        QVERIFY(!d.isVisible());
    };
    if (toDo)
        onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { script(d, d.edtToDoItem, d.mmoToDoNotes); });
    else
        onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { script(d, d.edtApptItem, d.mmoApptNotes); });
    trigger(f, toDo, QStringLiteral("button"), QStringLiteral("new"));
    QCOMPARE(fx.ui().messages.size(), 1);
    const MessageRequest &m = fx.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Error"));
    QCOMPARE(m.icon, MessageIcon::Error);
    QCOMPARE(m.buttons, QList<int>{mrOk});
    // The text consists of a heading, whose width differs between the two kinds, and the sentence
    // for the kind.
    QCOMPARE(m.text, BoxHeading(dashes) + text);
    const QByteArray file = fx.read(toDo ? kToDo : kAppt);
    QCOMPARE(file.size(), toDo ? 319 : 329);
    // Length 1 and the blank: it is stored as typed and not trimmed away.
    QCOMPARE(file.mid(toDo ? 12 : 10, 2), QByteArray("\x01 "));
}

void tst_itemdialogs::closingWithoutSaving_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<QString>("how");
    for (const char *how : {"cancel", "close", "alt+f4", "escape"}) {
        QTest::newRow(qPrintable(QStringLiteral("to-do %1").arg(QLatin1String(how)))) << true << QString::fromLatin1(how);
        QTest::newRow(qPrintable(QStringLiteral("appt %1").arg(QLatin1String(how)))) << false << QString::fromLatin1(how);
    }
}

// Changes the title and moves the dialog, then leaves it in one of four ways. The file must keep
// its bytes while the new position is remembered, so the position does not depend on a save.
void tst_itemdialogs::closingWithoutSaving()
{
    QFETCH(bool, toDo);
    QFETCH(QString, how);
    MainWindowFixture fx;
    const QByteArray before = toDo ? Bytes::toDo(0, "1", kDay, "Task") : Bytes::appt(0, kDay, "Meet", "01:00 pm", "A");
    fx.write(toDo ? kToDo : kAppt, before);
    TfrmMain &f = fx.create();
    QListWidget *list = toDo ? f.lstToDoList : f.lstAppts;
    QLabel *number = toDo ? f.lblNumber : f.lblAppts;
    ClickItem(list, 0);
    // Starts at (0, 0), so the comparison at the end fails if the second dialog does not open.
    QPoint openedAt;
    auto script = [&](TItemDialog &d, QLineEdit *title) {
        title->setText(QStringLiteral("Changed"));
        // x and y differ, so that swapping left and top would be noticed.
        d.move(123, 87);
        if (how == QLatin1String("cancel")) {
            QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        } else if (how == QLatin1String("close")) {
            d.close();
        } else if (how == QLatin1String("alt+f4")) {
            // Sends the close event that the window system would send. Unlike close(), a bare
            // event does not hide the window, so that is done here once the dialog has accepted
            // it.
            QCloseEvent e;
            QApplication::sendEvent(&d, &e);
            if (e.isAccepted())
                d.hide();
        } else {
            // Escape is no way out: the dialog stays as it was until it is closed.
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
            QVERIFY(d.isVisible());
            QCOMPARE(title->text(), QStringLiteral("Changed"));
            d.close();
        }
        QVERIFY(!d.isVisible());
    };
    auto second = [&](TItemDialog &d) {
        openedAt = d.pos();
        d.close();
    };
    // Two scripts are queued: the first runs in the edit dialog, the second in the new item's
    // dialog opened further down.
    if (toDo) {
        onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { script(d, d.edtToDoItem); });
        onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { second(d); });
    } else {
        onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { script(d, d.edtApptItem); });
        onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { second(d); });
    }
    trigger(f, toDo, QStringLiteral("button"), QStringLiteral("edit"));
    QCOMPARE(fx.read(toDo ? kToDo : kAppt), before);
    // No refresh: the selection, the label and the commands stand.
    QCOMPARE(list->selectedItems().size(), 1);
    // The label still shows record number 0, right-aligned to eight places.
    QCOMPARE(number->text(), QStringLiteral("       0"));
    QVERIFY((toDo ? f.btnToDoDone : f.btnApptDone)->isEnabled());
    QCOMPARE(toDo ? ToDoDialogTop : ApptDialogTop, qint16(87));
    QCOMPARE(toDo ? ToDoDialogLeft : ApptDialogLeft, qint16(123));
    // The next dialog of the kind opens there.
    trigger(f, toDo, QStringLiteral("menu"), QStringLiteral("new"));
    QCOMPARE(openedAt, QPoint(123, 87));
    QCOMPARE(fx.ui().messages.size(), 0);
}

void tst_itemdialogs::placeHoldsFromShowingToShowing_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::newRow("to-do") << true;
    QTest::newRow("appt") << false;
}

// A dialog opened and closed without being moved keeps its remembered place: the place
// names its frame both when it is applied and when it is taken back, so it does not creep.
void tst_itemdialogs::placeHoldsFromShowingToShowing()
{
    QFETCH(bool, toDo);
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    // References to the globals themselves: the test sets the place through them and reads back
    // what the dialog stored there.
    qint16 &top = toDo ? ToDoDialogTop : ApptDialogTop;
    qint16 &left = toDo ? ToDoDialogLeft : ApptDialogLeft;
    top = 87;
    left = 123;
    QList<QPoint> frames;
    auto look = [&](QDialog &d) {
        // The frame is added when the window is really shown, so frameGeometry is reliable only
        // after the window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        frames << d.frameGeometry().topLeft();
    };
    // Three rounds, because a place taken from the inside of the frame but applied to its outside
    // would shift by the frame's width with every opening.
    for (int i = 0; i < 3; ++i) {
        if (toDo)
            onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { look(d); });
        else
            onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { look(d); });
        trigger(f, toDo, QStringLiteral("button"), QStringLiteral("new"));
        QCOMPARE(top, qint16(87));
        QCOMPARE(left, qint16(123));
    }
    QCOMPARE(frames, QList<QPoint>(3, QPoint(123, 87)));
}

// Types more than the fields take and checks both the limit on screen and the bytes in the file,
// including characters that the file's one-byte text represents differently or not at all.
void tst_itemdialogs::storedLimitsAndCharacters()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    // 50 characters with the euro sign last. It takes a single byte in the file, 0x80, so the
    // title fills its 50 bytes exactly.
    const QString fifty = QString(49, QLatin1Char('t')) + QChar(0x20AC);
    onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) {
        typeText(d.edtToDoItem, fifty + QStringLiteral("beyond"));
        QCOMPARE(d.edtToDoItem->text(), fifty);
        // 250 characters, a line break (two bytes), then more than fits.
        d.nbkToDoItem->SetActivePage(QStringLiteral("Notes"));
        d.mmoToDoNotes->SetText(QString(250, QLatin1Char('n')));
        d.mmoToDoNotes->moveCursor(QTextCursor::End);
        // The line break counts as two, so 252 of 255 are used. The next three characters fill the
        // rest and "cdef" is turned away.
        QTest::keyClick(d.mmoToDoNotes, Qt::Key_Return);
        typeText(d.mmoToDoNotes, QString(QChar(0x03A9)) + QStringLiteral("ab") + QStringLiteral("cdef"));
        QCOMPARE(AnsiLength(d.mmoToDoNotes->Text()), 255);
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
    });
    f.btnToDoNewClick(nullptr);
    const QByteArray rec = fx.read(kToDo);
    QCOMPARE(rec.mid(12, 51), char(50) + QByteArray(49, 't') + '\x80');
    // U+03A9 has no place in the file's character set and is stored as "?". The sum is 250 + 2 + 3
    // = 255, the largest value the length byte can hold.
    QCOMPARE(rec.mid(63, 256), char(255) + QByteArray(250, 'n') + "\r\n?ab");
    // The list reads the euro sign back from its byte, behind the code "2" of the default
    // priority.
    QCOMPARE(fx.toDoShown(), QStringList{QStringLiteral(" 2 ") + fifty});
}

// Columns for notes that are stored in one form, shown in another and must be written back in the
// form given last. Rows with nothing typed must write exactly what was stored.
void tst_itemdialogs::notesComeBackAsStored_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<QByteArray>("stored"); // the record's notes
    QTest::addColumn<QString>("typed");     // typed at the start of the notes, empty for none
    QTest::addColumn<QString>("shown");     // the notes as the memo gives them
    QTest::addColumn<QByteArray>("written");
    // 127 + 1 + 127 = 255 bytes. Shown with CR LF it becomes 256 characters, one more than the
    // limit, so these notes can survive only if untouched notes are written back as they were and
    // not taken from the memo.
    const QByteArray fullLf = QByteArray(127, 'x') + '\n' + QByteArray(127, 'y');
    const QByteArray fullCr = QByteArray(127, 'x') + '\r' + QByteArray(127, 'y');
    const QString fullShown = QString(127, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(127, QLatin1Char('y'));
    for (const bool toDo : {true, false}) {
        // Starts a row and fills its first column. The reference it returns lets each call go on
        // with the other four.
        auto row = [toDo](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QLatin1String(toDo ? "to-do, " : "appt, ") + QLatin1String(name))) << toDo;
        };
        row("no-break space") << QByteArray("a\xa0 b") << QString() << QStringLiteral("a\u00a0 b") << QByteArray("a\xa0 b");
        row("lone LF") << QByteArray("a\nb") << QString() << QStringLiteral("a\r\nb") << QByteArray("a\nb");
        row("full, lone LF") << fullLf << QString() << fullShown << fullLf;
        row("full, lone CR") << fullCr << QString() << fullShown << fullCr;
        // 0x81 stands for no character in the file's character set. It is shown as U+0081 so that
        // it can be told apart and written back.
        row("CR LF and a byte of no character") << QByteArray("a\r\n\x81") << QString() << QStringLiteral("a\r\n\u0081")
                                                 << QByteArray("a\r\n\x81");
        // Changed notes are the memo's text, line breaks as CR LF.
        row("lone LF, changed") << QByteArray("a\nb") << QStringLiteral("Z") << QStringLiteral("a\r\nb")
                                 << QByteArray("Za\r\nb");
        row("typed no-break space") << QByteArray("b") << QStringLiteral("\u00a0a") << QStringLiteral("b")
                                     << QByteArray("\xa0" "ab");
    }
}

// Notes of an edited item come back byte for byte when left alone; typed characters are kept
// as typed.
void tst_itemdialogs::notesComeBackAsStored()
{
    QFETCH(bool, toDo);
    QFETCH(QByteArray, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, written);
    MainWindowFixture fx;
    const QByteArray before = toDo ? Bytes::toDo(0, "2", kDay, "Call", stored)
                                   : Bytes::appt(0, kDay, "Lunch", "12:00 pm", "A", stored);
    fx.write(toDo ? kToDo : kAppt, before);
    TfrmMain &f = fx.create();
    ClickItem(toDo ? f.lstToDoList : f.lstAppts, 0);
    auto script = [&](QToolButton *exit, TMemo *notes) {
        QCOMPARE(notes->Text(), shown);
        if (!typed.isEmpty()) {
            // "shown" is compared before anything is typed; the new characters then go in front,
            // giving for example "Za" and the line break as CR LF.
            notes->moveCursor(QTextCursor::Start);
            // typeText is used because the rows contain a no-break space.
            typeText(notes, typed);
        }
        QTest::mouseClick(exit, Qt::LeftButton);
    };
    if (toDo) {
        onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { script(d.btnExit, d.mmoToDoNotes); });
        f.btnToDoNotesClick(nullptr);
    } else {
        onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { script(d.btnExit, d.mmoApptNotes); });
        f.btnApptNotesClick(nullptr);
    }
    QCOMPARE(fx.ui().modalDialogs.size(), 1);
    QCOMPARE(fx.ui().messages.size(), 0);
    const QByteArray after = fx.read(toDo ? kToDo : kAppt);
    // The notes lie at 63 in a to-do record and at 61 in an appointment.
    const int notesAt = toDo ? 63 : 61;
    QCOMPARE(after.mid(notesAt, 1 + written.size()), char(written.size()) + written);
    // With nothing typed the whole file must be identical, not just the notes.
    if (typed.isEmpty())
        QCOMPARE(after, before);
}

// Types free text into the time box, changes the date by keyboard and sets the status, then
// follows the appointment to its new day.
void tst_itemdialogs::typedTimeAndDate()
{
    MainWindowFixture fx;
    // The second of two records is edited, so its bytes start at 329 and the first shows that the
    // list still works for the old day.
    fx.write(kAppt, Bytes::appt(0, kDay, "Meet", "01:00 pm", "A") + Bytes::appt(1, kDay, "Call", "02:00 pm", "A"));
    TfrmMain &f = fx.create();
    ClickItem(f.lstAppts, 1);
    onDialog<TfrmApptItem>(fx, [](TfrmApptItem &d) {
        // Typed with the focus in the box, the start of an item is not completed to it.
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.cbxTime->setFocus();
        d.cbxTime->lineEdit()->selectAll();
        // "10:1" is the start of "10:15 am". Completion would turn it into that time before the
        // user had finished.
        QTest::keyClicks(d.cbxTime->lineEdit(), QStringLiteral("10:1"));
        QCOMPARE(d.cbxTime->currentText(), QStringLiteral("10:1"));
        d.cbxTime->lineEdit()->selectAll();
        // Eleven characters, of which the record keeps the first nine: "after lun".
        QTest::keyClicks(d.cbxTime->lineEdit(), QStringLiteral("after lunch"));
        // A typed and a stepped date are both what the field gives.
        QDateEdit *e = d.edtDate->editor();
        e->setFocus();
        // Typing then replaces the year. The Up key after it moves the date on by one day, so May
        // 26, 1997 becomes May 27, 1998.
        e->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(e, QStringLiteral("1998"));
        QTest::keyClick(e, Qt::Key_Up);
        pick(d.rgpApptActive, 1);
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
    });
    f.btnApptEditClick(nullptr);
    const QByteArray rec = fx.read(kAppt).mid(329);
    QCOMPARE(rec.mid(317, 10), QByteArray("\x09" "after lun"));
    QCOMPARE(rec.mid(2, 8), Bytes::real(Bytes::dayNumber(QDate(1998, 5, 27))));
    QCOMPARE(rec.mid(327, 2), QByteArray("\x01X"));
    // Done keeps the date of the field: listed there, no longer on the 26th.
    QCOMPARE(fx.apptShown(), QStringList{" A 01:00 pm Meet"});
    // The edited appointment has to turn up under its new day, with the shortened time as its
    // text.
    fx.selectDay(QDate(1998, 5, 27));
    QCOMPARE(fx.apptShown(), QStringList{" X after lun Call"});
}

// Lists what may be typed over one part of the date and which day comes of it. Parts may be
// abbreviated as long as they lead to exactly one real day.
void tst_itemdialogs::typedDateIsStored_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("part"); // of the date text that is double-clicked
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("stored"); // invalid: the save is refused
    struct Row {
        const char *name;
        QDate day;
        const char *part, *typed, *shown;
        QDate stored;
    };
    const QDate dec31(2026, 12, 31), feb29(2024, 2, 29);
    // Two digits are completed to a year, 27 to 2027 and 45 to 1945. "Mar" fits one month, while
    // "Ju" fits June and July and is refused. A day that does not exist is refused too and not
    // moved to a neighbour: February 31, or February 29 in 2025.
    const Row rows[] = {
        {"short year", dec31, "year", "27", "December 31, 27", QDate(2027, 12, 31)},
        {"short year of the last century", dec31, "year", "45", "December 31, 45", QDate(1945, 12, 31)},
        {"whole year", dec31, "year", "2027", "December 31, 2027", QDate(2027, 12, 31)},
        {"start of a month's name", dec31, "month", "Mar", "Mar 31, 2026", QDate(2026, 3, 31)},
        {"day", dec31, "day", "4", "December 4, 2026", QDate(2026, 12, 4)},
        {"leap year after February 29", feb29, "year", "28", "February 29, 28", QDate(2028, 2, 29)},
        {"no February 29 in the year typed", feb29, "year", "25", "February 29, 25", QDate()},
        {"start of two months' names", dec31, "month", "Ju", "Ju 31, 2026", QDate()},
        {"month without that day", dec31, "month", "Feb", "Feb 31, 2026", QDate()},
    };
    // Nine rows for each of the two dialogs, as both contain the same kind of date field.
    for (const bool toDo : {true, false}) {
        for (const Row &r : rows) {
            QTest::addRow("%s: %s", toDo ? "to-do" : "appointment", r.name)
                << toDo << r.day << r.part << r.typed << r.shown << r.stored;
        }
    }
}

// Double-clicks one part of the date, types over it and presses Exit/Save at once. The field still
// holds raw text at that moment, so the save itself has to interpret it.
void tst_itemdialogs::typedDateIsStored()
{
    QFETCH(bool, toDo);
    QFETCH(QDate, day);
    QFETCH(QString, part);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QDate, stored);
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    // A new item takes the selected day as its date, which puts the row's date into the field.
    fx.selectDay(day);
    // The C locale gives English month names whatever the machine is set to.
    const QString dayText = QLocale::c().toString(day, QStringLiteral("MMMM d, yyyy"));
    bool ran = false;
    // The year typed over, and Exit/Save pressed without leaving the field.
    const auto script = [&](TItemDialog &d, QLineEdit *title) {
        ran = true;
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClicks(title, QStringLiteral("Typed"));
        QDateEdit *e = d.edtDate->editor();
        QLineEdit *text = e->findChild<QLineEdit *>();
        QCOMPARE(text->text(), dayText);
        // A text position inside the wanted part. In "December 31, 2026" the month gives 1, the
        // day 8 + 1 = 9 and the year 12 + 2 = 14.
        const qsizetype at = part == QLatin1String("month") ? 1
            : part == QLatin1String("day")                  ? dayText.indexOf(QLatin1Char(' ')) + 1
                                                            : dayText.lastIndexOf(QLatin1Char(' ')) + 2;
        text->setCursorPosition(int(at));
        // Turns that position into a point on the screen by asking where the caret stands, so the
        // test does not depend on the width of the letters. Two pixels further right the point
        // falls on the character itself.
        const QPoint point = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
        e->setFocus();
        QTest::mouseDClick(text, Qt::LeftButton, {}, point);
        QTest::keyClicks(e, typed);
        // The text is still as typed, "December 31, 27" for instance: it is not rewritten to a
        // full date before the save.
        QCOMPARE(text->text(), shown);
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
        if (stored.isValid()) {
            QVERIFY(!d.isVisible());
            return;
        }
        // Refused: said so, and the dialog stays open on the date that a save would store.
        ExpectDefaultBox(fx.ui(), QStringLiteral("'%1' is not a valid date.").arg(shown));
        QVERIFY(d.isVisible());
        QCOMPARE(text->text(), dayText);
        QCOMPARE(d.edtDate->DateFormat(), 2);
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    };
    if (toDo)
        onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { script(d, d.edtToDoItem); });
    else
        onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { script(d, d.edtApptItem); });
    trigger(f, toDo, QStringLiteral("button"), QStringLiteral("new"));
    QVERIFY(ran);
    const QByteArray file = fx.read(toDo ? kToDo : kAppt);
    // After a refusal the dialog was cancelled, so there must be one message and an empty file.
    if (!stored.isValid()) {
        QCOMPARE(fx.ui().messages.size(), 1);
        QCOMPARE(file, QByteArray());
        return;
    }
    QCOMPARE(fx.ui().messages.size(), 0);
    QCOMPARE(file.size(), toDo ? 319 : 329);
    // The date lies at 4 in a to-do record and at 2 in an appointment. Comparing its bytes shows
    // the day that was understood.
    QCOMPARE(file.mid(toDo ? 4 : 2, 8), Bytes::real(Bytes::dayNumber(stored)));
}

// Text can enter the notes without being typed, so the limit is tested for the clipboard and for
// the stamp button as well.
void tst_itemdialogs::pasteAndStampKeepTheNotesLimit()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    ToDoPage = 1;
    onDialog<TfrmToDoList>(fx, [](TfrmToDoList &d) {
        d.edtToDoItem->setText(QStringLiteral("Paste"));
        // The line break counts as two once it is in the memo, so 120 + 2 leaves room for 133 of
        // the 200 letters.
        QApplication::clipboard()->setText(QString(120, QLatin1Char('a')) + QStringLiteral("\n") + QString(200, QLatin1Char('b')));
        d.mmoToDoNotes->paste();
        QCOMPARE(d.mmoToDoNotes->Text(), QString(120, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(133, QLatin1Char('b')));
        // With the notes full, the stamp is cut to what fits: nothing. In place of all of them it fits.
        QTextCursor c = d.mmoToDoNotes->textCursor();
        c.setPosition(0);
        d.mmoToDoNotes->setTextCursor(c);
        QTest::mouseClick(d.btnDateTime, Qt::LeftButton);
        QCOMPARE(d.mmoToDoNotes->Text(), QString(120, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(133, QLatin1Char('b')));
        // The selected text is about to be replaced and does not count against the limit, so the
        // 32 characters of the stamp fit.
        d.mmoToDoNotes->selectAll();
        QTest::mouseClick(d.btnDateTime, Qt::LeftButton);
        QCOMPARE(d.mmoToDoNotes->Text(), QStringLiteral("Monday, May 26, 1997 at 09:05 am"));
        d.close();
    });
    f.btnToDoNewClick(nullptr);
    QCOMPARE(fx.ui().messages.size(), 0);
}

void tst_itemdialogs::unshowableStoredDate_data()
{
    QTest::addColumn<double>("stored");
    // Each lies before the selected day, so the item is listed there.
    QTest::newRow("before year 1") << 0.0;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    QTest::newRow("far below any day") << -1e300;
}

// Puts an impossible day number into the date field of a record and opens it. The dialog must
// report the problem, remain usable and leave the file alone when cancelled.
void tst_itemdialogs::unshowableStoredDate()
{
    QFETCH(double, stored);
    MainWindowFixture fx;
    // A day number the date field cannot show.
    const QByteArray before = Bytes::toDo(0, "1", kDay, "Odd").replace(4, 8, Bytes::real(stored));
    fx.write(kToDo, before);
    TfrmMain &f = fx.create();
    // The item is listed here because its stored date lies before this day, early as it is. Its
    // own kDay was overwritten in the record.
    fx.selectDay(QDate(1990, 1, 1));
    ClickItem(f.lstToDoList, 0);
    // A value the field does not have, so the later comparison with 2 also proves that the script
    // ran.
    int format = -1;
    onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) {
        format = d.edtDate->DateFormat();
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    });
    f.btnToDoEditClick(nullptr);
    ExpectDefaultBox(fx.ui(), QStringLiteral("Error setting property at index #35."));
    QCOMPARE(format, 2);
    QCOMPARE(fx.read(kToDo), before);
}

// Combines both dialogs and both commands with the faults of the fixture, taking the expected
// message from the fault.
void tst_itemdialogs::saveFailures_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    for (bool toDo : {true, false}) {
        for (bool isNew : {true, false}) {
            const QString name = QStringLiteral("%1 %2 ").arg(toDo ? "to-do" : "appt", isNew ? "new" : "edit");
            for (const FileFault &f : FileFaults()) {
                // Some faults stop a file from growing but not the overwriting of a record in
                // place, so they are left out for edited items.
                if (isNew || f.stopsOverwrite)
                    QTest::newRow(qPrintable(name + f.row)) << toDo << isNew << f.fault << f.message;
            }
        }
    }
}

// Breaks the file while the dialog is open, tries to save and checks what must be left as it was:
// the dialog, the typed title, the selection, the buffer behind it and the file.
void tst_itemdialogs::saveFailures()
{
    QFETCH(bool, toDo);
    QFETCH(bool, isNew);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    MainWindowFixture fx;
    const QString name = toDo ? kToDo : kAppt;
    const QByteArray before = toDo ? someToDos(2) : someAppts(2);
    fx.write(name, before);
    TfrmMain &f = fx.create();
    QListWidget *list = toDo ? f.lstToDoList : f.lstAppts;
    ClickItem(list, 0);
    // Taken after the row was selected, since the selection loads the buffer. A failed save must
    // not leave the typed title in it.
    const QByteArray buffer = ItemBufferBytes(toDo);
    // Declared outside the script so that the fault lasts beyond the dialog. It is released before
    // the file is read for the last comparison.
    BrokenFile broken;
    bool stayedOpen = false;
    auto script = [&](TItemDialog &d, QLineEdit *title) {
        title->setText(QStringLiteral("Never written"));
        // The file is broken only now: opening the dialog for an existing record still needs it
        // whole.
        BreakFile(fault, fx.path(name), broken);
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
        stayedOpen = d.isVisible();
        QCOMPARE(d.edtDate->DateFormat(), 2);
        // The failure must not leave the file open, or the next access would find it in that
        // state.
        QVERIFY(!(toDo ? ToDoFile.isOpen() : ApptFile.isOpen()));
        QCOMPARE(title->text(), QStringLiteral("Never written"));
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    };
    if (toDo)
        onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { script(d, d.edtToDoItem); });
    else
        onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { script(d, d.edtApptItem); });
    trigger(f, toDo, QStringLiteral("button"), isNew ? QStringLiteral("new") : QStringLiteral("edit"));
    QVERIFY(stayedOpen);
    ExpectDefaultBox(fx.ui(), message);
    QCOMPARE(fx.ui().messages.size(), 1);
    // The selection stands over an unchanged buffer.
    QCOMPARE(ItemBufferBytes(toDo), buffer);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE((toDo ? f.lblNumber : f.lblAppts)->text(), QStringLiteral("       0"));
    // A file that is still there holds what it held: no record, no fragment of one.
    broken.release();
    // The two faults named here leave the file in place, so its content can be compared. For
    // "missing" the check is the opposite one: the failed save must not have created a new file.
    if (fault == QLatin1String("read-only") || fault == QLatin1String("partial"))
        QCOMPARE(fx.read(name), before);
    else if (fault == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(fx.path(name)));
}

void tst_itemdialogs::saveAgainWritesOnce_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::addColumn<QString>("first");
    for (bool toDo : {true, false}) {
        const QString name = toDo ? QStringLiteral("to-do ") : QStringLiteral("appt ");
        QTest::newRow(qPrintable(name + "after a write that stopped partway")) << toDo << "partial";
        QTest::newRow(qPrintable(name + "after a refresh that failed")) << toDo << "refresh";
    }
}

// A second Exit/Save of a new item writes it once: at the end after a write that failed,
// over the place of the first save after a save whose refresh failed.
void tst_itemdialogs::saveAgainWritesOnce()
{
    QFETCH(bool, toDo);
    QFETCH(QString, first);
    MainWindowFixture fx;
    const QString name = toDo ? kToDo : kAppt;
    const QString other = toDo ? kAppt : kToDo;
    const QByteArray before = toDo ? someToDos(2) : someAppts(2);
    // The other kind's file is there to make the refresh fail, which happens after the item has
    // already been written.
    const QByteArray otherBefore = toDo ? someAppts(1) : someToDos(1);
    fx.write(name, before);
    fx.write(other, otherBefore);
    TfrmMain &f = fx.create();
    QStringList messages;
    bool closedAtLast = false;
    auto script = [&](TItemDialog &d, QLineEdit *title) {
        title->setText(QStringLiteral("First try"));
        {
            // The block limits the fault to the first attempt: `broken` goes out of scope before
            // the second.
            BrokenFile broken;
            if (first == QLatin1String("partial"))
                BreakFile(QStringLiteral("partial"), fx.path(name), broken);
            else
                fx.write(other, otherBefore + QByteArray(12, 'f')); // the refresh reads this file and fails
            QTest::mouseClick(d.btnExit, Qt::LeftButton);
            QVERIFY(d.isVisible());
            messages << fx.ui().messages.last().text;
            // This is the difference between the two cases. A write that stopped partway leaves
            // the old size, while a failed refresh leaves a file that has already grown by the new
            // record.
            QCOMPARE(fx.read(name).size(), before.size() + (first == QLatin1String("partial") ? 0 : (toDo ? 319 : 329)));
        }
        title->setText(QStringLiteral("Second try"));
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
        // After the partial write the second attempt has already closed the dialog. In the refresh
        // case the other file is still damaged, so a third attempt is needed after it has been
        // restored.
        if (first == QLatin1String("refresh")) {
            // Fails again over the same record; with the other file mended the save closes.
            QVERIFY(d.isVisible());
            messages << fx.ui().messages.last().text;
            fx.write(other, otherBefore);
            title->setText(QStringLiteral("Third try"));
            QTest::mouseClick(d.btnExit, Qt::LeftButton);
        }
        closedAtLast = !d.isVisible();
    };
    if (toDo)
        onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { script(d, d.edtToDoItem); });
    else
        onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { script(d, d.edtApptItem); });
    trigger(f, toDo, QStringLiteral("button"), QStringLiteral("new"));
    QVERIFY(closedAtLast);
    // The twelve extra bytes are less than a record, so reading them runs past the end of the
    // file, once for each of the two attempts.
    const QStringList expected = first == QLatin1String("partial")
                                     ? QStringList{"Disk full."}
                                     : QStringList{"Read beyond end of file.", "Read beyond end of file."};
    QCOMPARE(messages, expected);
    QCOMPARE(fx.ui().messages.size(), messages.size());
    const int size = toDo ? 319 : 329;
    const QByteArray after = fx.read(name);
    // However many attempts it took, the file has grown by one record, which carries the title of
    // the last attempt and the number 2.
    QCOMPARE(after.size(), before.size() + size);
    QCOMPARE(after.left(before.size()), before);
    const QByteArray rec = recordAt(after, 2, size);
    QCOMPARE(rec.left(2), Bytes::int16(2));
    const QByteArray title = first == QLatin1String("partial") ? QByteArray("\x0aSecond try") : QByteArray("\x09Third try");
    QCOMPARE(rec.mid(toDo ? 12 : 10, title.size()), title);
    QCOMPARE(fx.read(other), otherBefore);
    // The three titles all end in " try", so a second copy of the item under an earlier title
    // would be counted here.
    QCOMPARE((toDo ? fx.toDoShown() : fx.apptShown()).filter(QStringLiteral(" try")).size(), 1);
}

void tst_itemdialogs::fullFileRefusesNewItem_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::newRow("to-do") << true;
    QTest::newRow("appointment") << false;
}

// Fills the file to MaxRecords and tries to add one more. The record number is a 16-bit value that
// ends at 32767, the number the message has to name.
void tst_itemdialogs::fullFileRefusesNewItem()
{
    QFETCH(bool, toDo);
    MainWindowFixture fx;
    const QString name = toDo ? kToDo : kAppt;
    const int size = toDo ? 319 : 329;
    // Deleted records, so the day view stays quick; only the count matters.
    QByteArray rec = toDo ? Bytes::toDo(0, "", kDay, "gone") : Bytes::appt(0, kDay, "gone", "", "");
    QByteArray file;
    // Both files come to more than ten million bytes if the count is the 32767 of the message;
    // reserving them at once avoids repeated copying while they are built.
    file.reserve(MaxRecords * size);
    for (int i = 0; i < MaxRecords; ++i)
        file += rec;
    fx.write(name, file);
    TfrmMain &f = fx.create();
    bool stayedOpen = false;
    auto script = [&](TItemDialog &d, QLineEdit *title) {
        title->setText(QStringLiteral("One too many"));
        fx.ui().answerMessage(mrOk);
        QTest::mouseClick(d.btnExit, Qt::LeftButton);
        stayedOpen = d.isVisible();
        // The refusal must leave the file closed, just as a successful save does.
        QVERIFY(!(toDo ? ToDoFile.isOpen() : ApptFile.isOpen()));
        d.close();
    };
    if (toDo)
        onDialog<TfrmToDoList>(fx, [&](TfrmToDoList &d) { script(d, d.edtToDoItem); });
    else
        onDialog<TfrmApptItem>(fx, [&](TfrmApptItem &d) { script(d, d.edtApptItem); });
    trigger(f, toDo, QStringLiteral("button"), QStringLiteral("new"));
    QVERIFY(stayedOpen);
    QCOMPARE(fx.ui().messages.size(), 1);
    const MessageRequest &m = fx.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Error"));
    QVERIFY(m.text.startsWith(BoxHeading(toDo ? 64 : 67)));
    QVERIFY(m.text.contains(QStringLiteral("32767")));
    // The size is computed in 64 bits and must be what it was before the attempt.
    QCOMPARE(QFileInfo(fx.path(name)).size(), qint64(MaxRecords) * size);
}

void tst_itemdialogs::radioGroupKeys_data()
{
    QTest::addColumn<bool>("toDo");
    QTest::newRow("priority") << true;
    QTest::newRow("status") << false;
}

// Walks through a radio group with the keyboard alone: Tab enters on the chosen button, an arrow
// key moves and chooses in one step, and Tab leaves the group as a whole.
void tst_itemdialogs::radioGroupKeys()
{
    QFETCH(bool, toDo);
    MainWindowFixture fx;
    if (toDo)
        fx.write(QStringLiteral("ToDoList.dat"), Bytes::toDo(0, "3", QDate(1997, 5, 26), "Task"));
    else
        fx.write(QStringLiteral("ApptList.dat"), Bytes::appt(0, QDate(1997, 5, 26), "Meet", "09:00 am", "X"));
    TfrmMain &f = fx.create();
    ClickItem(toDo ? f.lstToDoList : f.lstAppts, 0);
    // The records above hold priority "3", which is item 2, and status "X", which is item 1.
    const int checked = toDo ? 2 : 1;
    const int count = toDo ? 6 : 2;
    QList<int> walk;
    int reentered = -1, clicks = 0;
    QWidget *focusBeforeGroup = nullptr;
    fx.ui().onModal([&](QDialog &d) {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        TRadioGroup *g = toDo ? static_cast<TfrmToDoList &>(d).rgpToDoPriority
                              : static_cast<TfrmApptItem &>(d).rgpApptActive;
        // Counts the clicks and passes them on. `inner` copies the old handler before the new one
        // is assigned, so the dialog still reacts to the choice.
        g->OnClick = [&clicks, inner = g->OnClick](QObject *s) {
            ++clicks;
            if (inner)
                inner(s);
        };
        // Tab from the control before the group enters it on the chosen button.
        QWidget *w = d.focusWidget();
        // Goes on until the focus is inside the group, but for no more than twelve steps, so that
        // a group that cannot be reached fails the test instead of hanging it.
        for (int i = 0; i < 12 && !g->isAncestorOf(QApplication::focusWidget()); ++i) {
            w = QApplication::focusWidget();
            QTest::keyClick(w, Qt::Key_Tab);
        }
        // The last control that had the focus outside the group; the way back in starts from it.
        focusBeforeGroup = w;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->Button(checked)));
        // Space on it changes nothing; the arrows go round in item order and choose.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Down and Right go forward, Up and Left go back. From priority item 2 the walk is 3, 4,
        // 3, 2, 1, 0; from status item 1 of two it is 0, 1, 0, 1, 0, 1, passing both ends.
        for (int key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QVERIFY(QApplication::focusWidget() == g->Button(g->ItemIndex()));
            walk << g->ItemIndex();
        }
        // Leaving and coming back enters on the button chosen now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focusBeforeGroup->setFocus();
        QTest::keyClick(focusBeforeGroup, Qt::Key_Tab);
        for (int i = 0; i < count; ++i)
            if (QApplication::focusWidget() == g->Button(i))
                reentered = i;
        d.close();
    });
    QTest::mouseClick(toDo ? f.btnToDoEdit : f.btnApptEdit, Qt::LeftButton);
    // In C++ the remainder of a negative number is negative, so the count is added before the
    // second division: for two items, -1 becomes 1.
    auto round = [count](int i) { return (i % count + count) % count; };
    const int c = checked;
    const QList<int> expected{round(c + 1), round(c + 2), round(c + 1), round(c), round(c - 1), round(c - 2)};
    QCOMPARE(walk, expected);
    // One click for each of the six arrow keys. Space on the button that is already chosen must
    // not add another.
    QCOMPARE(clicks, 6);
    // Coming back enters on the last button chosen, not on the one the dialog opened with.
    QCOMPARE(reentered, expected.last());
}

// Provides main() with a QApplication, which the widgets need. The generated file has to be
// included below it because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(tst_itemdialogs)
#include "tst_itemdialogs.moc"
