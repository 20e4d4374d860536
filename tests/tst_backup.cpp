// Backup and restore: the copies byte by byte, the summaries, the menu commands of the
// real main window, and failures that must leave every file as it was.
#include "app/Backup.h"
#include "app/Globals.h"
#include "app/fmMain.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/ScriptedUi.h"
#include "platform/SysUtils.h"
#include "support/Checks.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kToDo = QStringLiteral("ToDoList.dat");
const QString kAppt = QStringLiteral("ApptList.dat");
const QString kToDoBak = QStringLiteral("ToDoList.bak");
const QString kApptBak = QStringLiteral("ApptList.bak");
const QDate kDay(1997, 5, 26);

// A record with distinct leftovers behind its title, which every copy must keep.
QByteArray withLeftovers(QByteArray rec, int titleOffset)
{
    // Bytes 40 to 42 past titleOffset lie behind the short titles used here: bytes 52 to 54 of a
    // to-do record (offset 12), 50 to 52 of an appointment (offset 10). A copy that rebuilt the
    // title from its text alone would lose them and fail the byte comparison.
    rec[titleOffset + 40] = '\xAA';
    rec[titleOffset + 41] = '\x01';
    rec[titleOffset + 42] = '\xFE';
    return rec;
}

// Gives the record as a backup should hold it: the two index bytes at its start are overwritten
// and everything behind them stays. rec is taken by value, so the caller's original remains
// available for comparing the source file.
QByteArray reindexed(QByteArray rec, qint16 index)
{
    return rec.replace(0, 2, Bytes::int16(index));
}

// Records the item texts of both lists at the moment a message box is asked.
class PeekingUi : public ScriptedUi {
public:
    // Runs before the box is answered, so it sees the window as the user would while the message
    // stands. It may be left empty.
    std::function<void()> onMessage;
    int messageBox(const MessageRequest &request) override
    {
        if (onMessage)
            onMessage();
        return ScriptedUi::messageBox(request);
    }
};

} // namespace

// Two kinds of test share this class. Some call BackupDataFiles and RestoreDataFiles on files of
// their own; the others build the main window over a prepared directory, trigger its menu command
// and read the message the scripted UI recorded. The files are compared as whole byte strings, 319
// bytes to a to-do record and 329 to an appointment. QtTest runs a slot once for each row of the
// slot with the same name and the ending _data.
class tst_backup : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after every test function and every data row, failed ones included, so the
    // separator formatCount installs cannot reach the next test.
    void cleanup() { Clock::SetFormats(nullptr); }
    void backupDropsDeletedAndRenumbers();
    void restoreCopiesRecordsUnchanged();
    void recordLimit();
    void backupSummary_data();
    void backupSummary();
    void formatCount_data();
    void formatCount();
    void backupKeepsSelectionAndBuffers();
    void restoreRefreshesDayView();
    void backupThenRestoreRoundTrip();
    void missingBackupFiles_data();
    void missingBackupFiles();
    void failuresLoseNothing_data();
    void failuresLoseNothing();
    void linksWrittenThrough_data();
    void linksWrittenThrough();
    void restoreInPlaceAndLateFailures_data();
    void restoreInPlaceAndLateFailures();
    void anotherOwnersFilesWrittenInPlace_data();
    void anotherOwnersFilesWrittenInPlace();
};

// An empty code marks a deleted record, and the backup leaves it out. The survivors are numbered
// by their position in the copy: to-dos at positions 0, 2 and 3 become 0, 1 and 2, whatever index
// they carried, as the record with index 9 shows.
void tst_backup::backupDropsDeletedAndRenumbers()
{
    ProgramDir dir;
    const QByteArray t0 = Bytes::toDo(0, "1", kDay, "Live");
    const QByteArray t1 = Bytes::toDo(1, "", kDay, "Deleted");
    const QByteArray t2 = Bytes::toDo(2, "X", kDay, "Done is kept");
    const QByteArray t3 = withLeftovers(Bytes::toDo(9, "T", kDay, "Wrong index"), 12);
    const QByteArray a0 = Bytes::appt(0, kDay, "Deleted", "09:00 am", "");
    const QByteArray a1 = withLeftovers(Bytes::appt(1, kDay, "Meet", "10:00 am", "A", "Room 4"), 10);
    const QByteArray a2 = Bytes::appt(2, kDay, "Done", "11:00 am", "X");
    dir.write(kToDo, t0 + t1 + t2 + t3);
    dir.write(kAppt, a0 + a1 + a2);
    // The new backup is 3 * 319 = 957 bytes, so anything left of these 5000 would show as a tail
    // in the comparison below.
    dir.write(kToDoBak, QByteArray(5000, 'o')); // an earlier, longer backup is replaced whole

    TypedFile toDo, appt, toDoBak, apptBak;
    AssignFile(toDo, dir.path(kToDo));
    AssignFile(appt, dir.path(kAppt));
    AssignFile(toDoBak, dir.path(kToDoBak));
    AssignFile(apptBak, dir.path(kApptBak));
    // The data files come first here and the backup files second; RestoreDataFiles takes the two
    // pairs the other way round.
    const BackupCounts c = BackupDataFiles(toDo, appt, toDoBak, apptBak);

    QCOMPARE(dir.read(kToDoBak), t0 + reindexed(t2, 1) + reindexed(t3, 2));
    QCOMPARE(dir.read(kApptBak), reindexed(a1, 0) + reindexed(a2, 1));
    // Renumbering happens in the copy alone: the sources keep the deleted records, the gaps and
    // the wrong index.
    QCOMPARE(dir.read(kToDo), t0 + t1 + t2 + t3);
    QCOMPARE(dir.read(kAppt), a0 + a1 + a2);
    // The read count includes deleted records, so read less copied is the number purged: 4 - 3 = 1
    // to-do and 3 - 2 = 1 appointment.
    QCOMPARE(c.toDoRead, 4);
    QCOMPARE(c.toDoCopied, 3);
    QCOMPARE(c.apptRead, 3);
    QCOMPARE(c.apptCopied, 2);
    QVERIFY(!toDo.isOpen() && !appt.isOpen() && !toDoBak.isOpen() && !apptBak.isOpen());
    // Two data files and two backups: no temporary file may stay behind.
    QCOMPARE(QDir(dir.dir()).entryList(QDir::Files).size(), 4);
}

