#pragma once
// The day grid inside the month calendar: a QCalendarWidget whose day cells are drawn
// with the calendar's own look (colours, dividers, the selected day's bevel, alignment).

#include <QCalendarWidget>
#include <QtGlobal>

class QPainter;

// The look the calendar hands to its grid. Colours are in the class library's form.
struct CalendarLook {
    qint32 backColor = 0;
    qint32 foreColor = 0;
    qint32 textColor = 0;
    qint32 focusColor = 0;
    qint32 lightColor = 0;
    qint32 shadowColor = 0;
    qint32 highColor = 0;
    qint32 highBackColor = 0;
    int dividerStyle = 0;   // 0 none, 1 lines, 2 rows only, 3 columns only, 4 raised, 5 inset
    int bevelSizeDate = 0;
    int bevelStyleDate = 0; // 0 none, 1 raised, 2 inset
    int alignment = 2;      // 0 left, 1 right, 2 centre
    int vAlignment = 2;     // 0 top, 1 bottom, 2 centre
};

// Draws a bevel of the given size inside rect: raised (1) is light at the top left,
// inset (2) is light at the bottom right; style 0 or size 0 draws nothing.
void drawBevel(QPainter &painter, const QRect &rect, int size, int style, const QColor &light, const QColor &shadow);

class CalendarGrid : public QCalendarWidget {
    Q_OBJECT
public:
    explicit CalendarGrid(QWidget *parent = nullptr);

    void setLook(const CalendarLook &look);
    const CalendarLook &look() const { return m_look; }

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    CalendarLook m_look;
};
