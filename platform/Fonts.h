#pragma once
// Maps the fonts the program's windows name onto fonts a Debian desktop has.
void InstallFontSubstitutions();
