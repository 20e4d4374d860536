#include "platform/TypedFile.h"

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
constexpr int kCodeDiskFull = 101;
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
    m_bound = false;
}

int TypedFile::openWith(int flags, int recordSize)
{
    if (!m_bound)
        return kCodeNotBound;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    dropCache();
    const QByteArray native = QFile::encodeName(QDir::toNativeSeparators(m_name));
    if (native.isEmpty())
        return 2;
    const int fd = ::open(native.constData(), flags | O_CLOEXEC, 0666);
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
    m_size = S_ISREG(st.st_mode) ? st.st_size : 0;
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
    m_pos = record * m_recSize;
    return 0;
}

int TypedFile::readAhead(const char **record)
{
    if (m_fd < 0)
        return kCodeNotOpen;
    const qint64 want = m_recSize;
    const qint64 cacheEnd = m_cacheStart + m_cache.size();
    if (m_pos < m_cacheStart || m_pos + want > cacheEnd) {
        m_cache.resize(std::max(kReadAhead, want));
        qint64 got = 0;
        while (got < m_cache.size()) {
            const ssize_t r = ::pread(m_fd, m_cache.data() + got, static_cast<size_t>(m_cache.size() - got), m_pos + got);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                const int err = errno;
                dropCache();
                return IoCodeFromErrno(err);
            }
            if (r == 0)
                break;
            got += r;
        }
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
    const char *p = static_cast<const char *>(record);
    qint64 done = 0;
    while (done < m_recSize) {
        const ssize_t w = ::pwrite(m_fd, p + done, static_cast<size_t>(m_recSize - done), m_pos + done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            if (done > 0 || err == ENOSPC || err == EDQUOT || err == EFBIG)
                return kCodeDiskFull;
            return IoCodeFromErrno(err);
        }
        if (w == 0)
            return kCodeDiskFull;
        done += w;
    }
    m_pos += m_recSize;
    m_size = std::max(m_size, m_pos);
    return 0;
}

bool TypedFile::eof(int *code)
{
    if (m_fd < 0) {
        if (code)
            *code = kCodeNotOpen;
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
    return r == 0 ? 0 : IoCodeFromErrno(errno);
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
    Q_ASSERT(!f.isOpen() || size == f.recordSize());
    Q_UNUSED(size);
    InOutCheck(f.write(rec));
}
void CloseFile(TypedFile &f) { InOutCheck(f.close()); }
