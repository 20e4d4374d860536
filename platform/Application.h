#pragma once
// The application object: title, program file, help file and help commands, hints,
// and the default exception handler that reports whatever a handler raised.

#include "platform/WinApi.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

class TApplication : public QObject {
public:
    TApplication();
    ~TApplication() override;

    QString Title = QStringLiteral("Quillary");
    QString HelpFile;
    QPointer<QWidget> MainForm;

    // Runs the message loop until the main form has been closed and freed; returns the
    // program's exit code.
    int Run();

    // The application window: the program's top-level window of its own, which has a
    // system menu of its own and carries out its commands on the main form. Made on first use.
    HWND Handle();

    // Full name of the program file; tests point it into a directory of their own.
    QString ExeName() const;
    void SetExeName(const QString &name);
    // The program file as the system names it, in bytes (tests: a name that text cannot carry).
    void SetExePath(const QByteArray &path);
    // The directory of the program file, ending in its separator, found from the system's own
    // record of the running program. A directory whose name text cannot carry (bytes that are
    // not UTF-8) is named through a handle to it held for the run, "/proc/self/fd/N/", which
    // every file operation resolves to that directory. Raises when the directory cannot be
    // reached at all.
    QString ExeDirectory() const;
    // True for a name below such a stand-in: it holds only for this run and is never stored.
    bool IsStandInName(const QString &name) const;

    // Pop-up hints (tooltips) on or off for the whole program.
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool on) { m_showHint = on; }

    // The hint of the control under the pointer or of the highlighted menu item.
    const QString &Hint() const { return m_hint; }
    void SetHint(const QString &hint);
    std::function<void()> OnHint;

    // Passes a command to the help viewer for HelpFile.
    bool HelpCommand(unsigned command, const QString &data = QString());

    // Reports an exception: a box captioned with Title, stop icon, OK, the message and a full stop.
    void HandleException(std::exception_ptr error);
    void ShowException(const QString &message);

    // Takes the hints from status-tip events and holds back tooltips while hints are off.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool takesControlHint(QWidget *control) const;
    bool closeKey(QObject *watched, QEvent *event);
    void enterControl(QWidget *widget);
    void windowBlocked(QWidget *window);
    void followPointer(QWidget *activeWindow);

    QString m_exeName;
    QByteArray m_exePath;
    // The program's directory once found, and the handle that a stand-in name goes through.
    mutable QString m_exeDirectory;
    mutable int m_exeDirectoryFd = -1;
    QString m_hint;
    // The control whose hint shows, and where the pointer was last seen.
    QPointer<QWidget> m_hintControl;
    QPoint m_pointer;
    bool m_pointerKnown = false;
    HWND m_handle = 0;
    bool m_showHint = true;
};

extern TApplication *Application;

// Wraps an event handler so that an exception it raises stops the handler and goes to the
// default handler; the program goes on. Every binding of a handler to a control goes through here.
template <class F>
auto Handler(F &&handler)
{
    return [fn = std::forward<F>(handler)](auto &&...args) {
        try {
            // A handler that takes none of the signal's arguments is called without them.
            if constexpr (std::is_invocable_v<const std::decay_t<F> &, decltype(args)...>)
                fn(std::forward<decltype(args)>(args)...);
            else
                fn();
        } catch (...) {
            if (Application)
                Application->HandleException(std::current_exception());
        }
    };
}

// Runs one piece of code under the default handler; returns False when it raised.
bool Guarded(const std::function<void()> &code);
