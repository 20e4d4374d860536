/*
 * Tests the help system from the file up to the window. The first group feeds bytes or text to
 * HelpFile and checks topics, keywords, context numbers, HTML and the warnings for lines it passes
 * over. The second sends commands through WinHelp, as the program does, and inspects the one
 * HelpViewer that answers them, or the message shown when the file cannot be used. Each test gets
 * a new folder with the sample file, and cleanup closes the viewer so that none is left for the
 * next test. The last test reads the help file that comes with the program.
 */
#include "platform/Application.h"
#include "platform/HelpFile.h"
#include "platform/HelpViewer.h"
#include "platform/ScriptedUi.h"
#include "platform/WinHelp.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

// The contents topic is marked and is not the first one.
const char *const sampleHelp =
    "# sample\n"
    "#topic intro | Welcome\n"
    "#keywords welcome; Beta\n"
    "Start here, then read [[second|the second topic]].\n"
    "\n"
    "#topic second | Second Topic\n"
    "#context 42\n"
    "#keywords alpha; beta\n"
    "Body of the **second** topic <with> & markup.\n"
    "- one item\n"
    "  continued\n"
    "#topic contents | Table of Contents\n"
    "#contents\n"
    "#context 1\n"
    "#keywords contents; alphabet\n"
    "See [[intro]].\n";

// Opening for writing empties an existing file, so a second call replaces the contents. The file
// is closed on return, so a reader that comes after sees all of it.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The parsing tests need only a HelpFile of their own. The viewer tests depend on init() for the
// sample file, the application and the scripted answers to messages.
class tst_help : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parseTopicsKeywordsAndContexts();
    void parseReportsWhatItPassesOver();
    void parseRejectsFilesWithoutTopics_data();
    void parseRejectsFilesWithoutTopics();
    void parseFallsBackToWindows1252();
    void laterContextReplacesEarlier();
    void topicHtml();
    void encodingIsTheWholeFiles();
    void lineEndsAndLongLines();
    void wideWhiteSpaceAroundNames_data();
    void wideWhiteSpaceAroundNames();
    void indexesGrowAndReplace();
    void partsReadWhenAskedAgree();

    void contentsShowsMarkedTopic();
    void partialKeyEmptyOpensSearch();
    void partialKeySelectsFirstMatchingKeyword_data();
    void partialKeySelectsFirstMatchingKeyword();
    void helpOnHelpNeedsNoHelpFile();
    void contextShowsTopicOrContents_data();
    void contextShowsTopicOrContents();
    void quitClosesViewer();
    void secondCommandReusesViewer();
    void linksAndBack();
    void unusableFileIsReported_data();
    void unusableFileIsReported();
    void changedFileIsReadAgain();

    void shippedHelpFile();

private:
    // Valid only between init() and cleanup(), as there is no folder outside them.
    QString helpName() const { return m_dir->filePath(QStringLiteral("Sample.hlp")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TApplication> m_app;
    std::unique_ptr<ScriptedUi> m_ui;
};

// A failed check here makes QTest skip the test function. The scripted messages are set up after
// the application and given up before it.
void tst_help::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(helpName(), sampleHelp));
    m_app = std::make_unique<TApplication>();
    m_ui = std::make_unique<ScriptedUi>();
}

void tst_help::cleanup()
{
    // Runs after tests that opened no viewer as well, so quitting must be harmless then.
    HelpViewer::quit();
    // The viewer is deleted later, by a posted event, and no event loop runs between tests.
    // Without sending that event by hand the window would live on while the application is taken
    // down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!HelpViewer::instance());
    m_ui.reset();
    m_app.reset();
    m_dir.reset();
}

void tst_help::parseTopicsKeywordsAndContexts()
{
    HelpFile file;
    QVERIFY(file.parse(sampleHelp));
    QCOMPARE(file.warnings(), QStringList());
    QCOMPARE(file.topics().size(), 3);
    // The mark decides and not the position: "contents" is the third topic of the sample.
    QCOMPARE(file.contents()->id, QStringLiteral("contents"));
    QCOMPARE(file.topicForContext(42)->id, QStringLiteral("second"));
    // An unknown number gives a null pointer, so callers have to check before using the topic.
    QVERIFY(!file.topicForContext(7));

    // Sorted without regard to case, each once (Beta and beta are one keyword).
    QCOMPARE(file.keywords(), (QStringList{"alpha", "alphabet", "Beta", "contents", "welcome"}));
    // The search takes the first keyword that begins with the text. "ALPHAB" passes over "alpha"
    // at 0 and finds "alphabet" at 1; "b" finds "Beta" at 2; no match gives -1.
    QCOMPARE(file.findKeyword(QStringLiteral("ALPHAB")), 1);
    QCOMPARE(file.findKeyword(QStringLiteral("b")), 2);
    QCOMPARE(file.findKeyword(QStringLiteral("x")), -1);
    // Both spellings lead to one entry that gathers the topics of both, in the order of the file.
    const auto both = file.topicsForKeyword(QStringLiteral("BETA"));
    QCOMPARE(both.size(), 2);
    QCOMPARE(both.at(0)->id, QStringLiteral("intro"));
    QCOMPARE(both.at(1)->id, QStringLiteral("second"));

    // Without a mark the first topic is the contents.
    HelpFile unmarked;
    QVERIFY(unmarked.parseText(QStringLiteral("#topic a | A\ntext\n#topic b | B\n")));
    QCOMPARE(unmarked.contents()->id, QStringLiteral("a"));
}

