#include "app/fmMain.h"

#include "app/DataFiles.h"
#include "app/DayView.h"
#include "app/Glyphs.h"
#include "app/Globals.h"
#include "app/dialogs/fmAbout.h"
#include "components/Sysmenu.h"
#include "journal/Fmedit.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Clock.h"
#include "platform/Form.h"
#include "platform/FormBuilder.h"
#include "platform/Keys.h"
#include "platform/Mhgcal.h"
#include "platform/Panel.h"
#include "platform/SysUtils.h"
#include "platform/WinHelp.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QToolButton>
#include <memory>

namespace {

const QString kComicSans = QStringLiteral("Comic Sans MS");

// A single-selection list box: once the user has selected an item, a click keeps an item
// selected (Ctrl+click or a click below the items does not empty the selection); only the
// program clears it.
class TListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Decides what a mouse or key event does to the selection. An invalid index means a point
    // below the items, where nothing is to change; everything else starts from Qt's own answer.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override
    {
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
        // Qt answers Deselect when a selected item is clicked with Ctrl held. Selecting the item
        // again instead keeps the list from ending up with no selection.
        if (flags & QItemSelectionModel::Deselect)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        return flags;
    }
};

// Makes a list owned by its parent. Long texts are cut at the right edge, with neither dots nor a
// horizontal scroll bar.
QListWidget *listBox(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *l = new TListBox(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, h);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setTextElideMode(Qt::ElideNone);
    l->setWordWrap(false);
    l->setUniformItemSizes(true);
    // Makes a right click arrive as customContextMenuRequested, to which bindEvents ties the
    // list's pop-up menu.
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    // Items 18 pixels high.
    l->setStyleSheet(QStringLiteral("QListWidget::item { height: 18px; padding: 0px; }"));
    return l;
}

// A lowered bevel filling a panel inside its raised border; the mouse passes through to the panel.
QFrame *bevel(TPanel *panel, const char *name)
{
    auto *b = new QFrame(panel);
    b->setObjectName(QLatin1String(name));
    b->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    b->setLineWidth(1);
    // One pixel in on each side: a panel of 373 by 29 gets a bevel of 371 by 27. The size is taken
    // once, so the panel needs its final size before this call.
    b->setGeometry(panel->rect().adjusted(1, 1, -1, -1));
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    return b;
}

// The label serves as storage and not as display: readSelectedItem puts the number of the record
// in the buffer into it. Its text is its own name until calMainChange clears it for the first
// time.
QLabel *hiddenLabel(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    QLabel *l = NamedLabel(parent, name, QLatin1String(name), x, y, w, h);
    l->setVisible(false);
    return l;
}

} // namespace

// The order of the build steps matters: the menus attach themselves to the lists, and the bindings
// need both controls and menu items to exist. No data file is touched here; that is left to
// FormCreate.
TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quillary"));
    setFont(PixelFont(kComicSans, 13));
    SetBlackText(this);
    buildControls();
    buildMenus();
    bindEvents();
    buildSystemMenu();
    move(244, 240);
}

// The global pointer is cleared only if it still names this window. OnHint holds a lambda with a
// pointer to this window, so it has to go before the window does; Application may already be gone
// by then.
TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
    if (Application)
        Application->OnHint = nullptr;
}

// pos() is the corner of the window with its frame, not of its client area. The setters hand the
// same kind of point to MoveFrame and keep the other coordinate as it is.
int TfrmMain::Top() const { return pos().y(); }
int TfrmMain::Left() const { return pos().x(); }
void TfrmMain::SetTop(int top) { MoveFrame(this, QPoint(pos().x(), top)); }
void TfrmMain::SetLeft(int left) { MoveFrame(this, QPoint(left, pos().y())); }

