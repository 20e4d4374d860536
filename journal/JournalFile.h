#pragma once
// The journal file on disk: plain Windows-1252 text, lines ended by CR LF, and one
// backup generation beside it (.BAK).

#include <QByteArray>
#include <QString>
#include <QStringList>

// Largest file the editor loads, and so the most its memo holds.
inline constexpr int MaxJournalBytes = 32758;

// Text of a file's bytes: it ends at the first NUL; CR LF, a lone CR and a lone LF
// each become one line break ("\n").
QString JournalTextFromBytes(const QByteArray &bytes);

// Reads a journal file. Raises the stream error "Cannot open file %s" when it cannot be
// opened or is not a regular file (a device, a pipe, a directory), and "Text exceeds
// memo capacity" for a file of more than MaxJournalBytes bytes, or one whose text, a line
// break counted as CR LF, is longer than that; never reads more than one byte past that.
QString LoadJournalFile(const QString &fileName);

// The file's bytes for the editor's lines: each line whole, followed by CR LF; a last
// line that is empty is not written.
QByteArray JournalFileBytes(const QStringList &lines);
// The size of those bytes, without making them.
qsizetype JournalFileLength(const QStringList &lines);

// The backup's name: the extension replaced by ".BAK" (appended when there is none).
QString JournalBackupName(const QString &fileName);

// The name itself when something exists under it; else the file in the same directory
// whose name differs from it only in case (the first in code-point order when several
// do, so upper case wins); else the name itself.
QString ResolveJournalName(const QString &fileName);

// Saves the lines as the journal file, keeping its previous version as the backup. The
// text goes to a temporary file beside the journal first; only when that is complete
// does the journal become the backup and the new file the journal, so a failed save
// leaves both as they were. Where the directory takes no new file, an existing journal is
// rewritten where it stands instead (its old bytes put back on a failure) and the backup
// stays as it was. Raises "Text exceeds memo capacity" for more than
// MaxJournalBytes bytes, "Cannot create file %s" or "Stream write error".
void SaveJournalFile(const QString &fileName, const QStringList &lines);

// The byte count as the status bar shows it, "#,###,##0 bytes".
QString FormatByteCount(qint64 bytes, QChar thousandsSeparator);
