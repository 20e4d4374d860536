/*
 * Keeps trees of menu items, shows them as pop-up menus and routes shortcut keys to them. An item
 * is itself an action, so a choice in a shown menu triggers the item and ends in its Click. Popup
 * builds a new QMenu from the tree under the root item each time. Two static tables tie widgets to
 * their menus, and the first binding installs an event filter on the application that walks from
 * the control receiving a key up to its window, looking for a menu with an item for it.
 */
#include "platform/Menus.h"

#include "platform/Application.h"
#include "platform/Form.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

// Command numbers stay below the range of the standard system commands (0xF000 on).
constexpr quint16 kLastCommand = 0xEFFF;

// Shared by allocateCommand and the item destructor, which gives the number back. As a local
// static it exists by the first call, even for an item built during static initialisation.
QSet<quint16> &commandsInUse()
{
    static QSet<quint16> used;
    return used;
}

quint16 allocateCommand()
{
    // The search goes on from the last number given, not from the lowest free one: with 5 just
    // freed and next at 9, the new item gets 9. After 0xEFFF it wraps to 1, so 0 is not tried.
    static quint16 next = 1;
    QSet<quint16> &used = commandsInUse();
    for (int tries = 0; tries < kLastCommand; ++tries) {
        const quint16 c = next;
        next = next >= kLastCommand ? 1 : quint16(next + 1);
        if (!used.contains(c)) {
            used.insert(c);
            return c;
        }
    }
    // Every number is taken; 0 stands for no command.
    return 0;
}

void addTree(QMenu *menu, const TMenuItem *item)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem *sub = item->Items(i);
        // An entry with sub-items becomes a submenu that copies caption and enabled state as they
        // are now. Any other entry goes in as the item itself, so later changes to it show in the
        // open menu. A separator's sub-items are left out.
        if (sub->Count() > 0 && sub->Caption() != QLatin1String("-")) {
            QMenu *m = menu->addMenu(sub->Caption());
            m->setEnabled(sub->Enabled());
            addTree(m, sub);
        } else {
            menu->addAction(sub);
        }
    }
}

} // namespace

TMenuItem::TMenuItem(QObject *owner) : QAction(owner), m_command(allocateCommand())
{
    // A shortcut or a choice in a menu clicks the item, unless an item above it is disabled.
    connect(this, &QAction::triggered, this, Handler([this] {
                // Qt toggles a checkable action before it emits triggered; this puts the mark
                // back, so that the program alone changes it through SetChecked.
                setChecked(m_checked);
                // The action knows nothing of the items above it, so a shortcut could otherwise
                // run an entry of a disabled submenu.
                for (TMenuItem *p = m_parent; p; p = p->m_parent)
                    if (!p->Enabled())
                        return;
                Click();
            }));
}

TMenuItem::~TMenuItem()
{
    if (m_parent)
        m_parent->m_items.removeAll(this);
    // Sub-items belong to their QObject owner, not to this item, and may outlive it. A pop-up
    // menu's root was created first and is deleted before its entries, whose destructors would
    // then follow a dangling parent.
    for (TMenuItem *item : std::as_const(m_items))
        item->m_parent = nullptr;
    commandsInUse().remove(m_command);
}

void TMenuItem::SetCaption(const QString &caption)
{
    setText(caption);
    setSeparator(caption == QLatin1String("-"));
}

void TMenuItem::SetChecked(bool on)
{
    m_checked = on;
    // An unchecked item is not checkable either, so choosing it toggles nothing.
    setCheckable(on);
    setChecked(on);
}

void TMenuItem::Add(TMenuItem *item)
{
    if (!item || item == this)
        return;
    // An item has one parent at a time; adding it again under the same parent moves it to the end.
    if (item->m_parent)
        item->m_parent->Remove(item);
    item->m_parent = this;
    m_items.append(item);
}

void TMenuItem::Remove(TMenuItem *item)
{
    // The back pointer is cleared only if the item really was in this list, so another parent's
    // item stays untouched.
    if (item && m_items.removeAll(item))
        item->m_parent = nullptr;
}

// Searches depth first, each item before its sub-items; this item itself is not compared.
TMenuItem *TMenuItem::FindCommand(quint16 command) const
{
    for (TMenuItem *item : m_items) {
        if (item->Command() == command)
            return item;
        if (TMenuItem *found = item->FindCommand(command))
            return found;
    }
    return nullptr;
}

void TMenuItem::Click()
{
    // Looks at the item's own state alone; the triggered handler and clickableItem check the items
    // above it.
    if (Enabled() && OnClick)
        OnClick(this);
}

QString ShortCutToText(const QKeySequence &key)
{
    return key.toString(QKeySequence::PortableText);
}

TPopupMenu::TPopupMenu(QObject *owner) : QObject(owner), m_items(new TMenuItem(this))
{
}

TPopupMenu::~TPopupMenu()
{
    // A menu that has since been replaced on the form must not remove its successor's binding.
    if (auto *form = qobject_cast<QWidget *>(parent()); form && FormPopupMenu(form) == this)
        SetFormPopupMenu(form, nullptr);
}

TMenuItem *TPopupMenu::AddItem(const QString &name, const QString &caption, std::function<void(QObject *)> onClick,
                               TMenuItem *parent)
{
    // The pop-up menu owns the item even when it goes under another item, so both live until the
    // menu is deleted.
    auto *item = new TMenuItem(this);
    item->setObjectName(name);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    (parent ? parent : m_items)->Add(item);
    return item;
}

