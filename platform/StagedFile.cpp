#include "platform/StagedFile.h"

#include "platform/SysUtils.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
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

} // namespace

QString LinkTargetName(const QString &fileName)
{
    QString name = fileName;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st;
        if (::lstat(native(name).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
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

StagedFile::StagedFile(const QString &fileName, WhenDirectoryRefuses policy)
    : m_name(fileName), m_policy(policy)
{
}

StagedFile::~StagedFile()
{
    discard();
}

int StagedFile::prepare()
{
    discard();
    m_target = LinkTargetName(m_name);
    m_writeName = m_target;
    m_inPlace = false;

    struct stat old;
    const bool exists = ::stat(native(m_target).constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        m_inPlace = true;
        return 0;
    }

    QByteArray pattern = native(m_target) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC); // mode 0600, a name of its own
    if (fd < 0) {
        const int err = errno;
        if (exists && m_policy == WhenDirectoryRefuses::WriteInPlace && directoryRefuses(err)) {
            m_inPlace = true;
            return 0;
        }
        return IoCodeFromErrno(err, m_target);
    }
    m_fd = fd;
    m_writeName = QFile::decodeName(pattern);
    m_mode = exists ? (old.st_mode & 07777) : NewFileMode();

    if (exists) {
        struct stat made;
        const bool sameOwner = ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
        if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Another's file: a replacement would change hands, so it is written where it is.
            discard();
            m_writeName = m_target;
            m_inPlace = true;
        }
    }
    return 0;
}

int StagedFile::commit()
{
    if (m_inPlace || m_fd < 0)
        return 0;
    int err = 0;
    if (::fchmod(m_fd, m_mode) != 0 || ::fsync(m_fd) != 0
        || std::rename(native(m_writeName).constData(), native(m_target).constData()) != 0)
        err = errno;
    if (err != 0)
        return IoCodeFromErrno(err, IoDirection::Write, m_target);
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
    ::unlink(native(m_writeName).constData());
}

unsigned NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return (0666 & ~mask) & ~mode_t(S_IWOTH);
}
