/*
 * Edits one text in a window: the day's journal, or a further file passed to Open. The constructor
 * builds the controls, then the menus, and binds both to shared handlers before FormCreate applies
 * the stored font. FormActivate loads the day's file, and saveDocument writes the lines that
 * MemoLines collects as they are wrapped on the screen. Two fields steer saving: m_fileName is the
 * file written to, and m_loadFailed blocks writing over a file that could not be read. Closing
 * asks about unsaved changes, and FormClose copies font, wrap and alignment back to the settings
 * that the next window starts from.
 */
#include "journal/Fmedit.h"

#include "app/Glyphs.h"
#include "app/Globals.h"
#include "app/fmMain.h"
#include "journal/JournalFile.h"
#include "journal/TextSearch.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Panel.h"
#include "platform/Stamp.h"
#include "platform/SysUtils.h"
#include "platform/Ui.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button bar's buttons stand in one row.
QToolButton *speedButton(QWidget *parent, const char *name, int x, const QString &hint, GlyphKind glyph)
{
    return SpeedButton(parent, name, x, 4, hint, Glyph(glyph));
}

TPanel *statusPanel(QWidget *parent, const char *name, int x, int width, Qt::Alignment alignment)
{
    TPanel *p = NamedPanel(parent, name, x, 3, width, 22);
    p->SetOuterBevel(false);
    p->SetInnerBevel(true);
    p->SetAlignment(alignment);
    p->setFont(PixelFont(QStringLiteral("Arial"), 13));
    SetBlackText(p);
    return p;
}

// Font size in points, also for a font given in pixels.
int pointSizeOf(const QFont &font)
{
    // Qt reports a point size of -1 for a font set in pixels, which is then converted at 96 pixels
    // to the inch: 13 pixels give 9.75, rounded to 10.
    if (font.pointSize() > 0)
        return font.pointSize();
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

QChar thousandsSeparator()
{
    // A separator that is empty or longer than one character does not fit a QChar, so a comma
    // stands in.
    const QString s = Clock::Formats().thousandSeparator;
    return s.size() == 1 ? s.at(0) : QLatin1Char(',');
}

} // namespace

TfrmEdit::TfrmEdit(QWidget *owner, Kind kind) : TForm(owner), m_kind(kind)
{
    setObjectName(QStringLiteral("frmEdit"));
    setFont(PixelFont(QStringLiteral("System"), 13));
    setWindowIcon(Glyph(GlyphKind::Journal));
    // The order matters: buildMenus hangs the menu bar on the layout made here, and bindEvents
    // connects widgets and actions that both have created.
    buildControls();
    buildMenus();
    bindEvents();
    // Centred on the screen.
    adjustSize();
    // Centring uses the window's own rectangle, so the size has to be settled by adjustSize first.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    Guarded([this] { FormCreate(this); });
}

