#pragma once
// A dialog form in the class library's manner: OnShow, OnActivate and OnClose hooks,
// Top/Left of the frame, a modal result that closes the form when set, ShowModal.

#include <QDialog>

// Places a window's frame (not its client area) at `topLeft`, also before the window has
// been shown for the first time, when the window manager has not yet told its frame.
void MoveFrame(QWidget *window, const QPoint &topLeft);

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget *owner = nullptr);

    // Runs the modal loop through the program's dialog service; returns the modal result.
    int ShowModal();
    int ModalResult() const { return m_modalResult; }
    // A result other than mrNone ends the modal showing, through the close hooks.
    void SetModalResult(int result);
    // Closes the form as the system menu's Close does; FormClose may refuse it.
    void Close();

    int Top() const { return pos().y(); }
    int Left() const { return pos().x(); }
    void SetTop(int top) { MoveFrame(this, QPoint(pos().x(), top)); }
    void SetLeft(int left) { MoveFrame(this, QPoint(left, pos().y())); }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }

    // Sets the client area to a fixed size and gives the window a single border with the
    // system-menu box only.
    void SetFixedClient(int width, int height);

protected:
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose(TCloseAction &action) { Q_UNUSED(action); }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_modalResult = 0;
    bool m_activatedThisShowing = false;
};
