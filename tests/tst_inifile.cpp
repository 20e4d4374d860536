/*
 * Pins down, byte for byte, how TIniFile and TMemIniFile read and change settings files. Qt Test
 * calls init before each test and each data row, so a test starts in a new temporary directory
 * with no settings file. A typical test puts raw bytes there with writeBytes, reads or writes
 * through one of the classes, then compares the whole file through readBytes, so that a changed
 * line end or a moved line shows too. Refused writes mostly go through verifyRefused, while guard
 * objects make a path unwritable and undo that when their scope ends. Several tests need Linux:
 * chattr, /dev/zero and /proc.
 */
#include "platform/IniFiles.h"
#include "platform/MemIniFile.h"
#include "support/Checks.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file can't be opened, so a missing file and an empty one look
// alike here. A test that cares about the difference must also check the directory or
// QFile::exists.
QByteArray readBytes(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// QVERIFY and QCOMPARE return from the function they stand in. A failure here marks the test as
// failed, but the caller still runs on after the call.
void writeBytes(const QString &name, const QByteArray &bytes)
{
    // The file closes when f goes out of scope, so the bytes are flushed before the caller hands
    // the name to an ini object.
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives false when the program can't be started, doesn't finish within the wait, crashes or exits
// with an error. Callers read false as "the flag could not be changed" and skip or leave out the
// check that needs it.
bool chattr(const QString &flag, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("chattr"), {flag, path});
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Marks a path immutable for its lifetime, which even root cannot write through.
class Immutable {
public:
    // The parameter has been moved from by the time chattr runs, so the call must use m_path. That
    // works because m_path is declared before m_ok, and members are initialised in order of
    // declaration.
    explicit Immutable(QString path) : m_path(std::move(path)), m_ok(chattr(QStringLiteral("+i"), m_path)) {}
    // Clears the flag only if this object set it. An immutable file can't be deleted, so a flag
    // left behind would also keep QTemporaryDir from removing its directory.
    ~Immutable()
    {
        if (m_ok)
            chattr(QStringLiteral("-i"), m_path);
    }
    bool ok() const { return m_ok; }

private:
    // Must stay ahead of m_ok, whose initialiser reads it.
    QString m_path;
    bool m_ok;
};

// Restores a file's or directory's permissions when the test leaves.
class Permissions {
public:
    // The old permissions are read in the initialiser list, before the body changes them. This too
    // relies on m_path being declared before m_old.
    Permissions(QString path, QFile::Permissions perms)
        : m_path(std::move(path)), m_old(QFile::permissions(m_path))
    {
        QFile::setPermissions(m_path, perms);
    }
    ~Permissions() { QFile::setPermissions(m_path, m_old); }

private:
    QString m_path;
    QFile::Permissions m_old;
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot ending in
// _data supplies the rows for the test of the same name without that ending, and the test then
// runs once for each row.
class tst_inifile : public QObject {
    Q_OBJECT

private:
    // Only builds the path and creates nothing. It goes through m_dir, so it can be used only
    // after init has run.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("Quillary.ini")); }
    // A write is refused with the exact message, and the file and directory stay as they were.
    void verifyRefused(const QString &fileName, const QString &dirToWatch);

    // Assigning a new directory in init destroys the old QTemporaryDir, which removes its files.
    // Guards are locals of a test, so they have restored their paths by then.
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // A new directory for each data row matters to tests such as stringRoundTrip, which compare
    // the whole file and would otherwise find what the row before had written.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); QVERIFY(m_dir->isValid()); }

    void constructorAndReadsTouchNoFile();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void narrowing();
    void readStringPresentEmptyAndMissing();
    void stringRoundTrip_data();
    void stringRoundTrip();
    void valuesCutAt255();
    void writtenNumberForms();
    void namesMatchWithoutCase();
    void leadingBlankKeysAreDistinct();
    void foreignLinesKeptByteForByte();
    void lfOnlyFileRead();
    void lineEnds_data();
    void lineEnds();
    void memFileReadsOnceWritesOnce();
    void fromScratchInFirstWrittenOrder();
    void nothingCachedBetweenCalls();
    void windows1252RoundTrip();
    void writeToMissingDirectoryRefused();
    void writeBelowRegularFileRefused();
    void writeToImmutableFileRefused();
    void readOnlyDirectoryRewritesInPlace();
    void deviceReadsAsMissing();
    void canStore_data();
    void canStore();
    void writeToReadOnlyFileRefusedByPermissions();
    void interruptedWriteLeavesOldFile();
};

void tst_inifile::verifyRefused(const QString &fileName, const QString &dirToWatch)
{
    const QByteArray before = readBytes(fileName);
    // Hidden and System make the listing include names that start with a dot and links that lead
    // nowhere, so a leftover working file would show up as a difference.
    const QStringList entriesBefore = QDir(dirToWatch).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    TIniFile ini(fileName);
    try {
        ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 32);
        // Reached only if the write went through. QFAIL returns from this function, so the
        // comparisons below run only after the expected exception.
        QFAIL("the write was not refused");
    } catch (const EIniFileException &e) {
        QCOMPARE(e.Message(), QStringLiteral("Unable to write to %1").arg(fileName));
    }
    // When the file didn't exist, both sides are empty and this proves little. The directory
    // listing below is then what shows that no file was created.
    QCOMPARE(readBytes(fileName), before);
    QCOMPARE(QDir(dirToWatch).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entriesBefore);
}

void tst_inifile::constructorAndReadsTouchNoFile()
{
    TIniFile ini(iniPath());
    QCOMPARE(ini.FileName(), iniPath());
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QStringLiteral("Arial")),
             QStringLiteral("Arial"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10), 10);
    QCOMPARE(ini.ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), true), true);
    // Neither building the object nor the three reads above may leave an empty file behind.
    QVERIFY(!QFile::exists(iniPath()));
}

