#include "app/ItemFiles.h"

#include "app/DataFiles.h"

#include <cmath>

namespace ItemFiles {

namespace {
const char *const kPriorityCodes[] = {"1", "2", "3", "4", "T", "X"};
const char *const kStatusCodes[] = {"A", "X"};

template <std::size_t N>
int indexOfCode(const char *const (&codes)[N], const ShortString<1> &code)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (code.equals(codes[i]))
            return static_cast<int>(i);
    }
    return -1;
}

template <std::size_t N>
QByteArray codeAt(const char *const (&codes)[N], int index)
{
    return index >= 0 && index < static_cast<int>(N) ? QByteArray(codes[index]) : QByteArray();
}

template <class Rec>
void rewrite(TypedFile &f, int n, Rec &record)
{
    Rec toWrite = record;
    toWrite.Index = static_cast<std::int16_t>(n);
    WriteBackRecord(f, n, toWrite);
    record.Index = toWrite.Index;
}

// Writes a changed copy of buffer back over position n, then takes the change into buffer.
template <class Rec, class Change>
void writeBackChanged(TypedFile &f, int n, Rec &buffer, Change change)
{
    Rec changed = buffer;
    change(changed);
    WriteBackRecord(f, n, changed);
    buffer = changed;
}
} // namespace

QStringList ToDoPriorityItems()
{
    return {QStringLiteral("Critical"), QStringLiteral("Important"), QStringLiteral("Should be done"),
            QStringLiteral("Get around to it"), QStringLiteral("Telephone"), QStringLiteral("Done")};
}

QByteArray ToDoPriorityCode(int itemIndex) { return codeAt(kPriorityCodes, itemIndex); }
int ToDoPriorityIndex(const ShortString<1> &code) { return indexOfCode(kPriorityCodes, code); }

QStringList ApptStatusItems()
{
    return {QStringLiteral("Active"), QStringLiteral("Done")};
}

QByteArray ApptStatusCode(int itemIndex) { return codeAt(kStatusCodes, itemIndex); }
int ApptStatusIndex(const ShortString<1> &code) { return indexOfCode(kStatusCodes, code); }

QString QuarterHourText(int index)
{
    const int minutes = index * 15;
    int hour = (minutes / 60) % 12;
    if (hour == 0)
        hour = 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(index < 48 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QStringList QuarterHourItems()
{
    QStringList out;
    for (int i = 0; i < 96; ++i)
        out << QuarterHourText(i);
    return out;
}

int PreselectedQuarterHour(const QTime &now)
{
    return ((now.hour() * 60 + now.minute() + 15) / 15) % 96;
}

QString DayNumberText(double dayNumber)
{
    // A stored value that is no day number at all keeps its own text, which the date field refuses.
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 1e15)
        return QString::number(dayNumber);
    return QString::number(static_cast<qint64>(dayNumber));
}

int AppendItem(TypedFile &f, ToDoRecord &record, int *written) { return AppendRecord(f, record, written); }
int AppendItem(TypedFile &f, AppointmentRecord &record, int *written) { return AppendRecord(f, record, written); }
void RewriteItem(TypedFile &f, int n, ToDoRecord &record) { rewrite(f, n, record); }
void RewriteItem(TypedFile &f, int n, AppointmentRecord &record) { rewrite(f, n, record); }

void MarkToDoDone(TypedFile &f, int n, ToDoRecord &buffer, double dayNumber)
{
    writeBackChanged(f, n, buffer, [dayNumber](ToDoRecord &r) {
        r.Priority.assignBytes("X");
        r.Date = dayNumber;
    });
}

void DeleteToDo(TypedFile &f, int n, ToDoRecord &buffer)
{
    writeBackChanged(f, n, buffer, [](ToDoRecord &r) { r.Priority.len = 0; });
}

void MarkApptDone(TypedFile &f, int n, AppointmentRecord &buffer)
{
    writeBackChanged(f, n, buffer, [](AppointmentRecord &r) { r.Status.assignBytes("X"); });
}

void DeleteAppt(TypedFile &f, int n, AppointmentRecord &buffer)
{
    writeBackChanged(f, n, buffer, [](AppointmentRecord &r) { r.Status.len = 0; });
}

} // namespace ItemFiles
