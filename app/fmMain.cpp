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
#include "platform/Mhgcal.h"
#include "platform/Panel.h"
#include "platform/SysUtils.h"
#include "platform/WinHelp.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <memory>

namespace {

const QString kComicSans = QStringLiteral("Comic Sans MS");

QFont formFont(bool bold = false)
{
    QFont f(kComicSans);
    f.setPixelSize(13);
    f.setBold(bold);
    return f;
}

QToolButton *speedButton(QWidget *parent, const char *name, int x, int y, const QString &hint, GlyphKind glyph)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, 25, 25);
    b->setIcon(Glyph(glyph));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

TPanel *panel(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *p = new TPanel(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(x, y, w, h);
    return p;
}

// A single-selection list box: once the user has selected an item, a click keeps an item
// selected (Ctrl+click or a click below the items does not empty the selection); only the
// program clears it.
class TListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override
    {
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
        if (flags & QItemSelectionModel::Deselect)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        return flags;
    }
};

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
    b->setGeometry(panel->rect().adjusted(1, 1, -1, -1));
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    return b;
}

QLabel *hiddenLabel(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, h);
    l->setText(QLatin1String(name));
    l->setVisible(false);
    return l;
}

QAction *menuItem(QMenu *menu, const char *name, const QString &caption, const QString &hint,
                  const QKeySequence &shortcut = QKeySequence())
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setStatusTip(hint);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

