#include "platform/Keys.h"

std::optional<QChar> KeyPressChar(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // Alt alone makes a menu key; Ctrl and Alt together are AltGr, which types.
    if ((alt && !ctrl) || (modifiers & Qt::MetaModifier))
        return std::nullopt;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(ctrl ? 0x0A : 0x0D);
    case Qt::Key_Escape:
        return QChar(0x1B);
    case Qt::Key_Backspace:
        return QChar(ctrl ? 0x7F : 0x08);
    default:
        break;
    }
    if (ctrl && !alt) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(key - Qt::Key_A + 1);
        return std::nullopt;
    }
    // The text of other keys is a character only when it prints: under X, Delete brings
    // "\x7f" and the keypad's navigation keys control characters.
    if (text.isEmpty() || !text.at(0).isPrint())
        return std::nullopt;
    return text.at(0);
}
