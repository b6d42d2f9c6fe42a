#include "FileTypeNames.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QObject>

#include <utility>

namespace {

// The Windows program types that Debian 13's list names in English only
// (shared-mime-info 2.4), with the list's own words in German.
const std::pair<const char*, const char*> GermanNames[] = {
    {"application/x-msdownload", "Windows- oder DOS-Programm"},
    {"application/vnd.microsoft.portable-executable", "Windows- oder EFI-Programm"},
    {"application/x-dosexec", "DOS-Programm"},
    {"application/x-ms-ne-executable", "16-Bit-Windows-Programm"},
};

// The names as the dialog's child, made after its file model and so deleted
// after it: the model holds the provider without owning it.
class TFileTypeNamesOwner : public QObject {
public:
    using QObject::QObject;
    TFileTypeNames Names;
};

} // namespace

QString TFileTypeNames::Name(const QMimeType& Type)
{
    for (const auto& [Mime, German] : GermanNames)
        if (Type.name() == QLatin1String(Mime))
            return QString::fromUtf8(German);
    // As Qt's own provider names a file.
    return Type.comment().isEmpty() ? Type.name() : Type.comment();
}

QString TFileTypeNames::type(const QFileInfo& Info) const
{
    // Folders, drives and dangling links as Qt names them (qtbase_de: "Verzeichnis").
    if (!Info.isFile())
        return QFileIconProvider::type(Info);
    return Name(QMimeDatabase().mimeTypeForFile(Info));
}

QStringList TFileTypeNames::ProgramTypes()
{
    const QMimeDatabase Mimes;
    QStringList Names;
    for (const char* Mime : {"application/x-executable", "application/x-ms-dos-executable"})
        Names << Name(Mimes.mimeTypeForName(QLatin1String(Mime)));
    for (const auto& Entry : GermanNames)
        Names << QString::fromUtf8(Entry.second);
    return Names;
}

void UseGermanFileTypes(QFileDialog* Dialog)
{
    Dialog->setIconProvider(&(new TFileTypeNamesOwner(Dialog))->Names);
}
