/*
 * Builds a MessageRequest from a message kind and a set of buttons and hands it to ui(), whose
 * result goes back to the caller. Kind decides caption and icon together.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QWidget>

QString MessageDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Warning");
    case TMsgDlgType::mtError: return QStringLiteral("Error");
    case TMsgDlgType::mtInformation: return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Confirm");
    // A custom message has no caption of its own and gets the empty string below.
    case TMsgDlgType::mtCustom: break;
    }
    return QString();
}

QString MessageHeading(int dashes)
{
    // The parts are parted by CR alone, so two dashes give the program's name, CR, "--", CR.
    return QStringLiteral("Quillary\r") + QString(dashes, QLatin1Char('-')) + QLatin1Char('\r');
}

int MessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    Q_UNUSED(helpContext);
    MessageRequest r;
    r.parent = QApplication::activeWindow();
    r.caption = MessageDlgCaption(type);
    switch (type) {
    case TMsgDlgType::mtWarning: r.icon = MessageIcon::Warning; break;
    case TMsgDlgType::mtError: r.icon = MessageIcon::Error; break;
    case TMsgDlgType::mtInformation: r.icon = MessageIcon::Information; break;
    case TMsgDlgType::mtConfirmation: r.icon = MessageIcon::Question; break;
    case TMsgDlgType::mtCustom: r.icon = MessageIcon::None; break;
    }
    // buttons and buttonTexts run in parallel, so each result must be added together with its
    // text. The order is fixed as Yes, No, OK, Cancel, however the flags were combined.
    if (buttons & mbYes) { r.buttons << mrYes; r.buttonTexts << QStringLiteral("&Yes"); }
    if (buttons & mbNo) { r.buttons << mrNo; r.buttonTexts << QStringLiteral("&No"); }
    if (buttons & mbOK) { r.buttons << mrOk; r.buttonTexts << QStringLiteral("&OK"); }
    if (buttons & mbCancel) { r.buttons << mrCancel; r.buttonTexts << QStringLiteral("&Cancel"); }
    r.text = message;
    return ui().messageBox(r);
}
