/*
 * Builds each file error text with sample arguments and compares it with the full German wording,
 * so a changed character fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "FileTexts.h"

namespace {

struct TTextCase {
    // A std::string, so EXPECT_EQ compares characters with Read, not pointers.
    std::string Built;
    const char* Read; // byte for byte what users read, before the display's full stop
};

TEST(FileTexts, EachTextAsUsersReadIt)
{
    // An empty reason still leaves the prefix with its trailing space; 4294967295 must print
    // unsigned, not as -1.
    const TTextCase Cases[] = {
        {OpenErrorText("/tmp/a b.exe", "Permission denied"),
         "Datei /tmp/a b.exe kann nicht geöffnet werden. Permission denied"},
        {OpenErrorText("C:\\Programme\\ä.exe", ""), "Datei C:\\Programme\\ä.exe kann nicht geöffnet werden. "},
        {ReadErrorText("Eingabe-/Ausgabefehler"), "Lesefehler: Eingabe-/Ausgabefehler"},
        {ReadErrorText(""), "Lesefehler: "},
        {UnnamedSystemErrorText(4294967295UL), "Systemfehler 4294967295"},
        {ChangedWhileReadingText, "Die Datei wurde während des Lesens verändert"},
    };
    for (const TTextCase& Case : Cases)
        EXPECT_EQ(Case.Built, Case.Read);
}

} // namespace
