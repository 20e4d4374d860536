#pragma once
// The two data-file records, byte for byte: packed, little-endian, written and read whole.

#include "platform/ShortString.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

#pragma pack(push, 1)
// One to-do item of ToDoList.dat.
struct ToDoRecord {
    std::int16_t Index;       // the record's own position in the file
    ShortString<1> Priority;  // "1" "2" "3" "4" "T" "X"; empty marks a deleted record
    double Date;              // Julian day number from which the item is due
    ShortString<50> Title;
    ShortString<255> Notes;
};

// One appointment of ApptList.dat.
struct AppointmentRecord {
    std::int16_t Index;
    double Date;              // Julian day number of the appointment's day
    ShortString<50> Title;
    ShortString<255> Notes;
    ShortString<9> Time;      // quarter-hour text such as "09:30 am", or what was typed, cut to 9
    ShortString<1> Status;    // "A" active, "X" done; empty marks a deleted record
};
#pragma pack(pop)

static_assert(sizeof(ToDoRecord) == 319);
static_assert(offsetof(ToDoRecord, Priority) == 2);
static_assert(offsetof(ToDoRecord, Date) == 4);
static_assert(offsetof(ToDoRecord, Title) == 12);
static_assert(offsetof(ToDoRecord, Notes) == 63);

static_assert(sizeof(AppointmentRecord) == 329);
static_assert(offsetof(AppointmentRecord, Date) == 2);
static_assert(offsetof(AppointmentRecord, Title) == 10);
static_assert(offsetof(AppointmentRecord, Notes) == 61);
static_assert(offsetof(AppointmentRecord, Time) == 317);
static_assert(offsetof(AppointmentRecord, Status) == 327);

constexpr int ToDoRecordSize = sizeof(ToDoRecord);
constexpr int AppointmentRecordSize = sizeof(AppointmentRecord);

// Record numbers are signed 16-bit: a data file holds at most this many records.
constexpr int MaxRecords = 32767;
