/*
 * Draws the button pictures in code and hands them out as icons. Glyph fills a cached icon from
 * GlyphPixmap, which has normalImage paint the picture through drawKind and, for the disabled
 * look, passes the result through embossedImage. Shapes are given in units of a 16 x 16 grid and
 * scaled to the wanted pixel size, and later shapes cover earlier ones, so the order of the
 * drawing calls is part of each picture. The icon cache is shared and unlocked, and pixmaps need a
 * living GUI application, so icons are to be asked for on the GUI thread after it has been
 * created.
 */
#include "app/Glyphs.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <array>

namespace {

// The sixteen-colour palette the pictures keep to.
const QColor Black(0, 0, 0);
const QColor Maroon(128, 0, 0);
const QColor Olive(128, 128, 0);
const QColor Navy(0, 0, 128);
const QColor Grey(128, 128, 128);
const QColor Silver(192, 192, 192);
const QColor Red(255, 0, 0);
const QColor Lime(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);
const QColor Brown(160, 96, 32);
const QColor PaleYellow(255, 255, 160);

// All pictures are drawn on a 16 x 16 grid; a 1-unit line sits on a pixel's centre.
QPen ink(const QColor &color, qreal width = 1.0)
{
    QPen pen(color, width);
    // The square cap lengthens a stroke by half its width at each end, so a 1-unit line from x 5
    // to 9 covers 4.5 to 9.5. The miter join keeps the corners of boxes sharp.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPen roundInk(const QColor &color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A y on a half keeps the line within one grid row: 5.5 covers 5 to 6. The pen stays set to this
// colour afterwards, while the brush is untouched.
void hline(QPainter &p, qreal x1, qreal x2, qreal y, const QColor &color)
{
    p.setPen(ink(color));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
}

// The outline is centred on the edges of r, so a box at 1.5 that is 13 wide covers 1 to 15. Pen
// and brush stay changed, which is why callers set NoPen again before their next plain fill.
void box(QPainter &p, const QRectF &r, const QColor &fill, const QColor &outline = Black)
{
    p.setPen(ink(outline));
    p.setBrush(fill);
    p.drawRect(r);
}

// A sheet with its top right corner folded over.
void sheet(QPainter &p, qreal l, qreal t, qreal r, qreal b, qreal fold = 3)
{
    p.setPen(ink(Black));
    p.setBrush(White);
    // With a fold of 3, a sheet from (1.5, 2.5) to (11.5, 15.5) leaves its top edge at x 8.5 and
    // meets its right edge at y 5.5; the silver triangle then fills the inner side of that cut.
    p.drawPolygon(QPolygonF({ { l, t }, { r - fold, t }, { r, t + fold }, { r, b }, { l, b } }));
    p.setBrush(Silver);
    p.drawPolygon(QPolygonF({ { r - fold, t }, { r - fold, t + fold }, { r, t + fold } }));
}

// A thick stroke with a black edge: the edge first, the colour over it.
void outlinedStrokes(QPainter &p, const QList<QPolygonF> &strokes, const QColor &color, qreal width)
{
    p.setBrush(Qt::NoBrush);
    // The extra 1.6 leaves 0.8 of black on either side of the colour. All edges are drawn before
    // any colour, so where two strokes cross, as in the delete picture, the edge of one does not
    // cut through the colour of the other.
    p.setPen(roundInk(Black, width + 1.6));
    for (const QPolygonF &s : strokes)
        p.drawPolyline(s);
    p.setPen(roundInk(color, width));
    for (const QPolygonF &s : strokes)
        p.drawPolyline(s);
}

// A pencil lying from lower left (its point) to upper right.
void pencil(QPainter &p, QPointF tip, qreal length, qreal width)
{
    p.save();
    // With the origin at the tip and the axes turned, the pencil is drawn simply along the x axis.
    // As y grows downward, -45 degrees points that axis to the upper right.
    p.translate(tip);
    p.rotate(-45);
    const qreal h = width / 2;
    const qreal point = width * 0.9;
    p.setPen(ink(Black, 0.8));
    p.setBrush(QColor(255, 224, 160));
    p.drawPolygon(QPolygonF({ { 0, 0 }, { point, -h }, { point, h } }));
    p.setBrush(Yellow);
    // The last 2.6 units are kept for the band and the eraser, so length must exceed point + 2.6.
    // For length 13 and width 3.6 the tip ends at 3.24, the body at 10.4, the band at 11.6 and the
    // eraser at 13.
    p.drawRect(QRectF(point, -h, length - point - 2.6, width));
    p.setBrush(Silver);
    p.drawRect(QRectF(length - 2.6, -h, 1.2, width));
    p.setBrush(QColor(255, 128, 160));
    p.drawRect(QRectF(length - 1.4, -h, 1.4, width));
    p.setPen(Qt::NoPen);
    p.setBrush(Black);
    // Both coordinates are scaled by 0.4, so the lead's sides lie exactly along those of the
    // wooden tip.
    p.drawPolygon(QPolygonF({ { 0, 0 }, { point * 0.4, -h * 0.4 }, { point * 0.4, h * 0.4 } }));
    // Undoes the turn and shift, without which anything drawn later would land askew; pen and
    // brush come back too.
    p.restore();
}

void printer(QPainter &p)
{
    // body
    p.setPen(ink(Black));
    p.setBrush(Silver);
    p.drawPolygon(QPolygonF({ { 2.5, 7.5 }, { 13.5, 7.5 }, { 15.5, 9.5 }, { 15.5, 13.5 }, { 0.5, 13.5 }, { 0.5, 9.5 } }));
    hline(p, 1, 15, 9.5, Grey);
    p.setPen(Qt::NoPen);
    p.setBrush(Lime);
    p.drawRect(QRectF(12, 11, 2, 1));
    // The printed page starts on the body's front and hangs 2 units below its lower edge at 13.5,
    // so it has to follow the body.
    box(p, QRectF(3.5, 11.5, 7, 4), White);
    hline(p, 5, 9, 13.5, Grey);
}

// Squares of 1 unit with gaps of 1, so a grid takes 2 * cols - 1 units across: six columns from x
// 3 end at 14.
void calendarGrid(QPainter &p, qreal left, qreal top, int cols, int rows)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Grey);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            p.drawRect(QRectF(left + 2 * c, top + 2 * r, 1, 1));
}

