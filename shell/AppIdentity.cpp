// The program's identity, its German toolkit texts and no settings file.
#include "AppShell.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ReadOnlyEditAccessible.h"
#include "SchemeColours.h"
#include "ToolkitSettings.h"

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
    WriteNoToolkitSettings();
    KeepBlockerInFront(App);
    // Before any widget: Qt keeps the interface it made for a widget first, and a
    // line edit asks for one already when it is made read-only or given a text.
    TReadOnlyEditAccessible::Install();
    SchemeColours::FollowColourScheme(App);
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
