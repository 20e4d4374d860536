#pragma once
// The journal file on disk: plain Windows-1252 text, lines ended by CR LF, at most
// 255 characters a line, and one backup generation beside it (.BAK).

#include <QByteArray>
#include <QString>
#include <QStringList>

// Largest file the editor loads.
inline constexpr int MaxJournalBytes = 32758;
// Longest line written to the file or to the printer.
inline constexpr int MaxJournalLine = 255;

// Text of a file's bytes: it ends at the first NUL; CR LF, a lone CR and a lone LF
// each become one line break ("\n").
QString JournalTextFromBytes(const QByteArray &bytes);

// Reads a journal file. Raises the stream error "Cannot open file %s" when it cannot be
// read, and "Text exceeds memo capacity" for a file of more than MaxJournalBytes bytes.
QString LoadJournalFile(const QString &fileName);

// Lines as they go to the file or the printer: a line longer than MaxJournalLine goes as
// several lines of at most that many characters, so nothing is cut off.
QStringList JournalOutputLines(const QStringList &lines);

// The file's bytes for the editor's lines: each line followed by CR LF; a last line
// that is empty is not written.
QByteArray JournalFileBytes(const QStringList &lines);

// The backup's name: the extension replaced by ".BAK" (appended when there is none).
QString JournalBackupName(const QString &fileName);

// Deletes the old backup and renames the file to the backup name; either may fail
// (no backup yet, no file yet) and neither is reported.
void RenameToBackup(const QString &fileName);

// Writes the lines to a new file of that name; raises "Cannot create file %s" or
// "Stream write error" when it fails.
void WriteJournalFile(const QString &fileName, const QStringList &lines);

// The byte count as the status bar shows it, "#,###,##0 bytes".
QString FormatByteCount(qint64 bytes, QChar thousandsSeparator);
