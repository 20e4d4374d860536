#include "platform/HelpFile.h"

#include "platform/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QRegularExpression &idPattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return re;
}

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
    m_keywords.clear();
    m_contentsId.clear();
    m_error.clear();
    m_warnings.clear();
}

bool HelpFile::load(const QString &fileName)
{
    clear();
    const QFileInfo info(fileName);
    if (!info.exists()) {
        m_error = QStringLiteral("The file does not exist.");
        return false;
    }
    if (info.isDir()) {
        m_error = QStringLiteral("It is a directory, not a file.");
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("It cannot be read: %1.").arg(file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("It cannot be read: %1.").arg(file.errorString());
        return false;
    }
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

bool HelpFile::parseText(const QString &source)
{
    clear();
    QString text = source;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));

    HelpTopic *current = nullptr; // null before the first topic and inside a skipped one
    bool skipping = false;
    QSet<QString> ids;
    auto warn = [this](int lineNo, const QString &what) {
        m_warnings << QStringLiteral("line %1: %2").arg(lineNo).arg(what);
    };

    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString &line = lines.at(i);

        if (line.startsWith(QLatin1Char('#')) && !line.startsWith(QLatin1String("##"))) {
            if (line.size() == 1 || line.at(1).isSpace())
                continue; // comment
            const qsizetype gap = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
            const QString directive = line.mid(1, gap < 0 ? -1 : gap - 1);
            const QString arg = gap < 0 ? QString() : line.mid(gap).trimmed();

            if (directive == QLatin1String("topic")) {
                const qsizetype bar = arg.indexOf(QLatin1Char('|'));
                const QString id = (bar < 0 ? arg : arg.left(bar)).trimmed();
                QString title = bar < 0 ? QString() : arg.mid(bar + 1).trimmed();
                current = nullptr;
                skipping = true;
                if (!idPattern().match(id).hasMatch()) {
                    warn(lineNo, QStringLiteral("bad topic id \"%1\"; topic skipped").arg(id));
                    continue;
                }
                if (ids.contains(id)) {
                    warn(lineNo, QStringLiteral("topic id \"%1\" used twice; second one skipped").arg(id));
                    continue;
                }
                if (title.isEmpty())
                    title = id;
                ids.insert(id);
                m_topics.append(HelpTopic{id, title, -1, {}, {}});
                current = &m_topics.last();
                skipping = false;
                continue;
            }
            if (!current) {
                if (!skipping)
                    warn(lineNo, QStringLiteral("#%1 outside a topic").arg(directive));
                continue;
            }
            if (directive == QLatin1String("contents")) {
                if (!m_contentsId.isEmpty())
                    warn(lineNo, QStringLiteral("a second contents topic; the first one stays"));
                else
                    m_contentsId = current->id;
            } else if (directive == QLatin1String("context")) {
                bool ok = false;
                const int number = arg.toInt(&ok);
                if (!ok || number < 0)
                    warn(lineNo, QStringLiteral("bad context number \"%1\"").arg(arg));
                else if (topicForContext(number))
                    warn(lineNo, QStringLiteral("context number %1 used twice").arg(number));
                else
                    current->context = number;
            } else if (directive == QLatin1String("keywords")) {
                for (const QString &k : arg.split(QLatin1Char(';'))) {
                    const QString keyword = k.simplified();
                    if (!keyword.isEmpty() && !current->keywords.contains(keyword, Qt::CaseInsensitive))
                        current->keywords << keyword;
                }
            } else {
                warn(lineNo, QStringLiteral("unknown directive #%1").arg(directive));
            }
            continue;
        }

        const QString bodyLine = line.startsWith(QLatin1String("##")) ? line.mid(1) : line;
        if (current)
            current->body << bodyLine;
        else if (!skipping && !bodyLine.trimmed().isEmpty())
            warn(lineNo, QStringLiteral("text outside a topic"));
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

    // One entry for each keyword, the first spelling met.
    QSet<QString> seen;
    for (const HelpTopic &t : std::as_const(m_topics)) {
        for (const QString &k : t.keywords) {
            const QString folded = k.toCaseFolded();
            if (!seen.contains(folded)) {
                seen.insert(folded);
                m_keywords << k;
            }
        }
    }
    std::sort(m_keywords.begin(), m_keywords.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    checkLinks();
    return true;
}

void HelpFile::checkLinks()
{
    for (const HelpTopic &t : std::as_const(m_topics)) {
        for (const QString &line : t.body) {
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
    for (const HelpTopic &t : m_topics) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

const HelpTopic *HelpFile::contents() const
{
    if (const HelpTopic *t = topic(m_contentsId))
        return t;
    return m_topics.isEmpty() ? nullptr : &m_topics.first();
}

const HelpTopic *HelpFile::topicForContext(int context) const
{
    if (context < 0)
        return nullptr;
    for (const HelpTopic &t : m_topics) {
        if (t.context == context)
            return &t;
    }
    return nullptr;
}

QList<const HelpTopic *> HelpFile::topicsForKeyword(const QString &keyword) const
{
    QList<const HelpTopic *> found;
    for (const HelpTopic &t : m_topics) {
        if (t.keywords.contains(keyword, Qt::CaseInsensitive))
            found << &t;
    }
    return found;
}

int HelpFile::findKeyword(const QString &prefix) const
{
    for (int i = 0; i < m_keywords.size(); ++i) {
        if (m_keywords.at(i).startsWith(prefix, Qt::CaseInsensitive))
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
