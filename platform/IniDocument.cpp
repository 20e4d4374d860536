#include "platform/IniDocument.h"

#include "platform/Cp1252.h"
#include "platform/FullIo.h"
#include "platform/StagedFile.h"
#include "platform/SysUtils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxValueLength = 255;
// The settings file has no bound of its own but what memory takes.
constexpr qint64 MaxFileBytes = std::numeric_limits<qsizetype>::max() / 4;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimmedBlanks(const QString &s, bool leading = true)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    if (leading) {
        while (begin < end && isBlank(s.at(begin)))
            ++begin;
    }
    while (end > begin && isBlank(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// A hash of a name as case-folded, alike for a requested name and for a name's bytes in the
// text, which are hashed as they stand, with no text made of them.
constexpr size_t kHashStart = 1469598103934665603ull;

size_t hashStep(size_t h, QChar c)
{
    return (h ^ c.toCaseFolded().unicode()) * 1099511628211ull;
}

size_t nameHash(const QString &name)
{
    size_t h = kHashStart;
    for (const QChar c : name)
        h = hashStep(h, c);
    return h;
}

size_t nameHash(const char *bytes, qsizetype length)
{
    size_t h = kHashStart;
    for (qsizetype i = 0; i < length; ++i) {
        const uchar b = uchar(bytes[i]);
        QChar c;
        if (b < 0x80)
            c = QLatin1Char(b >= 'A' && b <= 'Z' ? char(b + 32) : char(b));
        else
            AnsiToChars(bytes + i, 1, &c);
        h = hashStep(h, c);
    }
    return h;
}

// Requested names are normalised the way names in the text are read.
QString sectionName(const QString &section)
{
    return trimmedBlanks(section);
}

QString keyName(const QString &key)
{
    return trimmedBlanks(key, false);
}

// The value in the text after '=' as it reads.
QString valueFromText(const QString &text)
{
    QString v = trimmedBlanks(text);
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return v.left(kMaxValueLength);
}

// A stored value as it reads back once it is in the file.
QString readBack(const QString &stored)
{
    return valueFromText(AnsiToString(StringToAnsi(stored)));
}

// The value as it goes into the file: one line, quoted only where reading would change it.
QString encodeValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const bool quote = !v.isEmpty()
        && (isBlank(v.front()) || isBlank(v.back())
            || (v.size() >= 2 && v.front() == QLatin1Char('"') && v.back() == QLatin1Char('"')));
    return quote ? QLatin1Char('"') + v + QLatin1Char('"') : v;
}

// The lines of a range of the text, one after the other. Each line end is searched for
// once, so a text of lone CRs is as quick as one of CR LFs.
class Lines {
public:
    Lines(const QByteArray &bytes, qsizetype from, qsizetype to) : m_data(bytes.constData()), m_pos(from), m_to(to) {}

    // The next line: its first byte and the end of its text; False past the range.
    bool next(qsizetype &begin, qsizetype &textEnd)
    {
        if (m_pos >= m_to)
            return false;
        if (m_lf < m_pos)
            m_lf = find('\n');
        if (m_cr < m_pos)
            m_cr = find('\r');
        begin = m_pos;
        textEnd = std::min(m_lf, m_cr);
        if (textEnd >= m_to)
            m_pos = textEnd = m_to;
        else if (m_data[textEnd] == '\r' && textEnd + 1 < m_to && m_data[textEnd + 1] == '\n')
            m_pos = textEnd + 2;
        else
            m_pos = textEnd + 1;
        return true;
    }
    // Where the next line begins.
    qsizetype position() const { return m_pos; }

private:
    qsizetype find(char c) const
    {
        const void *hit = std::memchr(m_data + m_pos, c, size_t(m_to - m_pos));
        return hit ? static_cast<const char *>(hit) - m_data : m_to;
    }

    const char *m_data;
    qsizetype m_pos;
    qsizetype m_to;
    qsizetype m_lf = -1;
    qsizetype m_cr = -1;
};

qsizetype firstNonBlank(const char *d, qsizetype begin, qsizetype end)
{
    while (begin < end && isBlank(d[begin]))
        ++begin;
    return begin;
}

// The '=' of a key line, or -1 for a line of another kind.
qsizetype keyEquals(const char *d, qsizetype begin, qsizetype end)
{
    const qsizetype first = firstNonBlank(d, begin, end);
    if (first < end && (d[first] == '[' || d[first] == ';'))
        return -1;
    const void *eq = std::memchr(d + begin, '=', size_t(end - begin));
    return eq ? static_cast<const char *>(eq) - d : -1;
}

// The end of a key's name: before the '=' and the blanks in front of it.
qsizetype keyNameEnd(const QByteArray &bytes, qsizetype begin, qsizetype eq)
{
    while (eq > begin && isBlank(bytes.at(eq - 1)))
        --eq;
    return eq;
}

QString keyNameAt(const QByteArray &bytes, qsizetype begin, qsizetype eq)
{
    return AnsiToString(bytes.constData() + begin, int(keyNameEnd(bytes, begin, eq) - begin));
}

// The end of the text of the line that holds pos.
qsizetype textEndFrom(const QByteArray &bytes, qsizetype pos)
{
    while (pos < bytes.size() && bytes.at(pos) != '\n' && bytes.at(pos) != '\r')
        ++pos;
    return pos;
}

bool endsWithLineEnd(const QByteArray &bytes)
{
    return bytes.endsWith('\n') || bytes.endsWith('\r');
}

// True when the text's last line holds nothing but blanks.
bool lastLineBlank(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    if (bytes.endsWith("\r\n"))
        end -= 2;
    else if (endsWithLineEnd(bytes))
        end -= 1;
    qsizetype i = end;
    while (i > 0 && bytes.at(i - 1) != '\n' && bytes.at(i - 1) != '\r') {
        if (!isBlank(bytes.at(i - 1)))
            return false;
        --i;
    }
    return true;
}

// Writes the whole text into a new file. Unbuffered and checked: a short write (a full disk,
// a file size limit) must not pass for a complete one.
bool writeWhole(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && file.flush() && ::fsync(file.handle()) == 0;
}

// Rewrites an existing file where it stands. Nothing is cut before the new text is in, and
// a write that stops partway puts the old text back over the bytes it took.
bool overwrite(const QString &fileName, const QByteArray &bytes, const QByteArray &old)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) == bytes.size() && file.resize(bytes.size()) && ::fsync(file.handle()) == 0)
        return true;
    if (file.seek(0) && file.write(old) == old.size())
        file.resize(old.size());
    return false;
}

} // namespace

