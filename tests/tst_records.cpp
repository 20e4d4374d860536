// Record layouts, typed-file operations and their error codes.
#include "app/DataFiles.h"
#include "app/Records.h"
#include "platform/SysUtils.h"
#include "platform/TypedFile.h"
#include "support/Checks.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Checks that records match their fixed byte layout and that file operations leave the expected
// bytes, codes and messages. Fixtures build record images as raw bytes, and the tests compare
// these with what the record structs and the file functions produce, so a shifted field shows up
// as a byte difference. TypedFile methods such as reset, read and write return a numeric code, 0
// for success, while Write and ScanRecords raise EInOutError carrying such a code. The class has
// no data members, so one test passes nothing on to the next.
class tst_records : public QObject {
    Q_OBJECT
private slots:
    void dayNumberBytes();
    void toDoLayoutMatchesBytes();
    void apptLayoutMatchesBytes();
    void writtenRecordReadsByteForByte();
    void shortStringCutsAndConverts();
    // Qt Test pairs a slot with the one of the same name plus _data and runs the body once for
    // each row added there. Renaming one without the other breaks the pair.
    void appendFindsEndByStepping_data();
    void appendFindsEndByStepping();
    void scanReadsEveryRecordThroughTheBuffer_data();
    void scanReadsEveryRecordThroughTheBuffer();
    void fragmentFailsOnItsRead();
    void errorCodes();
    void createdFileNotWritableByOthers();
    void diskFull();
    void writeBackChangesOnlyThatRecord();
    void ioMessages_data();
    void ioMessages();
    void ioCodesByMeaning_data();
    void ioCodesByMeaning();
    void deviceFaults();
    void failedWriteLeavesFileAsItWas_data();
    void failedWriteLeavesFileAsItWas();
};

void tst_records::dayNumberBytes()
{
    // A stored date is the serial day plus a fixed offset. The serial of 26 May 1997 is 950 less
    // than the 730120 of 1 January 2000, so 729170 + 1721425 = 2450595.
    const double day = DateSerial(QDate(1997, 5, 26)) + JulianDayOffset;
    QCOMPARE(day, 2450595.0);
    QCOMPARE(DateSerial(QDate(2000, 1, 1)), 730120.0);
    // The stored form is an 8-byte IEEE double with the low byte first: read from the end, the
    // bytes give 0x4142B25180000000, which is 2450595.0. fromHex skips the space.
    QCOMPARE(Bytes::real(day), QByteArray::fromHex("00000080 51B24241"));
}

void tst_records::toDoLayoutMatchesBytes()
{
    const QByteArray img = Bytes::toDo(14, "2", QDate(1997, 5, 26), "Call the bank", "Ask for\r\nstatement");
    // 319 = index 2 + priority 2 + date 8 + title 51 + notes 256, where the strings include their
    // length byte. There is no room for padding, so the struct must be packed to the same size
    // before memcpy can fill it.
    QCOMPARE(img.size(), 319);
    ToDoRecord r;
    std::memcpy(&r, img.constData(), sizeof r);
    QCOMPARE(r.Index, qint16(14));
    QCOMPARE(r.Priority.toString(), QStringLiteral("2"));
    QCOMPARE(double(r.Date), 2450595.0);
    QCOMPARE(r.Title.toString(), QStringLiteral("Call the bank"));
    QCOMPARE(r.Notes.toString(), QStringLiteral("Ask for\r\nstatement"));
}

void tst_records::apptLayoutMatchesBytes()
{
    const QByteArray img = Bytes::appt(-2, QDate(1997, 5, 26), "Dentist", "09:30 am", "X", "Bring card");
    // An appointment is 10 bytes longer than a to-do record, so the two kinds need different
    // record sizes when a file is opened. The index is signed, and -2 must survive the copy.
    QCOMPARE(img.size(), 329);
    AppointmentRecord r;
    std::memcpy(&r, img.constData(), sizeof r);
    QCOMPARE(r.Index, qint16(-2));
    QCOMPARE(double(r.Date), 2450595.0);
    QCOMPARE(r.Title.toString(), QStringLiteral("Dentist"));
    QCOMPARE(r.Notes.toString(), QStringLiteral("Bring card"));
    QCOMPARE(r.Time.toString(), QStringLiteral("09:30 am"));
    QCOMPARE(r.Status.toString(), QStringLiteral("X"));
}

