// The settings file through the real main window: read at start, written at a confirmed exit.
#include "app/Globals.h"
#include "app/fmMain.h"
#include "journal/Fmedit.h"
#include "platform/Application.h"
#include "platform/Cp1252.h"
#include "platform/Mhgcal.h"
#include "platform/Panel.h"
#include "platform/ScriptedUi.h"
#include "support/Checks.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kIni = QStringLiteral("Quillary.ini");

// The file a first confirmed exit writes after a start on the defaults.
QByteArray defaultFile(const QString &programDir)
{
    // The whole text is compared byte for byte after a first exit, so the order of sections and
    // keys, the blank line between sections and the missing one at the end all count. The blank
    // before " Bevel Style" and " Bevel Size Cap" belongs to the key. toLatin1 limits this helper
    // to program directories that Latin-1 can spell.
    return "[SCREEN]\r\nTop=10\r\nLeft=10\r\n\r\n"
           "[REGISTRATION]\r\nInitial Directory=" + programDir.toLatin1() + "\r\n\r\n"
           "[OPTIONS]\r\nHints=1\r\nOptions Top=10\r\nOptions Left=10\r\nTo Do Top=10\r\nTo Do Left=10\r\n"
           "Appointments Top=10\r\nAppointments Left=10\r\n\r\n"
           "[CALENDAR]\r\nTitle Height=33\r\nDivider Style=4\r\nBevel Size=1\r\n Bevel Style=1\r\n Bevel Size Cap=1\r\n"
           "Bevel Size Date=1\r\nBevel Style Cap=0\r\nBevel Style Date=0\r\nHigh Back Color=16777215\r\n"
           "High Color=255\r\nVAlignment=0\r\nAlignment=0\r\nLanguage=0\r\nStart Day=0\r\nWeek Numbers=0\r\n\r\n"
           "[JOURNAL]\r\nFont Name=Arial\r\nFont Size=10\r\nFont Bold=0\r\nFont Italic=0\r\nFont Underline=0\r\n"
           "Font Strikethru=0\r\nWord Wrap=1\r\nLeft Justify=1\r\nRight Justify=0\r\nCenter=0\r\n";
}

// Answers "Exit now?" and closes the window as the frame's close box would.
void exitAnswering(MainWindowFixture &fx, int answer)
{
    // The answer has to be in place before close(), because the question comes up while the window
    // is closing. That question is itself recorded as a message, so after a quiet start a saved
    // exit leaves one message and a refused save two.
    fx.ui().answerMessage(answer);
    fx.form().close();
}

// What a key's place holds after the start, as text.
QString placeValue(TfrmMain &f, const QString &key)
{
    using C = TMh3dCalendar;
    // The table holds functions instead of values, so only the place asked for is read, at the
    // moment of the call. Flags go through QString::number and come out as "1" or "0", which is
    // why the rows expect digits for them. A new key in valueForms_data needs an entry here too.
    const QHash<QString, std::function<QString()>> places = {
        {QStringLiteral("Top"), [&] { return QString::number(f.Top()); }},
        {QStringLiteral("Left"), [&] { return QString::number(f.Left()); }},
        {QStringLiteral("Hints"), [&] { return QString::number(f.mniButtonHints->isChecked()); }},
        {QStringLiteral("Options Left"), [] { return QString::number(OptionsDialogLeft); }},
        {QStringLiteral("Appointments Top"), [] { return QString::number(ApptDialogTop); }},
        {QStringLiteral("Title Height"), [&] { return QString::number(f.calMain->GetIntProperty(C::piTitleHeight)); }},
        {QStringLiteral("Divider Style"), [&] { return QString::number(f.calMain->GetEnumProperty(C::piDividerStyle)); }},
        {QStringLiteral(" Bevel Style"), [&] { return QString::number(f.calMain->GetEnumProperty(C::piBevelStyle)); }},
        {QStringLiteral("High Back Color"), [&] { return QString::number(f.calMain->GetColorProperty(C::piHighBackColor)); }},
        {QStringLiteral("High Color"), [&] { return QString::number(f.calMain->GetColorProperty(C::piHighColor)); }},
        {QStringLiteral("Start Day"), [&] { return QString::number(f.calMain->GetIntProperty(C::piDayStart)); }},
        {QStringLiteral("Week Numbers"), [&] { return QString::number(f.calMain->GetBoolProperty(C::piWeekNumbers)); }},
        {QStringLiteral("Font Name"), [] { return JournalFontName; }},
        {QStringLiteral("Font Size"), [] { return QString::number(JournalFontSize); }},
        {QStringLiteral("Font Bold"), [] { return QString::number(JournalFontBold); }},
        {QStringLiteral("Word Wrap"), [] { return QString::number(JournalWordWrap); }},
    };
    // An unlisted key gets a text that no row expects, so a mistyped key shows up as a failed
    // comparison. Without this fallback, value() would return an empty std::function and calling
    // it would throw.
    return places.value(key, [] { return QStringLiteral("no such place"); })();
}

// The permission bits of the file a name points to.
mode_t modeOf(const QString &name)
{
    // stat follows links, so the name of a link gives the mode of the file at its end. The mask
    // 07777 drops the file type and keeps the permission, set-id and sticky bits. A missing file
    // gives mode_t(-1), which no masked mode can equal, so two calls on a file that stays missing
    // still compare equal.
    struct stat st;
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// Restores the working directory the start-up changes.
struct CurrentDirGuard {
    // The directory is noted when the guard is constructed, so the guard must exist before the
    // first main window does.
    QString dir = QDir::currentPath();
    ~CurrentDirGuard() { QDir::setCurrent(dir); }
};
} // namespace

