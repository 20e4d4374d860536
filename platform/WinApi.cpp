#include "platform/WinApi.h"

#include "platform/Application.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFile>
#include <QWidget>
#include <QWindow>
#include <map>
#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif
#include <vector>

namespace {

struct Procedure {
    WindowProcedure proc;
    bool counted = false; // made by the program, not by the model itself
};

struct Window {
    QPointer<QWidget> widget;
    bool hasWidget = false;
    QString title;
    FARPROC proc = 0;
    FARPROC own = 0; // the first procedure, made by the model
    HMENU sysMenu = 0;
    bool alive = true;
};

struct Entry {
    UINT flags = 0;
    UINT id = 0;
    HMENU sub = 0;
    QString text;
};

struct Model {
    std::map<FARPROC, Procedure> procs;
    FARPROC nextProc = 0x10000;
    int limit = -1;
    int live = 0;

    std::map<HWND, Window> windows;
    QHash<QWidget *, HWND> byWidget;
    HWND nextWindow = 0x100;

    std::map<HMENU, std::vector<Entry>> menus;
    HMENU nextMenu = 0x1000;

    quint16 version = 0;
};

Model &model()
{
    static Model m;
    return m;
}

FARPROC makeProc(WindowProcedure proc, bool counted)
{
    Model &m = model();
    if (counted) {
        if (m.limit == 0)
            return 0;
        if (m.limit > 0)
            --m.limit;
        ++m.live;
    }
    const FARPROC p = m.nextProc++;
    m.procs[p] = {std::move(proc), counted};
    return p;
}

Window *window(HWND wnd)
{
    auto it = model().windows.find(wnd);
    if (it == model().windows.end() || !it->second.alive)
        return nullptr;
    return &it->second;
}

std::vector<Entry> *menuOf(HMENU menu)
{
    auto it = model().menus.find(menu);
    return it == model().menus.end() ? nullptr : &it->second;
}

// The entry that carries a command, in the menu or any of its sub-menus.
Entry *findCommand(HMENU menu, UINT id, int depth = 0)
{
    std::vector<Entry> *entries = menuOf(menu);
    if (!entries || depth > 32)
        return nullptr;
    for (Entry &e : *entries) {
        if (e.flags & MF_POPUP) {
            if (Entry *found = findCommand(e.sub, id, depth + 1))
                return found;
        } else if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

Entry *findEntry(HMENU menu, UINT idOrPosition, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        std::vector<Entry> *entries = menuOf(menu);
        if (!entries || idOrPosition >= entries->size())
            return nullptr;
        return &(*entries)[idOrPosition];
    }
    return findCommand(menu, idOrPosition);
}

void append(HMENU menu, UINT flags, UINT id, const QString &text)
{
    AppendMenu(menu, flags, id, text);
}

// The standard entries of a system menu: those of a main window, or, for a window with no
// widget of its own, those of the application window.
void fillStandardEntries(HMENU menu, bool applicationWindow)
{
    const bool newShell = NewShell();
    append(menu, MF_STRING, SC_RESTORE, QStringLiteral("&Restore"));
    if (!applicationWindow || !newShell)
        append(menu, MF_STRING, SC_MOVE, QStringLiteral("&Move"));
    if (!applicationWindow)
        append(menu, MF_STRING, SC_SIZE, QStringLiteral("&Size"));
    append(menu, MF_STRING, SC_MINIMIZE, QStringLiteral("Mi&nimize"));
    if (!applicationWindow)
        append(menu, MF_STRING, SC_MAXIMIZE, QStringLiteral("Ma&ximize"));
    append(menu, MF_SEPARATOR, 0, QString());
    append(menu, MF_STRING, SC_CLOSE, QStringLiteral("&Close\tAlt+F4"));
    if (!newShell) {
        append(menu, MF_SEPARATOR, 0, QString());
        append(menu, MF_STRING, SC_TASKLIST, QStringLiteral("S&witch To...\tCtrl+Esc"));
    }
}

void destroyMenuTree(HMENU menu, int depth = 0)
{
    std::vector<Entry> *entries = menuOf(menu);
    if (!entries || depth > 32)
        return;
    const std::vector<Entry> copy = *entries;
    model().menus.erase(menu);
    for (const Entry &e : copy)
        if (e.flags & MF_POPUP)
            destroyMenuTree(e.sub, depth + 1);
}

// Windows grays the standard entries that do not apply to the window as it stands.
bool standardEntryApplies(QWidget *w, UINT command)
{
    if (!w)
        return true;
    const Qt::WindowStates s = w->windowState();
    const bool minimized = s & Qt::WindowMinimized;
    const bool maximized = s & Qt::WindowMaximized;
    const bool fixedSize = w->minimumSize() == w->maximumSize();
    const Qt::WindowFlags f = w->windowFlags();
    switch (command) {
    case SC_RESTORE:
        return minimized || maximized;
    case SC_MOVE:
        return !maximized;
    case SC_SIZE:
        return !maximized && !minimized && !fixedSize;
    case SC_MINIMIZE:
        return !minimized && (f & Qt::WindowMinimizeButtonHint);
    case SC_MAXIMIZE:
        return !maximized && !fixedSize && (f & Qt::WindowMaximizeButtonHint);
    default:
        return true;
    }
}

void fillPopup(QMenu *popup, HWND wnd, HMENU menu, QWidget *w, int depth)
{
    std::vector<Entry> *entries = menuOf(menu);
    if (!entries || depth > 32)
        return;
    for (const Entry &e : *entries) {
        if (e.flags & MF_SEPARATOR) {
            popup->addSeparator();
            continue;
        }
        QAction *a;
        if (e.flags & MF_POPUP) {
            QMenu *sub = popup->addMenu(e.text);
            fillPopup(sub, wnd, e.sub, w, depth + 1);
            a = sub->menuAction();
        } else {
            a = popup->addAction(e.text);
            const UINT id = e.id;
            QObject::connect(a, &QAction::triggered, a,
                             Handler([wnd, id] { SendMessage(wnd, WM_SYSCOMMAND, WPARAM(id), 0); }));
        }
        if (e.flags & MF_CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        bool enabled = !(e.flags & (MF_GRAYED | MF_DISABLED));
        if (depth == 0 && !(e.flags & MF_POPUP) && e.id >= SC_SIZE)
            enabled = enabled && standardEntryApplies(w, e.id);
        a->setEnabled(enabled);
    }
}

// The system-menu box of Windows 3.x: a grey square with a bar across it.
QIcon systemMenuBoxIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(1, 1, 14, 14, QColor(192, 192, 192));
    p.setPen(QColor(0, 0, 0));
    p.drawRect(1, 1, 13, 13);
    p.fillRect(3, 7, 10, 2, QColor(255, 255, 255));
    p.drawRect(3, 6, 9, 3);
    p.end();
    return QIcon(pm);
}

// Draws a menu bar entry that has an icon by its icon in every state. The style draws the
// entry whose menu is open by its text alone, over the icon: the system-menu box would show
// a cut piece of its name while its menu is open.
class IconEntryStyle : public QProxyStyle {
public:
    // On a fresh instance of the application's own style, which stays the application's.
    IconEntryStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionMenuItem bare = *item; // the entry's ground and frame alone
        bare.text.clear();
        bare.icon = QIcon();
        QProxyStyle::drawControl(element, &bare, painter, widget);
        item->icon.paint(painter, item->rect, Qt::AlignCenter,
                         item->state & State_Enabled ? QIcon::Normal : QIcon::Disabled);
    }
};

// Keeps a main window's system-menu entry out of the way of the menu bar's keyboard walk:
// Alt highlights the first menu after it, as Windows highlights File, and Left reaches it.
// The walk starts with the Alt key itself, also in a window that has not been activated yet,
// where the bar gets no focus to start it.
class MenuBarWalk : public QObject {
public:
    MenuBarWalk(QMenuBar *bar, QAction *entry) : QObject(bar), m_bar(bar), m_entry(entry)
    {
        qApp->installEventFilter(this);
    }
    ~MenuBarWalk() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_bar && !m_passing && event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent *>(event)->reason() == Qt::MenuBarFocusReason) {
            // Let the bar highlight its first entry, then step on to the next.
            m_passing = true;
            QCoreApplication::sendEvent(m_bar, event);
            m_passing = false;
            stepOffEntry();
            return true;
        }
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            auto *w = qobject_cast<QWidget *>(watched);
            if ((key == Qt::Key_Alt || key == Qt::Key_Meta) && w && w->window() == m_bar->window())
                // Once the bar has taken the key and highlighted its first entry.
                QMetaObject::invokeMethod(this, &MenuBarWalk::stepOffEntry, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void stepOffEntry()
    {
        if (m_bar->activeAction() == m_entry && !m_entry->menu()->isVisible()) {
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(m_bar, &right);
        }
    }

    QMenuBar *m_bar;
    QAction *m_entry;
    bool m_passing = false;
};

// Alt+Space on the window, and on a main window the system-menu box as the first entry of
// its menu bar, so that the menu bar's keys reach it where the desktop keeps Alt+Space.
void installOpeners(QWidget *widget, HWND wnd)
{
    auto *keys = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), widget);
    keys->setContext(Qt::WindowShortcut);
    QObject::connect(keys, &QShortcut::activated, widget, [widget, wnd] {
        TrackSystemMenu(wnd, widget->mapToGlobal(QPoint(0, 0)));
    });
    auto *main = qobject_cast<QMainWindow *>(widget);
    auto *bar = main ? qobject_cast<QMenuBar *>(main->menuWidget()) : nullptr;
    if (!bar)
        return;
    auto *box = new QMenu(QStringLiteral("System menu"), bar);
    box->setObjectName(QStringLiteral("sysMenuBox"));
    box->menuAction()->setIcon(systemMenuBoxIcon());
    box->menuAction()->setToolTip(QStringLiteral("System menu (Alt+Space)"));
    bar->insertMenu(bar->actions().value(0), box);
    auto *style = new IconEntryStyle;
    style->setParent(bar);
    bar->setStyle(style);
    // Drawn afresh from the model at each opening. The commands of the last opening are
    // done by then: the window the menu bar belongs to takes no input while one runs.
    QObject::connect(box, &QMenu::aboutToShow, box, [box, wnd] {
        box->clear();
        if (HMENU menu = GetSystemMenu(wnd, false))
            fillPopup(box, wnd, menu, WindowWidget(wnd), 0);
    });
    new MenuBarWalk(bar, box->menuAction());
}

} // namespace

