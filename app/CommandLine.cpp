#include "CommandLine.h"
#include "AppTexts.h"
#include "PathKind.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>

QString HelpText()
{
    return CommandLineHelpText;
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
        QString What = InvalidCallText;
        if (!Unknown.isEmpty()) {
            const QString& Name = Unknown.constFirst();
            What = UnknownOptionText((Name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + Name);
        }
        Result.Error = CallRefusedText(What);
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

// Why Path is no file to hash, or an empty string when it is one.
QString NotTakenBecause(const QString& Path)
{
    TSystemError Error = 0;
    const TPathKind Kind = KindOfPath(Path.toStdString(), Error);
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
        Result.Warning = ManyFilesText(Files.size(), Names.join(QStringLiteral(", ")));
        return Result;
    }
    // Named as the system names it: with backslashes on Windows.
    const QString Path =
        QDir::toNativeSeparators(QDir::cleanPath(QDir(WorkingDirectory).absoluteFilePath(Files.constFirst())));
    const QString Why = NotTakenBecause(Path);
    if (Why.isEmpty())
        Result.Path = Path;
    else
        Result.Warning = FileNotTakenText(Path, Why);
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
    return NoDisplayMessage;
}
