#include "platform/Application.h"

#include "platform/SysUtils.h"
#include "platform/Ui.h"
#include "platform/WinHelp.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QStatusTipEvent>
#include <QWidget>

TApplication *Application = nullptr;

TApplication::TApplication()
{
    Application = this;
    if (qApp)
        qApp->installEventFilter(this);
}

TApplication::~TApplication()
{
    if (qApp)
        qApp->removeEventFilter(this);
    DestroyWindow(m_handle);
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

QString TApplication::ExeName() const
{
    if (!m_exeName.isEmpty())
        return m_exeName;
    return QCoreApplication::applicationFilePath();
}

QString TApplication::ExeDirectory() const
{
    QString dir = QFileInfo(ExeName()).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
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

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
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
        SetHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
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
