#include "platform/Application.h"

#include "platform/MenuStyle.h"
#include "platform/SysUtils.h"
#include "platform/Ui.h"
#include "platform/WinHelp.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStatusTipEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWidget>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TApplication *Application = nullptr;

TApplication::TApplication()
{
    Application = this;
    if (qApp) {
        // Menus let a disabled item be highlighted, as Windows' menus do.
        if (!dynamic_cast<TMenuStyle *>(QApplication::style()))
            QApplication::setStyle(new TMenuStyle);
        qApp->installEventFilter(this);
    }
}

TApplication::~TApplication()
{
    if (qApp)
        qApp->removeEventFilter(this);
    DestroyWindow(m_handle);
    if (m_exeDirectoryFd >= 0)
        ::close(m_exeDirectoryFd);
    if (Application == this)
        Application = nullptr;
}

HWND TApplication::Handle()
{
    if (IsWindow(m_handle))
        return m_handle;
    m_handle = CreateHiddenWindow(Title, [this](HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        QWidget *main = MainForm;
        if (!main)
            return DefWindowProc(wnd, msg, wParam, lParam);
        if (msg == WM_CLOSE) {
            main->close();
            return 0;
        }
        if (msg == WM_SYSCOMMAND) {
            switch (wParam & 0xFFF0) {
            case SC_RESTORE:
                main->showNormal();
                main->activateWindow();
                break;
            case SC_MINIMIZE:
                main->showMinimized();
                break;
            case SC_CLOSE:
                main->close();
                break;
            default:
                break;
            }
        }
        return 0;
    });
    return m_handle;
}

int TApplication::Run()
{
    if (!MainForm)
        return 0;
    // Other windows (further editor windows, the help viewer) do not keep the program
    // alive, and closing the last of them does not end it: the main form's freeing does.
    QApplication::setQuitOnLastWindowClosed(false);
    const QMetaObject::Connection ends =
        connect(MainForm, &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
    const int rc = QApplication::exec();
    disconnect(ends);
    return rc;
}

namespace {
// The running program's file as the system records it.
QByteArray runningProgramPath()
{
    QByteArray path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    if (n > 0 && n < path.size()) {
        path.truncate(n);
        return path;
    }
    return QFile::encodeName(QCoreApplication::applicationFilePath());
}

// The control whose hint shows for a widget: the widget itself, else its nearest enclosing
// control in the same window that has a hint; null when none has.
QWidget *hintControlOf(QWidget *widget)
{
    QWidget *control = widget;
    while (control && control->statusTip().isEmpty() && !control->isWindow())
        control = control->parentWidget();
    return control && !control->statusTip().isEmpty() ? control : nullptr;
}
} // namespace

QString TApplication::ExeName() const
{
    if (!m_exeName.isEmpty())
        return m_exeName;
    if (!m_exePath.isEmpty())
        return QFile::decodeName(m_exePath);
    return QFile::decodeName(runningProgramPath());
}

void TApplication::SetExeName(const QString &name)
{
    m_exeName = name;
    m_exePath.clear();
    m_exeDirectory.clear();
}

void TApplication::SetExePath(const QByteArray &path)
{
    m_exeName.clear();
    m_exePath = path;
    m_exeDirectory.clear();
}

QString TApplication::ExeDirectory() const
{
    if (!m_exeName.isEmpty()) {
        QString dir = QFileInfo(m_exeName).absolutePath();
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        return dir;
    }
    if (!m_exeDirectory.isEmpty())
        return m_exeDirectory;
    const QByteArray exe = m_exePath.isEmpty() ? runningProgramPath() : m_exePath;
    const qsizetype slash = exe.lastIndexOf('/');
    const QByteArray dir = slash > 0 ? exe.left(slash) : QByteArray("/");
    const auto unusable = [&] {
        return Exception(QStringLiteral("Cannot open the program's directory %1").arg(QFile::decodeName(dir)));
    };
    if (!exe.startsWith('/'))
        throw unusable();
    const QString name = QFile::decodeName(dir);
    if (QFile::encodeName(name) == dir) {
        m_exeDirectory = name.endsWith(QLatin1Char('/')) ? name : name + QLatin1Char('/');
        return m_exeDirectory;
    }
    // Text would name another directory, or none: go through a handle to this one.
    if (m_exeDirectoryFd >= 0)
        ::close(m_exeDirectoryFd);
    m_exeDirectoryFd = ::open(dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_exeDirectoryFd < 0)
        throw unusable();
    const QByteArray standIn = "/proc/self/fd/" + QByteArray::number(m_exeDirectoryFd);
    struct stat viaHandle {}, viaName {};
    if (::stat(standIn.constData(), &viaHandle) != 0 || ::stat(dir.constData(), &viaName) != 0
        || viaHandle.st_dev != viaName.st_dev || viaHandle.st_ino != viaName.st_ino) {
        ::close(m_exeDirectoryFd);
        m_exeDirectoryFd = -1;
        throw unusable();
    }
    m_exeDirectory = QString::fromLatin1(standIn) + QLatin1Char('/');
    return m_exeDirectory;
}

bool TApplication::IsStandInName(const QString &name) const
{
    if (m_exeDirectoryFd < 0 || m_exeDirectory.isEmpty())
        return false;
    return name == m_exeDirectory.chopped(1) || name.startsWith(m_exeDirectory);
}

void TApplication::SetHint(const QString &hint)
{
    m_hint = hint;
    if (OnHint)
        OnHint();
}

bool TApplication::HelpCommand(unsigned command, const QString &data)
{
    return WinHelp(MainForm, HelpFile, command, data);
}

void TApplication::ShowException(const QString &message)
{
    MessageRequest r;
    r.parent = QApplication::activeWindow();
    r.caption = Title.left(63);
    r.icon = MessageIcon::Stop;
    r.buttons << mrOk;
    r.buttonTexts << QStringLiteral("OK");
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    r.text = text;
    ui().messageBox(r);
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        ShowException(e.Message());
    } catch (const std::exception &e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QStringLiteral("Unknown error"));
    }
}

