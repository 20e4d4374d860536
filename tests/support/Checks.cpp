#include "support/Checks.h"

#include "app/Globals.h"
#include "platform/ScriptedUi.h"
#include "platform/Ui.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QListWidget>
#include <QtTest>
#include <csignal>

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
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ui.messages.last().buttons, QList<int>{mrOk});
}

QByteArray ItemBufferBytes(bool toDo)
{
    return toDo ? QByteArray(reinterpret_cast<const char *>(&ToDoBuffer), 319)
                : QByteArray(reinterpret_cast<const char *>(&ApptBuffer), 329);
}

const QList<FileFault> &FileFaults()
{
    static const QList<FileFault> faults{
        {"missing", "missing", "File not found."},
        {"read-only", "read-only", "File access denied."},
        {"disk full", "full", "Disk full."},
    };
    return faults;
}

void BreakFile(const QString &fault, const QString &path, std::unique_ptr<ReadOnlyGuard> &guard)
{
    if (fault == QLatin1String("missing")) {
        QFile::remove(path);
    } else if (fault == QLatin1String("read-only")) {
        guard = std::make_unique<ReadOnlyGuard>(path);
        QVERIFY(guard->ok());
    } else {
        QFile::remove(path);
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
    }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = m_old;
    lim.rlim_cur = bytes;
    m_ok = setrlimit(RLIMIT_FSIZE, &lim) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
