#pragma once
// The to-do item dialog: title, priority, start date and notes of one to-do item.

#include "app/dialogs/ItemDialog.h"

class TfrmToDoList : public TItemDialog {
    Q_OBJECT
public:
    explicit TfrmToDoList(QWidget *owner);

    void nbkToDoItemChange(QObject *sender, int newTab, bool &allowChange);
    void edtToDoItemChange(QObject *sender);
    void btnDateTimeClick(QObject *sender);
    void btnExitClick(QObject *sender);
    void btnCancelClick(QObject *sender);
    // Writes the item; False when its file has no room for a new one (the user was told).
    bool SaveToDoItem();

    TTabbedNotebook *nbkToDoItem = nullptr;
    QLabel *lblToDoTitle = nullptr;
    QLineEdit *edtToDoItem = nullptr;
    TRadioGroup *rgpToDoPriority = nullptr;
    QLabel *lblToDoDate = nullptr;
    TMemo *mmoToDoNotes = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(TCloseAction &action) override;
};