void TPopupMenu::Popup(const QPoint &globalPos)
{
    // Runs before the tree is read, so items the handler adds, hides or disables appear that way
    // in this opening.
    if (OnPopup)
        OnPopup(this);
    // A closed menu may still be delivering its command, whose modal box runs an event loop;
    // so the previous menu goes only when the next one opens.
    delete m_shown.data();
    auto *menu = new QMenu(qobject_cast<QWidget *>(parent()));
    addTree(menu, m_items);
    m_shown = menu;
    menu->popup(globalPos);
}

bool IsForm(const QObject *object)
{
    return qobject_cast<const TForm *>(object) || qobject_cast<const QMainWindow *>(object);
}

bool InDesigner(const QObject *object)
{
    // The search starts at the object itself; an object without the property reads as false, and
    // so does a null object.
    for (const QObject *o = object; o; o = o->parent())
        if (o->property("Designing").toBool())
            return true;
    return false;
}

namespace {
QHash<const QWidget *, QPointer<TPopupMenu>> &formMenus()
{
    static QHash<const QWidget *, QPointer<TPopupMenu>> menus;
    return menus;
}

QHash<const QWidget *, QPointer<QMenu>> &controlMenus()
{
    static QHash<const QWidget *, QPointer<QMenu>> menus;
    return menus;
}

// The item of a menu's tree whose shortcut is the key, when it and the items above it are
// enabled; hidden items count.
TMenuItem *clickableItem(const TMenuItem *parent, const QKeySequence &key)
{
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem *item = parent->Items(i);
        // Skipping a disabled item skips everything below it too.
        if (!item->Enabled())
            continue;
        if (!item->ShortCut().isEmpty() && item->ShortCut() == key)
            return item;
        if (TMenuItem *found = clickableItem(item, key))
            return found;
    }
    return nullptr;
}

QAction *clickableAction(const QMenu *menu, const QKeySequence &key)
{
    for (QAction *a : menu->actions()) {
        if (!a->isEnabled())
            continue;
        // An entry with a submenu is searched but not matched by its own shortcut, unlike in
        // clickableItem.
        if (QMenu *sub = a->menu()) {
            if (QAction *found = clickableAction(sub, key))
                return found;
        } else if (!a->shortcut().isEmpty() && a->shortcut() == key) {
            return a;
        }
    }
    return nullptr;
}

// Offers each key that reaches a control first to the pop-up menu of that control, then to
// those of its parents in turn up to the form's own; the first that has an item for it runs
// that item. A key no pop-up menu claims goes on to the form's main menu.
class ShortCutRouter : public QObject {
public:
    static void ensureInstalled()
    {
        // The router is a child of the application and dies with it; the QPointer then turns null,
        // so a later application object gets a new one.
        static QPointer<ShortCutRouter> router;
        if (!router && qApp) {
            router = new ShortCutRouter(qApp);
            qApp->installEventFilter(router);
        }
    }

protected:
    explicit ShortCutRouter(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto *control = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        if (!control || key->key() == Qt::Key_unknown || key->key() == 0 || isModifier(key->key()))
            return false;
        // The keypad flag is dropped so that Ctrl+5 on the number pad equals the shortcut Ctrl+5.
        const QKeySequence sequence(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        for (QWidget *c = control; c; c = c->parentWidget()) {
            if (TPopupMenu *menu = FormPopupMenu(c)) {
                if (TMenuItem *item = clickableItem(menu->Items(), sequence))
                    return claim(key, [item] { item->Click(); });
            } else if (QMenu *menu = controlMenus().value(c)) {
                if (QAction *action = clickableAction(menu, sequence))
                    return claim(key, [action] { action->trigger(); });
            }
            // The window's own menu has been asked by now; a dialog's keys do not go on to the
            // window that owns it.
            if (c->isWindow())
                break;
        }
        return false;
    }

private:
    static bool isModifier(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
               key == Qt::Key_AltGr;
    }

    // The override keeps the key from the window-wide shortcuts (the main menu's); the key
    // press that follows runs the item.
    template <class Run>
    static bool claim(QKeyEvent *key, Run run)
    {
        key->accept();
        // A held key is still swallowed on each repeat but runs the item once.
        if (key->type() == QEvent::KeyPress && !key->isAutoRepeat())
            Guarded(run);
        return true;
    }
};
} // namespace

TPopupMenu *FormPopupMenu(const QWidget *form)
{
    return form ? formMenus().value(form).data() : nullptr;
}

void SetFormPopupMenu(QWidget *form, TPopupMenu *menu)
{
    if (!form)
        return;
    if (!menu) {
        formMenus().remove(form);
        form->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    ShortCutRouter::ensureInstalled();
    formMenus().insert(form, menu);
    form->setContextMenuPolicy(Qt::CustomContextMenu);
    // A second connection would open the menu twice for one right click. The mark outlasts the
    // removal of a menu, and the handler looks up the current menu when it runs, so replacing one
    // needs no new connection.
    if (form->property("PopupMenuBound").toBool())
        return;
    form->setProperty("PopupMenuBound", true);
    // The table is keyed by address; a stale entry could pass its menu to a new widget created at
    // the same place.
    QObject::connect(form, &QObject::destroyed, [form] { formMenus().remove(form); });
    QObject::connect(form, &QWidget::customContextMenuRequested, form, [form](const QPoint &p) {
        if (TPopupMenu *m = FormPopupMenu(form); m && m->AutoPopup())
            m->Popup(form->mapToGlobal(p));
    });
}

void SetControlPopupMenu(QWidget *control, QMenu *menu)
{
    if (!control)
        return;
    if (!menu) {
        controlMenus().remove(control);
        return;
    }
    ShortCutRouter::ensureInstalled();
    // After a removal the control counts as unknown and is connected again; the extra handler
    // merely removes a key that is already gone.
    const bool known = controlMenus().contains(control);
    controlMenus().insert(control, menu);
    if (!known)
        QObject::connect(control, &QObject::destroyed, [control] { controlMenus().remove(control); });
}