IniDocument::IniDocument(QByteArray bytes) : m_bytes(std::move(bytes))
{
    const char *d = m_bytes.constData();
    Lines lines(m_bytes, 0, m_bytes.size());
    qsizetype begin = 0;
    qsizetype textEnd = 0;
    qsizetype current = -1; // the section being read, -1 before the first and in a later duplicate
    bool endSeen = false;
    while (lines.next(begin, textEnd)) {
        if (!endSeen && textEnd < lines.position()) {
            m_lineEnd = m_bytes.mid(textEnd, lines.position() - textEnd);
            endSeen = true;
        }
        const qsizetype first = firstNonBlank(d, begin, textEnd);
        if (first >= textEnd || d[first] != '[')
            continue;
        if (current >= 0)
            m_sections[size_t(current)].bodyEnd = begin;
        const void *close = std::memchr(d + first + 1, ']', size_t(textEnd - first - 1));
        const qsizetype nameEnd = close ? static_cast<const char *>(close) - d : textEnd;
        const QString name = trimmedBlanks(AnsiToString(d + first + 1, int(nameEnd - first - 1)));
        const QString folded = name.toCaseFolded();
        if (m_sectionAt.contains(folded)) {
            current = -1;
            continue;
        }
        Section s;
        s.name = name;
        s.bodyBegin = lines.position();
        current = qsizetype(m_sections.size());
        m_sectionAt.insert(folded, current);
        m_sections.push_back(std::move(s));
    }
    if (current >= 0)
        m_sections[size_t(current)].bodyEnd = m_bytes.size();
}

