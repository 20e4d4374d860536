#pragma once
// The character that a key press gives to a control's key-press event, as Windows gave one
// with its character message.

#include <QChar>
#include <QString>
#include <Qt>
#include <optional>

// Printable characters (Space too), Enter, Escape, Backspace and Ctrl with a letter (its
// control character) give a character. Delete, Insert, the arrow and other navigation keys,
// function keys, Alt combinations (the menu's keys) and Tab (the form's focus key) give none.
std::optional<QChar> KeyPressChar(int key, Qt::KeyboardModifiers modifiers, const QString &text);
