#pragma once
// The file room's texts for the user, in one place for a translator or a
// reviewer; the words for the kinds of path are PathKind.cpp's table.
//
// The rule of the closing full stop: these texts, and the system's
// descriptions they carry, end without one. The display adds it
// (ExceptionDisplayText in shell/) when the text's last character comes after
// "." in the code table, so that a text ending in a letter or a closing
// bracket gets one and a text ending in "." or "!" keeps its own.
#include <string>

// "Datei %s kann nicht geöffnet werden. %s": DisplayPath as the user gave it,
// Reason a path kind's words or the system's description.
std::string OpenErrorText(const std::string& DisplayPath, const std::string& Reason);

// A failed read: Reason is the system's description of its error.
std::string ReadErrorText(const std::string& Reason);

// The system's error Error where the system has no description of it.
std::string UnnamedSystemErrorText(unsigned long Error);

// The file's size or times changed between the open and the end of the reading.
inline constexpr const char* ChangedWhileReadingText = "Die Datei wurde während des Lesens verändert";
