#pragma once
// The ways the program uses a data file: scan, read one, write back, append.
// Each opens the file, works on whole records through one buffer and closes it; every
// operation is checked at once, so a failure raises EInOutError at that step.

#include "app/Records.h"
#include "platform/TypedFile.h"

#include <functional>

// Reads every record from the first to the last into buffer, calling visit for each.
template <class Rec>
void ScanRecords(TypedFile &f, Rec &buffer, const std::function<void(const Rec &)> &visit)
{
    Reset(f, sizeof(Rec));
    if (!Eof(f)) {
        int n = 0;
        do {
            Seek(f, n);
            Read(f, buffer);
            visit(buffer);
            ++n;
        } while (!Eof(f));
    }
    CloseFile(f);
}

template <class Rec>
void ReadOneRecord(TypedFile &f, int recordNumber, Rec &buffer)
{
    Reset(f, sizeof(Rec));
    Seek(f, recordNumber);
    Read(f, buffer);
    CloseFile(f);
}

template <class Rec>
void WriteBackRecord(TypedFile &f, int recordNumber, const Rec &record)
{
    Reset(f, sizeof(Rec));
    Seek(f, recordNumber);
    Write(f, record);
    CloseFile(f);
}

// Finds the end by stepping from record to record (the file is open); returns the record count.
int StepToEnd(TypedFile &f);

// Appends record at the end with Index := its position; returns that position.
// The record is only changed in its Index, and only when the write succeeds.
template <class Rec>
int AppendRecord(TypedFile &f, Rec &record)
{
    Reset(f, sizeof(Rec));
    const int n = StepToEnd(f);
    Rec toWrite = record;
    toWrite.Index = static_cast<std::int16_t>(n);
    Write(f, toWrite);
    record.Index = toWrite.Index;
    CloseFile(f);
    return n;
}
