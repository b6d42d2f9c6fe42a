#include "OpenDialog.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>

#include "AppTexts.h"
#include "FileTypeNames.h"

namespace {

// What the folder view lists. Under "Programmdateien" these are folders, files
// named *.EXE or *.exe, and every regular file with an execute permission bit:
// Linux program files carry no extension. The model's own name filter is "*"
// for both entries, so that a typed name of any existing file is accepted.
//
// Qt's file model also formats sizes and times by the system locale, so under
// an English or C locale the German dialog would read "1 bytes". The program is
// German: both columns follow German, whatever the user's locale.
class TDialogFiles : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetProgramsOnly(bool On)
    {
        if (On == ProgramsOnly)
            return;
        ProgramsOnly = On;
        invalidateFilter();
    }

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        const auto* Files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (Role != Qt::DisplayRole || !Files || (Index.column() != SizeColumn && Index.column() != TimeColumn))
            return QSortFilterProxyModel::data(Index, Role);
        const QModelIndex Source = mapToSource(Index);
        const QLocale German(QLocale::German, QLocale::Germany);
        if (Index.column() == TimeColumn)
            return German.toString(Files->lastModified(Source), QLocale::ShortFormat);
        if (Files->isDir(Source))
            return QString();
        const qint64 Size = Files->size(Source);
        return Size == 1 ? QStringLiteral("1 Byte") : German.formattedDataSize(Size);
    }

    // The file model sorts itself (folders first, sizes as numbers); sorting
    // here would compare the shown texts.
    void sort(int Column, Qt::SortOrder Order) override { sourceModel()->sort(Column, Order); }

protected:
    bool filterAcceptsRow(int Row, const QModelIndex& Parent) const override
    {
        const auto* Files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!ProgramsOnly || !Files)
            return true;
        const QModelIndex Source = Files->index(Row, 0, Parent);
        if (Files->isDir(Source))
            return true;
        const QString Name = Files->fileName(Source);
        if (Name.endsWith(QLatin1String(".EXE")) || Name.endsWith(QLatin1String(".exe")))
            return true;
        const QFileInfo Info = Files->fileInfo(Source); // a link counts as its target
        return Info.isFile()
            && (Info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)) != 0;
    }

private:
    static constexpr int SizeColumn = 1;
    static constexpr int TimeColumn = 3;
    bool ProgramsOnly = true;
};