// The test reads with a default of 10, and no row holds a valid 10. An expected 10 therefore means
// that the text was rejected as a number.
void tst_inifile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << QByteArray("32") << 32;
    QTest::newRow("plus") << QByteArray("+7") << 7;
    QTest::newRow("minus") << QByteArray("-4") << -4;
    QTest::newRow("0x lower") << QByteArray("0x20") << 32;
    QTest::newRow("0X upper") << QByteArray("0X1f") << 31;
    QTest::newRow("dollar") << QByteArray("$20") << 32;
    // The sign stands before the prefix: $10 is 16, so the result is -16. The row "0x signed"
    // shows that a sign after the prefix is rejected.
    QTest::newRow("minus dollar") << QByteArray("-$10") << -16;
    // Blanks around an unquoted value are dropped before the number is read.
    QTest::newRow("blanks around value") << QByteArray("   12  ") << 12;
    // The quotes come off but the blanks inside them stay, and a decimal number may still follow
    // leading blanks.
    QTest::newRow("quoted leading blanks") << QByteArray("\"  12\"") << 12;
    // Unlike the decimal row above, a blank before the 0x prefix makes the text invalid, so the
    // default comes back.
    QTest::newRow("quoted blank before 0x") << QByteArray("\" 0x20\"") << 10;
    QTest::newRow("word") << QByteArray("top") << 10;
    QTest::newRow("trailing junk") << QByteArray("12abc") << 10;
    QTest::newRow("inner blank") << QByteArray("1 2") << 10;
    QTest::newRow("empty") << QByteArray("") << 10;
    QTest::newRow("sign alone") << QByteArray("-") << 10;
    QTest::newRow("0x alone") << QByteArray("0x") << 10;
    QTest::newRow("0x signed") << QByteArray("0x-5") << 10;
    QTest::newRow("dollar alone") << QByteArray("$") << 10;
    QTest::newRow("hex without prefix") << QByteArray("1f") << 10;
    QTest::newRow("max") << QByteArray("2147483647") << 2147483647;
    // Written as a subtraction because 2147483648 doesn't fit an int, so the literal with a minus
    // sign would have a wider type.
    QTest::newRow("min") << QByteArray("-2147483648") << int(-2147483647 - 1);
    // A decimal number outside the 32-bit range is neither wrapped nor clamped. It counts as
    // invalid and yields the default.
    QTest::newRow("above max") << QByteArray("2147483648") << 10;
    QTest::newRow("below min") << QByteArray("-2147483649") << 10;
    // Hex digits are taken as a 32-bit pattern rather than a magnitude. All 32 bits set is -1,
    // although the unsigned value 4294967295 would be above the decimal limit.
    QTest::newRow("32-bit pattern 0x") << QByteArray("0xFFFFFFFF") << -1;
    QTest::newRow("32-bit pattern $") << QByteArray("$FFFFFFFF") << -1;
    // The pattern is read first and negated afterwards: FFFFFFFF is -1, and its negation is 1.
    QTest::newRow("minus 32-bit pattern") << QByteArray("-$FFFFFFFF") << 1;
    // 80000000 is the lowest 32-bit value. Its negation wraps round to itself, so the sign changes
    // nothing.
    QTest::newRow("minus lowest pattern") << QByteArray("-$80000000") << int(-2147483647 - 1);
    // This needs a 33rd bit, so it is rejected and not cut down to 0.
    QTest::newRow("beyond 32 bits hex") << QByteArray("0x100000000") << 10;
    QTest::newRow("colour -17") << QByteArray("-17") << -17;
}

void tst_inifile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    writeBytes(iniPath(), "[SCREEN]\r\nTop=" + value + "\r\nLeft=5\r\n");
    TIniFile ini(iniPath());
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10), expected);
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Missing"), 10), 10);
    // Top does exist, but in SCREEN. A key is looked up only in the section asked for.
    QCOMPARE(ini.ReadInteger(QStringLiteral("OPTIONS"), QStringLiteral("Top"), 10), 10);
}

// Each line is read with both defaults. A value that decides for itself gives the same result
// twice, while one that is missing or no number follows the default, as "yes" does with true and
// then false.
void tst_inifile::readBool_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("whenDefaultOn");
    QTest::addColumn<bool>("whenDefaultOff");

    QTest::newRow("0") << QByteArray("Hints=0") << false << false;
    QTest::newRow("1") << QByteArray("Hints=1") << true << true;
    QTest::newRow("5 is on") << QByteArray("Hints=5") << true << true;
    QTest::newRow("-1 is on") << QByteArray("Hints=-1") << true << true;
    // Shows that booleans accept the hex form too: 0x0 is zero and so off, whatever the default.
    QTest::newRow("0x0 is off") << QByteArray("Hints=0x0") << false << false;
    QTest::newRow("word") << QByteArray("Hints=yes") << true << false;
    QTest::newRow("empty") << QByteArray("Hints=") << true << false;
    QTest::newRow("missing") << QByteArray("Other=0") << true << false;
}

void tst_inifile::readBool()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, whenDefaultOn);
    QFETCH(bool, whenDefaultOff);
    writeBytes(iniPath(), "[OPTIONS]\r\n" + line + "\r\n");
    TIniFile ini(iniPath());
    QCOMPARE(ini.ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), true), whenDefaultOn);
    QCOMPARE(ini.ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), false), whenDefaultOff);
}

