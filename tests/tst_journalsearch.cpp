// The journal's text search: the scan over the text, and Find / Find Next in the editor.
#include "journal/Fmedit.h"
#include "journal/TextSearch.h"
#include "platform/Cp1252.h"
#include "platform/ScriptedUi.h"
#include "support/JournalFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
// Turns the pointer that FindInBuffer returns into a byte offset from the start of the text, and
// null into -1, so that a table row can state its expected result as a plain number.
int find(const QByteArray &text, int selStart, int selLength, const QByteArray &search, int options)
{
    const char *hit = FindInBuffer(text.constData(), int(text.size()), selStart, selLength, search, TFindOptions(options));
    return hit ? int(hit - text.constData()) : -1;
}

} // namespace

// Qt Test runs the private slots in the order declared; scan_data is no test itself but supplies
// the rows for scan. scan and ansiUpperCasing call the functions on raw bytes, while the other
// tests drive a real editor window and read its messages from the scripted user interface.
class tst_journalsearch : public QObject {
    Q_OBJECT
private slots:
    void scan_data();
    void scan();
    void ansiUpperCasing();
    void findThroughDialogAndFindNext();
    void notFoundMessage();
    void lineBreaksCountTwo();
    void textBeyondRangeIsRefused();
    void charactersOutsideTheSetMatchOnlyThemselves();
};

// Each row gives its values in the order of the columns, and scan fetches them by name and type,
// so a changed column has to change in both. A downward search starts behind the selection
// (selStart + selLength), an upward one has to end at or before selStart.
void tst_journalsearch::scan_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("expected");
    // Upward has no flag of its own: it is the absence of frDown, hence 0.
    const int down = frDown, up = 0, cs = frMatchCase, ww = frWholeWord;

    QTest::newRow("down behind selection") << QByteArray("abcabc") << 0 << 3 << QByteArray("abc") << down << 3;
    QTest::newRow("up before selection") << QByteArray("abcabc") << 3 << 3 << QByteArray("abc") << up << 0;
    // With bytes 0 and 1 selected, a scan that moved on by one byte would hit at 1, inside the
    // selection. Starting behind it gives 2.
    QTest::newRow("no overlap") << QByteArray("aaaa") << 0 << 2 << QByteArray("aa") << down << 2;
    QTest::newRow("down from the end") << QByteArray("abc") << 3 << 0 << QByteArray("a") << down << -1;
    QTest::newRow("up from the start") << QByteArray("abc") << 0 << 0 << QByteArray("c") << up << -1;
    QTest::newRow("longer than the rest") << QByteArray("abcdef") << 4 << 0 << QByteArray("efg") << down << -1;
    // The text does begin with "abc", but just two bytes lie before the caret at 2, so three
    // cannot fit.
    QTest::newRow("up, longer than the rest") << QByteArray("abcdef") << 2 << 0 << QByteArray("abc") << up << -1;
    QTest::newRow("case folded") << QByteArray("x ABC") << 0 << 0 << QByteArray("abc") << down << 2;
    QTest::newRow("case folded, mixed") << QByteArray("x Abc") << 0 << 0 << QByteArray("aBC") << down << 2;
    QTest::newRow("match case refuses") << QByteArray("x ABC Abc") << 0 << 0 << QByteArray("abc") << (down | cs) << -1;
    QTest::newRow("match case finds") << QByteArray("ABC abc") << 0 << 0 << QByteArray("abc") << (down | cs) << 4;
    // The last bytes differ, C9 against E9, and are the two cases of one letter. They match here;
    // the row with match case further down refuses the same pair.
    QTest::newRow("accent folds") << QByteArray("x CAF\xC9") << 0 << 0 << QByteArray("caf\xE9") << down << 2;
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one.
    QTest::newRow("no-break space is no blank") << QByteArray("a\xA0" "b") << 0 << 0 << QByteArray("a b") << down << -1;
    QTest::newRow("no-break space finds itself") << QByteArray("a b\xA0") << 0 << 0 << QByteArray("\xA0") << down << 3;
    QTest::newRow("accent, match case") << QByteArray("x CAF\xC9") << 0 << 0 << QByteArray("CAF\xE9") << (down | cs) << -1;

    // "test" stands at 6, where a letter precedes it, and at 11, where a letter follows it. A
    // whole word needs a boundary on both sides, so each hit fails on a different side; the plain
    // search returns 6.
    const QByteArray words("one attest testing two");
    QTest::newRow("word inside words, down") << words << 0 << 0 << QByteArray("test") << (down | ww) << -1;
    QTest::newRow("word inside words, up") << words << 22 << 0 << QByteArray("test") << (up | ww) << -1;
    QTest::newRow("plain finds inside") << words << 0 << 0 << QByteArray("test") << down << 6;
    QTest::newRow("word before comma, down") << QByteArray("one test, two") << 0 << 0 << QByteArray("test") << (down | ww) << 4;
    // Upward rows start from the length of the text, here 13, so that the whole text lies before
    // the caret.
    QTest::newRow("word before comma, up") << QByteArray("one test, two") << 13 << 0 << QByteArray("test") << (up | ww) << 4;
    QTest::newRow("word in brackets, down") << QByteArray("one (test) two") << 0 << 0 << QByteArray("test") << (down | ww) << 5;
    QTest::newRow("word in brackets, up") << QByteArray("one (test) two") << 14 << 0 << QByteArray("test") << (up | ww) << 5;
    QTest::newRow("underscore delimits") << QByteArray("x foo_bar") << 0 << 0 << QByteArray("foo") << (down | ww) << 2;
    // For the whole-word rule an accented letter ends a word just as a comma does, although the
    // case folding treats it as a letter.
    QTest::newRow("accent delimits") << QByteArray("x caf\xE9") << 0 << 0 << QByteArray("caf") << (down | ww) << 2;
    QTest::newRow("up, blank first, no word") << QByteArray(" ones two") << 9 << 0 << QByteArray("one") << (up | ww) << -1;
    // The whole-word rule holds at the edges of the text as well.
    QTest::newRow("first word from offset 0") << QByteArray("test one") << 0 << 0 << QByteArray("test") << (down | ww) << 0;
    // The end of the text counts as a boundary, but the hit at 2 has a letter before it and is
    // still refused.
    QTest::newRow("word end at text end") << QByteArray("attest") << 0 << 0 << QByteArray("test") << (down | ww) << -1;
    QTest::newRow("up, start of text, word goes on") << QByteArray("ones two") << 8 << 0 << QByteArray("one") << (up | ww) << -1;
    QTest::newRow("up, start of text, whole") << QByteArray("one two") << 7 << 0 << QByteArray("one") << (up | ww) << 0;
    QTest::newRow("last word, down") << QByteArray("one two") << 0 << 0 << QByteArray("two") << (down | ww) << 4;
}

