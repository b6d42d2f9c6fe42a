/*
 * Builds the German error sentences by plain concatenation; the caller's path, reason or number
 * goes in unaltered.
 */
#include "FileTexts.h"

std::string OpenErrorText(const std::string& DisplayPath, const std::string& Reason)
{
    return "Datei " + DisplayPath + " kann nicht geöffnet werden. " + Reason;
}

std::string ReadErrorText(const std::string& Reason)
{
    return "Lesefehler: " + Reason;
}

std::string UnnamedSystemErrorText(unsigned long Error)
{
    return "Systemfehler " + std::to_string(Error);
}
