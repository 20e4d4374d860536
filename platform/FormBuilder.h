#pragma once
// The small pieces the forms build their controls from: each control gets its name,
// place and hint in one call, and its click goes through Handler.

#include "platform/Application.h"

#include <QAbstractButton>
#include <QAction>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QString>

class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class TPanel;

// A font of the given family sized in pixels, as the forms give their sizes.
QFont PixelFont(const QString &family, int pixels, bool bold = false);

// Black text on the widget's palette, whatever the desktop's colours.
void SetBlackText(QWidget *widget);

// A 25 x 25 speed button with a 16-pixel glyph that never takes the focus; the hint is
// its tool tip and its status-line text.
QToolButton *SpeedButton(QWidget *parent, const char *name, int x, int y, const QString &hint, const QIcon &glyph);

TPanel *NamedPanel(QWidget *parent, const char *name, int x, int y, int w, int h);

// A label placed at a rectangle, its text vertically centred.
QLabel *NamedLabel(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h,
                   Qt::Alignment align = Qt::AlignLeft);

// A menu item whose hint is its status-line text.
QAction *MenuItem(QMenu *menu, const char *name, const QString &caption, const QString &hint,
                  const QKeySequence &shortcut = QKeySequence());
QAction *MenuSeparator(QMenu *menu, const char *name);

// Runs fn(sender) on a click of the button or item, under the default handler.
template <class Fn>
void BindClick(QAbstractButton *b, Fn fn)
{
    QObject::connect(b, &QAbstractButton::clicked, b, Handler([b, fn] { fn(b); }));
}

template <class Fn>
void BindClick(QAction *a, Fn fn)
{
    QObject::connect(a, &QAction::triggered, a, Handler([a, fn] { fn(a); }));
}
