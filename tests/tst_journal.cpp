// The journal editor window: loading, saving with a backup, the closing question,
// the stored font and layout, Save As and the failures of each.
#include "app/Globals.h"
#include "app/fmMain.h"
#include "journal/Fmedit.h"
#include "journal/JournalFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Panel.h"
#include "platform/ScriptedUi.h"
#include "support/Checks.h"
#include "support/JournalFixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>
#include <sys/stat.h>
#include <sys/types.h>

namespace {
void type(TfrmEdit &e, const QString &text)
{
    e.mmoMemo->moveCursor(QTextCursor::End);
    QTest::keyClicks(e.mmoMemo, text);
}

} // namespace

class tst_journal : public QObject {
    Q_OBJECT
private slots:
    void journalCommandOpensDayWithoutFile();
    void saveKeepsPreviousVersionAsBackup();
    void newJournalsNotWritableByOthers();
    void savedLinesFollowWordWrap();
    void loadNormalisesLineBreaksAndCharacters();
    void closeQuestion_data();
    void closeQuestion();
    void storedLayoutAppliedAndStoredBack_data();
    void storedLayoutAppliedAndStoredBack();
    void saveAs();
    void failedLoadIsReportedAndNotSavedOver();
    void loneLineBreaksCountAsTheMemoHoldsThem_data();
    void loneLineBreaksCountAsTheMemoHoldsThem();
    void saveFailureKeepsChangesAndWindow();
    void failedWriteKeepsJournalAndBackup();
    void onlyRegularFilesLoad_data();
    void onlyRegularFilesLoad();
    void upperCaseNamesFound_data();
    void upperCaseNamesFound();
    void missingWorkingDirectoryIsReported();
    void saveWhereDirectoryRefusesNewFiles_data();
    void saveWhereDirectoryRefusesNewFiles();
};

void tst_journal::journalCommandOpensDayWithoutFile()
{
    JournalFixture f;
    QString caption, filePath, bytes, modified;
    f.ui().onModal([&](QDialog &d) {
        auto &e = static_cast<TfrmEdit &>(d);
        caption = e.Caption();
        filePath = e.pnlFilePath->Caption();
        bytes = e.pnlNumBytes->Caption();
        modified = e.pnlModified->Caption();
        e.mniExit->trigger();
    });
    f.form().btnJournalClick(f.form().btnJournal);
    QCOMPARE(f.ui().modalDialogs, QList<QString>{QStringLiteral("frmEdit")});
    QCOMPARE(caption, JournalFixture::kCaption);
    // A blank, the platform's own separator and the name.
    QCOMPARE(filePath, QLatin1Char(' ') + QDir::separator() + JournalFile.toLower());
    QCOMPARE(bytes, QStringLiteral("0 bytes"));
    QCOMPARE(modified, QString());
    // Closing unchanged asks nothing and writes nothing; the journal directory stays current.
    QVERIFY(f.ui().messages.isEmpty());
    QVERIFY(QDir(f.journalDir()).entryList(QDir::Files).isEmpty());
    QCOMPARE(QDir::currentPath(), QFileInfo(f.journalDir()).canonicalFilePath());
}

void tst_journal::saveKeepsPreviousVersionAsBackup()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    const QString backup = QStringLiteral("05261997.BAK");
    // An empty memo saves a file of 0 bytes.
    e.mniSave->trigger();
    QVERIFY(QFileInfo::exists(f.journalPath(JournalFixture::kFile)));
    QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray());
    QVERIFY(!QFileInfo::exists(f.journalPath(backup)));

    type(e, QStringLiteral("first"));
    QCOMPARE(e.pnlModified->Caption(), QStringLiteral(" Modified"));
    QCOMPARE(e.pnlNumBytes->Caption(), QStringLiteral("5 bytes"));
    e.btnSave->click();
    QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray("first\r\n"));
    QCOMPARE(e.pnlModified->Caption(), QString());
    QVERIFY(!e.mmoMemo->document()->isModified());

    QTest::keyClick(e.mmoMemo, Qt::Key_Return);
    type(e, QStringLiteral("second"));
    QCOMPARE(e.pnlNumBytes->Caption(), QStringLiteral("13 bytes")); // the line break counts two
    e.mniSaveClick(e.mniSave);
    QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray("first\r\nsecond\r\n"));
    QCOMPARE(f.readJournal(backup), QByteArray("first\r\n"));
}