void tst_records::writtenRecordReadsByteForByte()
{
    ProgramDir dir;
    ToDoRecord r{};
    r.Index = 3;
    r.Priority.assign(QStringLiteral("T"));
    r.Date = 2450595.0;
    // Fifty characters fill the title completely, so the notes' length byte must follow directly
    // at 13 + 50 = 63.
    r.Title.assign(QString(50, QLatin1Char('a')));
    r.Notes.assign(QStringLiteral("n"));
    TypedFile f;
    AssignFile(f, dir.path(QStringLiteral("t.dat")));
    // The record size given here is what later turns record numbers into byte offsets.
    Rewrite(f, ToDoRecordSize);
    Write(f, r);
    CloseFile(f);
    const QByteArray b = dir.read(QStringLiteral("t.dat"));
    QCOMPARE(b.size(), 319);
    QCOMPARE(b.mid(0, 2), Bytes::int16(3));
    // A short string is its length byte followed by the text. The explicit size keeps QByteArray
    // from measuring the literal as a C string.
    QCOMPARE(b.mid(2, 2), QByteArray("\x01T", 2));
    QCOMPARE(b.mid(4, 8), QByteArray::fromHex("0000008051B24241"));
    QCOMPARE(quint8(b.at(12)), quint8(50));
    QCOMPARE(b.mid(13, 50), QByteArray(50, 'a'));
    // Only the length and the used character are compared; the rest of the 256-byte notes field is
    // left out.
    QCOMPARE(b.mid(63, 2), QByteArray("\x01n", 2));
}

void tst_records::shortStringCutsAndConverts()
{
    ShortString<9> s{};
    s.assign(QStringLiteral("10:15 am and more"));
    QCOMPARE(int(s.len), 9);
    // The cut is made at 9 characters whatever they are, so the space after "am" stays as the
    // ninth.
    QCOMPARE(s.toString(), QStringLiteral("10:15 am "));
    ShortString<50> t{};
    t.assign(QStringLiteral("Café €5 \u4e2d"));
    // Text is stored with one byte per character in Windows-1252: é is E9 and € is 80. A character
    // without a place there becomes "?", so the round trip loses it. The literal is split because
    // "\x805" would be read as one hex escape.
    QCOMPARE(t.bytes(), QByteArray("Caf\xe9 \x80" "5 ?"));
    QCOMPARE(t.toString(), QStringLiteral("Café €5 ?"));
}

void tst_records::appendFindsEndByStepping_data()
{
    QTest::addColumn<int>("records");
    QTest::newRow("empty file") << 0;
    QTest::newRow("three records") << 3;
    QTest::newRow("seven records") << 7;
}

void tst_records::appendFindsEndByStepping()
{
    QFETCH(int, records);
    ProgramDir dir;
    QByteArray content;
    for (int i = 0; i < records; ++i)
        content += Bytes::toDo(qint16(i), "1", QDate(2000, 1, 1), "t");
    dir.write(QStringLiteral("ToDoList.dat"), content);
    TypedFile f;
    AssignFile(f, dir.path(QStringLiteral("ToDoList.dat")));
    ToDoRecord r{};
    // A deliberately wrong index: AppendRecord must replace it with the number of records already
    // there, and return that number too. With three records the new one gets index 3 and starts at
    // byte 957.
    r.Index = 99;
    r.Priority.assign(QStringLiteral("2"));
    QCOMPARE(AppendRecord(f, r), records);
    QCOMPARE(int(r.Index), records);
    const QByteArray after = dir.read(QStringLiteral("ToDoList.dat"));
    QCOMPARE(after.size(), (records + 1) * 319);
    QCOMPARE(after.mid(records * 319, 2), Bytes::int16(qint16(records)));
    // AppendRecord closes the file itself; the caller has nothing left to close.
    QVERIFY(!f.isOpen());
}

