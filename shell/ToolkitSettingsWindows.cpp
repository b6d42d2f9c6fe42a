#include "ToolkitSettings.h"

// Qt would write into the registry whatever path it is given; the program runs
// the system's dialog instead of Qt's (app/OpenDialogWindows.cpp).
void WriteNoToolkitSettings() {}
