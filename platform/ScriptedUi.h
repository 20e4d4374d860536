#pragma once
// A dialog service for tests: answers message boxes and modal dialogs from a script,
// at once, and records what was asked. Nothing ever waits for a person.

#include "platform/Ui.h"

#include <QList>
#include <deque>
#include <functional>

class ScriptedUi : public UiService {
public:
    ScriptedUi();  // installs itself
    ~ScriptedUi() override; // puts the previous service back

    // Answers for the next message boxes, in order. Without one the box answers its
    // last button (No, or OK) and the question counts as unexpected.
    void answerMessage(int modalResult) { m_messageAnswers.push_back(modalResult); }
    // Work to do inside the next modal dialog's loop; it returns with whatever the
    // script left the dialog at (a script that leaves it open has it closed by its frame).
    void onModal(std::function<void(QDialog &)> script) { m_modalScripts.push_back(std::move(script)); }
    void answerOpenFile(const QString &name) { m_openNames.push_back(name); }
    void answerSaveFile(const QString &name) { m_saveNames.push_back(name); }
    void answerFont(bool ok, const QFont &font = QFont(), const QColor &color = QColor())
    {
        m_fonts.push_back({ok, font, color});
    }
    void answerPrinter(bool ok) { m_printers.push_back(ok); }
    // The next print job fails at this line (0 the first); -1 fails its start.
    void failPrintAt(int line) { m_printFailAt = line; }

    // Every text print job started, with its font and colour and the lines it printed.
    struct PrintJob {
        QFont font;
        QColor color;
        QStringList lines;
        bool closed = false;
    };
    QList<PrintJob> printJobs;

    QList<MessageRequest> messages;      // every message box asked, in order
    QList<QString> modalDialogs;         // objectName of every modal dialog run
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;
    int unexpected = 0;                  // questions that had no scripted answer

    int messageBox(const MessageRequest &request) override;
    int execModal(QDialog &dialog) override;
    QString openFileName(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;
    bool chooseFont(QWidget *parent, QFont &font) override;
    // An answer without a colour keeps the colour offered.
    bool chooseFontAndColor(QWidget *parent, QFont &font, QColor &color) override;
    QList<QColor> offeredColors;         // the colour each font dialog started with
    bool setupPrinter(QWidget *parent, QPrinter &printer) override;
    std::unique_ptr<TextPrintJob> startTextPrint(QPrinter &printer, const QFont &font, const QColor &color) override;

    // The last message's text, with CR shown as "\r".
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }

private:
    UiService *m_previous = nullptr;
    std::deque<int> m_messageAnswers;
    std::deque<std::function<void(QDialog &)>> m_modalScripts;
    std::deque<QString> m_openNames;
    std::deque<QString> m_saveNames;
    struct FontAnswer {
        bool ok;
        QFont font;
        QColor color;
    };
    std::deque<FontAnswer> m_fonts;
    std::deque<bool> m_printers;
    int m_printFailAt = -2;
};
