#pragma once
// What the item dialogs and the main window's item commands decide: the codes of the
// radio items, the quarter hours of the time box, and writing one record (a new item at
// the end, an edit or a Done/Delete over its own position).

#include "app/DataFiles.h"
#include "app/Records.h"
#include "platform/TypedFile.h"

#include <QString>
#include <QStringList>
#include <QTime>

namespace ItemFiles {

// Priority items of the to-do dialog and their codes, in item order.
QStringList ToDoPriorityItems();
QByteArray ToDoPriorityCode(int itemIndex);
// The item of a stored code; -1 for a code that is none of them.
int ToDoPriorityIndex(const ShortString<1> &code);

QStringList ApptStatusItems();
QByteArray ApptStatusCode(int itemIndex);
int ApptStatusIndex(const ShortString<1> &code);

// The 96 quarter hours "12:00 am" ... "11:45 pm".
QString QuarterHourText(int index);
QStringList QuarterHourItems();
// The item a new appointment opens with: the next quarter hour after the start of the
// current one; from 23:45 on that is "12:00 am" again.
int PreselectedQuarterHour(const QTime &now);

// The whole-number day text the date field takes under its day-number format.
QString DayNumberText(double dayNumber);

// Writes record at the end of the file (Index := its position), found by stepping from
// record to record; EFileFull when the file holds MaxRecords already. Returns the position,
// which also lands in `written` once the record is in the file.
int AppendItem(TypedFile &f, ToDoRecord &record, int *written = nullptr);
int AppendItem(TypedFile &f, AppointmentRecord &record, int *written = nullptr);
// Writes record over position n with Index := n's low 16 bits.
void RewriteItem(TypedFile &f, int n, ToDoRecord &record);
void RewriteItem(TypedFile &f, int n, AppointmentRecord &record);

// Done and Delete of a selected record: buffer changes only when its write succeeds.
void MarkToDoDone(TypedFile &f, int n, ToDoRecord &buffer, double dayNumber);
void DeleteToDo(TypedFile &f, int n, ToDoRecord &buffer);
void MarkApptDone(TypedFile &f, int n, AppointmentRecord &buffer);
void DeleteAppt(TypedFile &f, int n, AppointmentRecord &buffer);

} // namespace ItemFiles
