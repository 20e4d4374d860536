/*
 * Reads and writes records of one fixed size through a descriptor, at a position the object keeps
 * itself in m_pos. assign() binds a name, reset() or rewrite() opens it through openWith() and
 * sets the record size, and then seek(), readAhead() and write() work on it. The members return
 * run-time codes, which the free functions at the end turn into exceptions. m_size follows the
 * file's length for eof(), and m_cache holds bytes read ahead, dropped whenever the file or its
 * content changes.
 */
#include "platform/TypedFile.h"

#include "platform/FullIo.h"
#include "platform/StagedFile.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kCodeNotBound = 102;
constexpr int kCodeNotOpen = 103;
constexpr int kCodeReadPastEnd = 100;
constexpr qint64 kReadAhead = 64 * 1024;

} // namespace

TypedFile::~TypedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TypedFile::assign(const QString &fileName)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_name = fileName;
    m_bound = true;
    dropCache();
}

void TypedFile::unbind()
{
    assign(QString());
    // assign() has just set this to true; cleared again, it makes the next open return
    // kCodeNotBound.
    m_bound = false;
}

int TypedFile::openWith(int flags, int recordSize)
{
    if (!m_bound)
        return kCodeNotBound;
    // The earlier file is closed before the new one is tried, so a failed open leaves the object
    // closed.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    dropCache();
    const QByteArray native = QFile::encodeName(QDir::toNativeSeparators(m_name));
    if (native.isEmpty())
        return 2;
    const int fd = ::open(native.constData(), flags | O_CLOEXEC, NewFileMode());
    if (fd < 0)
        return IoCodeFromErrno(errno, m_name);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return IoCodeFromErrno(err, m_name);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return 5;
    }
    m_fd = fd;
    m_recSize = recordSize;
    m_pos = 0;
    m_regular = S_ISREG(st.st_mode);
    m_size = m_regular ? st.st_size : 0;
    return 0;
}

int TypedFile::reset(int recordSize)
{
    return openWith(O_RDWR, recordSize);
}

int TypedFile::rewrite(int recordSize)
{
    return openWith(O_RDWR | O_CREAT | O_TRUNC, recordSize);
}

int TypedFile::seek(qint64 record)
{
    if (m_fd < 0)
        return kCodeNotOpen;
    if (record < 0)
        return 131; // negative seek, as the run time reports it
    // A position past the end is accepted: with 51-byte records, record 3 is byte 153 whatever the
    // length, and a read there gives kCodeReadPastEnd.
    m_pos = record * m_recSize;
    return 0;
}

// *record points into m_cache, so it must be used or copied before a later call refills or drops
// the cache.
int TypedFile::readAhead(const char **record)
{
    if (m_fd < 0)
        return kCodeNotOpen;
    const qint64 want = m_recSize;
    const qint64 cacheEnd = m_cacheStart + m_cache.size();
    // The whole record must lie in the cache. With 51-byte records a block from 0 holds 1285 of
    // them; record 1285 covers 65535 to 65586, past 65536, so a new block is read from 65535.
    if (m_pos < m_cacheStart || m_pos + want > cacheEnd) {
        m_cache.resize(std::max(kReadAhead, want));
        qint64 got = 0;
        if (const int err = preadAll(m_fd, m_cache.data(), m_cache.size(), m_pos, &got)) {
            dropCache();
            return IoCodeFromErrno(err, IoDirection::Read);
        }
        // Cut to what came, so that the end of the file shows as a short cache in the check below.
        // A partial last record fails it too, and m_pos then stays put.
        m_cache.resize(got);
        m_cacheStart = m_pos;
    }
    const qint64 offset = m_pos - m_cacheStart;
    if (offset + want > m_cache.size())
        return kCodeReadPastEnd;
    *record = m_cache.constData() + offset;
    m_pos += want;
    return 0;
}

int TypedFile::write(const void *record)
{
    if (m_fd < 0)
        return kCodeNotOpen;
    dropCache();
    // A write that fails partway must leave no fragment and no mixed record: keep the
    // length and the bytes the record covers, to put them back.
    const qint64 oldSize = m_size;
    QByteArray old;
    if (m_regular && m_pos < oldSize) {
        // Only the overlap with the old content is kept: for 51 bytes at position 51 of a 100-byte
        // file, that is 49 bytes.
        old.resize(std::min<qint64>(m_recSize, oldSize - m_pos));
        qint64 got = 0;
        if (const int err = preadAll(m_fd, old.data(), old.size(), m_pos, &got))
            return IoCodeFromErrno(err, IoDirection::Read);
        old.resize(got);
    }
    qint64 done = 0;
    const int err = pwriteAll(m_fd, static_cast<const char *>(record), m_recSize, m_pos, &done);
    if (err != 0) {
        if (m_regular) {
            // The written part of the old bytes lies on space the write just used, so putting
            // them back needs no more room; bytes past the old end go with the cut.
            qint64 restored = 0;
            if (done > 0 && !old.isEmpty())
                pwriteAll(m_fd, old.constData(), std::min<qint64>(done, old.size()), m_pos, &restored);
            if (m_pos + done > oldSize && ::ftruncate(m_fd, oldSize) == 0)
                m_size = oldSize;
        }
        // m_pos has not moved, so a repeated write goes to the same place.
        return IoCodeFromErrno(err, IoDirection::Write);
    }
    m_pos += m_recSize;
    // Overwriting a record in the middle leaves the size alone; only a write past the old end
    // raises it.
    m_size = std::max(oldSize, m_pos);
    return 0;
}

bool TypedFile::eof(int *code)
{
    if (m_fd < 0) {
        if (code)
            *code = kCodeNotOpen;
        // false here does not mean that there is more to read; only *code tells a closed file
        // apart.
        return false;
    }
    if (code)
        *code = 0;
    return m_pos >= m_size;
}

int TypedFile::close()
{
    if (m_fd < 0)
        return kCodeNotOpen;
    const int r = ::close(m_fd);
    m_fd = -1;
    dropCache();
    return r == 0 ? 0 : IoCodeFromErrno(errno, IoDirection::Write);
}

void TypedFile::dropCache()
{
    m_cache.clear();
    m_cacheStart = 0;
}

void AssignFile(TypedFile &f, const QString &fileName) { f.assign(fileName); }
void Reset(TypedFile &f, int recordSize) { InOutCheck(f.reset(recordSize)); }
void Rewrite(TypedFile &f, int recordSize) { InOutCheck(f.rewrite(recordSize)); }
void WriteRecord(TypedFile &f, const void *rec, int size)
{
    // The size is compared only while the file is open, so that a closed one gets its error code
    // from write() and not a failed assertion.
    Q_ASSERT(!f.isOpen() || size == f.recordSize());
    Q_UNUSED(size);
    InOutCheck(f.write(rec));
}
void CloseFile(TypedFile &f) { InOutCheck(f.close()); }
