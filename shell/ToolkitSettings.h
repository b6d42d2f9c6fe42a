#pragma once
// Where Qt keeps what it writes for the user: ToolkitSettingsPosix.cpp and
// ToolkitSettingsWindows.cpp, one per system.

// The program keeps no settings and writes nothing, but Qt's file dialog keeps
// its history in the user's QtProject.conf: kept from being written, where the
// program runs Qt's dialog. Before the first window.
void WriteNoToolkitSettings();
