/*
 * Draws the one menu case the base style handles differently, a disabled item under the highlight,
 * and leaves the rest to that base. styleHint lets such an item become the active one, and
 * drawControl then passes the base an altered copy of its option.
 */
#include "platform/MenuStyle.h"

#include <QApplication>
#include <QStyleOptionMenuItem>

TMenuStyle::TMenuStyle() : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString()) {}

int TMenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returnData) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void TMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item || !(item->state & State_Selected) || (item->state & State_Enabled)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The highlight of an enabled item, with the text of a disabled one.
    QStyleOptionMenuItem lit = *item;
    lit.state |= State_Enabled;
    const QColor grey = item->palette.color(QPalette::Disabled, QPalette::Text);
    lit.palette.setCurrentColorGroup(QPalette::Active);
    // The base style may take the text colour from different roles and from either group, so grey
    // goes into all of them; otherwise the enabled state set above would bring back the normal
    // text colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        lit.palette.setColor(group, QPalette::HighlightedText, grey);
        lit.palette.setColor(group, QPalette::Text, grey);
        lit.palette.setColor(group, QPalette::ButtonText, grey);
        lit.palette.setColor(group, QPalette::WindowText, grey);
    }
    QProxyStyle::drawControl(element, &lit, painter, widget);
}