// Places everything by fixed pixel positions in a client widget of 591 by 396. Positions are
// relative to the parent, so buttons in pnlButtons count from that panel and the list buttons from
// the client.
void TfrmMain::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(591, 396);
    setCentralWidget(client);
    // Ties the window's size to its contents, the menu bar and the fixed client widget, so the
    // user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    pnlButtons = NamedPanel(client, "pnlButtons", 0, 0, 591, 33);
    btnToday = SpeedButton(pnlButtons, "btnToday", 317, 4, QStringLiteral("Today's Date"), Glyph(GlyphKind::Today));
    btnJournal = SpeedButton(pnlButtons, "btnJournal", 347, 4, QStringLiteral("Daily Journal..."), Glyph(GlyphKind::Journal));
    btnCalPrint = SpeedButton(pnlButtons, "btnCalPrint", 508, 4, QStringLiteral("Print Calendar..."), Glyph(GlyphKind::CalPrint));
    btnCalPrint->setVisible(false);
    btnCalPrint->setEnabled(false);
    btnExit = SpeedButton(pnlButtons, "btnExit", 562, 4, QStringLiteral("Exit Quillary"), Glyph(GlyphKind::Exit));
    btnExit->setProperty("ShowHint", true);

    pnlDate = NamedPanel(client, "pnlDate", 1, 36, 373, 29);
    pnlDate->SetCaption(QStringLiteral("pnlDate"));
    bvlDate = bevel(pnlDate, "bvlDate");

    calMain = new TMh3dCalendar(client);
    calMain->setObjectName(QStringLiteral("calMain"));
    calMain->setGeometry(1, 68, 373, 297);
    calMain->setFont(PixelFont(kComicSans, 13, true));
    calMain->setFocusPolicy(Qt::StrongFocus);

    pnlAppts = NamedPanel(client, "pnlAppts", 376, 36, 213, 29);
    pnlAppts->SetCaption(QStringLiteral("Appointments"));
    pnlAppts->setFont(PixelFont(kComicSans, 13, true));
    lstAppts = listBox(client, "lstAppts", 376, 68, 213, 113);
    btnApptNew = SpeedButton(client, "btnApptNew", 439, 185, QStringLiteral("New Appointment..."), Glyph(GlyphKind::New));
    btnApptEdit = SpeedButton(client, "btnApptEdit", 464, 185, QStringLiteral("Edit Appointment..."), Glyph(GlyphKind::Edit));
    btnApptDelete = SpeedButton(client, "btnApptDelete", 489, 185, QStringLiteral("Delete Appointment"), Glyph(GlyphKind::Delete));
    btnApptNotes = SpeedButton(client, "btnApptNotes", 514, 185, QStringLiteral("Appointment Notes..."), Glyph(GlyphKind::Notes));
    btnApptPrint = SpeedButton(client, "btnApptPrint", 539, 185, QStringLiteral("Print Appointments..."), Glyph(GlyphKind::Print));
    btnApptPrint->setVisible(false);
    btnApptPrint->setEnabled(false);
    btnApptDone = SpeedButton(client, "btnApptDone", 563, 185, QStringLiteral("Mark Appt as Done"), Glyph(GlyphKind::Done));
    lblAppts = hiddenLabel(client, "lblAppts", 376, 188, 54, 18);

    pnlToDo = NamedPanel(client, "pnlToDo", 376, 212, 213, 29);
    pnlToDo->SetCaption(QStringLiteral("To Do Items"));
    pnlToDo->setFont(PixelFont(kComicSans, 13, true));
    lstToDoList = listBox(client, "lstToDoList", 376, 244, 213, 121);
    btnToDoNew = SpeedButton(client, "btnToDoNew", 439, 368, QStringLiteral("New To Do Item..."), Glyph(GlyphKind::New));
    btnToDoEdit = SpeedButton(client, "btnToDoEdit", 464, 368, QStringLiteral("Edit To Do Item..."), Glyph(GlyphKind::Edit));
    btnToDoDelete = SpeedButton(client, "btnToDoDelete", 489, 368, QStringLiteral("Delete To Do Item"), Glyph(GlyphKind::Delete));
    btnToDoNotes = SpeedButton(client, "btnToDoNotes", 514, 368, QStringLiteral("To Do Item Notes..."), Glyph(GlyphKind::Notes));
    btnToDoPrint = SpeedButton(client, "btnToDoPrint", 539, 368, QStringLiteral("Print to do Items..."), Glyph(GlyphKind::Print));
    btnToDoPrint->setVisible(false);
    btnToDoPrint->setEnabled(false);
    btnToDoDone = SpeedButton(client, "btnToDoDone", 563, 368, QStringLiteral("Mark To Do as Done"), Glyph(GlyphKind::Done));
    lblNumber = hiddenLabel(client, "lblNumber", 376, 372, 63, 18);

    pnlStatus = NamedPanel(client, "pnlStatus", 1, 368, 373, 25);
    pnlStatus->SetAlignment(Qt::AlignLeft);
    pnlStatus->SetCaption(QString());
    bvlStatus = bevel(pnlStatus, "bvlStatus");

    // The focus goes from the appointments to the to-do items and on to the calendar. showEvent
    // relies on the appointments being first.
    setTabOrder(lstAppts, lstToDoList);
    setTabOrder(lstToDoList, calMain);
    // Both objects need the filter: Qt sends key events to the list itself, but mouse events to
    // its viewport.
    for (QListWidget *l : {lstAppts, lstToDoList}) {
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
    }
}