void TfrmEdit::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The height is the sum of the three strips: 33 for the button bar, 224 for the memo and 26
    // for the status bar make 283.
    client->setFixedSize(506, 283);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(client);
    // Ties the window to its layout's size, so the user cannot resize it and the fixed positions
    // below stay valid.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    pnlButtonBar = NamedPanel(client, "pnlButtonBar", 0, 0, 506, 33);
    // Buttons of one group stand 25 apart, and a new group starts 30 after the last button: 3 and
    // 28 are the save pair, then 58 begins the next.
    btnSave = speedButton(pnlButtonBar, "btnSave", 3, QStringLiteral("Save Daily Journal"), GlyphKind::Save);
    btnSaveAs = speedButton(pnlButtonBar, "btnSaveAs", 28, QStringLiteral("Save Daily Journal As..."), GlyphKind::SaveAs);
    btnPrint = speedButton(pnlButtonBar, "btnPrint", 58, QStringLiteral("Print Daily Journal..."), GlyphKind::Print);
    btnDateTime = speedButton(pnlButtonBar, "btnDateTime", 88, QStringLiteral("Date & Time Stamp"), GlyphKind::DateTime);
    btnCut = speedButton(pnlButtonBar, "btnCut", 118, QStringLiteral("Cut selection"), GlyphKind::Cut);
    btnCopy = speedButton(pnlButtonBar, "btnCopy", 143, QStringLiteral("Copy selection to clipboard"), GlyphKind::Copy);
    btnPaste = speedButton(pnlButtonBar, "btnPaste", 168, QStringLiteral("Paste selection from clipboard"), GlyphKind::Paste);
    btnDelete = speedButton(pnlButtonBar, "btnDelete", 193, QStringLiteral("Delete current selection"), GlyphKind::Delete);
    btnSelectAll = speedButton(pnlButtonBar, "btnSelectAll", 223, QStringLiteral("Select all text"), GlyphKind::SelectAll);
    btnLeft = speedButton(pnlButtonBar, "btnLeft", 253, QStringLiteral("Left justify document"), GlyphKind::AlignLeft);
    btnRight = speedButton(pnlButtonBar, "btnRight", 278, QStringLiteral("Right justify document"), GlyphKind::AlignRight);
    btnCenter = speedButton(pnlButtonBar, "btnCenter", 303, QStringLiteral("Center document"), GlyphKind::AlignCenter);
    btnWordWrap = speedButton(pnlButtonBar, "btnWordWrap", 333, QStringLiteral("Word Wrap"), GlyphKind::WordWrap);
    btnFont = speedButton(pnlButtonBar, "btnFont", 363, QStringLiteral("Change font in current document..."), GlyphKind::Font);
    btnFind = speedButton(pnlButtonBar, "btnFind", 393, QStringLiteral("Find selected text..."), GlyphKind::Find);
    btnExit = speedButton(pnlButtonBar, "btnExit", 423, QStringLiteral("Exit Daily Journal"), GlyphKind::Exit);

    // Group 1: exactly one alignment button is down. Group 2: word wrap toggles.
    m_alignGroup = new QButtonGroup(this);
    m_alignGroup->setExclusive(true);
    for (QToolButton *b : {btnLeft, btnRight, btnCenter}) {
        b->setCheckable(true);
        m_alignGroup->addButton(b);
    }
    btnLeft->setChecked(true);
    btnWordWrap->setCheckable(true);
    btnWordWrap->setChecked(true);

    mmoMemo = new TMemo(client);
    mmoMemo->setObjectName(QStringLiteral("mmoMemo"));
    // It holds what a journal file may hold, so that every text it saves loads again.
    mmoMemo->SetMaxLength(MaxJournalBytes);
    mmoMemo->SetRefuseBeyondLimit(true);
    // Fullness is measured as the file would hold the text, not by the memo's character count, so
    // the limit also depends on where the lines wrap.
    mmoMemo->SetStoredLength([this] { return CapacityUsed(); });
    mmoMemo->setGeometry(0, 33, 506, 224);
    mmoMemo->setFrameShape(QFrame::NoFrame);
    mmoMemo->setFont(PixelFont(QStringLiteral("Arial"), 13));
    // Keeps the Tab key for typing a tab into the text instead of moving the focus.
    mmoMemo->setTabChangesFocus(false);
    mmoMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmoMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area receives its mouse events on the viewport, so a filter on the memo itself
    // would miss the button release that eventFilter waits for.
    mmoMemo->viewport()->installEventFilter(this);
    // The selection keeps its colour while the memo does not have the focus.
    QPalette pal = mmoMemo->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    mmoMemo->setPalette(pal);

    pnlStatusBar = NamedPanel(client, "pnlStatusBar", 0, 257, 506, 26);
    // The four panels fill the 506 pixels with one between neighbours: 2+85 ends at 87 and the
    // next starts at 88, and the last ends at 408+97=505.
    pnlTypeEdit = statusPanel(pnlStatusBar, "pnlTypeEdit", 2, 85, Qt::AlignCenter);
    pnlTypeEdit->SetCaption(QStringLiteral("Text Edit"));
    pnlModified = statusPanel(pnlStatusBar, "pnlModified", 88, 81, Qt::AlignLeft);
    pnlFilePath = statusPanel(pnlStatusBar, "pnlFilePath", 170, 237, Qt::AlignLeft);
    pnlNumBytes = statusPanel(pnlStatusBar, "pnlNumBytes", 408, 97, Qt::AlignCenter);

    // Has to exist before bindEvents, which sets its OnFind.
    dlgFind = new TFindDialog(this);
}