QLineEdit* FileNameEdit(const QFileDialog* Dialog)
{
    return Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Qt's dialog as the program configures it: the default extension on accept,
// its parts sized to the German texts at the first opening.
class TFileDialog : public QFileDialog {
public:
    explicit TFileDialog(QWidget* Parent);

    // Sizes the dialog, its sidebar and its columns to what they show, once:
    // afterwards the user's own size stays.
    void FitOnce();

protected:
    void accept() override;
    void done(int Result) override;

private:
    // Path, or the existing file that the default extension makes of it.
    static QString WithDefaultExtension(const QString& Path);
    void FitToTexts();
    bool Fitted = false;
};

TFileDialog::TFileDialog(QWidget* Parent) : QFileDialog(Parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog on every desktop: a platform dialog would neither apply the
    // default extension below nor speak German where the desktop does not.
    setOption(QFileDialog::DontUseNativeDialog);
    auto* Files = new TDialogFiles(this);
    setProxyModel(Files);
    UseGermanFileTypes(this);
    // Linux file names are case-sensitive: the program files come as .EXE and .exe.
    // "*" rather than "*.*", which here would hide names without a dot.
    // "*" for both: TDialogFiles lists the program files (see there).
    setNameFilters({ProgramFilesName + QStringLiteral(" (*)"), AllFilesName + QStringLiteral(" (*)")});
    setOption(QFileDialog::HideNameFilterDetails);
    if (auto* Types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        connect(Types, &QComboBox::currentIndexChanged, Files,
                [Files](int Index) { Files->SetProgramsOnly(Index == 0); });
    selectNameFilter(nameFilters().constFirst());
    setSizeGripEnabled(true);
}

// Qt's widths (its sidebar, and columns measured for English samples such as
// "mp3Folder") cut the German texts short: "Comp…", "Ver…nis". The columns are
// measured for German samples, the sidebar for its names, the dialog for both,
// all in the dialog's own font, so that it reads whole at any density; the
// user may resize it afterwards.
void TFileDialog::FitToTexts()
{
    auto* Sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
    auto* Details = findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* Splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!Sidebar || !Details || !Splitter)
        return;
    ensurePolished();
    if (layout())
        layout()->activate(); // the parts' sizes at the dialog's current size

    // A cell's width as the view's style lays it out, margins and icon included.
    const int IconSide = Details->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, Details);
    const auto CellWidth = [&](const QString& Text, bool WithIcon) {
        QStyleOptionViewItem Cell;
        Cell.initFrom(Details->viewport());
        Cell.font = Details->font();
        Cell.fontMetrics = QFontMetrics(Cell.font);
        Cell.text = Text;
        Cell.features = QStyleOptionViewItem::HasDisplay;
        Cell.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        Cell.decorationSize = Details->iconSize().isValid() ? Details->iconSize() : QSize(IconSide, IconSide);
        if (WithIcon) {
            Cell.features |= QStyleOptionViewItem::HasDecoration;
            Cell.icon = Details->style()->standardIcon(QStyle::SP_FileIcon);
        }
        return Details->style()->sizeFromContents(QStyle::CT_ItemViewItem, &Cell, QSize(), Details).width();
    };
    QHeaderView* Header = Details->header();
    const auto Widest = [&](int Column, const QStringList& Samples) {
        int Width = Header->sectionSizeHint(Column); // the heading with its sort arrow
        for (const QString& Sample : Samples)
            Width = std::max(Width, CellWidth(Sample, Column == 0));
        return Width;
    };
    const QLocale German(QLocale::German, QLocale::Germany);
    int Widths[] = {
        Widest(0, {QString(32, QLatin1Char('n'))}),
        Widest(1, {German.formattedDataSize(qint64{999'900'000'000}), German.formattedDataSize(1023 * 1024 - 1)}),
        // The types of folders and of the program files the dialog is for.
        Widest(2, QStringList{QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms")}
                      + TFileTypeNames::ProgramTypes()),
        Widest(3, {German.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat)}),
    };

    int SidebarWidth = 0;
    for (int Row = 0; Row < Sidebar->model()->rowCount(); ++Row)
        SidebarWidth = std::max(SidebarWidth, Sidebar->sizeHintForIndex(Sidebar->model()->index(Row, 0)).width());
    const int ScrollBar = Details->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Details);
    SidebarWidth += 2 * Sidebar->frameWidth() + ScrollBar;

    // The dialog's own margins and the frames between.
    const int Around = width() - Splitter->width() + 2 * Details->frameWidth() + ScrollBar + Splitter->handleWidth();
    const auto Total = [&] { return SidebarWidth + Widths[0] + Widths[1] + Widths[2] + Widths[3] + Around; };
    QSize Limit(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const QScreen* On = screen())
        Limit = On->availableGeometry().size() * 9 / 10;
    // On a screen too narrow the name column gives way first: program names are short.
    Widths[0] = std::max(Header->sectionSizeHint(0), Widths[0] - std::max(0, Total() - Limit.width()));
    for (int Column = 0; Column < 4; ++Column)
        Header->resizeSection(Column, Widths[Column]);
    const QSize Wanted(Total(), std::max(height(), 26 * QFontMetrics(Details->font()).height()));
    resize(Wanted.boundedTo(Limit).expandedTo(minimumSizeHint()));
    if (layout())
        layout()->activate();
    Splitter->setSizes({SidebarWidth, std::max(0, Splitter->width() - SidebarWidth)});
}

QString TFileDialog::WithDefaultExtension(const QString& Path)
{
    const QFileInfo Given(Path);
    if (Given.exists() || Given.fileName().isEmpty() || Given.fileName().contains(QLatin1Char('.')))
        return Path;
    for (const QString& Extension : {TOpenDialog::DefaultExtension, TOpenDialog::DefaultExtension.toLower()})
        if (QFileInfo::exists(Path + Extension))
            return Path + Extension;
    return Path;
}

void TFileDialog::accept()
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

void TFileDialog::done(int Result)
{
    // The completion list is a window of its own; after Enter in the file-name
    // field it would stay over the main window until the next click.
    if (QLineEdit* Edit = FileNameEdit(this); Edit && Edit->completer() && Edit->completer()->popup())
        Edit->completer()->popup()->hide();
    QFileDialog::done(Result);
}

void TFileDialog::FitOnce()
{
    if (!Fitted) {
        Fitted = true;
        FitToTexts();
    }
}

} // namespace

bool TOpenDialog::Execute()
{
    // Made when first needed: building Qt's dialog looks up its icons in the
    // icon theme and starts reading the file system, which the main window's
    // start should not wait for.
    if (!Window)
        Window = new TFileDialog(Owner);
    auto* Shown = static_cast<TFileDialog*>(Window.data());
    Shown->FitOnce();
    if (!FileName.isEmpty())
        Shown->selectFile(FileName);
    if (Shown->exec() != QDialog::Accepted)
        return false;
    const QStringList Chosen = Shown->selectedFiles();
    if (Chosen.isEmpty())
        return false;
    FileName = Chosen.constFirst();
    return true;
}
