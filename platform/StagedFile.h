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

#include <QString>

class StagedFile {
public:
    enum class WhenDirectoryRefuses { Fail, WriteInPlace };

    explicit StagedFile(const QString &fileName, WhenDirectoryRefuses policy = WhenDirectoryRefuses::Fail);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // Creates the staging file, or settles on writing in place. 0 or the run time's I/O code.
    int prepare();
    // Where the new content goes: the staging file, or the target itself when in place.
    const QString &writeName() const { return m_writeName; }
    // The file the name finally points to.
    const QString &targetName() const { return m_target; }
    bool inPlace() const { return m_inPlace; }
    // Puts the staging file, written and closed, in the target's place; in place there is
    // nothing to do. 0 or the run time's I/O code, the target then left as it was.
    int commit();
    // Drops the staging file; the target stays as it was.
    void discard();

private:
    QString m_name;
    WhenDirectoryRefuses m_policy;
    QString m_target;
    QString m_writeName;
    bool m_inPlace = false;
    int m_fd = -1;  // the staging file, held open so its mode and owner are set on the file made
    unsigned m_mode = 0;
};

// The file a name finally points to: symbolic links followed one by one, chains included, a
// relative link taken from its own directory. A dangling last link gives the name it points to.
QString LinkTargetName(const QString &fileName);

// The mode a new file of the program gets: read and write under the umask, and never
// writable by others.
unsigned NewFileMode();