void TfrmEdit::buildMenus()
{
    mnuMain = new QMenuBar(this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    // The cast rests on buildControls having installed a QVBoxLayout. As the layout's menu bar it
    // stands above the client area and takes none of its 283 pixels.
    static_cast<QVBoxLayout *>(layout())->setMenuBar(mnuMain);

    mniFile = mnuMain->addMenu(QStringLiteral("&File"));
    mniFile->setObjectName(QStringLiteral("mniFile"));
    // New and Open are not shown in the menu; their shortcuts work in the whole window.
    mniNew = new QAction(QStringLiteral("&New"), this);
    mniNew->setObjectName(QStringLiteral("mniNew"));
    mniNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    mniOpen = new QAction(QStringLiteral("&Open..."), this);
    mniOpen->setObjectName(QStringLiteral("mniOpen"));
    mniOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    // A shortcut works only for an action that belongs to a widget, and these two are in no menu,
    // so the window itself takes them.
    addAction(mniNew);
    addAction(mniOpen);
    mniClose = MenuItem(mniFile, "mniClose", QStringLiteral("&Close"), QStringLiteral("Close current document"));
    mniClose->setVisible(false);
    mniN8 = MenuSeparator(mniFile, "mniN8");
    mniN8->setVisible(false);
    mniSave = MenuItem(mniFile, "mniSave", QStringLiteral("&Save"), QStringLiteral("Save Daily Journal"),
                       QKeySequence(QStringLiteral("Ctrl+S")));
    mniSaveAs = MenuItem(mniFile, "mniSaveAs", QStringLiteral("Save &As..."), QStringLiteral("Save Daily Journal As..."));
    mniN2 = MenuSeparator(mniFile, "mniN2");
    mniPrint = MenuItem(mniFile, "mniPrint", QStringLiteral("&Print..."), QStringLiteral("Print Daily Journal..."),
                        QKeySequence(QStringLiteral("Ctrl+P")));
    mniN1 = MenuSeparator(mniFile, "mniN1");
    mniExit = MenuItem(mniFile, "mniExit", QStringLiteral("E&xit"), QStringLiteral("Exit Daily Journal"));

    mniEdit = mnuMain->addMenu(QStringLiteral("&Edit"));
    mniEdit->setObjectName(QStringLiteral("mniEdit"));
    mniCut = MenuItem(mniEdit, "mniCut", QStringLiteral("Cu&t"), QStringLiteral("Cut current selection"),
                      QKeySequence(QStringLiteral("Ctrl+X")));
    mniCopy = MenuItem(mniEdit, "mniCopy", QStringLiteral("&Copy"), QStringLiteral("Copy current selection to clipboard"),
                       QKeySequence(QStringLiteral("Ctrl+C")));
    mniPaste = MenuItem(mniEdit, "mniPaste", QStringLiteral("&Paste"), QStringLiteral("Paste text from clipboard"),
                        QKeySequence(QStringLiteral("Ctrl+V")));
    mniDelete = MenuItem(mniEdit, "mniDelete", QStringLiteral("De&lete"), QStringLiteral("Delete current selection"),
                         QKeySequence(QStringLiteral("Ctrl+D")));
    mniN3 = MenuSeparator(mniEdit, "mniN3");
    mniSelectAll = MenuItem(mniEdit, "mniSelectAll", QStringLiteral("Select &All"), QStringLiteral("Select all text"));
    mniDateTime = MenuItem(mniEdit, "mniDateTime", QStringLiteral("&Date && Time"),
                           QStringLiteral("Insert date && time into current document"), QKeySequence(Qt::Key_F5));

    mniCharacter = mnuMain->addMenu(QStringLiteral("&Character"));
    mniCharacter->setObjectName(QStringLiteral("mniCharacter"));
    mniLeft = MenuItem(mniCharacter, "mniLeft", QStringLiteral("&Left"), QStringLiteral("Left align document"));
    mniRight = MenuItem(mniCharacter, "mniRight", QStringLiteral("&Right"), QStringLiteral("Right align document"));
    mniCenter = MenuItem(mniCharacter, "mniCenter", QStringLiteral("&Center"), QStringLiteral("Center document"));
    // These marks are in no exclusive group, unlike the three buttons, so AlignClick and
    // AlignClick1 have to clear the others by hand.
    for (QAction *a : {mniLeft, mniRight, mniCenter})
        a->setCheckable(true);
    mniLeft->setChecked(true);
    mniN4 = MenuSeparator(mniCharacter, "mniN4");
    mniWordWrap = MenuItem(mniCharacter, "mniWordWrap", QStringLiteral("&Word Wrap"), QString());
    mniWordWrap->setCheckable(true);
    mniWordWrap->setChecked(true);
    mniN5 = MenuSeparator(mniCharacter, "mniN5");
    mniFont = MenuItem(mniCharacter, "mniFont", QStringLiteral("&Font..."), QStringLiteral("Change font in current document"));

    mniSearch = mnuMain->addMenu(QStringLiteral("&Search"));
    mniSearch->setObjectName(QStringLiteral("mniSearch"));
    mniFind = MenuItem(mniSearch, "mniFind", QStringLiteral("&Find..."), QStringLiteral("Find text in current document..."));
    mniFindNext = MenuItem(mniSearch, "mniFindNext", QStringLiteral("Find &Next"), QStringLiteral("Find Next"),
                           QKeySequence(Qt::Key_F3));
    for (QMenu *m : {mniFile, mniEdit, mniCharacter, mniSearch})
        m->setToolTipsVisible(false);

    // Repeats part of the Edit menu with actions of its own, so a change of enabled state must
    // reach both sets, as UpdateEditCommands does.
    pumPopup = new QMenu(this);
    pumPopup->setObjectName(QStringLiteral("pumPopup"));
    puiCut = MenuItem(pumPopup, "puiCut", QStringLiteral("Cu&t"), QStringLiteral("Cut current selection"));
    puiCopy = MenuItem(pumPopup, "puiCopy", QStringLiteral("&Copy"), QStringLiteral("Copy current selection to clipboard"));
    puiPaste = MenuItem(pumPopup, "puiPaste", QStringLiteral("&Paste"), QStringLiteral("Paste selection from clipboard"));
    puiDelete = MenuItem(pumPopup, "puiDelete", QStringLiteral("De&lete"), QStringLiteral("Delete current selection"));
    puiN6 = MenuSeparator(pumPopup, "puiN6");
    puiSelectAll = MenuItem(pumPopup, "puiSelectAll", QStringLiteral("Select &All"), QStringLiteral("Select all text"));
}

void TfrmEdit::bindEvents()
{
    // Text set by the program counts as a change as well, so loading a file also updates the byte
    // count through this handler.
    connect(mmoMemo, &QPlainTextEdit::textChanged, this, Handler([this] { mmoMemoChange(mmoMemo); }));
    // For a scroll area Qt gives this position in the viewport's coordinates, which is why the
    // viewport and not the memo maps it to the screen.
    connect(mmoMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pumPopup->popup(mmoMemo->viewport()->mapToGlobal(p)); });

    BindClick(btnSave, [this](QObject *s) { mniSaveClick(s); });
    BindClick(mniSave, [this](QObject *s) { mniSaveClick(s); });
    BindClick(btnSaveAs, [this](QObject *s) { mniSaveAsClick(s); });
    BindClick(mniSaveAs, [this](QObject *s) { mniSaveAsClick(s); });
    BindClick(btnPrint, [this](QObject *s) { mniPrintClick(s); });
    BindClick(mniPrint, [this](QObject *s) { mniPrintClick(s); });
    BindClick(btnExit, [this](QObject *s) { mniExitClick(s); });
    BindClick(mniExit, [this](QObject *s) { mniExitClick(s); });
    BindClick(mniNew, [this](QObject *s) { mniNewClick(s); });
    BindClick(mniOpen, [this](QObject *s) { mniOpenClick(s); });

    BindClick(btnDateTime, [this](QObject *s) { mniDateTimeClick(s); });
    BindClick(mniDateTime, [this](QObject *s) { mniDateTimeClick(s); });
    BindClick(btnCut, [this](QObject *s) { CutToClipboard(s); });
    BindClick(btnCopy, [this](QObject *s) { CopyToClipboard(s); });
    BindClick(btnPaste, [this](QObject *s) { PasteFromClipboard(s); });
    BindClick(btnDelete, [this](QObject *s) { Delete(s); });
    BindClick(btnSelectAll, [this](QObject *s) { SelectAll(s); });
    for (QAction *a : {mniCut, puiCut})
        BindClick(a, [this](QObject *s) { CutToClipboard(s); });
    for (QAction *a : {mniCopy, puiCopy})
        BindClick(a, [this](QObject *s) { CopyToClipboard(s); });
    for (QAction *a : {mniPaste, puiPaste})
        BindClick(a, [this](QObject *s) { PasteFromClipboard(s); });
    for (QAction *a : {mniDelete, puiDelete})
        BindClick(a, [this](QObject *s) { Delete(s); });
    for (QAction *a : {mniSelectAll, puiSelectAll})
        BindClick(a, [this](QObject *s) { SelectAll(s); });

    // Menu items and buttons need different handlers, since each handler takes the new alignment
    // from its own kind of control and then sets the other kind to match.
    for (QAction *a : {mniLeft, mniRight, mniCenter})
        BindClick(a, [this](QObject *s) { AlignClick(s); });
    for (QToolButton *b : {btnLeft, btnRight, btnCenter})
        BindClick(b, [this](QObject *s) { AlignClick1(s); });
    BindClick(btnWordWrap, [this](QObject *s) { SetWordWrap(s); });
    // The menu toggles a checkable item by itself; put the mark back so the command decides.
    connect(mniWordWrap, &QAction::triggered, this, Handler([this] {
                // With wrap on, the click has cleared the mark; this sets it again, and
                // SetWordWrap1 then reads "on" and turns wrap off.
                mniWordWrap->setChecked(!mniWordWrap->isChecked());
                SetWordWrap1(mniWordWrap);
            }));
    BindClick(btnFont, [this](QObject *s) { btnFontClick(s); });
    BindClick(mniFont, [this](QObject *s) { btnFontClick(s); });

    BindClick(btnFind, [this](QObject *s) { btnFindClick(s); });
    BindClick(mniFind, [this](QObject *s) { btnFindClick(s); });
    BindClick(mniFindNext, [this](QObject *s) { mniFindNextClick(s); });
    dlgFind->OnFind = [this](QObject *s) { Find(s); };
}