// None of these faults makes the file unusable: parsing succeeds and each one leaves a warning. Of
// the four #topic lines two give a topic, as the repeated "a" and the id with a blank in it are
// skipped.
void tst_help::parseReportsWhatItPassesOver()
{
    HelpFile file;
    QVERIFY(file.parseText(QStringLiteral("stray text\n"
                                          "#topic a | A\n"
                                          "#colour red\n"
                                          "See [[nowhere]].\n"
                                          "#context 5\n"
                                          "#topic a | Again\n"
                                          "#topic bad id | Bad\n"
                                          "#topic b\n"
                                          "#context 5\n"
                                          "##literal hash\n")));
    // Joined into one text, so that each check finds its message wherever it stands and a failure
    // prints the whole list.
    const QString all = file.warnings().join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("line 1: text outside a topic")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("unknown directive #colour")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("\"a\" used twice")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("bad topic id")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("context number 5 used twice")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("unknown topic \"nowhere\"")), qPrintable(all));
    QCOMPARE(file.topics().size(), 2);
    QCOMPARE(file.topic(QStringLiteral("a"))->title, QStringLiteral("A"));
    QCOMPARE(file.topic(QStringLiteral("b"))->title, QStringLiteral("b")); // no title: the id
    // A doubled hash at the start of a line stands for one hash of ordinary text.
    QCOMPARE(file.topic(QStringLiteral("b"))->body, QStringList{QStringLiteral("#literal hash")});
}

void tst_help::parseRejectsFilesWithoutTopics_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // The second line shows that a hash followed by a blank is a comment and not a directive.
    QTest::newRow("text only") << QByteArray("just some words\n# a comment\n");
    // The length is given because the data holds zero bytes, at which a C string would end.
    QTest::newRow("binary") << QByteArray("?_\x03\x00\x15\x01\x00\x00\xff\xff\xff\xff", 12);
}

// The same error stands for empty input, plain text and binary data, since what they lack is a
// topic. Afterwards there must be neither topics nor a contents page.
void tst_help::parseRejectsFilesWithoutTopics()
{
    QFETCH(QByteArray, bytes);
    HelpFile file;
    QVERIFY(!file.parse(bytes));
    QCOMPARE(file.errorString(), QStringLiteral("It is not a help file: it holds no topics."));
    QVERIFY(file.topics().isEmpty());
    QVERIFY(!file.contents());
}

void tst_help::parseFallsBackToWindows1252()
{
    HelpFile file;
    // Byte E9 followed by a line end is not valid UTF-8, so the text is taken as Windows-1252,
    // where it is the accented e. The line ends are CR LF and must not remain in the title or the
    // body.
    QVERIFY(file.parse(QByteArray("#topic cafe | Caf\xe9\r\nline\r\n")));
    QCOMPARE(file.topics().first().title, QStringLiteral("Caf\u00e9"));
    QCOMPARE(file.topics().first().body, QStringList{QStringLiteral("line")});

    // The same title in UTF-8 behind a byte order mark. The object is used again on purpose: a new
    // parse replaces the earlier contents.
    QVERIFY(file.parse(QByteArray("\xef\xbb\xbf#topic cafe | Caf\xc3\xa9\n")));
    QCOMPARE(file.topics().first().title, QStringLiteral("Caf\u00e9"));
}

// Number 5 is claimed by both topics and ends with "b", while "a" keeps 6. Keywords differing only
// in case count once within a topic and once in the index, in the spelling met first, so "Key;
// KEY; other" gives "Key" and "other".
void tst_help::laterContextReplacesEarlier()
{
    HelpFile file;
    QVERIFY(file.parseText(QStringLiteral("#topic a | A\n#context 5\n#context 6\n#keywords Key; KEY; other\n"
                                          "#topic b | B\n#context 5\n#keywords key\n")));
    QCOMPARE(file.topicForContext(6)->id, QStringLiteral("a"));
    QCOMPARE(file.topicForContext(5)->id, QStringLiteral("b"));
    QCOMPARE(file.topic(QStringLiteral("a"))->keywords, (QStringList{"Key", "other"}));
    QCOMPARE(file.keywords(), (QStringList{"Key", "other"}));
    QCOMPARE(file.topicsForKeyword(QStringLiteral("kEy")).size(), 2);
    QVERIFY(file.topicsForKeyword(QStringLiteral("none")).isEmpty());
    QVERIFY(!file.topic(QStringLiteral("c")));
}