void tst_journal::newJournalsNotWritableByOthers()
{
    JournalFixture f;
    const mode_t mask = ::umask(0);
    const auto restore = qScopeGuard([mask] { ::umask(mask); });
    TfrmEdit &e = f.openEditor(); // makes the journal directory
    type(e, QStringLiteral("one"));
    e.mniSaveClick(e.mniSave);
    type(e, QStringLiteral(" two"));
    e.mniSaveClick(e.mniSave);
    // Others could put files of their own in place of the journals in a directory they may write.
    for (const QString &name : {f.journalDir(), f.journalPath(JournalFixture::kFile),
                                f.journalPath(JournalBackupName(JournalFixture::kFile))}) {
        struct stat st {};
        QVERIFY2(::stat(QFile::encodeName(name).constData(), &st) == 0, qPrintable(name));
        QVERIFY2(!(st.st_mode & S_IWOTH), qPrintable(name));
    }
}

void tst_journal::savedLinesFollowWordWrap()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words << QStringLiteral("word%1").arg(i);
    const QString paragraph = words.join(QLatin1Char(' '));
    e.mmoMemo->setPlainText(paragraph);
    e.mniSaveClick(e.mniSave);

    const QByteArray saved = f.readJournal(JournalFixture::kFile);
    QVERIFY(saved.endsWith("\r\n"));
    const QList<QByteArray> lines = saved.left(saved.size() - 2).split('\n');
    QVERIFY2(lines.size() > 2, saved.constData());
    QByteArray joined;
    for (const QByteArray &l : lines) {
        QVERIFY(l.endsWith('\r') || &l == &lines.last());
        joined += l.endsWith('\r') ? l.chopped(1) : l;
    }
    QCOMPARE(joined, paragraph.toLatin1()); // broken where displayed, nothing lost
    QCOMPARE(e.MemoLines().size(), lines.size());

    // Reloaded, they stay separate lines.
    TfrmEdit &again = f.openEditor();
    QCOMPARE(again.mmoMemo->document()->blockCount(), int(lines.size()) + 1);

    // Word wrap off: one line per paragraph, however long, and it loads as it was.
    again.mniWordWrap->trigger();
    const QString longLine = QStringLiteral("a long line ").repeated(50);
    again.mmoMemo->setPlainText(QStringLiteral("short\n") + longLine);
    again.mniSaveClick(again.mniSave);
    QCOMPARE(f.readJournal(JournalFixture::kFile), "short\r\n" + longLine.toLatin1() + "\r\n");
    TfrmEdit &reloaded = f.openEditor();
    QCOMPARE(reloaded.mmoMemo->toPlainText(), QStringLiteral("short\n") + longLine + QLatin1Char('\n'));

    // A line break typed with Shift+Enter is a line break in the file, wrapped or not.
    for (bool wrapped : {true, false}) {
        QCOMPARE(reloaded.mniWordWrap->isChecked(), wrapped);
        reloaded.mmoMemo->clear();
        QTest::keyClicks(reloaded.mmoMemo, QStringLiteral("one"));
        QTest::keyClick(reloaded.mmoMemo, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(reloaded.mmoMemo, QStringLiteral("two"));
        QTest::keyClick(reloaded.mmoMemo, Qt::Key_Return, Qt::ShiftModifier);
        reloaded.mniSaveClick(reloaded.mniSave);
        QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray("one\r\ntwo\r\n"));
        reloaded.mniWordWrap->trigger();
    }
}

