#include "platform/IniFiles.h"

#include "platform/Cp1252.h"
#include "platform/StagedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <unistd.h>

namespace {

constexpr int kMaxValueLength = 255;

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

// One line of the file as stored, with its line end, and what it holds.
struct Line {
    enum Kind { Other, Section, Comment, Key };

    QByteArray raw;
    Kind kind = Other;
    QString name;          // section or key name
    qsizetype valueAt = 0; // in the line's text: where the value begins (blanks after '=' skipped)

    QByteArray ending() const
    {
        if (raw.endsWith("\r\n"))
            return QByteArrayLiteral("\r\n");
        if (raw.endsWith('\n'))
            return QByteArrayLiteral("\n");
        return {};
    }

    QString text() const
    {
        QByteArray body = raw;
        if (body.endsWith('\n'))
            body.chop(1);
        if (body.endsWith('\r'))
            body.chop(1);
        return AnsiToString(body);
    }

    QString value() const
    {
        QString v = trimmedBlanks(text().mid(valueAt));
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        return v.left(kMaxValueLength);
    }

    bool isBlankLine() const { return trimmedBlanks(text()).isEmpty(); }
};

Line classify(QByteArray raw)
{
    Line line;
    line.raw = std::move(raw);
    const QString text = line.text();
    qsizetype first = 0;
    while (first < text.size() && isBlank(text.at(first)))
        ++first;
    if (first < text.size() && text.at(first) == QLatin1Char('[')) {
        line.kind = Line::Section;
        qsizetype close = text.indexOf(QLatin1Char(']'), first + 1);
        if (close < 0)
            close = text.size();
        line.name = trimmedBlanks(text.mid(first + 1, close - first - 1));
    } else if (first < text.size() && text.at(first) == QLatin1Char(';')) {
        line.kind = Line::Comment;
    } else if (const qsizetype eq = text.indexOf(QLatin1Char('=')); eq >= 0) {
        line.kind = Line::Key;
        line.name = trimmedBlanks(text.left(eq), false);
        qsizetype v = eq + 1;
        while (v < text.size() && isBlank(text.at(v)))
            ++v;
        line.valueAt = v;
    }
    return line;
}

QList<Line> parse(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', start);
        const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
        lines.append(classify(bytes.mid(start, end - start)));
        start = end;
    }
    return lines;
}

// Requested names are normalised the way names in the file are read.
QString sectionName(const QString &section)
{
    return trimmedBlanks(section);
}

QString keyName(const QString &key)
{
    return trimmedBlanks(key, false);
}

// Index of the first line of the named section's header, or -1.
qsizetype findSection(const QList<Line> &lines, const QString &section)
{
    const QString name = sectionName(section);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).kind == Line::Section && sameName(lines.at(i).name, name))
            return i;
    }
    return -1;
}

// One past the section's last line: the next header or the end of the file.
qsizetype sectionEnd(const QList<Line> &lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && lines.at(i).kind != Line::Section)
        ++i;
    return i;
}

qsizetype findKey(const QList<Line> &lines, qsizetype header, const QString &key)
{
    const QString name = keyName(key);
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines.at(i).kind == Line::Key && sameName(lines.at(i).name, name))
            return i;
    }
    return -1;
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

void ensureEnding(Line &line)
{
    if (line.ending().isEmpty())
        line.raw.append("\r\n");
}

[[noreturn]] void cannotWrite(const QString &fileName)
{
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fileName));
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

// The file's lines; a missing or unreadable file reads as empty, and so does one that is no
// regular file (a device would never end).
QList<Line> load(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

bool lookup(const QString &fileName, const QString &section, const QString &key, QString &value)
{
    const QList<Line> lines = load(fileName);
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return false;
    const qsizetype at = findKey(lines, header, key);
    if (at < 0)
        return false;
    value = lines.at(at).value();
    return true;
}

} // namespace

TIniFile::TIniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

const QString &TIniFile::FileName() const
{
    return m_fileName;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    QString value;
    return lookup(m_fileName, section, key, value) ? value : def;
}

qint32 TIniFile::ReadInteger(const QString &section, const QString &key, qint32 def) const
{
    QString text;
    if (!lookup(m_fileName, section, key, text))
        return def;
    if (text.size() > 2 && text.at(0) == QLatin1Char('0')
        && (text.at(1) == QLatin1Char('x') || text.at(1) == QLatin1Char('X')))
        text = QLatin1Char('$') + text.mid(2);
    qint32 value = 0;
    return TryStrToInt(text, value) ? value : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // The old text must be read whole before it is replaced, or its other lines would be lost.
    QByteArray old;
    const QFileInfo info(m_fileName);
    if (info.exists()) {
        if (!info.isFile() || !info.isWritable())
            cannotWrite(m_fileName);
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly))
            cannotWrite(m_fileName);
        old = file.readAll();
        if (file.error() != QFileDevice::NoError)
            cannotWrite(m_fileName);
    }
    QList<Line> lines = parse(old);

    const QString stored = encodeValue(value);
    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        if (!lines.isEmpty()) {
            ensureEnding(lines.last());
            if (!lines.last().isBlankLine())
                lines.append(classify(QByteArrayLiteral("\r\n")));
        }
        lines.append(classify(StringToAnsi(QLatin1Char('[') + section + QLatin1Char(']')) + "\r\n"));
        lines.append(classify(StringToAnsi(key + QLatin1Char('=') + stored) + "\r\n"));
    } else if (const qsizetype at = findKey(lines, header, key); at >= 0) {
        Line &line = lines[at];
        const QByteArray ending = line.ending();
        line = classify(StringToAnsi(line.text().left(line.valueAt) + stored) + ending);
    } else {
        qsizetype after = header;
        const qsizetype end = sectionEnd(lines, header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (lines.at(i).kind == Line::Key)
                after = i;
        }
        ensureEnding(lines[after]);
        lines.insert(after + 1, classify(StringToAnsi(key + QLatin1Char('=') + stored) + "\r\n"));
    }

    QByteArray bytes;
    for (const Line &line : std::as_const(lines))
        bytes.append(line.raw);

    // The new text goes to a file beside the old one, which it replaces only when complete;
    // where the directory takes no new file, the old file is rewritten where it stands.
    StagedFile staged(m_fileName, StagedFile::WhenDirectoryRefuses::WriteInPlace);
    if (staged.prepare() != 0)
        cannotWrite(m_fileName);
    if (staged.inPlace()) {
        if (!overwrite(staged.writeName(), bytes, old))
            cannotWrite(m_fileName);
        return;
    }
    if (!writeWhole(staged.writeName(), bytes) || staged.commit() != 0)
        cannotWrite(m_fileName);
}

bool TIniFile::CanStore(const QString &value)
{
    return classify(StringToAnsi(QStringLiteral("k=") + encodeValue(value))).value() == value;
}

void TIniFile::WriteInteger(const QString &section, const QString &key, qint32 value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

qint16 NarrowTo16(qint32 value)
{
    return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(value) & 0xFFFFu));
}

quint8 NarrowTo8(qint32 value)
{
    return static_cast<quint8>(static_cast<quint32>(value) & 0xFFu);
}
