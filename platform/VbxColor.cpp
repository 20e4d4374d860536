#include "platform/VbxColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace VbxColor {

bool isValid(qint32 color)
{
    if (color >= 0)
        return color <= 0xFFFFFF;
    return -color - 1 < kSystemColorCount;
}

quint32 toControl(qint32 color)
{
    if (color < 0)
        return static_cast<quint32>(-(color + 1)) | kSystemFlag;
    return static_cast<quint32>(color);
}

qint32 fromControl(quint32 held)
{
    if (held & kSystemFlag)
        return -static_cast<qint32>(held & ~kSystemFlag) - 1;
    return static_cast<qint32>(held);
}

static QColor systemColor(int n)
{
    const QPalette pal = QGuiApplication::palette();
    switch (n) {
    case 0: return pal.color(QPalette::Button);               // scroll bar
    case 1: return pal.color(QPalette::Dark);                 // desktop
    case 2: return pal.color(QPalette::Active, QPalette::Highlight);
    case 3: return pal.color(QPalette::Inactive, QPalette::Highlight);
    case 4: return pal.color(QPalette::Window);               // menu
    case 5: return pal.color(QPalette::Base);                 // window
    case 6: return pal.color(QPalette::Shadow);               // window frame
    case 7: return pal.color(QPalette::WindowText);           // menu text
    case 8: return pal.color(QPalette::Text);                 // window text
    case 9: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 10:
    case 11: return pal.color(QPalette::Window);              // borders
    case 12: return pal.color(QPalette::Mid);                 // application workspace
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);
    case 16: return pal.color(QPalette::Dark);                // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: return pal.color(QPalette::Light);               // button highlight
    case 21: return pal.color(QPalette::Shadow);
    case 22: return pal.color(QPalette::Midlight);
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    default: return QColor(Qt::black);
    }
}

QColor toQColor(qint32 color)
{
    if (color < 0)
        return systemColor(-color - 1);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace VbxColor