bool TfrmEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Selecting with the mouse changes no text and so sends no textChanged; this refreshes Cut,
    // Copy and Delete. The event still goes on to the memo, which needs the release to end its
    // drag.
    if (watched == mmoMemo->viewport() && event->type() == QEvent::MouseButtonRelease)
        Guarded([this] { mmoMemoClick(mmoMemo); });
    return TForm::eventFilter(watched, event);
}

// ---- Creation, activation, status panels

void TfrmEdit::FormCreate(QObject *)
{
    // Whole, however long: a cut path would name another directory.
    const QString dir = QDir::toNativeSeparators(InitialDirectory + QStringLiteral("/Journal"));
    // Never writable by others, whatever the umask: they could put files of their own in
    // place of the journals.
    QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The mkdir above reports failure when the directory already exists, so its result is not
    // looked at. saveAs later starts from this current directory when its suggested name is not
    // absolute.
    ChDir(dir);
    QFont f = mmoMemo->font();
    f.setFamily(JournalFontName);
    // With no stored size the font keeps the 13 pixels from buildControls; Qt accepts only point
    // sizes above 0.
    if (JournalFontSize > 0)
        f.setPointSize(JournalFontSize);
    // Just the value 1 switches a style on, matching the 1 or 0 that FormClose stores.
    f.setBold(JournalFontBold == 1);
    f.setItalic(JournalFontItalic == 1);
    f.setUnderline(JournalFontUnderline == 1);
    f.setStrikeOut(JournalFontStrikeout == 1);
    mmoMemo->setFont(f);
}

