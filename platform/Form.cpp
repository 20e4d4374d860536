#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Ui.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QWindow>

void MoveFrame(QWidget *window, const QPoint &topLeft)
{
    window->move(topLeft);
    // A window whose frame is still unknown takes a move as the place of its client area,
    // so Top and Left would read back a frame's width and a title bar's height apart: ask
    // the window system for the frame's place instead.
    QWindow *handle = window->windowHandle();
    if (handle && handle->handle() && handle->frameMargins().isNull()) {
        handle->resize(window->size());
        handle->setFramePosition(topLeft);
    }
}

TForm::TForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
}

void TForm::SetFixedClient(int width, int height)
{
    setFixedSize(width, height);
}

int TForm::ShowModal()
{
    m_modalResult = mrNone;
    m_activatedThisShowing = false;
    setModal(true);
    const int r = ui().execModal(*this);
    return m_modalResult != mrNone ? m_modalResult : (r == QDialog::Accepted ? int(mrOk) : int(mrCancel));
}

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    if (result != mrNone)
        Close();
}

void TForm::Close()
{
    close();
}

void TForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous() || m_activatedThisShowing)
        return;
    m_activatedThisShowing = true;
    // The form shows, then it is activated once for the showing.
    if (Guarded([this] { FormShow(); }))
        Guarded([this] { FormActivate(); });
}

void TForm::closeEvent(QCloseEvent *event)
{
    TCloseAction action = TCloseAction::caHide;
    const bool ok = Guarded([&] { FormClose(action); });
    if (ok && action == TCloseAction::caNone) {
        m_modalResult = mrNone;
        event->ignore();
        return;
    }
    if (m_modalResult == mrNone)
        m_modalResult = mrCancel;
    // Hiding the accepted close ends the modal loop with this result.
    setResult(m_modalResult);
    event->accept();
}

void TForm::reject()
{
    // The frame's close button closes the form through its close hook.
    close();
}

// Escape closes no form: each closes by its own commands and its system menu, and what was
// typed in it stays until one of those.
void TForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
