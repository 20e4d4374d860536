#pragma once
// Whole reads and writes at an offset, going on after short transfers and interruptions.

#include <QtGlobal>

// Reads up to `size` bytes at `offset`, fewer only at the end; the bytes read land in *got,
// and the result is the errno of a failure, 0 otherwise.
int preadAll(int fd, char *p, qint64 size, qint64 offset, qint64 *got);

// Writes all of `size` bytes at `offset`; the bytes written land in *done (when given), and
// the result is the errno of the failure (ENOSPC for a write that takes no more bytes), 0
// when all went.
int pwriteAll(int fd, const char *p, qint64 size, qint64 offset, qint64 *done = nullptr);

class QByteArray;
class QString;

// How reading a file from outside the program went.
enum class FileRead { Read, Missing, Directory, NotRegular, TooLarge, OpenFailed, ReadFailed };

// Reads a regular file whole, at most `limit` bytes of it. The file is opened without
// blocking and anything but a regular file is refused, so that a pipe or a device under the
// name cannot hold the program or feed it without end. *error (when given) is the errno of
// OpenFailed and ReadFailed.
FileRead ReadRegularFile(const QString &fileName, qint64 limit, QByteArray *bytes, int *error = nullptr);
