#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

const QString ProgramName = QStringLiteral("Wertspiegel");

} // namespace

// Written out rather than taken from QCommandLineParser::helpText(), whose
// headings follow whatever translation happens to be loaded.
QString HelpText()
{
    return QStringLiteral(
        "Aufruf: Wertspiegel [Optionen]\n"
        "Ermittelt den Hash-Wert (RIPEMD-160) einer Programmdatei und vergleicht ihn\n"
        "mit dem Wert, den die Zulassungskammer auf ihrer Webseite veröffentlicht.\n"
        "\n"
        "Optionen:\n"
        "  -h, --help     Diese Hilfe anzeigen und beenden.\n"
        "  -v, --version  Die Versionsnummer anzeigen und beenden.\n");
}

QString VersionText()
{
    return ProgramName + QLatin1Char(' ') + QStringLiteral(WERTSPIEGEL_VERSION) + QLatin1Char('\n');
}

TCommandLine ParseCommandLine(const QStringList& Arguments)
{
    QCommandLineParser Parser;
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")}, {});
    Parser.addOption(Help);
    Parser.addOption(Version);

    TCommandLine Result;
    if (!Parser.parse(Arguments)) {
        Result.Done = true;
        Result.ExitCode = 2;
        const QStringList Unknown = Parser.unknownOptionNames();
        QString What = QStringLiteral("ungültiger Aufruf");
        if (!Unknown.isEmpty()) {
            const QString& Name = Unknown.constFirst();
            What = QStringLiteral("unbekannte Option \u201E")
                   + (Name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + Name
                   + QStringLiteral("\u201C");
        }
        Result.Error = ProgramName + QStringLiteral(": ") + What
                       + QStringLiteral(". Hilfe gibt \u201EWertspiegel --help\u201C.\n");
        return Result;
    }
    if (Parser.isSet(Help)) {
        Result.Done = true;
        Result.Output = HelpText();
    } else if (Parser.isSet(Version)) {
        Result.Done = true;
        Result.Output = VersionText();
    }
    return Result;
}
