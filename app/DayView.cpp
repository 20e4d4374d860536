#include "app/DayView.h"

#include "app/DataFiles.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <initializer_list>
#include <vector>

namespace DayView {

namespace {

struct Field {
    const char *chars;
    int length;
};

template <int N>
Field field(const ShortString<N> &s)
{
    return {s.chars, s.length()};
}

// A blank before each field, the blanks that hide the number, then the number: built in one
// string of its final length.
QString itemText(std::initializer_list<Field> fields, std::int16_t index)
{
    char digits[8];
    const int digitCount = int(std::to_chars(digits, digits + sizeof digits, int(index)).ptr - digits);
    qsizetype length = NumberPadding + digitCount;
    for (const Field &f : fields)
        length += 1 + f.length;
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    for (const Field &f : fields) {
        *out++ = QLatin1Char(' ');
        out = AnsiToChars(f.chars, f.length, out);
    }
    static const QString blanks(NumberPadding, QLatin1Char(' '));
    out = std::copy_n(blanks.constData(), NumberPadding, out);
    for (int i = 0; i < digitCount; ++i)
        *out++ = QLatin1Char(digits[i]);
    return text;
}

// The case folding of the case-insensitive comparison, looked up for the first 256 characters.
struct FoldTable {
    char16_t map[256];
    FoldTable()
    {
        for (char16_t c = 0; c < 256; ++c)
            map[c] = QChar(c).toCaseFolded().unicode();
    }
};
const FoldTable kFold;

inline char16_t folded(char16_t c)
{
    return c < 256 ? kFold.map[c] : QChar(c).toCaseFolded().unicode();
}

// A text's place in the sort: its first characters folded, four to a number with the first
// in the high bits (0 past the end), so that most comparisons read nothing else.
struct SortEntry {
    static constexpr int Words = 8;
    static constexpr int HeadLength = 4 * Words;
    quint64 head[Words];
    qsizetype index;
};

// False when the head would hold a surrogate.
bool makeSortEntry(const QString &text, qsizetype index, SortEntry &e)
{
    const QChar *chars = text.constData();
    const qsizetype n = std::min<qsizetype>(text.size(), SortEntry::HeadLength);
    for (int w = 0; w < SortEntry::Words; ++w) {
        quint64 word = 0;
        for (int k = 0; k < 4; ++k) {
            const qsizetype i = 4 * w + k;
            char16_t c = 0;
            if (i < n) {
                c = chars[i].unicode();
                if (QChar::isSurrogate(c))
                    return false;
                c = folded(c);
            }
            word = (word << 16) | c;
        }
        e.head[w] = word;
    }
    e.index = index;
    return true;
}

// The comparison of texts that fold alike before position `from`.
int compareFrom(const QString &a, const QString &b, qsizetype from)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = from; i < n; ++i) {
        const char16_t ca = a.at(i).unicode();
        const char16_t cb = b.at(i).unicode();
        if (QChar::isSurrogate(ca) || QChar::isSurrogate(cb))
            return QString::compare(a, b, Qt::CaseInsensitive);
        const char16_t fa = folded(ca);
        const char16_t fb = folded(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The byte of a head at position `digit` (0 to 63), in the order of the head's characters.
inline unsigned headByte(const SortEntry &e, int digit)
{
    return unsigned(e.head[digit / 8] >> (56 - 8 * (digit % 8))) & 0xFF;
}

// The first byte position where a head of [first, last) differs from the first one, where all
// agree before `digit`; HeadBytes when all heads agree.
constexpr int HeadBytes = 8 * SortEntry::Words;
int firstDifferingByte(const SortEntry *first, const SortEntry *last, int digit)
{
    int found = HeadBytes;
    for (const SortEntry *e = first + 1; e != last && found > digit; ++e) {
        for (int w = digit / 8; w < SortEntry::Words && 8 * w < found; ++w) {
            const quint64 diff = e->head[w] ^ first->head[w];
            if (diff != 0) {
                found = std::min(found, 8 * w + std::countl_zero(diff) / 8);
                break;
            }
        }
    }
    return found;
}

// Sorts [first, last) on the heads byte by byte from `digit` on (most significant first, in
// place), leaving groups of equal heads and small groups to the comparison `less`.
template <class Less>
void sortByHeads(SortEntry *first, SortEntry *last, int digit, const Less &less)
{
    constexpr qsizetype SmallGroup = 32;
    if (last - first <= SmallGroup) {
        std::sort(first, last, less);
        return;
    }
    digit = firstDifferingByte(first, last, digit);
    if (digit >= HeadBytes) {
        std::sort(first, last, less);
        return;
    }
    qsizetype counts[256] = {};
    for (const SortEntry *e = first; e != last; ++e)
        ++counts[headByte(*e, digit)];
    SortEntry *next[256];
    SortEntry *ends[256];
    SortEntry *at = first;
    for (int b = 0; b < 256; ++b) {
        next[b] = at;
        at += counts[b];
        ends[b] = at;
    }
    // Each entry is swapped into the next free place of its byte's bucket.
    for (int b = 0; b < 256; ++b) {
        while (next[b] != ends[b]) {
            const unsigned d = headByte(*next[b], digit);
            if (d == unsigned(b))
                ++next[b];
            else
                std::swap(*next[b], *next[d]++);
        }
    }
    SortEntry *start = first;
    for (int b = 0; b < 256; ++b) {
        if (counts[b] > 1)
            sortByHeads(start, start + counts[b], digit + 1, less);
        start += counts[b];
    }
}

} // namespace

QString ToDoItemText(const ToDoRecord &rec)
{
    return itemText({field(rec.Priority), field(rec.Title)}, rec.Index);
}

QString ApptItemText(const AppointmentRecord &rec)
{
    return itemText({field(rec.Status), field(rec.Time), field(rec.Title)}, rec.Index);
}

bool ToDoIsListed(const ToDoRecord &rec, double dayNumber)
{
    if (rec.Priority.isEmpty())
        return false;
    if (rec.Date == dayNumber)
        return true;
    return rec.Date < dayNumber && !rec.Priority.equals("X");
}

bool ApptIsListed(const AppointmentRecord &rec, double dayNumber)
{
    return !rec.Status.isEmpty() && rec.Date == dayNumber;
}

bool ItemTextLess(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0;
    return a < b;
}

// The order of ItemTextLess. The case-insensitive comparison compares the folded characters
// one by one, so each text's folded head is taken once and sorted byte by byte, and only texts
// whose heads agree are compared further. The order is total (texts equal under it are the
// same text), so an unstable sort gives the same list. A surrogate pair folds as one
// character, which the head does not hold: a list with one in a head is sorted by the
// comparison itself.
void SortItemTexts(QStringList &texts)
{
    const qsizetype n = texts.size();
    if (n < 2)
        return;
    std::vector<SortEntry> entries(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (!makeSortEntry(texts.at(i), i, entries[static_cast<size_t>(i)])) {
            std::stable_sort(texts.begin(), texts.end(), ItemTextLess);
            return;
        }
    }
    const auto less = [&texts](const SortEntry &a, const SortEntry &b) {
        for (int w = 0; w < SortEntry::Words; ++w) {
            if (a.head[w] != b.head[w])
                return a.head[w] < b.head[w];
        }
        const QString &ta = texts.at(a.index);
        const QString &tb = texts.at(b.index);
        const int c = compareFrom(ta, tb, SortEntry::HeadLength);
        return c != 0 ? c < 0 : ta < tb;
    };
    sortByHeads(entries.data(), entries.data() + n, 0, less);

    QStringList sorted;
    sorted.reserve(n);
    for (const SortEntry &e : entries)
        sorted.append(std::move(texts[e.index]));
    texts = std::move(sorted);
}

QString RecordNumberText(const QString &itemText)
{
    return itemText.right(8);
}

void CollectToDoItems(TypedFile &f, ToDoRecord &buffer, double dayNumber, QStringList &out)
{
    ScanRecords(f, buffer, [&](const ToDoRecord &rec) {
        if (ToDoIsListed(rec, dayNumber))
            out.append(ToDoItemText(rec));
    });
}

void CollectApptItems(TypedFile &f, AppointmentRecord &buffer, double dayNumber, QStringList &out)
{
    ScanRecords(f, buffer, [&](const AppointmentRecord &rec) {
        if (ApptIsListed(rec, dayNumber))
            out.append(ApptItemText(rec));
    });
}

} // namespace DayView
