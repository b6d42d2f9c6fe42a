#pragma once
// The texts of the command line and the windows of app/, in one place for a
// translator or a reviewer. The texts that end in a system's or a path kind's
// words follow file/FileTexts.h's rule of the closing full stop.
#include <QString>

inline const QString ProgramName = QStringLiteral("Wertspiegel");

// The command line's.

// Written out rather than taken from QCommandLineParser::helpText(), whose
// headings follow whatever translation happens to be loaded.
inline const QString CommandLineHelpText = QStringLiteral(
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

inline const QString NoDisplayMessage =
    QStringLiteral("Wertspiegel: Keine grafische Anzeige erreichbar (DISPLAY oder "
                   "WAYLAND_DISPLAY); das Programm kann sein Fenster nicht zeigen.\n");

// A name as the program's messages quote it: „…“.
inline QString Quoted(const QString& Text)
{
    return QStringLiteral("\u201E") + Text + QStringLiteral("\u201C");
}

inline const QString InvalidCallText = QStringLiteral("ungültiger Aufruf");

// Option as the user wrote it, with its dashes.
inline QString UnknownOptionText(const QString& Option)
{
    return QStringLiteral("unbekannte Option ") + Quoted(Option);
}

// What: InvalidCallText or UnknownOptionText's.
inline QString CallRefusedText(const QString& What)
{
    return ProgramName + QStringLiteral(": ") + What + QStringLiteral(". Hilfe gibt \u201EWertspiegel --help\u201C.\n");
}

// QuotedNames: the files, each Quoted, joined by ", ".
inline QString ManyFilesText(qsizetype Count, const QString& QuotedNames)
{
    return QStringLiteral("Es wurden %1 Dateien angegeben: %2. Wertspiegel prüft "
                          "eine Datei zur Zeit; keine davon wurde ausgewählt.")
        .arg(Count)
        .arg(QuotedNames);
}

// Why: a path kind's words with their closing full stop.
inline QString FileNotTakenText(const QString& Path, const QString& Why)
{
    return QStringLiteral("Die Datei %1 wurde nicht ausgewählt. ").arg(Quoted(Path)) + Why;
}

// The progress window's.

inline const QString ProgressTitle = QStringLiteral("Hash-Wert wird ermittelt");
inline const QString ProgressFileText = QStringLiteral("Datei: "); // before the file's name
inline const QString SpeedUnknownText = QStringLiteral("Geschwindigkeit: wird ermittelt …");
inline const QString SpeedFormat = QStringLiteral("Geschwindigkeit: %1 MiB/s");
inline const QString TimeLeftUnknownText = QStringLiteral("Verbleibende Zeit: wird ermittelt …");
inline const QString TimeLeftPrefix = QStringLiteral("Verbleibende Zeit: etwa "); // before the time
inline const QString SecondsText = QStringLiteral("%1 s");
inline const QString MinutesSecondsText = QStringLiteral("%1 min %2 s");
inline const QString HoursMinutesText = QStringLiteral("%1 h %2 min");
inline const QString CancelText = QStringLiteral("Abbrechen");

// The main window's messages and what a screen reader hears of it; the
// controls' own texts are in WertspiegelFrmMain.ui.

inline const QString HashFailedText = QStringLiteral("Fehler beim Ermitteln des Hash-Wertes.");
inline const QString DigestsAgreeText = QStringLiteral("Die Hash-Werte sind identisch.");
inline const QString DigestsDifferText = QStringLiteral("Die Hash-Werte sind nicht identisch!");
inline const QString PathFieldName = QStringLiteral("Ausgewählte Datei");
inline const QString ExplanationName = QStringLiteral("Erläuterung");
inline const QString DueStepText = QStringLiteral("Dieser Schritt ist an der Reihe.");
inline const QString ChosenFileText = PathFieldName + QStringLiteral(": %1.");
inline const QString ComputedText = QStringLiteral("Ermittelter Hash-Wert: %1.");

// The open-file dialog's, on every system: the two kinds of file it lists.
inline const QString ProgramFilesName = QStringLiteral("Programmdateien");
inline const QString AllFilesName = QStringLiteral("Alle Dateien");
// Windows' dialog could not be shown: %1 its error's number in hex.
inline const QString OpenDialogFailedText =
    QStringLiteral("Das Dialogfeld zum Öffnen einer Datei konnte nicht angezeigt werden (Fehler 0x%1).");
