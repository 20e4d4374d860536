/*
 * Gives tests shared checks and ways to make file access fail for real. FileFaults() names the
 * faults, BreakFile() applies one to a path, and a BrokenFile keeps the guard objects whose
 * destructors undo it. Other helpers mount or fill file systems and run work under another user.
 * Much of this changes state of the whole process (file size limit, signal handler, current
 * directory), so a guard must live just as long as its effect is wanted.
 */
#include "support/Checks.h"

#include "app/Globals.h"
#include "platform/ScriptedUi.h"
#include "platform/Ui.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void ClickItem(QListWidget *list, int row, Qt::KeyboardModifiers modifiers)
{
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
}

QString BoxHeading(int dashes)
{
    return QStringLiteral("Quillary\r") + QString(dashes, QLatin1Char('-')) + QLatin1Char('\r');
}

void ExpectDefaultBox(const ScriptedUi &ui, const QString &text)
{
    QVERIFY(!ui.messages.isEmpty());
    const MessageRequest &m = ui.messages.last();
    QCOMPARE(m.caption, QStringLiteral("Quillary"));
    QCOMPARE(m.icon, MessageIcon::Stop);
    QCOMPARE(m.text, text);
}

void ExpectDefaultOkBox(const ScriptedUi &ui, const QString &text)
{
    ExpectDefaultBox(ui, text);
    // A failed QCOMPARE returns only from the function it stands in, so without this test an empty
    // message list would still reach last() below.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ui.messages.last().buttons, QList<int>{mrOk});
}

QByteArray ItemBufferBytes(bool toDo)
{
    // The bytes are copied, so later changes to the buffer do not alter a result already taken.
    return toDo ? QByteArray(reinterpret_cast<const char *>(&ToDoBuffer), 319)
                : QByteArray(reinterpret_cast<const char *>(&ApptBuffer), 329);
}

const QList<FileFault> &FileFaults()
{
    static const QList<FileFault> faults = [] {
        QList<FileFault> l{
            {"missing", "missing", "File not found.", true},
            {"read-only", "read-only", "File access denied.", true},
            {"disk full", "full", "Disk full.", true},
            {"disk full partway", "partial", "Disk full.", false},
        };
        // Listed only where the probe finds a usable file; the static list settles this once per
        // process.
        if (!DeviceFaultFile().isEmpty())
            l.append({"device fault", "eio", "I/O error 160.", true});
        return l;
    }();
    return faults;
}

BrokenFile::BrokenFile() = default;
BrokenFile::~BrokenFile() = default;

void BrokenFile::release()
{
    readOnly.reset();
    sizeLimit.reset();
}

void BreakFile(const QString &fault, const QString &path, BrokenFile &hold)
{
    if (fault == QLatin1String("missing")) {
        QFile::remove(path);
    } else if (fault == QLatin1String("read-only")) {
        hold.readOnly = std::make_unique<ReadOnlyGuard>(path);
        QVERIFY(hold.readOnly->ok());
    } else if (fault == QLatin1String("partial")) {
        // A 500-byte file may grow to 600 bytes; writing beyond that fails, so a save breaks off
        // partway. The limit holds for other files the process writes too.
        hold.sizeLimit = std::make_unique<FileSizeLimit>(QFileInfo(path).size() + 100);
        QVERIFY(hold.sizeLimit->ok());
    } else {
        // Any other fault name ends up here. The path becomes a symbolic link to the target, and
        // the old file goes first because QFile::link does not overwrite.
        const QString target = fault == QLatin1String("eio") ? DeviceFaultFile() : QStringLiteral("/dev/full");
        QVERIFY(!target.isEmpty());
        QFile::remove(path);
        QVERIFY(QFile::link(target, path));
    }
}

