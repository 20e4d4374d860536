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
    bool replaced = false;
    RestoreCounts counts;
    try {
        counts = RestoreDataFiles(ToDoBackupFile, ApptBackupFile, ToDoFile, ApptFile, &replaced);
    } catch (...) {
        // One half in place and the other not: the lists show what the files now hold, so that
        // no selection is left pointing into a replaced file. The restore's error is the one shown.
        if (replaced) {
            try {
                calMainChange(this);
            } catch (...) {
            }
        }
        throw;
    }
    calMainChange(this);
    MessageDlg(RestoreSummary(counts), TMsgDlgType::mtInformation, mbOK, 0);
}
