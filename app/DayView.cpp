#include "app/DayView.h"

#include "app/DataFiles.h"

#include <algorithm>

namespace DayView {

namespace {
QString padded(const QString &head, std::int16_t index)
{
    return head + QString(NumberPadding, QLatin1Char(' ')) + QString::number(index);
}
} // namespace

QString ToDoItemText(const ToDoRecord &rec)
{
    return padded(QLatin1Char(' ') + rec.Priority.toString() + QLatin1Char(' ') + rec.Title.toString(), rec.Index);
}

QString ApptItemText(const AppointmentRecord &rec)
{
    return padded(QLatin1Char(' ') + rec.Status.toString() + QLatin1Char(' ') + rec.Time.toString() + QLatin1Char(' ') +
                      rec.Title.toString(),
                  rec.Index);
}

bool ToDoIsListed(const ToDoRecord &rec, double dayNumber)
{
    if (rec.Priority.isEmpty())
        return false;
    if (rec.Date == dayNumber)
        return true;
    return rec.Date < dayNumber && !rec.Priority.equals("X");
}

bool ApptIsListed(const AppointmentRecord &rec, double dayNumber)
{
    return !rec.Status.isEmpty() && rec.Date == dayNumber;
}

bool ItemTextLess(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0;
    return a < b;
}

void SortItemTexts(QStringList &texts)
{
    std::stable_sort(texts.begin(), texts.end(), ItemTextLess);
}

QString RecordNumberText(const QString &itemText)
{
    return itemText.right(8);
}

void CollectToDoItems(TypedFile &f, ToDoRecord &buffer, double dayNumber, QStringList &out)
{
    ScanRecords<ToDoRecord>(f, buffer, [&](const ToDoRecord &rec) {
        if (ToDoIsListed(rec, dayNumber))
            out << ToDoItemText(rec);
    });
}

void CollectApptItems(TypedFile &f, AppointmentRecord &buffer, double dayNumber, QStringList &out)
{
    ScanRecords<AppointmentRecord>(f, buffer, [&](const AppointmentRecord &rec) {
        if (ApptIsListed(rec, dayNumber))
            out << ApptItemText(rec);
    });
}

} // namespace DayView