void TfrmEdit::mmoMemoChange(QObject *)
{
    const QString text = MemoPlainText(*mmoMemo);
    // Shows the length of the plain text. CapacityUsed may be larger, so the memo can refuse a key
    // while this panel still shows less than the limit.
    pnlNumBytes->SetCaption(FormatByteCount(SearchLength(text), thousandsSeparator()));
    pnlModified->SetCaption(mmoMemo->document()->isModified() ? QStringLiteral(" Modified") : QString());
    UpdateEditCommands();
}

void TfrmEdit::FormActivate(QObject *)
{
    // A further window keeps the text, caption and file it was given.
    if (m_kind == Kind::DayJournal) {
        // A journal copied from a system that ignores case may carry an upper-case name.
        m_fileName = ResolveJournalName(JournalFile);
        // Cleared before the attempt, so an earlier failure does not block saving once the file
        // loads. When no file exists the flag stays false and the text empty, and the first save
        // creates the journal.
        m_loadFailed = false;
        QString text;
        // Whatever stands under the name is loaded: what is not a journal is refused.
        if (QFileInfo::exists(m_fileName)) {
            try {
                text = LoadJournalFile(m_fileName);
            } catch (...) {
                // The rethrow leaves before setPlainText, so the memo does not show this file's
                // text; saveDocument then refuses the name until Save As or a later successful
                // load clears the flag.
                m_loadFailed = true;
                throw;
            }
        }
        mmoMemo->setPlainText(text);
    }
    mmoMemo->setFocus();
    // Loading notifies a change while the flag is still set; the panel follows the cleared flag.
    mmoMemo->document()->setModified(false);
    pnlModified->SetCaption(QString());
    showWordWrap(JournalWordWrap);

    mniLeft->setChecked(JournalLeftJustify);
    mniRight->setChecked(JournalRightJustify);
    mniCenter->setChecked(JournalCenter);
    // The exclusive group ignores unchecking the button that is down, so the true setting does the
    // work: with JournalCenter set, clearing btnLeft has no effect until checking btnCenter
    // releases it.
    btnLeft->setChecked(JournalLeftJustify);
    btnRight->setChecked(JournalRightJustify);
    btnCenter->setChecked(JournalCenter);
    // Follows the menu marks. If the settings hold more than one, the last test wins; if they hold
    // none, the alignment stays as it was.
    if (mniLeft->isChecked())
        applyAlignment(Qt::AlignLeft);
    if (mniRight->isChecked())
        applyAlignment(Qt::AlignRight);
    if (mniCenter->isChecked())
        applyAlignment(Qt::AlignHCenter);

    if (m_kind == Kind::DayJournal) {
        // FormCloseQuery names the document by this caption, so for a day's journal the question
        // shows the date and not the file name.
        if (frmMain)
            SetCaption(frmMain->pnlDate->Caption());
        // For display alone, in lower case; loading and saving go by m_fileName.
        pnlFilePath->SetCaption(QLatin1Char(' ') + QDir::separator() + JournalFile.toLower());
    }
    UpdateEditCommands();
}

// ---- Saving and closing

bool TfrmEdit::saveDocument()
{
    // saveAs sets a name and calls back here, so the detour happens once. False comes back only
    // from a cancelled dialog; a failed save throws.
    if (m_fileName.isEmpty())
        return saveAs();
    // A file that did not load would be replaced by an empty text.
    if (m_loadFailed)
        throw Exception(QStringLiteral("Cannot save over %1, which could not be loaded; use Save As").arg(m_fileName));
    // The rows wrapped on the screen become separate lines in the file, so the same text saves
    // differently at another font or with wrap off.
    SaveJournalFile(m_fileName, MemoLines());
    // Reached only when the save did not throw, so after a failure the text still counts as
    // modified and closing asks again.
    mmoMemo->document()->setModified(false);
    pnlModified->SetCaption(QString());
    return true;
}

