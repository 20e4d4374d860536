#pragma once
// Menu items and pop-up menus in the class library's manner: items with a caption ("-" is a
// separator), a shortcut, check mark, enabled state, sub-items, a unique command number and
// an OnClick; a pop-up menu that a form can take as its own, whose items' shortcuts then
// work anywhere on the form.

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QPoint;
class QWidget;

class TMenuItem : public QAction {
public:
    explicit TMenuItem(QObject *owner = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);
    QKeySequence ShortCut() const { return shortcut(); }
    void SetShortCut(const QKeySequence &key) { setShortcut(key); }
    bool Checked() const { return m_checked; }
    void SetChecked(bool on);
    // The item's own enabled state, which hiding it leaves as it is.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on)
    {
        m_enabled = on;
        setEnabled(on);
    }
    // The item's unique number, which a menu entry made for it reports as its command.
    quint16 Command() const { return m_command; }

    int Count() const { return int(m_items.size()); }
    TMenuItem *Items(int index) const { return m_items.at(index); }
    TMenuItem *Parent() const { return m_parent; }
    void Add(TMenuItem *item);
    void Remove(TMenuItem *item);
    // The item at any depth below this one whose command number is the given one.
    TMenuItem *FindCommand(quint16 command) const;

    // Runs OnClick when the item is enabled.
    virtual void Click();
    std::function<void(QObject *sender)> OnClick;

private:
    QList<TMenuItem *> m_items;
    TMenuItem *m_parent = nullptr;
    quint16 m_command = 0;
    bool m_checked = false;
    bool m_enabled = true;
};

// The text of a shortcut as menus show it, such as "Ctrl+A"; empty for none.
QString ShortCutToText(const QKeySequence &key);

class TPopupMenu : public QObject {
public:
    explicit TPopupMenu(QObject *owner);
    ~TPopupMenu() override;

    // The items; the root item's sub-items are the menu's entries.
    TMenuItem *Items() const { return m_items; }
    // Makes an item with a caption, a handler and a name, appended under a parent item
    // (the root when none is given).
    TMenuItem *AddItem(const QString &name, const QString &caption, std::function<void(QObject *)> onClick = {},
                       TMenuItem *parent = nullptr);

    bool AutoPopup() const { return m_autoPopup; }
    void SetAutoPopup(bool on) { m_autoPopup = on; }
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a) { m_alignment = a; }
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }
    std::function<void(QObject *sender)> OnPopup;

    // Runs once when the owner has been built and all properties and items are set.
    virtual void Loaded() {}
    // Opens the menu at a point on the screen.
    void Popup(const QPoint &globalPos);

private:
    TMenuItem *m_items;
    bool m_autoPopup = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_helpContext = 0;
    QPointer<QMenu> m_shown; // the last menu shown, kept until the next one opens
};

// True for a form: a top-level form of the program (TForm or main window).
bool IsForm(const QObject *object);
// True when the object sits in a form designer (a form marked "Designing").
bool InDesigner(const QObject *object);

// The form's own pop-up menu. A form that takes a pop-up menu opens it on a right click
// while its AutoPopup is on, and offers the keys of its controls to the menu's items as
// shortcuts, before its main menu takes them.
TPopupMenu *FormPopupMenu(const QWidget *form);
void SetFormPopupMenu(QWidget *form, TPopupMenu *menu);
// A control's own pop-up menu, offered a key that reaches the control before the pop-up
// menus of its parents and the form's main menu.
void SetControlPopupMenu(QWidget *control, QMenu *menu);
