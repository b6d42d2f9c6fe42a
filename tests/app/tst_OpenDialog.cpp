// The open-file dialog of step 1 as the user meets it: the real QFileDialog,
// run modally by "&Auswählen", answered with key presses in its file-name field
// or a click in its list; names without extension, its refusal, its completion
// list, and its texts in German whatever the user's locale.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMimeDatabase>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "AppShell.h"
#include "FormMainTest.h"
#include "ScreenDensity.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "WertspiegelFrmMain.h"

namespace {

// The view of the dialog's folder that is on screen (list or details).
QAbstractItemView* ShownView(QFileDialog* Dialog)
{
    for (auto* View : Dialog->findChildren<QAbstractItemView*>())
        if ((View->objectName() == QLatin1String("listView") || View->objectName() == QLatin1String("treeView"))
            && View->isVisible())
            return View;
    return nullptr;
}

QModelIndex RowOf(QAbstractItemView* View, const QString& Name)
{
    const QAbstractItemModel* Model = View->model();
    for (int Row = 0; Row < Model->rowCount(View->rootIndex()); ++Row) {
        const QModelIndex Index = Model->index(Row, 0, View->rootIndex());
        if (Index.data().toString() == Name)
            return Index;
    }
    return {};
}

QStringList VisibleWindows()
{
    QStringList Names;
    for (QWidget* W : QApplication::topLevelWidgets())
        if (W->isVisible())
            Names << QString::fromLatin1(W->metaObject()->className()) + u' ' + W->objectName();
    return Names;
}

} // namespace

class TOpenDialogTest : public TFormMainTest {
    Q_OBJECT

    // Names that exist both as typed and with the extension; apart, so that
    // the first folder's listings stay as they are.
    QTemporaryDir Pairs;

    QString In(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

    void SetUpCase() override
    {
        for (const char* Name : {"noext", "setup.EXE", "lower.exe", "twice.EXE", "twice.exe", "archiv.tar.EXE",
                                 "target.bin", "other.txt"})
            WriteFile(In(Name), Name);
        WriteFile(In("one"), "1"); // one byte, for the size column
        QVERIFY(QFile::link(In("target.bin"), In("link")));
        QVERIFY(QFile::link(In("nowhere"), In("dangling")));
        QVERIFY(Pairs.isValid());
        for (const char* Name : {"setup", "setup.EXE", "lower", "lower.exe"})
            WriteFile(Pairs.filePath(QString::fromUtf8(Name)), Name);
        // Linux program files: no extension, an execute bit (any of the three).
        WriteFile(In("programm"), "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(In("programm"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        WriteFile(In("gruppenprogramm"), "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(In("gruppenprogramm"), QFile::ReadOwner | QFile::ExeGroup));
        QVERIFY(QFile::link(In("programm"), In("programmlink")));
        QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("Unterordner")));
        QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("ordner.exe")));
    }

    void SetUp() override
    {
        TFormMainTest::SetUp();
        // The user has gone to the folder; everything else is typed or clicked.
        Dialogs->OnOpen = [this](QFileDialog* Dialog) { Dialog->setDirectory(Dir.path()); };
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
    }