// The sample's own angle brackets and ampersand must be escaped, while the bold marks become real
// tags. The indented line is joined to its list item with one blank.
void tst_help::topicHtml()
{
    HelpFile file;
    QVERIFY(file.parse(sampleHelp));
    const QString second = file.toHtml(*file.topic(QStringLiteral("second")));
    QVERIFY2(second.contains(QStringLiteral("<h2>Second Topic</h2>")), qPrintable(second));
    QVERIFY2(second.contains(QStringLiteral("<b>second</b> topic &lt;with&gt; &amp; markup.")), qPrintable(second));
    QVERIFY2(second.contains(QStringLiteral("<li>one item continued</li>")), qPrintable(second));
    // A link without text shows the target's title.
    const QString contents = file.toHtml(*file.contents());
    QVERIFY2(contents.contains(QStringLiteral("<a href=\"topic:intro\">Welcome</a>")), qPrintable(contents));
    // Only links of the "topic:" form have a target. For a web address the result is empty, which
    // is how a caller can tell them apart.
    QCOMPARE(HelpFile::linkTarget(QStringLiteral("topic:intro")), QStringLiteral("intro"));
    QCOMPARE(HelpFile::linkTarget(QStringLiteral("http://example.com")), QString());
}

void tst_help::encodingIsTheWholeFiles()
{
    // A byte that is not UTF-8 late in the file makes all of it Windows-1252, the topics
    // before it too, whichever is asked for first.
    const QByteArray late = "#topic a | Caf\xc3\xa9\n#contents\nfirst\n" + QByteArray(5000, 'x') + "\n#topic b | Na\xefve\n";
    HelpFile file;
    QVERIFY(file.parse(late));
    // Bytes C3 A9 are one accented letter in UTF-8 but two characters in Windows-1252, so this
    // title shows which of the two was used. The bad byte stands more than 5000 bytes further on,
    // so the choice cannot rest on the beginning of the file.
    QCOMPARE(file.title(QStringLiteral("a")), QStringLiteral("Caf\u00c3\u00a9"));
    QVERIFY(file.html(QStringLiteral("a")).contains(QStringLiteral("<h2>Caf\u00c3\u00a9</h2>")));
    QCOMPARE(file.topic(QStringLiteral("b"))->title, QStringLiteral("Na\u00efve"));

    // UTF-8 throughout: the byte order mark is no text, a character cut off at the end is dropped.
    QVERIFY(file.parse(QByteArray("\xef\xbb\xbf#topic a | Caf\xc3\xa9\nend \xc3")));
    QCOMPARE(file.warnings(), QStringList());
    QCOMPARE(file.title(QStringLiteral("a")), QStringLiteral("Caf\u00e9"));
    // The lone C3 at the very end could begin a longer character, so it counts as cut off and does
    // not turn the file into Windows-1252. The blank before it stays.
    QCOMPARE(file.topic(QStringLiteral("a"))->body, QStringList{QStringLiteral("end ")});
}

void tst_help::lineEndsAndLongLines()
{
    // CR LF, lone CR and lone LF mixed, and lines longer than the pieces the file is read in.
    const QByteArray longText(150, 'w');
    // The second hash and the blanks belong to the text. Only the first hash is taken off, which
    // is why the body is compared with mid(1).
    const QByteArray literal = "##" + QByteArray(70, ' ') + "#";
    const QByteArray bytes = "#topic a | A\r\n" + longText + "\rsecond\n\r\n#colour\r" + literal + "\n#keywords " +
                             QByteArray(100, ' ') + "far; near\r\n#topic b";
    HelpFile file;
    QVERIFY(file.parse(bytes));
    QCOMPARE(file.warnings(), QStringList{QStringLiteral("line 5: unknown directive #colour")});
    QCOMPARE(file.topic(QStringLiteral("a"))->body,
             (QStringList{QString::fromLatin1(longText), QStringLiteral("second"), QString(),
                          QString::fromLatin1(literal.mid(1))}));
    QCOMPARE(file.keywords(), (QStringList{"far", "near"}));
    // The last line has no line end and still opens a topic, with an empty body.
    QCOMPARE(file.topic(QStringLiteral("b"))->body, QStringList());
}