void tst_records::scanReadsEveryRecordThroughTheBuffer_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("fragment");
    QTest::addColumn<int>("failAt"); // the record whose visit fails, or -1
    // The read-ahead holds 64 KiB: 205 whole to-do records and part of the next.
    for (int records : {1, 205, 206, 411, 1000}) {
        // The counts sit around the buffer edges: 205 records take 65395 of 65536 bytes, 206 cross
        // the edge, and 411 take 131109, just more than two bufferfuls (131072).
        QTest::addRow("%d records", records) << records << false << -1;
        QTest::addRow("%d records and a fragment", records) << records << true << -1;
    }
    // Record numbers start at 0, so 204 is the 205th record, the last one wholly inside the first
    // 64 KiB.
    QTest::newRow("visit fails at the last record of the read-ahead") << 411 << false << 204;
    QTest::newRow("visit fails at the first record past it") << 411 << false << 205;
}

void tst_records::scanReadsEveryRecordThroughTheBuffer()
{
    QFETCH(int, records);
    QFETCH(bool, fragment);
    QFETCH(int, failAt);
    QByteArray bytes;
    for (int i = 0; i < records; ++i)
        bytes += Bytes::toDo(qint16(i), "2", QDate(2000, 1, 1).addDays(i), "record " + QByteArray::number(i), "notes");
    if (fragment)
        bytes += QByteArray(12, 'f');
    ProgramDir dir;
    dir.write(QStringLiteral("ToDoList.dat"), bytes);
    TypedFile f;
    AssignFile(f, dir.path(QStringLiteral("ToDoList.dat")));
    ToDoRecord buf{};
    int seen = 0;
    bool failed = false;
    try {
        ScanRecords<ToDoRecord>(f, buf, [&](const ToDoRecord &rec) {
            // Comparing whole images catches a record put together wrongly from the end of one
            // bufferful and the start of the next.
            if (std::memcmp(&rec, bytes.constData() + seen * 319, 319) != 0)
                QFAIL("a record differs from its bytes");
            // Thrown before the count goes up, so seen stays at the number of the failing record.
            if (seen == failAt)
                throw EInOutError(5);
            ++seen;
        });
    } catch (...) {
        failed = true;
    }
    // A fragment must end the scan with an error rather than pass as end of file, but only after
    // the whole records were visited.
    QCOMPARE(failed, fragment || failAt >= 0);
    QCOMPARE(seen, failAt >= 0 ? failAt : records);
    // buf must hold the last record handed to the visit, not one that was merely read ahead. A
    // fragment leaves the last whole record in it, and a failing visit leaves the record it failed
    // on.
    const int last = failAt >= 0 ? failAt : records - 1;
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&buf), 319), bytes.mid(last * 319, 319));
}

void tst_records::fragmentFailsOnItsRead()
{
    ProgramDir dir;
    dir.write(QStringLiteral("ToDoList.dat"),
              Bytes::toDo(0, "1", QDate(2000, 1, 1), "a") + Bytes::toDo(1, "1", QDate(2000, 1, 1), "b") + QByteArray(12, 'f'));
    TypedFile f;
    AssignFile(f, dir.path(QStringLiteral("ToDoList.dat")));
    ToDoRecord buf{};
    int seen = 0;
    try {
        ScanRecords<ToDoRecord>(f, buf, [&](const ToDoRecord &) { ++seen; });
        QFAIL("the fragment must fail");
    } catch (const EInOutError &e) {
        // The file has 2 * 319 + 12 = 650 bytes, so the third read finds 12 bytes where it needs
        // 319 and gives 100.
        QCOMPARE(e.ErrorCode, 100);
        QCOMPARE(e.Message(), QStringLiteral("Read beyond end of file"));
    }
    QCOMPARE(seen, 2);
    QVERIFY(f.isOpen()); // left open by the failure, closed by the next open
    // reset on a variable that is still open succeeds, so a failed scan does not block the next
    // use of the file.
    QCOMPARE(f.reset(ToDoRecordSize), 0);
    QCOMPARE(f.close(), 0);
}

