#pragma once
// Text search in the journal: toward the end or the start, with or without regard to
// case, whole words only if asked. Works on the text as the memo counts it, one byte a
// character in Windows-1252 and a line break as CR LF, with 16-bit positions.

#include "platform/FindDialog.h"

#include <QByteArray>
#include <QString>

class QPlainTextEdit;

// Longest text the search takes; a longer one raises ERangeError.
inline constexpr int MaxSearchText = 32766;

// The length of the text as the search counts it, a line break as two.
qsizetype SearchLength(const QString &text);

// The memo's text as the search sees it: one byte a character, "\n" as CR LF.
QByteArray SearchBufferOf(const QString &text);
// Memo position (line break two) from an editor position (line break one), and back.
int BufferPosition(const QString &text, int editorPosition);
int EditorPosition(const QString &text, int bufferPosition);

// The scan over a NUL-terminated buffer. Downward the leftmost match that begins at or
// behind the end of the selection, upward the rightmost match that ends at or before
// its start. Returns the match's first character, or nullptr.
const char *FindInBuffer(const char *buffer, int textLength, int selStart, int selLength, const QByteArray &searchText,
                         TFindOptions options);

// Searches the edit's text from its selection and selects the match; False when there is
// none (also for an empty search text or text). Raises ERangeError for a text longer than
// MaxSearchText, leaving the selection as it was.
bool FindInMemo(QPlainTextEdit &edit, const QString &searchText, TFindOptions options);