void tst_journal::loadNormalisesLineBreaksAndCharacters()
{
    JournalFixture f;
    f.writeJournal(JournalFixture::kFile, QByteArray("a\nb\rc\r\n\xE9\x80\n", 11) + QByteArray("\0tail", 5));
    TfrmEdit &e = f.openEditor();
    QCOMPARE(e.mmoMemo->toPlainText(), QStringLiteral("a\nb\nc\n\u00E9\u20AC\n"));
    QCOMPARE(e.pnlNumBytes->Caption(), QStringLiteral("13 bytes"));
    QVERIFY(!e.mmoMemo->document()->isModified());
    QCOMPARE(e.pnlModified->Caption(), QString());
    e.mniSaveClick(e.mniSave);
    QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray("a\r\nb\r\nc\r\n\xE9\x80\r\n"));
}

void tst_journal::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("yes saves") << int(mrYes) << true << QByteArray("old\r\nnew\r\n");
    QTest::newRow("no discards") << int(mrNo) << true << QByteArray("old\r\n");
    QTest::newRow("cancel stays") << int(mrCancel) << false << QByteArray("old\r\n");
}

void tst_journal::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, file);
    JournalFixture f;
    f.writeJournal(JournalFixture::kFile, "old\r\n");
    TfrmEdit &e = f.openEditor();
    type(e, QStringLiteral("new"));
    f.ui().answerMessage(answer);
    e.mniExit->trigger();

    QCOMPARE(f.ui().messages.size(), 1);
    const MessageRequest &q = f.ui().messages.first();
    QCOMPARE(q.caption, QStringLiteral("Confirm"));
    QCOMPARE(q.buttons, (QList<int>{mrYes, mrNo, mrCancel}));
    QCOMPARE(q.text, MessageHeading(51) + QStringLiteral("Save Changes to \"May 26, 1997\"?"));
    QCOMPARE(e.isVisible(), !closed);
    QCOMPARE(f.readJournal(JournalFixture::kFile), file);
    if (!closed) {
        QCOMPARE(e.pnlModified->Caption(), QStringLiteral(" Modified"));
        QCOMPARE(e.mmoMemo->toPlainText(), QStringLiteral("old\nnew"));
        // Escape in the memo does not close the window.
        QTest::keyClick(e.mmoMemo, Qt::Key_Escape);
        QCOMPARE(f.ui().messages.size(), 1);
        QVERIFY(e.isVisible());
        f.ui().answerMessage(mrNo);
        e.Close();
        QCOMPARE(f.ui().messages.size(), 2); // asked again
        QVERIFY(!e.isVisible());
    }
}

void tst_journal::storedLayoutAppliedAndStoredBack_data()
{
    QTest::addColumn<int>("bold");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QString>("downButton");
    QTest::addColumn<int>("alignment");
    QTest::newRow("defaults") << 0 << true << false << false << "btnLeft" << int(Qt::AlignLeft);
    QTest::newRow("bold, right") << 1 << false << true << false << "btnRight" << int(Qt::AlignRight);
    // No flag: no item checked, the left button stays down and the memo keeps left.
    QTest::newRow("no flag") << 0 << false << false << false << "btnLeft" << int(Qt::AlignLeft);
    // Two flags: both items checked, the last one wins.
    QTest::newRow("left and center") << 0 << true << false << true << "btnCenter" << int(Qt::AlignHCenter);
    // Only 1 means on; the close stores 0.
    QTest::newRow("style value 2") << 2 << true << false << false << "btnLeft" << int(Qt::AlignLeft);
}