// Values out of range keep their low bits and are not clamped. For 8 bits, 260 - 256 = 4 and -17 +
// 256 = 239. For 16 bits, 40000 - 65536 = -25536.
void tst_inifile::narrowing()
{
    QCOMPARE(NarrowTo8(260), quint8(4));
    QCOMPARE(NarrowTo8(-17), quint8(239));
    QCOMPARE(NarrowTo8(255), quint8(255));
    QCOMPARE(NarrowTo16(-4), qint16(-4));
    QCOMPARE(NarrowTo16(40000), qint16(-25536));
    QCOMPARE(NarrowTo16(65536 + 32), qint16(32));
    QCOMPARE(NarrowTo16(32767), qint16(32767));
    // The lowest 32-bit value has only its top bit set, so its low 16 bits are 0.
    QCOMPARE(NarrowTo16(-2147483647 - 1), qint16(0));
}

void tst_inifile::readStringPresentEmptyAndMissing()
{
    writeBytes(iniPath(), "[JOURNAL]\r\nFont Name=\r\nBlank=   \r\nKeyOnly\r\n");
    TIniFile ini(iniPath());
    const QString arial = QStringLiteral("Arial");
    // A key with nothing after the equals sign is present, so its empty value wins over the
    // default. QString compares null and empty as equal, so this doesn't say which of the two
    // comes back.
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), arial), QString());
    // Three blanks are trimmed away to an empty value, which still counts as present.
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Blank"), arial), QString());
    // A line without '=' holds no key.
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("KeyOnly"), arial), arial);
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Size"), arial), arial);
    QCOMPARE(ini.ReadString(QStringLiteral("SCREEN"), QStringLiteral("Font Name"), arial), arial);
}

// The column line is the text expected in the file, and readBack is what a later read returns. The
// two differ where the value needs quotes to survive the trimming and unquoting done on reading.
void tst_inifile::stringRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("plain") << QStringLiteral("C:\\QUILLO") << QStringLiteral("C:\\QUILLO")
                           << QByteArray("Initial Directory=C:\\QUILLO");
    QTest::newRow("empty") << QString() << QString() << QByteArray("Initial Directory=");
    QTest::newRow("inner blanks") << QStringLiteral("Times New Roman") << QStringLiteral("Times New Roman")
                                  << QByteArray("Initial Directory=Times New Roman");
    // Reading trims blanks at the ends of a value, so a value that starts or ends with one is
    // written inside quotes.
    QTest::newRow("leading blank") << QStringLiteral(" x") << QStringLiteral(" x")
                                   << QByteArray("Initial Directory=\" x\"");
    QTest::newRow("trailing blank") << QStringLiteral("x ") << QStringLiteral("x ")
                                    << QByteArray("Initial Directory=\"x \"");
    // Reading takes off one pair of quotes. A value that already has a pair gets a second one, so
    // its own quotes come back.
    QTest::newRow("quoted") << QStringLiteral("\"a\"") << QStringLiteral("\"a\"")
                            << QByteArray("Initial Directory=\"\"a\"\"");
    // A single quote makes no pair, nothing would be taken off on reading, and the value is
    // written as it is.
    QTest::newRow("one quote") << QStringLiteral("\"a") << QStringLiteral("\"a")
                               << QByteArray("Initial Directory=\"a");
    // The key ends at the first equals sign, so later ones belong to the value. A semicolon inside
    // a value starts no comment.
    QTest::newRow("equals and semicolon") << QStringLiteral("a=b;c") << QStringLiteral("a=b;c")
                                          << QByteArray("Initial Directory=a=b;c");
    QTest::newRow("brackets") << QStringLiteral("[SCREEN]") << QStringLiteral("[SCREEN]")
                              << QByteArray("Initial Directory=[SCREEN]");
    // A line break would plant a line of its own, here a section and a key.
    QTest::newRow("line breaks") << QStringLiteral("a\r\n[OPTIONS]\nHints=0") << QStringLiteral("a  [OPTIONS] Hints=0")
                                 << QByteArray("Initial Directory=a  [OPTIONS] Hints=0");
}

void tst_inifile::stringRoundTrip()
{
    QFETCH(QString, value);
    QFETCH(QString, readBack);
    QFETCH(QByteArray, line);
    TIniFile ini(iniPath());
    ini.WriteString(QStringLiteral("REGISTRATION"), QStringLiteral("Initial Directory"), value);
    // A file made by the first write starts with the section header, with no blank line before it
    // or at the end.
    QCOMPARE(readBytes(iniPath()), "[REGISTRATION]\r\n" + line + "\r\n");
    QCOMPARE(ini.ReadString(QStringLiteral("REGISTRATION"), QStringLiteral("Initial Directory"), QStringLiteral("def")),
             readBack);
    // In the "line breaks" row the value holds "[OPTIONS]" and "Hints=0". Had its breaks been
    // written out, they would have formed a real section and this read would give false. CR and LF
    // each become one blank instead.
    QCOMPARE(ini.ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), true), true);
}

// The cut happens on reading, not on writing: all 301 characters go to the file and the first 255
// come back.
void tst_inifile::valuesCutAt255()
{
    const QString longName = QString(300, QLatin1Char('a')) + QLatin1Char('z');
    TIniFile ini(iniPath());
    ini.WriteString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), longName);
    QCOMPARE(readBytes(iniPath()), "[JOURNAL]\r\nFont Name=" + longName.toLatin1() + "\r\n");
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QString()), longName.left(255));
    // 255 characters is the longest value that returns whole.
    ini.WriteString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QString(255, QLatin1Char('b')));
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QString()),
             QString(255, QLatin1Char('b')));
}