// A restore neither filters nor renumbers, unlike a backup. The three to-do records keep the
// indexes 0, 7 and 2, and the one with the empty code is counted as copied.
void tst_backup::restoreCopiesRecordsUnchanged()
{
    ProgramDir dir;
    // Backup files not written by Backup: a deleted record and a wrong index come back as they stand.
    const QByteArray toDoBak = Bytes::toDo(0, "2", kDay, "A") + Bytes::toDo(7, "", kDay, "Deleted") +
                               withLeftovers(Bytes::toDo(2, "3", kDay, "C"), 12);
    const QByteArray apptBak = withLeftovers(Bytes::appt(5, kDay, "Meet", "10:00 am", "A"), 10);
    dir.write(kToDoBak, toDoBak);
    dir.write(kApptBak, apptBak);
    // Six records, 1914 bytes, are replaced by three, 957 bytes, so the file has to shrink; the
    // empty appointment file has to grow.
    QByteArray longer;
    for (int i = 0; i < 6; ++i)
        longer += Bytes::toDo(qint16(i), "1", kDay, "Added since");
    dir.write(kToDo, longer);
    dir.write(kAppt, QByteArray());

    TypedFile toDo, appt, toDoB, apptB;
    AssignFile(toDo, dir.path(kToDo));
    AssignFile(appt, dir.path(kAppt));
    AssignFile(toDoB, dir.path(kToDoBak));
    AssignFile(apptB, dir.path(kApptBak));
    const RestoreCounts c = RestoreDataFiles(toDoB, apptB, toDo, appt);

    QCOMPARE(dir.read(kToDo), toDoBak);
    QCOMPARE(dir.read(kAppt), apptBak);
    QCOMPARE(dir.read(kToDoBak), toDoBak);
    QCOMPARE(c.toDoCopied, 3);
    QCOMPARE(c.apptCopied, 1);
    // A restore can be repeated.
    QCOMPARE(RestoreDataFiles(toDoB, apptB, toDo, appt).toDoCopied, 3);
    // The second run used the same four file variables without assigning them again, so the first
    // must have left them closed and still tied to their names.
    QCOMPARE(dir.read(kToDo), toDoBak);
}

// The index is a signed 16-bit number, so 32767 is the highest position a record can have.
// MaxRecords is 32767 records, the last at position 32766; the test then goes one and two records
// beyond it.
void tst_backup::recordLimit()
{
    ProgramDir dir;
    const QByteArray rec = Bytes::toDo(0, "1", kDay, "Same");
    // The appointment file has to exist even when it is empty, as a missing one would end the
    // backup with an error of its own.
    dir.write(kAppt, QByteArray());
    TypedFile toDo, appt, toDoBak, apptBak;
    AssignFile(toDo, dir.path(kToDo));
    AssignFile(appt, dir.path(kAppt));
    AssignFile(toDoBak, dir.path(kToDoBak));
    AssignFile(apptBak, dir.path(kApptBak));

    // A full file: the last copy gets the highest record number.
    dir.write(kToDo, rec.repeated(MaxRecords));
    const BackupCounts c = BackupDataFiles(toDo, appt, toDoBak, apptBak);
    QCOMPARE(c.toDoCopied, MaxRecords);
    const QByteArray bak = dir.read(kToDoBak);
    QCOMPARE(bak.size(), qsizetype(MaxRecords) * 319);
    // All source records carry index 0, so the 32766 at the end can only come from the numbering
    // of the copy.
    QCOMPARE(bak.mid(bak.size() - 319), reindexed(rec, 32766));

    // Positions 0 to 32767 have a record number; one record beyond cannot be numbered:
    // the backup stops and the earlier one stays.
    dir.write(kToDo, rec.repeated(MaxRecords + 1));
    // One more than MaxRecords still fits, because positions count from 0: the last record gets
    // 32767.
    QCOMPARE(BackupDataFiles(toDo, appt, toDoBak, apptBak).toDoCopied, MaxRecords + 1);
    const QByteArray fullBak = dir.read(kToDoBak);
    QCOMPARE(fullBak.mid(fullBak.size() - 319), reindexed(rec, 32767));
    dir.write(kToDo, rec.repeated(MaxRecords + 2));
    // The refused record is the very last of 32769, at position 32768. By then a backup that
    // overwrote the old file as it went would have destroyed nearly all of it.
    try {
        BackupDataFiles(toDo, appt, toDoBak, apptBak);
        // Reached only when no exception came; QFAIL records the failure and returns from the
        // test.
        QFAIL("a file past the record limit was backed up");
    } catch (const EInOutError &e) {
        QCOMPARE(e.Message(), QStringLiteral("I/O error 131"));
    }
    // fullBak is the result of the run before, so this shows the failed run put nothing in its
    // place.
    QCOMPARE(dir.read(kToDoBak), fullBak);
    QVERIFY(!toDo.isOpen());
}

void tst_backup::backupSummary_data()
{
    QTest::addColumn<QByteArray>("toDo");
    QTest::addColumn<QByteArray>("appt");
    // Appointments come first, although the files are given to-do first: processed, purged, backed
    // up, then the same three for the to-dos. In each group processed is the sum of the other two.
    QTest::addColumn<QString>("numbers"); // the six numbers in the order shown

    QTest::newRow("empty files") << QByteArray() << QByteArray() << QStringLiteral("0 0 0 0 0 0");
    QByteArray fiveToDos;
    for (int i = 0; i < 5; ++i)
        fiveToDos += Bytes::toDo(qint16(i), i == 4 ? "X" : "2", kDay, "Item");
    // A done record, code X, counts as backed up; only the empty code is purged. The appointments
    // A, empty and X therefore give 3 1 2, and the five to-dos 5 0 5.
    QTest::newRow("3 appointments, 1 deleted; 5 to-dos")
        << fiveToDos
        << Bytes::appt(0, kDay, "One", "09:00 am", "A") + Bytes::appt(1, kDay, "Two", "10:00 am", "") +
               Bytes::appt(2, kDay, "Three", "11:00 am", "X")
        << QStringLiteral("3 1 2 5 0 5");
    // When everything is deleted the backup still succeeds and leaves two files of zero bytes.
    QTest::newRow("all deleted") << Bytes::toDo(0, "", kDay, "a") + Bytes::toDo(1, "", kDay, "b")
                                 << Bytes::appt(0, kDay, "c", "09:00 am", "") << QStringLiteral("1 1 0 2 2 0");
}

