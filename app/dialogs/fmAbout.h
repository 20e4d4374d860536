#pragma once
// The about box: the program's icon, name and version, and the free system resources.

#include "platform/Form.h"
#include "platform/WinApi.h"

class QFrame;
class QLabel;
class QPushButton;
class TPanel;

// A share in percent as the box shows it: one decimal, a blank and "%" ("85.0 %"), with
// the system's decimal separator.
QString FreeResourceText(quint16 percent);

// The program's main icon, 32 by 32 pixels in the 16 standard colours.
QPixmap ProgramIcon();

class TfrmAbout : public TForm {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *owner = nullptr);

    // A pop-up window with a border and no caption bar.
    void CreateParams(TCreateParams &params) const;
    void btnOKClick(QObject *sender);

    TPanel *pnlAbout = nullptr;
    QLabel *imgAbout = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblVersion = nullptr;
    QFrame *bvlAbout = nullptr;
    QLabel *lblResources = nullptr;
    QLabel *lblGDI = nullptr, *lblSystem = nullptr, *lblUser = nullptr;
    QLabel *lblFreeGDI = nullptr, *lblFreeSystem = nullptr, *lblFreeUser = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void FormShow() override;
    void paintEvent(QPaintEvent *event) override;

private:
    TCreateParams m_params;
};