QAction *separator(QMenu *menu, const char *name)
{
    QAction *a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

template <class Fn>
void onClick(QToolButton *b, Fn fn)
{
    QObject::connect(b, &QToolButton::clicked, b, Handler([b, fn] { fn(b); }));
}

template <class Fn>
void onClick(QAction *a, Fn fn)
{
    QObject::connect(a, &QAction::triggered, a, Handler([a, fn] { fn(a); }));
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quillary"));
    setFont(formFont());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    buildControls();
    buildMenus();
    bindEvents();
    buildSystemMenu();
    move(244, 240);
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

int TfrmMain::Top() const { return pos().y(); }
int TfrmMain::Left() const { return pos().x(); }
void TfrmMain::SetTop(int top) { move(pos().x(), top); }
void TfrmMain::SetLeft(int left) { move(left, pos().y()); }

void TfrmMain::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(591, 396);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    pnlButtons = panel(client, "pnlButtons", 0, 0, 591, 33);
    btnToday = speedButton(pnlButtons, "btnToday", 317, 4, QStringLiteral("Today's Date"), GlyphKind::Today);
    btnJournal = speedButton(pnlButtons, "btnJournal", 347, 4, QStringLiteral("Daily Journal..."), GlyphKind::Journal);
    btnCalPrint = speedButton(pnlButtons, "btnCalPrint", 508, 4, QStringLiteral("Print Calendar..."), GlyphKind::CalPrint);
    btnCalPrint->setVisible(false);
    btnCalPrint->setEnabled(false);
    btnExit = speedButton(pnlButtons, "btnExit", 562, 4, QStringLiteral("Exit Quillary"), GlyphKind::Exit);
    btnExit->setProperty("ShowHint", true);

    pnlDate = panel(client, "pnlDate", 1, 36, 373, 29);
    pnlDate->SetCaption(QStringLiteral("pnlDate"));
    bvlDate = bevel(pnlDate, "bvlDate");

    calMain = new TMh3dCalendar(client);
    calMain->setObjectName(QStringLiteral("calMain"));
    calMain->setGeometry(1, 68, 373, 297);
    calMain->setFont(formFont(true));
    calMain->setFocusPolicy(Qt::StrongFocus);

    pnlAppts = panel(client, "pnlAppts", 376, 36, 213, 29);
    pnlAppts->SetCaption(QStringLiteral("Appointments"));
    pnlAppts->setFont(formFont(true));
    lstAppts = listBox(client, "lstAppts", 376, 68, 213, 113);
    btnApptNew = speedButton(client, "btnApptNew", 439, 185, QStringLiteral("New Appointment..."), GlyphKind::New);
    btnApptEdit = speedButton(client, "btnApptEdit", 464, 185, QStringLiteral("Edit Appointment..."), GlyphKind::Edit);
    btnApptDelete = speedButton(client, "btnApptDelete", 489, 185, QStringLiteral("Delete Appointment"), GlyphKind::Delete);
    btnApptNotes = speedButton(client, "btnApptNotes", 514, 185, QStringLiteral("Appointment Notes..."), GlyphKind::Notes);
    btnApptPrint = speedButton(client, "btnApptPrint", 539, 185, QStringLiteral("Print Appointments..."), GlyphKind::Print);
    btnApptPrint->setVisible(false);
    btnApptPrint->setEnabled(false);
    btnApptDone = speedButton(client, "btnApptDone", 563, 185, QStringLiteral("Mark Appt as Done"), GlyphKind::Done);
    lblAppts = hiddenLabel(client, "lblAppts", 376, 188, 54, 18);

    pnlToDo = panel(client, "pnlToDo", 376, 212, 213, 29);
    pnlToDo->SetCaption(QStringLiteral("To Do Items"));
    pnlToDo->setFont(formFont(true));
    lstToDoList = listBox(client, "lstToDoList", 376, 244, 213, 121);
    btnToDoNew = speedButton(client, "btnToDoNew", 439, 368, QStringLiteral("New To Do Item..."), GlyphKind::New);
    btnToDoEdit = speedButton(client, "btnToDoEdit", 464, 368, QStringLiteral("Edit To Do Item..."), GlyphKind::Edit);
    btnToDoDelete = speedButton(client, "btnToDoDelete", 489, 368, QStringLiteral("Delete To Do Item"), GlyphKind::Delete);
    btnToDoNotes = speedButton(client, "btnToDoNotes", 514, 368, QStringLiteral("To Do Item Notes..."), GlyphKind::Notes);
    btnToDoPrint = speedButton(client, "btnToDoPrint", 539, 368, QStringLiteral("Print to do Items..."), GlyphKind::Print);
    btnToDoPrint->setVisible(false);
    btnToDoPrint->setEnabled(false);
    btnToDoDone = speedButton(client, "btnToDoDone", 563, 368, QStringLiteral("Mark To Do as Done"), GlyphKind::Done);
    lblNumber = hiddenLabel(client, "lblNumber", 376, 372, 63, 18);

    pnlStatus = panel(client, "pnlStatus", 1, 368, 373, 25);
    pnlStatus->SetAlignment(Qt::AlignLeft);
    pnlStatus->SetCaption(QString());
    bvlStatus = bevel(pnlStatus, "bvlStatus");

    setTabOrder(lstAppts, lstToDoList);
    setTabOrder(lstToDoList, calMain);
    for (QListWidget *l : {lstAppts, lstToDoList}) {
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
    }
}

void TfrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));

    mniFile = bar->addMenu(QStringLiteral("&File"));
    mniFile->setObjectName(QStringLiteral("mniFile"));
    mniBackup = menuItem(mniFile, "mniBackup", QStringLiteral("&Backup..."), QStringLiteral("Backup Quillary database..."));
    mniRestore = menuItem(mniFile, "mniRestore", QStringLiteral("&Restore..."), QStringLiteral("Restore Quillary database..."));
    mniN4 = separator(mniFile, "mniN4");
    mniPrinterSetup = menuItem(mniFile, "mniPrinterSetup", QStringLiteral("P&rint Setup..."), QStringLiteral("Setup Win3.x printer..."));
    mniPrinterSetup->setVisible(false);
    mniN5 = separator(mniFile, "mniN5");
    mniN5->setVisible(false);
    mniExit = menuItem(mniFile, "mniExit", QStringLiteral("E&xit..."), QStringLiteral("Exit Quillary..."));

    mniAppointments = bar->addMenu(QStringLiteral("&Appointments"));
    mniAppointments->setObjectName(QStringLiteral("mniAppointments"));
    mniApptNew = menuItem(mniAppointments, "mniApptNew", QStringLiteral("&New..."), QStringLiteral("Add new Appointment..."),
                          QKeySequence(QStringLiteral("Ctrl+A")));
    mniApptEdit = menuItem(mniAppointments, "mniApptEdit", QStringLiteral("&Edit..."), QStringLiteral("Edit highlighted Appointment..."));
    mniApptDelete = menuItem(mniAppointments, "mniApptDelete", QStringLiteral("&Delete"), QStringLiteral("Delete highlighted Appointment"));
    mniN3 = separator(mniAppointments, "mniN3");
    mniApptNotes = menuItem(mniAppointments, "mniApptNotes", QStringLiteral("No&tes..."), QStringLiteral("Display Appointment notes..."));
    mniApptPrint = menuItem(mniAppointments, "mniApptPrint", QStringLiteral("&Print..."), QStringLiteral("Print Appointment..."));
    mniApptPrint->setEnabled(false);
    mniApptPrint->setVisible(false);
    mniApptDone = menuItem(mniAppointments, "mniApptDone", QStringLiteral("D&one"), QStringLiteral("Mark Appointment as done"));

    mniToDoItems = bar->addMenu(QStringLiteral("&To Do Items"));
    mniToDoItems->setObjectName(QStringLiteral("mniToDoItems"));
    mniToDoNew = menuItem(mniToDoItems, "mniToDoNew", QStringLiteral("&New..."), QStringLiteral("Add new To Do Item..."),
                          QKeySequence(QStringLiteral("Ctrl+T")));
    mniToDoEdit = menuItem(mniToDoItems, "mniToDoEdit", QStringLiteral("&Edit..."), QStringLiteral("Edit highlighted To Do Item..."));
    mniToDoDelete = menuItem(mniToDoItems, "mniToDoDelete", QStringLiteral("&Delete"), QStringLiteral("Delete highlighted To Do Item"));
    mniN2 = separator(mniToDoItems, "mniN2");
    mniToDoNotes = menuItem(mniToDoItems, "mniToDoNotes", QStringLiteral("No&tes..."), QStringLiteral("Display To Do Item notes..."));
    mniToDoPrint = menuItem(mniToDoItems, "mniToDoPrint", QStringLiteral("&Print..."), QStringLiteral("Print To Do Item..."));
    mniToDoPrint->setEnabled(false);
    mniToDoPrint->setVisible(false);
    mniToDoDone = menuItem(mniToDoItems, "mniToDoDone", QStringLiteral("D&one"), QStringLiteral("Mark To Do Item as done"));

    mniOptions = bar->addMenu(QStringLiteral("&Options"));
    mniOptions->setObjectName(QStringLiteral("mniOptions"));
    mniButtonHints = menuItem(mniOptions, "mniButtonHints", QStringLiteral("Button Hints"), QString());
    mniButtonHints->setCheckable(true);
    mniN7 = separator(mniOptions, "mniN7");
    mniPreferences = menuItem(mniOptions, "mniPreferences", QStringLiteral("&Preferences..."), QStringLiteral("Set Quillary preferences..."));
    mniN6 = separator(mniOptions, "mniN6");
    mniTodaysDate = menuItem(mniOptions, "mniTodaysDate", QStringLiteral("Today's &Date"), QStringLiteral("Return to today's date"));
    mniJournal = menuItem(mniOptions, "mniJournal", QStringLiteral("Daily &Journal..."), QStringLiteral("Daily Journal..."));

    mniHelp = bar->addMenu(QStringLiteral("&Help"));
    mniHelp->setObjectName(QStringLiteral("mniHelp"));
    mniContents = menuItem(mniHelp, "mniContents", QStringLiteral("&Contents..."), QStringLiteral("Help Contents..."),
                           QKeySequence(Qt::Key_F1));
    mniSearchHelp = menuItem(mniHelp, "mniSearchHelp", QStringLiteral("&Search For Help On..."), QStringLiteral("Search For Help On..."));
    mniHowtoUseHelp = menuItem(mniHelp, "mniHowtoUseHelp", QStringLiteral("&How to Use Help..."), QStringLiteral("How to Use Help..."));
    for (QMenu *m : {mniFile, mniAppointments, mniToDoItems, mniOptions, mniHelp})
        m->setToolTipsVisible(false);

    // The pop-up menus repeat the list commands; their shortcuts are shown, while the
    // main menu's items carry them for the whole window.
    pumAppts = new QMenu(this);
    pumAppts->setObjectName(QStringLiteral("pumAppts"));
    puiApptNew = menuItem(pumAppts, "puiApptNew", QStringLiteral("&New..."), QStringLiteral("Add new Appointment..."),
                          QKeySequence(QStringLiteral("Ctrl+A")));
    puiApptEdit = menuItem(pumAppts, "puiApptEdit", QStringLiteral("&Edit..."), QStringLiteral("Edit highlighted Appointment..."));
    puiApptDelete = menuItem(pumAppts, "puiApptDelete", QStringLiteral("&Delete"), QStringLiteral("Delete highlighted Appointment"));
    puiBarAppt = separator(pumAppts, "puiBarAppt");
    puiApptNotes = menuItem(pumAppts, "puiApptNotes", QStringLiteral("No&tes..."), QStringLiteral("Display Appointment notes..."));
    puiApptPrint = menuItem(pumAppts, "puiApptPrint", QStringLiteral("&Print..."), QString());
    puiApptPrint->setVisible(false);
    puiApptPrint->setEnabled(false);
    puiApptDone = menuItem(pumAppts, "puiApptDone", QStringLiteral("D&one"), QStringLiteral("Mark Appointment as done"));

    pumToDo = new QMenu(this);
    pumToDo->setObjectName(QStringLiteral("pumToDo"));
    puiToDoNew = menuItem(pumToDo, "puiToDoNew", QStringLiteral("&New..."), QStringLiteral("Add new To Do Item..."),
                          QKeySequence(QStringLiteral("Ctrl+T")));
    puiToDoEdit = menuItem(pumToDo, "puiToDoEdit", QStringLiteral("&Edit..."), QStringLiteral("Edit highlighted To Do Item..."));
    puiToDoDelete = menuItem(pumToDo, "puiToDoDelete", QStringLiteral("&Delete"), QStringLiteral("Delete highlighted To Do Item"));
    puiBarToDo = separator(pumToDo, "puiBarToDo");
    puiToDoNotes = menuItem(pumToDo, "puiToDoNotes", QStringLiteral("No&tes..."), QStringLiteral("Display To Do Item notes..."));
    puiToDoPrint = menuItem(pumToDo, "puiToDoPrint", QStringLiteral("&Print..."), QStringLiteral("Print To Do Items..."));
    puiToDoPrint->setVisible(false);
    puiToDoPrint->setEnabled(false);
    puiToDoDone = menuItem(pumToDo, "puiToDoDone", QStringLiteral("D&one"), QStringLiteral("Mark To Do Item as done"));
    for (QAction *a : {puiApptNew, puiToDoNew})
        a->setShortcutContext(Qt::WidgetShortcut);
}

