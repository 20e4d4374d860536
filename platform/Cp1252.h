#pragma once
// Stored text is 8-bit Windows-1252; inside the program it is QString.

#include <QByteArray>
#include <QString>

QString AnsiToString(const char *bytes, int length);
QString AnsiToString(const QByteArray &bytes);
// Characters outside the set become '?'.
QByteArray StringToAnsi(const QString &text);
// Number of stored bytes the text takes (one per character, a CR LF pair counts two).
int AnsiLength(const QString &text);
