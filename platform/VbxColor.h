#pragma once
// Colours as the class library passes them to the hosted controls: an RGB value
// (red in the low byte), or -(n + 1) for system colour n. The controls hold a system
// colour as n with bit 31 set.

#include <QColor>
#include <QtGlobal>

namespace VbxColor {
constexpr qint32 clBlack = 0x000000;
constexpr qint32 clRed = 0x0000FF;
constexpr qint32 clSilver = 0xC0C0C0;
constexpr qint32 clWhite = 0xFFFFFF;
constexpr qint32 clWindow = -(5 + 1);
constexpr qint32 clWindowFrame = -(6 + 1);
constexpr qint32 clWindowText = -(8 + 1);
constexpr qint32 clBtnShadow = -(16 + 1);

constexpr int kSystemColorCount = 25; // COLOR_SCROLLBAR (0) .. COLOR_INFOBK (24)
constexpr quint32 kSystemFlag = 0x80000000u;

// True for an RGB value or one of the known system colours.
bool isValid(qint32 color);
// Class-library form to the control's form and back.
quint32 toControl(qint32 color);
qint32 fromControl(quint32 held);
// The colour to draw with; system colours follow the application's palette.
QColor toQColor(qint32 color);
} // namespace VbxColor