void tst_help::wideWhiteSpaceAroundNames_data()
{
    // A no-break space (0xA0 in Windows-1252, C2 A0 in UTF-8) is white space like a blank.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("warnings");
    // The literal is split after the escape because "a" is a hexadecimal digit: written in one
    // piece, the escape would run on and take it in.
    QTest::newRow("after the directive") << QByteArray("#topic\xa0" "a\xa0| A\n#context\xa0" "7\n") << "a" << 7 << "";
    QTest::newRow("around the id, UTF-8") << QByteArray("#topic \xc2\xa0" "a\xc2\xa0 | A\n#context 7\xc2\xa0\n")
                                          << "a" << 7 << "";
    // With the no-break space counted as white space this is a comment, so it gives no warning. A
    // context of -1 means that the topic has none.
    QTest::newRow("a comment") << QByteArray("#\xa0note\n#topic a\n") << "a" << -1 << "";
    // A letter with an accent is no white space and is not allowed in an id, so that topic is
    // dropped with a warning and "a" is the only one left.
    QTest::newRow("not an id") << QByteArray("#topic caf\xe9\n#topic a\n")
                               << "a" << -1 << "line 1: bad topic id \"caf\u00e9\"; topic skipped";
    // The sign in "+7" is accepted as part of the number. The unknown directive is reported with
    // its accent decoded.
    QTest::newRow("not a directive") << QByteArray("#topic a\n#caf\xe9 x\n#context\xa0+7\n")
                                     << "a" << 7 << "line 2: unknown directive #caf\u00e9";
}

void tst_help::wideWhiteSpaceAroundNames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, id);
    QFETCH(int, context);
    QFETCH(QString, warnings);
    HelpFile file;
    QVERIFY(file.parse(bytes));
    // One topic in each row, also where two are written, since the one with the bad id does not
    // count.
    QCOMPARE(file.topics().size(), 1);
    QCOMPARE(file.topics().first().id, id);
    QCOMPARE(file.topics().first().context, context);
    QCOMPARE(file.warnings().join(QLatin1Char('\n')), warnings);
}

void tst_help::indexesGrowAndReplace()
{
    // Enough topics to make the indexes grow; each takes a small context number, then a large one.
    QByteArray bytes;
    // Far apart from the small numbers, 0 to 999, and with gaps between them: large(5) is 200035.
    const auto large = [](int i) { return 200000 + 7 * i; };
    for (int i = 0; i < 1000; ++i) {
        // Four lines for each topic, so the loop writes 4000 lines and the ones added after it
        // start at 4001. The second #context replaces the first, which frees the small number
        // again.
        bytes += "#topic t" + QByteArray::number(i) + "\n#context " + QByteArray::number(i) + "\n#context " +
                 QByteArray::number(large(i)) + "\ntext\n";
    }
    // "late" first takes 200035 from t5, which brings a warning, and then moves on to 3. The loop
    // below expects 200035 to lead to t5 once more.
    bytes += "#topic t5 | Again\n#topic late\n#context " + QByteArray::number(large(5)) + "\n#context 3\n";
    HelpFile file;
    QVERIFY(file.parse(bytes));
    QCOMPARE(file.warnings(), (QStringList{QStringLiteral("line 4001: topic id \"t5\" used twice; second one skipped"),
                                           QStringLiteral("line 4003: context number 200035 used twice")}));
    // The 1000 topics and "late"; the second t5 was skipped.
    QCOMPARE(file.topics().size(), 1001);
    for (int i = 0; i < 1000; ++i) {
        const QString id = QStringLiteral("t%1").arg(i);
        // Compares pointers, so the number and the id must lead to the same topic object and not
        // to two equal ones.
        QVERIFY2(file.topicForContext(large(i)) == file.topic(id), qPrintable(id));
        if (i != 3)
            QVERIFY2(!file.topicForContext(i), qPrintable(id)); // replaced by the later line
    }
    QCOMPARE(file.topicForContext(3)->id, QStringLiteral("late")); // free again, so taken
    QCOMPARE(file.topic(QStringLiteral("t5"))->title, QStringLiteral("t5"));
}

