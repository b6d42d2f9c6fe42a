#pragma once
// The main window: the controls come from WertspiegelFrmMain.ui (Ui::FormMain,
// inherited so that they are members under their layout names), the hash
// component and the open-file dialog are created here.
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "OpenDialog.h"
#include "Ripemd160.h"
#include "SchemeColours.h"
#include "ui_WertspiegelFrmMain.h"

class QLabel;
class QStyle;

class TFormMain : public QWidget, public Ui::FormMain {
public:
    explicit TFormMain(QWidget* Parent = nullptr);
    ~TFormMain() override;

    TDCP_ripemd160 DCP_ripemd1601;
    TOpenDialog* OpenDialogEXE = nullptr;

    // Runs on the worker after every read of ButtonHashClick; tests use it to
    // slow or disturb the file part way.
    std::function<void()> AfterRead;

    void ButtonHashClick(QObject* Sender);
    void ButtonInfoClick(QObject* Sender);
    void ButtonCloseClick(QObject* Sender);
    void ButtonOpenEXEClick(QObject* Sender);
    void ButtonVergleichClick(QObject* Sender);
    // The file chosen for step 2, by the open-file dialog, a drop or the command line.
    void ChooseFile(const QString& Path);
    // Raised at the end of construction, once the layout has been read and scaled.
    void FormCreate(QObject* Sender);
    // Raised by every showing, before the window becomes visible.
    void FormShow(QObject* Sender);

    // The chosen path exactly as the file system names it; StaticTextEXE shows it
    // on one line (ShownPath) and keeps it whole as its hint.
    QString ChosenPath() const;
    void SetChosenPath(const QString& Path);
    // Path on one line: a line break or other control character as a visible symbol.
    static QString ShownPath(const QString& Path);
    // Shown as it fits into Field, shortened in the middle so that the file's name stays in sight.
    static QString ElidedPath(const QString& Shown, const QLabel* Field);
    // The hint of StaticTextEXE: the shown path whole, broken after a "/" where long.
    static QString PathHint(const QString& Shown);

    // The two looks of the step labels.
    static void SetEmphasisedLook(QLabel* Label);
    static void SetSubduedLook(QLabel* Label);
    // The subdued look's grey, on a light scheme (SchemeColours::SubduedStep).
    static constexpr QRgb SubduedColour = SchemeColours::Grey;
    static constexpr QPoint DesignPosition{311, 218};
    static constexpr QSize DesignOuterSize{563, 524};

protected:
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Until the first showing has fitted the outer size to the screen's density.
    bool ScalePending = false;
    // The pixels per inch the layout is drawn for.
    std::int32_t DesignDensity = 0;
    // The pixels per inch the fonts and controls are scaled for now.
    int ScaledFor = 0;

    // The style of the controls that show a hint: the system's, with the hint's timing.
    QStyle* CurrentHintStyle = nullptr;

    void ApplyLayoutExtras();
    std::array<QWidget*, 6> HintWidgets() const;
    void ApplyHintStyle();
    void ShowResultOnButtonFace();
    void ShowExplanationInWindowText();
    void ShowExplanationSubdued();
    void ShowLooksInScheme();
    void ApplyAccessibility();
    // StaticTextEXE shows the chosen path as it fits, and copies it whole.
    void ShowChosenPath();
    void CopyChosenPath();
    // Step 2 is next: a file is chosen and no digest is shown for it.
    void ShowFileChosen();
    // The keys and the screen reader follow the steps (WertspiegelFrmMainSteps.cpp):
    // Enter in the reference compares, and each step tells and takes the focus
    // to where it is done.
    void LeadThroughSteps();
    void TellStepDue(int Step);
    void AdjustToScreenDensity();
    void SetOuterSizeFor(std::int32_t P, QSize From);
    void FollowScreenDensity(int Density);
    void SizeLabelsToText();
};

extern TFormMain* FormMain;
