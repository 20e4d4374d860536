#pragma once
// Backup and restore of the two data files. A backup file holds the live records of its
// data file in their order, each renumbered to its new position; a restore copies the
// backup files back over the data files unchanged.
//
// Each command copies both halves whole into staging files, beside the files their names point
// to (a link stays a link), and puts them on the disk before either takes its file's place; a
// target that a rename cannot replace (a device, another's file, a data file whose directory
// takes no new file when restoring) is staged in the temporary directory and then copied over
// where it stands, its old bytes put back should that fail. So a failure (EInOutError) while
// reading or writing the records leaves every target as it was. Only the placing of the second
// half can still fail after the first has taken its place (a rename refused, a disk filling up
// under an in-place copy); then the first keeps its new records and the second stays as it was.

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
// first that both backup files exist. *replaced tells, also when this raises, whether a data
// file has taken its new records, so that the caller shows what the files now hold.
RestoreCounts RestoreDataFiles(TypedFile &toDoBackup, TypedFile &apptBackup, TypedFile &toDoData,
                               TypedFile &apptData, bool *replaced = nullptr);

// A count as "#,##0": grouped in thousands with the system's separator.
QString FormatCount(int n);
QString BackupSummary(const BackupCounts &counts);
QString RestoreSummary(const RestoreCounts &counts);
QString NoBackupFilesMessage();