bool TfrmEdit::saveAs()
{
    FileDialogRequest request;
    request.parent = this;
    request.title = QStringLiteral("Save As");
    request.fileName = OpenFileName.left(79);
    // An absolute suggestion brings its own directory; any other starts in the current one, which
    // FormCreate has set to the Journal directory.
    request.directory = QFileInfo(request.fileName).isAbsolute() ? QString() : QDir::currentPath();
    request.filter = QStringLiteral("Text Files (*.TXT);;All Files (*.*)");
    QString chosen;
    // Repeats until the user cancels or picks a name that is new or writable. Cancelling returns
    // before any field has changed, so the window keeps its old file.
    for (;;) {
        chosen = ui().saveFileName(request);
        if (chosen.isEmpty())
            return false;
        const QFileInfo info(chosen);
        if (!info.exists() || info.isWritable())
            break;
        MessageDlg(QStringLiteral("%1\rThis file is set to read-only.\rTry again with a different file name.").arg(chosen),
                   TMsgDlgType::mtWarning, mbOK);
        // The refused name comes back as the suggestion. It carries its own path, so the separate
        // directory is emptied.
        request.fileName = chosen;
        request.directory.clear();
    }
    OpenFileName = chosen.left(255);
    SetCaption(QFileInfo(chosen).fileName().toLower());
    pnlFilePath->SetCaption(QDir::toNativeSeparators(chosen).toLower());
    // Save As writes the chosen file, and later saves follow it.
    m_fileName = chosen;
    // Name and flag must both be set before the call below: an empty name would open the dialog
    // again, and a set flag would make saveDocument throw.
    m_loadFailed = false;
    return saveDocument();
}

void TfrmEdit::mniSaveClick(QObject *)
{
    saveDocument();
}

void TfrmEdit::mniSaveAsClick(QObject *)
{
    saveAs();
}

void TfrmEdit::mniExitClick(QObject *)
{
    Close();
}

void TfrmEdit::FormCloseQuery(QObject *, bool &canClose)
{
    // closeEvent passes canClose in as true, so an unchanged text closes without a question.
    if (!mmoMemo->document()->isModified())
        return;
    const int answer = MessageDlg(MessageHeading(51) + QStringLiteral("Save Changes to \"%1\"?").arg(Caption()),
                                  TMsgDlgType::mtConfirmation, mbYesNoCancel, 0);
    // Yes closes if the save succeeds, No leaves canClose true and drops the changes, and any
    // other answer keeps the window open.
    if (answer == mrYes) {
        // A save that fails or is cancelled keeps the window open with its text.
        try {
            canClose = saveDocument();
        } catch (...) {
            canClose = false;
            // Reported here because the exception goes no further; canClose is already false by
            // then.
            Application->HandleException(std::current_exception());
        }
    } else if (answer != mrNo) {
        canClose = false;
    }
}

void TfrmEdit::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    // A query that fails counts as a refusal, since the user's answer is not known and closing
    // would lose the text.
    if (!Guarded([&] { FormCloseQuery(this, canClose); }))
        canClose = false;
    if (!canClose) {
        // An ignored close event makes Qt keep the window, and the base class does not see the
        // event.
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}


void TfrmEdit::FormClose(QObject *, TCloseAction &)
{
    const QFont f = mmoMemo->font();
    JournalFontName = f.family().left(50);
    // The memo's font may still be in pixels when no size was stored; it is saved in points, so an
    // untouched 13-pixel font is stored as 10 and read back as a point size.
    JournalFontSize = static_cast<std::int16_t>(pointSizeOf(f));
    JournalFontBold = f.bold() ? 1 : 0;
    JournalFontItalic = f.italic() ? 1 : 0;
    JournalFontUnderline = f.underline() ? 1 : 0;
    JournalFontStrikeout = f.strikeOut() ? 1 : 0;
    // Read from the memo's actual mode, while the alignment below is read from the menu marks,
    // which both alignment handlers keep in step with the buttons.
    JournalWordWrap = mmoMemo->lineWrapMode() != QPlainTextEdit::NoWrap;
    JournalLeftJustify = mniLeft->isChecked();
    JournalRightJustify = mniRight->isChecked();
    JournalCenter = mniCenter->isChecked();
}

// ---- Further windows

void TfrmEdit::mniNewClick(QObject *sender)
{
    if (frmMain)
        frmMain->NewJournalWindow(sender);
}

void TfrmEdit::mniOpenClick(QObject *sender)
{
    if (frmMain)
        frmMain->OpenJournalFile(sender);
}

void TfrmEdit::Open(const QString &fileName)
{
    // The file is loaded and saved by its whole name; OpenFileName, the next Save As's
    // starting name, keeps its limit.
    OpenFileName = fileName.left(255);
    // Loaded before anything else of the document changes: if this throws, the window keeps its
    // text, its file and its m_loadFailed.
    const QString text = LoadJournalFile(fileName);
    m_fileName = fileName;
    m_loadFailed = false;
    mmoMemo->setPlainText(text);
    mmoMemo->moveCursor(QTextCursor::Start);
    SetCaption(QFileInfo(fileName).fileName().toLower());
    if (frmMain)
        frmMain->setWindowTitle(Caption() + QStringLiteral(" - Penwick+ v1.0"));
    // Comes after the text is set, so that a freshly opened file does not count as changed and
    // closing does not ask.
    mmoMemo->document()->setModified(false);
    pnlNumBytes->SetCaption(FormatByteCount(SearchLength(text), thousandsSeparator()));
    pnlFilePath->SetCaption(QDir::toNativeSeparators(fileName).toLower());
    pnlModified->SetCaption(QString());
}

// ---- Lines