// Shutter and label follow the size of the disk, so the same drawing serves the full-size Save
// picture and the smaller Save As one. The cut corner, the slot's width and the label's margin are
// fixed in grid units.
void floppy(QPainter &p, qreal l, qreal t, qreal r, qreal b)
{
    p.setPen(ink(Black));
    p.setBrush(Navy);
    p.drawPolygon(QPolygonF({ { l, t }, { r - 1.5, t }, { r, t + 1.5 }, { r, b }, { l, b } }));
    const qreal w = r - l;
    // shutter with its slot
    box(p, QRectF(l + w * 0.25, t, w * 0.5, (b - t) * 0.35), Silver);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRect(QRectF(l + w * 0.55, t + 1, 1.5, (b - t) * 0.35 - 1.5));
    // label
    box(p, QRectF(l + 1.5, t + (b - t) * 0.55, w - 3, (b - t) * 0.45), White);
    hline(p, l + 3, r - 3, t + (b - t) * 0.55 + 2, Grey);
}

void drawToday(QPainter &p)
{
    box(p, QRectF(1.5, 2.5, 13, 12), White);
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawRect(QRectF(2, 3, 12, 3));
    p.setPen(ink(Black));
    p.drawLine(QPointF(2, 5.5), QPointF(14, 5.5));
    // binder rings
    p.setPen(ink(Grey));
    p.drawLine(QPointF(4.5, 1.5), QPointF(4.5, 3.5));
    p.drawLine(QPointF(11.5, 1.5), QPointF(11.5, 3.5));
    calendarGrid(p, 3, 7, 6, 4);
    // today's day, picked out
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    // Drawn after the grid, this block from (8, 9) to (11, 12) hides the grey squares at (9, 9)
    // and (9, 11); the yellow square sits at its centre.
    p.drawRect(QRectF(8, 9, 3, 3));
    p.setBrush(Yellow);
    p.drawRect(QRectF(9, 10, 1, 1));
}