// ---- Procedures --------------------------------------------------------------------

FARPROC MakeProcInstance(WindowProcedure proc)
{
    return makeProc(std::move(proc), true);
}

FARPROC MakeObjectInstance(std::function<void(TMessage &)> method)
{
    return makeProc(
        [method = std::move(method)](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
            TMessage m;
            m.Msg = msg;
            m.WParam = wParam;
            m.LParam = lParam;
            method(m);
            return m.Result;
        },
        true);
}

void FreeObjectInstance(FARPROC instance)
{
    Model &m = model();
    auto it = m.procs.find(instance);
    if (it == m.procs.end())
        return;
    if (it->second.counted)
        --m.live;
    m.procs.erase(it);
}

void SetProcInstanceLimit(int count)
{
    model().limit = count;
}

int LiveProcInstances()
{
    return model().live;
}

LRESULT CallWindowProc(FARPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = model().procs.find(proc);
    if (it == model().procs.end())
        return 0;
    // A copy: the procedure may free itself while it runs.
    const WindowProcedure fn = it->second.proc;
    return fn(wnd, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM)
{
    QWidget *w = WindowWidget(wnd);
    if (!w)
        return 0;
    if (msg == WM_CLOSE) {
        w->close();
        return 0;
    }
    if (msg != WM_SYSCOMMAND)
        return 0;
    switch (wParam & 0xFFF0) {
    case SC_RESTORE:
        w->showNormal();
        w->activateWindow();
        break;
    case SC_MOVE:
        if (QWindow *h = w->windowHandle())
            h->startSystemMove();
        break;
    case SC_SIZE:
        if (QWindow *h = w->windowHandle())
            h->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        break;
    case SC_MINIMIZE:
        w->showMinimized();
        break;
    case SC_MAXIMIZE:
        w->showMaximized();
        break;
    case SC_CLOSE:
        w->close();
        break;
    case SC_TASKLIST:
        // There is no task list; bring the program's main window forward instead.
        if (Application && Application->MainForm) {
            Application->MainForm->raise();
            Application->MainForm->activateWindow();
        }
        break;
    default:
        break;
    }
    return 0;
}

// ---- Windows -----------------------------------------------------------------------

HWND WindowHandle(QWidget *widget)
{
    if (!widget)
        return 0;
    widget = widget->window();
    Model &m = model();
    if (auto it = m.byWidget.constFind(widget); it != m.byWidget.constEnd())
        return *it;
    const HWND wnd = m.nextWindow++;
    Window rec;
    rec.widget = widget;
    rec.hasWidget = true;
    rec.title = widget->windowTitle();
    rec.own = makeProc(DefWindowProc, false);
    rec.proc = rec.own;
    m.windows[wnd] = rec;
    m.byWidget.insert(widget, wnd);
    QObject::connect(widget, &QObject::destroyed, [widget, wnd] {
        model().byWidget.remove(widget);
        DestroyWindow(wnd);
    });
    installOpeners(widget, wnd);
    return wnd;
}

HWND FindWindowHandle(QWidget *widget)
{
    if (!widget)
        return 0;
    return model().byWidget.value(widget->window(), 0);
}

HWND CreateHiddenWindow(const QString &title, WindowProcedure proc)
{
    Model &m = model();
    const HWND wnd = m.nextWindow++;
    Window rec;
    rec.title = title;
    rec.own = makeProc(std::move(proc), false);
    rec.proc = rec.own;
    m.windows[wnd] = rec;
    return wnd;
}

void DestroyWindow(HWND wnd)
{
    Window *w = window(wnd);
    if (!w)
        return;
    w->alive = false;
    if (w->sysMenu)
        destroyMenuTree(w->sysMenu);
    w->sysMenu = 0;
    model().procs.erase(w->own);
    if (w->widget)
        model().byWidget.remove(w->widget.data());
    model().windows.erase(wnd);
}

bool IsWindow(HWND wnd)
{
    return window(wnd) != nullptr;
}

QWidget *WindowWidget(HWND wnd)
{
    Window *w = window(wnd);
    return w ? w->widget.data() : nullptr;
}

LONG GetWindowLong(HWND wnd, int index)
{
    Window *w = window(wnd);
    return w && index == GWL_WNDPROC ? w->proc : 0;
}

LONG SetWindowLong(HWND wnd, int index, LONG value)
{
    Window *w = window(wnd);
    if (!w || index != GWL_WNDPROC)
        return 0;
    const LONG old = w->proc;
    w->proc = value;
    return old;
}

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window *w = window(wnd);
    if (!w)
        return 0;
    return CallWindowProc(w->proc, wnd, msg, wParam, lParam);
}