// Builds the menu bar and the two pop-up menus; what the items do is bound later in bindEvents. A
// list command exists twice, as mni item and as pui item, so a change of text or state usually
// concerns both.
void TfrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));

    mniFile = bar->addMenu(QStringLiteral("&File"));
    mniFile->setObjectName(QStringLiteral("mniFile"));
    mniBackup = MenuItem(mniFile, "mniBackup", QStringLiteral("&Backup..."), QStringLiteral("Backup Quillary database..."));
    mniRestore = MenuItem(mniFile, "mniRestore", QStringLiteral("&Restore..."), QStringLiteral("Restore Quillary database..."));
    mniN4 = MenuSeparator(mniFile, "mniN4");
    mniPrinterSetup = MenuItem(mniFile, "mniPrinterSetup", QStringLiteral("P&rint Setup..."), QStringLiteral("Setup Win3.x printer..."));
    mniPrinterSetup->setVisible(false);
    mniN5 = MenuSeparator(mniFile, "mniN5");
    mniN5->setVisible(false);
    mniExit = MenuItem(mniFile, "mniExit", QStringLiteral("E&xit..."), QStringLiteral("Exit Quillary..."));

    mniAppointments = bar->addMenu(QStringLiteral("&Appointments"));
    mniAppointments->setObjectName(QStringLiteral("mniAppointments"));
    mniApptNew = MenuItem(mniAppointments, "mniApptNew", QStringLiteral("&New..."), QStringLiteral("Add new Appointment..."),
                          QKeySequence(QStringLiteral("Ctrl+A")));
    mniApptEdit = MenuItem(mniAppointments, "mniApptEdit", QStringLiteral("&Edit..."), QStringLiteral("Edit highlighted Appointment..."));
    mniApptDelete = MenuItem(mniAppointments, "mniApptDelete", QStringLiteral("&Delete"), QStringLiteral("Delete highlighted Appointment"));
    mniN3 = MenuSeparator(mniAppointments, "mniN3");
    mniApptNotes = MenuItem(mniAppointments, "mniApptNotes", QStringLiteral("No&tes..."), QStringLiteral("Display Appointment notes..."));
    mniApptPrint = MenuItem(mniAppointments, "mniApptPrint", QStringLiteral("&Print..."), QStringLiteral("Print Appointment..."));
    mniApptPrint->setEnabled(false);
    mniApptPrint->setVisible(false);
    mniApptDone = MenuItem(mniAppointments, "mniApptDone", QStringLiteral("D&one"), QStringLiteral("Mark Appointment as done"));

    mniToDoItems = bar->addMenu(QStringLiteral("&To Do Items"));
    mniToDoItems->setObjectName(QStringLiteral("mniToDoItems"));
    mniToDoNew = MenuItem(mniToDoItems, "mniToDoNew", QStringLiteral("&New..."), QStringLiteral("Add new To Do Item..."),
                          QKeySequence(QStringLiteral("Ctrl+T")));
    mniToDoEdit = MenuItem(mniToDoItems, "mniToDoEdit", QStringLiteral("&Edit..."), QStringLiteral("Edit highlighted To Do Item..."));
    mniToDoDelete = MenuItem(mniToDoItems, "mniToDoDelete", QStringLiteral("&Delete"), QStringLiteral("Delete highlighted To Do Item"));
    mniN2 = MenuSeparator(mniToDoItems, "mniN2");
    mniToDoNotes = MenuItem(mniToDoItems, "mniToDoNotes", QStringLiteral("No&tes..."), QStringLiteral("Display To Do Item notes..."));
    mniToDoPrint = MenuItem(mniToDoItems, "mniToDoPrint", QStringLiteral("&Print..."), QStringLiteral("Print To Do Item..."));
    mniToDoPrint->setEnabled(false);
    mniToDoPrint->setVisible(false);
    mniToDoDone = MenuItem(mniToDoItems, "mniToDoDone", QStringLiteral("D&one"), QStringLiteral("Mark To Do Item as done"));

    mniOptions = bar->addMenu(QStringLiteral("&Options"));
    mniOptions->setObjectName(QStringLiteral("mniOptions"));
    mniButtonHints = MenuItem(mniOptions, "mniButtonHints", QStringLiteral("Button Hints"), QString());
    mniButtonHints->setCheckable(true);
    mniN7 = MenuSeparator(mniOptions, "mniN7");
    mniPreferences = MenuItem(mniOptions, "mniPreferences", QStringLiteral("&Preferences..."), QStringLiteral("Set Quillary preferences..."));
    mniN6 = MenuSeparator(mniOptions, "mniN6");
    mniTodaysDate = MenuItem(mniOptions, "mniTodaysDate", QStringLiteral("Today's &Date"), QStringLiteral("Return to today's date"));
    mniJournal = MenuItem(mniOptions, "mniJournal", QStringLiteral("Daily &Journal..."), QStringLiteral("Daily Journal..."));

    mniHelp = bar->addMenu(QStringLiteral("&Help"));
    mniHelp->setObjectName(QStringLiteral("mniHelp"));
    mniContents = MenuItem(mniHelp, "mniContents", QStringLiteral("&Contents..."), QStringLiteral("Help Contents..."),
                           QKeySequence(Qt::Key_F1));
    mniSearchHelp = MenuItem(mniHelp, "mniSearchHelp", QStringLiteral("&Search For Help On..."), QStringLiteral("Search For Help On..."));
    mniHowtoUseHelp = MenuItem(mniHelp, "mniHowtoUseHelp", QStringLiteral("&How to Use Help..."), QStringLiteral("How to Use Help..."));
    for (QMenu *m : {mniFile, mniAppointments, mniToDoItems, mniOptions, mniHelp})
        m->setToolTipsVisible(false);

    // The pop-up menus repeat the list commands; their shortcuts are shown, while the
    // main menu's items carry them for the whole window.
    pumAppts = new QMenu(this);
    pumAppts->setObjectName(QStringLiteral("pumAppts"));
    puiApptNew = MenuItem(pumAppts, "puiApptNew", QStringLiteral("&New..."), QStringLiteral("Add new Appointment..."),
                          QKeySequence(QStringLiteral("Ctrl+A")));
    puiApptEdit = MenuItem(pumAppts, "puiApptEdit", QStringLiteral("&Edit..."), QStringLiteral("Edit highlighted Appointment..."));
    puiApptDelete = MenuItem(pumAppts, "puiApptDelete", QStringLiteral("&Delete"), QStringLiteral("Delete highlighted Appointment"));
    puiBarAppt = MenuSeparator(pumAppts, "puiBarAppt");
    puiApptNotes = MenuItem(pumAppts, "puiApptNotes", QStringLiteral("No&tes..."), QStringLiteral("Display Appointment notes..."));
    puiApptPrint = MenuItem(pumAppts, "puiApptPrint", QStringLiteral("&Print..."), QString());
    puiApptPrint->setVisible(false);
    puiApptPrint->setEnabled(false);
    puiApptDone = MenuItem(pumAppts, "puiApptDone", QStringLiteral("D&one"), QStringLiteral("Mark Appointment as done"));

    pumToDo = new QMenu(this);
    pumToDo->setObjectName(QStringLiteral("pumToDo"));
    puiToDoNew = MenuItem(pumToDo, "puiToDoNew", QStringLiteral("&New..."), QStringLiteral("Add new To Do Item..."),
                          QKeySequence(QStringLiteral("Ctrl+T")));
    puiToDoEdit = MenuItem(pumToDo, "puiToDoEdit", QStringLiteral("&Edit..."), QStringLiteral("Edit highlighted To Do Item..."));
    puiToDoDelete = MenuItem(pumToDo, "puiToDoDelete", QStringLiteral("&Delete"), QStringLiteral("Delete highlighted To Do Item"));
    puiBarToDo = MenuSeparator(pumToDo, "puiBarToDo");
    puiToDoNotes = MenuItem(pumToDo, "puiToDoNotes", QStringLiteral("No&tes..."), QStringLiteral("Display To Do Item notes..."));
    puiToDoPrint = MenuItem(pumToDo, "puiToDoPrint", QStringLiteral("&Print..."), QStringLiteral("Print To Do Items..."));
    puiToDoPrint->setVisible(false);
    puiToDoPrint->setEnabled(false);
    puiToDoDone = MenuItem(pumToDo, "puiToDoDone", QStringLiteral("D&one"), QStringLiteral("Mark To Do Item as done"));
    // Two actions with the same key in one window would be ambiguous to Qt, and neither would run.
    // Limited to its own widget, the pop-up's Ctrl+A or Ctrl+T does not compete with the main
    // menu's.
    for (QAction *a : {puiApptNew, puiToDoNew})
        a->setShortcutContext(Qt::WidgetShortcut);
    // Each list offers its keys to its own pop-up menu first.
    SetControlPopupMenu(lstAppts, pumAppts);
    SetControlPopupMenu(lstToDoList, pumToDo);
}

