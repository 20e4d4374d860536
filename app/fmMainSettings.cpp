// Loading the settings at start and saving them at a confirmed exit.
#include "app/fmMain.h"

#include "app/Globals.h"
#include "platform/Application.h"

#include <QAction>
#include <QFileInfo>

void TfrmMain::LoadSettings()
{
    // Defaults of the settings file until it is read.
    SetTop(10);
    SetLeft(10);
    InitialDirectory = QFileInfo(Application->ExeName()).absolutePath();
    mniButtonHints->setChecked(true);
    Application->SetShowHint(true);
    mniButtonHints->setStatusTip(QStringLiteral("Turn button hints off"));
    OptionsDialogTop = OptionsDialogLeft = ToDoDialogTop = ToDoDialogLeft = ApptDialogTop = ApptDialogLeft = 10;
    JournalFontName = QStringLiteral("Arial");
    JournalFontSize = 10;
    JournalFontBold = JournalFontItalic = JournalFontUnderline = JournalFontStrikeout = 0;
    JournalWordWrap = true;
    JournalLeftJustify = true;
    JournalRightJustify = JournalCenter = false;
}

void TfrmMain::SaveSettings()
{
}