const IniDocument::Section *IniDocument::findSection(const QString &section) const
{
    const auto it = m_sectionAt.constFind(sectionName(section).toCaseFolded());
    return it == m_sectionAt.cend() ? nullptr : &m_sections[size_t(*it)];
}

void IniDocument::index(const Section &s) const
{
    s.indexed = true;
    s.insertAt = s.bodyBegin;
    Lines lines(m_bytes, s.bodyBegin, s.bodyEnd);
    qsizetype begin = 0;
    qsizetype textEnd = 0;
    while (lines.next(begin, textEnd)) {
        const qsizetype eq = keyEquals(m_bytes.constData(), begin, textEnd);
        if (eq < 0)
            continue;
        s.keys.emplace_back(nameHash(m_bytes.constData() + begin, keyNameEnd(m_bytes, begin, eq) - begin), begin);
        s.insertAt = lines.position();
    }
    std::sort(s.keys.begin(), s.keys.end());
}

qsizetype IniDocument::findKey(const Section &s, const QString &key) const
{
    if (s.bodyBegin < 0)
        return -1;
    if (!s.indexed)
        index(s);
    const QString name = keyName(key);
    const size_t hash = nameHash(name);
    auto it = std::lower_bound(s.keys.begin(), s.keys.end(), std::make_pair(hash, qsizetype(-1)));
    for (; it != s.keys.end() && it->first == hash; ++it) {
        const qsizetype begin = it->second;
        const qsizetype eq = m_bytes.indexOf('=', begin);
        if (sameName(keyNameAt(m_bytes, begin, eq), name))
            return begin;
    }
    return -1;
}

QString IniDocument::lineValue(qsizetype lineBegin) const
{
    const qsizetype eq = m_bytes.indexOf('=', lineBegin);
    const qsizetype textEnd = textEndFrom(m_bytes, eq + 1);
    return valueFromText(AnsiToString(m_bytes.constData() + eq + 1, int(textEnd - eq - 1)));
}

bool IniDocument::value(const QString &section, const QString &key, QString &out) const
{
    const Section *s = findSection(section);
    if (!s)
        return false;
    if (const qsizetype line = findKey(*s, key); line >= 0) {
        const auto changed = m_newValues.constFind(line);
        out = changed == m_newValues.cend() ? lineValue(line) : readBack(*changed);
        return true;
    }
    const QString name = keyName(key);
    for (const auto &[addedName, stored] : s->added) {
        if (sameName(keyName(addedName), name)) {
            out = readBack(stored);
            return true;
        }
    }
    return false;
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString stored = encodeValue(value);
    const Section *found = findSection(section);
    if (!found) {
        Section s;
        s.name = section;
        m_sectionAt.insert(sectionName(section).toCaseFolded(), qsizetype(m_sections.size()));
        m_sections.push_back(std::move(s));
        found = &m_sections.back();
    }
    Section &s = m_sections[size_t(found - m_sections.data())];
    if (const qsizetype line = findKey(s, key); line >= 0) {
        m_newValues.insert(line, stored);
        return;
    }
    const QString name = keyName(key);
    for (auto &[addedName, addedValue] : s.added) {
        if (sameName(keyName(addedName), name)) {
            addedValue = stored;
            return;
        }
    }
    s.added.emplace_back(key, stored);
}