void tst_journal::storedLayoutAppliedAndStoredBack()
{
    QFETCH(int, bold);
    QFETCH(bool, left);
    QFETCH(bool, right);
    QFETCH(bool, center);
    QFETCH(QString, downButton);
    QFETCH(int, alignment);
    JournalFixture f;
    JournalFontName = QStringLiteral("Courier New");
    JournalFontSize = 14;
    JournalFontBold = std::int16_t(bold);
    JournalFontItalic = 1;
    JournalWordWrap = false;
    JournalLeftJustify = left;
    JournalRightJustify = right;
    JournalCenter = center;
    TfrmEdit &e = f.openEditor();

    QCOMPARE(e.mmoMemo->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(e.mmoMemo->font().pointSize(), 14);
    QCOMPARE(e.mmoMemo->font().bold(), bold == 1);
    QVERIFY(e.mmoMemo->font().italic());
    QCOMPARE(e.mmoMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!e.mniWordWrap->isChecked());
    QVERIFY(!e.btnWordWrap->isChecked());
    QCOMPARE(e.btnWordWrap->toolTip(), QStringLiteral("Turn Wordwrap on"));
    QCOMPARE(e.mmoMemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(e.mniLeft->isChecked(), left);
    QCOMPARE(e.mniRight->isChecked(), right);
    QCOMPARE(e.mniCenter->isChecked(), center);
    for (QToolButton *b : {e.btnLeft, e.btnRight, e.btnCenter})
        QCOMPARE(b->isChecked(), b->objectName() == downButton);
    QCOMPARE(int(MemoAlignment(e)), alignment);

    e.Close();
    QCOMPARE(JournalFontName, QStringLiteral("Courier New"));
    QCOMPARE(int(JournalFontSize), 14);
    QCOMPARE(int(JournalFontBold), bold == 1 ? 1 : 0);
    QCOMPARE(int(JournalFontItalic), 1);
    QCOMPARE(int(JournalFontUnderline), 0);
    QVERIFY(!JournalWordWrap);
    QCOMPARE(JournalLeftJustify, left);
    QCOMPARE(JournalRightJustify, right);
    QCOMPARE(JournalCenter, center);

    // The next opening starts where this one closed.
    TfrmEdit &next = f.openEditor();
    QCOMPARE(next.mmoMemo->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(next.mmoMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
}

void tst_journal::saveAs()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    type(e, QStringLiteral("text"));

    // Cancelled: nothing changes, nothing is written.
    e.btnSaveAs->click();
    QCOMPARE(f.ui().saveRequests.size(), 1);
    QCOMPARE(f.ui().saveRequests.first().filter, QStringLiteral("Text Files (*.TXT);;All Files (*.*)"));
    QCOMPARE(e.Caption(), JournalFixture::kCaption);
    QVERIFY(OpenFileName.isEmpty());
    QVERIFY(QDir(f.journalDir()).entryList(QDir::Files).isEmpty());

    // Chosen: the text goes to that file, which names the window and takes later saves.
    const QString chosen = f.path(QStringLiteral("Other Day.TXT"));
    f.ui().answerSaveFile(chosen);
    e.mniSaveAs->trigger();
    QCOMPARE(OpenFileName, chosen);
    QCOMPARE(e.Caption(), QStringLiteral("other day.txt"));
    QCOMPARE(e.pnlFilePath->Caption(), chosen.toLower());
    QCOMPARE(f.read(QStringLiteral("Other Day.TXT")), QByteArray("text\r\n"));
    QVERIFY(!QFileInfo::exists(f.journalPath(JournalFixture::kFile)));
    type(e, QStringLiteral(" more"));
    e.mniSaveClick(e.mniSave);
    QCOMPARE(f.read(QStringLiteral("Other Day.TXT")), QByteArray("text more\r\n"));
    QCOMPARE(f.read(QStringLiteral("Other Day.BAK")), QByteArray("text\r\n"));

    // The dialog offers the last name, cut to 79 characters.
    OpenFileName = QString(100, QLatin1Char('n'));
    e.mniSaveAsClick(e.mniSaveAs);
    QCOMPARE(f.ui().saveRequests.last().fileName, QString(79, QLatin1Char('n')));
}

void tst_journal::failedLoadIsReportedAndNotSavedOver()
{
    JournalFixture f;
    const QByteArray big(MaxJournalBytes + 1, 'x');
    f.writeJournal(JournalFixture::kFile, big);
    TfrmEdit &e = f.openEditor();
    ExpectDefaultBox(f.ui(), QStringLiteral("Text exceeds memo capacity."));
    QVERIFY(e.mmoMemo->toPlainText().isEmpty());
    QVERIFY(e.Caption().isEmpty()); // the rest of the activation is skipped

    // Saving the empty memo would replace the file that did not load.
    type(e, QStringLiteral("x"));
    e.btnSave->click();
    QCOMPARE(f.ui().messages.size(), 2);
    QVERIFY(f.ui().messages.last().text.startsWith(QStringLiteral("Cannot save over 05261997.txt")));
    QCOMPARE(f.readJournal(JournalFixture::kFile), big);

    // A file of the largest size loads; its count uses the system's thousands separator.
    f.writeJournal(JournalFixture::kFile, QByteArray(MaxJournalBytes, 'y'));
    SystemDateFormats formats;
    formats.thousandSeparator = QStringLiteral(".");
    Clock::SetFormats(&formats);
    TfrmEdit &ok = f.openEditor();
    Clock::SetFormats(nullptr);
    QCOMPARE(ok.mmoMemo->toPlainText().size(), MaxJournalBytes);
    QCOMPARE(ok.pnlNumBytes->Caption(), QStringLiteral("32.758 bytes"));
}

void tst_journal::loneLineBreaksCountAsTheMemoHoldsThem_data()
{
    // A line "ab" ended by a lone LF: three bytes in the file, four in the memo.
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("loads");
    QTest::newRow("within the capacity") << MaxJournalBytes / 4 << true;
    QTest::newRow("past it, in a file of fewer bytes") << MaxJournalBytes / 4 + 1 << false;
}

void tst_journal::loneLineBreaksCountAsTheMemoHoldsThem()
{
    QFETCH(int, lines);
    QFETCH(bool, loads);
    JournalFixture f;
    const QByteArray file = QByteArray("ab\n").repeated(lines);
    QVERIFY(file.size() < MaxJournalBytes);
    f.writeJournal(JournalFixture::kFile, file);
    TfrmEdit &e = f.openEditor();
    if (!loads) {
        // Loaded, it could be neither searched nor saved again.
        ExpectDefaultBox(f.ui(), QStringLiteral("Text exceeds memo capacity."));
        QVERIFY(e.mmoMemo->toPlainText().isEmpty());
        QCOMPARE(f.readJournal(JournalFixture::kFile), file);
        return;
    }
    QVERIFY(f.ui().messages.isEmpty());
    QCOMPARE(e.mmoMemo->toPlainText().size(), 3 * lines);
    e.mniSaveClick(e.mniSave);
    QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray("ab\r\n").repeated(lines));
}

void tst_journal::saveFailureKeepsChangesAndWindow()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    type(e, QStringLiteral("keep me"));
    ReadOnlyGuard guard(f.journalDir());
    QVERIFY(guard.ok());
    e.mniSave->trigger();
    ExpectDefaultBox(f.ui(), QStringLiteral("Cannot create file 05261997.txt."));
    QCOMPARE(e.pnlModified->Caption(), QStringLiteral(" Modified"));

    // Yes in the closing question with a failing save: the window stays open.
    f.ui().answerMessage(mrYes);
    e.Close();
    QVERIFY(e.isVisible());
    QCOMPARE(e.mmoMemo->toPlainText(), QStringLiteral("keep me"));
    f.ui().answerMessage(mrNo);
    e.Close();
    QVERIFY(!e.isVisible());
}

// A disk that fills up in the middle of the new text: however often the save is tried,
// the journal and its backup keep their bytes, and nothing is left beside them.
void tst_journal::failedWriteKeepsJournalAndBackup()
{
    JournalFixture f;
    const QString backup = QStringLiteral("05261997.BAK");
    f.writeJournal(JournalFixture::kFile, "good\r\n");
    f.writeJournal(backup, "older\r\n");
    QVERIFY(QFile::setPermissions(f.journalPath(JournalFixture::kFile), QFile::ReadOwner | QFile::WriteOwner));
    JournalWordWrap = false; // one line in the file
    TfrmEdit &e = f.openEditor();
    e.mmoMemo->selectAll();
    e.mmoMemo->insertPlainText(QString(3000, QLatin1Char('n')));
    const QStringList before = QDir(f.journalDir()).entryList(QDir::Files, QDir::Name);
    {
        FileSizeLimit limit(1000);
        QVERIFY(limit.ok());
        e.mniSave->trigger();
        ExpectDefaultBox(f.ui(), QStringLiteral("Stream write error."));
        // Again, from the closing question: the window stays.
        f.ui().answerMessage(mrYes);
        e.Close();
        QVERIFY(e.isVisible());
        ExpectDefaultBox(f.ui(), QStringLiteral("Stream write error."));
        QCOMPARE(f.ui().messages.size(), 3);
    }
    QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray("good\r\n"));
    QCOMPARE(f.readJournal(backup), QByteArray("older\r\n"));
    QCOMPARE(QDir(f.journalDir()).entryList(QDir::Files, QDir::Name), before);
    QCOMPARE(e.pnlModified->Caption(), QStringLiteral(" Modified"));

    // With room again the save goes through; the journal keeps its own mode.
    e.mniSave->trigger();
    QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray(3000, 'n') + "\r\n");
    QCOMPARE(f.readJournal(backup), QByteArray("good\r\n"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(f.journalPath(JournalFixture::kFile)).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(QDir(f.journalDir()).entryList(QDir::Files, QDir::Name), before);
}

void tst_journal::onlyRegularFilesLoad_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory") << "directory";
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("device") << "device";
}

