/*
 * Runs the single help window: builds its widgets, shows topics from the loaded help file or from
 * a built-in page, and searches the file's keywords. Topic changes from links, buttons and search
 * results end in showShown, which keeps the history, the displayed HTML and the current id in
 * step. A search runs from the typed text to a keyword row, from there to the found topics, and on
 * to showTopic. updateCommands then derives button states and the caption from those fields.
 * ensure only creates and places the window; bringToFront makes it visible.
 */
#include "platform/HelpViewer.h"

#include "platform/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Set in ensure and cleared as soon as the window accepts a close, which comes before the object
// is destroyed.
HelpViewer *g_viewer = nullptr;

// The page names the buttons by their captions and describes what Escape does, so a change to
// either in the constructor needs a matching change here. The topic id in this text is not the one
// the viewer uses: helpOnHelpId() stands for the page, and showShown maps it to m_builtIn's
// contents topic.
const char *const helpOnHelpText = R"(#topic how-to-use-help | How to Use Help
This window shows the help for the program. It stays open beside the program's own
windows, so you can read a topic while you work; the program's help commands bring it to
the front again.

== Reading a topic
A topic is a page of text about one subject. Words in colour are links: click one to go
to the topic it names.

== The buttons
- **Contents** shows the help file's first page, which lists its main topics.
- **Search** opens the keyword list at the left. Type the first letters of a word: the
  list moves to the first keyword that begins with them. The topics that the selected
  keyword leads to are listed under it. Press Enter, double-click a keyword or a topic, or
  press **Display** to read the topic. Press **Search** again to close the list.
- **Back** returns to the topic you read before this one, and so on back to the first.
- **How to Use Help** shows this page.

== Closing
Escape closes the keyword list, and a second Escape the window; so does its close box.
The window also closes when you leave the program.
)";

QString viewerCaption()
{
    const QString title = Application ? Application->Title : QStringLiteral("Quillary");
    return title + QStringLiteral(" Help");
}

} // namespace

HelpViewer *HelpViewer::instance()
{
    return g_viewer;
}

// An existing viewer is returned where it stands, and the owner is then ignored. The owner serves
// only to place a new window; it does not become its parent.
HelpViewer *HelpViewer::ensure(QWidget *owner)
{
    if (g_viewer)
        return g_viewer;
    g_viewer = new HelpViewer;
    if (owner && owner->isVisible() && owner->screen()) {
        // Beside the owner, moved in as far as needed to stay on the screen.
        const QRect screen = owner->screen()->availableGeometry();
        const QPoint beside = owner->frameGeometry().topRight() + QPoint(8, 0);
        // With a screen spanning 0 to 1919 and a viewer 680 wide, the largest x is 1919 + 1 - 680
        // = 1240, so an owner ending at 1499 gives min(1507, 1240) = 1240. The outer qMax wins
        // when the viewer is wider than the screen, keeping its left edge visible.
        const int x = qMax(screen.left(), qMin(beside.x(), screen.right() + 1 - g_viewer->width()));
        const int y = qMax(screen.top(), qMin(beside.y(), screen.bottom() + 1 - g_viewer->height()));
        g_viewer->move(x, y);
    }
    return g_viewer;
}

void HelpViewer::quit()
{
    if (g_viewer)
        g_viewer->close();
}

