#pragma once
// The program's run after the application object is set up: the main window, its start-up
// and the message loop.

class TApplication;

// Creates the main window (the application's main form), runs its start-up, shows it and
// runs the message loop until the window has been closed and freed. Returns the exit code.
int RunProgram(TApplication &application);