QStringList TfrmEdit::MemoLines() const
{
    QStringList lines;
    const bool wrap = mmoMemo->lineWrapMode() != QPlainTextEdit::NoWrap;
    // A line break made with Shift+Enter stays inside its block; in the file it is one
    // like any other.
    const auto add = [&lines](QString line) {
        // A row that ends at such a break includes the separator. Without the chop, "ab" and its
        // separator would split into "ab" and an extra empty line.
        if (line.endsWith(QChar::LineSeparator))
            line.chop(1);
        lines << line.split(QChar::LineSeparator);
    };
    QTextDocument *doc = mmoMemo->document();
    // A document has at least one block, so an empty memo still gives one empty line, and blank
    // paragraphs are kept.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout *layout = block.layout();
        // No rows means the block has not been laid out yet. Taken as it is, a long paragraph
        // would pass the test below and be saved as one line.
        if (wrap && layout && layout->lineCount() == 0)
            doc->documentLayout()->blockBoundingRect(block); // lays the block out
        if (!wrap || !layout || layout->lineCount() <= 1) {
            lines << text.split(QChar::LineSeparator);
            continue;
        }
        // A paragraph shown on three rows gives three entries, cut exactly where the layout broke
        // it.
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            add(text.mid(line.textStart(), line.textLength()));
        }
    }
    return lines;
}

qsizetype TfrmEdit::CapacityUsed() const
{
    // Takes the larger of the two counts, so the text keeps within the limit by both: 120 bytes as
    // a file and 100 as plain text count as 120. Both walk the whole text, so a call costs more as
    // the journal grows.
    return std::max(JournalFileLength(MemoLines()), SearchLength(MemoPlainText(*mmoMemo)));
}

// ---- Editing commands

void TfrmEdit::CutToClipboard(QObject *)
{
    mmoMemo->cut();
}

void TfrmEdit::CopyToClipboard(QObject *)
{
    mmoMemo->copy();
}

void TfrmEdit::PasteFromClipboard(QObject *)
{
    mmoMemo->paste();
}

void TfrmEdit::Delete(QObject *)
{
    // Leaves the clipboard alone, unlike Cut, and does nothing when no text is selected.
    mmoMemo->textCursor().removeSelectedText();
}

void TfrmEdit::SelectAll(QObject *)
{
    mmoMemo->selectAll();
    // Selecting changes no text, so no textChanged arrives to do this.
    UpdateEditCommands();
}

void TfrmEdit::mmoMemoClick(QObject *)
{
    UpdateEditCommands();
}

void TfrmEdit::UpdateEditCommands()
{
    // The clipboard is looked at only when this runs, so text copied elsewhere enables Paste at
    // the next edit or click. The pointer can be null, hence the test below.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const bool canPaste = data && data->hasText();
    for (QAction *a : {mniPaste, puiPaste})
        a->setEnabled(canPaste);
    btnPaste->setEnabled(canPaste);
    const bool selected = mmoMemo->textCursor().hasSelection();
    for (QAction *a : {mniCut, mniCopy, mniDelete, puiCut, puiCopy, puiDelete})
        a->setEnabled(selected);
    for (QToolButton *b : {btnCut, btnCopy, btnDelete})
        b->setEnabled(selected);
}

void TfrmEdit::applyAlignment(Qt::Alignment alignment)
{
    // Starts from the present option so that its other settings survive. The alignment holds for
    // the whole document and is no part of the text, so MemoLines does not save it.
    QTextOption option = mmoMemo->document()->defaultTextOption();
    option.setAlignment(alignment);
    mmoMemo->document()->setDefaultTextOption(option);
}

void TfrmEdit::AlignClick(QObject *sender)
{
    // The click has already toggled the sender, so choosing the current alignment again would have
    // cleared its mark. Clearing all three and then checking the sender gives the same result
    // either way.
    for (QAction *a : {mniLeft, mniRight, mniCenter})
        a->setChecked(false);
    for (QToolButton *b : {btnLeft, btnRight, btnCenter})
        b->setChecked(false); // the button that is down stays down
    if (auto *item = qobject_cast<QAction *>(sender))
        item->setChecked(true);
    if (mniLeft->isChecked()) {
        applyAlignment(Qt::AlignLeft);
        // Checking this button releases the one that was down, which the loop above could not do.
        btnLeft->setChecked(true);
    } else if (mniRight->isChecked()) {
        applyAlignment(Qt::AlignRight);
        btnRight->setChecked(true);
    } else if (mniCenter->isChecked()) {
        applyAlignment(Qt::AlignHCenter);
        btnCenter->setChecked(true);
    }
}

void TfrmEdit::AlignClick1(QObject *sender)
{
    for (QAction *a : {mniLeft, mniRight, mniCenter})
        a->setChecked(false);
    // The click has already pressed the sender in the exclusive group, so this loop cannot release
    // it; the check below then confirms it.
    for (QToolButton *b : {btnLeft, btnRight, btnCenter})
        b->setChecked(false);
    if (auto *button = qobject_cast<QToolButton *>(sender))
        button->setChecked(true);
    if (btnLeft->isChecked()) {
        applyAlignment(Qt::AlignLeft);
        mniLeft->setChecked(true);
    } else if (btnRight->isChecked()) {
        applyAlignment(Qt::AlignRight);
        mniRight->setChecked(true);
    } else if (btnCenter->isChecked()) {
        applyAlignment(Qt::AlignHCenter);
        mniCenter->setChecked(true);
    }
    // AlignClick has no such refresh; here the enabled states are brought up to date after the
    // click on the bar.
    UpdateEditCommands();
}

