#pragma once
// A help file: plain text (UTF-8, or Windows-1252 when it is not valid UTF-8) made of topics.
//
//   # a comment (a '#' followed by a blank, or a lone '#')
//   #topic main-window | The Main Window     starts a topic: its id and its title
//   #contents                                marks the topic as the contents topic
//   #context 10                              the topic's context number
//   #keywords calendar; day; selecting a day  index entries (the line may repeat)
//
// The lines that follow form the topic's body: paragraphs separated by blank lines, lines
// starting with "- " as list items (an indented line continues an item), "== " as a
// subheading, "**bold**", and links "[[id]]" or "[[id|text]]". "##" at the start of a line
// stands for a literal '#'.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct HelpTopic {
    QString id;
    QString title;
    int context = -1; // none
    QStringList keywords;
    QStringList body; // raw lines of the body
};

class HelpFile {
public:
    // The largest file read; a help file of text is far smaller.
    static constexpr qint64 MaxFileBytes = 16 << 20;

    // Reads and parses the file; False with errorString() set when it cannot be used. Only
    // a regular file is read, never waited for, and at most MaxFileBytes of it.
    bool load(const QString &fileName);
    bool parse(const QByteArray &bytes);
    bool parseText(const QString &text);

    QString errorString() const { return m_error; }
    // Things in the file that were passed over (unknown directives, broken links, ...).
    QStringList warnings() const { return m_warnings; }

    const QList<HelpTopic> &topics() const { return m_topics; }
    const HelpTopic *topic(const QString &id) const;
    // The topic marked as contents, else the first.
    const HelpTopic *contents() const;
    const HelpTopic *topicForContext(int context) const;

    // Every keyword once, sorted without regard to case.
    const QStringList &keywords() const;
    // The topics that list the keyword (compared without regard to case), in file order.
    QList<const HelpTopic *> topicsForKeyword(const QString &keyword) const;
    // Index in keywords() of the first keyword that starts with the prefix (case ignored), or -1.
    int findKeyword(const QString &prefix) const;

    // The topic as HTML for a text browser; links point to "topic:<id>".
    QString toHtml(const HelpTopic &topic) const;
    static QString linkTarget(const QString &href); // the id of a "topic:" link, else empty

private:
    void clear();
    void checkLinks();

    QList<HelpTopic> m_topics;
    // Indexes into m_topics, made once while parsing.
    QHash<QString, qsizetype> m_topicById;
    QHash<int, qsizetype> m_topicByContext;
    struct KeywordTopics {
        qsizetype first = -1;
        qsizetype last = -1;
        QList<qsizetype> more; // after the first, in file order
    };
    QHash<QString, KeywordTopics> m_topicsByKeyword; // by case-folded keyword
    // Sorted when first asked for, so that showing a topic needs no sorted index.
    mutable std::vector<std::pair<QString, QString>> m_unsortedKeywords; // case-folded, first spelling
    mutable QStringList m_keywords;
    QString m_contentsId;
    QString m_error;
    QStringList m_warnings;
};
