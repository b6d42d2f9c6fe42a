#include "ToolkitSettings.h"

#include <QSettings>

void WriteNoToolkitSettings()
{
    // Below /dev/null, where no folder can be made: nothing is read there, and
    // writing fails quietly.
    for (const QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(Format, QSettings::UserScope, QStringLiteral("/dev/null"));
}