void drawJournal(QPainter &p)
{
    // page edges under and beside the cover
    p.setPen(ink(Black));
    p.setBrush(White);
    p.drawPolygon(QPolygonF({ { 4.5, 2.5 }, { 14.5, 2.5 }, { 14.5, 14.5 }, { 4.5, 14.5 } }));
    hline(p, 13.5, 13.5, 4, Grey);
    p.setPen(ink(Grey));
    p.drawLine(QPointF(13.5, 4), QPointF(13.5, 13));
    // cover
    p.setPen(ink(Black));
    p.setBrush(Maroon);
    // With its outline the cover reaches x 13 and y 14, while the pages reach 15 both ways, so
    // they show only as a strip on the right and below.
    p.drawRect(QRectF(2.5, 1.5, 10, 12));
    // spine
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 0, 0));
    p.drawRect(QRectF(3, 2, 2, 11));
    // title label
    box(p, QRectF(6.5, 4.5, 5, 3), Yellow);
    hline(p, 8, 10, 6, Olive);
}

void drawExit(QPainter &p)
{
    // doorway, dark inside
    box(p, QRectF(2.5, 1.5, 8, 13), Black);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRect(QRectF(3, 2, 7, 12));
    // the door, swung open towards us
    p.setPen(ink(Black));
    p.setBrush(Brown);
    // The door hangs on the left edge of the doorway. Its free edge at x 7.5 sits 2 units lower at
    // the top and 1 lower at the foot, which gives the depth, and the dark opening stays visible
    // to its right.
    p.drawPolygon(QPolygonF({ { 2.5, 1.5 }, { 7.5, 3.5 }, { 7.5, 15.5 }, { 2.5, 14.5 } }));
    p.setPen(Qt::NoPen);
    p.setBrush(Yellow);
    p.drawRect(QRectF(5.5, 8.5, 1, 1.5));
    // the way out
    p.setPen(ink(Black));
    p.setBrush(Lime);
    p.drawPolygon(QPolygonF({ { 8.5, 6.5 }, { 11.5, 6.5 }, { 11.5, 4 }, { 15.5, 8 }, { 11.5, 12 }, { 11.5, 9.5 }, { 8.5, 9.5 } }));
}

void drawCalPrint(QPainter &p)
{
    box(p, QRectF(3.5, 0.5, 9, 8), White);
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawRect(QRectF(4, 1, 8, 2));
    calendarGrid(p, 5, 4, 4, 2);
    // The printer goes on last: its body begins at y 7.5 and covers the foot of the page, which
    // ends at 8.5, so the page seems to stand in it.
    printer(p);
}

void drawPrint(QPainter &p)
{
    box(p, QRectF(3.5, 0.5, 9, 8), White);
    hline(p, 5, 11, 2.5, Black);
    hline(p, 5, 11, 4.5, Black);
    hline(p, 5, 9, 6.5, Black);
    printer(p);
}

void drawNew(QPainter &p)
{
    sheet(p, 1.5, 2.5, 11.5, 15.5, 3);
    // a sparkle over the corner
    const QPointF c(11.5, 4.5);
    QPolygonF star;
    for (int i = 0; i < 8; ++i) {
        const qreal r = (i % 2 == 0) ? 4.2 : 1.4;
        // Subtracting 90 degrees puts the first point straight up, as y grows downward. Points
        // alternate between the long and short radius: i = 0 gives (11.5, 0.3), i = 1 about (12.5,
        // 3.5), i = 2 (15.7, 4.5).
        const qreal a = qDegreesToRadians(i * 45.0 - 90.0);
        star << c + QPointF(r * qCos(a), r * qSin(a));
    }
    p.setPen(ink(Olive, 0.8));
    p.setBrush(Yellow);
    p.drawPolygon(star);
}