// Each test builds its own fixture, writes the settings file if the case needs one, creates the
// window, and then compares the globals, the controls and the saved bytes. The places for dialogs
// and journal fonts are globals that outlive a window, so a test should rely only on what its own
// start has loaded.
class tst_settings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: the function with the _data suffix runs first,
    // then the test runs once per row. Renaming one without the other leaves QFETCH with nothing
    // to fetch.
    void valueForms_data();
    void valueForms();
    void firstStartAndExitFromScratch();
    void handMadeFileKeepsForeignLines();
    void editorLineEnds_data();
    void editorLineEnds();
    void storedPlaceHintsAndLook();
    void exitAnsweredNoWritesNothing();
    void unwritableSettingsKeepWindow();
    void linksAndLockedDirectory_data();
    void linksAndLockedDirectory();
    void initialDirectory_data();
    void initialDirectory();
    void refusedCalendarValueLosesNoSetting();
    void programDirectorySurvivesRestart_data();
    void programDirectorySurvivesRestart();
    void fontNameOutsideWindows1252_data();
    void fontNameOutsideWindows1252();

private:
    // As a member it lives as long as the test object, so the directory goes back after the last
    // test and not between tests.
    CurrentDirGuard m_cwd;
};

void tst_settings::valueForms_data()
{
    // The section name goes in without its brackets, which valueForms adds.
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("stored"); // the key's line, empty for none
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QByteArray>("written");

    // Values must follow the order and the exact types of the columns above, since Qt Test checks
    // the types only at run time. What stands in the file stays QByteArray; what the program holds
    // becomes QString.
    auto row = [](const char *name, const char *section, const char *stored, const char *key, const char *loaded,
                  const char *written) {
        QTest::newRow(name) << QByteArray(section) << QByteArray(stored) << QString::fromLatin1(key)
                            << QString::fromLatin1(loaded) << QByteArray(written);
    };
    row("decimal", "SCREEN", "Top=32", "Top", "32", "Top=32");
    // 0x20 is 2 * 16 = 32. The form of the number is not remembered, so the exit writes decimal.
    row("0x hex", "SCREEN", "Top=0x20", "Top", "32", "Top=32");
    row("dollar hex", "SCREEN", "Top=$20", "Top", "32", "Top=32");
    // Written with no leading blanks or zeros.
    row("blanks and plus", "SCREEN", "Top=  +25", "Top", "25", "Top=25");
    row("leading zeros", "SCREEN", "Top=007", "Top", "7", "Top=7");
    // Text that is no number gives the key's default, here 10, and the exit then writes that
    // default over the bad text.
    row("word", "SCREEN", "Top=top", "Top", "10", "Top=10");
    row("empty", "SCREEN", "Top=", "Top", "10", "Top=10");
    row("missing", "SCREEN", "", "Top", "10", "Top=10");
    // 65568 - 65536 = 32: the value fits in 32 bits and is then cut to its low 16.
    row("narrowed to 16 bits", "SCREEN", "Top=65568", "Top", "32", "Top=32");
    row("negative", "SCREEN", "Left=-4", "Left", "-4", "Left=-4");
    // The 16 bits are signed, so 40000 becomes 40000 - 65536 = -25536, and the narrowed value is
    // what gets saved.
    row("wraps negative", "SCREEN", "Left=40000", "Left", "-25536", "Left=-25536");
    // A sign in front of 0x makes the text no number at all and the default 10 is used, while a
    // sign in front of the dollar form is accepted, as the "negative hex" row shows.
    row("sign before 0x", "OPTIONS", "Options Left=-0x5", "Options Left", "10", "Options Left=10");
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold. It is refused as a whole
    // and gives the default; cutting it down would have given 0.
    row("above 32 bits", "OPTIONS", "Appointments Top=4294967296", "Appointments Top", "10", "Appointments Top=10");
    row("hints off", "OPTIONS", "Hints=0", "Hints", "0", "Hints=0");
    // The flag is normalised on the way in: 5 counts as on and is saved as 1.
    row("hints 5 is on", "OPTIONS", "Hints=5", "Hints", "1", "Hints=1");
    row("hints word is default", "OPTIONS", "Hints=no", "Hints", "1", "Hints=1");
    row("enumeration low 8 bits", "CALENDAR", "Divider Style=260", "Divider Style", "4", "Divider Style=4");
    // $102 is 258, and 258 - 256 = 2. The result differs from the default of 4, so this row tells
    // the low byte apart from a fall back to the default.
    row("enumeration hex", "CALENDAR", "Divider Style=$102", "Divider Style", "2", "Divider Style=2");
    // 0x10014 is 65536 + 20, so the low 16 bits leave 20.
    row("integer property", "CALENDAR", "Title Height=0x10014", "Title Height", "20", "Title Height=20");
    row("blank-led key", "CALENDAR", " Bevel Style=2", " Bevel Style", "2", " Bevel Style=2");
    // Without its blank the line is a different key. The real key counts as missing, takes its
    // default 1 and is added to the section under its own name.
    row("blank-led key not found without its blank", "CALENDAR", "Bevel Style=2", " Bevel Style", "1", " Bevel Style=1");
    // The colour is signed 32-bit, so a negative number must survive loading and saving without
    // being cut or made unsigned.
    row("system colour", "CALENDAR", "High Back Color=-17", "High Back Color", "-17", "High Back Color=-17");
    row("rgb colour hex", "CALENDAR", "High Color=0xFF00", "High Color", "65280", "High Color=65280");
    row("week numbers 5 is on", "CALENDAR", "Week Numbers=5", "Week Numbers", "1", "Week Numbers=1");
    row("start day", "CALENDAR", "Start Day=1", "Start Day", "1", "Start Day=1");
    // An empty text is a value of its own. It does not fall back to Arial the way an absent key
    // does, whereas an empty number does give its default.
    row("empty text stays empty", "JOURNAL", "Font Name=", "Font Name", "", "Font Name=");
    // The stored name has 20 + 20 + 10 + 3 = 53 characters; the last three, XYZ, are lost on
    // loading, and the exit saves the shortened name.
    row("text cut to 50", "JOURNAL", "Font Name=" "abcdefghij0123456789abcdefghij0123456789abcdefghijXYZ", "Font Name",
        "abcdefghij0123456789abcdefghij0123456789abcdefghij",
        "Font Name=abcdefghij0123456789abcdefghij0123456789abcdefghij");
    // Unlike Hints or Word Wrap, the font style is held as an integer, so 2 stays 2 and is not
    // turned into 1.
    row("style integer kept", "JOURNAL", "Font Bold=2", "Font Bold", "2", "Font Bold=2");
    row("negative hex", "JOURNAL", "Font Size=-$C", "Font Size", "-12", "Font Size=-12");
    row("boolean off", "JOURNAL", "Word Wrap=0", "Word Wrap", "0", "Word Wrap=0");
}

