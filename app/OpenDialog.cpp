#include "OpenDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>

namespace {

// Qt's file model formats sizes and times by the system locale, so under an
// English or C locale the German dialog would read "1 bytes". The program is
// German: both columns follow German, whatever the user's locale.
class TGermanDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        const auto* Files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (Role != Qt::DisplayRole || !Files || (Index.column() != SizeColumn && Index.column() != TimeColumn))
            return QIdentityProxyModel::data(Index, Role);
        const QModelIndex Source = mapToSource(Index);
        const QLocale German(QLocale::German, QLocale::Germany);
        if (Index.column() == TimeColumn)
            return German.toString(Files->lastModified(Source), QLocale::ShortFormat);
        if (Files->isDir(Source))
            return QString();
        const qint64 Size = Files->size(Source);
        return Size == 1 ? QStringLiteral("1 Byte") : German.formattedDataSize(Size);
    }

private:
    static constexpr int SizeColumn = 1;
    static constexpr int TimeColumn = 3;
};

QLineEdit* FileNameEdit(const QFileDialog* Dialog)
{
    return Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

} // namespace

TOpenDialog::TOpenDialog(QWidget* Parent) : QFileDialog(Parent)
{
    setObjectName(QStringLiteral("OpenDialogEXE"));
    // Qt's own dialog on every desktop: a platform dialog would neither apply the
    // default extension below nor speak German where the desktop does not.
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new TGermanDetails(this));
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    // Linux file names are case-sensitive: the program files come as .EXE and .exe.
    // "*" rather than "*.*", which here would hide names without a dot.
    setNameFilters({QStringLiteral("Programmdateien (*.EXE *.exe)"),
                    QStringLiteral("Alle Dateien (*)")});
    setOption(QFileDialog::HideNameFilterDetails);
    selectNameFilter(nameFilters().constFirst());
    setSizeGripEnabled(true);
}

QString TOpenDialog::WithDefaultExtension(const QString& Path)
{
    const QFileInfo Given(Path);
    if (Given.exists() || Given.fileName().isEmpty() || Given.fileName().contains(QLatin1Char('.')))
        return Path;
    for (const QString& Extension : {DefaultExtension, DefaultExtension.toLower()})
        if (QFileInfo::exists(Path + Extension))
            return Path + Extension;
    return Path;
}

void TOpenDialog::accept()
{
    const QStringList Chosen = selectedFiles();
    QLineEdit* Edit = FileNameEdit(this);
    if (Chosen.size() == 1 && Edit && !Edit->text().isEmpty()) {
        // The typed name, completed as the existing file; Qt's accept then takes
        // it from the field as if the user had typed it so.
        const QString Found = WithDefaultExtension(Chosen.constFirst());
        if (Found != Chosen.constFirst())
            Edit->setText(Edit->text() + Found.mid(Chosen.constFirst().size()));
    }
    QFileDialog::accept();
}

void TOpenDialog::done(int Result)
{
    // The completion list is a window of its own; after Enter in the file-name
    // field it would stay over the main window until the next click.
    if (QLineEdit* Edit = FileNameEdit(this); Edit && Edit->completer() && Edit->completer()->popup())
        Edit->completer()->popup()->hide();
    QFileDialog::done(Result);
}

bool TOpenDialog::Execute()
{
    if (!FileName.isEmpty())
        selectFile(FileName);
    if (exec() != QDialog::Accepted)
        return false;
    const QStringList Chosen = selectedFiles();
    if (Chosen.isEmpty())
        return false;
    FileName = Chosen.constFirst();
    return true;
}
