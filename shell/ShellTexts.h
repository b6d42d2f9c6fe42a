#pragma once
// The texts of the boxes every window shares, in one place for a translator or
// a reviewer. The default exception display ends its message by the rule of
// the closing full stop in file/FileTexts.h.
#include <QString>

// The captions of ShowMessageBox's kinds.
inline const QString WarningCaption = QStringLiteral("Warnung");
inline const QString ErrorCaption = QStringLiteral("Fehler");
inline const QString InformationCaption = QStringLiteral("Informationen");

// The default exception display's message for an exception that is no std::exception.
inline const QString UnknownErrorText = QStringLiteral("Unbekannter Fehler");
