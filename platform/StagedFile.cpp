/*
 * Swaps new content in for a file's old content in steps that share m_fd, m_inPlace and
 * m_writeName. prepare() runs first: it resolves the links and picks one of three routes, a
 * sibling file to be renamed, an unnamed temporary file to be copied back, or the target itself
 * with no descriptor held. The caller then writes to writeName() by path, and commit() finishes
 * the chosen route; discard(), which the destructor also runs, drops whatever is still held.
 * OverwriteInPlace() does the copying route and can be called by itself.
 */
#include "platform/StagedFile.h"

#include "platform/FullIo.h"
#include "platform/SysUtils.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinks = 40; // as the system's own limit on a chain of links

QByteArray native(const QString &name)
{
    return QFile::encodeName(name);
}

bool directoryRefuses(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

constexpr qint64 kChunk = 64 * 1024;

ContentReader readerOf(int fd)
{
    return [fd](qint64 offset, char *buf, qint64 n, qint64 *got) { return preadAll(fd, buf, n, offset, got); };
}

// Copies `length` bytes from `next` to the descriptor from byte 0 on; errno of a failure, else 0.
// A source that ends early is a failure of the device it lies on.
int copyInto(int fd, const ContentReader &next, qint64 length)
{
    // The inner max keeps the buffer from being empty when length is 0; a length of 100 gets 100
    // bytes, and from 64 KiB up the data moves in 64 KiB pieces.
    QByteArray chunk(std::min(kChunk, std::max<qint64>(length, 1)), Qt::Uninitialized);
    for (qint64 offset = 0; offset < length;) {
        qint64 got = 0;
        if (const int err = next(offset, chunk.data(), std::min<qint64>(chunk.size(), length - offset), &got))
            return err;
        // Without this stop, a source shorter than `length` would leave offset where it is and the
        // loop would never end.
        if (got == 0)
            return EIO;
        if (const int err = pwriteAll(fd, chunk.constData(), got, offset))
            return err;
        offset += got;
    }
    return 0;
}

// A temporary file in the system's temporary directory: mode 0600, its name in *name.
int makeTemporaryFile(QByteArray *name)
{
    QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/quillary-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    // mkostemp has replaced the X's in the array itself, so pattern now holds the real name.
    if (fd >= 0)
        *name = pattern;
    return fd;
}

} // namespace

// Ends at the first name that is no link or does not exist, or after 40 hops with the name reached
// by then. A link /a/x with the text "c" becomes "/a" + "/" + "c", so /a/c is looked at next.
QString LinkTargetName(const QString &fileName)
{
    QString name = fileName;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st;
        if (::lstat(native(name).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
        // The spare byte reveals a link text that has grown since lstat: readlink cuts silently,
        // so a completely filled buffer is treated as a failure below. Some links, as under /proc,
        // report size 0 and get 4096 bytes.
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
        const ssize_t n = ::readlink(native(name).constData(), target.data(), target.size());
        if (n < 0 || n >= target.size())
            return name;
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        name = QFileInfo(next).isAbsolute() ? next : QFileInfo(name).path() + QLatin1Char('/') + next;
    }
    return name;
}

StagedFile::StagedFile(const QString &fileName, WhenDirectoryRefuses policy, InPlaceWrites inPlaceWrites)
    : m_name(fileName), m_policy(policy), m_inPlaceWrites(inPlaceWrites)
{
}

StagedFile::~StagedFile()
{
    discard();
}

int StagedFile::prepare()
{
    // Has to come before the fields below are reset, because discard() uses the old m_inPlace and
    // m_writeName to decide what to unlink.
    discard();
    m_target = LinkTargetName(m_name);
    m_writeName = m_target;
    m_inPlace = false;
    m_flushed = false;

    struct stat old;
    const bool exists = ::stat(native(m_target).constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        m_inPlace = true;
        return makeTemporary();
    }

    // Made in the target's own directory, so that the rename in commit() stays within one file
    // system.
    QByteArray pattern = native(m_target) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC); // mode 0600, a name of its own
    if (fd < 0) {
        const int err = errno;
        if (exists && m_policy == WhenDirectoryRefuses::WriteInPlace && directoryRefuses(err)) {
            m_inPlace = true;
            return makeTemporary();
        }
        return IoCodeFromErrno(err, m_target);
    }
    m_fd = fd;
    m_writeName = QFile::decodeName(pattern);
    // 07777 takes the set-id and sticky bits along with the permissions. The mode is applied only
    // in flush(), after the fchown below and the caller's writes, since both can clear set-id
    // bits.
    m_mode = exists ? (old.st_mode & 07777) : NewFileMode();

    if (exists) {
        struct stat made;
        const bool sameOwner = ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
        if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Another's file: a replacement would change hands, so it is written where it is.
            discard();
            m_writeName = m_target;
            // Set only after discard(), which unlinks the sibling file just while m_inPlace is
            // false.
            m_inPlace = true;
            return makeTemporary();
        }
    }
    return 0;
}

