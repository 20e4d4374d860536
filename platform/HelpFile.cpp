/*
 * Reads a help text made of "#topic" sections, finds topics by id, context number or keyword and
 * turns them into HTML. load, parse and parseText all end in parseBytes, which walks the lines
 * once and fills a Data object with byte offsets, two hash tables and warnings; d is set just when
 * topics were found. Keywords, topics and pages are made when first asked for and cached in Data,
 * so const calls write to it too. The offsets point into Data::bytes, which must stay unchanged
 * after parsing.
 */
#include "platform/HelpFile.h"

#include "platform/Cp1252.h"
#include "platform/FullIo.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Group 1 is the target and group 2 the label, empty when there is no bar: "[[setup|Install it]]"
// gives "setup" and "Install it", "[[setup]]" just "setup". warnings() and toHtml() both use it,
// so they find links by the same rule.
const QRegularExpression &linkPattern()
{
    static const QRegularExpression re(QStringLiteral("\\[\\[([^\\]|]*)(?:\\|([^\\]]*))?\\]\\]"));
    return re;
}

// The lazy ".+?" ends a run at the nearest "**", so "**a** or **b**" gives two bold runs and not
// one long one.
const QRegularExpression &boldPattern()
{
    static const QRegularExpression re(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    return re;
}

// toHtml puts this before the id in an href and linkTarget takes it off again, so the two must
// change together.
const QString linkScheme = QStringLiteral("topic:");

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool idChar(char16_t u)
{
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '.' || u == '-';
}

struct IdChars {
    bool is[128] = {};
    constexpr IdChars()
    {
        for (char16_t u = 0; u < 128; ++u)
            is[u] = idChar(u);
    }
};
constexpr IdChars idChars;

inline bool isIdChar(char16_t u)
{
    return u < 128 && idChars.is[u];
}

bool isTopicId(QStringView id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        if (!isIdChar(c.unicode()))
            return false;
    }
    return true;
}

// The bytes are looked at undecoded. One of 0x80 or more is refused, so an accepted id is plain
// ASCII with one byte per character. idText(), indexOf() and the id offsets rely on this.
bool isTopicId(const char *from, const char *to)
{
    if (from == to)
        return false;
    for (; from < to; ++from) {
        if (!isIdChar(uchar(*from)))
            return false;
    }
    return true;
}

// The range without ASCII white space at its ends.
void trimAscii(const char *&from, const char *&to)
{
    while (from < to && isAsciiSpace(*from))
        ++from;
    while (to > from && isAsciiSpace(to[-1]))
        --to;
}

// Where a "#name" line goes on after the name, or null when it has another name.
template <size_t N>
const char *afterName(const char *line, const char *lineEnd, const char (&name)[N])
{
    // N counts the closing NUL, so "topic" has N = 6 and n = 5. The length is checked before
    // memcmp, which could otherwise read past the line. The name must also end there: "#topics"
    // gives null.
    constexpr qsizetype n = qsizetype(N - 1);
    if (lineEnd - line < 1 + n || std::memcmp(line + 1, name, size_t(n)) != 0)
        return nullptr;
    const char *after = line + 1 + n;
    return after == lineEnd || isAsciiSpace(*after) ? after : nullptr;
}

// The text with surrounding white space removed and each inner run of it made one blank.
QString simplifiedText(QStringView text)
{
    text = text.trimmed();
    // A changed copy is made just when something would change. Reading i + 1 stays in range,
    // because the trimmed text cannot end in white space.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace() && (text.at(i) != QLatin1Char(' ') || text.at(i + 1).isSpace()))
            return text.toString().simplified();
    }
    return text.toString();
}

// A directive line ("#name argument") split into its name and its trimmed argument.
struct Directive {
    QStringView name;
    QStringView arg;
};

// The line must start with "#", which is passed over unread: "#topic intro | First steps" gives
// the name "topic" and the argument "intro | First steps". Both are views into the line, so its
// text must outlive the Directive.
Directive splitDirective(QStringView line)
{
    qsizetype gap = 1;
    while (gap < line.size() && !line.at(gap).isSpace())
        ++gap;
    return {line.mid(1, gap - 1), line.mid(gap).trimmed()};
}

bool isComment(QStringView line)
{
    return line.size() == 1 || line.at(1).isSpace();
}

// The id and the title in the argument of "#topic".
QStringView topicIdIn(QStringView arg)
{
    const qsizetype bar = arg.indexOf(QLatin1Char('|'));
    return (bar < 0 ? arg : arg.left(bar)).trimmed();
}

// The first bar divides: "a | b | c" has the id "a" and the title "b | c".
QStringView topicTitleIn(QStringView arg)
{
    const qsizetype bar = arg.indexOf(QLatin1Char('|'));
    return bar < 0 ? QStringView() : arg.mid(bar + 1).trimmed();
}

enum class Kind { Topic, Contents, Context, Keywords, Other };

Kind kindOf(std::string_view name)
{
    if (name == "topic")
        return Kind::Topic;
    if (name == "contents")
        return Kind::Contents;
    if (name == "context")
        return Kind::Context;
    if (name == "keywords")
        return Kind::Keywords;
    return Kind::Other;
}

Kind kindOf(QStringView name)
{
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return Kind::Other;
    }
    const QByteArray latin = name.toLatin1();
    return kindOf(std::string_view(latin.constData(), size_t(latin.size())));
}

// Lines of a byte range: they end at CR LF, at a lone CR and at a lone LF; after the last
// line end there is one more (maybe empty) line. The line ends are found 64 bytes at a time.
class ByteLines {
public:
    ByteLines(const char *from, const char *to)
        : m_from(from), m_size(to - from)
    {
        // m_mask describes the 64 bytes from m_block, with bit i for byte m_block + i. The two
        // must change together, since findEnd() takes line ends from the mask without looking at
        // the bytes again.
        m_mask = maskAt(0);
    }

