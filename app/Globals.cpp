/*
 * Defines the state that the windows and dialogs share, and a function that returns it to its
 * load-time values. The initialisers and the assignments in ResetGlobals are two lists of the same
 * start values, so a variable added here, or a start value changed, has to be entered in both or a
 * test would begin with what the one before it left.
 */
#include "app/Globals.h"

#include <cstring>

TfrmMain *frmMain = nullptr;

TDateTime SelectedDate = 0;
ToDoRecord ToDoBuffer{};
AppointmentRecord ApptBuffer{};

bool IsNewToDo = false;
bool IsNewAppt = false;
std::int32_t EditToDoIndex = 0;
std::int32_t EditApptIndex = 0;
double StoredToDoDate = 0;
double StoredApptDate = 0;
std::int16_t ToDoPage = 0;
std::int16_t ApptPage = 0;

std::int16_t ToDoDialogTop = 0, ToDoDialogLeft = 0;
std::int16_t ApptDialogTop = 0, ApptDialogLeft = 0;
std::int16_t OptionsDialogTop = 0, OptionsDialogLeft = 0;

TypedFile ToDoFile;
TypedFile ApptFile;
QString ToDoFileName;
QString ApptFileName;

QString JournalFile;
QString InitialDirectory;
QString IniFileName;
QString OpenFileName;

QString JournalFontName;
std::int16_t JournalFontSize = 0;
std::int16_t JournalFontBold = 0, JournalFontItalic = 0, JournalFontUnderline = 0, JournalFontStrikeout = 0;
bool JournalWordWrap = false;
bool JournalLeftJustify = false, JournalRightJustify = false, JournalCenter = false;

void ResetGlobals()
{
    SelectedDate = 0;
    // Records are packed, trivially copyable bytes, so memset clears them whole, including
    // characters that lie past a string's current length.
    std::memset(&ToDoBuffer, 0, sizeof ToDoBuffer);
    std::memset(&ApptBuffer, 0, sizeof ApptBuffer);
    IsNewToDo = IsNewAppt = false;
    EditToDoIndex = EditApptIndex = 0;
    StoredToDoDate = StoredApptDate = 0;
    ToDoPage = ApptPage = 0;
    ToDoDialogTop = ToDoDialogLeft = ApptDialogTop = ApptDialogLeft = OptionsDialogTop = OptionsDialogLeft = 0;
    ToDoFile.unbind();
    ApptFile.unbind();
    ToDoFileName.clear();
    ApptFileName.clear();
    JournalFile.clear();
    InitialDirectory.clear();
    IniFileName.clear();
    OpenFileName.clear();
    JournalFontName.clear();
    JournalFontSize = 0;
    JournalFontBold = JournalFontItalic = JournalFontUnderline = JournalFontStrikeout = 0;
    JournalWordWrap = JournalLeftJustify = JournalRightJustify = JournalCenter = false;
}
