#pragma once
// The ways the program uses a data file: scan, read one, write back, append.
// Each opens the file, works on whole records through one buffer and closes it; every
// operation is checked at once, so a failure raises EInOutError at that step.

#include "app/Records.h"
#include "platform/TypedFile.h"

#include <cstring>
#include <exception>
#include <type_traits>

// Reads every record from the first to the last, calling visit for each where it lies in the
// file's read-ahead; buffer ends with the last record read, as if each had been read into it.
template <class Rec, class Visit>
void ScanRecords(TypedFile &f, Rec &buffer, Visit &&visit)
{
    static_assert(alignof(Rec) == 1 && std::is_trivially_copyable_v<Rec>, "records are packed bytes");
    Reset(f, sizeof(Rec));
    if (!Eof(f)) {
        const char *last = nullptr;
        const auto keepLast = [&] {
            if (last)
                std::memcpy(&buffer, last, sizeof(Rec));
            last = nullptr;
        };
        int n = 0;
        try {
            do {
                Seek(f, n);
                // A read past the read-ahead replaces it, and the last record with it.
                if (!f.readAheadHolds())
                    keepLast();
                last = ReadInPlace(f);
                visit(*reinterpret_cast<const Rec *>(last));
                ++n;
            } while (!Eof(f));
        } catch (...) {
            keepLast();
            throw;
        }
        keepLast();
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
// when the write succeeds; `written`, when given, gets the position as soon as the write has
// succeeded, also when the close after it fails.
template <class Rec>
int AppendRecord(TypedFile &f, Rec &record, int *written = nullptr)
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
        if (written)
            *written = n;
    });
    return n;
}