void TfrmMain::buildSystemMenu()
{
    SystemMenu1 = new TSystemMenu(this);
    SystemMenu1->setObjectName(QStringLiteral("SystemMenu1"));
    SystemMenu1->SetAutoPopup(false);
    SystemMenu1->SetCreateCount(1);
    sysN1 = SystemMenu1->AddItem(QStringLiteral("sysN1"), QStringLiteral("-"));
    // The way to the about box leads through the system menu; the Help menu built above has no
    // such item.
    sysAbout = SystemMenu1->AddItem(QStringLiteral("sysAbout"), QStringLiteral("About Quillary..."),
                                    Handler([this](QObject *s) { sysAboutClick(s); }));
    SystemMenu1->Loaded();
}

// Ties each list command's button, main-menu item and pop-up item to one handler, so a change in
// that handler reaches all three. The handler therefore must not depend on which of them was used.
void TfrmMain::bindEvents()
{
    BindClick(btnToday, [this](QObject *s) { btnTodayClick(s); });
    BindClick(btnJournal, [this](QObject *s) { btnJournalClick(s); });
    BindClick(btnExit, [this](QObject *s) { btnExitClick(s); });

    BindClick(btnApptNew, [this](QObject *s) { btnApptNewClick(s); });
    BindClick(btnApptEdit, [this](QObject *s) { btnApptEditClick(s); });
    BindClick(btnApptDelete, [this](QObject *s) { btnApptDeleteClick(s); });
    BindClick(btnApptNotes, [this](QObject *s) { btnApptNotesClick(s); });
    BindClick(btnApptDone, [this](QObject *s) { btnApptDoneClick(s); });
    BindClick(btnToDoNew, [this](QObject *s) { btnToDoNewClick(s); });
    BindClick(btnToDoEdit, [this](QObject *s) { btnToDoEditClick(s); });
    BindClick(btnToDoDelete, [this](QObject *s) { btnToDoDeleteClick(s); });
    BindClick(btnToDoNotes, [this](QObject *s) { btnToDoNotesClick(s); });
    BindClick(btnToDoDone, [this](QObject *s) { btnToDoDoneClick(s); });

    BindClick(mniBackup, [this](QObject *s) { mniBackupClick(s); });
    BindClick(mniRestore, [this](QObject *s) { mniRestoreClick(s); });
    BindClick(mniExit, [this](QObject *s) { btnExitClick(s); });
    for (QAction *a : {mniApptNew, puiApptNew})
        BindClick(a, [this](QObject *s) { btnApptNewClick(s); });
    for (QAction *a : {mniApptEdit, puiApptEdit})
        BindClick(a, [this](QObject *s) { btnApptEditClick(s); });
    for (QAction *a : {mniApptDelete, puiApptDelete})
        BindClick(a, [this](QObject *s) { btnApptDeleteClick(s); });
    for (QAction *a : {mniApptNotes, puiApptNotes})
        BindClick(a, [this](QObject *s) { btnApptNotesClick(s); });
    for (QAction *a : {mniApptDone, puiApptDone})
        BindClick(a, [this](QObject *s) { btnApptDoneClick(s); });
    for (QAction *a : {mniToDoNew, puiToDoNew})
        BindClick(a, [this](QObject *s) { btnToDoNewClick(s); });
    for (QAction *a : {mniToDoEdit, puiToDoEdit})
        BindClick(a, [this](QObject *s) { btnToDoEditClick(s); });
    for (QAction *a : {mniToDoDelete, puiToDoDelete})
        BindClick(a, [this](QObject *s) { btnToDoDeleteClick(s); });
    for (QAction *a : {mniToDoNotes, puiToDoNotes})
        BindClick(a, [this](QObject *s) { btnToDoNotesClick(s); });
    for (QAction *a : {mniToDoDone, puiToDoDone})
        BindClick(a, [this](QObject *s) { btnToDoDoneClick(s); });
    // The menu toggles a checkable item by itself; put the mark back so the command decides.
    connect(mniButtonHints, &QAction::triggered, this, Handler([this] {
                // With the hints off, Qt has just set the mark; this takes it off again, and the
                // handler then finds the item unmarked and turns the hints on. Without this step
                // the handler would undo the user's click. setChecked does not emit triggered, so
                // nothing runs twice.
                mniButtonHints->setChecked(!mniButtonHints->isChecked());
                mniButtonHintsClick(mniButtonHints);
            }));
    BindClick(mniPreferences, [this](QObject *s) { mniPreferencesClick(s); });
    BindClick(mniTodaysDate, [this](QObject *s) { btnTodayClick(s); });
    BindClick(mniJournal, [this](QObject *s) { btnJournalClick(s); });
    BindClick(mniContents, [this](QObject *s) { mniContentsClick(s); });
    BindClick(mniSearchHelp, [this](QObject *s) { mniSearchHelpClick(s); });
    BindClick(mniHowtoUseHelp, [this](QObject *s) { mniHowToUseHelpClick(s); });

    // While Today writes the calendar's three parts, their changes are gathered into one.
    auto dayChanged = [this](QObject *s) {
        // While the hold is on, a change is only noted; btnTodayClick looks at the note afterwards
        // and calls calMainChange itself.
        if (m_holdDateChange)
            m_dateChangedWhileHeld = true;
        else
            calMainChange(s);
    };
    calMain->OnDayChange = Handler(dayChanged);
    calMain->OnMonthChange = Handler(dayChanged);
    calMain->OnYearChange = Handler(dayChanged);
    calMain->OnClick = Handler([this](QObject *s) { calMainClick(s); });

    // A list's click follows every change of its selection by the user, and a click
    // on the item that is already selected.
    connect(lstToDoList, &QListWidget::itemSelectionChanged, this, Handler([this] {
                // Set before the test below, so that itemClicked can tell that this press has
                // changed the selection. Pressing an unselected item clears the flag in
                // eventFilter, sets it here and reads the record; the itemClicked that follows
                // then does nothing.
                m_selectionChangedSincePress = true;
                // Clearing and filling by the program must not read a record or enable the
                // commands.
                if (!m_programmaticSelection)
                    lstToDoListClick(lstToDoList);
            }));
    connect(lstAppts, &QListWidget::itemSelectionChanged, this, Handler([this] {
                m_selectionChangedSincePress = true;
                if (!m_programmaticSelection)
                    lstApptsClick(lstAppts);
            }));
    connect(lstToDoList, &QListWidget::itemClicked, this, Handler([this] {
                // Still false when the press hit the item already selected: no selection change
                // came, so the record is read again here.
                if (!m_selectionChangedSincePress)
                    lstToDoListClick(lstToDoList);
            }));
    connect(lstAppts, &QListWidget::itemClicked, this, Handler([this] {
                if (!m_selectionChangedSincePress)
                    lstApptsClick(lstAppts);
            }));
    connect(lstToDoList, &QListWidget::itemDoubleClicked, this, Handler([this] { btnToDoEditClick(lstToDoList); }));
    connect(lstAppts, &QListWidget::itemDoubleClicked, this, Handler([this] { btnApptEditClick(lstAppts); }));
    // For a scroll area Qt gives the point in coordinates of the viewport, so the viewport and not
    // the list has to map it to the screen.
    connect(lstToDoList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pumToDo->popup(lstToDoList->viewport()->mapToGlobal(p)); });
    connect(lstAppts, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pumAppts->popup(lstAppts->viewport()->mapToGlobal(p)); });
}

