#include "platform/WinHelp.h"

bool WinHelp(QWidget *owner, const QString &helpFile, unsigned command, const QString &data)
{
    Q_UNUSED(owner);
    Q_UNUSED(helpFile);
    Q_UNUSED(data);
    return command == HELP_QUIT;
}
