#include "app/Program.h"
#include "app/dialogs/fmAbout.h"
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
    return RunProgram(application);
}