// Each stored form lands in its place narrowed as its key says, and comes back in plain decimal.
void tst_settings::valueForms()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, stored);
    QFETCH(QString, key);
    QFETCH(QString, loaded);
    QFETCH(QByteArray, written);

    MainWindowFixture fx;
    // For the "missing" row the stored line is empty, which leaves a blank line in a section that
    // holds no key.
    fx.write(kIni, "[" + section + "]\r\n" + stored + "\r\n");
    TfrmMain &f = fx.create();
    // Malformed or oversized values are replaced quietly; none of the rows may raise a message at
    // the start.
    QCOMPARE(fx.ui().messages.size(), 0);
    QCOMPARE(placeValue(f, key), loaded);

    exitAnswering(fx, mrYes);
    QVERIFY(!f.isVisible());
    // Splitting at LF leaves the CR on each line. Looking for "Top=32\r" therefore matches a
    // complete line, so "Top=320" would not pass, and checks the line end as well.
    const QList<QByteArray> lines = fx.read(kIni).split('\n');
    QVERIFY2(lines.contains(written + '\r'), fx.read(kIni).constData());
    // Replaced in place, not added a second time.
    const QByteArray keyLine = key.toLatin1() + '=';
    // The match includes a leading blank in the key, so for " Bevel Style" a foreign "Bevel
    // Style=2" line is not counted.
    QCOMPARE(std::count_if(lines.begin(), lines.end(), [&](const QByteArray &l) { return l.startsWith(keyLine); }), 1);
}

// Nothing is written before the start, so every setting comes from its default.
void tst_settings::firstStartAndExitFromScratch()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    QCOMPARE(fx.ui().messages.size(), 0);
    QCOMPARE(f.pos(), QPoint(10, 10));
    QVERIFY(f.mniButtonHints->isChecked());
    QCOMPARE(f.mniButtonHints->statusTip(), QStringLiteral("Turn button hints off"));
    QVERIFY(Application->ShowHint());
    QCOMPARE(InitialDirectory, fx.dir());
    QCOMPARE(QDir::currentPath(), fx.dir());
    QCOMPARE(f.pnlDate->Caption(), QStringLiteral("May 26, 1997"));
    // The table's defaults, not the form's design values (title height 0, alignments 2, white on shadow).
    QCOMPARE(f.calMain->GetIntProperty(TMh3dCalendar::piTitleHeight), qint16(33));
    QCOMPARE(f.calMain->GetEnumProperty(TMh3dCalendar::piAlignment), quint8(0));
    QCOMPARE(f.calMain->GetColorProperty(TMh3dCalendar::piHighBackColor), 16777215);
    // Starting alone must not create the file; it appears only through the confirmed exit below.
    QVERIFY(!QFileInfo::exists(fx.path(kIni)));

    exitAnswering(fx, mrYes);
    QVERIFY(!f.isVisible());
    QCOMPARE(fx.read(kIni), defaultFile(fx.dir()));
    QCOMPARE(IniFileName, fx.path(kIni));
}

void tst_settings::handMadeFileKeepsForeignLines()
{
    MainWindowFixture fx;
    // The text mixes cases the save must respect: names in another letter case, a blank before the
    // equals sign, comments, an unknown section with a key called Top, unknown keys, and "Bevel
    // Style" without the leading blank that the real key has.
    const QByteArray handMade =
        "; kept by hand\r\n"
        "[screen]\r\n"
        "top = 0x30  \r\n"
        "Width=600\r\n"
        "\r\n"
        "[Printer]\r\n"
        "Top=99\r\n"
        "[CALENDAR]\r\n"
        "Language=2\r\n"
        "; a note on the look\r\n"
        "Bevel Style=2\r\n"
        "Colour Scheme=blue\r\n"
        "[JOURNAL]\r\n"
        "Font Name=Courier New\r\n"
        "Font Bold=1\r\n";
    fx.write(kIni, handMade);
    TfrmMain &f = fx.create();
    // 0x30 is 48. "[screen]" and "top " are found although case and blanks differ, and the Top=99
    // under [Printer] is not mistaken for this one.
    QCOMPARE(f.Top(), 48);
    QCOMPARE(f.calMain->LanguageNumber(), 2);
    QCOMPARE(JournalFontName, QStringLiteral("Courier New"));
    exitAnswering(fx, mrYes);

    // A known key keeps its line and spelling and gets only a new value, so "top = 0x30  " becomes
    // "top =48". Keys absent from a section follow its last used line, before any blank line, in
    // the order of the default file. Absent sections go to the end, each after a blank line.
    // Everything else stays as it was.
    const QByteArray expected =
        "; kept by hand\r\n"
        "[screen]\r\n"
        "top =48\r\n"
        "Width=600\r\n"
        "Left=10\r\n"
        "\r\n"
        "[Printer]\r\n"
        "Top=99\r\n"
        "[CALENDAR]\r\n"
        "Language=2\r\n"
        "; a note on the look\r\n"
        "Bevel Style=2\r\n"
        "Colour Scheme=blue\r\n"
        "Title Height=33\r\nDivider Style=4\r\nBevel Size=1\r\n Bevel Style=1\r\n Bevel Size Cap=1\r\n"
        "Bevel Size Date=1\r\nBevel Style Cap=0\r\nBevel Style Date=0\r\nHigh Back Color=16777215\r\n"
        "High Color=255\r\nVAlignment=0\r\nAlignment=0\r\nStart Day=0\r\nWeek Numbers=0\r\n"
        "[JOURNAL]\r\n"
        "Font Name=Courier New\r\n"
        "Font Bold=1\r\n"
        "Font Size=10\r\nFont Italic=0\r\nFont Underline=0\r\nFont Strikethru=0\r\n"
        "Word Wrap=1\r\nLeft Justify=1\r\nRight Justify=0\r\nCenter=0\r\n"
        "\r\n"
        "[REGISTRATION]\r\nInitial Directory=" + fx.dir().toLatin1() + "\r\n"
        "\r\n"
        "[OPTIONS]\r\nHints=1\r\nOptions Top=10\r\nOptions Left=10\r\nTo Do Top=10\r\nTo Do Left=10\r\n"
        "Appointments Top=10\r\nAppointments Left=10\r\n";
    QCOMPARE(fx.read(kIni), expected);
}

