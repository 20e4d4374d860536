/*
 * Adds a component's menu items to two system menus, the owner form's and the application
 * window's, and runs an item's click when its entry is chosen. The constructor counts the
 * instance, fetches both menu handles and puts a hook in front of both window procedures; Loaded
 * then appends the entries and removes unwanted standard ones. A WM_SYSCOMMAND to either window
 * passes through its hook, which looks up the item by command and then calls the previous
 * procedure. Destruction gives the count back and takes the hooks out where the chain allows it.
 */
#include "components/Sysmenu.h"

#include "platform/Application.h"

#include <QWidget>

namespace {

qint16 InstanceCount = 0;

// The longest text one entry can take.
constexpr int kEntryTextLength = 51;

// Runs while the base class is being initialised. A throw from here leaves no TSystemMenu to
// destroy, so release will not run and both refusals must take back their own increment.
QObject *admit(QObject *owner)
{
    ++InstanceCount;
    if (!owner || !IsForm(owner)) {
        --InstanceCount;
        throw TNonFormOwnerError(QStringLiteral("A form must be the owner"));
    }
    // The count covers the whole program, not one form: a second instance raises it from 1 to 2,
    // is put back to 1 and is refused, whichever form owns it.
    if (InstanceCount > 1) {
        --InstanceCount;
        throw TDuplicationError(QStringLiteral("Only 1 system menu per form"));
    }
    return owner;
}

} // namespace

// One window's hook: our procedure, the one it replaced, and the object it calls.
struct TSystemMenu::Hook {
    HWND wnd = 0;
    FARPROC newProc = 0;
    FARPROC oldProc = 0;
    // Null once the component has gone while its procedure had to stay in the chain; the procedure
    // then just forwards.
    TSystemMenu *self = nullptr;
    void (TSystemMenu::*method)(TMessage &) = nullptr;
};

TSystemMenu::TSystemMenu(QObject *owner) : TPopupMenu(admit(owner))
{
    // In the designer nothing is hooked and the handles stay 0, but the instance still counts, so
    // release lowers the count before it looks at this flag.
    m_designing = InDesigner(owner);
    if (m_designing)
        return;
    // A constructor that throws gets no destructor call. Without this catch, a failure at the
    // second hook would leave the first one pointing at a dead object and the count at 1.
    try {
        auto *form = static_cast<QWidget *>(owner);
        m_formHandle = WindowHandle(form);
        m_appHandle = Application ? Application->Handle() : 0;
        m_formSysMenu = GetSystemMenu(m_formHandle, false);
        m_appSysMenu = GetSystemMenu(m_appHandle, false);
        hook(m_formHandle, m_formHook, &TSystemMenu::FormWindowProc);
        hook(m_appHandle, m_appHook, &TSystemMenu::AppWindowProc);
    } catch (...) {
        release();
        throw;
    }
}

TSystemMenu::~TSystemMenu()
{
    release();
}

void TSystemMenu::release()
{
    --InstanceCount;
    if (m_designing)
        return;
    unhook(m_formHook);
    unhook(m_appHook);
}

void TSystemMenu::hook(HWND wnd, std::shared_ptr<Hook> &hook, void (TSystemMenu::*method)(TMessage &))
{
    auto h = std::make_shared<Hook>();
    h->wnd = wnd;
    h->self = this;
    h->method = method;
    h->oldProc = GetWindowLong(wnd, GWL_WNDPROC);
    // The instance holds the hook, so a hook that must stay in a chain outlives this object.
    h->newProc = MakeObjectInstance([h](TMessage &m) {
        if (h->self)
            (h->self->*h->method)(m);
        else
            m.Result = CallWindowProc(h->oldProc, h->wnd, m.Msg, m.WParam, m.LParam);
    });
    // Thrown before the member or the window is changed, so release finds an empty pointer for
    // this window and skips it.
    if (!h->newProc)
        throw EOutOfResources(QStringLiteral("Resources Exhausted"));
    // Stored before the procedure goes live, because FormWindowProc and AppWindowProc read the
    // hook from the member as soon as a message arrives.
    hook = h;
    SetWindowLong(wnd, GWL_WNDPROC, h->newProc);
}

void TSystemMenu::unhook(std::shared_ptr<Hook> &hook)
{
    if (!hook)
        return;
    if (!IsWindow(hook->wnd) || GetWindowLong(hook->wnd, GWL_WNDPROC) == hook->newProc) {
        SetWindowLong(hook->wnd, GWL_WNDPROC, hook->oldProc);
        FreeObjectInstance(hook->newProc);
    } else {
        // A procedure put in later calls ours as its old one: putting our old one back would cut
        // it out of the chain and leave it calling a freed procedure. Ours stays in the chain,
        // passing every message on unchanged, until the window goes.
        hook->self = nullptr;
    }
    // Drops this object's share. A procedure left in the chain holds its own copy of the pointer,
    // which keeps the Hook alive.
    hook.reset();
}

void TSystemMenu::handleSysCommand(const TMessage &message)
{
    if (message.Msg != WM_SYSCOMMAND)
        return;
    if (TMenuItem *item = Items()->FindCommand(message.WParam))
        item->Click();
}