void tst_inifile::writtenNumberForms()
{
    TIniFile ini(iniPath());
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 32);
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Left"), -4);
    ini.WriteInteger(QStringLiteral("CALENDAR"), QStringLiteral("High Back Color"), -2147483647 - 1);
    ini.WriteBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), true);
    // CALENDAR already exists by now, so the key joins that section, ahead of OPTIONS, though it
    // is written last.
    ini.WriteBool(QStringLiteral("CALENDAR"), QStringLiteral("Week Numbers"), false);
    // Each new section is set off by one blank line. A key added later goes before that blank
    // line, so the gap between sections stays in place.
    QCOMPARE(readBytes(iniPath()),
             QByteArray("[SCREEN]\r\nTop=32\r\nLeft=-4\r\n\r\n"
                        "[CALENDAR]\r\nHigh Back Color=-2147483648\r\nWeek Numbers=0\r\n\r\n"
                        "[OPTIONS]\r\nHints=1\r\n"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Left"), 10), -4);
    QCOMPARE(ini.ReadInteger(QStringLiteral("CALENDAR"), QStringLiteral("High Back Color"), 0), -2147483647 - 1);
}

void tst_inifile::namesMatchWithoutCase()
{
    writeBytes(iniPath(), "[screen]\r\ntop=5\r\n");
    TIniFile ini(iniPath());
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10), 5);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Screen"), QStringLiteral("TOP"), 10), 5);
    // The write finds the key as "top". It replaces the value and keeps the spelling of the file,
    // both for the key and for its section.
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("TOP"), 7);
    // A key that is new to the file takes the caller's spelling, here "Left".
    ini.WriteInteger(QStringLiteral("Screen"), QStringLiteral("Left"), 8);
    QCOMPARE(readBytes(iniPath()), QByteArray("[screen]\r\ntop=7\r\nLeft=8\r\n"));
    // Otherwise names match exactly.
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("To"), 10), 10);
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREENS"), QStringLiteral("Top"), 10), 10);
}

// A blank at the start of a key is part of its name, so " Bevel Style" and "Bevel Style" hold
// separate values. Trimming names at the front would merge the two and let one write overwrite the
// other.
void tst_inifile::leadingBlankKeysAreDistinct()
{
    TIniFile ini(iniPath());
    const QString cal = QStringLiteral("CALENDAR");
    ini.WriteInteger(cal, QStringLiteral("Bevel Size"), 1);
    ini.WriteInteger(cal, QStringLiteral(" Bevel Style"), 1);
    ini.WriteInteger(cal, QStringLiteral(" Bevel Size Cap"), 2);
    ini.WriteInteger(cal, QStringLiteral("Bevel Style Cap"), 0);
    ini.WriteInteger(cal, QStringLiteral("Bevel Style"), 7);
    // A second write to the same blank-led key. It must change the 1 to 3 in place and leave the 7
    // of "Bevel Style" alone.
    ini.WriteInteger(cal, QStringLiteral(" Bevel Style"), 3);
    QCOMPARE(readBytes(iniPath()),
             QByteArray("[CALENDAR]\r\nBevel Size=1\r\n Bevel Style=3\r\n Bevel Size Cap=2\r\n"
                        "Bevel Style Cap=0\r\nBevel Style=7\r\n"));
    QCOMPARE(ini.ReadInteger(cal, QStringLiteral(" Bevel Style"), 1), 3);
    QCOMPARE(ini.ReadInteger(cal, QStringLiteral("Bevel Style"), 1), 7);
    QCOMPARE(ini.ReadInteger(cal, QStringLiteral(" Bevel Size Cap"), 1), 2);
    // Only " Bevel Size Cap" has been written, with 2. The name without the blank isn't found and
    // gives the default 1.
    QCOMPARE(ini.ReadInteger(cal, QStringLiteral("Bevel Size Cap"), 1), 1);

    // A hand-made file holding only the blank-less name leaves the blank key at its default.
    writeBytes(iniPath(), "[CALENDAR]\r\nBevel Style=9\r\nBevel Size Cap =4\r\n");
    QCOMPARE(ini.ReadInteger(cal, QStringLiteral(" Bevel Style"), 1), 1);
    QCOMPARE(ini.ReadInteger(cal, QStringLiteral(" Bevel Size Cap"), 1), 1);
    // Blanks between the name and the equals sign don't count, so "Bevel Size Cap =4" is found.
    // Only the leading blank tells names apart.
    QCOMPARE(ini.ReadInteger(cal, QStringLiteral("Bevel Size Cap"), 1), 4);
}

