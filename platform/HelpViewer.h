#pragma once
// The program's help window: a top-level window of its own, beside the main window and
// never blocking it, that shows the topics of one help file and searches its keywords.
// There is one at a time; help commands reuse it.

#include "platform/HelpFile.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // The open viewer, or nullptr when none is open.
    static HelpViewer *instance();
    // The open viewer, made first when none is open.
    static HelpViewer *ensure(QWidget *owner);
    // Closes the open viewer, if any.
    static void quit();

    void setHelpFile(const HelpFile &file, const QString &fileName);
    bool hasHelpFile() const { return !m_fileName.isEmpty(); }

    void showContents();
    // The topic with that context number, else the contents.
    void showContext(int context);
    // Opens the keyword search; a non-empty key selects the first keyword that starts with it.
    void showSearch(const QString &key = QString());
    void hideSearch();
    void showHelpOnHelp();
    bool showTopic(const QString &id);
    void goBack();
    void bringToFront();

    // What the viewer shows.
    QString fileName() const { return m_fileName; }
    QString currentTopicId() const { return m_currentId; }
    QString currentTopicTitle() const;
    bool isHelpOnHelpShown() const { return m_currentId == helpOnHelpId(); }
    bool isSearchShown() const;
    QString searchText() const;
    QString selectedKeyword() const;
    // Titles in the list of topics found for the selected keyword.
    QStringList foundTopicTitles() const;

    // Shows the topic chosen in the search (the selected found topic, else the keyword's first).
    void displaySelectedTopic();

    // The id of the built-in topic; no help file can use it.
    static QString helpOnHelpId() { return QStringLiteral(":how-to-use-help"); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    HelpViewer();
    ~HelpViewer() override;

    void showShown(const QString &id, bool remember, bool refreshOnly = false);
    bool canShow(const QString &id) const;
    void fillKeywords();
    void keywordTyped(const QString &text);
    void keywordChanged(int row);
    void updateCommands();

    HelpFile m_file;
    HelpFile m_builtIn; // the topic about using this window
    QString m_fileName;
    QString m_currentId;
    QString m_shownHtml; // what m_txtTopic holds
    QStringList m_history;
    QList<QString> m_foundIds; // ids behind the rows of m_lstTopics

    QPushButton *m_btnContents = nullptr;
    QPushButton *m_btnSearch = nullptr;
    QPushButton *m_btnBack = nullptr;
    QPushButton *m_btnHelpOnHelp = nullptr;
    QWidget *m_pnlSearch = nullptr;
    QLineEdit *m_edtKeyword = nullptr;
    QListWidget *m_lstKeywords = nullptr;
    QListWidget *m_lstTopics = nullptr;
    QPushButton *m_btnDisplay = nullptr;
    QTextBrowser *m_txtTopic = nullptr;
    bool m_typing = false;
    bool m_keywordsFilled = false; // the keyword list holds the file's keywords
};
