#include "CommandLine.h"
#include "CommandLineSystem.h"
#include "FileSystem.h"

#include <windows.h>
#include <shellapi.h>

QStringList ProgramArguments(int, char*[])
{
    QStringList Arguments;
    int Count = 0;
    LPWSTR* Values = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (!Values)
        return Arguments;
    for (int I = 0; I < Count; ++I)
        Arguments << QString::fromWCharArray(Values[I]);
    LocalFree(Values);
    return Arguments;
}

namespace {

QString SystemText(DWORD Error)
{
    wchar_t* Text = nullptr;
    const DWORD Length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, Error, 0, reinterpret_cast<LPWSTR>(&Text), 0, nullptr);
    QString Result = Length ? QString::fromWCharArray(Text, static_cast<qsizetype>(Length)).trimmed() : QString();
    LocalFree(Text);
    while (Result.endsWith(QLatin1Char('.')))
        Result.chop(1);
    return Result;
}

} // namespace

QString NotTakenBecause(const QString& Path)
{
    // Extended-length, as the stream opens it: past 260 characters too.
    const DWORD Attributes = GetFileAttributesW(ExtendedLengthPath(Path.toStdWString()).c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD Error = GetLastError();
        switch (Error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return QStringLiteral("Es gibt keine solche Datei.");
        case ERROR_ACCESS_DENIED:
            return QStringLiteral("Der Zugriff auf den Ordner ist nicht erlaubt.");
        default:
            return QStringLiteral("Sie kann nicht geprüft werden (Fehler %1: %2).").arg(Error).arg(SystemText(Error));
        }
    }
    if (Attributes & FILE_ATTRIBUTE_DIRECTORY)
        return QStringLiteral("Es ist ein Verzeichnis und keine gewöhnliche Datei.");
    if (Attributes & FILE_ATTRIBUTE_DEVICE)
        return QStringLiteral("Es ist ein Gerät und keine gewöhnliche Datei.");
    return {};
}