void tst_inifile::foreignLinesKeptByteForByte()
{
    // Collects what a hand-edited file may hold: a key before the first section, blanks around
    // names and values, a repeated key, a repeated section, mixed line ends, lines that are no
    // keys, and a last line without an end.
    const QByteArray original =
        "; Quillary settings, edited by hand\r\n"
        "Stray=before any section\r\n"
        "\r\n"
        "  [SCREEN]  \r\n"
        "Top = 5   \r\n"
        "Unknown=keep me\r\n"
        "  indented=odd\r\n"
        "; trailing comment of SCREEN\r\n"
        "\r\n"
        "\r\n"
        "[Other]\n"
        "Top=99\n"
        "garbage line without equals\n"
        "[OPTIONS]\r\n"
        "Hints=1\r\n"
        "Hints=0\r\n"
        "\tOptions Top\t=\t3\r\n"
        "[SCREEN]\r\n"
        "Left=77\r\n"
        "[JOURNAL]\r\n"
        "Font Name=Courier";
    writeBytes(iniPath(), original);

    TIniFile ini(iniPath());
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10), 5);
    // Hints stands twice, first as 1 and then as 0. The first one counts.
    QCOMPARE(ini.ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), false), true);
    // The leading tab belongs to the key name and must be given by the caller. The tabs before the
    // equals sign and around the value are dropped.
    QCOMPARE(ini.ReadInteger(QStringLiteral("OPTIONS"), QStringLiteral("\tOptions Top"), 10), 3);
    // Only the first section of a name counts.
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Left"), 10), 10);

    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 32);
    // The second SCREEN section holds a Left, but only the first section is searched. The key is
    // therefore added to the first, and Left=77 stays untouched.
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Left"), 12);
    ini.WriteBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), false);
    ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("To Do Top"), 20);
    ini.WriteString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QStringLiteral("Arial"));
    ini.WriteInteger(QStringLiteral("JOURNAL"), QStringLiteral("Font Size"), 10);
    ini.WriteString(QStringLiteral("REGISTRATION"), QStringLiteral("Initial Directory"), QStringLiteral("C:\\Q"));

    // In a changed line the text up to the equals sign stays and the rest is replaced, so "Top = 5
    // " becomes "Top =32". A new key follows the last key line of its section, which puts Left=12
    // ahead of the trailing comment and the blank lines. Font Name had no line end and gains one,
    // because Font Size now follows it.
    const QByteArray expected =
        "; Quillary settings, edited by hand\r\n"
        "Stray=before any section\r\n"
        "\r\n"
        "  [SCREEN]  \r\n"
        "Top =32\r\n"
        "Unknown=keep me\r\n"
        "  indented=odd\r\n"
        "Left=12\r\n"
        "; trailing comment of SCREEN\r\n"
        "\r\n"
        "\r\n"
        "[Other]\n"
        "Top=99\n"
        "garbage line without equals\n"
        "[OPTIONS]\r\n"
        "Hints=0\r\n"
        "Hints=0\r\n"
        "\tOptions Top\t=\t3\r\n"
        "To Do Top=20\r\n"
        "[SCREEN]\r\n"
        "Left=77\r\n"
        "[JOURNAL]\r\n"
        "Font Name=Arial\r\n"
        "Font Size=10\r\n"
        "\r\n"
        "[REGISTRATION]\r\n"
        "Initial Directory=C:\\Q\r\n";
    QCOMPARE(readBytes(iniPath()), expected);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Other"), QStringLiteral("Top"), 10), 99);
}

void tst_inifile::lfOnlyFileRead()
{
    writeBytes(iniPath(), "[SCREEN]\nTop=40\nLeft=-3\n[JOURNAL]\nFont Name=Courier New\n");
    TIniFile ini(iniPath());
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10), 40);
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Left"), 10), -3);
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QString()),
             QStringLiteral("Courier New"));
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 41);
    // The changed line keeps its LF. Nothing is converted to CR LF.
    QCOMPARE(readBytes(iniPath()), QByteArray("[SCREEN]\nTop=41\nLeft=-3\n[JOURNAL]\nFont Name=Courier New\n"));
}

void tst_inifile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");
    // Each file holds Top=5, Left=7 and Font Name=Courier; the writes change Top and the font,
    // add Width to SCREEN and a section OPTIONS.
    QTest::newRow("CR LF") << QByteArray("[SCREEN]\r\nTop=5\r\nLeft=7\r\n[JOURNAL]\r\nFont Name=Courier\r\n")
                           << QByteArray("[SCREEN]\r\nTop=32\r\nLeft=7\r\nWidth=600\r\n[JOURNAL]\r\nFont Name=Arial\r\n"
                                         "\r\n[OPTIONS]\r\nHints=1\r\n");
    QTest::newRow("LF") << QByteArray("[SCREEN]\nTop=5\nLeft=7\n[JOURNAL]\nFont Name=Courier\n")
                        << QByteArray("[SCREEN]\nTop=32\nLeft=7\nWidth=600\n[JOURNAL]\nFont Name=Arial\n\n[OPTIONS]\nHints=1\n");
    QTest::newRow("CR") << QByteArray("[SCREEN]\rTop=5\rLeft=7\r[JOURNAL]\rFont Name=Courier\r")
                        << QByteArray("[SCREEN]\rTop=32\rLeft=7\rWidth=600\r[JOURNAL]\rFont Name=Arial\r\r[OPTIONS]\rHints=1\r");
    // CR CR LF counts as two ends: a lone CR, then a CR LF that closes an empty line. Width=600
    // thus goes right after "Left=7" and its CR, and takes a lone CR because the first line ends
    // so. The file already finishes with an empty line, so no other is put before OPTIONS.
    QTest::newRow("CR CR LF")
        << QByteArray("[SCREEN]\r\r\nTop=5\r\r\nLeft=7\r\r\n[JOURNAL]\r\r\nFont Name=Courier\r\r\n")
        << QByteArray("[SCREEN]\r\r\nTop=32\r\r\nLeft=7\rWidth=600\r\r\n[JOURNAL]\r\r\nFont Name=Arial\r\r\n"
                      "[OPTIONS]\rHints=1\r");
    // The first line ends in LF, so the added lines do too, and so does the last line, which had
    // no end. Changed lines with an end of their own keep it, as Top does with CR CR LF.
    QTest::newRow("mixed, last line unended")
        << QByteArray("; mine\n[SCREEN]\rTop=5 \r\r\nLeft=7\r\n[JOURNAL]\r\r\nFont Name=Courier")
        << QByteArray("; mine\n[SCREEN]\rTop=32\r\r\nLeft=7\r\nWidth=600\n[JOURNAL]\r\r\nFont Name=Arial\n\n"
                      "[OPTIONS]\nHints=1\n");
}