// What stands under the journal's name but is not a file is refused, not read without
// end, and Save does not replace it.
void tst_journal::onlyRegularFilesLoad()
{
    QFETCH(QString, kind);
    JournalFixture f;
    QDir().mkpath(f.journalDir());
    const QString name = f.journalPath(JournalFixture::kFile);
    if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkdir(name));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
    TfrmEdit &e = f.openEditor();
    ExpectDefaultBox(f.ui(), QStringLiteral("Cannot open file 05261997.txt."));
    QVERIFY(e.mmoMemo->toPlainText().isEmpty());
    QVERIFY(e.Caption().isEmpty());

    QTest::keyClicks(e.mmoMemo, QStringLiteral("x"));
    e.mniSave->trigger();
    QVERIFY(f.ui().lastText().startsWith(QStringLiteral("Cannot save over 05261997.txt")));
    const QFileInfo after(name);
    QCOMPARE(after.isDir(), kind == QLatin1String("directory"));
    QCOMPARE(after.isSymLink(), kind == QLatin1String("device"));
    QVERIFY(!QFileInfo::exists(f.journalPath(QStringLiteral("05261997.BAK"))));
}

void tst_journal::upperCaseNamesFound_data()
{
    // Files in the journal directory before (name=content), what loads, the files after a save.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("upper-case name") << QStringList{"05261997.TXT=old"} << "old"
                                     << QStringList{"05261997.BAK=old", "05261997.TXT=new"};
    // Several: the first in code-point order, upper case before lower case.
    QTest::newRow("several") << QStringList{"05261997.tXt=b", "05261997.TXT=a", "05261997.Txt=c"} << "a"
                             << QStringList{"05261997.BAK=a", "05261997.TXT=new", "05261997.Txt=c", "05261997.tXt=b"};
    // A backup under another case is the one generation the save replaces.
    QTest::newRow("backup in lower case") << QStringList{"05261997.TXT=old", "05261997.bak=older"} << "old"
                                          << QStringList{"05261997.TXT=new", "05261997.bak=old"};
    // The name itself wins over its variants.
    QTest::newRow("exact name") << QStringList{"05261997.TXT=other", "05261997.txt=mine"} << "mine"
                                << QStringList{"05261997.BAK=mine", "05261997.TXT=other", "05261997.txt=new"};
    // A new journal goes under the name itself.
    QTest::newRow("none") << QStringList{"05271997.TXT=next day"} << ""
                          << QStringList{"05261997.txt=new", "05271997.TXT=next day"};
}

