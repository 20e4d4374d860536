#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

// The pictures on the speed buttons. Each kind has a normal image and an
// embossed grey image for the disabled state, drawn in code at 16 and 32 pixels.
enum class GlyphKind {
    Today,      // main window: today's date
    Journal,    // main window: daily journal
    Exit,       // main window and journal editor: leave the window
    CalPrint,   // main window: print calendar
    New,        // item lists: new item
    Edit,       // item lists: edit item
    Delete,     // item lists: delete item; journal editor: delete selection
    Notes,      // item lists: item notes
    Print,      // item lists and journal editor: print
    Done,       // item lists: mark as done
    Save,       // item dialogs: save and close; journal editor: save
    Cancel,     // item dialogs: cancel and close
    DateTime,   // item dialogs and journal editor: date and time stamp
    SaveAs,     // journal editor
    Cut,
    Copy,
    Paste,
    SelectAll,
    AlignLeft,
    AlignRight,
    AlignCenter,
    WordWrap,
    Font,
    Find,
};

inline constexpr int GlyphKindCount = int(GlyphKind::Find) + 1;

// Every kind, in declaration order.
QList<GlyphKind> allGlyphKinds();

// The button icon: Normal and Disabled modes, 16 and 32 pixels. Built once per kind.
QIcon Glyph(GlyphKind kind);

// One picture of a glyph, square, `size` pixels wide.
QPixmap GlyphPixmap(GlyphKind kind, bool disabled, int size = 16);