// A line ends at CR LF, at a lone CR and at a lone LF; written lines keep their ends, and
// added ones end as the file's first line does.
void tst_inifile::lineEnds()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, written);
    writeBytes(iniPath(), file);
    const TIniFile each(iniPath());
    TMemIniFile once(iniPath());
    // The two lambdas have different types. Wrapping both in the same std::function type lets them
    // share one list, so both classes go through the same checks.
    for (auto read : {std::function<qint32(const char *, const char *)>([&](const char *s, const char *k) {
                          return each.ReadInteger(QLatin1String(s), QLatin1String(k), 10);
                      }),
                      std::function<qint32(const char *, const char *)>([&](const char *s, const char *k) {
                          return once.ReadInteger(QLatin1String(s), QLatin1String(k), 10);
                      })}) {
        QCOMPARE(read("SCREEN", "Top"), 5);
        QCOMPARE(read("SCREEN", "Left"), 7);
        // JOURNAL has no Top. Getting 5 here would mean that its header wasn't recognised or that
        // the search ran across sections.
        QCOMPARE(read("JOURNAL", "Top"), 10);
    }
    QCOMPARE(each.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QString()), QStringLiteral("Courier"));
    QCOMPARE(once.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QString()), QStringLiteral("Courier"));

    once.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 32);
    once.WriteString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QStringLiteral("Arial"));
    once.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Width"), 600);
    once.WriteBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), true);
    QCOMPARE(readBytes(iniPath()), file); // nothing written before UpdateFile
    once.UpdateFile();
    QCOMPARE(readBytes(iniPath()), written);
    // The same TIniFile object, built before the update, sees the new key because it reads the
    // file again at each call.
    QCOMPARE(each.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Width"), 10), 600);
    QCOMPARE(each.ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), false), true);
}

// Reads see the writes made before them; the file changes once, at UpdateFile, and a refused
// update leaves it as it was.
void tst_inifile::memFileReadsOnceWritesOnce()
{
    // Top is doubled and oddly written on purpose: the read must take the first, skip the blanks
    // and accept the plus sign, giving 25.
    const QByteArray old = "[SCREEN]\r\nTop=  +25\r\nTop=99\r\n";
    writeBytes(iniPath(), old);
    TMemIniFile ini(iniPath());
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10), 25);
    writeBytes(iniPath(), "[SCREEN]\r\nTop=1\r\n"); // read already: not seen
    QCOMPARE(ini.ReadInteger(QStringLiteral("screen"), QStringLiteral("TOP"), 10), 25);
    // The number is the same as before, yet the line is rewritten from "Top=  +25" to "Top=25".
    // The second Top line stays.
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 25);
    ini.WriteString(QStringLiteral("SCREEN"), QStringLiteral("Name"), QStringLiteral(" padded "));
    ini.WriteString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("a"));
    // Matches the section and key added one line above, though neither is in the file yet. The
    // value becomes "b", and the first spelling, "New" and "Key", is what gets written.
    ini.WriteString(QStringLiteral("new"), QStringLiteral("key"), QStringLiteral("b"));
    QCOMPARE(ini.ReadString(QStringLiteral("SCREEN"), QStringLiteral("Name"), QString()), QStringLiteral(" padded "));
    QCOMPARE(ini.ReadString(QStringLiteral("NEW"), QStringLiteral("KEY"), QString()), QStringLiteral("b"));
    {
        // The guard needs its own block: the flag must be off again before the second UpdateFile
        // below. Where chattr isn't available, this check is left out and the rest of the test
        // still runs.
        Immutable guard(iniPath());
        if (guard.ok()) {
            QVERIFY_THROWS_EXCEPTION(EIniFileException, ini.UpdateFile());
            QCOMPARE(readBytes(iniPath()), QByteArray("[SCREEN]\r\nTop=1\r\n"));
        }
    }
    // The refused update didn't drop the pending changes, so this call writes them all. It writes
    // the contents held in memory, and the Top=1 put on disk in the meantime is replaced.
    ini.UpdateFile();
    QCOMPARE(readBytes(iniPath()), QByteArray("[SCREEN]\r\nTop=25\r\nTop=99\r\nName=\" padded \"\r\n\r\n[New]\r\nKey=b\r\n"));

    // A last line without its line end gets one before what follows it.
    writeBytes(iniPath(), "[JOURNAL]");
    // "[JOURNAL]" has no line end at all, so there is none to copy. The added lines then end in CR
    // LF.
    TMemIniFile unended(iniPath());
    unended.WriteString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QStringLiteral("Arial"));
    unended.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 3);
    unended.UpdateFile();
    QCOMPARE(readBytes(iniPath()), QByteArray("[JOURNAL]\r\nFont Name=Arial\r\n\r\n[SCREEN]\r\nTop=3\r\n"));

    // A file that is no regular file is not written over.
    QVERIFY(QFile::remove(iniPath()));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), iniPath()));
    TMemIniFile device(iniPath());
    QCOMPARE(device.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10), 10);
    device.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 5);
    // /dev/null would accept a write without error, so the exception shows that the kind of file
    // is checked and not just whether writing fails.
    QVERIFY_THROWS_EXCEPTION(EIniFileException, device.UpdateFile());
}