    bool next(const char *&line, const char *&lineEnd)
    {
        if (m_done)
            return false;
        line = m_from + m_pos;
        const qsizetype end = findEnd(m_pos);
        lineEnd = m_from + end;
        // No line end was found, so this is the last line. For "a\n" the first call gives "a" and
        // the second an empty line at offset 2; an empty range gives one empty line.
        if (end == m_size) {
            m_done = true;
            return true;
        }
        // In "a\r\nb" the end is 1 and the next line starts at 3. The test of end + 1 keeps the
        // look at the LF inside the range.
        m_pos = end + (m_from[end] == '\r' && end + 1 < m_size && m_from[end + 1] == '\n' ? 2 : 1);
        return true;
    }

    // Where the line after the last one returned starts.
    const char *position() const { return m_from + (m_done ? m_size : m_pos); }

private:
    // The line end bytes among the 64 from the offset (fewer at the end), as bits.
    quint64 maskAt(qsizetype offset) const
    {
        const char *p = m_from + offset;
        const qsizetype n = std::min<qsizetype>(64, m_size - offset);
        quint64 mask = 0;
#if defined(__SSE2__)
        // The loads read 64 bytes, so just full blocks come here; a shorter tail goes through the
        // loop below and is not read past its end. Each load gives 16 bits, placed from bit 16 * i
        // up, so both ways make the same mask.
        if (n == 64) {
            const __m128i lf = _mm_set1_epi8('\n');
            const __m128i cr = _mm_set1_epi8('\r');
            for (int i = 0; i < 4; ++i) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
                const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr));
                mask |= quint64(quint32(_mm_movemask_epi8(hit))) << (16 * i);
            }
            return mask;
        }
#endif
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == '\n' || p[i] == '\r')
                mask |= quint64(1) << i;
        }
        return mask;
    }

    // The first line end at or after the offset, else the size.
    Q_ALWAYS_INLINE qsizetype findEnd(qsizetype from)
    {
        if (from < m_block + 64) {
            // Line ends before from are masked off: after "a\r\n" from is 3, and the bits of the
            // CR at 1 and the LF at 2 fall away. The shift stays below 64, as C++ demands, because
            // from < m_block + 64.
            const qsizetype shift = std::max<qsizetype>(0, from - m_block);
            const quint64 bits = m_mask & (~quint64(0) << shift);
            if (bits)
                return m_block + std::countr_zero(bits);
            from = m_block + 64;
        }
        if (from >= m_size)
            return m_size;
        // The next 64 bytes; when they hold no line end either, the long line is passed over
        // by memchr, and the bytes where it ends are the next ones at hand.
        m_block = from;
        m_mask = maskAt(from);
        if (m_mask)
            return m_block + std::countr_zero(m_mask);
        return passLongLine(from);
    }

    // The CR found is kept in m_nextCr and looked for again just when the lines have passed it. In
    // a file with LF alone it becomes m_size after one search; without it, each long line would
    // cost a search to the end of the file.
    Q_NEVER_INLINE qsizetype passLongLine(qsizetype from)
    {
        const void *lf = std::memchr(m_from + from, '\n', size_t(m_size - from));
        const qsizetype lfAt = lf ? static_cast<const char *>(lf) - m_from : m_size;
        if (m_nextCr < from) {
            const void *cr = std::memchr(m_from + from, '\r', size_t(m_size - from));
            m_nextCr = cr ? static_cast<const char *>(cr) - m_from : m_size;
        }
        const qsizetype end = std::min(lfAt, m_nextCr);
        m_block = end;
        m_mask = end < m_size ? maskAt(end) : 0;
        return end;
    }

    const char *m_from;
    qsizetype m_size;
    qsizetype m_pos = 0;
    qsizetype m_block = 0; // where the 64 bytes of m_mask start
    quint64 m_mask = 0;
    qsizetype m_nextCr = -1; // the first CR at or after where a long line was last looked for
    bool m_done = false;
};

} // namespace

// A topic is named by its index in topics throughout: in the hash tables, the keyword lines and
// the caches. The topics stand in file order.
struct HelpFile::Data {
    QByteArray bytes;
    mutable Encoding encoding = Encoding::Unknown;
    mutable qsizetype textEnd = 0; // in UTF-8, an unfinished last character is not text

    // A topic as byte offsets into the file.
    struct Topic {
        qint32 head;     // the "#topic" line
        qint32 headEnd;
        qint32 bodyFrom; // the line after it
        qint32 end;      // where the next "#topic" line starts, or the end of the file
        qint32 idFrom;
        qint32 idLength;
        qint32 context;
    };
    std::vector<Topic> topics;
    qsizetype contents = -1;
    struct KeywordLine {
        qint32 from;
        qint32 to;
        qint32 topic;
    };
    std::vector<KeywordLine> keywordLines;
    QStringList warnings;
    mutable bool linksChecked = false;

    // Topics by id: open addressing, each slot a topic's index (-1: free) and its id's hash.
    struct IdSlot {
        quint32 hash;
        qint32 topic;
    };
    std::vector<IdSlot> idSlots;
    qsizetype idCount = 0;

    // Topics by context number: open addressing; a slot whose topic is -1 holds a number no
    // topic has any more (a later "#context" line of that topic replaced it).
    struct ContextSlot {
        qint32 context; // -1: free
        qint32 topic;
    };
    std::vector<ContextSlot> contextSlots;
    // Counts given-up slots too, since a search has to pass over them like used ones;
    // claimContext() grows the table by this count.
    qsizetype contextUsed = 0;

    // Made when first asked for.
    struct KeywordTopics {
        qsizetype first = -1;
        qsizetype last = -1;
        QList<qsizetype> more; // after the first, in file order
    };
    mutable bool keywordsMade = false;
    mutable QHash<QString, KeywordTopics> topicsByKeyword; // by case-folded keyword
    mutable QStringList keywords;
    mutable std::unordered_map<qsizetype, QStringList> keywordsOf;
    mutable std::unordered_map<qsizetype, HelpTopic> made;
    mutable std::unordered_map<qsizetype, QString> html; // of topics shown
    mutable QList<HelpTopic> all;
    mutable bool allMade = false;