void tst_settings::editorLineEnds_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("CR CR LF") << QByteArray("\r\r\n");
    QTest::newRow("LF") << QByteArray("\n");
}

// A file whose lines end in another way is read whole, and the exit writes each key once,
// over its own line, keeping the line ends.
void tst_settings::editorLineEnds()
{
    QFETCH(QByteArray, lineEnd);
    MainWindowFixture fx;
    // The start changes into this directory, so it has to exist or the start would raise a
    // message.
    QVERIFY(QDir(fx.dir()).mkdir(QStringLiteral("work")));
    const QByteArray dir = fx.path(QStringLiteral("work")).toLatin1();
    QList<QByteArray> lines{"[SCREEN]", "Top=120", "Left=-4", "[REGISTRATION]", "Initial Directory=" + dir,
                            "[OPTIONS]", "Hints=0", "[CALENDAR]", "Title Height=40", "High Color=0xFF00",
                            "[JOURNAL]", "Font Name=Courier New", "Font Size=14", "Word Wrap=0"};
    fx.write(kIni, lines.join(lineEnd) + lineEnd);
    fx.create();
    // The same checks run after the first start and again after the restart, so whatever the exit
    // saved has to load back to the same state.
    auto loaded = [&] {
        // The window is fetched anew on each call, because the restart replaces the one created
        // first.
        TfrmMain &f = fx.form();
        QCOMPARE(fx.ui().messages.size(), 0);
        QCOMPARE(f.pos(), QPoint(-4, 120));
        QCOMPARE(InitialDirectory, QString::fromLatin1(dir));
        QCOMPARE(QDir::currentPath(), QString::fromLatin1(dir));
        QVERIFY(!f.mniButtonHints->isChecked());
        QCOMPARE(f.calMain->GetIntProperty(TMh3dCalendar::piTitleHeight), qint16(40));
        QCOMPARE(f.calMain->GetColorProperty(TMh3dCalendar::piHighColor), 0xFF00);
        QCOMPARE(JournalFontName, QStringLiteral("Courier New"));
        QCOMPARE(JournalFontSize, std::int16_t(14));
        QVERIFY(!JournalWordWrap);
    };
    loaded();
    exitAnswering(fx, mrYes);
    QVERIFY(!fx.form().isVisible());

    const QByteArray saved = fx.read(kIni);
    QVERIFY2(saved.startsWith(QByteArray("[SCREEN]") + lineEnd + "Top=120" + lineEnd + "Left=-4" + lineEnd),
             saved.constData());
    QVERIFY(saved.contains("Initial Directory=" + dir + lineEnd));
    // Only the first character of the line end is needed to show that the number stops there. The
    // hex 0xFF00 has become 65280 on its own line.
    QVERIFY(saved.contains("High Color=65280" + lineEnd.front()));
    // Every key once: the file holds the 35 keys and the five sections, nothing twice.
    QList<QByteArray> keyLines = QByteArray(saved).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    // With CR CR LF endings, the replacements above turn each line end into CR LF and then into
    // two LFs, so empty entries appear between the lines. They are dropped here along with any
    // blank lines before sections.
    keyLines.removeAll(QByteArray());
    // The keys per section are 2 + 1 + 7 + 15 + 10 = 35, plus five headings. The count exposes a
    // key written twice with different values; the set below exposes identical lines that would
    // hide a missing one.
    QCOMPARE(keyLines.size(), 35 + 5);
    QCOMPARE(QSet<QByteArray>(keyLines.begin(), keyLines.end()).size(), 35 + 5);

    fx.restart();
    loaded();
}

