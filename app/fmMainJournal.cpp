// The further journal editor windows that the editor's New and Open commands open.
#include "app/fmMain.h"

#include "journal/Fmedit.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QDir>

namespace {
// A further window has no parent window, so that a modal editor does not block it; the
// main window frees it when it is destroyed.
TfrmEdit *furtherWindow(TfrmMain *owner)
{
    auto *w = new TfrmEdit(nullptr, TfrmEdit::Kind::FurtherWindow);
    QObject::connect(owner, &QObject::destroyed, w, [w] { delete w; });
    return w;
}
} // namespace

void TfrmMain::NewJournalWindow(QObject *)
{
    TfrmEdit *w = furtherWindow(this);
    w->SetCaption(QStringLiteral("untitled.txt"));
    w->show();
}

void TfrmMain::OpenJournalFile(QObject *)
{
    FileDialogRequest request;
    request.parent = QApplication::activeWindow();
    request.title = QStringLiteral("Open");
    request.directory = QDir::currentPath();
    const QString name = ui().openFileName(request);
    if (name.isEmpty())
        return;
    TfrmEdit *w = furtherWindow(this);
    // A file that does not load leaves the window unshown.
    w->Open(name);
    w->show();
}