void tst_help::partsReadWhenAskedAgree()
{
    // What a viewer asks for agrees with the topics, asked for before or after the keywords.
    HelpFile file;
    QVERIFY(file.parse(sampleHelp));
    // Asked for before any keyword or topic list, and compared once more at the end, when those
    // have been read.
    const QString shownFirst = file.html(file.contentsId());
    QCOMPARE(file.contentsId(), QStringLiteral("contents"));
    QCOMPARE(file.idForContext(42), QStringLiteral("second"));
    QCOMPARE(file.idForContext(7), QString());
    QVERIFY(file.hasTopic(QStringLiteral("intro")));
    // Ids are matched with regard to case, unlike keywords.
    QVERIFY(!file.hasTopic(QStringLiteral("Intro")));
    // The page about using help belongs to the viewer, so no file is expected to hold its id.
    QVERIFY(!file.hasTopic(HelpViewer::helpOnHelpId()));
    QCOMPARE(file.title(QStringLiteral("second")), QStringLiteral("Second Topic"));
    QCOMPARE(file.title(QStringLiteral("none")), QString());

    // The pointer is kept across the calls below. Reading keywords and topics must not move the
    // topic objects, or the later uses of it would read freed memory.
    const HelpTopic *second = file.topic(QStringLiteral("second"));
    QCOMPARE(second->keywords, (QStringList{"alpha", "beta"}));
    QCOMPARE(file.keywords(), (QStringList{"alpha", "alphabet", "Beta", "contents", "welcome"}));
    // Again a comparison of pointers: the keyword must lead to the object that topic() returned.
    QCOMPARE(file.topicsForKeyword(QStringLiteral("alpha")), QList<const HelpTopic *>{second});
    QCOMPARE(file.topics().size(), 3);
    QCOMPARE(second->title, QStringLiteral("Second Topic")); // still where it was
    // The viewer asks by id and the other tests by topic; both ways must give the same page and
    // title.
    for (const HelpTopic &t : file.topics()) {
        QCOMPARE(file.html(t.id), file.toHtml(t));
        QCOMPARE(file.title(t.id), t.title);
    }
    QCOMPARE(file.html(file.contentsId()), shownFirst);

    // A copy keeps what it was given when the first reads another file.
    const HelpFile copy = file;
    // Reading another file into the first object must leave the copy's text and index as they
    // were.
    QVERIFY(file.parseText(QStringLiteral("#topic other\n")));
    QVERIFY(!file.hasTopic(QStringLiteral("second")));
    QCOMPARE(copy.title(QStringLiteral("second")), QStringLiteral("Second Topic"));
    QCOMPARE(copy.topicsForKeyword(QStringLiteral("beta")).size(), 2);
}

void tst_help::contentsShowsMarkedTopic()
{
    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTENTS));
    HelpViewer *v = HelpViewer::instance();
    QVERIFY(v);
    QVERIFY(v->isVisible());
    // The help window is a window of its own that does not block the program, so work can go on
    // while it is open.
    QVERIFY(!v->isModal());
    QVERIFY(v->isWindow());
    QCOMPARE(v->currentTopicTitle(), QStringLiteral("Table of Contents"));
    QCOMPARE(v->windowTitle(), QStringLiteral("Quillary Help - Table of Contents"));
    // The viewer keeps the absolute path, so the name is made absolute here before comparing.
    QCOMPARE(v->fileName(), QFileInfo(helpName()).absoluteFilePath());
    QVERIFY(!v->isSearchShown());
    QVERIFY(v->findChild<QTextBrowser *>(QStringLiteral("txtTopic"))->toPlainText().contains(QStringLiteral("See Welcome.")));
    QVERIFY(m_ui->messages.isEmpty());
}

void tst_help::partialKeyEmptyOpensSearch()
{
    // With an empty key the search opens with nothing typed and nothing selected. An empty text
    // must not count as a match for the first keyword, though every keyword begins with it.
    QVERIFY(WinHelp(nullptr, helpName(), HELP_PARTIALKEY, QString()));
    HelpViewer *v = HelpViewer::instance();
    QVERIFY(v);
    QVERIFY(v->isSearchShown());
    QCOMPARE(v->searchText(), QString());
    QCOMPARE(v->selectedKeyword(), QString());
    QCOMPARE(v->currentTopicId(), QStringLiteral("contents")); // shown beneath the search

    // Typing selects as it goes; Enter shows the keyword's topic.
    auto *edit = v->findChild<QLineEdit *>(QStringLiteral("edtKeyword"));
    // Sent as single key presses, because the selection has to follow each of them.
    QTest::keyClicks(edit, QStringLiteral("be"));
    QCOMPARE(v->selectedKeyword(), QStringLiteral("Beta"));
    QCOMPARE(v->foundTopicTitles(), (QStringList{"Welcome", "Second Topic"}));
    // Enter takes the first topic found, "Welcome", whose id is "intro".
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(v->currentTopicId(), QStringLiteral("intro"));

    // A keyword picked from the lists; Display shows the topic picked below it.
    auto *keywords = v->findChild<QListWidget *>(QStringLiteral("lstKeywords"));
    // The last keyword is "welcome", as the list is sorted. Picking it must fill the search text
    // as well, so the two always agree.
    keywords->setCurrentRow(keywords->count() - 1);
    QCOMPARE(v->searchText(), QStringLiteral("welcome"));
    QCOMPARE(v->foundTopicTitles(), QStringList{"Welcome"});
    // Setting the text by program has to select "Beta" just as typing does. That refills the topic
    // list with two entries, and only then does row 1 exist: "Second Topic".
    edit->setText(QStringLiteral("beta"));
    v->findChild<QListWidget *>(QStringLiteral("lstTopics"))->setCurrentRow(1);
    QTest::mouseClick(v->findChild<QPushButton *>(QStringLiteral("btnDisplay")), Qt::LeftButton);
    QCOMPARE(v->currentTopicId(), QStringLiteral("second"));
    QCOMPARE(v->windowTitle(), QStringLiteral("Quillary Help - Second Topic"));
}

