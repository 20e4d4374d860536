/*
 * Paints a panel from its stored caption, alignment and two bevel switches, which the setters
 * change before asking for a repaint.
 */
#include "platform/Panel.h"

#include <QPainter>
#include <qdrawutil.h>

TPanel::TPanel(QWidget *parent) : QFrame(parent)
{
    setAutoFillBackground(true);
}

void TPanel::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

void TPanel::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TPanel::SetInnerBevel(bool on)
{
    m_innerBevel = on;
    update();
}

void TPanel::SetOuterBevel(bool on)
{
    m_outerBevel = on;
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    if (m_outerBevel)
        qDrawShadePanel(&p, r, palette(), false, 1);
    // Beside the raised bevel the lowered one moves in by that bevel's one pixel, so neither
    // covers the other; alone it takes the edge.
    if (m_innerBevel)
        qDrawShadePanel(&p, m_outerBevel ? r.adjusted(1, 1, -1, -1) : r, palette(), true, 1);
    if (!m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        // Keeps the text off the bevels: a panel of 100 by 30 leaves 92 by 26.
        const QRect textRect = r.adjusted(4, 2, -4, -2);
        // Captions are drawn as labels are: "&&" shows one ampersand.
        p.drawText(textRect, int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextShowMnemonic,
                   m_caption);
    }
}