// A control's hint counts while the pointer is over it in a window that takes input. A
// window that a modal window blocks gives none: the Leave that a modal box brings as it comes
// up (sent while the box is already visible) is no leaving of the control under the pointer.
bool TApplication::takesControlHint(QWidget *control) const
{
    QWidget *window = control->window();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *modal : windows) {
        if (modal == window || !modal->isVisible() || modal->windowModality() == Qt::NonModal)
            continue;
        if (modal->windowModality() == Qt::ApplicationModal)
            return false;
        for (QWidget *p = modal->parentWidget(); p; p = p->parentWidget())
            if (p->window() == window)
                return false;
    }
    return true;
}

// While a message box is open the status panel keeps what the program put there for it
// (" Exiting Quillary..." under "Exit now?"): the pointer changes no hint meanwhile.
static bool messageBoxOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->isVisible() && qobject_cast<QMessageBox *>(w))
            return true;
    return false;
}

// On entering a window, the hint follows the control under the pointer there, unless the
// pointer stays on the control that showed the hint before, or a modal window blocks it.
void TApplication::followPointer(QWidget *activeWindow)
{
    if (!m_pointerKnown || messageBoxOpen())
        return;
    QWidget *under = QApplication::widgetAt(m_pointer);
    if (!under || under->window() != activeWindow || !takesControlHint(under))
        return;
    QWidget *control = hintControlOf(under);
    if (control == m_hintControl)
        return;
    m_hintControl = control;
    SetHint(control ? control->statusTip() : QString());
}

// Alt+F4 closes the active window as its close box does, also where no desktop takes the
// key: as the system command Close, through the window's procedures when it has them.
bool TApplication::closeKey(QObject *watched, QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F4 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    key->accept();
    if (key->isAutoRepeat())
        return true;
    // An open menu closes with its window; the window is the one the menu belongs to.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QWidget *target = QApplication::activeWindow();
    if (!target)
        target = widget->window();
    if (!target || target->inherits("QMenu"))
        return true;
    if (const HWND wnd = FindWindowHandle(target))
        SendMessage(wnd, WM_SYSCOMMAND, WPARAM(SC_CLOSE), 0);
    else
        target->close();
    return true;
}

// The pointer entered a control: the hint is the control's, else that of its nearest
// enclosing control that has one, else empty, in whichever window the control is.
void TApplication::enterControl(QWidget *widget)
{
    if (!takesControlHint(widget) || messageBoxOpen())
        return;
    QWidget *control = hintControlOf(widget);
    const QString tip = control ? control->statusTip() : QString();
    if (control == m_hintControl && tip == m_hint)
        return;
    m_hintControl = control;
    SetHint(tip);
}

// A window that a modal form now blocks takes the hint of its control along: the control
// no longer counts, wherever the pointer is.
void TApplication::windowBlocked(QWidget *window)
{
    if (messageBoxOpen() || !m_hintControl || m_hintControl->window() != window)
        return;
    m_hintControl = nullptr;
    SetHint(QString());
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (closeKey(watched, event))
            return true;
        break;
    case QEvent::ToolTip:
        if (!m_showHint)
            return true;
        if (auto *w = qobject_cast<QWidget *>(watched)) {
            const QVariant own = w->property("ShowHint");
            if (own.isValid() && !own.toBool())
                return true;
        }
        break;
    case QEvent::StatusTip: {
        // Taken at the first receiver, the control itself (or the window of a menu).
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && !w->window()->inherits("QMenu")) {
            if (!takesControlHint(w))
                return true;
            // The control whose hint this is, entered again with no leaving in between (a
            // modal box went away over it): no new hint, and the panel keeps what it shows.
            if (w == m_hintControl && tip == m_hint)
                return true;
            m_hintControl = tip.isEmpty() ? nullptr : w;
        } else {
            m_hintControl = nullptr;
        }
        SetHint(tip);
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Enter:
        if (auto *pointer = dynamic_cast<QSinglePointEvent *>(event)) {
            m_pointer = pointer->globalPosition().toPoint();
            m_pointerKnown = true;
        }
        if (event->type() == QEvent::Enter) {
            if (auto *w = qobject_cast<QWidget *>(watched); w && !w->window()->inherits("QMenu"))
                enterControl(w);
        }
        break;
    case QEvent::WindowBlocked:
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow())
            windowBlocked(w);
        break;
    case QEvent::WindowActivate:
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow())
            followPointer(w);
        break;
    case QEvent::Hide:
        // A window that goes takes the hint of its control along: the pointer has left it.
        if (auto *w = qobject_cast<QWidget *>(watched);
            w && w->isWindow() && m_hintControl && m_hintControl->window() == w) {
            m_hintControl = nullptr;
            SetHint(QString());
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool Guarded(const std::function<void()> &code)
{
    try {
        code();
        return true;
    } catch (...) {
        if (Application)
            Application->HandleException(std::current_exception());
        return false;
    }
}