void tst_journalsearch::scan()
{
    QFETCH(QByteArray, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QByteArray, search);
    QFETCH(int, options);
    QFETCH(int, expected);
    QCOMPARE(find(text, selStart, selLength, search, options), expected);
}

void tst_journalsearch::ansiUpperCasing()
{
    // No single offset maps all of these: E0 goes to C0, 9A to 8A and FF to 9F, while F7, DF and
    // B5 stay as they are. The brace comes directly after "z" in the code and shows that the range
    // ends there.
    QByteArray b("az\xE0\xF6\xF7\xFE\xFF\x9A\x9C\x9E\xDF\xB5{", 13);
    AnsiUpperBuff(b.data(), int(b.size()));
    QCOMPARE(b, QByteArray("AZ\xC0\xD6\xF7\xDE\x9F\x8A\x8C\x8E\xDF\xB5{", 13));
}

void tst_journalsearch::findThroughDialogAndFindNext()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    e.mmoMemo->setPlainText(QStringLiteral("Cat and cat and CAT"));
    e.mmoMemo->moveCursor(QTextCursor::Start);
    e.btnFind->click();
    QVERIFY(e.dlgFind->isVisible());
    QVERIFY(e.mniFindNext->isEnabled());
    // Activation arrives through the event loop. The later check that the editor is active again
    // has meaning once the dialog has really held the focus.
    QVERIFY(QTest::qWaitForWindowActive(e.dlgFind));
    QTest::keyClicks(e.dlgFind->edtFindText, QStringLiteral("cat"));
    e.dlgFind->btnFindNext->click();
    // The editor takes the keyboard back, so that F3 goes on from there.
    QTRY_COMPARE(QApplication::activeWindow(), &e);
    QCOMPARE(e.mmoMemo->textCursor().selectionStart(), 0);
    QCOMPARE(e.mmoMemo->textCursor().selectedText(), QStringLiteral("Cat"));
    QVERIFY(!e.dlgFind->isVisible()); // closed after the search
    QVERIFY(e.btnCut->isEnabled());   // the commands follow the new selection

    // F3 walks on with the same text and options.
    e.mniFindNext->trigger();
    // The first hit covers 0 to 3, so the search goes on from 3 and meets "cat" at 8.
    QCOMPARE(e.mmoMemo->textCursor().selectionStart(), 8);
    // Match case, set in the dialog, holds for Find Next.
    e.btnFind->click();
    // Behind the hit at 8 there is just "CAT" at 16, which match case refuses. A search that
    // wrapped around would find "cat" at 8 again and show no message.
    e.dlgFind->cbxMatchCase->click();
    e.dlgFind->btnFindNext->click();
    QVERIFY(!f.ui().messages.isEmpty());
    QCOMPARE(f.ui().lastText(), QStringLiteral("Cannot find \"cat\"."));
    QCOMPARE(e.mmoMemo->textCursor().selectionStart(), 8); // unchanged
    QCOMPARE(e.dlgFind->FindText(), QStringLiteral("cat"));

    // Upward, without match case, from the end.
    e.dlgFind->SetOptions(0);
    // Options 0 cleared frDown as well as match case, so from the end at 19 the nearest hit upward
    // is "CAT" at 16.
    e.mmoMemo->moveCursor(QTextCursor::End);
    e.mniFindNext->trigger();
    QCOMPARE(e.mmoMemo->textCursor().selectedText(), QStringLiteral("CAT"));
}

