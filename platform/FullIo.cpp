/*
 * Moves bytes in loops over pread, pwrite and read until the count is reached, the file ends or an
 * error other than an interruption comes. preadAll and pwriteAll work on the caller's descriptor
 * and leave its file position alone. ReadRegularFile opens and closes its own and checks type and
 * size before it reads.
 */
#include "platform/FullIo.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int preadAll(int fd, char *p, qint64 size, qint64 offset, qint64 *got)
{
    *got = 0;
    while (*got < size) {
        const ssize_t r = ::pread(fd, p + *got, static_cast<size_t>(size - *got), offset + *got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (r == 0)
            break;
        *got += r;
    }
    return 0;
}

int pwriteAll(int fd, const char *p, qint64 size, qint64 offset, qint64 *done)
{
    qint64 written = 0;
    int err = 0;
    while (written < size) {
        const ssize_t w = ::pwrite(fd, p + written, static_cast<size_t>(size - written), offset + written);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        // Such a write sets no errno and would be repeated without end, so it is made an error.
        if (w == 0) {
            err = ENOSPC;
            break;
        }
        written += w;
    }
    if (done)
        *done = written;
    return err;
}

FileRead ReadRegularFile(const QString &fileName, qint64 limit, QByteArray *bytes, int *error)
{
    bytes->clear();
    const auto failed = [error](FileRead outcome, int err) {
        if (error)
            *error = err;
        return outcome;
    };
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : failed(FileRead::OpenFailed, errno);
    // Closes on each return below; errno has gone into failed() before the close can change it.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failed(FileRead::OpenFailed, errno);
    if (S_ISDIR(st.st_mode))
        return FileRead::Directory;
    if (!S_ISREG(st.st_mode))
        return FileRead::NotRegular;
    if (st.st_size > limit)
        return FileRead::TooLarge;
    // Room for the whole file and one byte more, which tells that it has ended (or grown past
    // the limit since).
    QByteArray buffer(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        // A file of 10 bytes gets a buffer of 11, so the read after its end returns 0. If it grew
        // and all 11 came, the buffer doubles, up to limit + 1. As got <= limit here, that is
        // always larger than got.
        if (got == buffer.size()) {
            if (got > limit)
                return FileRead::TooLarge;
            buffer.resize(qsizetype(std::min<qint64>(qint64(buffer.size()) * 2, limit + 1)));
        }
        const ssize_t n = ::read(fd, buffer.data() + got, size_t(buffer.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(FileRead::ReadFailed, errno);
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit)
        return FileRead::TooLarge;
    buffer.truncate(got);
    *bytes = std::move(buffer);
    return FileRead::Read;
}