void tst_journal::upperCaseNamesFound()
{
    QFETCH(QStringList, files);
    QFETCH(QString, loaded);
    QFETCH(QStringList, after);
    JournalFixture f;
    for (const QString &file : files)
        f.writeJournal(file.section(QLatin1Char('='), 0, 0), file.section(QLatin1Char('='), 1).toLatin1() + "\r\n");
    TfrmEdit &e = f.openEditor();
    QCOMPARE(e.mmoMemo->toPlainText(), loaded.isEmpty() ? QString() : loaded + QLatin1Char('\n'));
    e.mmoMemo->setPlainText(QStringLiteral("new"));
    e.mniSave->trigger();
    QVERIFY(f.ui().messages.isEmpty());
    QStringList found;
    for (const QString &name : QDir(f.journalDir()).entryList(QDir::Files, QDir::Name | QDir::LocaleAware))
        found << name + QLatin1Char('=') + QString::fromLatin1(f.readJournal(name).chopped(2));
    std::sort(found.begin(), found.end());
    std::sort(after.begin(), after.end());
    QCOMPARE(found, after);
}

void tst_journal::missingWorkingDirectoryIsReported()
{
    JournalFixture f;
    InitialDirectory = f.path(QStringLiteral("gone/deeper"));
    const QString before = QDir::currentPath();
    JournalFontSize = 20;
    TfrmEdit &e = f.openEditor();
    ExpectDefaultBox(f.ui(), QStringLiteral("Invalid filename."));
    QCOMPARE(QDir::currentPath(), before);
    QVERIFY(e.mmoMemo->font().pointSize() != 20); // the form's font stays
    QCOMPARE(e.Caption(), JournalFixture::kCaption); // the window opens all the same
}



