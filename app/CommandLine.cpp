#include "CommandLine.h"
#include "PathKind.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>

namespace {

const QString ProgramName = QStringLiteral("Wertspiegel");

} // namespace

// Written out rather than taken from QCommandLineParser::helpText(), whose
// headings follow whatever translation happens to be loaded.
QString HelpText()
{
    return QStringLiteral(
        "Aufruf: Wertspiegel [Optionen] [DATEI]\n"
        "Ermittelt den Hash-Wert (RIPEMD-160) einer Programmdatei und vergleicht ihn\n"
        "mit dem Wert, den die Zulassungskammer auf ihrer Webseite veröffentlicht.\n"
        "\n"
        "Optionen:\n"
        "  -h, --help     Diese Hilfe anzeigen und beenden.\n"
        "  -v, --version  Die Versionsnummer anzeigen und beenden.\n"
        "\n"
        "Argumente:\n"
        "  DATEI          Die zu prüfende Datei; sie ist beim Start schon ausgewählt,\n"
        "                 der Hash-Wert wird mit \u201EBerechnen\u201C ermittelt.\n");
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
    Parser.addPositionalArgument(QStringLiteral("DATEI"), {});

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
    Result.Files = Parser.positionalArguments();
    return Result;
}

namespace {

QString Quoted(const QString& Text)
{
    return QStringLiteral("\u201E") + Text + QStringLiteral("\u201C");
}

// Why Path is no file to hash, or an empty string when it is one.
QString NotTakenBecause(const QString& Path)
{
    TSystemError Error = 0;
    TPathKind Kind = KindOfPath(Path.toStdString(), Error);
    // A socket is no more than "keine gewöhnliche Datei" to the warning.
    if (Kind == TPathKind::Socket)
        Kind = TPathKind::Other;
    if (Kind == TPathKind::File)
        return {};
    return QString::fromStdString(PathKindText(Kind, Error)) + QLatin1Char('.');
}

} // namespace

TFileArgument CheckFileArgument(const QStringList& Files, const QString& WorkingDirectory)
{
    TFileArgument Result;
    if (Files.isEmpty())
        return Result;
    if (Files.size() > 1) {
        QStringList Names;
        for (const QString& File : Files)
            Names << Quoted(File);
        Result.Warning = QStringLiteral("Es wurden %1 Dateien angegeben: %2. Wertspiegel prüft "
                                        "eine Datei zur Zeit; keine davon wurde ausgewählt.")
                             .arg(Files.size())
                             .arg(Names.join(QStringLiteral(", ")));
        return Result;
    }
    // Named as the system names it: with backslashes on Windows.
    const QString Path =
        QDir::toNativeSeparators(QDir::cleanPath(QDir(WorkingDirectory).absoluteFilePath(Files.constFirst())));
    const QString Why = NotTakenBecause(Path);
    if (Why.isEmpty())
        Result.Path = Path;
    else
        Result.Warning = QStringLiteral("Die Datei %1 wurde nicht ausgewählt. ").arg(Quoted(Path)) + Why;
    return Result;
}

bool NoDisplay(const std::function<const char*(const char*)>& Environment)
{
    const auto Set = [&](const char* Name) {
        const char* Value = Environment(Name);
        return Value && *Value;
    };
    const char* Platform = Environment("QT_QPA_PLATFORM");
    const bool DefaultPlatform = !Platform || !*Platform || QByteArray(Platform) == "xcb";
    return DefaultPlatform && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
}

QString NoDisplayText()
{
    return QStringLiteral("Wertspiegel: Keine grafische Anzeige erreichbar (DISPLAY oder "
                          "WAYLAND_DISPLAY); das Programm kann sein Fenster nicht zeigen.\n");
}
