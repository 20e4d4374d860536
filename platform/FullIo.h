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