void tst_backup::backupSummary()
{
    QFETCH(QByteArray, toDo);
    QFETCH(QByteArray, appt);
    QFETCH(QString, numbers);
    MainWindowFixture fx;
    // The files are written before the window is created, since it reads them for its day view
    // when it starts.
    fx.write(kToDo, toDo);
    fx.write(kAppt, appt);
    TfrmMain &f = fx.create();
    // The menu command runs to its end inside trigger(), with the scripted UI answering the
    // message box, so its results can be checked on the next line.
    f.mniBackup->trigger();

    const QStringList n = numbers.split(QLatin1Char(' '));
    QCOMPARE(fx.ui().messages.size(), 1);
    const MessageRequest &m = fx.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Information"));
    QCOMPARE(m.icon, MessageIcon::Information);
    QCOMPARE(m.buttons, QList<int>{mrOk});
    // The whole text is compared, because the tabs that line up the numbers and the bare carriage
    // returns between the lines are part of the message.
    QCOMPARE(m.text, BoxHeading(59) + QStringLiteral("Appointments Processed:\t") + n[0] + QStringLiteral("\r") +
                         QStringLiteral("Appointments Purged:\t\t") + n[1] + QStringLiteral("\r") +
                         QStringLiteral("Appointments Backed Up:\t") + n[2] + QStringLiteral("\r\r") +
                         QStringLiteral("To Do Items Processed:\t\t") + n[3] + QStringLiteral("\r") +
                         QStringLiteral("To Do Items Purged:\t\t") + n[4] + QStringLiteral("\r") +
                         QStringLiteral("To Do Items Backed Up:\t\t") + n[5]);
    // Ties the numbers shown to the files written: for the second row 5 * 319 = 1595 bytes of
    // to-dos and 2 * 329 = 658 of appointments.
    QCOMPARE(fx.read(kToDoBak).size(), n[5].toInt() * 319);
    QCOMPARE(fx.read(kApptBak).size(), n[2].toInt() * 329);
    // The size checks cannot tell an empty backup from a missing one, because fx.read gives no
    // bytes for either.
    QVERIFY(QFile::exists(fx.path(kToDoBak)) && QFile::exists(fx.path(kApptBak)));
}

void tst_backup::formatCount_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    // Zero must give a digit, not an empty text.
    QTest::newRow("zero") << QStringLiteral(",") << 0 << QStringLiteral("0");
    QTest::newRow("999") << QStringLiteral(",") << 999 << QStringLiteral("999");
    // 999 and 1000 are the two sides of the first group: the separator appears with the fourth
    // digit.
    QTest::newRow("1000") << QStringLiteral(",") << 1000 << QStringLiteral("1,000");
    QTest::newRow("1234") << QStringLiteral(",") << 1234 << QStringLiteral("1,234");
    QTest::newRow("32767 dot") << QStringLiteral(".") << 32767 << QStringLiteral("32.767");
    // Six digits make two full groups, so the separator stands between them and not in front.
    QTest::newRow("123456 blank") << QStringLiteral(" ") << 123456 << QStringLiteral("123 456");
}

void tst_backup::formatCount()
{
    QFETCH(QString, separator);
    QFETCH(int, n);
    QFETCH(QString, text);
    // The formats are handed over by address, so they have to live as long as FormatCount is
    // called here; cleanup() takes them out again afterwards.
    SystemDateFormats formats;
    formats.thousandSeparator = separator;
    Clock::SetFormats(&formats);
    QCOMPARE(FormatCount(n), text);
}

// A backup only reads the data files, so the window has nothing to refresh. The selection, the
// buttons and the two global record buffers must come through it unchanged, even though the backup
// reads every record of the same files.
void tst_backup::backupKeepsSelectionAndBuffers()
{
    MainWindowFixture fx;
    // The deleted record makes list row and record number differ: row 0 shows record 1. After the
    // backup the same to-do is number 0 in the copy, but the window must go on naming it by its
    // place in the data file.
    const QByteArray toDo = Bytes::toDo(0, "", kDay, "Deleted") + Bytes::toDo(1, "1", kDay, "Selected") +
                            Bytes::toDo(2, "2", kDay, "Last");
    const QByteArray appt = Bytes::appt(0, kDay, "Selected", "09:00 am", "A") + Bytes::appt(1, kDay, "Last", "10:00 am", "A");
    fx.write(kToDo, toDo);
    fx.write(kAppt, appt);
    TfrmMain &f = fx.create();
    ClickItem(f.lstToDoList, 0);
    ClickItem(f.lstAppts, 0);
    // The label shows the record number right-aligned in eight characters. It is the position in
    // the file, not the row that was clicked.
    QCOMPARE(f.lblNumber->text(), QStringLiteral("       1"));

    f.mniBackup->trigger();
    QCOMPARE(fx.ui().messages.size(), 1);
    QCOMPARE(f.lblNumber->text(), QStringLiteral("       1"));
    QCOMPARE(f.lblAppts->text(), QStringLiteral("       0"));
    QVERIFY(f.btnToDoDelete->isEnabled() && f.btnApptDone->isEnabled());
    QCOMPARE(f.lstToDoList->selectedItems().size(), 1);
    // Record 1 starts at byte 319 of the to-do file. Had the backup read through this global
    // buffer, it would now hold the last record instead.
    QCOMPARE(std::memcmp(&ToDoBuffer, toDo.constData() + 319, 319), 0);
    QCOMPARE(std::memcmp(&ApptBuffer, appt.constData(), 329), 0);
    QCOMPARE(fx.read(kToDo), toDo);
}

// Covers what the user sees after a restore: both lists already show the restored records while
// the summary is on screen, and the old selection is gone, since its record number may now belong
// to another record.
void tst_backup::restoreRefreshesDayView()
{
    MainWindowFixture fx;
    fx.write(kToDo, Bytes::toDo(0, "1", kDay, "Added since"));
    fx.write(kAppt, Bytes::appt(0, kDay, "Added since", "09:00 am", "A"));
    fx.write(kToDoBak, Bytes::toDo(0, "3", kDay, "From backup"));
    fx.write(kApptBak, Bytes::appt(0, kDay, "From backup", "08:00 am", "X"));
    TfrmMain &f = fx.create();
    // Something has to be selected, or the check below that the selection was cleared would prove
    // nothing.
    ClickItem(f.lstToDoList, 0);

    // Created after the fixture's own UI, it receives the message boxes from here on; that is why
    // the checks below read peek and not fx.ui().
    PeekingUi peek;
    QStringList shownAtMessage;
    // The lists are captured by this call, before the box returns. A refresh made only after the
    // box was closed would leave the old texts here.
    peek.onMessage = [&] { shownAtMessage = fx.apptShown() + fx.toDoShown(); };
    f.mniRestore->trigger();

    QCOMPARE(peek.messages.size(), 1);
    const MessageRequest &m = peek.messages.first();
    QCOMPARE(m.caption, QStringLiteral("Information"));
    QCOMPARE(m.buttons, QList<int>{mrOk});
    QCOMPARE(m.text, BoxHeading(59) + QStringLiteral("Appointments Restored:\t\t1\r\rTo Do Items Restored:\t\t1"));
    QCOMPARE(shownAtMessage, (QStringList{QStringLiteral(" X 08:00 am From backup"), QStringLiteral(" 3 From backup")}));
    // With no selection the number label is blank and the commands that need a record are
    // disabled.
    QCOMPARE(f.lblNumber->text(), QString());
    QVERIFY(!f.btnToDoEdit->isEnabled() && !f.mniToDoDelete->isEnabled());

    // Two empty backup files empty both data files and both lists.
    fx.write(kToDoBak, QByteArray());
    fx.write(kApptBak, QByteArray());
    f.mniRestore->trigger();
    // An empty backup file is a valid one and restores nothing, whereas a missing one is refused
    // with a warning.
    QCOMPARE(peek.lastText(), BoxHeading(59) + QStringLiteral("Appointments Restored:\t\t0\r\rTo Do Items Restored:\t\t0"));
    QCOMPARE(fx.read(kToDo), QByteArray());
    QCOMPARE(fx.read(kAppt), QByteArray());
    QCOMPARE(f.lstToDoList->count() + f.lstAppts->count(), 0);
}