HelpViewer::HelpViewer()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // The window has no parent to delete it, so closing is what frees it. Pointers to the viewer
    // must not be kept past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends with its main window, whether help is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_builtIn.parseText(QString::fromUtf8(helpOnHelpText));

    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    auto makeButton = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_btnContents = makeButton("btnContents", QStringLiteral("&Contents"));
    m_btnSearch = makeButton("btnSearch", QStringLiteral("&Search"));
    // The checked state mirrors whether the search panel is open. The toggled signal opens and
    // closes the panel, so code that sets the state itself has to block that signal.
    m_btnSearch->setCheckable(true);
    m_btnBack = makeButton("btnBack", QStringLiteral("&Back"));
    m_btnHelpOnHelp = makeButton("btnHelpOnHelp", QStringLiteral("&How to Use Help"));
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_pnlSearch = new QWidget(splitter);
    m_pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    auto *search = new QVBoxLayout(m_pnlSearch);
    search->setContentsMargins(0, 0, 0, 0);
    auto *lblKeyword = new QLabel(QStringLiteral("Type a &word, or select one from the list:"), m_pnlSearch);
    lblKeyword->setObjectName(QStringLiteral("lblKeyword"));
    lblKeyword->setWordWrap(true);
    m_edtKeyword = new QLineEdit(m_pnlSearch);
    m_edtKeyword->setObjectName(QStringLiteral("edtKeyword"));
    lblKeyword->setBuddy(m_edtKeyword);
    m_lstKeywords = new QListWidget(m_pnlSearch);
    // Rows of one height: a long keyword list is laid out without measuring each row.
    m_lstKeywords->setUniformItemSizes(true);
    m_lstKeywords->setObjectName(QStringLiteral("lstKeywords"));
    auto *lblTopics = new QLabel(QStringLiteral("&Topics found:"), m_pnlSearch);
    lblTopics->setObjectName(QStringLiteral("lblTopics"));
    m_lstTopics = new QListWidget(m_pnlSearch);
    m_lstTopics->setObjectName(QStringLiteral("lstTopics"));
    lblTopics->setBuddy(m_lstTopics);
    m_btnDisplay = new QPushButton(QStringLiteral("&Display"), m_pnlSearch);
    m_btnDisplay->setObjectName(QStringLiteral("btnDisplay"));
    m_btnDisplay->setAutoDefault(false);
    search->addWidget(lblKeyword);
    search->addWidget(m_edtKeyword);
    search->addWidget(m_lstKeywords, 3);
    search->addWidget(lblTopics);
    search->addWidget(m_lstTopics, 1);
    search->addWidget(m_btnDisplay, 0, Qt::AlignRight);
    // An explicit hide keeps the panel hidden when the window is first shown; otherwise it would
    // appear along with the other children.
    m_pnlSearch->hide();

    m_txtTopic = new QTextBrowser(splitter);
    m_txtTopic->setObjectName(QStringLiteral("txtTopic"));
    // The browser must not follow links itself: they carry topic ids, not documents it could load.
    // anchorClicked passes them to showTopic, and a link without a topic id does nothing.
    m_txtTopic->setOpenLinks(false);
    splitter->addWidget(m_pnlSearch);
    splitter->addWidget(m_txtTopic);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 440});
    layout->addWidget(splitter, 1);

    connect(m_btnContents, &QPushButton::clicked, this, [this] { showContents(); });
    connect(m_btnSearch, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            showSearch(m_edtKeyword->text());
        else
            hideSearch();
    });
    connect(m_btnBack, &QPushButton::clicked, this, [this] { goBack(); });
    connect(m_btnHelpOnHelp, &QPushButton::clicked, this, [this] { showHelpOnHelp(); });
    connect(m_btnDisplay, &QPushButton::clicked, this, [this] { displaySelectedTopic(); });
    connect(m_edtKeyword, &QLineEdit::textChanged, this, [this](const QString &text) { keywordTyped(text); });
    connect(m_edtKeyword, &QLineEdit::returnPressed, this, [this] { displaySelectedTopic(); });
    connect(m_lstKeywords, &QListWidget::currentRowChanged, this, [this](int row) { keywordChanged(row); });
    connect(m_lstKeywords, &QListWidget::itemActivated, this, [this] { displaySelectedTopic(); });
    connect(m_lstTopics, &QListWidget::itemActivated, this, [this] { displaySelectedTopic(); });
    connect(m_txtTopic, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        const QString id = HelpFile::linkTarget(url.toString());
        if (!id.isEmpty())
            showTopic(id);
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (isSearchShown())
            hideSearch();
        else
            close();
    });
    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { close(); });

    resize(680, 480);
    updateCommands();
}

// Deletion after a close is deferred, so a newer viewer may already be registered; the comparison
// keeps the old one from clearing its pointer.
HelpViewer::~HelpViewer()
{
    if (g_viewer == this)
        g_viewer = nullptr;
}

