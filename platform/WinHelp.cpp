/*
 * Turns a numeric help command into calls on the help viewer window. Quit and unknown commands are
 * settled before a file is looked at; the others resolve and load the help file, get the viewer,
 * choose what it shows and bring it to the front last. The result is False for an unknown command
 * or, except for help on help, for a file that did not load.
 */
#include "platform/WinHelp.h"

#include "platform/Dialogs.h"
#include "platform/HelpFile.h"
#include "platform/HelpViewer.h"

#include <QFileInfo>

bool WinHelp(QWidget *owner, const QString &helpFile, unsigned command, const QString &data)
{
    switch (command) {
    case HELP_QUIT:
        HelpViewer::quit();
        return true;
    case HELP_CONTENTS:
    case HELP_CONTEXT:
    case HELP_PARTIALKEY:
    case HELP_HELPONHELP:
        break;
    default:
        return false;
    }

    const QString fullName = helpFile.isEmpty() ? QString() : QFileInfo(helpFile).absoluteFilePath();
    HelpFile file;
    // An empty name skips the load, so an empty fullName below tells "none set" from "could not be
    // loaded".
    const bool loaded = !fullName.isEmpty() && file.load(fullName);

    // How to use help needs nothing from the program's own file.
    if (command == HELP_HELPONHELP) {
        HelpViewer *viewer = HelpViewer::ensure(owner);
        if (loaded)
            viewer->setHelpFile(file, fullName);
        viewer->hideSearch();
        viewer->showHelpOnHelp();
        viewer->bringToFront();
        return true;
    }

    if (!loaded) {
        const QString message = fullName.isEmpty()
            ? QStringLiteral("Cannot show help: no help file has been set.")
            : QStringLiteral("Cannot open the help file \"%1\". %2").arg(fullName, file.errorString());
        MessageDlg(message, TMsgDlgType::mtError, mbOK);
        return false;
    }

    HelpViewer *viewer = HelpViewer::ensure(owner);
    viewer->setHelpFile(file, fullName);
    switch (command) {
    case HELP_CONTENTS:
        viewer->hideSearch();
        viewer->showContents();
        break;
    case HELP_CONTEXT: {
        bool ok = false;
        // " 42 " opens context 42; "abc" or empty data leaves ok false and falls back to the
        // contents.
        const int context = data.trimmed().toInt(&ok);
        viewer->hideSearch();
        if (ok)
            viewer->showContext(context);
        else
            viewer->showContents();
        break;
    }
    case HELP_PARTIALKEY:
        if (viewer->currentTopicId().isEmpty())
            viewer->showContents();
        viewer->showSearch(data);
        break;
    }
    viewer->bringToFront();
    return true;
}