// Watches both lists and their viewports without swallowing anything: each event goes on to the
// base class and then to the list. The handlers run inside Guarded, so that an error in them does
// not leave through Qt's event delivery.
bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Marks the start of a new click, before the list itself sees the press. One flag is
        // enough for both lists, since it is cleared at each press. A double click counts too,
        // because Qt sends it in place of the second press.
        if (watched == lstToDoList->viewport() || watched == lstAppts->viewport())
            m_selectionChangedSincePress = false;
        // A double click below the items is Edit as well; on an item the list reports it.
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The event was sent to a viewport, so the point is already in the coordinates that
            // itemAt expects. A null item means the empty space below the last one.
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (watched == lstToDoList->viewport() && !lstToDoList->itemAt(at))
                Guarded([this] { btnToDoEditClick(lstToDoList); });
            else if (watched == lstAppts->viewport() && !lstAppts->itemAt(at))
                Guarded([this] { btnApptEditClick(lstAppts); });
        }
    } else if (event->type() == QEvent::KeyPress && (watched == lstToDoList || watched == lstAppts)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys that give a character reach the key-press handler.
        if (const std::optional<QChar> typed = KeyPressChar(key->key(), key->modifiers(), key->text())) {
            // The handler works on its own copy of the character; the list still gets the key
            // event as it came.
            QChar ch = *typed;
            if (watched == lstToDoList)
                Guarded([&] { lstToDoListKeyPress(lstToDoList, ch); });
            else
                Guarded([&] { lstApptsKeyPress(lstAppts, ch); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Start-up and exit -------------------------------------------------------------

void TfrmMain::FormCreate()
{
    // Every file of the program lies in its directory: one that cannot be reached stops the
    // start-up before any file is read or made elsewhere.
    Application->ExeDirectory();
    // A look value the calendar refuses is reported, and the start-up goes on: the other
    // settings are in place, and the data files and the day's lists do not hang on it.
    Guarded([this] { LoadSettings(); });
    ChDir(InitialDirectory);
    // The lambda keeps a bare pointer to this window, which is why the destructor empties OnHint.
    Application->OnHint = [this] { ShowHintInStatusBar(); };
    const QString dir = Application->ExeDirectory();
    ToDoFileName = dir + QStringLiteral("ToDoList.dat");
    ApptFileName = dir + QStringLiteral("ApptList.dat");
    Application->HelpFile = dir + QStringLiteral("Quillo3x.hlp");
    // Links the file variables to their paths. This has to come before the Rewrite calls below,
    // and it is needed for existing files as well.
    AssignFile(ToDoFile, ToDoFileName);
    AssignFile(ApptFile, ApptFileName);
    // Only a missing file is created, because Rewrite would empty an existing one. The new file
    // has no records and is closed again at once.
    if (!FileExists(ToDoFileName)) {
        Rewrite(ToDoFile, ToDoRecordSize);
        CloseFile(ToDoFile);
    }
    if (!FileExists(ApptFileName)) {
        Rewrite(ApptFile, AppointmentRecordSize);
        CloseFile(ApptFile);
    }
    // Last, because it reads both data files: it takes the first selected date from the calendar,
    // fills the lists and turns off the item commands.
    calMainChange(this);
}

// A spontaneous show event comes from the window system, for example when a minimized window is
// restored. Both steps skip it, so the focus and the place the user has chosen stay as they are.
void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window opens with the focus in the first control of its tab order.
    if (!event->spontaneous() && !focusWidget())
        lstAppts->setFocus(Qt::OtherFocusReason);
    // The window's native frame exists only from its first showing on: place it now at the
    // stored Top and Left, which name the frame.
    if (!event->spontaneous())
        MoveFrame(this, pos());
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    TCloseAction action = TCloseAction::caHide;
    const bool ok = Guarded([&] { FormClose(action); });
    // An error in FormClose counts like a No: the window stays open. If saving the settings fails,
    // the program therefore does not end.
    if (!ok || action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
    // Freed once the close has run its course; the freeing ends the program and takes the
    // further editor windows with it.
    if (action == TCloseAction::caFree)
        deleteLater();
}

// Asks before leaving and reports the answer through the action, which closeEvent carries out. The
// action becomes caFree only after the settings are saved and Windows Help has been told to quit.
// Any answer other than Yes empties the status bar and keeps the window.
void TfrmMain::FormClose(TCloseAction &action)
{
    pnlStatus->SetCaption(QStringLiteral(" Exiting Quillary..."));
    if (MessageDlg(MessageHeading(31) + QStringLiteral("Exit now?"), TMsgDlgType::mtConfirmation, mbYesNo, 0) == mrYes) {
        SaveSettings();
        Application->HelpCommand(HELP_QUIT);
        action = TCloseAction::caFree;
    } else {
        pnlStatus->SetCaption(QString());
        action = TCloseAction::caNone;
    }
}

// Goes through close(), so button and menu lead to the same question in FormClose as the window's
// own close button. The status text is already up before the close event starts.
void TfrmMain::btnExitClick(QObject *)
{
    pnlStatus->SetCaption(QStringLiteral(" Exiting Quillary..."));
    close();
}

// Names the journal file after the calendar's date and opens the editor on top of this window. The
// editor lives until ShowModal returns and is then destroyed.
void TfrmMain::btnJournalClick(QObject *)
{
    // The date format is switched only to read the text for the file name and is set back to 0
    // before the editor opens, so the calendar does not keep the other format.
    calMain->SetDateFormat(1);
    const QString text = calMain->GetStrProperty(40);
    // The limit of 255 characters applies to the whole name, ending included.
    JournalFile = (text + QStringLiteral(".txt")).left(255);
    calMain->SetDateFormat(0);
    // Modal to the main window alone, so that further editor windows stay usable beside it.
    auto editor = std::make_unique<TfrmEdit>(this);
    editor->setWindowModality(Qt::WindowModal);
    editor->ShowModal();
}

void TfrmMain::mniContentsClick(QObject *)
{
    Application->HelpCommand(HELP_CONTENTS);
}

void TfrmMain::mniSearchHelpClick(QObject *)
{
    Application->HelpCommand(HELP_PARTIALKEY, QString());
}

void TfrmMain::mniHowToUseHelpClick(QObject *)
{
    Application->HelpCommand(HELP_HELPONHELP);
}

// Called through OnHint. It shares the panel with the exit message, so whichever comes later
// replaces the other.
void TfrmMain::ShowHintInStatusBar()
{
    pnlStatus->SetCaption(QLatin1Char(' ') + Application->Hint());
}

// Expects the mark as it was before the click and flips it. The status tip names what the next
// click would do, and the hints are switched last, from the new mark.
void TfrmMain::mniButtonHintsClick(QObject *)
{
    if (mniButtonHints->isChecked()) {
        mniButtonHints->setChecked(false);
        mniButtonHints->setStatusTip(QStringLiteral("Turn button hints on"));
    } else {
        mniButtonHints->setChecked(true);
        mniButtonHints->setStatusTip(QStringLiteral("Turn button hints off"));
    }
    Application->SetShowHint(mniButtonHints->isChecked());
}

// A click in the calendar hands the keyboard to the day's appointments.
void TfrmMain::calMainClick(QObject *)
{
    lstAppts->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::sysAboutClick(QObject *)
{
    const std::unique_ptr<TfrmAbout> about = std::make_unique<TfrmAbout>(this);
    about->ShowModal();
}

// ---- Day view ----------------------------------------------------------------------

namespace {
// Holds a list's painting while it is emptied and filled again, also when the fill fails.
class PaintingHeld {
public:
    // Remembers whether painting was on at the start. If it was already off, neither this nor the
    // destructor changes it, so a hold placed further out stays in force.
    explicit PaintingHeld(QWidget *widget) : m_widget(widget), m_held(widget->updatesEnabled())
    {
        if (m_held)
            m_widget->setUpdatesEnabled(false);
    }
    ~PaintingHeld()
    {
        if (m_held)
            m_widget->setUpdatesEnabled(true);
    }
    // A copy would turn painting on again when it is destroyed, while the first object still means
    // to hold it.
    PaintingHeld(const PaintingHeld &) = delete;
    PaintingHeld &operator=(const PaintingHeld &) = delete;

private:
    QWidget *m_widget;
    bool m_held;
};
} // namespace

// Gives the row of the selected item, or -1 if there is none. It does not ask for the current row,
// because in Qt an item can be current without being selected.
int TfrmMain::itemIndex(const QListWidget *list)
{
    const QList<QListWidgetItem *> sel = list->selectedItems();
    return sel.isEmpty() ? -1 : list->row(sel.first());
}

// Takes away the selection and the current item, with the click handlers kept quiet. The flag ends
// as false and not as it was before, so this must not be called from within another section that
// holds it.
void TfrmMain::clearSelection(QListWidget *list)
{
    m_programmaticSelection = true;
    list->clearSelection();
    list->setCurrentRow(-1);
    m_programmaticSelection = false;
}

// Takes the texts by value, as sorting changes them. It adds to what the list already holds;
// refillList empties it first.
void TfrmMain::fillList(QListWidget *list, QStringList texts)
{
    DayView::SortItemTexts(texts);
    m_programmaticSelection = true;
    list->addItems(texts);
    m_programmaticSelection = false;
}

// Switches the button, the main-menu item and the pop-up item of each command together. New is
// left out, since it needs no selected item.
void TfrmMain::setToDoCommandsEnabled(bool on)
{
    for (QToolButton *b : {btnToDoEdit, btnToDoNotes, btnToDoDelete, btnToDoDone})
        b->setEnabled(on);
    for (QAction *a : {mniToDoEdit, mniToDoNotes, mniToDoDelete, mniToDoDone, puiToDoEdit, puiToDoNotes, puiToDoDelete,
                       puiToDoDone})
        a->setEnabled(on);
    // Print stays off whatever was asked for.
    btnToDoPrint->setEnabled(false);
}

void TfrmMain::setApptCommandsEnabled(bool on)
{
    for (QToolButton *b : {btnApptEdit, btnApptNotes, btnApptDelete, btnApptDone})
        b->setEnabled(on);
    for (QAction *a : {mniApptEdit, mniApptNotes, mniApptDelete, mniApptDone, puiApptEdit, puiApptNotes, puiApptDelete,
                       puiApptDone})
        a->setEnabled(on);
    btnApptPrint->setEnabled(false);
}

// Reads the calendar itself and leaves SelectedDate alone, so it can be called at any time to put
// the caption right.
void TfrmMain::ShowSelectedDate()
{
    const TDateTime d = EncodeDate(calMain->Year(), calMain->Month(), calMain->Day());
    pnlDate->SetCaption(FormatLongDate(d));
}

// The one place where the window moves to another day. SelectedDate comes first because both fills
// read it. Selections, commands and record numbers are reset before the files are read, so that a
// failing read leaves no command enabled for an item of the day before.
void TfrmMain::calMainChange(QObject *)
{
    SelectedDate = EncodeDate(calMain->Year(), calMain->Month(), calMain->Day());
    ShowSelectedDate();
    clearSelection(lstToDoList);
    setToDoCommandsEnabled(false);
    clearSelection(lstAppts);
    setApptCommandsEnabled(false);
    lblNumber->clear();
    lblAppts->clear();
    FillApptList();
    FillToDoList();
}

// Empties the list and fills it with what collect gathers; when collecting fails, the list
// shows what was gathered before the failure.
template <class Collect>
void TfrmMain::refillList(QListWidget *list, Collect collect)
{
    // Declared first so that it is destroyed last: painting resumes only after the list is filled,
    // also on the way out through the exception.
    const PaintingHeld held(list);
    m_programmaticSelection = true;
    list->clear();
    // The flag is dropped before collect runs. If collect failed with the flag still set, the
    // user's later selections would be ignored.
    m_programmaticSelection = false;
    QStringList texts;
    try {
        collect(texts);
    } catch (...) {
        // If the fourth item fails, the three already gathered are shown in sorted order, and the
        // error then goes on to the caller.
        fillList(list, std::move(texts));
        throw;
    }
    fillList(list, std::move(texts));
}

// JulianDayOffset turns the calendar's date into the day number that the records store. The
// appointment dialog uses the same sum for a new item, so the item belongs to the day shown here.
// FillToDoList does the same for its own file.
void TfrmMain::FillApptList()
{
    refillList(lstAppts, [this](QStringList &texts) {
        DayView::CollectApptItems(ApptFile, ApptBuffer, SelectedDate + JulianDayOffset, texts);
    });
}

void TfrmMain::FillToDoList()
{
    refillList(lstToDoList, [this](QStringList &texts) {
        DayView::CollectToDoItems(ToDoFile, ToDoBuffer, SelectedDate + JulianDayOffset, texts);
    });
}

void TfrmMain::btnTodayClick(QObject *)
{
    const QDate today = Clock::Today();
    // The three writes are one move to today: the day view follows it once.
    m_holdDateChange = true;
    m_dateChangedWhileHeld = false;
    // Ends the hold if one of the three writes throws; otherwise later date changes would no
    // longer reach the lists.
    const auto release = qScopeGuard([this] { m_holdDateChange = false; });
    // Without the hold, a move from 31 January 2024 to 15 March 2025 could fill the lists for 31
    // January 2025 and 31 March 2025 before the right day.
    calMain->SetYear(today.year());
    calMain->SetMonth(today.month());
    calMain->SetDay(today.day());
    // Released before the refill and not only at the end, so changes that arrive from here on are
    // handled at once.
    m_holdDateChange = false;
    // If the calendar reported no change, the lists are not filled again and a selected item stays
    // selected; the caption is written in either case.
    if (m_dateChangedWhileHeld)
        calMainChange(calMain);
    ShowSelectedDate();
}

// Shared by both lists. The number label is cleared first and written after the read, so a number
// in it stands for a record that was read. With nothing selected it returns without touching the
// commands; the program's own clearing turns them off in calMainChange.
void TfrmMain::readSelectedItem(QListWidget *list, QLabel *number, void (TfrmMain::*setCommandsEnabled)(bool),
                                const std::function<void(int)> &read)
{
    number->clear();
    const int idx = itemIndex(list);
    if (idx < 0)
        return;
    // The item commands work on the buffer this read fills: they stay off, with no record
    // number to act on, until the read has succeeded, so a failed read leaves nothing that
    // could write a stale buffer back.
    (this->*setCommandsEnabled)(false);
    // The record number has to come from the item's text, because the list is sorted and a row
    // says nothing about the place in the file. If the text gives 12, record 12 is read, the label
    // shows 12, and the commands come on.
    const QString text = DayView::RecordNumberText(list->item(idx)->text());
    read(StrToInt(text));
    number->setText(text);
    (this->*setCommandsEnabled)(true);
}

void TfrmMain::lstToDoListClick(QObject *)
{
    readSelectedItem(lstToDoList, lblNumber, &TfrmMain::setToDoCommandsEnabled,
                     [](int n) { ReadOneRecord(ToDoFile, n, ToDoBuffer); });
}

// The same for appointments, with their own label, commands, file and buffer, so a selection in
// one list does not disturb the other.
void TfrmMain::lstApptsClick(QObject *)
{
    readSelectedItem(lstAppts, lblAppts, &TfrmMain::setApptCommandsEnabled,
                     [](int n) { ReadOneRecord(ApptFile, n, ApptBuffer); });
}
