#pragma once
// A short string field of N characters: a length byte and N character bytes.
// The bytes behind the text keep whatever they held.

#include "platform/Cp1252.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>

#pragma pack(push, 1)
template <int N>
struct ShortString {
    static_assert(N >= 1 && N <= 255);
    std::uint8_t len;
    char chars[N];

    int length() const { return std::min<int>(len, N); }
    QString toString() const { return AnsiToString(chars, length()); }
    QByteArray bytes() const { return QByteArray(chars, length()); }

    // Stores the text cut to N stored bytes.
    void assign(const QString &text) { assignBytes(StringToAnsi(text)); }
    void assignBytes(const QByteArray &b)
    {
        const int n = std::min<int>(static_cast<int>(b.size()), N);
        std::memcpy(chars, b.constData(), static_cast<size_t>(n));
        len = static_cast<std::uint8_t>(n);
    }
    bool isEmpty() const { return len == 0; }
    // Equality with a text of the stored set, compared on the stored bytes.
    bool equals(const char *latin) const
    {
        const int n = static_cast<int>(std::strlen(latin));
        return n == length() && std::memcmp(chars, latin, static_cast<size_t>(n)) == 0;
    }
};
#pragma pack(pop)

static_assert(sizeof(ShortString<1>) == 2);
static_assert(sizeof(ShortString<50>) == 51);
static_assert(sizeof(ShortString<255>) == 256);