void tst_records::errorCodes()
{
    ProgramDir dir;
    TypedFile never;
    // A variable that was never assigned a name gives 102, which is distinct from 103 for one that
    // has a name but is not open.
    QCOMPARE(never.reset(319), 102);
    QCOMPARE(never.rewrite(319), 102);
    TypedFile f;
    f.assign(dir.path(QStringLiteral("missing.dat")));
    QCOMPARE(f.reset(319), 2);
    f.assign(dir.path(QStringLiteral("nodir/missing.dat")));
    // A missing directory gives 3 and a missing file in an existing directory gives 2, although
    // the system may report both as ENOENT.
    QCOMPARE(f.reset(319), 3);
    QCOMPARE(f.rewrite(319), 3);
    // The failed reset and rewrite leave the file closed, so the calls that follow give 103.
    QCOMPARE(f.seek(0), 103);
    ToDoRecord r{};
    QCOMPARE(f.read(&r), 103);
    QCOMPARE(f.write(&r), 103);
    int code = 0;
    // eof returns false on failure too, so a loop that tests only its result would not see the
    // error; the code comes back through the pointer.
    QCOMPARE(f.eof(&code), false);
    QCOMPARE(code, 103);
    QCOMPARE(f.close(), 103);
    // A directory in place of the file is refused.
    f.assign(dir.dir());
    QCOMPARE(f.reset(319), 5);
    // Read-only: a data file is always opened for reading and writing.
    dir.write(QStringLiteral("ro.dat"), Bytes::toDo(0, "1", QDate(2000, 1, 1), "a"));
    // Declared after dir and so destroyed before it, whichever check ends the test.
    ReadOnlyGuard ro(dir.path(QStringLiteral("ro.dat")));
    QVERIFY(ro.ok());
    f.assign(dir.path(QStringLiteral("ro.dat")));
    QCOMPARE(f.reset(319), 5);
}

void tst_records::createdFileNotWritableByOthers()
{
    ProgramDir dir;
    // With a mask of 0 the file gets exactly the mode that rewrite asks for. A usual mask of 022
    // would turn even 0666 into 0644 and hide a mode that lets others write.
    const mode_t mask = ::umask(0);
    TypedFile f;
    f.assign(dir.path(QStringLiteral("new.dat")));
    // The code is kept and checked later because a failing QCOMPARE returns at once, which would
    // leave the whole process with the changed mask.
    const int code = f.rewrite(319);
    ::umask(mask);
    QCOMPARE(code, 0);
    QCOMPARE(f.close(), 0);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(dir.path(QStringLiteral("new.dat"))).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0664));
}

void tst_records::diskFull()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no always-full device");
    TypedFile f;
    f.assign(QStringLiteral("/dev/full"));
    // The device opens normally; only writing to it fails, with ENOSPC.
    QCOMPARE(f.reset(319), 0);
    ToDoRecord r{};
    QCOMPARE(f.write(&r), 101);
    try {
        // The same failure through the raising call: Write turns the returned 101 into an
        // exception.
        Write(f, r);
        QFAIL("must raise");
    } catch (const EInOutError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Disk full"));
    }
    f.close();
}