void drawEdit(QPainter &p)
{
    sheet(p, 1.5, 1.5, 11.5, 14.5, 3);
    hline(p, 3, 7, 5.5, Grey);
    hline(p, 3, 9, 7.5, Grey);
    hline(p, 3, 6, 9.5, Grey);
    // At 45 degrees a length of 13 goes about 9.2 across and up, so the pencil ends near (13.7,
    // 4.8), beyond the sheet's right edge.
    pencil(p, QPointF(4.5, 14), 13, 3.6);
}

void drawDelete(QPainter &p)
{
    outlinedStrokes(p, { QPolygonF({ { 3.5, 3.5 }, { 12.5, 12.5 } }), QPolygonF({ { 12.5, 3.5 }, { 3.5, 12.5 } }) }, Red, 2.6);
}

void drawNotes(QPainter &p)
{
    box(p, QRectF(2.5, 2.5, 11, 12), PaleYellow);
    // Steps of 2 from 5.5 are exact in floating point, so there are five rules, the last at 13.5.
    for (qreal y = 5.5; y < 14; y += 2)
        hline(p, 4, 12, y, Blue);
    // spiral binding
    p.setPen(ink(Black));
    // Four rings, at x 4.5, 7, 9.5 and 12, each crossing the pad's top edge at y 2.5.
    for (qreal x = 4.5; x < 13; x += 2.5)
        p.drawLine(QPointF(x, 1), QPointF(x, 3.5));
}

void drawDone(QPainter &p)
{
    outlinedStrokes(p, { QPolygonF({ { 2.8, 8.5 }, { 6.2, 12.2 }, { 13.2, 3.5 } }) }, QColor(0, 192, 0), 2.6);
}

void drawSave(QPainter &p)
{
    floppy(p, 1.5, 1.5, 14.5, 14.5);
}

void drawCancel(QPainter &p)
{
    // an arrow turning back the way it came
    QPainterPath hook;
    hook.moveTo(4.5, 5.5);
    hook.lineTo(9.5, 5.5);
    // The arc starts at 90 degrees, the top middle of its rectangle, which is (9.5, 5.5) where the
    // line ended, and runs clockwise round the right side to (9.5, 13). If the rectangle moves
    // without the line, arcTo joins the two with an extra segment.
    hook.arcTo(QRectF(6, 5.5, 7, 7.5), 90, -180);
    hook.lineTo(6, 13);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked twice, and the difference in width leaves a black edge of 0.9 on
    // each side of the red. The arrowhead comes afterwards to cover the blunt start of the hook.
    p.setPen(ink(Black, 4.2));
    p.drawPath(hook);
    p.setPen(ink(Red, 2.4));
    p.drawPath(hook);
    p.setPen(ink(Black));
    p.setBrush(Red);
    p.drawPolygon(QPolygonF({ { 0.5, 5.5 }, { 5.5, 1 }, { 5.5, 10 } }));
}

void drawDateTime(QPainter &p)
{
    p.setPen(ink(Black));
    p.setBrush(White);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    // The four hour marks are centred on the axes through (8, 8) and lie equally far from it, so a
    // change to one needs the same change to its opposite.
    p.drawRect(QRectF(7.5, 3, 1, 1.5));
    p.drawRect(QRectF(7.5, 11.5, 1, 1.5));
    p.drawRect(QRectF(3, 7.5, 1.5, 1));
    p.drawRect(QRectF(11.5, 7.5, 1.5, 1));
    p.setPen(roundInk(Black, 1.3));
    p.drawLine(QPointF(8, 8), QPointF(8, 4.8));
    p.drawLine(QPointF(8, 8), QPointF(10.8, 9.6));
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    // The hub covers the joint where the two hands meet.
    p.drawEllipse(QPointF(8, 8), 1, 1);
}

void drawSaveAs(QPainter &p)
{
    // The disk is smaller than in drawSave and pushed to the upper left, leaving the lower right
    // for the pencil, which runs from (7.5, 15) to about (15.3, 7.2).
    floppy(p, 0.5, 0.5, 12.5, 12.5);
    pencil(p, QPointF(7.5, 15), 11, 3.4);
}

