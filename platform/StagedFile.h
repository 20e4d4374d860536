#pragma once
// Replacing a file's content so that a failure leaves the old content whole.
//
// The new content is written under a staging name beside the file that the name finally
// points to (symbolic links followed, chains included), so a link stays a link and the file
// behind it gets the new content. commit() renames the staging file over that file, giving it
// the old file's mode and owner first; a new file gets the usual mode under the umask, never
// writable by others. Until commit(), or when dropped, the old file is untouched.
//
// A target that a rename cannot stand in for is written in place instead: one that is not a
// regular file (a device), and one whose owner this process cannot give to another file.
// So is a target whose directory refuses new entries, when the caller asks for that.
//
// A target written in place is either handed to the caller as the file to write (Direct), or
// staged too (ThroughTemporary): the new content then goes to an unnamed temporary file in the
// system's temporary directory, named by this process's handle to it, and commit() copies it over the target where it stands, putting the old
// bytes and length back when that fails partway (see OverwriteInPlace).

#include <QByteArray>
#include <QString>

#include <functional>

class StagedFile {
public:
    enum class WhenDirectoryRefuses { Fail, WriteInPlace };
    enum class InPlaceWrites { Direct, ThroughTemporary };

    explicit StagedFile(const QString &fileName, WhenDirectoryRefuses policy = WhenDirectoryRefuses::Fail,
                        InPlaceWrites inPlaceWrites = InPlaceWrites::Direct);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // Creates the staging file, or settles on writing in place. 0 or the run time's I/O code.
    int prepare();
    // Where the new content goes: the staging file, or, in place, the target itself (Direct)
    // or the temporary file (ThroughTemporary).
    const QString &writeName() const { return m_writeName; }
    // The file the name finally points to.
    const QString &targetName() const { return m_target; }
    bool inPlace() const { return m_inPlace; }
    // Gives the staging file, written and closed, its final mode and puts it on the disk, so
    // that commit() has only the rename left. 0 or the run time's I/O code.
    int flush();
    // Puts the staging file, written and closed, in the target's place (flushing it first when
    // that has not been done); in place through a temporary file, copies it over the target;
    // in place directly there is nothing to do. 0 or the run time's I/O code, the target then
    // left as it was.
    int commit();
    // Drops the staging file; the target stays as it was.
    void discard();

private:
    QString m_name;
    int makeTemporary();

    WhenDirectoryRefuses m_policy;
    InPlaceWrites m_inPlaceWrites;
    QString m_target;
    QString m_writeName;
    bool m_inPlace = false;
    bool m_flushed = false;
    int m_fd = -1;  // the staging file, held open so its mode and owner are set on the file made
    unsigned m_mode = 0;
};

// Reads up to n bytes at an offset into buf, fewer only at the end; *got is how many came.
// The result is the errno of a failure, 0 otherwise.
using ContentReader = std::function<int(qint64 offset, char *buf, qint64 n, qint64 *got)>;

// Writes `length` bytes that `next` gives over the file `target` where it stands, and cuts it
// to that length: its inode, mode, owner and links stay. The old bytes are first copied to an
// unnamed temporary file in the system's temporary directory, and a failure partway puts them
// and the old length back. A target that is no regular file (a device) is only written.
// 0 or the run time's I/O code; *opened tells whether the target could be opened for writing
// (before that nothing has been touched).
int OverwriteInPlace(const QString &target, const ContentReader &next, qint64 length, bool *opened = nullptr);
int OverwriteInPlace(const QString &target, const QByteArray &bytes, bool *opened = nullptr);

// The file a name finally points to: symbolic links followed one by one, chains included, a
// relative link taken from its own directory. A dangling last link gives the name it points to.
QString LinkTargetName(const QString &fileName);

// The mode a new file of the program gets: read and write under the umask, and never
// writable by others.
unsigned NewFileMode();