QString DeviceFaultFile()
{
    static const QString path = [] {
        const int fd = ::open("/proc/self/mem", O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return QString();
        char byte = 0;
        // Offset 0 stands for address 0 of this process, which is normally unmapped, so the read
        // fails with EIO.
        const bool faults = ::pread(fd, &byte, 1, 0) < 0 && errno == EIO;
        ::close(fd);
        return faults ? QStringLiteral("/proc/self/mem") : QString();
    }();
    return path;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    // By default SIGXFSZ ends the process; when it is ignored, the write that passes the limit
    // returns an error instead.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = m_old;
    // Only the soft limit is lowered, so the destructor can raise it again without privileges.
    lim.rlim_cur = bytes;
    m_ok = setrlimit(RLIMIT_FSIZE, &lim) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    // Each guard puts back what it found, so nested limits must end in reverse order.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

#include <QDir>
#include <ftw.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>

MountGuard::MountGuard(const QString &source, const QString &target, const QByteArray &fsType,
                       const QByteArray &options)
    : m_target(QFile::encodeName(target))
{
    if (::geteuid() != 0)
        return;
    // With a type given, its name is passed as the source and the source argument goes unused;
    // without one, source is bind-mounted onto target.
    const QByteArray src = fsType.isEmpty() ? QFile::encodeName(source) : fsType;
    m_ok = ::mount(src.constData(), m_target.constData(), fsType.isEmpty() ? nullptr : fsType.constData(),
                   fsType.isEmpty() ? MS_BIND : 0, options.isEmpty() ? nullptr : options.constData()) == 0;
}

MountGuard::~MountGuard()
{
    if (!m_ok)
        return;
    // The program's start makes its directory the current one: a busy mount would stay.
    QDir::setCurrent(QDir::tempPath());
    // A busy mount refuses the plain unmount; MNT_DETACH takes it out of the tree now and finishes
    // once nothing uses it.
    if (::umount2(m_target.constData(), 0) != 0)
        ::umount2(m_target.constData(), MNT_DETACH);
}

bool FillFileSystem(const QString &dir)
{
    QFile filler(dir + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'F');
    while (filler.write(block) == block.size()) {
    }
    // A last part block, byte by byte, so that nothing at all is left.
    while (filler.write("F", 1) == 1) {
    }
    // True says only that the filler file could be opened; it stays in place to hold the space.
    return true;
}

QString RunAsUser(unsigned uid, unsigned gid, const std::function<QString()> &work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return QStringLiteral("!pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        return QStringLiteral("!fork");
    if (pid == 0) {
        ::close(pipeFds[0]);
        const gid_t group = gid;
        QByteArray out;
        // Groups and gid change before the uid, since giving up root first would remove the right
        // to change them.
        if (::setgroups(1, &group) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            out = "!switch";
        else
            out = work().toUtf8();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t w = ::write(pipeFds[1], out.constData() + done, size_t(out.size() - done));
            if (w <= 0)
                break;
            done += w;
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray in;
    char buf[4096];
    ssize_t n;
    // Reads to the end before waiting: a child with more output than the pipe holds would block in
    // write, and waitpid would never return.
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0)
        in.append(buf, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status))
        return QStringLiteral("!child died");
    return QString::fromUtf8(in);
}

bool RemoveTree(const QByteArray &path)
{
    return ::nftw(
               path.constData(),
               [](const char *name, const struct stat *, int type, struct FTW *) {
                   // FTW_DEPTH reports a directory after its contents, when rmdir can succeed.
                   // FTW_PHYS does not follow links, so a link is removed and its target kept. The
                   // first failure stops the walk and gives False.
                   return type == FTW_DP ? ::rmdir(name) : ::unlink(name);
               },
               16, FTW_DEPTH | FTW_PHYS) == 0;
}

#include <QProcess>

// Formats the image, losing what it held, and loop-mounts it. Without root, or if either tool
// fails, m_ok is not set and the destructor leaves the target alone.
ImageMountGuard::ImageMountGuard(const QString &image, const QString &target) : m_target(QFile::encodeName(target))
{
    if (::geteuid() != 0)
        return;
    QProcess mkfs;
    mkfs.start(QStringLiteral("mkfs.ext2"), {QStringLiteral("-q"), QStringLiteral("-F"), image});
    if (!mkfs.waitForFinished() || mkfs.exitStatus() != QProcess::NormalExit || mkfs.exitCode() != 0)
        return;
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, target});
    m_ok = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

ImageMountGuard::~ImageMountGuard()
{
    if (!m_ok)
        return;
    QDir::setCurrent(QDir::tempPath());
    // The loop device goes with the mount (mount sets it to clear itself).
    if (::umount2(m_target.constData(), 0) != 0)
        ::umount2(m_target.constData(), MNT_DETACH);
}
