#include "CommandLine.h"
#include "CommandLineSystem.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

QStringList ProgramArguments(int Count, char* Values[])
{
    QStringList Arguments;
    for (int I = 0; I < Count; ++I)
        Arguments << QString::fromLocal8Bit(Values[I]);
    return Arguments;
}

// Why Path is no file to hash, or an empty string when it is one.
QString NotTakenBecause(const QString& Path)
{
    struct stat Status {};
    if (::stat(QFile::encodeName(Path).constData(), &Status) != 0) {
        const int Error = errno;
        if (Error == ENOENT || Error == ENOTDIR)
            return QStringLiteral("Es gibt keine solche Datei.");
        if (Error == EACCES)
            return QStringLiteral("Der Zugriff auf den Ordner ist nicht erlaubt.");
        return QStringLiteral("Sie kann nicht geprüft werden (Fehler %1: %2).")
            .arg(Error)
            .arg(QString::fromLocal8Bit(std::strerror(Error)));
    }
    if (S_ISREG(Status.st_mode))
        return {};
    if (S_ISDIR(Status.st_mode))
        return QStringLiteral("Es ist ein Verzeichnis und keine gewöhnliche Datei.");
    if (S_ISFIFO(Status.st_mode))
        return QStringLiteral("Es ist eine Pipe und keine gewöhnliche Datei.");
    if (S_ISCHR(Status.st_mode) || S_ISBLK(Status.st_mode))
        return QStringLiteral("Es ist ein Gerät und keine gewöhnliche Datei.");
    return QStringLiteral("Es ist keine gewöhnliche Datei.");
}