// Taken together the two commands pack the data files: the backup drops the deleted records and
// renumbers, and the restore brings that back. The user sees the same lists, while Call moves from
// record 1 to 0 and Done from 3 to 1.
void tst_backup::backupThenRestoreRoundTrip()
{
    MainWindowFixture fx;
    const QDate other(1997, 6, 2);
    fx.write(kToDo, Bytes::toDo(0, "", kDay, "Gone") + Bytes::toDo(1, "2", kDay, "Call") +
                        Bytes::toDo(2, "", other, "Gone too") + Bytes::toDo(3, "X", other, "Done"));
    fx.write(kAppt, Bytes::appt(0, kDay, "Gone", "09:00 am", "") + Bytes::appt(1, other, "Lunch", "01:00 pm", "A"));
    // The file is closed to group and others before the window opens, so a restore that put a file
    // with default access in its place would be noticed below.
    QFile::setPermissions(fx.path(kToDo), QFile::ReadOwner | QFile::WriteOwner);
    TfrmMain &f = fx.create();
    fx.selectDay(other);
    const QStringList toDoBefore = fx.toDoShown(), apptBefore = fx.apptShown();
    // On 2 June the list shows the to-do of 26 May as well as the one of that day, so both
    // surviving records take part in the comparison.
    QCOMPARE(toDoBefore, (QStringList{QStringLiteral(" 2 Call"), QStringLiteral(" X Done")}));

    f.mniBackup->trigger();
    f.mniRestore->trigger();
    QCOMPARE(fx.ui().messages.size(), 2);
    QCOMPARE(fx.toDoShown(), toDoBefore);
    QCOMPARE(fx.apptShown(), apptBefore);
    // Deleted records have left the data files and every index is its position.
    QCOMPARE(fx.read(kToDo), Bytes::toDo(0, "2", kDay, "Call") + Bytes::toDo(1, "X", other, "Done"));
    QCOMPARE(fx.read(kAppt), Bytes::appt(0, other, "Lunch", "01:00 pm", "A"));
    // The full item text ends in 57 blanks and the record number. The last item was record 3
    // before the restore and must now end in 1, or a click on it would lead to the wrong record.
    QVERIFY(fx.toDoTexts().last().endsWith(QString(57, QLatin1Char(' ')) + QLatin1Char('1')));
    // The restored data file keeps the access it had.
    QCOMPARE(QFile::permissions(fx.path(kToDo)) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
             QFileDevice::Permissions());
    // QDir sorts by name, hence this order. Any leftover temporary file would lengthen the list.
    QCOMPARE(QDir(fx.dir()).entryList(QDir::Files), (QStringList{kApptBak, kAppt, kToDoBak, kToDo}));
}

// Both backup files must be there. With only one of them the restore is refused as a whole, and
// the half that could be restored is left alone too.
void tst_backup::missingBackupFiles_data()
{
    QTest::addColumn<bool>("toDoBak");
    QTest::addColumn<bool>("apptBak");
    QTest::newRow("neither") << false << false;
    QTest::newRow("only to-do") << true << false;
    QTest::newRow("only appointments") << false << true;
}

void tst_backup::missingBackupFiles()
{
    QFETCH(bool, toDoBak);
    QFETCH(bool, apptBak);
    MainWindowFixture fx;
    const QByteArray toDo = Bytes::toDo(0, "1", kDay, "Keep");
    const QByteArray appt = Bytes::appt(0, kDay, "Keep", "09:00 am", "A");
    fx.write(kToDo, toDo);
    fx.write(kAppt, appt);
    // An empty file is enough, since only its presence matters here. Had the restore gone ahead
    // with it, the to-do file would have ended up empty.
    if (toDoBak)
        fx.write(kToDoBak, QByteArray());
    if (apptBak)
        fx.write(kApptBak, QByteArray());
    TfrmMain &f = fx.create();
    ClickItem(f.lstToDoList, 0);
    f.mniRestore->trigger();

    QCOMPARE(fx.ui().messages.size(), 1);
    const MessageRequest &m = fx.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Warning"));
    QCOMPARE(m.icon, MessageIcon::Warning);
    QCOMPARE(m.buttons, QList<int>{mrOk});
    QCOMPARE(m.text, BoxHeading(52) + QStringLiteral("There are no backup files to restore!"));
    QCOMPARE(fx.read(kToDo), toDo);
    QCOMPARE(fx.read(kAppt), appt);
    // The selection made before the command is still shown, so the refused restore left the window
    // alone.
    QCOMPARE(f.lblNumber->text(), QStringLiteral("       0")); // not refreshed
}

void tst_backup::failuresLoseNothing_data()
{
    QTest::addColumn<QString>("command");
    // Read by the test itself: "read-only " with a file name or "directory" after it, "fragment in
    // " with a file name, or one of two fixed phrases.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("backup: data file gone") << "backup" << "no appointment file" << "File not found.";
    // A fragment is 12 bytes after the last whole record, too few for another one, so the read
    // that reaches it fails.
    QTest::newRow("backup: fragment") << "backup" << "fragment in ApptList.dat" << "Read beyond end of file.";
    QTest::newRow("backup: read-only backup file") << "backup" << "read-only ToDoList.bak" << "File access denied.";
    // Both backup files are writable in this row, yet the command has to fail, and without having
    // touched either of them.
    QTest::newRow("backup: read-only directory") << "backup" << "read-only directory" << "File access denied.";
    QTest::newRow("backup: disk full") << "backup" << "disk full" << "Disk full.";
    QTest::newRow("restore: fragment") << "restore" << "fragment in ApptList.bak" << "Read beyond end of file.";
    // The backup file is only the source here, but a restore still refuses it when it cannot be
    // written.
    QTest::newRow("restore: unopenable backup") << "restore" << "read-only ApptList.bak" << "File access denied.";
    QTest::newRow("restore: read-only data file") << "restore" << "read-only ApptList.dat" << "File access denied.";
    QTest::newRow("restore: disk full") << "restore" << "disk full" << "Disk full.";
}