void tst_records::writeBackChangesOnlyThatRecord()
{
    ProgramDir dir;
    const QByteArray a = Bytes::toDo(0, "1", QDate(2000, 1, 1), "a");
    const QByteArray b = Bytes::toDo(1, "2", QDate(2000, 1, 2), "b");
    const QByteArray c = Bytes::toDo(2, "3", QDate(2000, 1, 3), "c");
    dir.write(QStringLiteral("ToDoList.dat"), a + b + c);
    TypedFile f;
    AssignFile(f, dir.path(QStringLiteral("ToDoList.dat")));
    ToDoRecord buf{};
    // f has only been assigned a name; the test does not open it, as the record functions do that
    // themselves.
    ReadOneRecord(f, 1, buf);
    buf.Priority.len = 0; // delete: only the length byte changes
    WriteBackRecord(f, 1, buf);
    QByteArray expected = b;
    // Offset 2 is the length byte of Priority. The character at offset 3 stays "2", since a length
    // of 0 alone makes the string empty.
    expected[2] = 0;
    QCOMPARE(dir.read(QStringLiteral("ToDoList.dat")), a + expected + c);
}

void tst_records::ioMessages_data()
{
    QTest::addColumn<int>("code");
    // Qt Test stores a plain literal streamed into a row as a QString, so the column has to have
    // that type.
    QTest::addColumn<QString>("message");
    QTest::newRow("2") << 2 << "File not found";
    QTest::newRow("3") << 3 << "Invalid filename";
    QTest::newRow("4") << 4 << "Too many open files";
    QTest::newRow("5") << 5 << "File access denied";
    QTest::newRow("15") << 15 << "Invalid drive";
    QTest::newRow("100") << 100 << "Read beyond end of file";
    QTest::newRow("101") << 101 << "Disk full";
    QTest::newRow("106") << 106 << "Invalid numeric input";
    // Codes without a text of their own fall back to "I/O error" and the number.
    QTest::newRow("102") << 102 << "I/O error 102";
    QTest::newRow("103") << 103 << "I/O error 103";
}

void tst_records::ioMessages()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(EInOutError(code).Message(), message);
}

void tst_records::ioCodesByMeaning_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << ENOENT << false << "File not found";
    QTest::newRow("not a directory") << ENOTDIR << false << "Invalid filename";
    QTest::newRow("name too long") << ENAMETOOLONG << false << "Invalid filename";
    QTest::newRow("too many files") << EMFILE << false << "Too many open files";
    QTest::newRow("too many in the system") << ENFILE << false << "Too many open files";
    QTest::newRow("access") << EACCES << false << "File access denied";
    QTest::newRow("read-only file system") << EROFS << true << "File access denied";
    QTest::newRow("bad handle") << EBADF << true << "I/O error 6";
    QTest::newRow("rename to another device") << EXDEV << true << "I/O error 17";
    QTest::newRow("no space") << ENOSPC << true << "Disk full";
    QTest::newRow("quota") << EDQUOT << true << "Disk full";
    QTest::newRow("file too large") << EFBIG << true << "Disk full";
    // For an error without a closer meaning the direction decides: 161 for reading, 160 for
    // writing.
    QTest::newRow("EIO reading") << EIO << false << "I/O error 161";
    QTest::newRow("EIO writing") << EIO << true << "I/O error 160";
    // Numbers that equal a code of the table never pass through as that code.
    QTest::newRow("errno 3 (ESRCH)") << ESRCH << false << "I/O error 161";
    QTest::newRow("errno 15 (ENOTBLK)") << ENOTBLK << false << "I/O error 161";
    QTest::newRow("errno 100 (ENETDOWN)") << ENETDOWN << false << "I/O error 161";
    // On Linux this errno is 101; passed through unchanged, it would read "Disk full".
    QTest::newRow("errno 101 (ENETUNREACH)") << ENETUNREACH << true << "I/O error 160";
}

void tst_records::ioCodesByMeaning()
{
    QFETCH(int, err);
    QFETCH(bool, write);
    QFETCH(QString, message);
    // Follows the full path from errno and direction to code to message, so a row breaks if either
    // mapping changes.
    QCOMPARE(EInOutError(IoCodeFromErrno(err, write ? IoDirection::Write : IoDirection::Read)).Message(), message);
}

