#include "app/Program.h"
#include "app/dialogs/fmAbout.h"
#include "platform/Application.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QIcon>
#include <csignal>

int main(int argc, char **argv)
{
    // A write past the file-size limit then fails and is undone and reported, instead of
    // ending the program halfway through the write.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    TApplication application;
    application.Title = QStringLiteral("Quillary");
    QApplication::setApplicationName(application.Title);
    QApplication::setWindowIcon(QIcon(ProgramIcon()));
    return RunProgram(application);
}
