#include "platform/FullIo.h"

#include <cerrno>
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
