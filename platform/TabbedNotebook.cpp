/*
 * Keeps a tab bar and a stack of pages in step around m_shown, the index of the page really shown.
 * Tab clicks and SetActivePage() both lead to turnTo(), which asks OnChange and then sets the
 * widgets from m_shown. m_turning mutes the tab bar's signal while the code moves the tabs itself.
 */
#include "platform/TabbedNotebook.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

TTabbedNotebook::TTabbedNotebook(QWidget *parent) : QWidget(parent)
{
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("pages"));
    m_stack->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    // The tab bar has moved already; the page turns only when the change is allowed.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_turning)
            turnTo(index);
    });
}

QWidget *TTabbedNotebook::AddPage(const QString &name)
{
    auto *p = new QWidget;
    p->setObjectName(name);
    m_stack->addWidget(p);
    // QTabBar selects the first tab added and signals it; muted, that does not count as a page
    // change.
    m_turning = true;
    m_tabs->addTab(name);
    m_tabs->setCurrentIndex(m_shown);
    m_turning = false;
    return p;
}

QStringList TTabbedNotebook::Pages() const
{
    QStringList out;
    for (int i = 0; i < m_tabs->count(); ++i)
        out << m_tabs->tabText(i);
    return out;
}

int TTabbedNotebook::PageIndex() const
{
    return m_shown;
}

QString TTabbedNotebook::ActivePage() const
{
    // Before the first AddPage() m_shown is 0 but there is no tab, hence the check.
    return m_shown < m_tabs->count() ? m_tabs->tabText(m_shown) : QString();
}

void TTabbedNotebook::SetActivePage(const QString &name)
{
    // Among pages of the same name the first one is found.
    const int index = Pages().indexOf(name);
    if (index < 0 || index == m_shown)
        return;
    turnTo(index);
}

QWidget *TTabbedNotebook::page(int index) const
{
    return m_stack->widget(index);
}

void TTabbedNotebook::turnTo(int index)
{
    if (index == m_shown || index < 0)
        return;
    bool allow = true;
    if (OnChange)
        OnChange(this, index, allow);
    m_turning = true;
    if (allow) {
        m_shown = index;
        m_stack->setCurrentIndex(index);
    }
    // After a refusal m_shown is unchanged, so this moves a clicked tab back to the old page.
    m_tabs->setCurrentIndex(m_shown);
    m_turning = false;
}
