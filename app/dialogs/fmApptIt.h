#pragma once
// The appointment dialog: title, status, date, time and notes of one appointment.

#include "app/dialogs/ItemDialog.h"

class TfrmApptItem : public TItemDialog {
    Q_OBJECT
public:
    explicit TfrmApptItem(QWidget *owner);

    void nbkApptChange(QObject *sender, int newTab, bool &allowChange);
    void edtApptItemChange(QObject *sender);
    void btnDateTimeClick(QObject *sender);
    void btnExitClick(QObject *sender);
    void btnCancelClick(QObject *sender);
    // Writes the appointment; False when its file has no room for a new one (the user was told).
    bool SaveAppointment();

    TTabbedNotebook *nbkAppt = nullptr;
    QLabel *lblApptTitle = nullptr;
    QLineEdit *edtApptItem = nullptr;
    TRadioGroup *rgpApptActive = nullptr;
    QLabel *lblApptDate = nullptr;
    QLabel *lblApptTime = nullptr;
    QComboBox *cbxTime = nullptr;
    TMemo *mmoApptNotes = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(TCloseAction &action) override;
};
