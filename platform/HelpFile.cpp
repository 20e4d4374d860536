#include "platform/HelpFile.h"

#include "platform/Cp1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QRegularExpression &linkPattern()
{
    static const QRegularExpression re(QStringLiteral("\\[\\[([^\\]|]*)(?:\\|([^\\]]*))?\\]\\]"));
    return re;
}

const QRegularExpression &boldPattern()
{
    static const QRegularExpression re(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    return re;
}

const QString linkScheme = QStringLiteral("topic:");

} // namespace

void HelpFile::clear()
{
    m_topics.clear();
    m_topicById.clear();
    m_topicByContext.clear();
    m_topicsByKeyword.clear();
    m_keywords.clear();
    m_unsortedKeywords.clear();
    m_contentsId.clear();
    m_error.clear();
    m_warnings.clear();
}

bool HelpFile::load(const QString &fileName)
{
    clear();
    const auto cannotRead = [this](int error) {
        m_error = QStringLiteral("It cannot be read: %1.").arg(QString::fromLocal8Bit(std::strerror(error)));
        return false;
    };
    // Not blocking, so that a pipe under the name cannot hold the program.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            m_error = QStringLiteral("The file does not exist.");
            return false;
        }
        return cannotRead(errno);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return cannotRead(errno);
    if (S_ISDIR(st.st_mode)) {
        m_error = QStringLiteral("It is a directory, not a file.");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        m_error = QStringLiteral("It is not a regular file.");
        return false;
    }
    const auto tooLarge = [this] {
        m_error = QStringLiteral("It is too large for a help file: more than %1 MB.").arg(MaxFileBytes >> 20);
        return false;
    };
    if (st.st_size > MaxFileBytes)
        return tooLarge();
    // One byte past the bound tells a file that has grown beyond it since.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > MaxFileBytes)
                return tooLarge();
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, MaxFileBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return cannotRead(errno);
        if (n == 0)
            break;
        got += n;
    }
    if (got > MaxFileBytes)
        return tooLarge();
    bytes.truncate(got);
    return parse(bytes);
}

bool HelpFile::parse(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = AnsiToString(bytes);
    return parseText(text);
}

namespace {

bool isTopicId(QStringView id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '.' || u == '-'))
            return false;
    }
    return true;
}

// The text with surrounding white space removed and each inner run of it made one blank.
QString simplifiedText(QStringView text)
{
    text = text.trimmed();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace() && (text.at(i) != QLatin1Char(' ') || text.at(i + 1).isSpace()))
            return text.toString().simplified();
    }
    return text.toString();
}

} // namespace

bool HelpFile::parseText(const QString &source)
{
    clear();
    QStringView text(source);
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);

    HelpTopic *current = nullptr; // null before the first topic and inside a skipped one
    bool skipping = false;
    // Each keyword once, case-folded, beside its first spelling, for the sorted list.
    std::vector<std::pair<QString, QString>> &keywordOrder = m_unsortedKeywords;
    auto warn = [this](int lineNo, const QString &what) {
        m_warnings << QStringLiteral("line %1: %2").arg(lineNo).arg(what);
    };

    auto parseLine = [&](QStringView line, int lineNo) {
        if (line.startsWith(QLatin1Char('#')) && !line.startsWith(QLatin1String("##"))) {
            if (line.size() == 1 || line.at(1).isSpace())
                return; // comment
            qsizetype gap = 1;
            while (gap < line.size() && !line.at(gap).isSpace())
                ++gap;
            const QStringView directive = line.mid(1, gap - 1);
            const QStringView arg = line.mid(gap).trimmed();

            if (directive == QLatin1String("topic")) {
                const qsizetype bar = arg.indexOf(QLatin1Char('|'));
                const QString id = (bar < 0 ? arg : arg.left(bar)).trimmed().toString();
                QString title = bar < 0 ? QString() : arg.mid(bar + 1).trimmed().toString();
                current = nullptr;
                skipping = true;
                if (!isTopicId(id)) {
                    warn(lineNo, QStringLiteral("bad topic id \"%1\"; topic skipped").arg(id));
                    return;
                }
                if (m_topicById.contains(id)) {
                    warn(lineNo, QStringLiteral("topic id \"%1\" used twice; second one skipped").arg(id));
                    return;
                }
                if (title.isEmpty())
                    title = id;
                m_topicById.insert(id, m_topics.size());
                m_topics.append(HelpTopic{id, title, -1, {}, {}});
                current = &m_topics.last();
                skipping = false;
                return;
            }
            if (!current) {
                if (!skipping)
                    warn(lineNo, QStringLiteral("#%1 outside a topic").arg(directive));
                return;
            }
            const qsizetype at = m_topics.size() - 1;
            if (directive == QLatin1String("contents")) {
                if (!m_contentsId.isEmpty())
                    warn(lineNo, QStringLiteral("a second contents topic; the first one stays"));
                else
                    m_contentsId = current->id;
            } else if (directive == QLatin1String("context")) {
                bool ok = false;
                const int number = arg.toInt(&ok);
                if (!ok || number < 0) {
                    warn(lineNo, QStringLiteral("bad context number \"%1\"").arg(arg));
                } else if (m_topicByContext.contains(number)) {
                    warn(lineNo, QStringLiteral("context number %1 used twice").arg(number));
                } else {
                    m_topicByContext.remove(current->context); // a later line replaces an earlier one
                    current->context = number;
                    m_topicByContext.insert(number, at);
                }
            } else if (directive == QLatin1String("keywords")) {
                m_topicsByKeyword.reserve(m_topicsByKeyword.size() + arg.count(QLatin1Char(';')) + 1);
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
                    KeywordTopics &listed = m_topicsByKeyword[folded];
                    if (listed.last == at)
                        continue; // the topic lists it already
                    if (listed.last < 0) {
                        listed.first = at;
                        keywordOrder.emplace_back(std::move(folded), keyword); // the first spelling met
                    } else {
                        listed.more << at;
                    }
                    listed.last = at;
                    current->keywords << keyword;
                }
            } else {
                warn(lineNo, QStringLiteral("unknown directive #%1").arg(directive));
            }
            return;
        }

        const QStringView bodyLine = line.startsWith(QLatin1String("##")) ? line.mid(1) : line;
        if (current)
            current->body << bodyLine.toString();
        else if (!skipping && !bodyLine.trimmed().isEmpty())
            warn(lineNo, QStringLiteral("text outside a topic"));
    };

    // Lines end at CR LF, at a lone CR and at a lone LF.
    int lineNo = 0;
    for (qsizetype start = 0;;) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        parseLine(text.mid(start, end - start), ++lineNo);
        if (end >= text.size())
            break;
        start = end + (text.at(end) == QLatin1Char('\r') && end + 1 < text.size() && text.at(end + 1) == QLatin1Char('\n') ? 2 : 1);
    }

    if (m_topics.isEmpty()) {
        m_warnings.clear();
        m_error = QStringLiteral("It is not a help file: it holds no topics.");
        return false;
    }

    // Blank lines around a body carry nothing.
    for (HelpTopic &t : m_topics) {
        while (!t.body.isEmpty() && t.body.first().trimmed().isEmpty())
            t.body.removeFirst();
        while (!t.body.isEmpty() && t.body.last().trimmed().isEmpty())
            t.body.removeLast();
    }

    checkLinks();
    return true;
}