void tst_records::deviceFaults()
{
    const QString faulty = DeviceFaultFile();
    if (faulty.isEmpty())
        QSKIP("no file here fails with EIO");
    TypedFile f;
    f.assign(faulty);
    QCOMPARE(f.reset(ToDoRecordSize), 0);
    ToDoRecord r{};
    // The faulty file opens and seeks without error; the fault comes only with the transfer.
    // Record 1 is used for reading and record 0 for writing.
    QCOMPARE(f.seek(1), 0);
    QCOMPARE(f.read(&r), 161);
    QCOMPARE(f.seek(0), 0);
    try {
        Write(f, r);
        QFAIL("must raise");
    } catch (const EInOutError &e) {
        QCOMPARE(e.Message(), QStringLiteral("I/O error 160"));
    }
    f.close();
}

void tst_records::failedWriteLeavesFileAsItWas_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("position");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("code");
    const QByteArray two = Bytes::toDo(0, "1", QDate(2000, 1, 1), "a") + Bytes::toDo(1, "2", QDate(2000, 1, 2), "b");
    const QByteArray fragment(12, 'f');
    // Position 2 starts at byte 638 and the limit is 738, so 100 of 319 bytes fit. A short write
    // must count as a failure and its bytes must go again.
    QTest::newRow("append stops partway") << two << 2 << qint64(two.size() + 100) << 101;
    // Position 3 starts at 957, past the end at 650. The file must shrink back to 650 bytes,
    // without the gap that a write out there opens up.
    QTest::newRow("append after a fragment") << two + fragment << 3 << qint64(3 * 319 + 100) << 101;
    // The limit of 700 lets 62 bytes through from 638: 12 over the fragment and 50 beyond it.
    // Cutting the file back is not enough here; the old 12 bytes must be put back too.
    QTest::newRow("write over the fragment at the end") << two + fragment << 2 << qint64(two.size() + 12 + 50) << 101;
    QTest::newRow("nothing fits") << two << 2 << qint64(two.size()) << 101;
    // A write inside the file takes no more room, so the limit does not stop it.
    QTest::newRow("write over a record") << two << 1 << qint64(two.size()) << 0;
}

void tst_records::failedWriteLeavesFileAsItWas()
{
    QFETCH(QByteArray, content);
    QFETCH(int, position);
    QFETCH(qint64, limit);
    QFETCH(int, code);
    ProgramDir dir;
    dir.write(QStringLiteral("t.dat"), content);
    const QByteArray image = Bytes::toDo(qint16(position), "T", QDate(2001, 1, 1), "new", "written whole or not at all");
    ToDoRecord r;
    std::memcpy(&r, image.constData(), sizeof r);
    TypedFile f;
    f.assign(dir.path(QStringLiteral("t.dat")));
    QCOMPARE(f.reset(ToDoRecordSize), 0);
    QCOMPARE(f.seek(position), 0);
    {
        // The limit lives only in this block, so it is gone before the file is closed and read
        // back, even if a check returns early.
        FileSizeLimit full(static_cast<rlim_t>(limit));
        QVERIFY(full.ok());
        QCOMPARE(f.write(&r), code);
    }
    QByteArray expected = content;
    if (code == 0) {
        expected.replace(position * 319, 319, image);
        // After success the position is behind the record; after a failure it must be back at the
        // record's start, so that the same write can be tried again.
        QCOMPARE(f.position(), qint64(position + 1) * 319);
    } else {
        QCOMPARE(f.position(), qint64(position) * 319);
        int eofCode = -1;
        // End of file is judged against the restored size: at 638 it is true for a file of 638
        // bytes, but false when the 12-byte fragment follows.
        QCOMPARE(f.eof(&eofCode), position * 319 >= content.size());
    }
    QCOMPARE(f.close(), 0);
    QCOMPARE(dir.read(QStringLiteral("t.dat")), expected);
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below;
// without it the class has no meta-object code to link.
QTEST_MAIN(tst_records)
#include "tst_records.moc"
