/*
 * Converts between Windows-1252 bytes and UTF-16 text, and upper-cases such bytes in place.
 * Outside 0x80 to 0x9F both sides have equal values, so only that row needs kHigh, which decoding
 * indexes and encoding searches.
 */
#include "platform/Cp1252.h"

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to the C1 control of the same value.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c && c != 0)
            return static_cast<char>(0x80 + i);
    }
    // A C1 control goes back to its byte only where the table has a gap: 0x81 survives a round
    // trip, but U+0080 becomes '?' because byte 0x80 is the euro sign.
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] == 0)
        return static_cast<char>(c);
    return '?';
}
} // namespace

QChar *AnsiToChars(const char *bytes, int length, QChar *out)
{
    for (int i = 0; i < length; ++i) {
        // char may be signed; without the cast, bytes from 0x80 up would be negative and miss the
        // table.
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            c = kHigh[b - 0x80];
        out[i] = QChar(c);
    }
    return out + length;
}

QString AnsiToString(const char *bytes, int length)
{
    QString s(length, Qt::Uninitialized);
    AnsiToChars(bytes, length, s.data());
    return s;
}

QString AnsiToString(const QByteArray &bytes)
{
    return AnsiToString(bytes.constData(), static_cast<int>(bytes.size()));
}

QByteArray StringToAnsi(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A pair gives a single '?'. A lone half falls through to encodeChar, which also gives
        // '?'.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the set
            out.append('?');
            continue;
        }
        out.append(encodeChar(ch.unicode()));
    }
    return out;
}

int AnsiLength(const QString &text)
{
    // Counting the encoded bytes rather than text.size() keeps the length right for surrogate
    // pairs.
    return static_cast<int>(StringToAnsi(text).size());
}

void AnsiUpperBuff(char *buffer, int length)
{
    // Most small letters lie 32 above their capitals, 0xE9 to 0xC9, and those of the 0x80 row 16
    // above, 0x9A to 0x8A. 0xFF needs its own case, since 32 less would be 0xDF, the sharp s.
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(buffer[i]);
        unsigned char u = c;
        if (c >= 'a' && c <= 'z')
            u = c - 32;
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // a grave .. thorn, not the division sign
            u = c - 32;
        else if (c == 0x9A || c == 0x9C || c == 0x9E) // s caron, oe, z caron
            u = c - 16;
        else if (c == 0xFF) // y diaeresis
            u = 0x9F;
        buffer[i] = static_cast<char>(u);
    }
}
