#pragma once
// What a path names, and the program's own words for each path it does not
// hash: one list for the stream's open error and the command line's warning, on
// every system. Which kind a path is, each system's part says
// (FileSystemPosix.cpp, FileSystemWindows.cpp); the words are in PathKind.cpp.
#include <string>

#include "FileSystem.h"

enum class TPathKind {
    File, // a regular file: the one kind that is hashed
    Directory,
    Pipe,
    Device,
    Socket,
    Other,        // none of these, and no regular file either
    InUse,        // another program holds the file
    Missing,      // no such name, or a folder on the way is missing or is a file
    FolderDenied, // a folder on the way may not be looked into
    Unchecked,    // the system cannot tell, for a reason of its own
};

// Path's kind, asked of the system without opening it: the command line looks
// before the window takes the file. Path in UTF-8, as the stream takes it;
// Error is set to the system's error for Unchecked.
TPathKind KindOfPath(const std::string& Path, TSystemError& Error);

// Why a path of Kind is not hashed, without the closing full stop that the
// open error's display and the command line's warning each add; for Unchecked
// it names Error and the system's description of it. Empty for File.
std::string PathKindText(TPathKind Kind, TSystemError Error = 0);
