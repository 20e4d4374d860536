#include "platform/RadioGroup.h"

#include "platform/Application.h"

#include <QButtonGroup>
#include <QGridLayout>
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
        grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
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
    if (OnClick)
        OnClick(this);
}

QRadioButton *TRadioGroup::Button(int index) const
{
    return static_cast<QRadioButton *>(m_group->button(index));
}

void TRadioGroup::buttonToggled(int, bool checked)
{
    // A user's choice comes from the event loop: what it raises goes to the default handler.
    if (!checked || m_programmatic || !OnClick)
        return;
    Guarded([this] { OnClick(this); });
}
