#pragma once
// Test fixtures: data files built byte by byte, a program directory of its own,
// and the real main window created in it.

#include "app/Records.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class ScriptedUi;
class TApplication;
class TfrmMain;

namespace Bytes {
// A short string field of width n+1: length byte, text, then filler bytes.
QByteArray shortString(const QByteArray &text, int n, char filler = '\0');
QByteArray int16(qint16 v);
QByteArray real(double v);
double dayNumber(const QDate &d);
// Record images laid out field by field, independently of the structs.
QByteArray toDo(qint16 index, const QByteArray &priority, const QDate &date, const QByteArray &title,
                const QByteArray &notes = QByteArray());
QByteArray appt(qint16 index, const QDate &date, const QByteArray &title, const QByteArray &time,
                const QByteArray &status, const QByteArray &notes = QByteArray());
} // namespace Bytes

// The moment the fixtures fix the clock at unless a test set its own: 26 May 1997, 9:00.
QDateTime FixtureNow();

// A program directory with the application object pointed into it, and the clock fixed.
// With `below`, the program's directory is that path (made) below the temporary one.
class ProgramDir {
public:
    explicit ProgramDir(const QString &below = QString());
    ~ProgramDir();
    QString path(const QString &name) const;
    QString dir() const { return m_path; }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    TApplication &application() { return *m_app; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<TApplication> m_app;
    bool m_pinnedClock = false;
};

// The main window created in a program directory, its start-up run, shown offscreen.
class MainWindowFixture : public ProgramDir {
public:
    explicit MainWindowFixture(const QString &below = QString());
    ~MainWindowFixture();
    // Creates the window, runs its start-up under the default handler and shows it.
    TfrmMain &create();
    // Ends the run and starts the program again in the same directory, from another working
    // directory, with the globals as a new process finds them and no message recorded.
    TfrmMain &restart();
    TfrmMain &form() { return *m_form; }
    ScriptedUi &ui() { return *m_ui; }
    // Moves the calendar to a day as the user would, raising its change events.
    void selectDay(const QDate &d);
    QStringList toDoTexts() const;
    QStringList apptTexts() const;
    // The item texts without the blanks and record number behind them.
    QStringList toDoShown() const;
    QStringList apptShown() const;

private:
    // A confirmed exit frees the window itself; the fixture frees one still standing.
    struct FormDeleter {
        QPointer<QObject> alive;
        void operator()(TfrmMain *) const;
    };
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<TfrmMain, FormDeleter> m_form;
};

// Makes a file or directory refuse writing for as long as it lives, also when the
// tests run as root (through the immutable attribute there, permissions otherwise).
class ReadOnlyGuard {
public:
    explicit ReadOnlyGuard(const QString &path);
    ~ReadOnlyGuard();
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
    bool m_immutable = false;
};
