// The main window's item commands: new, edit, notes, done and delete of to-dos and appointments.
#include "app/fmMain.h"

#include "app/Globals.h"
#include "app/ItemFiles.h"
#include "app/dialogs/fmApptIt.h"
#include "app/dialogs/fmToDo.h"
#include "platform/Memo.h"
#include "platform/RadioGroup.h"
#include "platform/SysUtils.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

// ---- To-do items -------------------------------------------------------------------

void TfrmMain::btnToDoNewClick(QObject *)
{
    IsNewToDo = true;
    auto dlg = std::make_unique<TfrmToDoList>(this);
    dlg->edtToDoItem->clear();
    dlg->mmoToDoNotes->clear();
    dlg->rgpToDoPriority->SetItemIndex(1);
    dlg->ShowModal();
}

void TfrmMain::btnToDoEditClick(QObject *)
{
    ToDoPage = 0;
    EditToDoItem();
}

void TfrmMain::btnToDoNotesClick(QObject *)
{
    ToDoPage = 1;
    EditToDoItem();
}

void TfrmMain::EditToDoItem()
{
    IsNewToDo = false;
    auto dlg = std::make_unique<TfrmToDoList>(this);
    dlg->SetCaption(QStringLiteral("To Do - ") + ToDoBuffer.Title.toString());
    const int priority = ItemFiles::ToDoPriorityIndex(ToDoBuffer.Priority);
    if (priority >= 0)
        dlg->rgpToDoPriority->SetItemIndex(priority);
    EditToDoIndex = StrToInt(lblNumber->text());
    dlg->edtToDoItem->setText(ToDoBuffer.Title.toString());
    dlg->mmoToDoNotes->SetText(ToDoBuffer.Notes.toString());
    StoredToDoDate = ToDoBuffer.Date;
    dlg->ShowModal();
}

void TfrmMain::btnToDoDoneClick(QObject *)
{
    const int n = StrToInt(lblNumber->text());
    ItemFiles::MarkToDoDone(ToDoFile, n, ToDoBuffer, SelectedDate + JulianDayOffset);
    calMainChange(this);
}

void TfrmMain::btnToDoDeleteClick(QObject *)
{
    const int n = StrToInt(lblNumber->text());
    ItemFiles::DeleteToDo(ToDoFile, n, ToDoBuffer);
    calMainChange(this);
}

void TfrmMain::lstToDoListKeyPress(QObject *, QChar &)
{
    if (itemIndex(lstToDoList) == -1) {
        btnToDoNewClick(this);
    } else {
        lstToDoListClick(this);
        btnToDoEditClick(this);
    }
}

// ---- Appointments ------------------------------------------------------------------

void TfrmMain::btnApptNewClick(QObject *)
{
    IsNewAppt = true;
    auto dlg = std::make_unique<TfrmApptItem>(this);
    dlg->SetCaption(QStringLiteral("Appt -"));
    dlg->edtApptItem->clear();
    dlg->mmoApptNotes->clear();
    dlg->rgpApptActive->SetItemIndex(0);
    dlg->ShowModal();
}

void TfrmMain::btnApptEditClick(QObject *)
{
    ApptPage = 0;
    EditAppointment();
}

void TfrmMain::btnApptNotesClick(QObject *)
{
    ApptPage = 1;
    EditAppointment();
}

void TfrmMain::EditAppointment()
{
    IsNewAppt = false;
    auto dlg = std::make_unique<TfrmApptItem>(this);
    dlg->SetCaption(QStringLiteral("Appt - ") + ApptBuffer.Title.toString());
    const int status = ItemFiles::ApptStatusIndex(ApptBuffer.Status);
    if (status >= 0)
        dlg->rgpApptActive->SetItemIndex(status);
    EditApptIndex = StrToInt(lblAppts->text());
    dlg->edtApptItem->setText(ApptBuffer.Title.toString());
    dlg->mmoApptNotes->SetText(ApptBuffer.Notes.toString());
    StoredApptDate = ApptBuffer.Date;
    dlg->cbxTime->setEditText(ApptBuffer.Time.toString());
    dlg->ShowModal();
}

void TfrmMain::btnApptDoneClick(QObject *)
{
    const int n = StrToInt(lblAppts->text());
    ItemFiles::MarkApptDone(ApptFile, n, ApptBuffer);
    calMainChange(this);
}

void TfrmMain::btnApptDeleteClick(QObject *)
{
    const int n = StrToInt(lblAppts->text());
    ItemFiles::DeleteAppt(ApptFile, n, ApptBuffer);
    calMainChange(this);
}

void TfrmMain::lstApptsKeyPress(QObject *, QChar &)
{
    if (itemIndex(lstAppts) == -1) {
        btnApptNewClick(this);
    } else {
        lstApptsClick(this);
        btnApptEditClick(this);
    }
}