void tst_inifile::fromScratchInFirstWrittenOrder()
{
    TIniFile ini(iniPath());
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10);
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Left"), 10);
    ini.WriteString(QStringLiteral("REGISTRATION"), QStringLiteral("Initial Directory"), QStringLiteral("/opt/q"));
    ini.WriteBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), true);
    ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("Options Top"), 10);
    ini.WriteInteger(QStringLiteral("CALENDAR"), QStringLiteral("Title Height"), 33);
    ini.WriteInteger(QStringLiteral("CALENDAR"), QStringLiteral(" Bevel Style"), 1);
    ini.WriteString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QStringLiteral("Arial"));
    ini.WriteBool(QStringLiteral("JOURNAL"), QStringLiteral("Center"), false);
    // Writing Top again changes its value in place. The order of sections and keys stays that of
    // their first writes.
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 12);
    QCOMPARE(readBytes(iniPath()),
             QByteArray("[SCREEN]\r\nTop=12\r\nLeft=10\r\n\r\n"
                        "[REGISTRATION]\r\nInitial Directory=/opt/q\r\n\r\n"
                        "[OPTIONS]\r\nHints=1\r\nOptions Top=10\r\n\r\n"
                        "[CALENDAR]\r\nTitle Height=33\r\n Bevel Style=1\r\n\r\n"
                        "[JOURNAL]\r\nFont Name=Arial\r\nCenter=0\r\n"));
    // Nothing but the file is left in the directory.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList {QStringLiteral("Quillary.ini")});
}

void tst_inifile::nothingCachedBetweenCalls()
{
    TIniFile ini(iniPath());
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 1);
    // Replaces the file behind the object's back. The read below must then give 2, not the 1
    // written through the object.
    writeBytes(iniPath(), "[SCREEN]\r\nTop=2\r\nOther=x\r\n");
    QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10), 2);
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Left"), 3);
    // A write also starts from the file as it is now, so Top=2 and the foreign line Other=x
    // survive the addition of Left.
    QCOMPARE(readBytes(iniPath()), QByteArray("[SCREEN]\r\nTop=2\r\nOther=x\r\nLeft=3\r\n"));
}

void tst_inifile::windows1252RoundTrip()
{
    TIniFile ini(iniPath());
    // The last character has no place in Windows-1252 and is written as a question mark, which is
    // then what comes back. The others take one byte each and return unchanged.
    const QString text = QStringLiteral("Caf\u00e9 \u20ac \u2014 \u4e2d");
    ini.WriteString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), text);
    QCOMPARE(readBytes(iniPath()), QByteArray("[JOURNAL]\r\nFont Name=Caf\xe9 \x80 \x97 ?\r\n"));
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QString()),
             QStringLiteral("Caf\u00e9 \u20ac \u2014 ?"));

    // Bytes of a hand-made file, among them one the set leaves unassigned, stay as they were.
    const QByteArray handMade("[JOURNAL]\r\nNote=\x81\xe9\x80\r\nFont Name=x\r\n");
    writeBytes(iniPath(), handMade);
    // The unassigned byte 81 reads as the code point of the same number.
    QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Note"), QString()),
             QStringLiteral("\u0081\u00e9\u20ac"));
    ini.WriteString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QStringLiteral("\u00c9"));
    // Writing Font Name leaves the bytes of Note alone. The line isn't decoded and encoded again
    // in a way that could lose byte 81.
    QCOMPARE(readBytes(iniPath()), QByteArray("[JOURNAL]\r\nNote=\x81\xe9\x80\r\nFont Name=\xc9\r\n"));
}

// Writing doesn't create missing directories. The parent is the one watched, so a new "missing"
// entry would show.
void tst_inifile::writeToMissingDirectoryRefused()
{
    verifyRefused(m_dir->filePath(QStringLiteral("missing/Quillary.ini")), m_dir->path());
}

void tst_inifile::writeBelowRegularFileRefused()
{
    const QString notADir = m_dir->filePath(QStringLiteral("plain"));
    writeBytes(notADir, "not a directory");
    verifyRefused(notADir + QStringLiteral("/Quillary.ini"), m_dir->path());
    // verifyRefused compares the names in the directory and the bytes of the refused path, not the
    // contents of this neighbour, so they are checked here.
    QCOMPARE(readBytes(notADir), QByteArray("not a directory"));
}

void tst_inifile::writeToImmutableFileRefused()
{
    writeBytes(iniPath(), "[SCREEN]\r\nTop=5\r\n");
    // An immutable file can be neither written nor replaced by renaming another over it, so both
    // ways of saving are closed.
    Immutable guard(iniPath());
    if (!guard.ok())
        QSKIP("chattr +i is not available here");
    verifyRefused(iniPath(), m_dir->path());
}

// A directory that takes no new file: an existing file is rewritten where it stands, a new one is refused.
void tst_inifile::readOnlyDirectoryRewritesInPlace()
{
    // A directory of its own is locked, and m_dir stays writable.
    const QString dir = m_dir->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(dir));
    const QString name = dir + QStringLiteral("/Quillary.ini");
    writeBytes(name, "; mine\r\n[SCREEN]\r\nTop=5\r\nLeft=7\r\n");
    ReadOnlyGuard guard(dir);
    QVERIFY(guard.ok());
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    TIniFile ini(name);
    ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 32);
    QCOMPARE(readBytes(name), QByteArray("; mine\r\n[SCREEN]\r\nTop=32\r\nLeft=7\r\n"));
    // An empty value makes the file two bytes shorter than with "32". Rewriting in place has to
    // drop those bytes, or the end of the old text would remain.
    ini.WriteString(QStringLiteral("SCREEN"), QStringLiteral("Top"), QString());
    QCOMPARE(readBytes(name), QByteArray("; mine\r\n[SCREEN]\r\nTop=\r\nLeft=7\r\n")); // shorter: the rest is cut
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
    // The same directory without an existing file: there is nothing to rewrite and no new file can
    // be made, so the write is refused.
    verifyRefused(dir + QStringLiteral("/New.ini"), dir);
}

