#pragma once
// Steps and checks the window tests share: clicking a list item, the default handler's
// box, the selection's record buffers, and data files made to fail.

#include <QByteArray>
#include <QList>
#include <QString>
#include <Qt>
#include <functional>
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
    const char *row;      // what a test row's name ends in
    const char *fault;    // what BreakFile takes
    const char *message;
    bool stopsOverwrite;  // False for a fault that only stops a write growing the file
};
// With "device fault" only where the system offers one (DeviceFaultFile).
const QList<FileFault> &FileFaults();

class FileSizeLimit;

// What a broken file needs kept alive until the test checks the file again.
struct BrokenFile {
    BrokenFile();
    ~BrokenFile();
    std::unique_ptr<ReadOnlyGuard> readOnly;
    std::unique_ptr<FileSizeLimit> sizeLimit;
    // Lifts the fault's hold (read-only, size limit), so the file can be checked.
    void release();
};

// Makes the file at `path` fail: "missing" removes it, "read-only" holds it read-only,
// "full" puts a link to a device that is always full in its place, "partial" lets a write
// that grows the file stop 100 bytes past its present length (as a disk filling up does),
// "eio" puts a link to DeviceFaultFile in its place.
void BreakFile(const QString &fault, const QString &path, BrokenFile &hold);

// A file whose reads and writes near its start fail with the system's EIO, as a failing disk's
// do: this process's own memory image, of which the lowest addresses are never mapped. Empty
// where the system does not let a process open it for reading and writing.
QString DeviceFaultFile();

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

// A filesystem mounted for as long as it lives: a bind mount of `source` over `target`
// (fsType empty), or a new filesystem of that type with the given options on `target`.
// Needs root; ok() tells whether the mount is in place. Leaves the mount point before undoing it.
class MountGuard {
public:
    MountGuard(const QString &source, const QString &target, const QByteArray &fsType = QByteArray(),
               const QByteArray &options = QByteArray());
    ~MountGuard();
    bool ok() const { return m_ok; }

private:
    QByteArray m_target;
    bool m_ok = false;
};

// Fills the filesystem that holds `dir` with a file there, until it takes no more.
bool FillFileSystem(const QString &dir);

// Runs `work` in a child process under another user and group (with that group as its only
// one) and returns what it returned; a text beginning with "!" when the child could not switch.
QString RunAsUser(unsigned uid, unsigned gid, const std::function<QString()> &work);

// Removes a directory and everything below it, named in bytes.
bool RemoveTree(const QByteArray &path);

// A filesystem image mounted through a loop device (made with mkfs.ext2 when `format`) for as
// long as it lives. Needs root and the system's mount tools; ok() tells whether it is mounted.
class ImageMountGuard {
public:
    ImageMountGuard(const QString &image, const QString &target);
    ~ImageMountGuard();
    bool ok() const { return m_ok; }

private:
    QByteArray m_target;
    bool m_ok = false;
};