void drawCut(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    // blades
    p.setPen(roundInk(Black, 1.8));
    p.drawLine(QPointF(6, 10), QPointF(10.8, 1.3));
    p.drawLine(QPointF(10, 10), QPointF(5.2, 1.3));
    p.setPen(roundInk(Silver, 0.6));
    p.drawLine(QPointF(6.2, 9.2), QPointF(10.4, 1.8));
    p.drawLine(QPointF(9.8, 9.2), QPointF(5.6, 1.8));
    // handles
    p.setPen(ink(Black, 1.0));
    p.setBrush(Red);
    // A path fills by the odd-even rule unless told otherwise, so the inner circles stay open as
    // finger holes. The two outer circles must not overlap, or their common part would be left
    // open as well.
    QPainterPath rings;
    rings.addEllipse(QPointF(4.7, 12.3), 3, 3);
    rings.addEllipse(QPointF(4.7, 12.3), 1.4, 1.4);
    rings.addEllipse(QPointF(11.3, 12.3), 3, 3);
    rings.addEllipse(QPointF(11.3, 12.3), 1.4, 1.4);
    p.drawPath(rings);
    p.setPen(Qt::NoPen);
    p.setBrush(Black);
    p.drawEllipse(QPointF(8, 7.3), 0.8, 0.8);
}

void drawCopy(QPainter &p)
{
    sheet(p, 0.5, 0.5, 9.5, 11.5, 2.5);
    hline(p, 2, 6, 4.5, Grey);
    hline(p, 2, 7, 6.5, Grey);
    // The front sheet comes second, so that its white fill hides the right ends of the lines on
    // the sheet behind.
    sheet(p, 5.5, 4.5, 14.5, 15.5, 2.5);
    hline(p, 7, 11, 8.5, Navy);
    hline(p, 7, 12, 10.5, Navy);
    hline(p, 7, 12, 12.5, Navy);
}

void drawPaste(QPainter &p)
{
    box(p, QRectF(1.5, 2.5, 10, 12), Brown);
    box(p, QRectF(4.5, 1.5, 4, 3), Silver);
    sheet(p, 6.5, 6.5, 14.5, 15.5, 2.5);
    hline(p, 8, 11, 9.5, Navy);
    hline(p, 8, 12, 11.5, Navy);
    hline(p, 8, 12, 13.5, Navy);
}

void drawSelectAll(QPainter &p)
{
    QPen dashes(Black, 1);
    // Dash lengths count in pen widths, here 1 unit. The pen's default square cap adds half a unit
    // to both ends of a dash, so about 3 units show as drawn and 1 as a gap.
    dashes.setDashPattern({ 2, 2 });
    p.setPen(dashes);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRect(QRectF(3, 3, 10, 10));
    hline(p, 4, 11, 5.5, White);
    hline(p, 4, 12, 8.5, White);
    hline(p, 4, 9, 11.5, White);
}

enum class Align { Left, Center, Right };

void drawAlign(QPainter &p, Align align)
{
    // Seven bars, 2 units apart, fill a column from x 2 to 14, so no length may exceed 12. Even
    // lengths make centred bars start on a whole unit: a bar of 6 starts at 2 on the left, 5 in
    // the centre and 8 on the right.
    const qreal lengths[] = { 12, 8, 12, 6, 10, 12, 8 };
    qreal y = 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Black);
    for (qreal len : lengths) {
        qreal x1 = 2;
        if (align == Align::Center)
            x1 = 8 - len / 2;
        else if (align == Align::Right)
            x1 = 14 - len;
        p.drawRect(QRectF(x1, y, len, 1));
        y += 2;
    }
}

void drawWordWrap(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Black);
    p.drawRect(QRectF(1, 2, 13, 1));
    p.drawRect(QRectF(1, 6, 8, 1));
    p.drawRect(QRectF(1, 12, 3, 1));
    p.drawRect(QRectF(1, 14, 9, 1));
    // the rest of the line carried round to the next one
    QPainterPath path;
    path.moveTo(10, 6.5);
    path.lineTo(12, 6.5);
    // As in drawCancel, the arc has to begin where the line stops: its top middle is (12, 6.5),
    // and it comes out at (12, 12.5), level with the arrowhead's point.
    path.arcTo(QRectF(10, 6.5, 4, 6), 90, -180);
    path.lineTo(8, 12.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundInk(Navy, 1.4));
    p.drawPath(path);
    p.setPen(ink(Navy, 0.8));
    p.setBrush(Navy);
    p.drawPolygon(QPolygonF({ { 5, 12.5 }, { 8.5, 10 }, { 8.5, 15 } }));
}

