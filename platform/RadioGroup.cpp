#include "platform/RadioGroup.h"

#include "platform/Application.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) { buttonToggled(id, checked); });
    new QGridLayout(this);
}

void TRadioGroup::SetItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void TRadioGroup::SetColumns(int columns)
{
    m_columns = qMax(1, columns);
    rebuild();
}

void TRadioGroup::rebuild()
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    auto *grid = static_cast<QGridLayout *>(layout());
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items.at(i), this);
        b->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
        m_group->addButton(b, i);
        b->installEventFilter(this);
        grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    updateTabStop();
    for (int c = 0; c < m_columns; ++c)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(rows, 1);
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    const int old = ItemIndex();
    if (index < 0 || index >= m_items.size())
        index = -1;
    if (index == old)
        return;
    m_programmatic = true;
    if (index < 0) {
        // An exclusive group keeps one button checked; let go of it for a moment.
        m_group->setExclusive(false);
        m_group->button(old)->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_group->button(index)->setChecked(true);
    }
    m_programmatic = false;
    updateTabStop();
    if (OnClick)
        OnClick(this);
}

QRadioButton *TRadioGroup::Button(int index) const
{
    return static_cast<QRadioButton *>(m_group->button(index));
}

void TRadioGroup::buttonToggled(int, bool checked)
{
    if (checked)
        updateTabStop();
    // A user's choice comes from the event loop: what it raises goes to the default handler.
    if (!checked || m_programmatic || !OnClick)
        return;
    Guarded([this] { OnClick(this); });
}

// Only one button of the group is a tab stop: the chosen one, or the first while none is.
void TRadioGroup::updateTabStop()
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    QAbstractButton *stop = m_group->checkedButton();
    if (!stop && !buttons.isEmpty())
        stop = buttons.first();
    for (QAbstractButton *b : buttons)
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Moves the focus from button `from` to the next usable one `by` steps round, and chooses it.
void TRadioGroup::step(int from, int by)
{
    const int n = int(m_items.size());
    for (int k = 1; k <= n; ++k) {
        QAbstractButton *b = m_group->button(((from + by * k) % n + n) % n);
        if (b && b->isEnabled() && b->isVisibleTo(this)) {
            b->setFocus(by > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            b->setChecked(true);
            return;
        }
    }
}

bool TRadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    const int id = button ? m_group->id(button) : -1;
    if (id >= 0 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                step(id, -1);
                return true;
            case Qt::Key_Down:
            case Qt::Key_Right:
                step(id, 1);
                return true;
            default:
                break;
            }
        }
    } else if (id >= 0 && event->type() == QEvent::FocusOut) {
        // A button takes the tab stop when it gets the focus without being chosen (a press
        // dragged off it); leaving it puts the stop back on the chosen one.
        updateTabStop();
    }
    return QGroupBox::eventFilter(watched, event);
}
