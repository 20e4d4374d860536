/*
 * Builds record images byte by byte and sets a test up in layers: a temporary program directory
 * with clock, globals and application object, then the main window on top. The clock source, the
 * globals and the working directory belong to the whole process, so the destructors put them back
 * or clear them. The form is freed before the application object, and create() has to run before
 * the form or its lists are used.
 */
#include "support/Fixtures.h"

#include "platform/Clock.h"

#include "app/Globals.h"
#include "app/fmMain.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Mhgcal.h"
#include "platform/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QtEndian>
#include <cstring>

namespace Bytes {

QByteArray shortString(const QByteArray &text, int n, char filler)
{
    // The length byte counts the text alone: "Milk" with n = 50 gives 4, the four letters and 46
    // fillers, 51 bytes. A text longer than n gets no filler and makes the field too wide,
    // shifting those behind it.
    QByteArray b(1, static_cast<char>(text.size()));
    b += text;
    b += QByteArray(n - text.size(), filler);
    return b;
}

QByteArray int16(qint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray real(double v)
{
    QByteArray b(8, '\0');
    quint64 bits;
    // Copies the bit pattern of the double; a cast would convert its value instead.
    std::memcpy(&bits, &v, 8);
    qToLittleEndian(bits, b.data());
    return b;
}

double dayNumber(const QDate &d)
{
    // A whole number of days, without a time of day: 26 May 1997 gives 2450595.0.
    return static_cast<double>(d.toJulianDay());
}

QByteArray toDo(qint16 index, const QByteArray &priority, const QDate &date, const QByteArray &title,
                const QByteArray &notes)
{
    // While the texts fit, the record is 2 + 2 + 8 + 51 + 256 = 319 bytes.
    return int16(index) + shortString(priority, 1) + real(dayNumber(date)) + shortString(title, 50, 'x') +
           shortString(notes, 255, 'y');
}

QByteArray appt(qint16 index, const QDate &date, const QByteArray &title, const QByteArray &time,
                const QByteArray &status, const QByteArray &notes)
{
    return int16(index) + real(dayNumber(date)) + shortString(title, 50, 'x') + shortString(notes, 255, 'y') +
           shortString(time, 9, 'z') + shortString(status, 1);
}

} // namespace Bytes

QDateTime FixtureNow()
{
    return QDateTime(QDate(1997, 5, 26), QTime(9, 0));
}

ProgramDir::ProgramDir(const QString &below)
    : m_path(below.isEmpty() ? m_dir.path() : m_dir.filePath(below))
{
    QDir().mkpath(m_path);
    // A clock source the test set beforehand stays in force; the destructor clears only one pinned
    // here.
    if (!Clock::HasNowSource()) {
        Clock::SetNowSource(FixtureNow);
        m_pinnedClock = true;
    }
    InstallFontSubstitutions();
    ResetGlobals();
    m_app = std::make_unique<TApplication>();
    m_app->SetExeName(path(QStringLiteral("QUILLO")));
}

ProgramDir::~ProgramDir()
{
    m_app.reset();
    ResetGlobals();
    if (m_pinnedClock)
        Clock::SetNowSource({});
    // Leave the temporary directory so it can go.
    QDir::setCurrent(QDir::tempPath());
}

QString ProgramDir::path(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

void ProgramDir::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(path(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray ProgramDir::read(const QString &name) const
{
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

MainWindowFixture::MainWindowFixture(const QString &below) : ProgramDir(below), m_ui(std::make_unique<ScriptedUi>()) {}

MainWindowFixture::~MainWindowFixture()
{
    m_form.reset();
    frmMain = nullptr;
}

TfrmMain &MainWindowFixture::create()
{
    m_form = std::unique_ptr<TfrmMain, FormDeleter>(new TfrmMain);
    // The deleter starts with a null pointer and would free nothing. Set here, it turns null again
    // if the window deletes itself, so the window is not freed twice.
    m_form.get_deleter().alive = m_form.get();
    frmMain = m_form.get();
    application().MainForm = m_form.get();
    Guarded([this] { m_form->FormCreate(); });
    m_form->show();
    return *m_form;
}

TfrmMain &MainWindowFixture::restart()
{
    // The form goes first, while the globals and the scripted answers still stand. The directory,
    // its files and the application object carry over.
    m_form.reset();
    frmMain = nullptr;
    ResetGlobals();
    QDir::setCurrent(QDir::tempPath());
    m_ui.reset(); // puts its predecessor back before the next one installs itself
    m_ui = std::make_unique<ScriptedUi>();
    return create();
}

void MainWindowFixture::selectDay(const QDate &d)
{
    m_form->calMain->SetYear(d.year());
    m_form->calMain->SetMonth(d.month());
    m_form->calMain->SetDay(d.day());
}

static QStringList texts(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

static QStringList shown(const QListWidget *l)
{
    QStringList out;
    for (const QString &t : texts(l)) {
        // Cuts at the first run of 57 blanks, so blanks ending the visible text go too. A text
        // without such a run is returned whole.
        const int cut = t.indexOf(QString(57, QLatin1Char(' ')));
        out << (cut >= 0 ? t.left(cut) : t);
    }
    return out;
}

QStringList MainWindowFixture::toDoTexts() const { return texts(m_form->lstToDoList); }
QStringList MainWindowFixture::apptTexts() const { return texts(m_form->lstAppts); }
QStringList MainWindowFixture::toDoShown() const { return shown(m_form->lstToDoList); }
QStringList MainWindowFixture::apptShown() const { return shown(m_form->lstAppts); }

void MainWindowFixture::FormDeleter::operator()(TfrmMain *) const
{
    delete alive.data();
}

#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

ReadOnlyGuard::ReadOnlyGuard(const QString &path) : m_path(path)
{
    // Permission bits do not stop root from writing, hence the immutable attribute.
    if (::geteuid() == 0) {
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        m_ok = m_immutable;
    } else {
        // A directory keeps its execute bit, without which the files in it could not be reached.
        const bool dir = QFileInfo(path).isDir();
        m_ok = QFile::setPermissions(path, dir ? (QFile::ReadOwner | QFile::ExeOwner) : QFile::ReadOwner);
    }
}

ReadOnlyGuard::~ReadOnlyGuard()
{
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