// "AL" fits both "alpha" and "alphabet" and takes the first in the sorted list; one letter past
// "alpha" moves on to the other.
void tst_help::partialKeySelectsFirstMatchingKeyword_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("prefix") << "AL" << "alpha" << QStringList{"Second Topic"};
    QTest::newRow("longer prefix") << "alphab" << "alphabet" << QStringList{"Table of Contents"};
    QTest::newRow("no match") << "zebra" << QString() << QStringList();
}

void tst_help::partialKeySelectsFirstMatchingKeyword()
{
    QFETCH(QString, key);
    QFETCH(QString, keyword);
    QFETCH(QStringList, found);
    QVERIFY(WinHelp(nullptr, helpName(), HELP_PARTIALKEY, key));
    HelpViewer *v = HelpViewer::instance();
    QVERIFY(v->isSearchShown());
    // The key is shown as it was passed, in its own case, even when nothing matches.
    QCOMPARE(v->searchText(), key);
    QCOMPARE(v->selectedKeyword(), keyword);
    QCOMPARE(v->foundTopicTitles(), found);
    // With nothing found there is no topic to display, so the button must be off.
    QCOMPARE(v->findChild<QPushButton *>(QStringLiteral("btnDisplay"))->isEnabled(), !found.isEmpty());
}

// The page on using help is built into the viewer, so a missing file brings neither a message nor
// a refusal. Contents has nothing to show then, and its button is off.
void tst_help::helpOnHelpNeedsNoHelpFile()
{
    const QString missing = m_dir->filePath(QStringLiteral("Missing.hlp"));
    QVERIFY(WinHelp(nullptr, missing, HELP_HELPONHELP, QStringLiteral("0")));
    HelpViewer *v = HelpViewer::instance();
    QVERIFY(v);
    QVERIFY(v->isHelpOnHelpShown());
    QCOMPARE(v->currentTopicTitle(), QStringLiteral("How to Use Help"));
    QCOMPARE(v->windowTitle(), QStringLiteral("Quillary Help - How to Use Help"));
    QVERIFY(!v->hasHelpFile());
    QVERIFY(!v->findChild<QPushButton *>(QStringLiteral("btnContents"))->isEnabled());
    QVERIFY(m_ui->messages.isEmpty());

    // With a help file it is the same topic, and the file is there for Contents.
    QVERIFY(WinHelp(nullptr, helpName(), HELP_HELPONHELP));
    // The same pointer is used as before: the open viewer takes up the file without being
    // replaced.
    QVERIFY(v->isHelpOnHelpShown());
    QVERIFY(v->hasHelpFile());
    QTest::mouseClick(v->findChild<QPushButton *>(QStringLiteral("btnContents")), Qt::LeftButton);
    QCOMPARE(v->currentTopicId(), QStringLiteral("contents"));
}

// The number comes as text. One without a topic, a text that is no number and an empty text lead
// to the contents page instead of an error.
void tst_help::contextShowsTopicOrContents_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("topic");
    QTest::newRow("known") << "42" << "second";
    QTest::newRow("unknown") << "7" << "contents";
    QTest::newRow("not a number") << "x" << "contents";
    QTest::newRow("empty") << "" << "contents";
}

void tst_help::contextShowsTopicOrContents()
{
    QFETCH(QString, data);
    QFETCH(QString, topic);
    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTEXT, data));
    QCOMPARE(HelpViewer::instance()->currentTopicId(), topic);
}

void tst_help::quitClosesViewer()
{
    // With no viewer open quitting is no error.
    QVERIFY(WinHelp(nullptr, helpName(), HELP_QUIT, QStringLiteral("0")));
    QVERIFY(!HelpViewer::instance());

    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTENTS));
    // QPointer turns null when the window is deleted, so the test can ask about it afterwards
    // without touching freed memory.
    QPointer<HelpViewer> v = HelpViewer::instance();
    QVERIFY(v);
    // Quitting needs no help file, so an empty name is accepted here, though other commands refuse
    // it.
    QVERIFY(WinHelp(nullptr, QString(), HELP_QUIT));
    // The viewer stops being the current one at once. The object itself may live on, hidden, until
    // its deletion event is sent below.
    QVERIFY(!HelpViewer::instance());
    QVERIFY(!v || !v->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!v);
    QVERIFY(m_ui->messages.isEmpty());

    // Closed by the user, the next command opens a fresh one.
    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTENTS));
    // Closing the window by hand must release it just as HELP_QUIT does; otherwise the next
    // command would go to a closed window.
    HelpViewer::instance()->close();
    QVERIFY(!HelpViewer::instance());
    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTENTS));
    QVERIFY(HelpViewer::instance());
}

