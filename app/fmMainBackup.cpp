// The main window's Backup and Restore commands.
#include "app/fmMain.h"

#include "app/Backup.h"
#include "app/Globals.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

void TfrmMain::mniBackupClick(QObject *)
{
    BindBackupFiles(Application->ExeDirectory());
    const BackupCounts counts = BackupDataFiles(ToDoFile, ApptFile, ToDoBackupFile, ApptBackupFile);
    MessageDlg(BackupSummary(counts), TMsgDlgType::mtInformation, mbOK, 0);
}

void TfrmMain::mniRestoreClick(QObject *)
{
    BindBackupFiles(Application->ExeDirectory());
    if (!FileExists(ToDoBackupFileName) || !FileExists(ApptBackupFileName)) {
        MessageDlg(NoBackupFilesMessage(), TMsgDlgType::mtWarning, mbOK, 0);
        return;
    }
    const RestoreCounts counts = RestoreDataFiles(ToDoBackupFile, ApptBackupFile, ToDoFile, ApptFile);
    calMainChange(this);
    MessageDlg(RestoreSummary(counts), TMsgDlgType::mtInformation, mbOK, 0);
}
