#pragma once
// Help commands for a help file, shown in a help viewer window of our own.

#include <QString>

class QWidget;

constexpr unsigned HELP_CONTEXT = 0x0001;
constexpr unsigned HELP_QUIT = 0x0002;
constexpr unsigned HELP_CONTENTS = 0x0003;
constexpr unsigned HELP_HELPONHELP = 0x0004;
constexpr unsigned HELP_PARTIALKEY = 0x0105;

// Opens, drives or closes the viewer; returns False when the command could not be carried out.
bool WinHelp(QWidget *owner, const QString &helpFile, unsigned command, const QString &data = QString());