    const char *at(qsizetype offset) const { return bytes.constData() + offset; }

    Encoding textEncoding() const;
    QString decode(qsizetype from, qsizetype to) const;
    QString decode(const char *from, const char *to) const { return decode(from - at(0), to - at(0)); }
    bool isBlank(const char *from, const char *to) const;

    // The hash of an id, made byte by byte.
    static constexpr quint32 hashStart = 2166136261u;
    static quint32 hashStep(quint32 h, char c) { return (h ^ uchar(c)) * 16777619u; }
    static quint32 hashEnd(quint32 h)
    {
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        return h ^ (h >> 13);
    }
    static quint32 hashId(const char *id, qsizetype length);
    qsizetype findId(const char *id, qsizetype length) const;
    // Room to make for count entries when the file has been read up to reached.
    qsizetype expectedCount(qsizetype count, const char *reached) const;
    // False when a topic has the id already.
    bool addId(const char *id, qsizetype length, quint32 hash, qint32 topic, const char *reached);

    qint32 topicForContext(int context) const;
    // Gives the number to the topic; false when another topic has it.
    bool claimContext(int context, qint32 topic, const char *reached);
    void dropContext(int context);

    QString idText(qsizetype i) const { return QString::fromLatin1(at(topics[size_t(i)].idFrom), topics[size_t(i)].idLength); }
    QString title(qsizetype i) const;
    QStringList body(qsizetype i) const;
    HelpTopic shown(qsizetype i) const; // all but the keywords
    void makeKeywords() const;
};

// Settles the encoding once and keeps it. Valid UTF-8, plain ASCII included, is Utf8; one
// malformed sequence makes the whole file Ansi. The first decode() asks for it, unless a byte
// order mark made parseBytes ask earlier.
HelpFile::Encoding HelpFile::Data::textEncoding() const
{
    if (encoding != Encoding::Unknown)
        return encoding;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + 64 <= size; i += 64) {
        // A set top bit in one of the 64 bytes survives the OR, so one test covers the block.
        // memcpy reads a word at any alignment. The loop stops at the block with the first byte
        // past ASCII, and the next loop finds that byte.
        quint64 any = 0;
        for (int k = 0; k < 64; k += 8) {
            quint64 word;
            std::memcpy(&word, p + i + k, 8);
            any |= word;
        }
        if (any & 0x8080808080808080ull)
            break;
    }
    while (i < size && p[i] < 0x80)
        ++i;
    textEnd = size;
    encoding = Encoding::Utf8;
    if (i == size)
        return encoding;
    // What came before is ASCII; the rest is decoded in pieces only to learn whether it is UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    std::vector<QChar> buffer;
    constexpr qsizetype piece = 64 * 1024;
    for (; i < size && !utf8.hasError(); i += piece) {
        const QByteArrayView part(p + i, std::min(piece, size - i));
        buffer.resize(size_t(utf8.requiredSpace(part.size())));
        utf8.appendToBuffer(buffer.data(), part);
    }
    if (utf8.hasError()) {
        encoding = Encoding::Ansi;
        return encoding;
    }
    // A character cut off at the end is dropped.
    for (qsizetype k = 1; k <= std::min<qsizetype>(3, size); ++k) {
        // Steps back over continuation bytes to the lead byte, which tells the length. In a file
        // ending in E2 82, k = 1 is a continuation and k = 2 is E2 with length 3; 2 < 3 puts
        // textEnd at size - 2. After E2 82 AC, k reaches 3 and nothing is cut.
        const uchar c = p[size - k];
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (k < length)
            textEnd = size - k;
        break;
    }
    return encoding;
}