void HelpFile::checkLinks()
{
    for (const HelpTopic &t : std::as_const(m_topics)) {
        for (const QString &line : t.body) {
            if (!line.contains(QLatin1String("[[")))
                continue;
            auto it = linkPattern().globalMatch(line);
            while (it.hasNext()) {
                const QString id = it.next().captured(1).trimmed();
                if (!topic(id))
                    m_warnings << QStringLiteral("topic %1: link to unknown topic \"%2\"").arg(t.id, id);
            }
        }
    }
}

const HelpTopic *HelpFile::topic(const QString &id) const
{
    const auto it = m_topicById.constFind(id);
    return it == m_topicById.cend() ? nullptr : &m_topics.at(*it);
}

const HelpTopic *HelpFile::contents() const
{
    if (const HelpTopic *t = topic(m_contentsId))
        return t;
    return m_topics.isEmpty() ? nullptr : &m_topics.first();
}

const HelpTopic *HelpFile::topicForContext(int context) const
{
    const auto it = m_topicByContext.constFind(context);
    return it == m_topicByContext.cend() ? nullptr : &m_topics.at(*it);
}

QList<const HelpTopic *> HelpFile::topicsForKeyword(const QString &keyword) const
{
    QList<const HelpTopic *> found;
    const auto it = m_topicsByKeyword.constFind(keyword.toCaseFolded());
    if (it == m_topicsByKeyword.cend())
        return found;
    found << &m_topics.at(it->first);
    for (const qsizetype i : it->more)
        found << &m_topics.at(i);
    return found;
}

const QStringList &HelpFile::keywords() const
{
    if (!m_unsortedKeywords.empty()) {
        // Without regard to case: by the case-folded text, which each keyword has alone.
        std::sort(m_unsortedKeywords.begin(), m_unsortedKeywords.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        m_keywords.reserve(qsizetype(m_unsortedKeywords.size()));
        for (const auto &[folded, spelling] : m_unsortedKeywords)
            m_keywords << spelling;
        m_unsortedKeywords.clear();
    }
    return m_keywords;
}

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
        QString html = plain.toHtmlEscaped();
        QString out;
        qsizetype last = 0;
        auto it = linkPattern().globalMatch(html);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += html.mid(last, m.capturedStart() - last);
            const QString id = m.captured(1).trimmed();
            QString label = m.captured(2).trimmed();
            if (label.isEmpty()) {
                const HelpTopic *target = topic(id);
                label = target ? target->title.toHtmlEscaped() : id;
            }
            out += QStringLiteral("<a href=\"%1%2\">%3</a>").arg(linkScheme, id, label);
            last = m.capturedEnd();
        }
        out += html.mid(last);
        out.replace(boldPattern(), QStringLiteral("<b>\\1</b>"));
        return out;
    };

    QString html = QStringLiteral("<h2>%1</h2>\n").arg(shown.title.toHtmlEscaped());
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
            flushParagraph();
            flushList();
            html += QStringLiteral("<h3>%1</h3>\n").arg(inlineHtml(line.mid(3).trimmed()));
        } else if (line.startsWith(QLatin1String("- "))) {
            flushParagraph();
            items << line.mid(2).trimmed();
        } else if (!items.isEmpty() && line.at(0).isSpace()) {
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