void tst_settings::storedPlaceHintsAndLook()
{
    MainWindowFixture fx;
    const QByteArray file =
        "[SCREEN]\r\nTop=120\r\nLeft=-4\r\n"
        "[OPTIONS]\r\nHints=0\r\nTo Do Top=200\r\nTo Do Left=300\r\n"
        "[CALENDAR]\r\nLanguage=2\r\nStart Day=1\r\nWeek Numbers=1\r\nDivider Style=2\r\n"
        "High Color=0xFF0000\r\nHigh Back Color=-17\r\nAlignment=1\r\nVAlignment=2\r\nTitle Height=40\r\n"
        "[JOURNAL]\r\nFont Name=Times New Roman\r\nFont Size=14\r\nFont Italic=1\r\nWord Wrap=0\r\n"
        "Left Justify=0\r\nCenter=1\r\n";
    fx.write(kIni, file);
    TfrmMain &f = fx.create();
    QCOMPARE(fx.ui().messages.size(), 0);

    QCOMPARE(f.pos(), QPoint(-4, 120));
    // Hints off: no mark, the item says what a click does, and no tooltip gets through.
    QVERIFY(!f.mniButtonHints->isChecked());
    QCOMPARE(f.mniButtonHints->statusTip(), QStringLiteral("Turn button hints on"));
    QVERIFY(!Application->ShowHint());
    // The tooltip event is handed straight to the application's filter, so no mouse or timer is
    // involved. A result of true means the filter swallowed the event and the button never sees
    // it.
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), f.btnJournal->mapToGlobal(QPoint(5, 5)));
    QVERIFY(Application->eventFilter(f.btnJournal, &tip));
    QCOMPARE(ToDoDialogTop, 200);
    QCOMPARE(ToDoDialogLeft, 300);

    // The look reaches the control and what it draws.
    QCalendarWidget *grid = f.calMain->calendarWidget();
    // Language=2 has to arrive as German and Start Day=1 as Monday in the Qt widget itself, not
    // just in the properties of the control around it.
    QCOMPARE(grid->locale().language(), QLocale::German);
    QCOMPARE(grid->firstDayOfWeek(), Qt::Monday);
    QCOMPARE(grid->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    QCOMPARE(f.calMain->GetEnumProperty(TMh3dCalendar::piDividerStyle), quint8(2));
    QCOMPARE(f.calMain->GetColorProperty(TMh3dCalendar::piHighColor), 0xFF0000);
    QCOMPARE(f.calMain->GetColorProperty(TMh3dCalendar::piHighBackColor), -17);
    QCOMPARE(f.calMain->GetIntProperty(TMh3dCalendar::piTitleHeight), qint16(40));

    QCOMPARE(JournalFontName, QStringLiteral("Times New Roman"));
    QCOMPARE(JournalFontSize, 14);
    QCOMPARE(JournalFontItalic, 1);
    QVERIFY(!JournalWordWrap && !JournalLeftJustify && JournalCenter && !JournalRightJustify);

    // With the variable set, a picture of the window is saved to that path for viewing; it decides
    // nothing about the result.
    const QString out = qEnvironmentVariable("QUILLARY_GRAB");
    if (!out.isEmpty())
        f.grab().save(out);

    // Turning hints back on during the run reaches the file at the exit.
    f.mniButtonHints->trigger();
    exitAnswering(fx, mrYes);
    const QByteArray saved = fx.read(kIni);
    // 0xFF0000 is 255 * 65536 = 16711680, the decimal form expected here. Hints=1 comes from the
    // click above, while the file had 0.
    for (const QByteArray &line : {QByteArray("Top=120"), QByteArray("Left=-4"), QByteArray("Hints=1"),
                                   QByteArray("High Back Color=-17"), QByteArray("High Color=16711680"),
                                   QByteArray("Week Numbers=1"), QByteArray("Font Name=Times New Roman")})
        QVERIFY2(saved.split('\n').contains(line + '\r'), line.constData());
}

