#include "app/Globals.h"
#include "app/fmMain.h"
#include "platform/Application.h"
#include "platform/Fonts.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    TApplication application;
    application.Title = QStringLiteral("Quillary");
    QApplication::setApplicationName(application.Title);

    TfrmMain form;
    frmMain = &form;
    application.MainForm = &form;
    Guarded([&] { form.FormCreate(); });
    form.show();
    const int rc = app.exec();
    frmMain = nullptr;
    return rc == 0 ? 0 : rc;
}
