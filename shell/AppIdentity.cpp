// The program's identity, its German toolkit texts and no settings file.
#include "AppShell.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

static void InitResources()
{
    // The resources live in a static library; they must be registered by name.
    Q_INIT_RESOURCE(wertspiegel);
}

void InitApplication(QApplication& App)
{
    InitResources();
    App.setApplicationName(QStringLiteral("Wertspiegel"));
    // Not setApplicationDisplayName: Qt would append it to every window caption.
    App.setDesktopFileName(QStringLiteral("wertspiegel"));
    App.setWindowIcon(QIcon(QStringLiteral(":/wertspiegel/Wertspiegel.png")));
    // The program is German; numbers and dates that Qt formats by the default
    // locale follow it too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    InstallToolkitTranslations(App);
    // The program keeps no settings and writes nothing, but Qt's file dialog
    // keeps its history in the user's QtProject.conf. Qt's user settings are
    // pointed below /dev/null, where no folder can be made: nothing is read
    // there, and writing fails quietly. (On Windows, where Qt would write into
    // the registry whatever path it is given, the program runs the system's
    // dialog instead of Qt's.)
#ifndef Q_OS_WIN
    for (const QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(Format, QSettings::UserScope, QStringLiteral("/dev/null"));
#endif
    KeepBlockerInFront(App);
}

bool InstallToolkitTranslations(QCoreApplication& App, const QString& Folder)
{
    auto* Translator = new QTranslator(&App);
    const QString From = Folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : Folder;
    if (!Translator->load(QStringLiteral("qtbase_de"), From) || !QCoreApplication::installTranslator(Translator)) {
        delete Translator;
        return false;
    }
    return true;
}

QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}
