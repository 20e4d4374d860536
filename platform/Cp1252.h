#pragma once
// Stored text is 8-bit Windows-1252; inside the program it is QString.

#include <QByteArray>
#include <QString>

QString AnsiToString(const char *bytes, int length);
// Decodes length bytes into out, which has room for them; returns the end of what was written.
QChar *AnsiToChars(const char *bytes, int length, QChar *out);
QString AnsiToString(const QByteArray &bytes);
// Characters outside the set become '?'.
QByteArray StringToAnsi(const QString &text);
// Number of stored bytes the text takes (one per character, a CR LF pair counts two).
int AnsiLength(const QString &text);
// Upper-cases a buffer of Windows-1252 bytes in place, as the system's ANSI upper-casing
// does: a-z, the accented small letters and the small letters of the 0x80 row.
void AnsiUpperBuff(char *buffer, int length);