void drawFont(QPainter &p)
{
    QPainterPath a;
    a.moveTo(1.5, 13);
    a.lineTo(6, 1.5);
    a.lineTo(7.5, 1.5);
    a.lineTo(12, 13);
    // drawPath fills even an open path, closing it for the purpose, so without this the big letter
    // would become a solid shape; the small letter's bowl stays hollow by it too. Both letters are
    // strokes and not text, so they look the same whatever fonts are installed.
    p.setBrush(Qt::NoBrush);
    p.setPen(ink(Navy, 2.0));
    p.drawPath(a);
    p.drawLine(QPointF(4, 9), QPointF(9.5, 9));
    // a small second letter, in another colour
    p.setPen(roundInk(Maroon, 1.4));
    p.drawEllipse(QPointF(12.3, 11.7), 1.6, 1.6);
    p.drawLine(QPointF(14.2, 9.6), QPointF(14.2, 13.6));
}

void drawFind(QPainter &p)
{
    // handle
    p.setPen(roundInk(Black, 3.2));
    p.drawLine(QPointF(10.5, 10.5), QPointF(14, 14));
    p.setPen(roundInk(Brown, 1.6));
    p.drawLine(QPointF(11, 11), QPointF(14, 14));
    // lens
    p.setPen(ink(Black, 1.4));
    p.setBrush(QColor(192, 255, 255));
    // Drawn after the handle, the lens covers the handle's rounded inner end.
    p.drawEllipse(QPointF(6.5, 6.5), 4.8, 4.8);
    p.setPen(roundInk(White, 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree, counterclockwise from three o'clock, so this
    // glint runs from 100 to 170 degrees, at the upper left.
    p.drawArc(QRectF(3.5, 3.5, 6, 6), 100 * 16, 70 * 16);
}

void drawKind(QPainter &p, GlyphKind kind)
{
    // With no default, a compiler can warn when a new kind lacks its case; such a kind would
    // otherwise come out as an empty, transparent picture.
    switch (kind) {
    case GlyphKind::Today: drawToday(p); break;
    case GlyphKind::Journal: drawJournal(p); break;
    case GlyphKind::Exit: drawExit(p); break;
    case GlyphKind::CalPrint: drawCalPrint(p); break;
    case GlyphKind::New: drawNew(p); break;
    case GlyphKind::Edit: drawEdit(p); break;
    case GlyphKind::Delete: drawDelete(p); break;
    case GlyphKind::Notes: drawNotes(p); break;
    case GlyphKind::Print: drawPrint(p); break;
    case GlyphKind::Done: drawDone(p); break;
    case GlyphKind::Save: drawSave(p); break;
    case GlyphKind::Cancel: drawCancel(p); break;
    case GlyphKind::DateTime: drawDateTime(p); break;
    case GlyphKind::SaveAs: drawSaveAs(p); break;
    case GlyphKind::Cut: drawCut(p); break;
    case GlyphKind::Copy: drawCopy(p); break;
    case GlyphKind::Paste: drawPaste(p); break;
    case GlyphKind::SelectAll: drawSelectAll(p); break;
    case GlyphKind::AlignLeft: drawAlign(p, Align::Left); break;
    case GlyphKind::AlignRight: drawAlign(p, Align::Right); break;
    case GlyphKind::AlignCenter: drawAlign(p, Align::Center); break;
    case GlyphKind::WordWrap: drawWordWrap(p); break;
    case GlyphKind::Font: drawFont(p); break;
    case GlyphKind::Find: drawFind(p); break;
    }
}

QImage normalImage(GlyphKind kind, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At 16 and 32 pixels the grid's unit edges fall on whole pixels and straight lines stay
    // crisp: a line at y 5.5 covers rows 10 and 11 at size 32. At 24 the same line runs from 7.5
    // to 9 and antialiasing softens its upper edge.
    p.scale(size / 16.0, size / 16.0);
    drawKind(p, kind);
    return image;
}

// The disabled look: the dark parts of the picture as a grey shape with a white
// edge below and to the right, as if pressed into the button face. Light fills
// (white paper, yellow, silver) fall away.
QImage embossedImage(const QImage &normal)
{
    const int size = normal.width();
    // Without premultiplication the colour of a half-covered edge pixel reads true; premultiplied
    // values would make it seem darker than it is.
    const QImage src = normal.convertToFormat(QImage::Format_ARGB32);
    QImage highlight(size, size, QImage::Format_ARGB32);
    QImage shadow(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *hi = reinterpret_cast<QRgb *>(highlight.scanLine(y));
        QRgb *sh = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const QRgb c = in[x];
            const qreal lum = (0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c)) / 255.0;
            // Brightness up to 0.55 counts fully, from 0.8 on not at all, with a ramp between. Red
            // (0.30) gives alpha 255, lime (0.59) about 217 and yellow (0.89) 0. The pixel's own
            // alpha keeps clear pixels, which read as black, from turning solid.
            const qreal weight = std::clamp((0.8 - lum) / 0.25, 0.0, 1.0) * qAlpha(c) / 255.0;
            const int a = qRound(weight * 255);
            hi[x] = qRgba(255, 255, 255, a);
            sh[x] = qRgba(128, 128, 128, a);
        }
    }
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // One pixel at size 16 and two at 32; the minimum keeps an edge at sizes below 16, where the
    // division gives 0.
    const int offset = std::max(1, size / 16);
    // The white copy goes first, so the grey shape covers all of it but the rim that the offset
    // leaves uncovered.
    p.drawImage(offset, offset, highlight);
    p.drawImage(0, 0, shadow);
    return out;
}