void tst_journalsearch::notFoundMessage()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    e.mmoMemo->setPlainText(QStringLiteral("text"));
    // Find Next before any Find searches for the empty text.
    e.mniFindNext->trigger();
    QCOMPARE(f.ui().messages.size(), 1);
    const MessageRequest &m = f.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Information"));
    QCOMPARE(m.buttons, QList<int>{mrOk});
    QCOMPARE(m.text, QStringLiteral("Cannot find \"\"."));
    // An empty memo: not found either.
    e.mmoMemo->clear();
    // Find Next takes its text and options from the dialog object, which need not be open for
    // that.
    e.dlgFind->SetFindText(QStringLiteral("x"));
    e.mniFindNext->trigger();
    QCOMPARE(f.ui().lastText(), QStringLiteral("Cannot find \"x\"."));
}

void tst_journalsearch::lineBreaksCountTwo()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    e.mmoMemo->setPlainText(QStringLiteral("ab\ncd\nab cd"));
    e.dlgFind->SetFindText(QStringLiteral("cd"));
    // Selects from 3 up to 5, the first "cd" in editor positions, where a line break counts one.
    SelectText(e, 3, 5);
    e.mniFindNext->trigger();
    // In the scanned text each line break takes two bytes, so this hit lies at 11. Two breaks come
    // before it, which gives 9 in the editor.
    QCOMPARE(e.mmoMemo->textCursor().selectionStart(), 9);
    QCOMPARE(e.mmoMemo->textCursor().selectedText(), QStringLiteral("cd"));
    // Without frDown this also turns the search upward. The "cd" at 3 stands between two line
    // breaks, which delimit a word.
    e.dlgFind->SetOptions(frWholeWord);
    e.mniFindNext->trigger();
    QCOMPARE(e.mmoMemo->textCursor().selectionStart(), 3);
    // The two conversions undo each other: one break before the position makes 3 in the editor 4
    // in the buffer, and back.
    QCOMPARE(BufferPosition(QStringLiteral("ab\ncd"), 3), 4);
    QCOMPARE(EditorPosition(QStringLiteral("ab\ncd"), 4), 3);
}

