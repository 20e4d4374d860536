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
//
// Opening a file reads its bytes once and indexes the topics by id and by context number;
// nothing else is decoded then. A topic's title and body are decoded when it is shown, the
// keyword index is made when it is first asked for, and links are checked when the warnings
// are. Copies of a HelpFile share what it has read and made.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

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
    QStringList warnings() const;

    // Every topic, in file order. The topics returned here and below stay where they are
    // while the file (or a copy of it) lives.
    const QList<HelpTopic> &topics() const;
    const HelpTopic *topic(const QString &id) const;
    // The topic marked as contents, else the first.
    const HelpTopic *contents() const;
    const HelpTopic *topicForContext(int context) const;

    // What a viewer needs to show a topic, without making the keyword index.
    bool hasTopic(const QString &id) const;
    QString contentsId() const;
    QString idForContext(int context) const; // empty when no topic has it
    QString title(const QString &id) const;  // empty when there is no such topic
    QString html(const QString &id) const;   // as toHtml(); empty when there is no such topic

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
    struct Data;
    enum class Encoding : char { Unknown, Utf8, Ansi };

    bool parseBytes(const QByteArray &bytes, Encoding encoding);
    qsizetype indexOf(QStringView id) const;
    const HelpTopic *topicAt(qsizetype index) const;

    std::shared_ptr<Data> d; // null when nothing has been read
    QString m_error;
};
