#pragma once
// State shared by the main window, the item dialogs and the journal editor.
// Each exists once; at load numbers are 0, flags false, strings empty, buffers zero bytes.

#include "app/Records.h"
#include "platform/SysUtils.h"
#include "platform/TypedFile.h"

#include <QString>
#include <cstdint>

class TfrmMain;

extern TfrmMain *frmMain;

extern TDateTime SelectedDate;     // the day selected in the calendar, a whole date serial
extern ToDoRecord ToDoBuffer;      // the to-do record last read by the selection
extern AppointmentRecord ApptBuffer;

extern bool IsNewToDo;
extern bool IsNewAppt;
extern std::int32_t EditToDoIndex;
extern std::int32_t EditApptIndex;
extern double StoredToDoDate;      // day numbers
extern double StoredApptDate;
extern std::int16_t ToDoPage;      // 0 item page, 1 notes page
extern std::int16_t ApptPage;

extern std::int16_t ToDoDialogTop, ToDoDialogLeft;
extern std::int16_t ApptDialogTop, ApptDialogLeft;
extern std::int16_t OptionsDialogTop, OptionsDialogLeft;

extern TypedFile ToDoFile;
extern TypedFile ApptFile;
extern QString ToDoFileName;
extern QString ApptFileName;

extern QString JournalFile;        // the day's journal file name, without a directory
extern QString InitialDirectory;   // the working directory, parent of the journal directory
extern QString IniFileName;        // full name of the settings file, set anew by each load and save
extern QString OpenFileName;       // the file last chosen in the journal's Save As or Open

// The journal's font and layout.
extern QString JournalFontName;
extern std::int16_t JournalFontSize;
extern std::int16_t JournalFontBold, JournalFontItalic, JournalFontUnderline, JournalFontStrikeout;
extern bool JournalWordWrap;
extern bool JournalLeftJustify, JournalRightJustify, JournalCenter;

// Puts every global back to its state at load (tests start each case from there).
void ResetGlobals();