void TfrmMain::buildSystemMenu()
{
    SystemMenu1 = new TSystemMenu(this);
    SystemMenu1->setObjectName(QStringLiteral("SystemMenu1"));
    SystemMenu1->SetAutoPopup(false);
    SystemMenu1->SetCreateCount(1);
    sysN1 = SystemMenu1->AddItem(QStringLiteral("sysN1"), QStringLiteral("-"));
    sysAbout = SystemMenu1->AddItem(QStringLiteral("sysAbout"), QStringLiteral("About Quillary..."),
                                    Handler([this](QObject *s) { sysAboutClick(s); }));
    SystemMenu1->Loaded();
}

void TfrmMain::bindEvents()
{
    onClick(btnToday, [this](QObject *s) { btnTodayClick(s); });
    onClick(btnJournal, [this](QObject *s) { btnJournalClick(s); });
    onClick(btnExit, [this](QObject *s) { btnExitClick(s); });

    onClick(btnApptNew, [this](QObject *s) { btnApptNewClick(s); });
    onClick(btnApptEdit, [this](QObject *s) { btnApptEditClick(s); });
    onClick(btnApptDelete, [this](QObject *s) { btnApptDeleteClick(s); });
    onClick(btnApptNotes, [this](QObject *s) { btnApptNotesClick(s); });
    onClick(btnApptDone, [this](QObject *s) { btnApptDoneClick(s); });
    onClick(btnToDoNew, [this](QObject *s) { btnToDoNewClick(s); });
    onClick(btnToDoEdit, [this](QObject *s) { btnToDoEditClick(s); });
    onClick(btnToDoDelete, [this](QObject *s) { btnToDoDeleteClick(s); });
    onClick(btnToDoNotes, [this](QObject *s) { btnToDoNotesClick(s); });
    onClick(btnToDoDone, [this](QObject *s) { btnToDoDoneClick(s); });

    onClick(mniBackup, [this](QObject *s) { mniBackupClick(s); });
    onClick(mniRestore, [this](QObject *s) { mniRestoreClick(s); });
    onClick(mniExit, [this](QObject *s) { btnExitClick(s); });
    for (QAction *a : {mniApptNew, puiApptNew})
        onClick(a, [this](QObject *s) { btnApptNewClick(s); });
    for (QAction *a : {mniApptEdit, puiApptEdit})
        onClick(a, [this](QObject *s) { btnApptEditClick(s); });
    for (QAction *a : {mniApptDelete, puiApptDelete})
        onClick(a, [this](QObject *s) { btnApptDeleteClick(s); });
    for (QAction *a : {mniApptNotes, puiApptNotes})
        onClick(a, [this](QObject *s) { btnApptNotesClick(s); });
    for (QAction *a : {mniApptDone, puiApptDone})
        onClick(a, [this](QObject *s) { btnApptDoneClick(s); });
    for (QAction *a : {mniToDoNew, puiToDoNew})
        onClick(a, [this](QObject *s) { btnToDoNewClick(s); });
    for (QAction *a : {mniToDoEdit, puiToDoEdit})
        onClick(a, [this](QObject *s) { btnToDoEditClick(s); });
    for (QAction *a : {mniToDoDelete, puiToDoDelete})
        onClick(a, [this](QObject *s) { btnToDoDeleteClick(s); });
    for (QAction *a : {mniToDoNotes, puiToDoNotes})
        onClick(a, [this](QObject *s) { btnToDoNotesClick(s); });
    for (QAction *a : {mniToDoDone, puiToDoDone})
        onClick(a, [this](QObject *s) { btnToDoDoneClick(s); });
    // The menu toggles a checkable item by itself; put the mark back so the command decides.
    connect(mniButtonHints, &QAction::triggered, this, Handler([this] {
                mniButtonHints->setChecked(!mniButtonHints->isChecked());
                mniButtonHintsClick(mniButtonHints);
            }));
    onClick(mniPreferences, [this](QObject *s) { mniPreferencesClick(s); });
    onClick(mniTodaysDate, [this](QObject *s) { btnTodayClick(s); });
    onClick(mniJournal, [this](QObject *s) { btnJournalClick(s); });
    onClick(mniContents, [this](QObject *s) { mniContentsClick(s); });
    onClick(mniSearchHelp, [this](QObject *s) { mniSearchHelpClick(s); });
    onClick(mniHowtoUseHelp, [this](QObject *s) { mniHowToUseHelpClick(s); });

    calMain->OnDayChange = Handler([this](QObject *s) { calMainChange(s); });
    calMain->OnMonthChange = Handler([this](QObject *s) { calMainChange(s); });
    calMain->OnYearChange = Handler([this](QObject *s) { calMainChange(s); });
    calMain->OnClick = Handler([this](QObject *s) { calMainClick(s); });

    // A list's click follows every change of its selection by the user, and a click
    // on the item that is already selected.
    connect(lstToDoList, &QListWidget::itemSelectionChanged, this, Handler([this] {
                m_selectionChangedSincePress = true;
                if (!m_programmaticSelection)
                    lstToDoListClick(lstToDoList);
            }));
    connect(lstAppts, &QListWidget::itemSelectionChanged, this, Handler([this] {
                m_selectionChangedSincePress = true;
                if (!m_programmaticSelection)
                    lstApptsClick(lstAppts);
            }));
    connect(lstToDoList, &QListWidget::itemClicked, this, Handler([this] {
                if (!m_selectionChangedSincePress)
                    lstToDoListClick(lstToDoList);
            }));
    connect(lstAppts, &QListWidget::itemClicked, this, Handler([this] {
                if (!m_selectionChangedSincePress)
                    lstApptsClick(lstAppts);
            }));
    connect(lstToDoList, &QListWidget::itemDoubleClicked, this, Handler([this] { btnToDoEditClick(lstToDoList); }));
    connect(lstAppts, &QListWidget::itemDoubleClicked, this, Handler([this] { btnApptEditClick(lstAppts); }));
    connect(lstToDoList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pumToDo->popup(lstToDoList->viewport()->mapToGlobal(p)); });
    connect(lstAppts, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pumAppts->popup(lstAppts->viewport()->mapToGlobal(p)); });
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (watched == lstToDoList->viewport() || watched == lstAppts->viewport())
            m_selectionChangedSincePress = false;
        // A double click below the items is Edit as well; on an item the list reports it.
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (watched == lstToDoList->viewport() && !lstToDoList->itemAt(at))
                Guarded([this] { btnToDoEditClick(lstToDoList); });
            else if (watched == lstAppts->viewport() && !lstAppts->itemAt(at))
                Guarded([this] { btnApptEditClick(lstAppts); });
        }
    } else if (event->type() == QEvent::KeyPress && (watched == lstToDoList || watched == lstAppts)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Character keys reach the key-press handler; navigation keys carry no character.
        if (!text.isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            QChar ch = text.at(0);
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
    LoadSettings();
    ChDir(InitialDirectory);
    Application->OnHint = [this] { ShowHintInStatusBar(); };
    const QString dir = QFileInfo(Application->ExeName()).absolutePath() + QLatin1Char('/');
    ToDoFileName = dir + QStringLiteral("ToDoList.dat");
    ApptFileName = dir + QStringLiteral("ApptList.dat");
    Application->HelpFile = dir + QStringLiteral("Quillo3x.hlp");
    AssignFile(ToDoFile, ToDoFileName);
    AssignFile(ApptFile, ApptFileName);
    if (!FileExists(ToDoFileName)) {
        Rewrite(ToDoFile, ToDoRecordSize);
        CloseFile(ToDoFile);
    }
    if (!FileExists(ApptFileName)) {
        Rewrite(ApptFile, AppointmentRecordSize);
        CloseFile(ApptFile);
    }
    calMainChange(this);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    TCloseAction action = TCloseAction::caHide;
    const bool ok = Guarded([&] { FormClose(action); });
    if (!ok || action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
}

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

void TfrmMain::btnExitClick(QObject *)
{
    pnlStatus->SetCaption(QStringLiteral(" Exiting Quillary..."));
    close();
}

void TfrmMain::btnJournalClick(QObject *)
{
    calMain->SetDateFormat(1);
    const QString text = calMain->GetStrProperty(40);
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

void TfrmMain::ShowHintInStatusBar()
{
    pnlStatus->SetCaption(QLatin1Char(' ') + Application->Hint());
}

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

int TfrmMain::itemIndex(const QListWidget *list)
{
    const QList<QListWidgetItem *> sel = list->selectedItems();
    return sel.isEmpty() ? -1 : list->row(sel.first());
}

void TfrmMain::clearSelection(QListWidget *list)
{
    m_programmaticSelection = true;
    list->clearSelection();
    list->setCurrentRow(-1);
    m_programmaticSelection = false;
}

void TfrmMain::fillList(QListWidget *list, QStringList texts)
{
    DayView::SortItemTexts(texts);
    m_programmaticSelection = true;
    list->addItems(texts);
    m_programmaticSelection = false;
}

void TfrmMain::setToDoCommandsEnabled(bool on)
{
    for (QToolButton *b : {btnToDoEdit, btnToDoNotes, btnToDoDelete, btnToDoDone})
        b->setEnabled(on);
    for (QAction *a : {mniToDoEdit, mniToDoNotes, mniToDoDelete, mniToDoDone, puiToDoEdit, puiToDoNotes, puiToDoDelete,
                       puiToDoDone})
        a->setEnabled(on);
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

void TfrmMain::ShowSelectedDate()
{
    const TDateTime d = EncodeDate(calMain->Year(), calMain->Month(), calMain->Day());
    pnlDate->SetCaption(FormatLongDate(d));
}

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

void TfrmMain::FillApptList()
{
    m_programmaticSelection = true;
    lstAppts->clear();
    m_programmaticSelection = false;
    QStringList texts;
    try {
        DayView::CollectApptItems(ApptFile, ApptBuffer, SelectedDate + JulianDayOffset, texts);
    } catch (...) {
        fillList(lstAppts, texts);
        throw;
    }
    fillList(lstAppts, texts);
}

void TfrmMain::FillToDoList()
{
    m_programmaticSelection = true;
    lstToDoList->clear();
    m_programmaticSelection = false;
    QStringList texts;
    try {
        DayView::CollectToDoItems(ToDoFile, ToDoBuffer, SelectedDate + JulianDayOffset, texts);
    } catch (...) {
        fillList(lstToDoList, texts);
        throw;
    }
    fillList(lstToDoList, texts);
}

void TfrmMain::btnTodayClick(QObject *)
{
    const QDate today = Clock::Today();
    calMain->SetYear(today.year());
    calMain->SetMonth(today.month());
    calMain->SetDay(today.day());
    ShowSelectedDate();
}

void TfrmMain::lstToDoListClick(QObject *)
{
    lblNumber->clear();
    const int idx = itemIndex(lstToDoList);
    if (idx < 0)
        return;
    setToDoCommandsEnabled(true);
    lblNumber->setText(DayView::RecordNumberText(lstToDoList->item(idx)->text()));
    const int n = StrToInt(lblNumber->text());
    ReadOneRecord(ToDoFile, n, ToDoBuffer);
}

void TfrmMain::lstApptsClick(QObject *)
{
    lblAppts->clear();
    const int idx = itemIndex(lstAppts);
    if (idx < 0)
        return;
    setApptCommandsEnabled(true);
    lblAppts->setText(DayView::RecordNumberText(lstAppts->item(idx)->text()));
    const int n = StrToInt(lblAppts->text());
    ReadOneRecord(ApptFile, n, ApptBuffer);
}

