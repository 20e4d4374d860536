#pragma once
// What the day view lists: which records are due on a day, their item texts and order,
// and the record number an item text carries.

#include "app/Records.h"
#include "platform/TypedFile.h"

#include <QString>
#include <QStringList>

namespace DayView {

// Blanks between an item's title and its record number, which keep the number out of sight.
constexpr int NumberPadding = 57;

// " P Title<57 blanks>Index"
QString ToDoItemText(const ToDoRecord &rec);
// " S Time Title<57 blanks>Index"
QString ApptItemText(const AppointmentRecord &rec);

// An open item is due from its day on; a done item only on its own day; a deleted one never.
bool ToDoIsListed(const ToDoRecord &rec, double dayNumber);
bool ApptIsListed(const AppointmentRecord &rec, double dayNumber);

// The order of the sorted lists: the texts without regard to case, then exactly.
bool ItemTextLess(const QString &a, const QString &b);
void SortItemTexts(QStringList &texts);

// The record number text held by the hidden label: the last 8 characters of the item text.
QString RecordNumberText(const QString &itemText);

// Scans the file through buffer and appends the texts of the listed records to out.
// A failure raises at its step; out then holds the texts found so far.
void CollectToDoItems(TypedFile &f, ToDoRecord &buffer, double dayNumber, QStringList &out);
void CollectApptItems(TypedFile &f, AppointmentRecord &buffer, double dayNumber, QStringList &out);

} // namespace DayView