// Unregisters at once, so that an ensure() call made before the deferred deletion creates a new
// window instead of returning this one.
void HelpViewer::closeEvent(QCloseEvent *event)
{
    if (g_viewer == this)
        g_viewer = nullptr;
    event->accept();
}

// m_file is replaced first because canShow, fillKeywords and showShown all consult it. A non-empty
// fileName is what makes hasHelpFile() true.
void HelpViewer::setHelpFile(const HelpFile &file, const QString &fileName)
{
    m_file = file;
    m_fileName = fileName;
    // Drops ids the new file lacks, so goBack only meets topics that can be shown. With history a,
    // b and a new file holding only b, b remains; the built-in page's id always stays.
    m_history.erase(std::remove_if(m_history.begin(), m_history.end(),
                                   [this](const QString &id) { return !canShow(id); }),
                    m_history.end());
    // The keyword list is filled when the search shows: a large index costs nothing until then.
    m_keywordsFilled = false;
    if (isSearchShown())
        fillKeywords();
    if (!m_currentId.isEmpty() && canShow(m_currentId))
        showShown(m_currentId, false, true); // the text may have changed
    else
        m_currentId.clear();
    updateCommands();
}

bool HelpViewer::canShow(const QString &id) const
{
    return id == helpOnHelpId() || m_file.hasTopic(id);
}

QString HelpViewer::currentTopicTitle() const
{
    if (m_currentId == helpOnHelpId())
        return m_builtIn.title(m_builtIn.contentsId());
    return m_file.title(m_currentId);
}

// With remember set, the topic being left goes onto the history, unless it is the one asked for
// again. With refreshOnly set, unchanged HTML is not set again, since setHtml would scroll back to
// the top.
void HelpViewer::showShown(const QString &id, bool remember, bool refreshOnly)
{
    if (!canShow(id))
        return;
    if (remember && !m_currentId.isEmpty() && m_currentId != id)
        m_history << m_currentId;
    m_currentId = id;
    const QString html = id == helpOnHelpId() ? m_builtIn.html(m_builtIn.contentsId()) : m_file.html(id);
    if (!refreshOnly || html != m_shownHtml) { // text refreshed but not changed keeps its place
        m_shownHtml = html;
        m_txtTopic->setHtml(html);
    }
    updateCommands();
}

bool HelpViewer::showTopic(const QString &id)
{
    if (!canShow(id))
        return false;
    showShown(id, true);
    return true;
}

void HelpViewer::showContents()
{
    const QString id = m_file.contentsId();
    if (!id.isEmpty())
        showShown(id, true);
}

// An unknown context number still leads somewhere: the contents topic stands in for it.
void HelpViewer::showContext(int context)
{
    const QString id = m_file.idForContext(context);
    if (!id.isEmpty())
        showShown(id, true);
    else
        showContents();
}

void HelpViewer::showHelpOnHelp()
{
    showShown(helpOnHelpId(), true);
}

// After reading A, B and C the history is A, B; going back shows B and leaves A. C is not
// remembered, so there is no way forward again. The entry is taken before showShown runs, so
// updateCommands there sees the shortened history.
void HelpViewer::goBack()
{
    if (m_history.isEmpty())
        return;
    showShown(m_history.takeLast(), false);
}

void HelpViewer::showSearch(const QString &key)
{
    {
        // Without the blocker, setChecked would emit toggled and call showSearch again with the
        // old text.
        const QSignalBlocker blocker(m_btnSearch);
        m_btnSearch->setChecked(true);
    }
    m_pnlSearch->show();
    if (!m_keywordsFilled)
        fillKeywords();
    {
        // The search is run by the direct call below, because textChanged would not fire if the
        // key equals the text already there.
        const QSignalBlocker blocker(m_edtKeyword);
        m_edtKeyword->setText(key);
    }
    keywordTyped(key);
    m_edtKeyword->selectAll();
    m_edtKeyword->setFocus();
}

// The typed text is left in place, so pressing Search again resumes with it.
void HelpViewer::hideSearch()
{
    const QSignalBlocker blocker(m_btnSearch);
    m_btnSearch->setChecked(false);
    m_pnlSearch->hide();
}

bool HelpViewer::isSearchShown() const
{
    // isHidden rather than isVisible, because an opened panel counts as shown even while the
    // window itself is not on screen.
    return !m_pnlSearch->isHidden();
}