QString HelpFile::Data::decode(qsizetype from, qsizetype to) const
{
    if (textEncoding() == Encoding::Ansi)
        return AnsiToString(at(from), int(to - from));
    to = std::min(to, textEnd);
    if (to <= from)
        return QString();
    const QByteArrayView text(at(from), to - from);
    if (!text.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(text);
    // A byte order mark inside the text is a character like any other.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return utf8(text);
}

// Lines of plain ASCII are settled without decoding. When bytes past ASCII are all that is left,
// the decoded text decides: C2 A0 in UTF-8 is a no-break space, which trimmed() removes, so such a
// line is blank.
bool HelpFile::Data::isBlank(const char *from, const char *to) const
{
    bool wide = false;
    for (const char *p = from; p < to; ++p) {
        if (uchar(*p) >= 0x80)
            wide = true;
        else if (!isAsciiSpace(*p))
            return false;
    }
    return !wide || decode(from, to).trimmed().isEmpty();
}

namespace {

// The slot of a table of mask + 1 slots (a power of two) for a hash: its top bits, spread.
size_t slotOf(quint32 hash, size_t mask)
{
    return size_t((quint64(hash) * 0x9e3779b97f4a7c15ull) >> 32) & mask;
}

// Context numbers are mostly small and dense: below 2^17 a number keeps its place, so that a
// run of them fills a run of slots; above, each block of 2^17 is moved by a spread amount.
size_t contextSlot(int context, size_t mask)
{
    // With 64 slots, 0 goes to slot 0. 131072 would fall there too, but its c >> 17 is 1, and the
    // amount added moves it to slot 49.
    const quint32 c = quint32(context);
    return size_t(c + (c >> 17) * 0x9e3779b1u) & mask;
}

// A table for about that many entries: a power of two, at most half full.
size_t slotsFor(qsizetype expected)
{
    // For 100 entries, 64 and 128 are below 200, so the table gets 256 slots. A power of two lets
    // the callers use size - 1 as the mask, and the free half is what ends their search loops.
    size_t n = 64;
    while (n < size_t(expected) * 2)
        n *= 2;
    return n;
}

} // namespace

// Must give the same value as parseBytes, which hashes an id while reading it (hashStart, a
// hashStep per byte, hashEnd), because those hashes are stored in the slots and compared with this
// one.
quint32 HelpFile::Data::hashId(const char *id, qsizetype length)
{
    quint32 h = hashStart;
    for (qsizetype i = 0; i < length; ++i)
        h = hashStep(h, id[i]);
    return hashEnd(h);
}

// Goes from the id's own slot to the following ones until it meets the id or a free slot. With the
// table at most half full there is a free slot, and ids are not removed, so no gap can hide an
// entry behind it. Ids match byte for byte, case included.
qsizetype HelpFile::Data::findId(const char *id, qsizetype length) const
{
    if (idSlots.empty())
        return -1;
    const quint32 h = hashId(id, length);
    const size_t mask = idSlots.size() - 1;
    for (size_t i = slotOf(h, mask);; i = (i + 1) & mask) {
        const IdSlot &slot = idSlots[i];
        if (slot.topic < 0)
            return -1;
        const Topic &t = topics[size_t(slot.topic)];
        if (slot.hash == h && t.idLength == length && std::memcmp(at(t.idFrom), id, size_t(length)) == 0)
            return slot.topic;
    }
}

qsizetype HelpFile::Data::expectedCount(qsizetype count, const char *reached) const
{
    // Once a few are in, the rest of the file holds about as many for its size as the part read;
    // each takes a line of at least 8 bytes.
    if (count < 64)
        return count * 2;
    // With 100 entries after 10,000 of 100,000 bytes the guess is about 1100, a tenth above the
    // plain proportion. One entry per 8 bytes caps it when the start of the file is crowded, and
    // count * 2 leaves room to grow in any case.
    const double read = double(std::max<qsizetype>(1, reached - at(0)));
    const qsizetype guess = qsizetype(double(count) * double(bytes.size()) / read * 1.1);
    return std::max(count * 2, std::min(guess, bytes.size() / 8 + 1));
}

bool HelpFile::Data::addId(const char *id, qsizetype length, quint32 h, qint32 topic, const char *reached)
{
    if (size_t(idCount + 1) * 2 > idSlots.size()) {
        std::vector<IdSlot> old(slotsFor(expectedCount(idCount + 1, reached)), IdSlot{0, -1});
        old.swap(idSlots);
        const size_t mask = idSlots.size() - 1;
        for (const IdSlot &slot : old) {
            if (slot.topic < 0)
                continue;
            size_t i = slotOf(slot.hash, mask);
            while (idSlots[i].topic >= 0)
                i = (i + 1) & mask;
            idSlots[i] = slot;
        }
    }
    const size_t mask = idSlots.size() - 1;
    size_t i = slotOf(h, mask);
    for (; idSlots[i].topic >= 0; i = (i + 1) & mask) {
        const IdSlot &slot = idSlots[i];
        const Topic &t = topics[size_t(slot.topic)];
        if (slot.hash == h && t.idLength == length && std::memcmp(at(t.idFrom), id, size_t(length)) == 0)
            return false;
    }
    // The topic is not in topics yet. The caller passes the index it is going to have and must
    // push it before the next lookup, which reads topics[slot.topic].
    idSlots[i] = IdSlot{h, topic};
    ++idCount;
    return true;
}

// A negative number is turned away first, since -1 marks a free slot and would match one. For a
// number that was given up the slot is found, and its topic of -1 is the answer.
qint32 HelpFile::Data::topicForContext(int context) const
{
    if (contextSlots.empty() || context < 0)
        return -1;
    const size_t mask = contextSlots.size() - 1;
    for (size_t i = contextSlot(context, mask);; i = (i + 1) & mask) {
        const ContextSlot &slot = contextSlots[i];
        if (slot.context == context)
            return slot.topic;
        if (slot.context < 0)
            return -1;
    }
}

bool HelpFile::Data::claimContext(int context, qint32 topic, const char *reached)
{
    if (size_t(contextUsed + 1) * 2 > contextSlots.size()) {
        std::vector<ContextSlot> old(slotsFor(expectedCount(contextUsed + 1, reached)), ContextSlot{-1, -1});
        old.swap(contextSlots);
        contextUsed = 0;
        const size_t mask = contextSlots.size() - 1;
        for (const ContextSlot &slot : old) {
            if (slot.context < 0 || slot.topic < 0)
                continue; // free, or given up
            size_t i = contextSlot(slot.context, mask);
            while (contextSlots[i].context >= 0)
                i = (i + 1) & mask;
            contextSlots[i] = slot;
            ++contextUsed;
        }
    }
    const size_t mask = contextSlots.size() - 1;
    size_t i = contextSlot(context, mask);
    for (; contextSlots[i].context >= 0; i = (i + 1) & mask) {
        ContextSlot &slot = contextSlots[i];
        if (slot.context == context) {
            if (slot.topic >= 0)
                return false;
            slot.topic = topic;
            return true;
        }
    }
    contextSlots[i] = ContextSlot{context, topic};
    ++contextUsed;
    return true;
}

// The number stays in the slot and just the topic goes. With 64 slots, 5 and 69 both belong in
// slot 5, so 69 sits in slot 6; if dropping 5 freed its slot, a search for 69 would stop there and
// miss it. The table must not be empty, which holds because the number was claimed before.
void HelpFile::Data::dropContext(int context)
{
    const size_t mask = contextSlots.size() - 1;
    for (size_t i = contextSlot(context, mask); contextSlots[i].context >= 0; i = (i + 1) & mask) {
        if (contextSlots[i].context == context) {
            contextSlots[i].topic = -1;
            return;
        }
    }
}

QString HelpFile::Data::title(qsizetype i) const
{
    const Topic &t = topics[size_t(i)];
    const QString line = decode(t.head, t.headEnd);
    const QString title = topicTitleIn(splitDirective(line).arg).toString();
    return title.isEmpty() ? idText(i) : title;
}

QStringList HelpFile::Data::body(qsizetype i) const
{
    const Topic &t = topics[size_t(i)];
    QStringList body;
    ByteLines lines(at(t.bodyFrom), at(t.end));
    const char *line = nullptr;
    const char *lineEnd = nullptr;
    while (lines.next(line, lineEnd)) {
        // The same test as in parseBytes tells text from directives. "##" stands for a text line
        // that starts with "#": "##1 first" becomes "#1 first".
        const bool literal = lineEnd - line >= 2 && line[0] == '#' && line[1] == '#';
        if (line < lineEnd && line[0] == '#' && !literal)
            continue; // a directive or a comment
        body << decode(literal ? line + 1 : line, lineEnd);
    }
    // Blank lines around a body carry nothing.
    while (!body.isEmpty() && body.first().trimmed().isEmpty())
        body.removeFirst();
    while (!body.isEmpty() && body.last().trimmed().isEmpty())
        body.removeLast();
    return body;
}

// The keywords stay empty here. topicAt() adds them, and html() does without, so showing a page
// does not split the keyword lines of the whole file.
HelpTopic HelpFile::Data::shown(qsizetype i) const
{
    return HelpTopic{idText(i), title(i), topics[size_t(i)].context, {}, body(i)};
}

void HelpFile::Data::makeKeywords() const
{
    if (keywordsMade)
        return;
    keywordsMade = true;
    // Each keyword once, case-folded, beside its first spelling, for the sorted list.
    std::vector<std::pair<QString, QString>> order;
    for (const KeywordLine &k : keywordLines) {
        const QString line = decode(k.from, k.to);
        const QStringView arg = splitDirective(line).arg;
        const qsizetype topic = k.topic;
        QStringList &listedHere = keywordsOf[topic];
        topicsByKeyword.reserve(topicsByKeyword.size() + arg.count(QLatin1Char(';')) + 1);
        qsizetype from = 0;
        while (from <= arg.size()) {
            qsizetype semi = arg.indexOf(QLatin1Char(';'), from);
            if (semi < 0)
                semi = arg.size();
            const QString keyword = simplifiedText(arg.mid(from, semi - from));
            from = semi + 1;
            if (keyword.isEmpty())
                continue;
            QString folded = keyword.toCaseFolded();
            // Keyword lines are kept in file order, so those of one topic follow each other and
            // last is enough to find a repeat. "#keywords Print; paper; print" lists "Print" and
            // "paper"; the third entry folds to "print", where last is this topic already.
            KeywordTopics &listed = topicsByKeyword[folded];
            if (listed.last == topic)
                continue; // the topic lists it already
            if (listed.last < 0) {
                listed.first = topic;
                order.emplace_back(std::move(folded), keyword); // the first spelling met
            } else {
                listed.more << topic;
            }
            listed.last = topic;
            listedHere << keyword;
        }
    }
    // Without regard to case: by the case-folded text, which each keyword has alone.
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    keywords.reserve(qsizetype(order.size()));
    for (const auto &[folded, spelling] : order)
        keywords << spelling;
}

bool HelpFile::load(const QString &fileName)
{
    // The old file goes first, so a load that fails leaves no topics, and the queries then give
    // empty results, null or -1.
    d.reset();
    m_error.clear();
    QByteArray bytes;
    int error = 0;
    switch (ReadRegularFile(fileName, MaxFileBytes, &bytes, &error)) {
    case FileRead::Read:
        return parseBytes(bytes, Encoding::Unknown);
    case FileRead::Missing:
        m_error = QStringLiteral("The file does not exist.");
        break;
    case FileRead::Directory:
        m_error = QStringLiteral("It is a directory, not a file.");
        break;
    case FileRead::NotRegular:
        m_error = QStringLiteral("It is not a regular file.");
        break;
    case FileRead::TooLarge:
        m_error = QStringLiteral("It is too large for a help file: more than %1 MB.").arg(MaxFileBytes >> 20);
        break;
    case FileRead::OpenFailed:
    case FileRead::ReadFailed:
        m_error = QStringLiteral("It cannot be read: %1.").arg(QString::fromLocal8Bit(std::strerror(error)));
        break;
    }
    return false;
}

bool HelpFile::parse(const QByteArray &bytes)
{
    return parseBytes(bytes, Encoding::Unknown);
}

// The text becomes UTF-8 so that one parser over bytes serves each source, and the encoding is
// passed as known, which spares the check. The mark is taken off here because parseBytes looks for
// one just when the encoding is Unknown.
bool HelpFile::parseText(const QString &source)
{
    QStringView text(source);
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    return parseBytes(text.toUtf8(), Encoding::Utf8);
}

bool HelpFile::parseBytes(const QByteArray &bytes, Encoding encoding)
{
    d.reset();
    m_error.clear();
    if (bytes.size() > std::numeric_limits<qint32>::max()) { // offsets into it are 32 bits
        m_error = QStringLiteral("It is too large for a help file.");
        return false;
    }
    auto data = std::make_shared<Data>();
    Data &file = *data;
    file.bytes = bytes;
    file.encoding = encoding;
    file.textEnd = bytes.size();
    // base points into file.bytes, and what the parser keeps are offsets from it. Nothing may
    // write to file.bytes from here on, as a QByteArray that detaches would move its data.
    const char *const base = file.at(0);
    const char *const end = base + bytes.size();
    const char *from = base;
    // The UTF-8 decoding drops a byte order mark, and the text may start with one more.
    constexpr std::string_view bom("\xef\xbb\xbf");
    // In an Ansi file these three bytes are text and stay. Offsets still count from base, so no
    // later step has to allow for the bytes skipped.
    if (encoding == Encoding::Unknown && std::string_view(from, size_t(end - from)).starts_with(bom) &&
        file.textEncoding() == Encoding::Utf8) {
        from += bom.size();
        if (std::string_view(from, size_t(end - from)).starts_with(bom))
            from += bom.size();
    }

    std::vector<Data::Topic> &topics = file.topics;
    qint32 current = -1; // none before the first topic and inside a skipped one
    // Tells a skipped topic from the time before the first one, as current is -1 in both. Stray
    // text and directives are reported just before the first topic; in a skipped one the warning
    // on its "#topic" line stands for all its lines.
    bool skipping = false;
    auto warn = [&file](int lineNo, const QString &what) {
        file.warnings << QStringLiteral("line %1: %2").arg(lineNo).arg(what);
    };
    auto endTopic = [&](const char *at) {
        if (current >= 0)
            topics[size_t(current)].end = qint32(at - base);
    };

    ByteLines lines(from, end);
    const char *line = nullptr;
    const char *lineEnd = nullptr;
    int lineNo = 0;

    // A "#topic" line with a good id: the topic starts, unless the id is taken.
    auto startTopic = [&](const char *idFrom, const char *idTo, quint32 hash) {
        const qint32 at = qint32(topics.size());
        if (!file.addId(idFrom, idTo - idFrom, hash, at, line)) {
            warn(lineNo, QStringLiteral("topic id \"%1\" used twice; second one skipped")
                             .arg(QLatin1String(idFrom, idTo - idFrom)));
            return;
        }
        if (topics.size() == topics.capacity())
            topics.reserve(size_t(file.expectedCount(qsizetype(topics.size()) + 1, line)));
        topics.push_back(Data::Topic{qint32(line - base), qint32(lineEnd - base), qint32(lines.position() - base),
                                     qint32(bytes.size()), qint32(idFrom - base), qint32(idTo - idFrom), -1});
        current = at;
        skipping = false;
    };
    auto giveContext = [&](int number) {
        Data::Topic &topic = topics[size_t(current)];
        // The new number is claimed before the old one is dropped, so a topic whose new number is
        // taken keeps the one it had.
        if (!file.claimContext(number, current, line)) {
            warn(lineNo, QStringLiteral("context number %1 used twice").arg(number));
            return;
        }
        if (topic.context >= 0)
            file.dropContext(topic.context); // a later line replaces an earlier one
        topic.context = number;
    };

    while (lines.next(line, lineEnd)) {
        ++lineNo;
        if (line == lineEnd || *line != '#' || (lineEnd - line >= 2 && line[1] == '#')) {
            // Body text: a topic's lines are read when it is shown.
            if (current < 0 && !skipping && !file.isBlank(line, lineEnd))
                warn(lineNo, QStringLiteral("text outside a topic"));
            continue;
        }
        if (lineEnd - line == 1 || isAsciiSpace(line[1]))
            continue; // comment

        // The plain forms of "#topic id | title" and "#context number" in one pass over their
        // bytes; any other form is read below.
        if (const char *p = afterName(line, lineEnd, "topic")) {
            while (p < lineEnd && isAsciiSpace(*p))
                ++p;
            const char *idFrom = p;
            quint32 hash = Data::hashStart;
            for (; p < lineEnd && isIdChar(uchar(*p)); ++p)
                hash = Data::hashStep(hash, *p);
            const char *idTo = p;
            while (p < lineEnd && isAsciiSpace(*p))
                ++p;
            // Nothing is changed until the line has proved plain, so a line that fails here is
            // read again from its start below. "#topic intro | First steps" stops at the bar with
            // the id "intro"; "#topic my page" stops at the "p" and ends as a bad id.
            if (idFrom < idTo && (p == lineEnd || *p == '|')) {
                // The topic before ends even when this one is skipped; otherwise the skipped lines
                // would belong to it. endTopic() reads current, so it goes before the line that
                // clears it.
                endTopic(line);
                current = -1;
                skipping = true;
                startTopic(idFrom, idTo, Data::hashEnd(hash));
                continue;
            }
        } else if (current >= 0 && (p = afterName(line, lineEnd, "context"))) {
            while (p < lineEnd && isAsciiSpace(*p))
                ++p;
            const char *digits = p;
            int number = 0;
            // Nine digits make at most 999,999,999, which fits an int. With a tenth the loop stops
            // before the line end, and toInt() judges the number below: 2147483648 is refused
            // there as too large.
            for (; p < lineEnd && p - digits < 9 && *p >= '0' && *p <= '9'; ++p)
                number = number * 10 + (*p - '0');
            const char *digitsEnd = p;
            while (p < lineEnd && isAsciiSpace(*p))
                ++p;
            if (digits < digitsEnd && p == lineEnd) {
                giveContext(number);
                continue;
            }
        }
        // The usual directives are told by their bytes; any other name is looked at whole.
        const char *gap = nullptr;
        Kind kind = Kind::Other;
        auto known = [&](std::string_view name, Kind k) {
            const qsizetype n = qsizetype(name.size());
            if (lineEnd - line - 1 < n || std::memcmp(line + 1, name.data(), name.size()) != 0 ||
                (lineEnd - line - 1 > n && !isAsciiSpace(line[1 + n])))
                return false;
            gap = line + 1 + n;
            kind = k;
            return true;
        };
        switch (line[1]) {
        case 't':
            known("topic", Kind::Topic);
            break;
        case 'c':
            known("context", Kind::Context) || known("contents", Kind::Contents);
            break;
        case 'k':
            known("keywords", Kind::Keywords);
            break;
        }
        // Past ASCII the name ends at any white space, which the decoded line tells.
        QString decoded;
        Directive directive;
        bool wide = false;
        // Decodes the line at the first need and keeps it for later calls in the same round. The
        // views in directive point into decoded, which must not change after that.
        auto decodedDirective = [&]() -> const Directive & {
            if (decoded.isNull()) {
                decoded = file.decode(line, lineEnd);
                directive = splitDirective(decoded);
            }
            return directive;
        };
        if (!gap) {
            gap = line + 1;
            while (gap < lineEnd && uchar(*gap) < 0x80 && !isAsciiSpace(*gap))
                ++gap;
            // The name may end at white space past ASCII. In "#topic", a no-break space and
            // "intro", in UTF-8, known() fails at the byte C2 and gap stops there; the decoded
            // line then gives the name "topic", and the line counts as a topic line.
            wide = gap < lineEnd && uchar(*gap) >= 0x80;
            if (wide) {
                if (isComment(file.decode(line, lineEnd)))
                    continue;
                kind = kindOf(decodedDirective().name);
            } else {
                kind = kindOf(std::string_view(line + 1, size_t(gap - line - 1)));
            }
        }
        auto name = [&] { return wide ? decodedDirective().name.toString() : QString::fromLatin1(line + 1, gap - line - 1); };

        if (kind == Kind::Topic) {
            endTopic(line);
            current = -1;
            skipping = true;
            const char *idFrom = line + 6; // after "#topic"
            const void *bar = std::memchr(idFrom, '|', size_t(lineEnd - idFrom));
            const char *idTo = bar ? static_cast<const char *>(bar) : lineEnd;
            trimAscii(idFrom, idTo);
            if (!isTopicId(idFrom, idTo)) {
                // White space past ASCII around the id is trimmed too.
                const QStringView id = topicIdIn(decodedDirective().arg);
                if (!isTopicId(id)) {
                    warn(lineNo, QStringLiteral("bad topic id \"%1\"; topic skipped").arg(id));
                    continue;
                }
                // The id is ASCII, so it takes as many bytes in the file as it has characters. The
                // white space before it holds no id bytes; passing over that finds the start, and
                // the length gives the end: "intro" takes 5 bytes.
                while (idFrom < idTo && !isIdChar(uchar(*idFrom)))
                    ++idFrom;
                idTo = idFrom + id.size();
            }
            startTopic(idFrom, idTo, Data::hashId(idFrom, idTo - idFrom));
            continue;
        }
        if (current < 0) {
            if (!skipping)
                warn(lineNo, QStringLiteral("#%1 outside a topic").arg(name()));
            continue;
        }
        switch (kind) {
        case Kind::Topic:
            break;
        case Kind::Contents:
            if (file.contents >= 0)
                warn(lineNo, QStringLiteral("a second contents topic; the first one stays"));
            else
                file.contents = current;
            break;
        case Kind::Context: {
            bool ok = false;
            int number = 0;
            const char *argFrom = gap;
            const char *argTo = lineEnd;
            trimAscii(argFrom, argTo);
            if (!wide && argTo - argFrom >= 1 && argTo - argFrom <= 9 &&
                std::all_of(argFrom, argTo, [](char c) { return c >= '0' && c <= '9'; })) {
                for (const char *p = argFrom; p < argTo; ++p)
                    number = number * 10 + (*p - '0');
                ok = true;
            } else {
                number = decodedDirective().arg.toInt(&ok);
            }
            // Negative numbers are refused, because -1 marks a topic without a number and a free
            // slot.
            if (!ok || number < 0)
                warn(lineNo, QStringLiteral("bad context number \"%1\"").arg(decodedDirective().arg));
            else
                giveContext(number);
            break;
        }
        case Kind::Keywords:
            // Split into entries when the keywords are first asked for.
            file.keywordLines.push_back(Data::KeywordLine{qint32(line - base), qint32(lineEnd - base), current});
            break;
        case Kind::Other:
            warn(lineNo, QStringLiteral("unknown directive #%1").arg(name()));
            break;
        }
    }
    endTopic(end);

    // d stays null here and the collected warnings go with the data. The readers count on this:
    // when d is set, topic 0 exists.
    if (topics.empty()) {
        m_error = QStringLiteral("It is not a help file: it holds no topics.");
        return false;
    }
    d = std::move(data);
    return true;
}

QStringList HelpFile::warnings() const
{
    if (!d)
        return QStringList();
    // Links can point to later topics, so they are checked after parsing, once, and their warnings
    // follow those of the parser.
    if (!d->linksChecked) {
        d->linksChecked = true;
        for (qsizetype i = 0; i < qsizetype(d->topics.size()); ++i) {
            const Data::Topic &t = d->topics[size_t(i)];
            if (std::string_view(d->at(t.bodyFrom), size_t(t.end - t.bodyFrom)).find("[[") == std::string_view::npos)
                continue;
            QString id;
            for (const QString &line : d->body(i)) {
                if (!line.contains(QLatin1String("[[")))
                    continue;
                auto it = linkPattern().globalMatch(line);
                while (it.hasNext()) {
                    const QString target = it.next().captured(1).trimmed();
                    if (indexOf(target) < 0) {
                        if (id.isNull())
                            id = d->idText(i);
                        d->warnings << QStringLiteral("topic %1: link to unknown topic \"%2\"").arg(id, target);
                    }
                }
            }
        }
    }
    return d->warnings;
}

qsizetype HelpFile::indexOf(QStringView id) const
{
    if (!d || !isTopicId(id))
        return -1;
    QVarLengthArray<char, 64> latin(id.size());
    for (qsizetype i = 0; i < id.size(); ++i)
        latin[i] = char(id.at(i).unicode());
    return d->findId(latin.constData(), latin.size());
}

const HelpTopic *HelpFile::topicAt(qsizetype i) const
{
    if (!d || i < 0)
        return nullptr;
    if (d->allMade)
        return &d->all.at(i);
    const auto found = d->made.find(i);
    if (found != d->made.end())
        return &found->second;
    HelpTopic t = d->shown(i);
    d->makeKeywords();
    const auto listed = d->keywordsOf.find(i);
    if (listed != d->keywordsOf.end())
        t.keywords = listed->second;
    // Entries of an unordered_map keep their place when others are added, so a pointer given out
    // stays good while this Data lives. topics() does not empty made, so pointers from before that
    // call hold too.
    return &d->made.emplace(i, std::move(t)).first->second;
}

const QList<HelpTopic> &HelpFile::topics() const
{
    static const QList<HelpTopic> none;
    if (!d)
        return none;
    // The list is built apart, with allMade still false, so that topicAt() takes the entries from
    // made and not from an unfinished list.
    if (!d->allMade) {
        QList<HelpTopic> all;
        all.reserve(qsizetype(d->topics.size()));
        for (qsizetype i = 0; i < qsizetype(d->topics.size()); ++i)
            all << *topicAt(i);
        d->all = std::move(all);
        d->allMade = true;
    }
    return d->all;
}

const HelpTopic *HelpFile::topic(const QString &id) const
{
    return topicAt(indexOf(id));
}

const HelpTopic *HelpFile::contents() const
{
    // Without a "#contents" line contents is -1, and the first topic serves in its place.
    return d ? topicAt(std::max<qsizetype>(d->contents, 0)) : nullptr;
}

const HelpTopic *HelpFile::topicForContext(int context) const
{
    return d ? topicAt(d->topicForContext(context)) : nullptr;
}

bool HelpFile::hasTopic(const QString &id) const
{
    return indexOf(id) >= 0;
}

QString HelpFile::contentsId() const
{
    return d ? d->idText(std::max<qsizetype>(d->contents, 0)) : QString();
}

QString HelpFile::idForContext(int context) const
{
    const qsizetype i = d ? d->topicForContext(context) : -1;
    return i < 0 ? QString() : d->idText(i);
}

QString HelpFile::title(const QString &id) const
{
    const qsizetype i = indexOf(id);
    return i < 0 ? QString() : d->title(i);
}

QString HelpFile::html(const QString &id) const
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return QString();
    QString &html = d->html[i];
    if (html.isNull())
        html = toHtml(d->shown(i));
    return html;
}

