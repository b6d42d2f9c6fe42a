/*
 * Turns a path's kind into a German reason, worded to stand as a sentence after OpenErrorText's
 * first one; Error matters for Unchecked alone.
 */
#include "PathKind.h"

std::string PathKindText(TPathKind Kind, TSystemError Error)
{
    switch (Kind) {
    case TPathKind::File:
        return {};
    case TPathKind::Directory:
        return "Es ist ein Verzeichnis und keine gewöhnliche Datei";
    case TPathKind::Pipe:
        return "Es ist eine Pipe und keine gewöhnliche Datei";
    case TPathKind::Device:
        return "Es ist ein Gerät und keine gewöhnliche Datei";
    case TPathKind::Socket:
        return "Es ist ein Socket und keine gewöhnliche Datei";
    case TPathKind::Other:
        return "Es ist keine gewöhnliche Datei";
    case TPathKind::InUse:
        // The systems' own words ("Resource temporarily unavailable", "The process
        // cannot access the file …") would tell the user nothing or be English.
        return "Die Datei wird von einem anderen Programm verwendet";
    case TPathKind::Missing:
        return "Es gibt keine solche Datei";
    case TPathKind::FolderDenied:
        return "Der Zugriff auf den Ordner ist nicht erlaubt";
    case TPathKind::Unchecked:
        // Error 5 gives "(Fehler 5: ", the system's description and ")", so the text ends in a
        // bracket.
        return "Sie kann nicht geprüft werden (Fehler " + std::to_string(Error) + ": " + SystemErrorText(Error) + ")";
    }
    // Reached only by a value outside the enumeration; with no default above, compilers can warn
    // when a new kind lacks its words.
    return {};
}
