#pragma once
// The main window's tests that take the user's steps: the window tests'
// scaffold, and for each test function the real open-file dialog answered as
// a user answers it (tst_FormMain*.cpp, tst_OpenDialog.cpp).
#include <QAbstractButton>
#include <QTest>

#include <memory>
#include <vector>

#include "FileDialogDriver.h"
#include "TestSupport.h"
#include "WertspiegelFrmMain.h"
#include "WindowTestSupport.h"

class TFormMainTest : public TMainWindowTest {
protected:
    using TMainWindowTest::TMainWindowTest;

    void SetUp() override { Dialogs = std::make_unique<TFileDialogDriver>(); }

    void TearDown() override
    {
        if (!Dialogs)
            return;
        const bool PopupAfterClose = Dialogs->PopupAfterClose;
        Dialogs.reset();
        QVERIFY(!PopupAfterClose);
    }

    // The next run of the real file dialog gets Path typed and Enter (or Escape
    // when Path is empty); runs without an answer are cancelled.
    void DialogAnswers(const QString& Path)
    {
        Dialogs->Answers = Path.isEmpty() ? QStringList() : QStringList{Path};
    }

    void Choose(const QString& Path)
    {
        DialogAnswers(Path);
        Form->ButtonOpenEXE->click();
    }

    // The boxes that the click brought up, each closed with Escape.
    static std::vector<TBoxSeen> Click(QAbstractButton* Button)
    {
        TBoxRecorder Boxes;
        Button->click();
        return Boxes.Seen;
    }

    // A file of the test's folder with Content; its path.
    QString File(const QString& Name, const QByteArray& Content) const
    {
        const QString Path = Dir.filePath(Name);
        WriteFile(Path, Content);
        return Path;
    }

    std::unique_ptr<TFileDialogDriver> Dialogs;
};