DWORD GetVersion()
{
    const quint16 v = model().version;
    return v ? v : 0x5F03;
}

void SetVersionForTests(quint16 lowWord)
{
    model().version = lowWord;
}

bool NewShell()
{
    return quint16(GetVersion() & 0xFFFF) >= 0x5F03;
}

// ---- Menus -------------------------------------------------------------------------

HMENU GetSystemMenu(HWND wnd, bool revert)
{
    Window *w = window(wnd);
    if (!w)
        return 0;
    if (revert) {
        if (w->sysMenu)
            destroyMenuTree(w->sysMenu);
        w->sysMenu = 0;
        return 0;
    }
    if (!w->sysMenu) {
        w->sysMenu = CreateMenu();
        fillStandardEntries(w->sysMenu, !w->hasWidget);
    }
    return w->sysMenu;
}

HMENU CreateMenu()
{
    const HMENU h = model().nextMenu++;
    model().menus[h];
    return h;
}

bool DestroyMenu(HMENU menu)
{
    if (!menuOf(menu))
        return false;
    destroyMenuTree(menu);
    return true;
}

bool IsMenu(HMENU menu)
{
    return menuOf(menu) != nullptr;
}

bool AppendMenu(HMENU menu, UINT flags, UINT id, const QString &text)
{
    std::vector<Entry> *entries = menuOf(menu);
    if (!entries || ((flags & MF_POPUP) && (id == menu || !menuOf(id))))
        return false;
    Entry e;
    e.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP)
        e.sub = id;
    else
        e.id = id;
    if (!(flags & MF_SEPARATOR))
        e.text = text;
    entries->push_back(e);
    return true;
}

