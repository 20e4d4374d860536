#pragma once
// Backup and restore of the two data files. A backup file holds the live records of its
// data file in their order, each renumbered to its new position; a restore copies the
// backup files back over the data files unchanged.
//
// Each command writes its targets under staging names beside the files their names point
// to (a link stays a link) and puts them in place only once every record has been copied,
// so a failure (EInOutError) leaves the files it would have replaced as they were, and the
// two halves succeed or fail together. A target that is no regular file (a device) is
// written in place.

#include "platform/TypedFile.h"

#include <QString>

// The backup files in the program's directory, bound anew by each command.
extern QString ToDoBackupFileName;
extern QString ApptBackupFileName;
extern TypedFile ToDoBackupFile;
extern TypedFile ApptBackupFile;

struct BackupCounts {
    int toDoRead = 0;
    int toDoCopied = 0;
    int apptRead = 0;
    int apptCopied = 0;
};

struct RestoreCounts {
    int toDoCopied = 0;
    int apptCopied = 0;
};

// Builds the two backup names from the program's directory (with its trailing separator)
// and binds the backup file variables to them.
void BindBackupFiles(const QString &programDir);

// Copies the live records of the data files, renumbered, into the backup files.
// The data files are only read.
BackupCounts BackupDataFiles(TypedFile &toDoData, TypedFile &apptData, TypedFile &toDoBackup,
                             TypedFile &apptBackup);

// Rebuilds the data files from the backup files, record for record. The caller checks
// first that both backup files exist.
RestoreCounts RestoreDataFiles(TypedFile &toDoBackup, TypedFile &apptBackup, TypedFile &toDoData,
                               TypedFile &apptData);

// A count as "#,##0": grouped in thousands with the system's separator.
QString FormatCount(int n);
QString BackupSummary(const BackupCounts &counts);
QString RestoreSummary(const RestoreCounts &counts);
QString NoBackupFilesMessage();