void TfrmEdit::showWordWrap(bool on)
{
    mmoMemo->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    // Setting the marks from code sends neither clicked nor triggered, so the two word wrap
    // commands do not call each other in a loop.
    btnWordWrap->setChecked(on);
    mniWordWrap->setChecked(on);
    const QString hint = on ? QStringLiteral("Turn Wordwrap off") : QStringLiteral("Turn Wordwrap on");
    btnWordWrap->setToolTip(hint);
    btnWordWrap->setStatusTip(hint);
    mniWordWrap->setStatusTip(QLatin1Char(' ') + hint);
    // Also changes what is saved: without wrap MemoLines gives whole paragraphs, so CapacityUsed
    // may change although no character has.
    mmoMemo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TfrmEdit::SetWordWrap(QObject *)
{
    // The click has already toggled the button: its state before the click decides.
    const bool wasOn = !btnWordWrap->isChecked();
    // With wrap on, the click has left the button up, so wasOn is true and wrap goes off; the
    // button then already shows the new state.
    showWordWrap(!wasOn);
    UpdateEditCommands();
}

void TfrmEdit::SetWordWrap1(QObject *)
{
    // The mark here is the one from before the click, which the binding has put back, so its
    // opposite is the state wanted.
    showWordWrap(!mniWordWrap->isChecked());
    UpdateEditCommands();
}

void TfrmEdit::mniDateTimeClick(QObject *)
{
    const QString stamp = CurrentStamp();
    mmoMemo->SetSelText(stamp);
}

void TfrmEdit::btnFontClick(QObject *)
{
    // The colour goes with the font for as long as the window is open; it is not stored.
    QFont font = mmoMemo->font();
    // The dialog works on copies of font and colour, so cancelling leaves the memo as it was.
    QColor color = mmoMemo->palette().color(QPalette::Text);
    if (!ui().chooseFontAndColor(this, font, color))
        return;
    // With wrap on, a new font moves the row ends, and with them the lines that a save or a print
    // produces.
    mmoMemo->setFont(font);
    // Changing a copy of the memo's palette keeps the selection colours that buildControls set for
    // a memo without focus.
    QPalette pal = mmoMemo->palette();
    pal.setColor(QPalette::Text, color);
    mmoMemo->setPalette(pal);
}

void TfrmEdit::mniPrintClick(QObject *)
{
    QPrinter printer;
    if (!ui().setupPrinter(this, printer))
        return;
    // A device that fails to start or to take a line: the run time's write fault.
    constexpr int kDeviceWriteFault = 160;
    // The memo's font in the colour chosen for it. The system's own text colour, made for
    // the screen's background (light on a dark one), prints black on the paper.
    QColor color = mmoMemo->palette().color(QPalette::Text);
    // On a dark scheme with white system text an unchanged memo prints black, while a chosen red
    // prints red. A chosen colour equal to the system's counts as unchanged.
    if (color == QApplication::palette(mmoMemo).color(QPalette::Text))
        color = Qt::black;
    std::unique_ptr<TextPrintJob> job = ui().startTextPrint(printer, mmoMemo->font(), color);
    if (!job)
        throw EInOutError(kDeviceWriteFault);
    QStringList lines = MemoLines();
    // Drops one empty last line, the one left by a final Enter: "a" followed by Enter prints as
    // one line. Further blank lines before it are printed.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines) {
        if (!job->writeLine(line))
            throw EInOutError(kDeviceWriteFault); // the job ends as it is destroyed
    }
    // Closing can fail after all lines were accepted, and that counts as the same device fault.
    if (!job->close())
        throw EInOutError(kDeviceWriteFault);
}

// ---- Search

void TfrmEdit::btnFindClick(QObject *)
{
    dlgFind->Execute();
    mniFindNext->setEnabled(true);
}

void TfrmEdit::mniFindNextClick(QObject *)
{
    // Passes the dialog itself as the sender, so the search repeats with the text and options it
    // holds.
    Find(dlgFind);
}

void TfrmEdit::Find(QObject *sender)
{
    // Text and options are read from the sender, so it has to be the dialog; any other object, or
    // null, ends in the exception below.
    auto *dialog = dynamic_cast<TFindDialog *>(sender);
    if (!dialog)
        throw Exception(QStringLiteral("Invalid class typecast"));
    if (!FindInMemo(*mmoMemo, dialog->FindText(), dialog->Options()))
        MessageDlg(QStringLiteral("Cannot find \"%1\".").arg(dialog->FindText()), TMsgDlgType::mtInformation, mbOK, 0);
    UpdateEditCommands();
    // Runs after a hit and after a miss alike, so a search that finds nothing also closes the
    // dialog once its message is answered.
    dialog->CloseDialog();
}