bool DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        std::vector<Entry> *entries = menuOf(menu);
        if (!entries || position >= entries->size())
            return false;
        const Entry e = (*entries)[position];
        entries->erase(entries->begin() + position);
        if (e.flags & MF_POPUP)
            destroyMenuTree(e.sub);
        return true;
    }
    std::vector<Entry> *entries = menuOf(menu);
    if (!entries)
        return false;
    for (size_t i = 0; i < entries->size(); ++i) {
        if (!((*entries)[i].flags & MF_POPUP) && (*entries)[i].id == position)
            return DeleteMenu(menu, UINT(i), MF_BYPOSITION);
    }
    for (const Entry &e : *entries)
        if ((e.flags & MF_POPUP) && DeleteMenu(e.sub, position, MF_BYCOMMAND))
            return true;
    return false;
}

int CheckMenuItem(HMENU menu, UINT id, UINT flags)
{
    Entry *e = findEntry(menu, id, flags);
    if (!e)
        return -1;
    const int old = int(e->flags & MF_CHECKED);
    e->flags = (e->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

int EnableMenuItem(HMENU menu, UINT id, UINT flags)
{
    Entry *e = findEntry(menu, id, flags);
    if (!e)
        return -1;
    const int old = int(e->flags & (MF_GRAYED | MF_DISABLED));
    e->flags = (e->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

int GetMenuItemCount(HMENU menu)
{
    std::vector<Entry> *entries = menuOf(menu);
    return entries ? int(entries->size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    Entry *e = position < 0 ? nullptr : findEntry(menu, UINT(position), MF_BYPOSITION);
    if (!e || (e->flags & MF_POPUP))
        return 0xFFFFFFFFu;
    return e->id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Entry *e = position < 0 ? nullptr : findEntry(menu, UINT(position), MF_BYPOSITION);
    return e && (e->flags & MF_POPUP) ? e->sub : 0;
}

int GetMenuState(HMENU menu, UINT idOrPosition, UINT flags)
{
    Entry *e = findEntry(menu, idOrPosition, flags);
    return e ? int(e->flags) : -1;
}

QString GetMenuString(HMENU menu, UINT idOrPosition, UINT flags)
{
    Entry *e = findEntry(menu, idOrPosition, flags);
    return e ? e->text : QString();
}

QMenu *SystemMenuPopup(HWND wnd, QWidget *parent)
{
    auto *popup = new QMenu(parent);
    popup->setObjectName(QStringLiteral("systemMenu"));
    if (HMENU menu = GetSystemMenu(wnd, false))
        fillPopup(popup, wnd, menu, WindowWidget(wnd), 0);
    return popup;
}

void TrackSystemMenu(HWND wnd, const QPoint &globalPos)
{
    QWidget *owner = WindowWidget(wnd);
    // A closed menu may still be delivering its command, whose modal box runs an event loop
    // that would carry out a deferred deletion; so the previous menu goes only when the next opens.
    if (owner) {
        for (QMenu *old : owner->findChildren<QMenu *>(QStringLiteral("systemMenu"), Qt::FindDirectChildrenOnly))
            if (!old->isVisible())
                delete old;
    }
    QMenu *popup = SystemMenuPopup(wnd, owner);
    popup->popup(globalPos);
}

// ---- Free system resources ---------------------------------------------------------

namespace {

std::function<quint16(UINT)> &resourcesSource()
{
    static std::function<quint16(UINT)> source;
    return source;
}

quint16 percentFree(double free, double total)
{
    if (total <= 0)
        return 100;
    return quint16(qBound(0.0, free * 100.0 / total, 100.0));
}

quint16 freeMemoryPercent()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return 100;
    double total = 0, available = -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "MemTotal:")
            total = parts[1].toDouble();
        else if (parts[0] == "MemAvailable:")
            available = parts[1].toDouble();
    }
    return available < 0 ? 100 : percentFree(available, total);
}

quint16 freeHandlesPercent()
{
#if defined(Q_OS_UNIX)
    rlimit limit{};
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || !fds.exists())
        return 100;
    const double open = double(fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
    const double total = double(limit.rlim_cur);
    return percentFree(total - open, total);
#else
    return 100;
#endif
}

} // namespace

quint16 GetFreeSystemResources(UINT kind)
{
    if (resourcesSource())
        return resourcesSource()(kind);
    switch (kind) {
    case GFSR_GDIRESOURCES:
        return freeMemoryPercent();
    case GFSR_USERRESOURCES:
        return freeHandlesPercent();
    default:
        return qMin(freeMemoryPercent(), freeHandlesPercent());
    }
}

void SetFreeSystemResourcesSource(std::function<quint16(UINT)> source)
{
    resourcesSource() = std::move(source);
}