// In place through a temporary file: the new content is staged in the temporary directory,
// in a file without a name there (so nothing of it stays behind), written through this
// process's handle to it.
int StagedFile::makeTemporary()
{
    // m_fd stays -1 on this route, which turns flush(), commit() and discard() into no-ops.
    if (m_inPlaceWrites == InPlaceWrites::Direct)
        return 0;
    QByteArray name;
    const int fd = makeTemporaryFile(&name);
    if (fd < 0)
        return IoCodeFromErrno(errno, IoDirection::Write);
    ::unlink(name.constData());
    m_fd = fd;
    // Opening this path reaches the unlinked file for as long as m_fd stays open.
    m_writeName = QStringLiteral("/proc/self/fd/%1").arg(fd);
    return 0;
}

int StagedFile::flush()
{
    if (m_inPlace || m_fd < 0 || m_flushed)
        return 0;
    // Both calls act on the file made in prepare(), so the caller must write into that file and
    // not put another one under its name.
    if (::fchmod(m_fd, m_mode) != 0 || ::fsync(m_fd) != 0)
        return IoCodeFromErrno(errno, IoDirection::Write, m_target);
    m_flushed = true;
    return 0;
}

int StagedFile::commit()
{
    if (m_fd < 0)
        return 0;
    if (m_inPlace) {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0)
            return IoCodeFromErrno(errno, IoDirection::Write, m_target);
        // On failure m_fd stays open and the staged content remains until discard() or the next
        // prepare().
        if (const int code = OverwriteInPlace(m_target, readerOf(m_fd), st.st_size))
            return code;
        discard();
        return 0;
    }
    // The data must be on the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (const int code = flush())
        return code;
    if (std::rename(native(m_writeName).constData(), native(m_target).constData()) != 0)
        return IoCodeFromErrno(errno, IoDirection::Write, m_target);
    ::close(m_fd);
    m_fd = -1;
    return 0;
}

void StagedFile::discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    if (!m_inPlace)
        ::unlink(native(m_writeName).constData());
}

unsigned NewFileMode()
{
    // umask() can only be read by setting it, hence the pair of calls. A mask of 022 gives 0644,
    // and a mask of 0 gives 0664.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return (0666 & ~mask) & ~mode_t(S_IWOTH);
}

int OverwriteInPlace(const QString &target, const ContentReader &next, qint64 length, bool *opened)
{
    if (opened)
        *opened = false;
    // Opened for reading too, because the backup is read through this descriptor, and without
    // O_TRUNC, which would destroy the old bytes before they are saved.
    const int fd = ::open(native(target).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return IoCodeFromErrno(errno, target);
    if (opened)
        *opened = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return IoCodeFromErrno(err, IoDirection::Write, target);
    }
    const bool regular = S_ISREG(st.st_mode);
    const qint64 oldLength = regular ? st.st_size : 0;

    // The old bytes, kept aside until the new ones are on the disk.
    int saved = -1;
    if (oldLength > 0) {
        QByteArray name;
        saved = makeTemporaryFile(&name);
        int err = saved < 0 ? errno : 0;
        if (saved >= 0) {
            ::unlink(name.constData());
            err = copyInto(saved, readerOf(fd), oldLength);
        }
        // Without a complete backup the target is not written at all.
        if (err != 0) {
            if (saved >= 0)
                ::close(saved);
            ::close(fd);
            return IoCodeFromErrno(err, IoDirection::Write, target);
        }
    }

    int err = copyInto(fd, next, length);
    // Writing 100 bytes over 300 would leave 200 old ones behind without the cut. Devices have no
    // length to set, so both calls are skipped for them.
    if (err == 0 && regular && (::ftruncate(fd, length) != 0 || ::fsync(fd) != 0))
        err = errno;
    // With no backup the old file was empty, and cutting it to 0 restores it.
    if (err != 0 && regular) {
        // The old bytes go back over the space they had, and the length with them.
        if (saved < 0 || copyInto(fd, readerOf(saved), oldLength) == 0)
            if (::ftruncate(fd, oldLength) == 0)
                ::fsync(fd);
    }
    if (saved >= 0)
        ::close(saved);
    if (::close(fd) != 0 && err == 0)
        err = errno;
    return err == 0 ? 0 : IoCodeFromErrno(err, IoDirection::Write, target);
}

int OverwriteInPlace(const QString &target, const QByteArray &bytes, bool *opened)
{
    // The subtraction stays above 0 because the length passed below is bytes.size(), and
    // copyInto() asks only for offsets under it.
    const auto next = [&bytes](qint64 offset, char *buf, qint64 n, qint64 *got) {
        *got = std::min<qint64>(n, bytes.size() - offset);
        std::memcpy(buf, bytes.constData() + offset, size_t(*got));
        return 0;
    };
    return OverwriteInPlace(target, next, bytes.size(), opened);
}
