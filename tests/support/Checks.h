#pragma once
// Steps and checks the window tests share: clicking a list item, the default handler's
// box, the selection's record buffers, and data files made to fail.

#include <QByteArray>
#include <QList>
#include <QString>
#include <Qt>
#include <memory>
#include <sys/resource.h>

class QListWidget;
class ReadOnlyGuard;
class ScriptedUi;

// Clicks the middle of a list's item, as the user would.
void ClickItem(QListWidget *list, int row, Qt::KeyboardModifiers modifiers = {});

// The program's message heading: its name, a line of dashes, each closed by a return.
QString BoxHeading(int dashes);

// The last message is the default handler's box: the program's caption, the stop icon and the text.
void ExpectDefaultBox(const ScriptedUi &ui, const QString &text);
// The same, with OK as its only button.
void ExpectDefaultOkBox(const ScriptedUi &ui, const QString &text);

// The bytes of the to-do or the appointment record buffer as they stand.
QByteArray ItemBufferBytes(bool toDo);

// The ways a data file fails under a command, with the message the default handler shows.
struct FileFault {
    const char *row;     // what a test row's name ends in
    const char *fault;   // what BreakFile takes
    const char *message;
};
const QList<FileFault> &FileFaults();

// Makes the file at `path` fail: "missing" removes it, "read-only" holds it read-only
// in `guard`, "full" puts a link to a device that is always full in its place.
void BreakFile(const QString &fault, const QString &path, std::unique_ptr<ReadOnlyGuard> &guard);

// Makes every file write of this process fail past a size, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};
