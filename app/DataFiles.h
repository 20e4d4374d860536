#pragma once
// The ways the program uses a data file: scan, read one, write back, append.
// Each opens the file, works on whole records through one buffer and closes it; every
// operation is checked at once, so a failure raises EInOutError at that step.

#include "app/Records.h"
#include "platform/TypedFile.h"

#include <exception>

// Reads every record from the first to the last into buffer, calling visit for each.
template <class Rec, class Visit>
void ScanRecords(TypedFile &f, Rec &buffer, Visit &&visit)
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

// Raised when a data file already holds as many records as record numbers allow.
class EFileFull : public std::exception {
public:
    const char *what() const noexcept override { return "data file full"; }
};

// Opens the file, runs the work on it and closes it, also when the work fails.
template <class Work>
void WithOpenFile(TypedFile &f, int recordSize, Work work)
{
    Reset(f, recordSize);
    try {
        work();
    } catch (...) {
        f.close();
        throw;
    }
    CloseFile(f);
}

template <class Rec>
void WriteBackRecord(TypedFile &f, int recordNumber, const Rec &record)
{
    WithOpenFile(f, sizeof(Rec), [&] {
        Seek(f, recordNumber);
        Write(f, record);
    });
}

// Finds the end by stepping from record to record (the file is open); returns the record count.
int StepToEnd(TypedFile &f);

// Appends record at the end with Index := its position; returns that position. EFileFull
// when the file holds MaxRecords already. The record is only changed in its Index, and only
// when the write succeeds.
template <class Rec>
int AppendRecord(TypedFile &f, Rec &record)
{
    int n = 0;
    WithOpenFile(f, sizeof(Rec), [&] {
        n = StepToEnd(f);
        if (n >= MaxRecords)
            throw EFileFull();
        Rec toWrite = record;
        toWrite.Index = static_cast<std::int16_t>(n);
        Write(f, toWrite);
        record.Index = toWrite.Index;
    });
    return n;
}