void TSystemMenu::FormWindowProc(TMessage &message)
{
    // Taken first: the handler may destroy this object.
    const std::shared_ptr<Hook> h = m_formHook;
    handleSysCommand(message);
    // Uses the local copy, not the member, and forwards the message even when an item has handled
    // it.
    message.Result = CallWindowProc(h->oldProc, h->wnd, message.Msg, message.WParam, message.LParam);
}

void TSystemMenu::AppWindowProc(TMessage &message)
{
    const std::shared_ptr<Hook> h = m_appHook;
    handleSysCommand(message);
    message.Result = CallWindowProc(h->oldProc, h->wnd, message.Msg, message.WParam, message.LParam);
}

qint16 TSystemMenu::GetCreateCount()
{
    return InstanceCount;
}

void TSystemMenu::SetCreateCountValue(qint16 value)
{
    InstanceCount = value;
}

// ---- Building the system menus ----------------------------------------------------

void TSystemMenu::appendItem(HMENU formMenu, HMENU appMenu, TMenuItem *item)
{
    const QString caption = item->Caption();
    // A caption of "-" wins over children: such an item becomes a plain separator and its
    // sub-items are not appended.
    const bool separator = caption == QLatin1String("-");
    const bool popup = !separator && item->Count() > 0;
    UINT flags = MF_STRING;
    UINT formId = item->Command();
    UINT appId = item->Command();
    if (separator) {
        flags = MF_SEPARATOR;
    } else if (popup) {
        flags = MF_POPUP;
        // A menu handle takes the place of the command here, and the two system menus need a
        // submenu of their own each.
        formId = CreateMenu();
        appId = CreateMenu();
    }
    // The cut falls on the joined text, so a long caption eats into the shortcut: 48 characters
    // and the tab leave room for 2 more.
    const QString formText = (caption + QLatin1Char('\t') + ShortCutToText(item->ShortCut())).left(kEntryTextLength);
    AppendMenu(formMenu, flags, formId, formText);
    AppendMenu(appMenu, flags, appId, caption.left(kEntryTextLength));
    if (popup)
        appendSubItems(formId, appId, item);
}

void TSystemMenu::appendSubItems(HMENU formMenu, HMENU appMenu, TMenuItem *item)
{
    for (int i = 0; i < item->Count(); ++i)
        appendItem(formMenu, appMenu, item->Items(i));
}

void TSystemMenu::Loaded()
{
    TPopupMenu::Loaded();
    SetAutoPopup(false);
    if (m_designing)
        return;
    TMenuItem *root = Items();
    for (int i = 0; i < root->Count(); ++i) {
        appendItem(m_formSysMenu, m_appSysMenu, root->Items(i));
        SynchronizeMenus();
    }

    // From the bottom of the standard entries upward, so each position is still the one of
    // the standard layout.
    const bool newShell = NewShell();
    // Positions must be listed from high to low. Deleting 7 first would move the entry at 8 up to
    // 7, and the next deletion would hit the wrong one.
    auto remove = [](HMENU menu, std::initializer_list<UINT> positions) {
        for (UINT p : positions)
            DeleteMenu(menu, p, MF_BYPOSITION);
    };
    if (!m_sysSwitchTo && !newShell) {
        remove(m_formSysMenu, {8, 7});
        remove(m_appSysMenu, {6, 5});
    }
    // The application menu is shorter under the new shell, so this pair sits at 3 and 2 there
    // instead of 4 and 3.
    if (!m_sysClose) {
        remove(m_formSysMenu, {6, 5});
        if (newShell)
            remove(m_appSysMenu, {3, 2});
        else
            remove(m_appSysMenu, {4, 3});
    }
    if (!m_sysMaximize)
        remove(m_formSysMenu, {4});
    if (!m_sysMinimize) {
        remove(m_formSysMenu, {3});
        remove(m_appSysMenu, {UINT(newShell ? 1 : 2)});
    }
    if (!m_sysSize)
        remove(m_formSysMenu, {2});
    if (!m_sysMove) {
        remove(m_formSysMenu, {1});
        if (!newShell)
            remove(m_appSysMenu, {1});
    }
    if (!m_sysRestore) {
        remove(m_formSysMenu, {0});
        remove(m_appSysMenu, {0});
    }

    auto *form = static_cast<QWidget *>(parent());
    if (!FormPopupMenu(form))
        SetFormPopupMenu(form, this);
}

void TSystemMenu::synchronizeItem(TMenuItem *item)
{
    const UINT check = item->Checked() ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(m_formSysMenu, item->Command(), MF_BYCOMMAND | check);
    CheckMenuItem(m_appSysMenu, item->Command(), MF_BYCOMMAND | check);
    const UINT enable = item->Enabled() ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(m_formSysMenu, item->Command(), MF_BYCOMMAND | enable);
    EnableMenuItem(m_appSysMenu, item->Command(), MF_BYCOMMAND | enable);
}

void TSystemMenu::synchronizeSubItems(TMenuItem *item)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem *sub = item->Items(i);
        synchronizeItem(sub);
        if (sub->Count() > 0)
            synchronizeSubItems(sub);
    }
}

void TSystemMenu::SynchronizeMenus()
{
    m_formSysMenu = GetSystemMenu(m_formHandle, false);
    m_appSysMenu = GetSystemMenu(m_appHandle, false);
    TMenuItem *root = Items();
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem *item = root->Items(i);
        synchronizeItem(item);
        if (item->Count() > 0)
            synchronizeSubItems(item);
    }
}