// Passes from contents to search, to the built-in page and to a topic, so that each change is made
// in the window that is already open.
void tst_help::secondCommandReusesViewer()
{
    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTENTS));
    HelpViewer *first = HelpViewer::instance();
    QVERIFY(WinHelp(nullptr, helpName(), HELP_PARTIALKEY));
    QVERIFY(WinHelp(nullptr, helpName(), HELP_HELPONHELP));
    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTEXT, QStringLiteral("42")));
    QCOMPARE(HelpViewer::instance(), first);
    QVERIFY(!first->isSearchShown()); // a topic command puts the search away
    int viewers = 0;
    // Looks at the visible windows as well, since a second viewer left open would not show up in
    // instance().
    for (QWidget *w : QApplication::topLevelWidgets())
        viewers += qobject_cast<HelpViewer *>(w) && w->isVisible() ? 1 : 0;
    QCOMPARE(viewers, 1);
}

void tst_help::linksAndBack()
{
    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTENTS));
    HelpViewer *v = HelpViewer::instance();
    auto *browser = v->findChild<QTextBrowser *>(QStringLiteral("txtTopic"));
    auto *back = v->findChild<QPushButton *>(QStringLiteral("btnBack"));
    // Nothing was shown before the contents page, so there is no way back yet.
    QVERIFY(!back->isEnabled());
    // The signal is emitted directly, so the test does not have to find the place of the link in
    // the laid-out text.
    emit browser->anchorClicked(QUrl(QStringLiteral("topic:intro")));
    QCOMPARE(v->currentTopicId(), QStringLiteral("intro"));
    emit browser->anchorClicked(QUrl(QStringLiteral("topic:second")));
    // A link that does not name a topic is not followed and leaves no step behind: the page stays
    // on "second", and Back goes from there to "intro".
    emit browser->anchorClicked(QUrl(QStringLiteral("http://example.com/")));
    QCOMPARE(v->currentTopicId(), QStringLiteral("second"));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(v->currentTopicId(), QStringLiteral("intro"));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(v->currentTopicId(), QStringLiteral("contents"));
    // Both steps have been taken back, and the button goes off again. Going back adds no new
    // steps.
    QVERIFY(!back->isEnabled());
}

void tst_help::unusableFileIsReported_data()
{
    // Names the kind of file the test puts in place before the command; "missing" gets none, so
    // the path leads nowhere.
    QTest::addColumn<QString>("kind");
    // The type must be that of the HELP_ constants, because QTest stops the test when a value does
    // not fit its column.
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<QString>("reason");
    const QString missing = QStringLiteral("The file does not exist.");
    QTest::newRow("missing, contents") << "missing" << HELP_CONTENTS << missing;
    QTest::newRow("missing, partial key") << "missing" << HELP_PARTIALKEY << missing;
    QTest::newRow("missing, context") << "missing" << HELP_CONTEXT << missing;
    QTest::newRow("no topics") << "junk" << HELP_CONTENTS << "It is not a help file: it holds no topics.";
    QTest::newRow("directory") << "dir" << HELP_CONTENTS << "It is a directory, not a file.";
    // Only the beginning of the reason is given, as the words after it may come from the system.
    // The test therefore compares with startsWith.
    QTest::newRow("unreadable") << "unreadable" << HELP_CONTENTS << "It cannot be read";
    // Read like the other outside files: nothing but a regular file, never waited for, and bounded.
    const QString notRegular = QStringLiteral("It is not a regular file.");
    QTest::newRow("pipe, contents") << "fifo" << HELP_CONTENTS << notRegular;
    QTest::newRow("pipe, partial key") << "fifo" << HELP_PARTIALKEY << notRegular;
    // The name in the folder is a link, so the kind of file must be judged by what it points to.
    // Reading this one would not come to an end.
    QTest::newRow("link to an endless device") << "zero" << HELP_CONTENTS << notRegular;
    QTest::newRow("beyond the bound") << "large" << HELP_CONTENTS
                                      << "It is too large for a help file: more than 16 MB.";
    QTest::newRow("no name") << "none" << HELP_CONTENTS << QString();
}

