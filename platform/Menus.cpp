#include "platform/Menus.h"

#include "platform/Application.h"
#include "platform/Form.h"

#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

// Command numbers stay below the range of the standard system commands (0xF000 on).
constexpr quint16 kLastCommand = 0xEFFF;

QSet<quint16> &commandsInUse()
{
    static QSet<quint16> used;
    return used;
}

quint16 allocateCommand()
{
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
    return 0;
}

void addTree(QMenu *menu, const TMenuItem *item)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem *sub = item->Items(i);
        if (sub->Count() > 0 && sub->Caption() != QLatin1String("-")) {
            QMenu *m = menu->addMenu(sub->Caption());
            m->setEnabled(sub->Enabled());
            addTree(m, sub);
        } else {
            menu->addAction(sub);
        }
    }
}

void addShortcuts(QWidget *form, const TMenuItem *item)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem *sub = item->Items(i);
        sub->setShortcutContext(Qt::WindowShortcut);
        form->addAction(sub);
        addShortcuts(form, sub);
    }
}

void removeShortcuts(QWidget *form, const TMenuItem *item)
{
    for (int i = 0; i < item->Count(); ++i) {
        form->removeAction(item->Items(i));
        removeShortcuts(form, item->Items(i));
    }
}

} // namespace

TMenuItem::TMenuItem(QObject *owner) : QAction(owner), m_command(allocateCommand())
{
    // A shortcut or a choice in a menu clicks the item, unless an item above it is disabled.
    connect(this, &QAction::triggered, this, Handler([this] {
                setChecked(m_checked);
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
    setCheckable(on);
    setChecked(on);
}

void TMenuItem::Add(TMenuItem *item)
{
    if (!item || item == this)
        return;
    if (item->m_parent)
        item->m_parent->Remove(item);
    item->m_parent = this;
    m_items.append(item);
}

void TMenuItem::Remove(TMenuItem *item)
{
    if (item && m_items.removeAll(item))
        item->m_parent = nullptr;
}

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
    if (isEnabled() && OnClick)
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
    if (auto *form = qobject_cast<QWidget *>(parent()); form && FormPopupMenu(form) == this)
        SetFormPopupMenu(form, nullptr);
}

TMenuItem *TPopupMenu::AddItem(const QString &name, const QString &caption, std::function<void(QObject *)> onClick,
                               TMenuItem *parent)
{
    auto *item = new TMenuItem(this);
    item->setObjectName(name);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    (parent ? parent : m_items)->Add(item);
    return item;
}

void TPopupMenu::Popup(const QPoint &globalPos)
{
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
} // namespace

TPopupMenu *FormPopupMenu(const QWidget *form)
{
    return form ? formMenus().value(form).data() : nullptr;
}

void SetFormPopupMenu(QWidget *form, TPopupMenu *menu)
{
    if (!form)
        return;
    if (TPopupMenu *old = FormPopupMenu(form))
        removeShortcuts(form, old->Items());
    if (!menu) {
        formMenus().remove(form);
        form->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    formMenus().insert(form, menu);
    addShortcuts(form, menu->Items());
    form->setContextMenuPolicy(Qt::CustomContextMenu);
    if (form->property("PopupMenuBound").toBool())
        return;
    form->setProperty("PopupMenuBound", true);
    QObject::connect(form, &QObject::destroyed, [form] { formMenus().remove(form); });
    QObject::connect(form, &QWidget::customContextMenuRequested, form, [form](const QPoint &p) {
        if (TPopupMenu *m = FormPopupMenu(form); m && m->AutoPopup())
            m->Popup(form->mapToGlobal(p));
    });
}
