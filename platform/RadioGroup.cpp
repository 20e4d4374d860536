#include "platform/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(8, 2, 4, 4);
    m_layout->setSpacing(0);
}

void TRadioGroup::SetItems(const QStringList &items)
{
    for (QRadioButton *b : std::as_const(m_buttons)) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        b->setObjectName(QStringLiteral("%1Item%2").arg(objectName()).arg(i));
        m_group->addButton(b, i);
        m_layout->addWidget(b, 1);
        m_buttons << b;
    }
}

QStringList TRadioGroup::Items() const
{
    QStringList out;
    for (const QRadioButton *b : m_buttons)
        out << b->text();
    return out;
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setChecked(true);
        return;
    }
    // No item: an exclusive group will not uncheck its last button by itself.
    m_group->setExclusive(false);
    for (QRadioButton *b : std::as_const(m_buttons))
        b->setChecked(false);
    m_group->setExclusive(true);
}

QRadioButton *TRadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}
