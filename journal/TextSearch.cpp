#include "journal/TextSearch.h"

#include "platform/Cp1252.h"
#include "platform/Memo.h"
#include "platform/SysUtils.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>

namespace {

// One byte for each character, so that positions stay one to one with the editor's.
char ansiByte(QChar c)
{
    const QByteArray b = StringToAnsi(QString(c));
    return b.isEmpty() ? '?' : b.at(0);
}

// The 62 ASCII digits and letters; every other code is a delimiter.
inline bool isWordChar(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Characters that the file's character set lacks all become one byte in the scan;
// a match at editor position at must hold the same ones (case folded unless matchCase).
bool sameOutsideTheSet(const QString &text, int at, const QString &search, bool matchCase)
{
    if (at + search.size() > text.size())
        return true; // line breaks aside the lengths agree; nothing to compare
    for (qsizetype j = 0; j < search.size(); ++j) {
        const QChar t = text.at(at + j);
        const QChar s = search.at(j);
        if (t == s || (t.unicode() < 0x80 && s.unicode() < 0x80))
            continue;
        const bool outside = ansiByte(t) == '?' && t != QLatin1Char('?');
        const bool searchOutside = ansiByte(s) == '?' && s != QLatin1Char('?');
        if (!outside && !searchOutside)
            continue;
        if (matchCase || t.toUpper() != s.toUpper())
            return false;
    }
    return true;
}

} // namespace

qsizetype SearchLength(const QString &text)
{
    return text.size() + text.count(QLatin1Char('\n'));
}

QByteArray SearchBufferOf(const QString &text)
{
    QByteArray out;
    out.reserve(SearchLength(text));
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += "\r\n";
        else if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += ansiByte(c);
    }
    return out;
}

int BufferPosition(const QString &text, int editorPosition)
{
    const int end = qMin<int>(editorPosition, text.size());
    int breaks = 0;
    for (int i = 0; i < end; ++i)
        breaks += text.at(i) == QLatin1Char('\n');
    return editorPosition + breaks;
}

int EditorPosition(const QString &text, int bufferPosition)
{
    int buf = 0;
    int i = 0;
    for (; i < text.size() && buf < bufferPosition; ++i)
        buf += text.at(i) == QLatin1Char('\n') ? 2 : 1;
    return i;
}

const char *FindInBuffer(const char *buffer, int textLength, int selStart, int selLength, const QByteArray &searchText,
                         TFindOptions options)
{
    QByteArray search = searchText;
    const int L = int(search.size());
    if (textLength <= 0)
        return nullptr;

    int step, start, count;
    if (options & frDown) {
        step = 1;
        start = selStart + selLength;
        count = textLength - start - L;
        if (count < 0)
            return nullptr;
    } else {
        step = -1;
        start = selStart - L;
        count = start;
    }
    if (start < 0 || start > textLength)
        return nullptr;
    int P = start;

    // Case folding by table: one upper-casing of all 256 codes, one of the search text.
    unsigned char table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    if (!(options & frMatchCase)) {
        AnsiUpperBuff(reinterpret_cast<char *>(table), 256);
        AnsiUpperBuff(search.data(), L);
    }
    const auto *text = reinterpret_cast<const unsigned char *>(buffer);
    const auto *s = reinterpret_cast<const unsigned char *>(search.constData());
    const bool wholeWord = options & frWholeWord;

    // The character behind the text (its NUL) counts as a delimiter.
    auto delimiterAt = [&](int i) { return i >= textLength || !isWordChar(text[i]); };
    auto wordStartAt = [&](int i) { return !delimiterAt(i) && (i == 0 || delimiterAt(i - 1)); };
    // Moves P, and the count with it, to the nearest word start in the search's
    // direction; False when no candidate position holds one.
    auto SkipWordBoundary = [&](int &p) {
        while (!wordStartAt(p)) {
            if (count == 0)
                return false;
            p += step;
            --count;
        }
        return true;
    };

    while (count >= 0) {
        if (wholeWord && !SkipWordBoundary(P))
            return nullptr;
        int j = 0;
        while (j < L && s[j] == table[text[P + j]])
            ++j;
        if (j == L && (!wholeWord || delimiterAt(P + L)))
            return buffer + P;
        P += step;
        --count;
    }
    return nullptr;
}

bool FindInMemo(QPlainTextEdit &edit, const QString &searchText, TFindOptions options)
{
    if (searchText.isEmpty())
        return false;
    // The text as it stands: a no-break space is not a blank.
    const QString text = MemoPlainText(edit);
    const qsizetype length = SearchLength(text);
    if (length == 0)
        return false;
    if (length > MaxSearchText)
        throw ERangeError();

    // One buffer per search, the text and its NUL.
    const QByteArray content = SearchBufferOf(text);
    auto buffer = std::make_unique<char[]>(content.size() + 1);
    std::copy(content.cbegin(), content.cend(), buffer.get());
    buffer[content.size()] = '\0';

    const QTextCursor cursor = edit.textCursor();
    int selStart = BufferPosition(text, cursor.selectionStart());
    int selLength = BufferPosition(text, cursor.selectionEnd()) - selStart;
    const QByteArray search = SearchBufferOf(searchText);
    const int L = int(search.size());
    int at = -1;
    for (;;) {
        const char *match = FindInBuffer(buffer.get(), int(length), selStart, selLength, search, options);
        if (!match)
            return false;
        at = int(match - buffer.get());
        if (sameOutsideTheSet(text, EditorPosition(text, at), searchText, options & frMatchCase))
            break;
        // A character outside the set met another one: scan on from the next candidate.
        selLength = 0;
        selStart = (options & frDown) ? at + 1 : at - 1 + L;
    }
    QTextCursor found(edit.document());
    found.setPosition(EditorPosition(text, at));
    found.setPosition(EditorPosition(text, at + int(search.size())), QTextCursor::KeepAnchor);
    edit.setTextCursor(found);
    return true;
}
