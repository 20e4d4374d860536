/*
 * Draws each day cell of a month calendar entirely from a stored look, without calling the base
 * class's painting. setLook replaces that look and asks for a repaint, and paintCell reads it
 * afresh for each cell. A cell is built from back to front: background, divider, then for the
 * selected day its highlight, bevel and focus frame, and last the day number. drawBevel serves
 * both the divider styles and the selected day.
 */
#include "platform/CalendarGrid.h"

#include "platform/VbxColor.h"

#include <QAbstractItemView>
#include <QPainter>

void drawBevel(QPainter &painter, const QRect &rect, int size, int style, const QColor &light, const QColor &shadow)
{
    if (style != 1 && style != 2)
        return;
    // Rings from opposite sides must not cross: a 10 by 6 rectangle asked for size 5 gets 3. A
    // size of zero or less draws nothing.
    size = qMin(size, qMin(rect.width(), rect.height()) / 2);
    const QColor &topLeft = style == 1 ? light : shadow;
    const QColor &bottomRight = style == 1 ? shadow : light;
    for (int i = 0; i < size; ++i) {
        const QRect r = rect.adjusted(i, i, -i - 1, -i - 1);
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn second, so this colour wins the two corners both pairs of lines share.
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

CalendarGrid::CalendarGrid(QWidget *parent) : QCalendarWidget(parent)
{
    setGridVisible(false);
}

void CalendarGrid::setLook(const CalendarLook &look)
{
    m_look = look;
    updateCells();
}

void CalendarGrid::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    using VbxColor::toQColor;
    painter->save();
    painter->fillRect(rect, toQColor(m_look.backColor));

    const QColor light = toQColor(m_look.lightColor);
    const QColor shadow = toQColor(m_look.shadowColor);
    // Style 1 draws both lines, 2 only the bottom one, 3 only the right one.
    switch (m_look.dividerStyle) {
    case 1:
    case 2:
    case 3:
        painter->setPen(toQColor(m_look.foreColor));
        if (m_look.dividerStyle != 3)
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (m_look.dividerStyle != 2)
            painter->drawLine(rect.topRight(), rect.bottomRight());
        break;
    case 4:
    case 5:
        // Styles 4 and 5 become bevel styles 1 and 2.
        drawBevel(*painter, rect, 1, m_look.dividerStyle - 3, light, shadow);
        break;
    default:
        break;
    }

    const bool selected = date == selectedDate();
    const bool inMonth = date.year() == yearShown() && date.month() == monthShown();
    // The two-pixel margin keeps the highlight off the divider.
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    QColor text = inMonth ? toQColor(m_look.textColor) : toQColor(-(17 + 1)); // grey text for other months
    if (selected) {
        const QColor back = toQColor(m_look.highBackColor);
        painter->fillRect(inner, back);
        drawBevel(*painter, inner, m_look.bevelSizeDate, m_look.bevelStyleDate, light, shadow);
        text = toQColor(m_look.highColor);
        // Keyboard focus sits on the calendar's inner view, so that is what gets asked.
        QWidget *view = findChild<QAbstractItemView *>();
        if (view && view->hasFocus()) {
            // A frame in the highlight's own colour would vanish, hence the fallback to the text
            // colour.
            QColor focus = toQColor(m_look.focusColor);
            if (focus == back)
                focus = toQColor(m_look.textColor);
            painter->setPen(QPen(focus, 1, Qt::DotLine));
            // drawRect's outline reaches one pixel further right and down, so -2 leaves an even
            // one-pixel gap.
            painter->drawRect(inner.adjusted(1, 1, -2, -2));
        }
    }

    Qt::Alignment align;
    switch (m_look.alignment) {
    case 0: align = Qt::AlignLeft; break;
    case 1: align = Qt::AlignRight; break;
    default: align = Qt::AlignHCenter; break;
    }
    switch (m_look.vAlignment) {
    case 0: align |= Qt::AlignTop; break;
    case 1: align |= Qt::AlignBottom; break;
    default: align |= Qt::AlignVCenter; break;
    }
    painter->setPen(text);
    painter->setFont(font());
    painter->drawText(inner.adjusted(2, 1, -2, -1), int(align), QString::number(date.day()));
    painter->restore();
}