// Each row sets up one fault, runs one command and expects one error message. Everything else is
// compared with its state before the command: four files, the directory listing, the selection and
// the record buffer.
void tst_backup::failuresLoseNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    MainWindowFixture fx;
    QByteArray toDo;
    for (int i = 0; i < 4; ++i)
        toDo += Bytes::toDo(qint16(i), i == 1 ? "" : "1", kDay, "Data");
    QByteArray appt = Bytes::appt(0, kDay, "Data", "09:00 am", "A");
    QByteArray toDoBak;
    for (int i = 0; i < 3; ++i)
        toDoBak += Bytes::toDo(qint16(i), "2", kDay, "Earlier backup");
    QByteArray apptBak = Bytes::appt(0, kDay, "Earlier backup", "10:00 am", "A") +
                         Bytes::appt(1, kDay, "Earlier backup", "11:00 am", "A");
    // This fragment can be written before the window exists, because the day view shows the data
    // files and not the backups.
    if (fault == QLatin1String("fragment in ApptList.bak"))
        apptBak += QByteArray(12, 'f');
    fx.write(kToDo, toDo);
    fx.write(kAppt, appt);
    fx.write(kToDoBak, toDoBak);
    fx.write(kApptBak, apptBak);
    TfrmMain &f = fx.create();
    // No message may come from the start itself, or the count of one after the command would not
    // belong to the command.
    QCOMPARE(fx.ui().messages.size(), 0);
    ClickItem(f.lstToDoList, 0);
    const QByteArray selected(reinterpret_cast<const char *>(&ToDoBuffer), 319);
    // A fragment at start would stop the day view; it comes afterwards.
    if (fault == QLatin1String("fragment in ApptList.dat")) {
        appt += QByteArray(12, 'f');
        fx.write(kAppt, appt);
    }
    if (fault == QLatin1String("no appointment file")) {
        QFile::remove(fx.path(kAppt));
        // A missing file reads as no bytes, so the comparison at the end expects it to be still
        // missing or empty; the listing taken below settles that it was not created.
        appt.clear();
    }
    // Taken after the fault is in place, so a removed data file is not expected to come back.
    const QStringList filesBefore = QDir(fx.dir()).entryList(QDir::Files);

    std::unique_ptr<ReadOnlyGuard> ro;
    if (fault.startsWith(QLatin1String("read-only "))) {
        const QString name = fault.mid(10);
        ro = std::make_unique<ReadOnlyGuard>(name == QLatin1String("directory") ? fx.dir() : fx.path(name));
        QVERIFY(ro->ok());
    }
    {
        // Past the second record of the first file written, the disk is full.
        std::unique_ptr<FileSizeLimit> full;
        if (fault == QLatin1String("disk full")) {
            // The limit is 738 bytes. Two records take 638, the third would end at 957, so the
            // failure comes in the middle of a record. The guard ends with this block and limits
            // nothing but the command.
            full = std::make_unique<FileSizeLimit>(2 * 319 + 100);
            QVERIFY(full->ok());
        }
        (command == QLatin1String("backup") ? f.mniBackup : f.mniRestore)->trigger();
    }
    // Write access comes back before the files are read and the directory is removed.
    ro.reset();

    QCOMPARE(fx.ui().messages.size(), 1); // the error alone, no summary
    const MessageRequest &m = fx.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Quillary"));
    QCOMPARE(m.icon, MessageIcon::Stop);
    QCOMPARE(m.text, message);
    QCOMPARE(fx.read(kToDo), toDo);
    QCOMPARE(fx.read(kAppt), appt);
    QCOMPARE(fx.read(kToDoBak), toDoBak);
    QCOMPARE(fx.read(kApptBak), apptBak);
    // A copy that was begun and given up must have been removed as well.
    QCOMPARE(QDir(fx.dir()).entryList(QDir::Files), filesBefore);
    // The selection, its record and its commands stand as before.
    QCOMPARE(f.lblNumber->text(), QStringLiteral("       0"));
    QVERIFY(f.btnToDoEdit->isEnabled());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&ToDoBuffer), 319), selected);
    // No file is left open.
    QVERIFY(!ToDoFile.isOpen() && !ApptFile.isOpen() && !ToDoBackupFile.isOpen() && !ApptBackupFile.isOpen());
}

void tst_backup::linksWrittenThrough_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");   // the file of the program's directory that is a link
    QTest::addColumn<QString>("layout"); // what it links to
    QTest::addColumn<QString>("message"); // the error, empty for the summary
    QTest::newRow("backup: link to another directory") << "backup" << kToDoBak << "link" << "";
    QTest::newRow("backup: chain of links, one relative") << "backup" << kApptBak << "chain" << "";
    QTest::newRow("backup: dangling link, umask 0") << "backup" << kToDoBak << "dangling" << "";
    QTest::newRow("backup: link to a full device") << "backup" << kToDoBak << "full" << "Disk full.";
    QTest::newRow("restore: link to another directory") << "restore" << kToDo << "link" << "";
    QTest::newRow("restore: chain of links, one relative") << "restore" << kAppt << "chain" << "";
    QTest::newRow("restore: link to a full device") << "restore" << kAppt << "full" << "Disk full.";
    QTest::newRow("restore: file of another owner") << "restore" << kToDo << "other owner" << "";
}