void tst_help::unusableFileIsReported()
{
    QFETCH(QString, kind);
    QFETCH(unsigned, command);
    QFETCH(QString, reason);

    // The same path serves for whatever is created, so the message can be compared by name. Where
    // no branch below applies, it stays missing.
    QString name = m_dir->filePath(QStringLiteral("Quillo3x.hlp"));
    if (kind == QLatin1String("junk")) {
        QVERIFY(writeFile(name, QByteArray("\x3f\x5f\x03\x00 not help", 12)));
    } else if (kind == QLatin1String("dir")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Quillo3x.hlp")));
    } else if (kind == QLatin1String("unreadable")) {
        QVERIFY(writeFile(name, sampleHelp));
        // Leaves the owner the right to write but not to read. For root the read succeeds in spite
        // of that, so the case is skipped there.
        QVERIFY(QFile::setPermissions(name, QFileDevice::WriteOwner));
        if (QFile(name).open(QIODevice::ReadOnly))
            QSKIP("permissions do not hold here (running as root?)");
    } else if (kind == QLatin1String("fifo")) {
        // Opening a pipe for reading normally waits for a writer, and there is none here. A reader
        // that did not look at the kind of file first would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
    } else if (kind == QLatin1String("large")) {
        // A help file in front, then more than the bound (sparse, so it takes no room).
        QVERIFY(writeFile(name, sampleHelp));
        // One byte over the bound, the smallest size that must be refused. The valid help text in
        // front shows that the size decides and not the contents.
        QVERIFY(QFile::resize(name, HelpFile::MaxFileBytes + 1));
    } else if (kind == QLatin1String("none")) {
        name.clear();
    }

    // A refusal has three parts: false is returned, no empty window appears, and the user gets
    // exactly one message.
    QVERIFY(!WinHelp(nullptr, name, command));
    QVERIFY(!HelpViewer::instance());
    QCOMPARE(m_ui->messages.size(), 1);
    const MessageRequest &m = m_ui->messages.first();
    QCOMPARE(m.caption, QStringLiteral("Error"));
    QCOMPARE(m.icon, MessageIcon::Error);
    QCOMPARE(m.buttons, QList<int>{mrOk});
    // Without a name there is no path to quote, so this message has a wording of its own.
    if (name.isEmpty()) {
        QCOMPARE(m.text, QStringLiteral("Cannot show help: no help file has been set."));
    } else {
        const QString head = QStringLiteral("Cannot open the help file \"%1\". ").arg(name);
        QVERIFY2(m.text.startsWith(head + reason), qPrintable(m.text));
    }
}

void tst_help::changedFileIsReadAgain()
{
    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTEXT, QStringLiteral("42")));
    HelpViewer *v = HelpViewer::instance();
    // The new text keeps the id "second" under another title, drops the number 42 and moves the
    // contents mark to a new topic, so each later check can tell the new file from the old.
    QVERIFY(writeFile(helpName(), QByteArray("#topic second | Renamed\n#topic other | Other\n#contents\n")));
    QVERIFY(WinHelp(nullptr, helpName(), HELP_PARTIALKEY));
    // The command asked for the search only. The page beneath it is found again by its id and
    // drawn from the new text.
    QCOMPARE(v->currentTopicTitle(), QStringLiteral("Renamed")); // the topic shown, read again
    QVERIFY(WinHelp(nullptr, helpName(), HELP_CONTENTS));
    QCOMPARE(v->currentTopicTitle(), QStringLiteral("Other"));

    // A file that has gone: the message, and the viewer keeps what it shows.
    QVERIFY(QFile::remove(helpName()));
    // With a viewer open, a failed command still returns false and brings its message, but the
    // window and its page stay.
    QVERIFY(!WinHelp(nullptr, helpName(), HELP_CONTENTS));
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(HelpViewer::instance(), v);
    QCOMPARE(v->currentTopicTitle(), QStringLiteral("Other"));
}

void tst_help::shippedHelpFile()
{
    // Looks in the places known to QTest, such as the source folder, and returns an empty string
    // when there is nothing.
    const QString name = QFINDTESTDATA("../resources/Quillo3x.hlp");
    QVERIFY2(!name.isEmpty(), "resources/Quillo3x.hlp not found");
    HelpFile file;
    QVERIFY2(file.load(name), qPrintable(file.errorString()));
    QCOMPARE(file.warnings(), QStringList()); // every link leads somewhere, no stray lines
    QCOMPARE(file.contents()->id, QStringLiteral("contents"));
    // Number 1 must lead to the contents page, and the comparison is by pointer.
    QCOMPARE(file.topicForContext(1), file.contents());
    QVERIFY(file.topics().size() >= 10);
    // A topic without a keyword could not be found by the search.
    for (const HelpTopic &t : file.topics())
        QVERIFY2(!t.keywords.isEmpty(), qPrintable(t.id));

    // The commands a user is likely to look for each have an entry.
    const QStringList wanted{"Backup", "Restore", "Button Hints", "Preferences", "week numbers",
                             "journal", "Ctrl+A", "Ctrl+T", "Today", "Exit", "Date & Time Stamp",
                             "priority", "word wrap", "Find Next"};
    // findKeyword takes a beginning, without regard to case, so an entry such as "Backup" followed
    // by more words would do. Adding a word to the list demands an entry for it in the help file.
    for (const QString &w : wanted)
        QVERIFY2(file.findKeyword(w) >= 0, qPrintable(w));
}

QTEST_MAIN(tst_help)
#include "tst_help.moc"