QByteArray IniDocument::bytes() const
{
    // Changes inside the text in the order of their places: new values over the old ones
    // (from after '=' to the line's end), then keys added at the end of their sections.
    struct Edit {
        qsizetype from;
        qsizetype to;
        bool added; // at one place, a new value goes before added keys
        QByteArray text;
        bool operator<(const Edit &o) const { return from != o.from ? from < o.from : added < o.added; }
    };
    std::vector<Edit> edits;
    qsizetype grown = 0;
    for (auto it = m_newValues.cbegin(); it != m_newValues.cend(); ++it) {
        const qsizetype eq = m_bytes.indexOf('=', it.key());
        edits.push_back({eq + 1, textEndFrom(m_bytes, eq + 1), false, StringToAnsi(it.value())});
        grown += edits.back().text.size();
    }
    auto addedLines = [this](const Section &s) {
        QByteArray text;
        for (const auto &[name, stored] : s.added)
            text += StringToAnsi(name + QLatin1Char('=') + stored) + m_lineEnd;
        return text;
    };
    for (const Section &s : m_sections) {
        if (s.bodyBegin < 0 || s.added.empty())
            continue;
        QByteArray text = addedLines(s);
        // The section's last line is the text's last and has no line end yet.
        if (s.insertAt == m_bytes.size() && !m_bytes.isEmpty() && !endsWithLineEnd(m_bytes))
            text.prepend(m_lineEnd);
        edits.push_back({s.insertAt, s.insertAt, true, std::move(text)});
        grown += edits.back().text.size();
    }
    std::sort(edits.begin(), edits.end());

    QByteArray out;
    out.reserve(m_bytes.size() + grown + 64);
    qsizetype at = 0;
    for (const Edit &e : edits) {
        out.append(m_bytes.constData() + at, e.from - at);
        out.append(e.text);
        at = e.to;
    }
    out.append(m_bytes.constData() + at, m_bytes.size() - at);

    for (const Section &s : m_sections) {
        if (s.bodyBegin >= 0)
            continue;
        if (!out.isEmpty()) {
            if (!endsWithLineEnd(out))
                out += m_lineEnd;
            if (!lastLineBlank(out))
                out += m_lineEnd;
        }
        out += StringToAnsi(QLatin1Char('[') + s.name + QLatin1Char(']')) + m_lineEnd;
        out += addedLines(s);
    }
    return out;
}

QString IniDocument::readString(const QString &section, const QString &key, const QString &def) const
{
    QString v;
    return value(section, key, v) ? v : def;
}

qint32 IniDocument::readInteger(const QString &section, const QString &key, qint32 def) const
{
    QString text;
    if (!value(section, key, text))
        return def;
    if (text.size() > 2 && text.at(0) == QLatin1Char('0')
        && (text.at(1) == QLatin1Char('x') || text.at(1) == QLatin1Char('X')))
        text = QLatin1Char('$') + text.mid(2);
    qint32 number = 0;
    return TryStrToInt(text, number) ? number : def;
}

bool IniDocument::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniDocument::canStore(const QString &value)
{
    return readBack(encodeValue(value)) == value;
}

IniDocument::FileState IniDocument::readFile(const QString &fileName, QByteArray &bytes)
{
    switch (ReadRegularFile(fileName, MaxFileBytes, &bytes)) {
    case FileRead::Read:
        return FileState::Read;
    case FileRead::Missing:
        return FileState::Missing;
    default:
        return FileState::Unusable;
    }
}

bool IniDocument::writeFile(const QString &fileName, const QByteArray &bytes, const QByteArray &old)
{
    const QFileInfo info(fileName);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return false;
    // The new text goes to a file beside the old one, which it replaces only when complete;
    // where the directory takes no new file, the old file is rewritten where it stands.
    StagedFile staged(fileName, StagedFile::WhenDirectoryRefuses::WriteInPlace);
    if (staged.prepare() != 0)
        return false;
    if (staged.inPlace())
        return overwrite(staged.writeName(), bytes, old);
    return writeWhole(staged.writeName(), bytes) && staged.commit() == 0;
}