// A file named through a link gets the new records where the link points, and the link stays;
// a replaced file keeps its mode and owner; a device is written in place, so a full one fails.
void tst_backup::linksWrittenThrough()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, layout);
    QFETCH(QString, message);
    const bool otherOwner = layout == QLatin1String("other owner");
    if (otherOwner && ::geteuid() != 0)
        QSKIP("only root can give a file to another owner");
    MainWindowFixture fx;
    QTemporaryDir elsewhere;
    // Holds the bytes expected under each name. It starts as what is written and is changed after
    // the command to what the command should have made of it.
    QMap<QString, QByteArray> bytes;
    // No record is deleted and each index equals its position, so a backup of these files is byte
    // for byte the same as its source.
    for (int i = 0; i < 3; ++i)
        bytes[kToDo] += Bytes::toDo(qint16(i), "1", kDay, "Data");
    bytes[kAppt] = Bytes::appt(0, kDay, "Data", "09:00 am", "A");
    bytes[kToDoBak] = Bytes::toDo(0, "2", kDay, "Earlier backup") + Bytes::toDo(1, "3", kDay, "Earlier backup");
    bytes[kApptBak] = Bytes::appt(0, kDay, "Earlier backup", "10:00 am", "A");
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        fx.write(it.key(), it.value());

    const QString real = elsewhere.filePath(name + QStringLiteral(".real"));
    // target is the file that finally holds the records: the plain file for another owner,
    // /dev/full for the full device, otherwise the file in the second directory.
    QString target = fx.path(name);
    if (layout == QLatin1String("full")) {
        target = QStringLiteral("/dev/full");
        // Reading /dev/full yields zero bytes without end, so this name must be left out of the
        // comparison.
        bytes.remove(name);
    } else if (layout != QLatin1String("other owner")) {
        target = real;
    }
    if (target == real) {
        QVERIFY(QFile::rename(fx.path(name), real));
        // The link made below then points to a name that does not exist, and the backup has to
        // create the file there.
        if (layout == QLatin1String("dangling"))
            QVERIFY(QFile::remove(real));
    }
    // Skips the dangling link and the device, which have no regular file yet. Mode 0640 is one a
    // new file would not get under umask 022, so finding it afterwards means it was carried over.
    if (QFileInfo(target).isFile())
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    if (otherOwner)
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 4321, 4321), 0);
    if (layout == QLatin1String("chain")) {
        QVERIFY(QFile::link(real, fx.path(QStringLiteral("hop"))));
        // The chain runs from the name to "hop" and from there to the real file. The first step is
        // relative and counts from the directory of the link, so resolving it against the current
        // directory would miss.
        QCOMPARE(::symlink("hop", QFile::encodeName(fx.path(name)).constData()), 0);
    } else if (target != fx.path(name)) {
        // Needed for the device, where the ordinary file still stands under this name. For the
        // other links the rename has already moved it, and the call finds nothing.
        QFile::remove(fx.path(name));
        QVERIFY(QFile::link(target, fx.path(name)));
    }
    // Only the first step is recorded, "hop" for the chain, and an empty text when the name is no
    // link.
    const QString linkTo = QFileInfo(fx.path(name)).symLinkTarget();

    TfrmMain &f = fx.create();
    QCOMPARE(fx.ui().messages.size(), 0);
    auto entries = [&] {
        // QDir lists a broken link only with the System flag, and a temporary file with a leading
        // dot only with Hidden. Both directories are listed, because a temporary file could be
        // left beside the link or beside its target.
        return QDir(fx.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) +
               QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();
    // With umask 0 nothing is masked off, so the mode of a newly created file shows what the
    // program itself asked for. The old mask is put back directly after the command.
    const mode_t mask = ::umask(layout == QLatin1String("dangling") ? 0 : 022);
    (command == QLatin1String("backup") ? f.mniBackup : f.mniRestore)->trigger();
    ::umask(mask);

    QCOMPARE(fx.ui().messages.size(), 1);
    if (message.isEmpty()) {
        QCOMPARE(fx.ui().messages.first().caption, QStringLiteral("Information"));
        // The backup of files without deleted records is their copy; a restore copies back.
        if (command == QLatin1String("backup")) {
            // Both halves are expected to change, also the one that is not a link.
            bytes[kToDoBak] = bytes[kToDo];
            bytes[kApptBak] = bytes[kAppt];
        } else {
            bytes[kToDo] = bytes[kToDoBak];
            bytes[kAppt] = bytes[kApptBak];
        }
    } else {
        ExpectDefaultOkBox(fx.ui(), message);
    }
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        QVERIFY2(fx.read(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(QFileInfo(fx.path(name)).symLinkTarget(), linkTo);
    // In the dangling case the second directory was empty before, so the one new name comes last
    // in the joined list.
    QCOMPARE(entries(), layout == QLatin1String("dangling") ? before + QStringList{name + QStringLiteral(".real")} : before);
    if (target != QLatin1String("/dev/full")) {
        struct stat st;
        // stat looks at the real file, so the mode and owner are those behind the link.
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        // A new file is not writable by others, whatever the umask.
        QCOMPARE(st.st_mode & 07777, layout == QLatin1String("dangling") ? 0664u : 0640u);
        if (otherOwner)
            QVERIFY(st.st_uid == 4321 && st.st_gid == 4321);
    }
    QVERIFY(!ToDoFile.isOpen() && !ApptFile.isOpen() && !ToDoBackupFile.isOpen() && !ApptBackupFile.isOpen());
}

void tst_backup::restoreInPlaceAndLateFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");  // the error, empty for the summary
    QTest::addColumn<bool>("toDoRestored");
    QTest::addColumn<bool>("apptRestored");
    // The directory refuses new files, so no copy can be prepared beside a data file and renamed
    // over it; the restore has to write into the existing files.
    QTest::newRow("immutable directory") << "immutable" << "" << true << true;
    QTest::newRow("immutable directory, fragment in ToDoList.bak")
        << "immutable, fragment in ToDoList.bak" << "Read beyond end of file." << false << false;
    // The to-do backup is whole and is handled first, but nothing is restored: the fragment has to
    // be found before either file is written.
    QTest::newRow("immutable directory, fragment in ApptList.bak")
        << "immutable, fragment in ApptList.bak" << "Read beyond end of file." << false << false;
    QTest::newRow("immutable directory, disk fills in the to-do copy")
        << "immutable, small disk, to-do grows" << "Disk full." << false << false;
    // Here the to-do file is already rewritten when the disk fills up. It keeps the restored
    // records, and only the appointments go back to the old ones.
    QTest::newRow("immutable directory, disk fills in the appointment copy")
        << "immutable, small disk, appointments grow" << "Disk full." << true << false;
    // The to-do half has no trouble, yet it is expected to stay old: both new copies must have
    // reached the disk before the first takes its place.
    QTest::newRow("appointment half's sync refused by its disk")
        << "sync fails" << "Disk full." << false << false;
    // A rename onto a mount point is refused by the system. This shows only when the second copy
    // is put in place, after the to-do file has been replaced, so the result is half restored and
    // an error.
    QTest::newRow("appointment file a mount point: its rename is refused")
        << "mount point ApptList.dat" << "File access denied." << true << false;
}

// Where the data files are rewritten in place, and where the second half fails after the first
// has taken its place: every file keeps its old bytes or holds exactly the new ones, and the lists
// show what the files hold, with no selection left from before a replaced file.
void tst_backup::restoreInPlaceAndLateFailures()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(bool, toDoRestored);
    QFETCH(bool, apptRestored);
    // Declared before the mount guards and so destroyed after them: the mounts over its directory
    // are gone before the directory is cleaned up. The same holds for store and elsewhere further
    // down.
    MainWindowFixture fx(QStringLiteral("prog"));
    const bool smallDisk = setup.contains(QLatin1String("small disk"));
    std::unique_ptr<MountGuard> disk;
    if (smallDisk) {
        // Mounted over the program's directory before any file is written, so that the data files
        // themselves lie on the small disk.
        disk = std::make_unique<MountGuard>(QString(), fx.dir(), "tmpfs", "size=64k");
        if (!disk->ok())
            QSKIP("no tmpfs mount here");
    }
    // A disk that takes the writes and fails them when they reach it: a filesystem image on a
    // small store that is then filled, so a sync of new data reports the failure.
    const bool syncFails = setup == QLatin1String("sync fails");
    QTemporaryDir store;
    std::unique_ptr<MountGuard> storeDisk;
    std::unique_ptr<ImageMountGuard> image;
    if (syncFails) {
        storeDisk = std::make_unique<MountGuard>(QString(), store.path(), "tmpfs", "size=1m");
        if (!storeDisk->ok())
            QSKIP("no tmpfs mount here");
        QFile img(store.filePath(QStringLiteral("img")));
        // Resizing makes a sparse file: it claims 8 MiB on a store of 1 MiB, but takes up space
        // only where something is written. Once the store is full, the filesystem inside still
        // believes it has room.
        QVERIFY(img.open(QIODevice::WriteOnly) && img.resize(8 * 1024 * 1024));
        img.close();
        image = std::make_unique<ImageMountGuard>(img.fileName(), fx.dir());
        if (!image->ok())
            QSKIP("no loop mount of a filesystem image here");
    }
    // The to-do backup is the shorter unless the disk must fill in its copy.
    // An empty to-do backup needs no new data on the disk, so only the appointments' sync fails.
    const int toDoOld = 3, toDoNew = setup.endsWith(QLatin1String("to-do grows")) ? 30 : syncFails ? 0 : 2;
    // The same for the appointments: one record of 329 bytes grows to two, or to 30 with 9870
    // bytes, which the full disk cannot take.
    const int apptOld = 1, apptNew = setup.endsWith(QLatin1String("appointments grow")) ? 30 : 2;
    QByteArray toDo, toDoBak, appt, apptBak;
    for (int i = 0; i < toDoOld; ++i)
        toDo += Bytes::toDo(qint16(i), "1", kDay, "Data");
    for (int i = 0; i < toDoNew; ++i)
        toDoBak += Bytes::toDo(qint16(i), "2", kDay, "From backup");
    for (int i = 0; i < apptOld; ++i)
        appt += Bytes::appt(qint16(i), kDay, "Data", "09:00 am", "A");
    for (int i = 0; i < apptNew; ++i)
        apptBak += Bytes::appt(qint16(i), kDay, "From backup", "10:00 am", "A");
    if (setup.endsWith(QLatin1String("fragment in ToDoList.bak")))
        toDoBak += QByteArray(12, 'f');
    if (setup.endsWith(QLatin1String("fragment in ApptList.bak")))
        apptBak += QByteArray(12, 'f');
    fx.write(kToDo, toDo);
    fx.write(kAppt, appt);
    fx.write(kToDoBak, toDoBak);
    fx.write(kApptBak, apptBak);
    // Filled only after the four files are written, so they are complete and just the growth in
    // the restore finds no room.
    if (smallDisk)
        QVERIFY(FillFileSystem(fx.dir()));
    if (syncFails) {
        const int fd = ::open(QFile::encodeName(fx.dir()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Pushes the files just written through to the store while it still has space. Otherwise
        // their own data could fail later and the refused sync would not be the restore's.
        QVERIFY(fd >= 0 && ::syncfs(fd) == 0);
        ::close(fd);
        QVERIFY(FillFileSystem(store.path()));
    }

    QTemporaryDir elsewhere;
    std::unique_ptr<MountGuard> mountPoint;
    if (setup == QLatin1String("mount point ApptList.dat")) {
        const QString over = elsewhere.filePath(QStringLiteral("appt"));
        QVERIFY(QFile::copy(fx.path(kAppt), over));
        // The bind mount puts a copy with the same bytes over the data file. The window reads it
        // like the original, but the name can no longer be replaced by a rename.
        mountPoint = std::make_unique<MountGuard>(over, fx.path(kAppt));
        if (!mountPoint->ok())
            QSKIP("no bind mount here");
    }
    TfrmMain &f = fx.create();
    QCOMPARE(fx.ui().messages.size(), 0);
    ClickItem(f.lstToDoList, 0);
    const QByteArray selected = ItemBufferBytes(true);
    const QStringList entriesBefore = QDir(fx.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    {
        // The directory refuses new files only for this block: the window has been built before,
        // and the files are compared when access is back.
        std::unique_ptr<ReadOnlyGuard> immutable;
        if (setup.startsWith(QLatin1String("immutable"))) {
            immutable = std::make_unique<ReadOnlyGuard>(fx.dir());
            if (!immutable->ok())
                QSKIP("the directory cannot be made to refuse new files here");
        }
        f.mniRestore->trigger();
    }

    QCOMPARE(fx.ui().messages.size(), 1);
    if (message.isEmpty())
        QCOMPARE(fx.ui().messages.first().caption, QStringLiteral("Information"));
    else
        ExpectDefaultOkBox(fx.ui(), message);
    // The row says for each file separately whether it is expected to be new, and a mixture of old
    // and new bytes matches neither side.
    QCOMPARE(fx.read(kToDo), toDoRestored ? toDoBak : toDo);
    QCOMPARE(fx.read(kAppt), apptRestored ? apptBak : appt);
    QCOMPARE(QDir(fx.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore);
    // The lists: refreshed from the files whenever one was replaced, else the selection stands.
    if (toDoRestored || apptRestored) {
        QCOMPARE(fx.toDoShown().size(), toDoRestored ? toDoNew : toDoOld);
        QCOMPARE(fx.toDoShown().first(), toDoRestored ? QStringLiteral(" 2 From backup") : QStringLiteral(" 1 Data"));
        QCOMPARE(fx.apptShown().size(), apptRestored ? apptNew : apptOld);
        QCOMPARE(f.lblNumber->text(), QString());
        QVERIFY(f.lstToDoList->selectedItems().isEmpty());
        QVERIFY(!f.btnToDoDelete->isEnabled() && !f.btnToDoDone->isEnabled() && !f.btnToDoEdit->isEnabled());
    } else {
        QCOMPARE(f.lblNumber->text(), QStringLiteral("       0"));
        QVERIFY(f.btnToDoEdit->isEnabled());
        // Nothing was replaced, so the record read for the selection must still be in the buffer
        // and the selection usable.
        QCOMPARE(ItemBufferBytes(true), selected);
    }
    QVERIFY(!ToDoFile.isOpen() && !ApptFile.isOpen() && !ToDoBackupFile.isOpen() && !ApptBackupFile.isOpen());
}

void tst_backup::anotherOwnersFilesWrittenInPlace_data()
{
    QTest::addColumn<QString>("command");
    // Only a source of the command is named, a .dat file for a backup and a .bak file for a
    // restore.
    QTest::addColumn<QString>("fragment"); // the source file that ends in a fragment, or none
    QTest::newRow("backup") << "backup" << "";
    QTest::newRow("backup: fragment in ToDoList.dat") << "backup" << kToDo;
    QTest::newRow("backup: fragment in ApptList.dat") << "backup" << kAppt;
    QTest::newRow("restore") << "restore" << "";
    QTest::newRow("restore: fragment in ToDoList.bak") << "restore" << kToDoBak;
    QTest::newRow("restore: fragment in ApptList.bak") << "restore" << kApptBak;
}

// A shared folder: every file belongs to another user and is writable by the group. A user of
// that group cannot give a new file the owner, so the targets are written where they stand; a
// source that ends in a fragment leaves them exactly as they were.
void tst_backup::anotherOwnersFilesWrittenInPlace()
{
    QFETCH(QString, command);
    QFETCH(QString, fragment);
    if (::geteuid() != 0)
        QSKIP("needs root to set up another user's files and to run as a third");
    // The user running the command is not the owner but belongs to the group, so mode 0664 lets it
    // write the files through the group bits alone.
    constexpr unsigned kOwner = 4321, kGroup = 4321, kUser = 65534;
    QTemporaryDir top;
    // A temporary directory is open to its owner only. The third user needs to pass through it to
    // reach the folder inside.
    QVERIFY(QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
    const QString dir = top.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(dir));
    // New files can be created here, so it is not the directory that prevents a replacement but
    // the owner a new file would have.
    QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0777), 0);
    QMap<QString, QByteArray> bytes;
    for (int i = 0; i < 3; ++i)
        bytes[kToDo] += Bytes::toDo(qint16(i), i == 1 ? "" : "1", kDay, "Data");
    bytes[kAppt] = Bytes::appt(0, kDay, "Data", "09:00 am", "A") + Bytes::appt(1, kDay, "Data", "10:00 am", "X");
    // Four records stand where a backup writes two, so a file written in place must also be cut
    // from 1276 to 638 bytes.
    for (int i = 0; i < 4; ++i)
        bytes[kToDoBak] += Bytes::toDo(qint16(i), "2", kDay, "Earlier backup");
    bytes[kApptBak] = Bytes::appt(0, kDay, "Earlier backup", "10:00 am", "A");
    if (!fragment.isEmpty())
        bytes[fragment] += QByteArray(12, 'f');
    // A file put in place by a rename would have another inode number, so an equal number
    // afterwards proves that the old file was written into.
    QMap<QString, ino_t> inodes;
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it) {
        const QByteArray name = QFile::encodeName(dir + QLatin1Char('/') + it.key());
        QFile file(QFile::decodeName(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
        file.close();
        QCOMPARE(::chown(name.constData(), kOwner, kGroup), 0);
        QCOMPARE(::chmod(name.constData(), 0664), 0);
        struct stat st {};
        QCOMPARE(::stat(name.constData(), &st), 0);
        inodes[it.key()] = st.st_ino;
    }

    // Runs the copy as that user and group and brings its outcome back as a text: "done" or the
    // message of the exception.
    const QString result = RunAsUser(kUser, kGroup, [&]() -> QString {
        TypedFile toDo, appt, toDoBak, apptBak;
        AssignFile(toDo, dir + QLatin1Char('/') + kToDo);
        AssignFile(appt, dir + QLatin1Char('/') + kAppt);
        AssignFile(toDoBak, dir + QLatin1Char('/') + kToDoBak);
        AssignFile(apptBak, dir + QLatin1Char('/') + kApptBak);
        try {
            if (command == QLatin1String("backup"))
                BackupDataFiles(toDo, appt, toDoBak, apptBak);
            else
                RestoreDataFiles(toDoBak, apptBak, toDo, appt);
            return QStringLiteral("done");
        } catch (const EInOutError &e) {
            return e.Message();
        }
    });
    // Neither text the lambda returns starts with an exclamation mark, so such a result is treated
    // as a failure to run it, and shown.
    QVERIFY2(!result.startsWith(QLatin1Char('!')), qPrintable(result));

    QMap<QString, QByteArray> expected = bytes;
    if (!fragment.isEmpty()) {
        // The plain exception message has no full stop; the window's message box adds one to the
        // same words.
        QCOMPARE(result, QStringLiteral("Read beyond end of file"));
    } else {
        QCOMPARE(result, QStringLiteral("done"));
        if (command == QLatin1String("backup")) {
            // Of the three to-dos the middle one is deleted. Record 0 stays as it is, and record
            // 2, which starts at byte 638, becomes number 1.
            expected[kToDoBak] = bytes[kToDo].left(319) + reindexed(bytes[kToDo].mid(2 * 319, 319), 1);
            // Neither appointment is deleted, one being active and one done, so this half is a
            // plain copy.
            expected[kApptBak] = bytes[kAppt];
        } else {
            expected[kToDo] = bytes[kToDoBak];
            expected[kAppt] = bytes[kApptBak];
        }
    }
    // Goes through all four files, so the sources are checked too: a fragment must still stand at
    // the end of the file that had it.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString name = dir + QLatin1Char('/') + it.key();
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == it.value(), qPrintable(it.key()));
        // Written where it stands: the same file, its owner and mode kept.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &st), 0);
        // Holds for the sources as well as the targets, and in the rows that fail as well as in
        // those that succeed.
        QCOMPARE(st.st_ino, inodes[it.key()]);
        QVERIFY(st.st_uid == kOwner && st.st_gid == kGroup && (st.st_mode & 07777) == 0664);
    }
    // No helper file may be left in the shared folder under any name, hidden ones included.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
}

QTEST_MAIN(tst_backup)
#include "tst_backup.moc"