QString HelpViewer::searchText() const
{
    return m_edtKeyword->text();
}

QString HelpViewer::selectedKeyword() const
{
    const QListWidgetItem *item = m_lstKeywords->currentItem();
    return item ? item->text() : QString();
}

QStringList HelpViewer::foundTopicTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_lstTopics->count(); ++i)
        titles << m_lstTopics->item(i)->text();
    return titles;
}

// Rows are added in the order of keywords(), which lets keywordTyped use an index from findKeyword
// as a row. Sorting or filtering the list widget would break that.
void HelpViewer::fillKeywords()
{
    {
        const QSignalBlocker blocker(m_lstKeywords);
        m_lstKeywords->clear();
        m_lstKeywords->addItems(m_file.keywords());
    }
    m_keywordsFilled = true;
    keywordTyped(m_edtKeyword->text());
}

// With keywords calendar, day and selecting a day, typing "d" selects row 1, "da" stays there, and
// "x" finds nothing and clears both the selection and the found topics.
void HelpViewer::keywordTyped(const QString &text)
{
    const int row = text.isEmpty() ? -1 : m_file.findKeyword(text);
    // Tells keywordChanged that the selection follows the typing; otherwise it would replace the
    // half-typed "d" with "day".
    m_typing = true;
    m_lstKeywords->setCurrentRow(row);
    m_typing = false;
    if (row < 0) {
        m_lstKeywords->clearSelection();
        // Called directly because setCurrentRow(-1) emits no signal when no row was current, and
        // old found topics would stay listed.
        keywordChanged(-1);
    } else {
        m_lstKeywords->scrollToItem(m_lstKeywords->item(row), QAbstractItemView::PositionAtTop);
    }
}

// Fills m_lstTopics and m_foundIds in parallel, so row n of the list belongs to id n. Ids are kept
// rather than topic pointers, which need not outlive a change of m_file.
void HelpViewer::keywordChanged(int row)
{
    m_lstTopics->clear();
    m_foundIds.clear();
    if (row >= 0 && row < m_lstKeywords->count()) {
        const QString keyword = m_lstKeywords->item(row)->text();
        for (const HelpTopic *t : m_file.topicsForKeyword(keyword)) {
            m_lstTopics->addItem(t->title);
            m_foundIds << t->id;
        }
        if (!m_foundIds.isEmpty())
            m_lstTopics->setCurrentRow(0);
        if (!m_typing) {
            // A keyword picked from the list goes into the line, as if typed.
            const QSignalBlocker blocker(m_edtKeyword);
            // Signals are blocked because keywordTyped would otherwise run and scroll the clicked
            // row to the top of the list.
            m_edtKeyword->setText(keyword);
        }
    }
    updateCommands();
}

// Serves the Display button, Enter and double-clicks in either list. It does nothing when no
// topics were found.
void HelpViewer::displaySelectedTopic()
{
    int row = m_lstTopics->currentRow();
    if (row < 0 && !m_foundIds.isEmpty())
        row = 0;
    if (row >= 0 && row < m_foundIds.size())
        showTopic(m_foundIds.at(row));
}

void HelpViewer::bringToFront()
{
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Has to run after a change to the file, the history, the found topics or the current topic, since
// nothing else refreshes the buttons and caption.
void HelpViewer::updateCommands()
{
    m_btnContents->setEnabled(hasHelpFile());
    m_btnSearch->setEnabled(hasHelpFile());
    m_btnBack->setEnabled(!m_history.isEmpty());
    m_btnDisplay->setEnabled(!m_foundIds.isEmpty());

    // For a program titled Planner, the caption is "Planner Help - The Main Window" with that
    // topic shown, "Planner Help - planner.txt" with only a file set, and "Planner Help" with
    // neither.
    QString caption = viewerCaption();
    const QString shown = currentTopicTitle();
    if (!shown.isEmpty())
        caption += QStringLiteral(" - ") + shown;
    else if (hasHelpFile())
        caption += QStringLiteral(" - ") + QFileInfo(m_fileName).fileName();
    setWindowTitle(caption);
}