// Guards the index into the icon cache as well as the drawing, since an enum value can be cast
// from any number.
bool validKind(GlyphKind kind)
{
    return int(kind) >= 0 && int(kind) < GlyphKindCount;
}

} // namespace

QList<GlyphKind> allGlyphKinds()
{
    // Relies on the kinds being numbered from 0 to GlyphKindCount - 1 without gaps.
    QList<GlyphKind> kinds;
    for (int i = 0; i < GlyphKindCount; ++i)
        kinds << GlyphKind(i);
    return kinds;
}

// Draws the picture anew on each call. An unknown kind or a size of 0 or less gives a null pixmap.
QPixmap GlyphPixmap(GlyphKind kind, bool disabled, int size)
{
    if (!validKind(kind) || size <= 0)
        return QPixmap();
    const QImage normal = normalImage(kind, size);
    return QPixmap::fromImage(disabled ? embossedImage(normal) : normal);
}

namespace {

std::array<QIcon, GlyphKindCount> &iconCache()
{
    static std::array<QIcon, GlyphKindCount> cache;
    // A static's initialiser runs once, so the clean-up is registered once however often the cache
    // is asked for. The routine calls iconCache() again, which works because it runs only at
    // shutdown, long after this initialiser has finished.
    static const bool clearedAtExit = [] {
        // The pixmaps must go while the application object still exists.
        qAddPostRoutine([] { iconCache().fill(QIcon()); });
        return true;
    }();
    Q_UNUSED(clearedAtExit);
    return cache;
}

} // namespace

QIcon Glyph(GlyphKind kind)
{
    if (!validKind(kind))
        return QIcon();
    auto &cache = iconCache();
    // Taken by reference, so that the pixmaps added below stay in the cache and later calls skip
    // the drawing.
    QIcon &icon = cache[int(kind)];
    if (icon.isNull()) {
        // Two sizes let QIcon use a sharp 32-pixel picture for large buttons or dense screens
        // instead of enlarging the small one.
        for (int size : { 16, 32 }) {
            icon.addPixmap(GlyphPixmap(kind, false, size), QIcon::Normal);
            icon.addPixmap(GlyphPixmap(kind, true, size), QIcon::Disabled);
        }
    }
    return icon;
}