private slots:
    // What the field holds when Enter is pressed, and the file the window then
    // shows; an empty Chosen means the dialog refuses the name.
    void TypedName_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Chosen");
        QTest::newRow("existing file without extension") << "noext" << "noext";
        QTest::newRow("setup finds setup.EXE") << "setup" << "setup.EXE";
        QTest::newRow("lower finds lower.exe") << "lower" << "lower.exe";
        QTest::newRow("both cases: .EXE first") << "twice" << "twice.EXE";
        QTest::newRow("the name as given") << "lower.exe" << "lower.exe";
        QTest::newRow("symbolic link without extension") << "link" << "link";
        QTest::newRow("whole path typed") << "" << "setup.EXE"; // typed as Dir/setup
        QTest::newRow("in no form") << "missing" << "";
        QTest::newRow("with an extension of its own") << "archiv.tar" << "";
        QTest::newRow("dangling link") << "dangling" << "";
        // In the folder of pairs (a whole Chosen names it): the name as given wins.
        QTest::newRow("setup beside setup.EXE") << "setup" << Pairs.filePath(QStringLiteral("setup"));
        QTest::newRow("lower beside lower.exe") << "lower" << Pairs.filePath(QStringLiteral("lower"));
    }

    void TypedName()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, Chosen);
        if (Typed.isEmpty())
            Typed = Dir.filePath(QStringLiteral("setup"));
        if (QDir::isAbsolutePath(Chosen))
            Dialogs->OnOpen = [this](QFileDialog* Dialog) { Dialog->setDirectory(Pairs.path()); };
        Dialogs->Answers = {Typed};
        Form->ButtonOpenEXE->click();

        QCOMPARE(Dialogs->Runs, 1);
        if (Chosen.isEmpty()) {
            QCOMPARE(Dialogs->Refusals,
                     QStringList{QStringLiteral("Öffnen|%1\nDie Datei konnte nicht gefunden werden.\n"
                                                "Stellen Sie sicher, dass der Dateiname richtig ist.")
                                     .arg(Typed)});
            QVERIFY(Form->ChosenPath().isEmpty());
            QVERIFY(!Form->ButtonHash->isEnabled());
        } else {
            QVERIFY(Dialogs->Refusals.isEmpty());
            QCOMPARE(Form->ChosenPath(), QDir(Dir.path()).filePath(Chosen));
            QVERIFY(Form->ButtonHash->isEnabled());
        }
        QVERIFY(Dialogs->PopupBeforeEnter || Chosen.isEmpty() || Typed == Chosen);
        QVERIFY(!Dialogs->PopupAfterClose);
        QCOMPARE(VisibleWindows(), QStringList{QStringLiteral("QWidget FormMain")});
    }

    // The completion list opened by the typing closes with the dialog, also when
    // the dialog is cancelled while it is open.
    void CompletionListClosesWithTheDialog()
    {
        Dialogs->Answers = {QStringLiteral("set")};
        Form->ButtonOpenEXE->click(); // "set" is refused, then Escape
        QVERIFY(Dialogs->PopupBeforeEnter);
        QVERIFY(!Dialogs->PopupAfterClose);
        QCOMPARE(VisibleWindows(), QStringList{QStringLiteral("QWidget FormMain")});
    }

    // The main window starts without the dialog's window: the first
    // "&Auswählen" makes it, and later ones show the same. A file chosen before
    // (by a drop or the command line) is offered at its first opening, in
    // the file-name field.
    void MadeOnFirstUse()
    {
        QVERIFY(Form->findChildren<QFileDialog*>().isEmpty());
        const QString Dropped = In("setup.EXE");
        Form->ChooseFile(Dropped);
        QVERIFY(Form->findChildren<QFileDialog*>().isEmpty());
        QPointer<QFileDialog> First;
        QStringList Offered;
        QString Field;
        Dialogs->OnOpen = [&](QFileDialog* Dialog) {
            First = Dialog;
            Offered = Dialog->selectedFiles();
            Field = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        };
        Form->ButtonOpenEXE->click(); // no answer: cancelled
        QCOMPARE(Dialogs->Runs, 1);
        QVERIFY(First);
        QCOMPARE(First->parent(), Form);
        QCOMPARE(Offered, QStringList{Dropped});
        QCOMPARE(Field, QStringLiteral("setup.EXE"));
        QCOMPARE(Form->ChosenPath(), Dropped);

        QFileDialog* Second = nullptr;
        Dialogs->OnOpen = [&](QFileDialog* Dialog) { Second = Dialog; };
        Dialogs->Answers = {QStringLiteral("lower")};
        Form->ButtonOpenEXE->click();
        QCOMPARE(Dialogs->Runs, 2);
        QCOMPARE(Second, First.data());
        QCOMPARE(Form->findChildren<QFileDialog*>().size(), 1);
        QCOMPARE(Form->ChosenPath(), In("lower.exe"));
    }

    // Under each filter a file is picked from the folder's view with the mouse
    // and confirmed with Enter.
    void PickedFromTheList_data()
    {
        QTest::addColumn<int>("Filter");
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QStringList>("Offered");
        // Under "Programmdateien": folders, *.EXE and *.exe, and the files with an
        // execute bit (a link as its target); not "noext", "target.bin" or its
        // "link", nor the text files.
        const QStringList Programs{"Unterordner", "archiv.tar.EXE", "gruppenprogramm", "lower.exe", "ordner.exe",
                                   "programm", "programmlink", "setup.EXE", "twice.EXE", "twice.exe"};
        QTest::newRow("Programmdateien") << 0 << "lower.exe" << Programs;
        QTest::newRow("Programmdateien, a program without extension") << 0 << "programm" << Programs;
        QTest::newRow("Programmdateien, a link to a program") << 0 << "programmlink" << Programs;
        QTest::newRow("Alle Dateien") << 1 << "noext"
                                      << QStringList{"Unterordner", "archiv.tar.EXE", "gruppenprogramm", "link",
                                                     "lower.exe", "noext", "one", "ordner.exe", "other.txt",
                                                     "programm", "programmlink", "setup.EXE", "target.bin",
                                                     "twice.EXE", "twice.exe"};
    }

    void PickedFromTheList()
    {
        QFETCH(int, Filter);
        QFETCH(QString, Name);
        QFETCH(QStringList, Offered);
        QStringList Shown;
        Dialogs->OnOpen = [&](QFileDialog* Dialog) {
            Dialog->setDirectory(Dir.path());
            auto* Types = Dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(Types);
            Types->setFocus();
            if (Filter == 1)
                QTest::keyClick(Types, Qt::Key_Down);
            QCOMPARE(Types->currentIndex(), Filter);
            QAbstractItemView* View = ShownView(Dialog);
            QVERIFY(View);
            QTRY_VERIFY(RowOf(View, Name).isValid());
            QTRY_COMPARE(View->model()->rowCount(View->rootIndex()), Offered.size());
            for (int Row = 0; Row < Offered.size(); ++Row)
                Shown << View->model()->index(Row, 0, View->rootIndex()).data().toString();
            Shown.sort();
            const QModelIndex Index = RowOf(View, Name);
            View->scrollTo(Index);
            QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(Index).center());
            QTest::keyClick(Dialog->windowHandle(), Qt::Key_Return);
        };
        Form->ButtonOpenEXE->click();
        QCOMPARE(Dialogs->Runs, 1);
        QCOMPARE(Shown, Offered);
        QCOMPARE(Form->ChosenPath(), Dir.filePath(Name));
        QCOMPARE(VisibleWindows(), QStringList{QStringLiteral("QWidget FormMain")});
    }

    // A name typed under "Programmdateien" enables "Öffnen" whenever the file
    // exists, listed there or not; a click on it takes the file.
    void TypedNameEnablesOpen_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::newRow("program without extension") << "programm";
        QTest::newRow("file without execute bit") << "noext";
        QTest::newRow("text file") << "other.txt";
        QTest::newRow("program file") << "setup.EXE";
    }

    void TypedNameEnablesOpen()
    {
        QFETCH(QString, Typed);
        bool Enabled = false;
        Dialogs->OnOpen = [&](QFileDialog* Dialog) {
            Dialog->setDirectory(Dir.path());
            QCOMPARE(Dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentIndex(), 0);
            QTest::keyClick(Dialog->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            TypeInto(Dialog->windowHandle(), Typed);
            QAbstractButton* Open =
                Dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
            QVERIFY(Open);
            QTRY_VERIFY(Open->isEnabled());
            Enabled = true;
            QTest::mouseClick(Open, Qt::LeftButton);
        };
        Form->ButtonOpenEXE->click();
        QVERIFY(Enabled);
        QCOMPARE(Form->ChosenPath(), Dir.filePath(Typed));
    }

    // At its first opening the dialog is wide enough for the sidebar's names and
    // for the name, size, type and date of a folder of programs, at whatever
    // density ctest gives (app.OpenDialog.Size.*); the user may still resize it.
    void ReadsWholeAtOpening()
    {
        QTemporaryDir Programs;
        QVERIFY(QDir(Programs.path()).mkdir(QStringLiteral("Unterordner")));
        WriteFile(Programs.filePath(QStringLiteral("setup.EXE")), QByteArray(123456, 's'));
        WriteFile(Programs.filePath(QStringLiteral("programm")), "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(Programs.filePath(QStringLiteral("programm")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QStringList Cut;
        QSize Size, Minimum, Screen;
        bool Grip = false;
        Dialogs->OnOpen = [&](QFileDialog* Dialog) {
            Dialog->setDirectory(Programs.path());
            Dialog->setViewMode(QFileDialog::Detail);
            auto* Details = Dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* Sidebar = Dialog->findChild<QListView*>(QStringLiteral("sidebar"));
            QVERIFY(Details && Sidebar);
            QTRY_COMPARE(Details->model()->rowCount(Details->rootIndex()), 3);
            // The types and sizes come from the file system a little later.
            QTRY_VERIFY(!RowOf(Details, QStringLiteral("setup.EXE")).siblingAtColumn(2).data().toString().isEmpty());
            QTRY_VERIFY(!RowOf(Details, QStringLiteral("setup.EXE")).siblingAtColumn(1).data().toString().isEmpty());
            QHeaderView* Header = Details->header();
            // What the view's delegate asks for each cell, as the view would draw it.
            QStyleOptionViewItem Option;
            Option.initFrom(Details->viewport());
            Option.font = Details->font();
            const int IconSide = Details->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, Details);
            Option.decorationSize = Details->iconSize().isValid() ? Details->iconSize() : QSize(IconSide, IconSide);
            const auto CellWidth = [&](int Column) {
                int Widest = 0;
                for (int Row = 0; Row < Details->model()->rowCount(Details->rootIndex()); ++Row) {
                    const QModelIndex Cell = Details->model()->index(Row, Column, Details->rootIndex());
                    Widest = std::max(Widest, Details->itemDelegate()->sizeHint(Option, Cell).width());
                }
                return Widest;
            };
            int Columns = 0;
            for (int Column = 0; Column < 4; ++Column) {
                const int Needed = std::max(Header->sectionSizeHint(Column), CellWidth(Column));
                if (Header->sectionSize(Column) < Needed)
                    Cut << QStringLiteral("column %1: %2 < %3").arg(Column).arg(Header->sectionSize(Column)).arg(Needed);
                Columns += Header->sectionSize(Column);
            }
            if (Columns > Details->viewport()->width())
                Cut << QStringLiteral("columns %1 wider than the view %2").arg(Columns).arg(Details->viewport()->width());
            for (int Row = 0; Row < Sidebar->model()->rowCount(); ++Row) {
                const QModelIndex Place = Sidebar->model()->index(Row, 0);
                if (Sidebar->sizeHintForIndex(Place).width() > Sidebar->viewport()->width())
                    Cut << QStringLiteral("sidebar: ") + Place.data().toString();
            }
            Size = Dialog->frameGeometry().size();
            Minimum = Dialog->minimumSizeHint();
            Screen = Dialog->screen()->availableGeometry().size();
            Grip = Dialog->isSizeGripEnabled();
        };
        Form->ButtonOpenEXE->click();
        qInfo("%d dpi: dialog %dx%d", Form->logicalDpiX(), Size.width(), Size.height());
        QVERIFY2(Cut.isEmpty(), qPrintable(Cut.join(u"; ")));
        QVERIFY(Size.width() <= Screen.width() && Size.height() <= Screen.height());
        QVERIFY(Grip);
        QVERIFY(Minimum.width() < Size.width() && Minimum.height() < Size.height()); // can be made smaller
    }

    // The "Typ" column names folders and program files in German, also the
    // Windows programs that the system's file-type list names in English only
    // (Debian 13); other files keep the list's own German text.
    void NamesTypesInGerman()
    {
        QTemporaryDir Types;
        QVERIFY(QDir(Types.path()).mkdir(QStringLiteral("Unterordner")));
        // Program headers as the file-type list tells them apart: "MZ", and where
        // e_lfanew (0x3C) points, "PE\0\0" or "NE"; a relocation table at 0x40
        // or later (offset 24) marks a file as more than a DOS program.
        const auto Header = [](const QByteArray& At0x80, char Relocations) {
            QByteArray Bytes(512, '\0');
            Bytes.replace(0, 2, "MZ");
            Bytes[24] = Relocations;
            Bytes[0x3C] = '\x80';
            Bytes.replace(0x80, At0x80.size(), At0x80);
            return Bytes;
        };
        WriteFile(Types.filePath(QStringLiteral("setup.exe")), Header(QByteArray("PE\0\0", 4), 0x40));
        WriteFile(Types.filePath(QStringLiteral("win16.exe")), Header("NE", 0x40));
        WriteFile(Types.filePath(QStringLiteral("dos.exe")), Header({}, 0));
        WriteFile(Types.filePath(QStringLiteral("SETUP.EXE")), "kein Programm");
        WriteFile(Types.filePath(QStringLiteral("programm")), "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(Types.filePath(QStringLiteral("programm")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        WriteFile(Types.filePath(QStringLiteral("liesmich.txt")), "Hallo\n");
        const QStringList Names{"SETUP.EXE", "Unterordner", "dos.exe", "liesmich.txt", "programm", "setup.exe",
                                "win16.exe"};
        QMap<QString, QString> Shown;
        Dialogs->OnOpen = [&](QFileDialog* Dialog) {
            Dialog->setDirectory(Types.path());
            Dialog->setViewMode(QFileDialog::Detail);
            Dialog->selectNameFilter(Dialog->nameFilters().at(1)); // "Alle Dateien", for the text file too
            auto* Details = Dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(Details);
            QTRY_COMPARE(Details->model()->rowCount(Details->rootIndex()), Names.size());
            for (const QString& Name : Names) {
                // The types come from the file system a little later.
                QTRY_VERIFY(!RowOf(Details, Name).siblingAtColumn(2).data().toString().isEmpty());
                Shown[Name] = RowOf(Details, Name).siblingAtColumn(2).data().toString();
            }
        };
        Form->ButtonOpenEXE->click();
        QCOMPARE(Dialogs->Runs, 1);

        // What the column says for each type the list gives these files, on
        // Debian 12 and 13.
        const QMap<QString, QString> German{
            {QStringLiteral("inode/directory"), QStringLiteral("Verzeichnis")}, // Qt's own word, qtbase_de
            {QStringLiteral("application/x-ms-dos-executable"), QStringLiteral("DOS/Windows-Programmdatei")}, // 12
            {QStringLiteral("application/x-msdownload"), QStringLiteral("Windows- oder DOS-Programm")},         // 13
            {QStringLiteral("application/vnd.microsoft.portable-executable"), QStringLiteral("Windows- oder EFI-Programm")},
            {QStringLiteral("application/x-dosexec"), QStringLiteral("DOS-Programm")},
            {QStringLiteral("application/x-ms-ne-executable"), QStringLiteral("16-Bit-Windows-Programm")},
            {QStringLiteral("application/x-shellscript"), QStringLiteral("Shell-Skript")},
            {QStringLiteral("text/plain"), QStringLiteral("Einfaches Textdokument")},
        };
        const QMimeDatabase Mimes;
        for (const QString& Name : Names) {
            const QString Path = Types.filePath(Name);
            const QString Mime = QFileInfo(Path).isDir() ? QStringLiteral("inode/directory") : Mimes.mimeTypeForFile(Path).name();
            QVERIFY2(German.contains(Mime), qPrintable(Name + u' ' + Mime));
            QVERIFY2(Shown[Name] == German[Mime], qPrintable(Name + u' ' + Mime + QStringLiteral(": ") + Shown[Name]));
        }
    }

    // The dialog keeps its history in Qt's user settings (QtProject.conf):
    // sent where nothing can be written.
    void KeepsNoHistory()
    {
        for (const QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings Settings(Format, QSettings::UserScope, QStringLiteral("QtProject"));
            QVERIFY2(Settings.fileName().startsWith(QStringLiteral("/dev/null/")), qPrintable(Settings.fileName()));
            Settings.setValue(QStringLiteral("Probe"), 1);
            Settings.sync();
            QCOMPARE(Settings.status(), QSettings::AccessError);
        }
    }

    // Qt's texts in the dialog are German, also where the user's locale is not
    // (this test runs under C.UTF-8): title, labels, buttons, columns, sizes.
    void SpeaksGerman()
    {
        QString Title, LookIn, FileName, Types, SizeHeader, SizeOfOne;
        QStringList Buttons;
        Dialogs->OnOpen = [&](QFileDialog* Dialog) {
            Dialog->setDirectory(Dir.path());
            Title = Dialog->windowTitle();
            LookIn = Dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
            FileName = Dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
            Types = Dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text();
            for (QAbstractButton* Button : Dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->buttons())
                Buttons << Button->text();
            auto* Details = Dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            Dialog->setViewMode(QFileDialog::Detail);
            Dialog->selectNameFilter(Dialog->nameFilters().at(1));
            SizeHeader = Details->model()->headerData(1, Qt::Horizontal).toString();
            QTRY_VERIFY(RowOf(Details, QStringLiteral("one")).isValid());
            QTRY_VERIFY(!RowOf(Details, QStringLiteral("one")).siblingAtColumn(1).data().toString().isEmpty());
            SizeOfOne = RowOf(Details, QStringLiteral("one")).siblingAtColumn(1).data().toString();
        };
        Form->ButtonOpenEXE->click();
        QCOMPARE(Title, QStringLiteral("Öffnen"));
        QCOMPARE(LookIn, QStringLiteral("Suchen in:"));
        QCOMPARE(FileName, QStringLiteral("Datei&name:"));
        QCOMPARE(Types, QStringLiteral("Dateien des Typs:"));
        Buttons.sort();
        QCOMPARE(Buttons, (QStringList{QStringLiteral("&Öffnen"), QStringLiteral("Abbrechen")}));
        QCOMPARE(SizeHeader, QStringLiteral("Größe"));
        QCOMPARE(SizeOfOne, QStringLiteral("1 Byte"));
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TOpenDialogTest>(argc, argv);
}
#include "tst_OpenDialog.moc"