// A settings file that is no regular file reads as missing, and is not written over.
void tst_inifile::deviceReadsAsMissing()
{
    // /dev/zero never reports an end, so code that read it to the end would go on until memory ran
    // out.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), iniPath()));
    TIniFile ini(iniPath());
    {
        // Should the device be read all the same, the reading ends at this bound, not the machine's memory.
        rlimit old;
        QCOMPARE(getrlimit(RLIMIT_AS, &old), 0);
        QFile statm(QStringLiteral("/proc/self/statm"));
        QVERIFY(statm.open(QIODevice::ReadOnly));
        rlimit bound = old;
        // The first field of statm is the size of the process in pages. Times the page size, it
        // gives the bytes in use now, and 256u << 20 adds 268435456 bytes (256 MiB) of room. Only
        // the soft limit changes, so the process may raise it back afterwards.
        bound.rlim_cur = statm.readAll().split(' ').first().toULongLong() * sysconf(_SC_PAGESIZE) + (256u << 20);
        QCOMPARE(setrlimit(RLIMIT_AS, &bound), 0);
        // A failing QCOMPARE returns early, so a destructor puts the old limit back on that path
        // too. Otherwise later tests would run under the bound.
        struct Restore {
            rlimit limit;
            ~Restore() { setrlimit(RLIMIT_AS, &limit); }
        } restore{old};
        QCOMPARE(ini.ReadInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 10), 10);
        QCOMPARE(ini.ReadString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QStringLiteral("Arial")),
                 QStringLiteral("Arial"));
        QVERIFY_THROWS_EXCEPTION(EIniFileException, ini.WriteInteger(QStringLiteral("SCREEN"), QStringLiteral("Top"), 5));
    }
    // The link still leads to the device, so the refused write didn't put a regular file in its
    // place.
    QCOMPARE(QFileInfo(iniPath()).symLinkTarget(), QStringLiteral("/dev/zero"));
}

void tst_inifile::canStore_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("stored");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("Windows-1252 letters and euro") << QStringLiteral("C:\\Caf\u00e9\\\u20ac") << true;
    QTest::newRow("surrounding blanks, quoted") << QStringLiteral("  a  ") << true;
    QTest::newRow("quotes at both ends") << QStringLiteral("\"a\"") << true;
    QTest::newRow("255 characters") << QString(255, QLatin1Char('d')) << true;
    // One character over what a read returns, so the last one would be lost.
    QTest::newRow("256 characters") << QString(256, QLatin1Char('d')) << false;
    // These letters have no place in Windows-1252 and would come back as question marks.
    QTest::newRow("Cyrillic") << QStringLiteral("/home/\u0418\u0432\u0430\u043d") << false;
    QTest::newRow("line break") << QStringLiteral("a\nb") << false;
}

// What CanStore accepts is exactly what reads back unchanged.
void tst_inifile::canStore()
{
    QFETCH(QString, value);
    QFETCH(bool, stored);
    // Called without an object: the answer depends on the value alone and needs no file.
    QCOMPARE(TIniFile::CanStore(value), stored);
    TIniFile ini(iniPath());
    ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), value);
    // Ties the answer to real behaviour. A value that CanStore turns down is still written without
    // an exception, but reads back changed, so the comparison must give false.
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default")) == value, stored);
}

void tst_inifile::writeToReadOnlyFileRefusedByPermissions()
{
    if (geteuid() == 0)
        QSKIP("root ignores file permissions");
    writeBytes(iniPath(), "[SCREEN]\r\nTop=5\r\n");
    // Takes write permission from the file only. The directory still allows a new file to be
    // renamed over it, so the refusal has to follow from the permissions of the file itself.
    Permissions guard(iniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    verifyRefused(iniPath(), m_dir->path());
}

void tst_inifile::interruptedWriteLeavesOldFile()
{
    const QByteArray old = "[SCREEN]\r\nTop=5\r\n[OPTIONS]\r\nHints=1\r\n";
    writeBytes(iniPath(), old);
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden);
    TIniFile ini(iniPath());
    // Set inside the block and checked after it, so the comparisons run once the limit has been
    // lifted.
    bool refused = false;
    {
        // The old contents are 37 bytes and the new value alone has 200 characters. The argument
        // 64 lies between the two, so the old file fits and the new one doesn't.
        FileSizeLimit limit(64);
        if (!limit.ok())
            QSKIP("the file size limit cannot be set here");
        try {
            ini.WriteString(QStringLiteral("JOURNAL"), QStringLiteral("Font Name"), QString(200, QLatin1Char('x')));
        } catch (const EIniFileException &e) {
            // An exception with another message leaves the flag false, and the check below then
            // fails.
            refused = e.Message() == QStringLiteral("Unable to write to %1").arg(iniPath());
        }
    }
    QVERIFY(refused);
    QCOMPARE(readBytes(iniPath()), old);
    // The listing must match too, so a partly written working file may not stay behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// Generates main(). The .moc file included after it holds the meta-object code, needed here
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(tst_inifile)
#include "tst_inifile.moc"