void tst_journal::saveWhereDirectoryRefusesNewFiles_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message"); // empty when the save goes through
    QTest::newRow("immutable directory") << "" << "";
    QTest::newRow("immutable directory, disk fills") << "small disk" << "Stream write error.";
    QTest::newRow("immutable directory and journal") << "journal immutable" << "Cannot create file 05261997.txt.";
}

// A journal directory that takes no new file: the journal there is rewritten where it stands,
// whole or not at all, and the backup there takes its old text only when the save goes through.
void tst_journal::saveWhereDirectoryRefusesNewFiles()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    JournalFixture f;
    QDir().mkpath(f.journalDir());
    std::unique_ptr<MountGuard> disk;
    if (setup == QLatin1String("small disk")) {
        disk = std::make_unique<MountGuard>(QString(), f.journalDir(), "tmpfs", "size=16k");
        if (!disk->ok())
            QSKIP("no tmpfs mount here");
    }
    const QString backup = QStringLiteral("05261997.BAK");
    f.writeJournal(JournalFixture::kFile, "good\r\n");
    f.writeJournal(backup, "older\r\n");
    if (disk)
        QVERIFY(FillFileSystem(f.journalDir()));
    const QByteArray journal = QFile::encodeName(f.journalPath(JournalFixture::kFile));
    struct stat before {};
    QCOMPARE(::stat(journal.constData(), &before), 0);
    const QStringList entries = QDir(f.journalDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    JournalWordWrap = false; // one line in the file
    TfrmEdit &e = f.openEditor();
    e.mmoMemo->selectAll();
    e.mmoMemo->insertPlainText(QString(10000, QLatin1Char('n')));
    {
        ReadOnlyGuard immutable(f.journalDir());
        if (!immutable.ok())
            QSKIP("the directory cannot be made to refuse new files here");
        std::unique_ptr<ReadOnlyGuard> journalImmutable;
        if (setup == QLatin1String("journal immutable")) {
            journalImmutable = std::make_unique<ReadOnlyGuard>(f.journalPath(JournalFixture::kFile));
            QVERIFY(journalImmutable->ok());
        }
        e.mniSave->trigger();
    }

    QCOMPARE(f.readJournal(backup), message.isEmpty() ? QByteArray("good\r\n") : QByteArray("older\r\n"));
    QCOMPARE(QDir(f.journalDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    struct stat after {};
    QCOMPARE(::stat(journal.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    if (setup != QLatin1String("journal immutable")) // its guard puts back a mode of its own
        QCOMPARE(after.st_mode, before.st_mode);
    if (message.isEmpty()) {
        QCOMPARE(f.ui().messages.size(), 0);
        QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray(10000, 'n') + "\r\n");
        QCOMPARE(e.pnlModified->Caption(), QString());
    } else {
        ExpectDefaultBox(f.ui(), message);
        QCOMPARE(f.readJournal(JournalFixture::kFile), QByteArray("good\r\n"));
        QCOMPARE(e.pnlModified->Caption(), QStringLiteral(" Modified"));
    }
}

QTEST_MAIN(tst_journal)
#include "tst_journal.moc"
