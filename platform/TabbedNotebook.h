#pragma once
// A tabbed notebook: named pages under a row of tabs. Before it turns to another page,
// by a tab or by SetActivePage, it asks OnChange, which may refuse the change.

#include <QStringList>
#include <QWidget>
#include <functional>

class QStackedWidget;
class QTabBar;

class TTabbedNotebook : public QWidget {
public:
    explicit TTabbedNotebook(QWidget *parent = nullptr);

    // Adds a page named by its tab text; returns the page to put controls on.
    QWidget *AddPage(const QString &name);
    QStringList Pages() const;
    int PageIndex() const;
    QString ActivePage() const;
    // Turns to the page of that name; an unknown name or the page shown changes nothing.
    void SetActivePage(const QString &name);
    QWidget *page(int index) const;
    QTabBar *tabBar() const { return m_tabs; }

    // Sender, the new page's index, and whether the change may go ahead (True when called).
    // Bound through Handler, so it never throws.
    std::function<void(QObject *, int, bool &)> OnChange;

private:
    void turnTo(int index);

    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    int m_shown = 0;
    bool m_turning = false;
};
