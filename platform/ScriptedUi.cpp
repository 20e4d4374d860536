/*
 * Stands in for the user by answering dialog requests from queues filled beforehand. Requests take
 * answers from the front, so the order of scripting must match the order of asking within a queue.
 * An empty queue raises the unexpected count and gives a fallback answer. Modal dialogs still run
 * their real event loop, with the script called from inside it.
 */
#include "platform/ScriptedUi.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

ScriptedUi::ScriptedUi()
{
    m_previous = setUi(this);
}

// Nested instances must end in reverse order of creation, or a later one would put back a service
// that is already gone.
ScriptedUi::~ScriptedUi()
{
    setUi(m_previous);
}

int ScriptedUi::messageBox(const MessageRequest &request)
{
    messages << request;
    if (!m_messageAnswers.empty()) {
        const int a = m_messageAnswers.front();
        m_messageAnswers.pop_front();
        return a;
    }
    ++unexpected;
    return request.buttons.isEmpty() ? int(mrNone) : request.buttons.last();
}

int ScriptedUi::execModal(QDialog &dialog)
{
    modalDialogs << dialog.objectName();
    std::function<void(QDialog &)> script;
    if (!m_modalScripts.empty()) {
        // Taken off the queue before the dialog runs, so a further dialog opened by this script
        // gets the next script.
        script = std::move(m_modalScripts.front());
        m_modalScripts.pop_front();
    } else {
        ++unexpected;
    }
    // The script may delete the dialog; the guard then turns null, which is why it is tested again
    // before each later use.
    QPointer<QDialog> guard(&dialog);
    // Runs inside the modal loop, after the dialog has been shown.
    QTimer::singleShot(0, &dialog, [guard, script] {
        if (!guard)
            return;
        if (script)
            script(*guard);
        // A script that accepted or rejected the dialog has already hidden it, so its result is
        // left alone.
        if (guard && guard->isVisible())
            guard->close();
        // A close that the dialog refused leaves it open: end the loop all the same.
        if (guard && guard->isVisible())
            guard->done(QDialog::Rejected);
    });
    return dialog.exec();
}

QString ScriptedUi::openFileName(const FileDialogRequest &request)
{
    openRequests << request;
    if (m_openNames.empty()) {
        ++unexpected;
        return QString();
    }
    const QString n = m_openNames.front();
    m_openNames.pop_front();
    return n;
}

QString ScriptedUi::saveFileName(const FileDialogRequest &request)
{
    saveRequests << request;
    if (m_saveNames.empty()) {
        ++unexpected;
        return QString();
    }
    const QString n = m_saveNames.front();
    m_saveNames.pop_front();
    return n;
}

bool ScriptedUi::chooseFont(QWidget *, QFont &font)
{
    if (m_fonts.empty()) {
        ++unexpected;
        return false;
    }
    // Both font dialogs draw on this one queue, and a refusal uses up its answer while leaving the
    // caller's font as it was.
    const FontAnswer a = m_fonts.front();
    m_fonts.pop_front();
    if (a.ok)
        font = a.font;
    return a.ok;
}

bool ScriptedUi::chooseFontAndColor(QWidget *, QFont &font, QColor &color)
{
    // Recorded first, since an accepted answer may overwrite the colour below.
    offeredColors << color;
    if (m_fonts.empty()) {
        ++unexpected;
        return false;
    }
    const FontAnswer a = m_fonts.front();
    m_fonts.pop_front();
    if (a.ok) {
        font = a.font;
        if (a.color.isValid())
            color = a.color;
    }
    return a.ok;
}

bool ScriptedUi::setupPrinter(QWidget *, QPrinter &)
{
    if (m_printers.empty()) {
        ++unexpected;
        return false;
    }
    const bool ok = m_printers.front();
    m_printers.pop_front();
    return ok;
}

namespace {
// Reaches its record by list and index, because appending a later job can move the entries in
// memory. It must be built right after its record is appended, and the list must outlive it.
class RecordedTextJob : public TextPrintJob {
public:
    RecordedTextJob(QList<ScriptedUi::PrintJob> &jobs, int failAt) : m_jobs(jobs), m_index(jobs.size() - 1), m_failAt(failAt) {}
    bool writeLine(const QString &line) override
    {
        ScriptedUi::PrintJob &job = m_jobs[m_index];
        if (job.lines.size() == m_failAt)
            return false;
        job.lines << line;
        return true;
    }
    bool close() override
    {
        m_jobs[m_index].closed = true;
        return true;
    }

private:
    QList<ScriptedUi::PrintJob> &m_jobs;
    qsizetype m_index;
    int m_failAt;
};
} // namespace

std::unique_ptr<TextPrintJob> ScriptedUi::startTextPrint(QPrinter &, const QFont &font, const QColor &color)
{
    const int failAt = m_printFailAt;
    // Reset at once, so a scripted failure applies to one job only.
    m_printFailAt = -2;
    // A failed start leaves no entry in printJobs.
    if (failAt == -1)
        return nullptr;
    printJobs.append(PrintJob{font, color, {}, false});
    return std::make_unique<RecordedTextJob>(printJobs, failAt);
}