void tst_settings::exitAnsweredNoWritesNothing()
{
    MainWindowFixture fx;
    const QByteArray file = "[SCREEN]\r\nTop=30\r\nLeft=40\r\n[OPTIONS]\r\nHints=1\r\n";
    fx.write(kIni, file);
    TfrmMain &f = fx.create();
    // Three kinds of setting change here: a menu mark, the window's position and a dialog's
    // global. None of them may reach the file while the answer is No.
    f.mniButtonHints->trigger();
    f.move(70, 80);
    OptionsDialogTop = 99;
    exitAnswering(fx, mrNo);
    QVERIFY(f.isVisible());
    QCOMPARE(fx.read(kIni), file);
    // The patterns also catch hidden files and names that extend .ini, so a temporary or backup
    // copy left by a save would show up.
    QCOMPARE(QDir(fx.dir()).entryList({QStringLiteral("*.ini*"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
             QStringList{kIni});

    // The changes of the run wait in their places for a later confirmed exit.
    exitAnswering(fx, mrYes);
    const QList<QByteArray> lines = fx.read(kIni).split('\n');
    // move(70, 80) takes x first, so Left is 70 and Top is 80.
    QVERIFY(lines.contains("Top=80\r") && lines.contains("Left=70\r"));
    QVERIFY(lines.contains("Hints=0\r") && lines.contains("Options Top=99\r"));
}

// A refused write is reported, the window stays open with the run's settings, and a later
// exit, once the cause is gone, saves them.
void tst_settings::unwritableSettingsKeepWindow()
{
    MainWindowFixture fx;
    const QByteArray file = "; mine\r\n[SCREEN]\r\nTop=30\r\n";
    fx.write(kIni, file);
    TfrmMain &f = fx.create();
    f.mniButtonHints->trigger();
    // The list is taken after the start, because the start itself creates data files in this
    // directory.
    const QStringList entries = QDir(fx.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    {
        // The guard ends with this block, which makes the file writable again for the second exit
        // below.
        ReadOnlyGuard ro(fx.path(kIni));
        QVERIFY(ro.ok());
        exitAnswering(fx, mrYes);
        // One message is the exit question, the other the report of the failed write.
        QCOMPARE(fx.ui().messages.size(), 2);
        const MessageRequest &m = fx.ui().messages.last();
        QCOMPARE(m.caption, QStringLiteral("Quillary"));
        QCOMPARE(m.icon, MessageIcon::Stop);
        QCOMPARE(m.text, QStringLiteral("Unable to write to %1.").arg(fx.path(kIni)));
        QVERIFY(f.isVisible());
        QCOMPARE(fx.read(kIni), file);
        QCOMPARE(QDir(fx.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    }
    exitAnswering(fx, mrYes);
    QVERIFY(!f.isVisible());
    const QByteArray saved = fx.read(kIni);
    // The comment and the stored Top stay, and the missing Left is added right after them with its
    // default.
    QVERIFY(saved.startsWith("; mine\r\n[SCREEN]\r\nTop=30\r\nLeft=10\r\n"));
    QVERIFY(saved.contains("\r\nHints=0\r\n"));
}

void tst_settings::linksAndLockedDirectory_data()
{
    // The test looks for words inside the layout name, so "locked, link" is both locked and
    // linked. A new row has to choose its words with that in mind.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("saved");
    QTest::newRow("link to another directory") << "link" << true;
    QTest::newRow("chain of links, one relative") << "chain" << true;
    QTest::newRow("dangling link, umask 0") << "dangling" << true;
    QTest::newRow("link to a full device") << "full" << false;
    // The directory takes no new file, but the existing one can still be opened and rewritten in
    // place, so the save succeeds. With no file yet, as two rows below, there is nothing to
    // rewrite and it fails.
    QTest::newRow("read-only directory") << "locked" << true;
    QTest::newRow("read-only directory, disk fills") << "locked, full" << false;
    QTest::newRow("read-only directory, no file yet") << "locked, none" << false;
    QTest::newRow("read-only directory, link out of it") << "locked, link" << true;
}

// The file a link names is written and the link stays; a directory that takes no new file
// has the file rewritten where it stands. The file keeps its mode; a failure leaves its bytes.
void tst_settings::linksAndLockedDirectory()
{
    QFETCH(QString, layout);
    QFETCH(bool, saved);
    MainWindowFixture fx;
    QTemporaryDir elsewhere;
    const QByteArray file = "; mine\r\n[SCREEN]\r\nTop=30\r\n";
    const QString ini = fx.path(kIni);
    const QString real = elsewhere.filePath(QStringLiteral("real.ini"));
    // ini is the name the program uses; target is the file that should end up with the bytes. They
    // are the same unless the layout puts a link between them.
    QString target = ini;
    if (layout.contains(QLatin1String("link")) || layout == QLatin1String("chain") || layout == QLatin1String("dangling"))
        target = real;
    // /dev/full is a Linux device that can be opened but answers each write with "no space left".
    if (layout == QLatin1String("full"))
        target = QStringLiteral("/dev/full");
    if (target != QLatin1String("/dev/full") && layout != QLatin1String("dangling") && layout != QLatin1String("locked, none")) {
        QFile out(target);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        out.close();
        // This gives mode 0640, which differs from the mode a newly created file gets here, so a
        // save that lost the old mode would be noticed.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    if (layout == QLatin1String("chain")) {
        QVERIFY(QFile::link(real, fx.path(QStringLiteral("hop.ini"))));
        // symlink is called directly to store the bare text "hop.ini". Such a link is resolved
        // from the directory it lies in, not from the current one, giving Quillary.ini, then
        // hop.ini, then real.ini.
        QCOMPARE(::symlink("hop.ini", QFile::encodeName(ini).constData()), 0);
    } else if (target != ini && layout != QLatin1String("full")) {
        QVERIFY(QFile::link(target, ini));
    }

    TfrmMain &f = fx.create();
    f.mniButtonHints->trigger();
    if (layout == QLatin1String("full")) // linked only after the start, which reads no device
        QVERIFY(QFile::link(target, ini));
    // Empty when ini is a plain file. Comparing it again after the exit shows that a link was not
    // replaced by a regular file.
    const QString linkTo = QFileInfo(ini).symLinkTarget();
    // QDir::System is needed for links whose target is missing or is a device; without it they
    // would not be listed.
    auto entries = [&] {
        return QDir(fx.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) +
               QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();
    const mode_t modeBefore = modeOf(target);
    {
        // Guard and limit are held by pointer so that only some layouts create them. Both end with
        // the block, before the results are read, and the size limit is lifted first.
        std::unique_ptr<ReadOnlyGuard> ro;
        if (layout.startsWith(QLatin1String("locked"))) {
            ro = std::make_unique<ReadOnlyGuard>(fx.dir());
            QVERIFY(ro->ok());
        }
        std::unique_ptr<FileSizeLimit> limit;
        // The old file has 8 + 10 + 8 = 26 bytes, so the limit is 28. The new text does not fit,
        // but the old 26 bytes do, which leaves room to put them back after the failure.
        if (layout == QLatin1String("locked, full"))
            limit = std::make_unique<FileSizeLimit>(file.size() + 2); // the second key's line goes past it
        // The mask belongs to the whole process, so the previous one is kept and restored right
        // after the exit. With 0 nothing is filtered out, and the new file shows the mode the
        // program asked for.
        const mode_t mask = ::umask(layout == QLatin1String("dangling") ? 0 : 022);
        exitAnswering(fx, mrYes);
        ::umask(mask);
    }

    QCOMPARE(QFileInfo(ini).symLinkTarget(), linkTo);
    if (saved) {
        QCOMPARE(fx.ui().messages.size(), 1);
        QVERIFY(!f.isVisible());
        QFile in(target);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray now = in.readAll();
        // Behind a dangling link there was no file to read, so Top is the default 10. Otherwise
        // the old text must still open the file, with the new keys following it.
        QVERIFY(now.startsWith(layout == QLatin1String("dangling") ? QByteArray("[SCREEN]\r\nTop=10\r\n") : file));
        QVERIFY(now.contains("\r\nHints=0\r\n"));
        // The dangling link gains its target. real.ini comes last because the second directory is
        // listed after the first and was empty before.
        QCOMPARE(entries(), layout == QLatin1String("dangling") ? (before + QStringList{QStringLiteral("real.ini")}) : before);
        // A new file is not writable by others, whatever the umask.
        QCOMPARE(modeOf(target), layout == QLatin1String("dangling") ? mode_t(0664) : modeBefore);
    } else {
        QCOMPARE(fx.ui().messages.size(), 2);
        QVERIFY(f.isVisible());
        // The report names the settings file as the program knows it, not the file behind the
        // link.
        ExpectDefaultOkBox(fx.ui(), QStringLiteral("Unable to write to %1.").arg(ini));
        // The device is left out because reading it yields endless zero bytes.
        if (target != QLatin1String("/dev/full"))
            QCOMPARE(fx.read(kIni), layout == QLatin1String("locked, none") ? QByteArray() : file);
        QCOMPARE(entries(), before);
        QCOMPARE(modeOf(target), modeBefore);
    }
}

void tst_settings::initialDirectory_data()
{
    QTest::addColumn<QString>("stored"); // below the program's directory; "-" for no key
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << QStringLiteral("-") << QString();
    QTest::newRow("existing") << QStringLiteral("/work") << QString();
    QTest::newRow("missing") << QStringLiteral("/gone") << QStringLiteral("Invalid filename.");
}

void tst_settings::initialDirectory()
{
    QFETCH(QString, stored);
    QFETCH(QString, message);
    MainWindowFixture fx;
    QVERIFY(QDir(fx.dir()).mkdir(QStringLiteral("work")));
    // Without the key, the program's own directory is the expected value, both after the start and
    // in the saved file.
    const QString dir = stored == QLatin1String("-") ? fx.dir() : fx.dir() + stored;
    QByteArray file = "[SCREEN]\r\nTop=50\r\n";
    if (stored != QLatin1String("-"))
        file += "[REGISTRATION]\r\nInitial Directory=" + dir.toLatin1() + "\r\n";
    fx.write(kIni, file);
    TfrmMain &f = fx.create();
    QVERIFY(f.isVisible());
    QCOMPARE(f.Top(), 50);
    // The stored path is kept even when the directory does not exist, which is what lets the exit
    // write it back.
    QCOMPARE(InitialDirectory, dir);
    if (message.isEmpty()) {
        QCOMPARE(fx.ui().messages.size(), 0);
        QCOMPARE(QDir::currentPath(), dir);
        QCOMPARE(f.pnlDate->Caption(), QStringLiteral("May 26, 1997"));
    } else {
        QCOMPARE(fx.ui().messages.size(), 1);
        QCOMPARE(fx.ui().messages.first().text, message);
        QCOMPARE(fx.ui().messages.first().caption, QStringLiteral("Quillary"));
        // The rest of the start-up was skipped.
        QCOMPARE(f.pnlDate->Caption(), QStringLiteral("pnlDate"));
        QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("ToDoList.dat"))));
    }
    // The stored text goes back as it stood.
    exitAnswering(fx, mrYes);
    QVERIFY(fx.read(kIni).contains("\r\nInitial Directory=" + dir.toLatin1() + "\r\n"));
}

// A value the calendar refuses is reported; the calendar keeps its own value, the other keys
// still load, the start-up goes on to fill the day's lists, and the next save writes the
// keys back instead of losing them.
void tst_settings::refusedCalendarValueLosesNoSetting()
{
    MainWindowFixture fx;
    // Only Divider Style=9 is refused. Hints and Title Height stand before it, Language and the
    // journal keys after it, so the checks show that loading goes on past the refusal.
    fx.write(kIni, "[OPTIONS]\r\nHints=0\r\n[CALENDAR]\r\nTitle Height=20\r\nDivider Style=9\r\nLanguage=2\r\n"
                   "[JOURNAL]\r\nFont Name=Courier\r\nFont Size=14\r\n");
    fx.write(QStringLiteral("ToDoList.dat"), Bytes::toDo(0, "1", QDate(1997, 5, 26), "Still listed"));
    TfrmMain &f = fx.create();
    QVERIFY(f.isVisible());
    QCOMPARE(fx.ui().messages.size(), 1);
    QCOMPARE(fx.ui().messages.first().text, QStringLiteral("Error setting property at index #42."));
    QCOMPARE(fx.toDoShown(), QStringList{QStringLiteral(" 1 Still listed")});
    QCOMPARE(f.pnlDate->Caption(), QStringLiteral("May 26, 1997"));
    QVERIFY(!f.btnToDoEdit->isEnabled());
    QVERIFY(QFileInfo::exists(fx.path(QStringLiteral("ApptList.dat"))));
    QVERIFY(!f.mniButtonHints->isChecked());
    QCOMPARE(f.calMain->GetIntProperty(TMh3dCalendar::piTitleHeight), qint16(20));
    // 4 is the calendar's own value, and it is also what the exit writes in place of the 9.
    QCOMPARE(f.calMain->GetEnumProperty(TMh3dCalendar::piDividerStyle), quint8(4));
    QCOMPARE(f.calMain->LanguageNumber(), 2);
    QCOMPARE(JournalFontName, QStringLiteral("Courier"));
    QCOMPARE(JournalFontSize, std::int16_t(14));

    exitAnswering(fx, mrYes);
    const QByteArray saved = fx.read(kIni);
    QVERIFY(saved.contains("Divider Style=4\r\n"));
    QVERIFY(saved.contains("Language=2\r\n"));
    QVERIFY(saved.contains("Font Name=Courier\r\n"));
    QVERIFY(saved.contains("Font Size=14\r\n"));
}

void tst_settings::programDirectorySurvivesRestart_data()
{
    QTest::addColumn<QString>("below");   // the program's directory below a temporary one
    QTest::addColumn<QByteArray>("stored"); // "Initial Directory" after the first exit; "*" for the directory
    // The length is 100 + 1 + 100 + 1 + 60 = 262 characters below the temporary directory. It is
    // split into three names because common file systems limit a single name to 255 bytes.
    const QString longPath = QString(100, QLatin1Char('a')) + QLatin1Char('/') + QString(100, QLatin1Char('b')) +
                             QLatin1Char('/') + QString(60, QLatin1Char('c'));
    QTest::newRow("Cyrillic name") << QStringLiteral("\u041a\u0430\u0442\u0430\u043b\u043e\u0433") << QByteArray();
    QTest::newRow("path over 255 characters") << longPath << QByteArray();
    // The euro sign is in Windows-1252 but not in Latin-1, so this row fails if the path is
    // converted with the wrong one of the two.
    QTest::newRow("Windows-1252 accents") << QStringLiteral("Caf\u00e9 \u20ac") << QByteArray("*");
}

// A directory the file cannot spell is stored empty, and every start finds the data files
// and the journal where the first one left them.
void tst_settings::programDirectorySurvivesRestart()
{
    QFETCH(QString, below);
    QFETCH(QByteArray, stored);
    MainWindowFixture fx(below);
    QVERIFY(QFileInfo(fx.dir()).isDir());
    const QDate day(1997, 5, 26);
    fx.write(QStringLiteral("ToDoList.dat"), Bytes::toDo(0, "1", day, "Found again"));

    // The first run leaves the files, the second starts from the settings saved by the first, and
    // the third from those saved after such a start, so a directory that drifted over restarts
    // would be found.
    for (int run = 0; run < 3; ++run) {
        TfrmMain &f = run == 0 ? fx.create() : fx.restart();
        QCOMPARE(fx.ui().messages.size(), 0);
        QCOMPARE(InitialDirectory, fx.dir());
        QCOMPARE(QDir::currentPath(), fx.dir());
        QCOMPARE(fx.toDoShown(), QStringList{QStringLiteral(" 1 Found again")});

        // The journal written in the first run is read again in the later ones.
        JournalFile = QStringLiteral("05261997.txt");
        {
            // The editor has its own block so that it is gone before the main window closes.
            TfrmEdit editor(&f);
            editor.show();
            QCOMPARE(fx.ui().messages.size(), 0);
            // Showing the editor moves the working directory to Journal, so the next start has to
            // set it back for the check at the top of the loop to hold.
            QCOMPARE(QDir::currentPath(), fx.path(QStringLiteral("Journal")));
            // The text typed without a line end comes back with one, and saving happens only in
            // the first run, so later runs see exactly one.
            QCOMPARE(editor.mmoMemo->toPlainText(), run == 0 ? QString() : QStringLiteral("Day one\n"));
            if (run == 0) {
                editor.mmoMemo->setPlainText(QStringLiteral("Day one"));
                editor.mniSaveClick(&editor);
            }
        }
        QVERIFY(QFileInfo::exists(fx.path(QStringLiteral("Journal/05261997.txt"))));

        exitAnswering(fx, mrYes);
        QVERIFY(!f.isVisible());
        const QByteArray expected = stored == "*" ? StringToAnsi(fx.dir()) : stored;
        // The line ends on both sides make this a whole-line match: for an empty stored value,
        // nothing may follow the equals sign.
        QVERIFY2(fx.read(kIni).contains("\r\nInitial Directory=" + expected + "\r\n"), fx.read(kIni).constData());
    }
}

void tst_settings::fontNameOutsideWindows1252_data()
{
    QTest::addColumn<QByteArray>("stored"); // the key's line before, empty for none
    QTest::addColumn<QString>("chosen");    // the font name at the exit
    QTest::addColumn<QByteArray>("after");  // the key's line after, empty for none
    QTest::addColumn<QString>("next");      // the font name the next start reads
    QTest::newRow("Cyrillic over a stored name")
        << QByteArray("Font Name=Courier New") << QStringLiteral("\u0428\u0440\u0438\u0444\u0442")
        << QByteArray("Font Name=Courier New") << QStringLiteral("Courier New");
    // With no stored name to keep, the key is not written at all, and the next start falls back to
    // the default Arial.
    QTest::newRow("CJK and no stored name") << QByteArray() << QStringLiteral("\u5b8b\u4f53") << QByteArray()
                                            << QStringLiteral("Arial");
    // In Windows-1252 the c with cedilla is the single byte E7. The expected literal is split
    // after \xe7 because the following "a" is a hex digit and would be read as part of the escape.
    QTest::newRow("Windows-1252 name is stored") << QByteArray("Font Name=Arial") << QStringLiteral("Fran\u00e7aise")
                                                 << QByteArray("Font Name=Fran\xe7" "aise")
                                                 << QStringLiteral("Fran\u00e7aise");
}

// A font name the file cannot spell is not stored as question marks: the key keeps its value.
void tst_settings::fontNameOutsideWindows1252()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, after);
    QFETCH(QString, next);
    MainWindowFixture fx;
    fx.write(kIni, "[JOURNAL]\r\n" + stored + (stored.isEmpty() ? "" : "\r\n") + "Font Size=12\r\n");
    fx.create();
    // Setting the global stands for choosing a font during the run, since the exit saves what this
    // global holds.
    JournalFontName = chosen;
    exitAnswering(fx, mrYes);
    QVERIFY(!fx.form().isVisible());
    const QList<QByteArray> lines = fx.read(kIni).split('\n');
    const auto fontLines = std::count_if(lines.begin(), lines.end(), [](const QByteArray &l) { return l.startsWith("Font Name="); });
    // The key appears once or, where it had no stored value to keep, not at all.
    QCOMPARE(fontLines, after.isEmpty() ? 0 : 1);
    if (!after.isEmpty())
        QVERIFY(lines.contains(after + '\r'));
    // A lossy conversion puts a question mark for each character it cannot spell, so none may
    // appear anywhere in the file.
    QVERIFY(!fx.read(kIni).contains('?'));
    fx.restart();
    QCOMPARE(JournalFontName, next);
}

// The Q_OBJECT class is declared in this .cpp, so the moc file must be included after it for the
// slots to be found and linked.
QTEST_MAIN(tst_settings)
#include "tst_settings.moc"