void tst_journalsearch::textBeyondRangeIsRefused()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    e.mmoMemo->setPlainText(QString(MaxSearchText + 1, QLatin1Char('a')));
    // A selection that a wrongly run search would move; the last check of the refusal finds it
    // still ending at 1.
    SelectText(e, 0, 1);
    e.btnFind->click();
    e.dlgFind->SetFindText(QStringLiteral("b"));
    e.dlgFind->btnFindNext->click();
    QCOMPARE(f.ui().messages.size(), 1);
    QCOMPARE(f.ui().lastText(), QStringLiteral("Range check error."));
    QVERIFY(e.dlgFind->isVisible()); // the dialog stays open
    QCOMPARE(e.mmoMemo->textCursor().selectionEnd(), 1);

    // One character less is searched.
    e.mmoMemo->setPlainText(QString(MaxSearchText - 1, QLatin1Char('a')) + QLatin1Char('b'));
    // The dialog is still open and still holds "b". The text now has exactly MaxSearchText
    // characters, with the match in the last place.
    e.dlgFind->btnFindNext->click();
    QCOMPARE(e.mmoMemo->textCursor().selectionStart(), MaxSearchText - 1);
}

// Characters that the file's character set lacks share one byte in the scan; a
// match still needs the characters themselves to agree. A no-break space is itself too.
void tst_journalsearch::charactersOutsideTheSetMatchOnlyThemselves()
{
    JournalFixture f;
    TfrmEdit &e = f.openEditor();
    // Positions that the steps rely on: the first letter at 0, "a?b" from 2, the other letter at
    // 6, the first letter again at 8 with "x" behind it, and the no-break space at 12 between "a"
    // and "b".
    e.mmoMemo->setPlainText(QStringLiteral("\u0142 a?b \u017C \u0142x a\u00A0b"));
    struct Step {
        QString search;
        TFindOptions options;
        int from;
        int expected; // -1: not found
    };
    // Several steps have to pass a false candidate first. Searching the letter of position 0 from
    // 1 must skip the different letter at 6 to reach 8, and upward from 8 it must skip 6 again to
    // reach 0.
    const QList<Step> steps = {
        {QStringLiteral("?"), frDown, 0, 3},
        {QStringLiteral("?"), frDown, 4, -1},
        {QStringLiteral("\u0142"), frDown, 1, 8},
        {QStringLiteral("\u0142x"), frDown, 0, 8},
        {QStringLiteral("\u0141"), frDown, 1, 8},                 // upper case of the same letter
        {QStringLiteral("\u0141"), frDown | frMatchCase, 0, -1},
        {QStringLiteral("\u0142"), 0, 8, 0},                      // upward
        {QStringLiteral("a b"), frDown, 0, -1},
        {QStringLiteral("\u00A0"), frDown, 0, 12},
        {QStringLiteral("A\u00A0B"), frDown, 0, 11},
        {QStringLiteral(" "), frDown, 11, -1},
    };
    for (const Step &s : steps) {
        // Equal start and end set a bare caret, so both directions start from the same place.
        SelectText(e, s.from, s.from);
        e.dlgFind->SetFindText(s.search);
        e.dlgFind->SetOptions(s.options);
        // An empty message list is the sign of a hit below, so messages of the step before must
        // go.
        f.ui().messages.clear();
        e.mniFindNext->trigger();
        const QTextCursor c = e.mmoMemo->textCursor();
        if (s.expected < 0) {
            QVERIFY2(!f.ui().messages.isEmpty(), qPrintable(s.search));
            QCOMPARE(c.selectionStart(), s.from);
        } else {
            QVERIFY2(f.ui().messages.isEmpty(), qPrintable(s.search));
            QCOMPARE(c.selectionStart(), s.expected);
            // Compares lengths, not texts: a search that ignores case may select the other case of
            // the letter.
            QCOMPARE(c.selectedText().size(), s.search.size());
        }
    }
}

// Supplies main with the application object that the widgets need. The include after it brings in
// the moc code, needed here because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(tst_journalsearch)
#include "tst_journalsearch.moc"
