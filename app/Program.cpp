#include "app/Program.h"

#include "app/Globals.h"
#include "app/fmMain.h"
#include "platform/Application.h"

int RunProgram(TApplication &application)
{
    // Freed by its confirmed exit, which ends the loop.
    auto *form = new TfrmMain;
    frmMain = form;
    application.MainForm = form;
    Guarded([form] { form->FormCreate(); });
    form->show();
    return application.Run();
}