const QStringList &HelpFile::keywords() const
{
    static const QStringList none;
    if (!d)
        return none;
    d->makeKeywords();
    return d->keywords;
}

QList<const HelpTopic *> HelpFile::topicsForKeyword(const QString &keyword) const
{
    QList<const HelpTopic *> found;
    if (!d)
        return found;
    d->makeKeywords();
    const auto it = d->topicsByKeyword.constFind(keyword.toCaseFolded());
    if (it == d->topicsByKeyword.cend())
        return found;
    found << topicAt(it->first);
    for (const qsizetype i : it->more)
        found << topicAt(i);
    return found;
}

// Gives the earliest match in sorted order, or -1. An empty prefix gives 0 when there are
// keywords.
int HelpFile::findKeyword(const QString &prefix) const
{
    const QStringList &words = keywords();
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QString HelpFile::linkTarget(const QString &href)
{
    return href.startsWith(linkScheme) ? href.mid(linkScheme.size()) : QString();
}

QString HelpFile::toHtml(const HelpTopic &shown) const
{
    auto inlineHtml = [this](const QString &plain) {
        // Escaping comes first. It leaves brackets, bars and stars alone, so the patterns still
        // match, and the tags added below are not escaped in turn; done last, it would show them
        // as text.
        QString html = plain.toHtmlEscaped();
        QString out;
        qsizetype last = 0;
        auto it = linkPattern().globalMatch(html);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += html.mid(last, m.capturedStart() - last);
            const QString id = m.captured(1).trimmed();
            QString label = m.captured(2).trimmed();
            // Without a label the link shows the title of its topic, which comes straight from the
            // file and has to be escaped here, while id was cut from escaped text. An unknown
            // target still makes a link, with its id as the label.
            if (label.isEmpty()) {
                const qsizetype target = indexOf(id);
                label = target >= 0 ? d->title(target).toHtmlEscaped() : id;
            }
            out += QStringLiteral("<a href=\"%1%2\">%3</a>").arg(linkScheme, id, label);
            last = m.capturedEnd();
        }
        out += html.mid(last);
        out.replace(boldPattern(), QStringLiteral("<b>\\1</b>"));
        return out;
    };

    QString html = QStringLiteral("<h2>%1</h2>\n").arg(shown.title.toHtmlEscaped());
    // At most one of the two holds something at a time, as a line for one flushes the other first.
    // The blocks therefore come out in the order of the text.
    QStringList paragraph;
    QStringList items;
    auto flushParagraph = [&] {
        if (!paragraph.isEmpty())
            html += QStringLiteral("<p>%1</p>\n").arg(inlineHtml(paragraph.join(QLatin1Char(' '))));
        paragraph.clear();
    };
    auto flushList = [&] {
        if (items.isEmpty())
            return;
        html += QStringLiteral("<ul>\n");
        for (const QString &item : std::as_const(items))
            html += QStringLiteral("<li>%1</li>\n").arg(inlineHtml(item));
        html += QStringLiteral("</ul>\n");
        items.clear();
    };

    for (const QString &line : shown.body) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            flushParagraph();
            flushList();
        } else if (line.startsWith(QLatin1String("== "))) {
            // The marks are looked for in the untrimmed line, so an indented "- " or "== " is
            // plain text or goes on with the item above.
            flushParagraph();
            flushList();
            html += QStringLiteral("<h3>%1</h3>\n").arg(inlineHtml(line.mid(3).trimmed()));
        } else if (line.startsWith(QLatin1String("- "))) {
            flushParagraph();
            items << line.mid(2).trimmed();
        } else if (!items.isEmpty() && line.at(0).isSpace()) {
            // "- one", "  more", "next" give the item "one more" and then the paragraph "next",
            // since a line without indent closes the list. line.at(0) exists, because blank lines
            // were sorted out above.
            items.last() += QLatin1Char(' ') + trimmed;
        } else {
            flushList();
            paragraph << trimmed;
        }
    }
    flushParagraph();
    flushList();
    return html;
}
