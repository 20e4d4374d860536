// The main window's item commands: new, edit, notes, done and delete of to-dos and appointments.
#include "app/fmMain.h"

#include "app/Globals.h"

void TfrmMain::btnToDoNewClick(QObject *) {}
void TfrmMain::btnToDoEditClick(QObject *) {}
void TfrmMain::btnToDoNotesClick(QObject *) {}
void TfrmMain::btnToDoDoneClick(QObject *) {}
void TfrmMain::btnToDoDeleteClick(QObject *) {}
void TfrmMain::EditToDoItem() {}
void TfrmMain::lstToDoListKeyPress(QObject *, QChar &) {}
void TfrmMain::btnApptNewClick(QObject *) {}
void TfrmMain::btnApptEditClick(QObject *) {}
void TfrmMain::btnApptNotesClick(QObject *) {}
void TfrmMain::btnApptDoneClick(QObject *) {}
void TfrmMain::btnApptDeleteClick(QObject *) {}
void TfrmMain::EditAppointment() {}
void TfrmMain::lstApptsKeyPress(QObject *, QChar &) {}
