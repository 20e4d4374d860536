/*
 * Creates controls already named and, for most kinds, placed, so that a form can be written as a
 * list of calls. Parent or menu owns what is returned, and callers need not delete it.
 */
#include "platform/FormBuilder.h"

#include "platform/Panel.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

QFont PixelFont(const QString &family, int pixels, bool bold)
{
    QFont f(family);
    // A pixel size keeps text in proportion to the fixed pixel rectangles, where a point size
    // would vary with the screen's resolution.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void SetBlackText(QWidget *widget)
{
    QPalette pal = widget->palette();
    // Without a colour group, setColor() covers all groups, so the text stays black on a disabled
    // widget too.
    pal.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(pal);
}

QToolButton *SpeedButton(QWidget *parent, const char *name, int x, int y, const QString &hint, const QIcon &glyph)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, 25, 25);
    b->setIcon(glyph);
    b->setIconSize(QSize(16, 16));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

TPanel *NamedPanel(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *p = new TPanel(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(x, y, w, h);
    return p;
}

QLabel *NamedLabel(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h,
                   Qt::Alignment align)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, h);
    // Vertical centring is added here, so align should carry a horizontal flag only.
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QAction *MenuItem(QMenu *menu, const char *name, const QString &caption, const QString &hint,
                  const QKeySequence &shortcut)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setStatusTip(hint);
    // An item without a key keeps its action free of any shortcut.
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

QAction *MenuSeparator(QMenu *menu, const char *name)
{
    QAction *a = menu->addSeparator();
    // A name lets a separator be found later like any other item.
    a->setObjectName(QLatin1String(name));
    return a;
}
