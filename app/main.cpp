#include "app/Globals.h"
#include "app/dialogs/fmAbout.h"
#include "app/fmMain.h"
#include "platform/Application.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    TApplication application;
    application.Title = QStringLiteral("Quillary");
    QApplication::setApplicationName(application.Title);
    QApplication::setWindowIcon(QIcon(ProgramIcon()));

    TfrmMain form;
    frmMain = &form;
    application.MainForm = &form;
    Guarded([&] { form.FormCreate(); });
    form.show();
    const int rc = app.exec();
    frmMain = nullptr;
    return rc == 0 ? 0 : rc;
}
