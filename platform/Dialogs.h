#pragma once
// The class library's message dialog: a kind that gives caption and icon, a set of buttons.

#include "platform/Ui.h"

#include <QFlags>
#include <QString>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8 };
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

constexpr TMsgDlgButtons mbYesNo = TMsgDlgButtons(mbYes | mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = TMsgDlgButtons(mbYes | mbNo | mbCancel);

// Shows the message and returns the modal result of the button chosen.
int MessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);

// "Quillary", CR, the given number of dashes, CR: the heading the program's messages begin with.
QString MessageHeading(int dashes);

// Caption of the message dialog for a kind: "Warning", "Error", "Information", "Confirm".
QString MessageDlgCaption(TMsgDlgType type);
