#include "WertspiegelFrmMain.h"

#include <QApplication>
#include <QDir>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyleOptionFrame>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "AppShell.h"
#include "AppTexts.h"
#include "DigestText.h"
#include "FileStream.h"
#include "HashRun.h"
#include "OpenWith.h"
#include "SchemeColours.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"

TFormMain* FormMain = nullptr;

namespace {

// The layout stores the outer size, which the density layer leaves to
// AdjustToScreenDensity.
constexpr ScreenDensity::TLayoutMetrics Layout{false};

constexpr int HintWakeUpMs = 500;
constexpr int HintDurationMs = 2500;

// Hints appear after HintWakeUpMs; Qt reads that delay from the style of the
// widget under the pointer. The two fields keep their laid-out height and a
// frame in every style (pixelMetric, drawPrimitive).
class THintStyle : public QProxyStyle {
public:
    THintStyle() : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* ReturnData) const override
    {
        if (Hint == QStyle::SH_ToolTip_WakeUpDelay)
            return HintWakeUpMs;
        return QProxyStyle::styleHint(Hint, Option, Widget, ReturnData);
    }

    // Breeze pads a field by 6 pixels above and below: in the laid-out 24
    // the text would be clipped. The padding shrinks to what the text leaves.
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override
    {
        const int Width = QProxyStyle::pixelMetric(Metric, Option, Widget);
        if (Metric != PM_DefaultFrameWidth || !qobject_cast<const QLineEdit*>(Widget))
            return Width;
        const int Room = (Widget->height() - Widget->fontMetrics().height()) / 2;
        return std::clamp(Room, std::min(Width, 1), Width);
    }

    // Breeze draws no frame around a field lower than twice its padding plus
    // the font's height, only the field's colour, so the two fields lie
    // unmarked on the window (a dark scheme's reference field barely differs
    // from the window). It is asked with a font that fits, and draws its own
    // frame, with its focus and hover marks, in the field's laid-out size.
    void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                       const QWidget* Widget) const override
    {
        const auto* Frame = qstyleoption_cast<const QStyleOptionFrame*>(Option);
        if ((Element != PE_PanelLineEdit && Element != PE_FrameLineEdit) || !Frame
            || !qobject_cast<const QLineEdit*>(Widget)) {
            QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
            return;
        }
        const int Padding = baseStyle()->pixelMetric(PM_DefaultFrameWidth, Option, Widget);
        const int Room = Option->rect.height() - 2 * Padding;
        if (Room >= Option->fontMetrics.height() || Room < 1) {
            QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
            return;
        }
        QStyleOptionFrame Fitted(*Frame);
        QFont Small = Widget->font();
        for (int Pixels = Room; Pixels > 1; --Pixels) {
            Small.setPixelSize(Pixels);
            if (QFontMetrics(Small).height() <= Room)
                break;
        }
        Fitted.fontMetrics = QFontMetrics(Small);
        QProxyStyle::drawPrimitive(Element, &Fitted, Painter, Widget);
    }
};

// Shows a control's hint for HintDurationMs instead of Qt's length-dependent time.
class THintDuration : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::ToolTip) {
            auto* Widget = static_cast<QWidget*>(Watched);
            const auto* Help = static_cast<QHelpEvent*>(Event);
            QToolTip::showText(Help->globalPos(), Widget->toolTip(), Widget, QRect(), HintDurationMs);
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

// Under Windows an Alt+letter that is no accelerator types nothing; Qt's line
// edit would insert the letter ("Vergleich" has no accelerator, so Alt+V put a
// "v" into the reference). AltGr and Ctrl+Alt stay: they type "@", "€" and the like.
class TNoAltTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const auto* Key = static_cast<QKeyEvent*>(Event);
            const Qt::KeyboardModifiers Modifiers = Key->modifiers();
            if (Modifiers.testFlag(Qt::AltModifier) && !Modifiers.testFlag(Qt::ControlModifier)
                && !Key->text().isEmpty() && Key->text().at(0).isPrint())
                return true;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

// StaticTextEXE keeps the exact path here; its text is only what is shown.
const char* const PathProperty = "Path";

} // namespace

TFormMain::TFormMain(QWidget* Parent) : QWidget(Parent)
{
    setupUi(this);
    ScreenDensity::ApplyLayoutFonts(this);
    // Built for the screen that holds its laid-out place.
    ScaledFor = ScreenDensity::ScreenPixelsPerInch(ScreenDensity::ScreenAt(DesignPosition));
    ScreenDensity::ScaleToScreenDensity(this, Layout, ScaledFor);
    ApplyLayoutExtras();
    ApplyAccessibility();

    OpenDialogEXE = new TOpenDialog(this);

    ConnectClick(ButtonHash, this, &TFormMain::ButtonHashClick);
    ConnectClick(ButtonInfo, this, &TFormMain::ButtonInfoClick);
    ConnectClick(ButtonClose, this, &TFormMain::ButtonCloseClick);
    ConnectClick(ButtonOpenEXE, this, &TFormMain::ButtonOpenEXEClick);
    ConnectClick(ButtonVergleich, this, &TFormMain::ButtonVergleichClick);
    LeadThroughSteps();

    // A local file dropped on the window is chosen as by "Auswählen".
    AcceptFileDrops(this, [this](const QString& Path) { ChooseFile(Path); });

    SetOuterPlace(this, DesignPosition);
    SetOuterSize(this, DesignOuterSize);
    FormCreate(this);
    ScreenDensity::FollowScreenDensity(this, ScaledFor, [this](int Density) { FollowScreenDensity(Density); });
}

TFormMain::~TFormMain() = default;

// What the .ui cannot hold besides the pixel font heights (applied with the
// density scaling): the system colours and the hint timing. Labels are sized
// to their text only now, in their scaled fonts.
void TFormMain::ApplyLayoutExtras()
{
    SizeLabelsToText();

    // The button-face colour behind everything, also behind the read-only result.
    for (QWidget* Widget : {static_cast<QWidget*>(this), ScrollBox->viewport(), ScrollContents}) {
        Widget->setBackgroundRole(QPalette::Button);
        Widget->setAutoFillBackground(true);
    }
    // A widget without a background role of its own takes its parent's, and
    // its text colour follows: on the button face a label would draw in the
    // button-text colour, which the step looks do not set. Labels draw in
    // their window-text colour, the one the looks set.
    for (QLabel* Label : findChildren<QLabel*>())
        Label->setForegroundRole(QPalette::WindowText);
    ShowResultOnButtonFace();
    ShowLooksInScheme();
    // Windows 11's style makes a text area's background clear when it
    // polishes it; the explanation lies on the window colour all the same.
    Memo1->ensurePolished();
    Memo1->viewport()->setPalette(QPalette());

    ApplyHintStyle();
    auto* HintFilter = new THintDuration(this);
    for (QWidget* Widget : HintWidgets())
        Widget->installEventFilter(HintFilter);
}

std::array<QWidget*, 6> TFormMain::HintWidgets() const
{
    return {ButtonHash, StaticTextEXE, Edit1, ButtonOpenEXE, ButtonVergleich, ButtonClose};
}

// A style made anew takes the system's light or dark colours of the moment:
// Windows 11's style reads them once, when it is made, for what it draws
// itself and for the colours it gives a control (a disabled button's caption).
void TFormMain::ApplyHintStyle()
{
    auto* HintStyle = new THintStyle;
    HintStyle->setParent(this);
    for (QWidget* Widget : HintWidgets())
        Widget->setStyle(HintStyle);
    EditWebHash->setStyle(HintStyle); // for its frame
    delete std::exchange(CurrentHintStyle, HintStyle);
}

// The window's button face: the field's own may not have taken a new one yet.
void TFormMain::ShowResultOnButtonFace()
{
    QPalette ResultPalette = Edit1->palette();
    ResultPalette.setColor(QPalette::Base, palette().color(QPalette::Button));
    Edit1->setPalette(ResultPalette);
}

void TFormMain::ShowExplanationInWindowText()
{
    QPalette Palette = Memo1->palette();
    Palette.setColor(QPalette::Text, QApplication::palette(Memo1).color(QPalette::WindowText));
    Memo1->setPalette(Palette);
}

void TFormMain::ShowExplanationSubdued()
{
    QPalette Palette = Memo1->palette();
    Palette.setColor(QPalette::Text, SchemeColours::SubduedExplanation(QApplication::palette(Memo1)));
    Memo1->setPalette(Palette);
}

// The looks in the colours of the scheme of the moment: grey and silver where
// they read, their stand-ins on a dark scheme; disabled captions that read.
void TFormMain::ShowLooksInScheme()
{
    for (QLabel* Step : {LabelStep1, LabelStep2, LabelStep3})
        Step->font().bold() ? SetEmphasisedLook(Step) : SetSubduedLook(Step);
    // In the window-text colour once the digest is shown.
    Edit1->text().isEmpty() ? ShowExplanationSubdued() : ShowExplanationInWindowText();
    for (QPushButton* Button : {ButtonHash, ButtonVergleich}) {
        QPalette Palette = Button->palette();
        Palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                         SchemeColours::DisabledCaption(QApplication::palette(Button)));
        Button->setPalette(Palette);
    }
}

// The system's colours changed while the window is open (Windows switched
// between light and dark, the desktop took another colour scheme): what the
// window took from them takes the new ones, once it is built.
void TFormMain::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::PaletteChange && CurrentHintStyle) {
        ShowLooksInScheme();
        ShowResultOnButtonFace();
        ApplyHintStyle();
    }
    QWidget::changeEvent(Event);
}

// Labels size themselves to their text, here, whenever their look changes
// and whenever their fonts are scaled anew.
void TFormMain::SizeLabelsToText()
{
    for (QLabel* Label : findChildren<QLabel*>())
        if (Label != StaticTextEXE)
            Label->adjustSize();
}

// What a screen reader says of each field is what its label shows; the labels
// keep their texts, and as buddies without "&" they add no accelerator.
void TFormMain::ApplyAccessibility()
{
    Label2->setBuddy(Edit1);
    Label1->setBuddy(EditWebHash);
    StaticTextEXE->setAccessibleName(PathFieldName);
    Memo1->setAccessibleName(ExplanationName);
    // A long path is cut off at the control's edge: it can be selected and copied,
    // and its hint shows it whole. Click focus only, so Tab still passes it by.
    StaticTextEXE->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Shortened in its middle, the path keeps the file's name in sight; a copy
    // takes it whole. A new width shortens it anew.
    StaticTextEXE->installEventFilter(this);
    auto* NoAltTyping = new TNoAltTyping(this);
    for (QLineEdit* Edit : {Edit1, EditWebHash})
        Edit->installEventFilter(NoAltTyping);
}

bool TFormMain::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == StaticTextEXE) {
        switch (Event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
            ShowChosenPath();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Copy)) {
                CopyChosenPath();
                return true;
            }
            break;
        case QEvent::ContextMenu: {
            // The label's own menu would copy the shortened text.
            QMenu Menu;
            QAction* Copy = Menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
            Copy->setShortcut(QKeySequence::Copy);
            Copy->setEnabled(!ChosenPath().isEmpty());
            connect(Copy, &QAction::triggered, this, &TFormMain::CopyChosenPath);
            QAction* All = Menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
            All->setEnabled(!StaticTextEXE->text().isEmpty());
            connect(All, &QAction::triggered, this,
                    [this] { StaticTextEXE->setSelection(0, static_cast<int>(StaticTextEXE->text().size())); });
            Menu.exec(static_cast<QContextMenuEvent*>(Event)->globalPos());
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TFormMain::CopyChosenPath()
{
    if (!ChosenPath().isEmpty())
        QApplication::clipboard()->setText(ChosenPath());
}

QString TFormMain::ShownPath(const QString& Path)
{
    QString Shown;
    Shown.reserve(Path.size());
    for (const QChar C : Path) {
        if (C == QLatin1Char('\n'))
            Shown += QChar(0x21B5); // DOWNWARDS ARROW WITH CORNER LEFTWARDS
        else if (C.unicode() < 0x20)
            Shown += QChar(0x2400 + C.unicode()); // the control picture of the character
        else if (C.unicode() == 0x7F)
            Shown += QChar(0x2421);
        else
            Shown += C;
    }
    return Shown;
}

// The whole path as rich text, so that a name holding "<" shows as it is and
// not as markup. Qt would wrap a rich-text hint anywhere; a long path breaks
// after a "/" instead, about every HintLineLength characters.
QString TFormMain::PathHint(const QString& Shown)
{
    constexpr qsizetype HintLineLength = 80;
    QStringList Lines{QString()};
    for (qsizetype From = 0; From < Shown.size();) {
        const qsizetype Slash = Shown.indexOf(QLatin1Char('/'), From);
        const qsizetype To = Slash < 0 ? Shown.size() : Slash + 1;
        if (!Lines.back().isEmpty() && Lines.back().size() + (To - From) > HintLineLength)
            Lines << QString();
        Lines.back() += Shown.mid(From, To - From);
        From = To;
    }
    for (QString& Line : Lines)
        Line = Line.toHtmlEscaped();
    return QStringLiteral("<p style='white-space:pre'>") + Lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

QString TFormMain::ChosenPath() const
{
    return StaticTextEXE->property(PathProperty).toString();
}

void TFormMain::SetChosenPath(const QString& Path)
{
    StaticTextEXE->setProperty(PathProperty, Path);
    StaticTextEXE->setAccessibleDescription(Path);
    StaticTextEXE->setToolTip(Path.isEmpty() ? QString() : PathHint(ShownPath(Path)));
    ShowChosenPath();
}

QString TFormMain::ElidedPath(const QString& Shown, const QLabel* Field)
{
    const QFontMetrics Metrics(Field->font());
    // A framed label without an indent of its own counts a whole "x" (less its
    // margins) for it in its size hint; the text fits where that hint fits.
    const int Indent = Field->indent() >= 0 ? Field->indent()
                       : Field->frameWidth() > 0 ? Metrics.horizontalAdvance(QLatin1Char('x')) - 2 * Field->margin() : 0;
    const int Room = Field->contentsRect().width() - 2 * Field->margin() - std::max(Indent, 0); // as QLabel measures
    return Metrics.elidedText(Shown, Qt::ElideMiddle, std::max(Room, 0));
}

void TFormMain::ShowChosenPath()
{
    const QString Path = ChosenPath();
    const QString Shown = ElidedPath(ShownPath(Path), StaticTextEXE);
    if (StaticTextEXE->text() != Shown)
        StaticTextEXE->setText(Shown);
    // A screen reader speaks the name: it holds what is shown, the description the whole path.
    StaticTextEXE->setAccessibleName(Path.isEmpty() ? PathFieldName : PathFieldName + QStringLiteral(": ") + Shown);
}

namespace {

// A look sets only the font's style and colour; family and height stay.
void SetLook(QLabel* Label, bool Bold, const QColor& Colour)
{
    QFont Font = Label->font();
    Font.setBold(Bold);
    Label->setFont(Font);
    QPalette Palette = Label->palette();
    Palette.setColor(QPalette::WindowText, Colour);
    Label->setPalette(Palette);
    Label->adjustSize();
}

} // namespace

void TFormMain::SetEmphasisedLook(QLabel* Label)
{
    SetLook(Label, true, QApplication::palette(Label).color(QPalette::WindowText));
}

void TFormMain::SetSubduedLook(QLabel* Label)
{
    SetLook(Label, false, SchemeColours::SubduedStep(QApplication::palette(Label)));
}

// A digest shown beside another file's path would be taken as that file's, so
// choosing a file and a failed computation both take it away.
void TFormMain::ShowFileChosen()
{
    SetSubduedLook(LabelStep1);
    SetEmphasisedLook(LabelStep2);
    SetSubduedLook(LabelStep3);
    ButtonHash->setEnabled(true);
    Edit1->clear();
    // Before "Vergleich" is disabled, which would hand its focus on to
    // "Schließen", where the next Enter or Space would end the program.
    TellStepDue(2);
    ButtonVergleich->setEnabled(false);
    ShowExplanationSubdued();
}

void TFormMain::ButtonOpenEXEClick(QObject*)
{
    if (!OpenDialogEXE->Execute())
        return;
    ChooseFile(OpenDialogEXE->FileName);
}

// Step 1 done, by the dialog, a drop or the command line.
void TFormMain::ChooseFile(const QString& Chosen)
{
    // Shown, copied and reported as the system writes paths: backslashes on Windows.
    const QString Path = QDir::toNativeSeparators(Chosen);
    OpenDialogEXE->FileName = Path; // offered again by the next dialog
    SetChosenPath(Path);
    ShowFileChosen();
}

void TFormMain::ButtonHashClick(QObject*)
{
    DCP_ripemd1601.Init();
    const QString Path = ChosenPath();
    // Outside the guarded work: an open error goes on to the default exception
    // display, once the window no longer shows an earlier digest.
    std::optional<TFileStream> Opened;
    try {
        // UTF-8 on every system; the stream hands the name on in the system's own form.
        Opened.emplace(Path.toStdString(), Path.toStdString());
    } catch (...) {
        ShowFileChosen();
        throw;
    }
    TFileStream& Stream = *Opened;
    // The worker reads, feeds the engine and finishes while this thread keeps the
    // window alive. Cancelled, the window stays as it was before the click.
    // "Schließen" stays live meanwhile and ends the program like the close box.
    const THashRunResult Run = RunHashJob(this, Stream, DCP_ripemd1601, Path, AfterRead, ButtonClose);
    if (Run.Outcome == THashJob::TOutcome::Cancelled)
        return;
    try {
        if (Run.Error)
            std::rethrow_exception(Run.Error);
        Edit1->setText(QString::fromStdString(DigestText(Run.Digest)));
        // Where the field is narrower than the digest (away from 96 dpi), its
        // beginning shows, as in an edit control given a new text.
        Edit1->setCursorPosition(0);
        SetSubduedLook(LabelStep2);
        SetEmphasisedLook(LabelStep3);
        ShowExplanationInWindowText();
        ButtonVergleich->setEnabled(true);
        TellStepDue(3);
    } catch (...) {
        Stream.Release();
        ShowFileChosen();
        // A read error or a change while reading says why, below the sentence;
        // anything else (the engine's misuse) has no reason a user could act on.
        QString Text = HashFailedText;
        try {
            throw;
        } catch (const EReadError& Error) {
            Text += QStringLiteral("\n\n") + ExceptionDisplayText(QString::fromUtf8(Error.what()));
        } catch (...) {
        }
        ShowMessageBox(this, TMessageKind::Error, Text);
    }
}

void TFormMain::ButtonInfoClick(QObject*)
{
    // Should building the dialog fail, FormAbout still names the previous one.
    FormAbout = new TFormAbout(this);
    const QPointer<TFormAbout> Dialog = FormAbout;
    try {
        Dialog->exec();
    } catch (...) {
        if (Dialog)
            Dialog->deleteLater();
        throw; // on to the default exception display
    }
    if (Dialog)
        Dialog->deleteLater();
}

void TFormMain::FormCreate(QObject*)
{
    ScalePending = true;
    DesignDensity = ScreenDensity::LayoutDensity;
}

void TFormMain::FormShow(QObject*)
{
    AdjustToScreenDensity();
}

void TFormMain::showEvent(QShowEvent* Event)
{
    // Qt sends this before the window is mapped, also for the first showing.
    if (!Event->spontaneous())
        FormShow(this);
    QWidget::showEvent(Event);
}

// The density layer scaled the controls but kept the stored outer size; the
// first showing brings the outer size to the screen's density and caps it
// 50 pixels beyond.
void TFormMain::AdjustToScreenDensity()
{
    if (!ScalePending)
        return;
    ScreenDensity::SetWindowPixelsPerInch(this, ScreenDensity::ScreenPixelsPerInch(screen()));
    const std::int32_t P = ScreenDensity::WindowPixelsPerInch(this);
    if (P != DesignDensity)
        SetOuterSizeFor(P, OuterSize(this));
    ScalePending = false;
}

void TFormMain::SetOuterSizeFor(std::int32_t P, QSize From)
{
    // 32-bit product, division truncating toward zero.
    const std::int32_t W = P * std::int32_t{From.width()} / DesignDensity;
    const std::int32_t H = P * std::int32_t{From.height()} / DesignDensity;
    SetOuterMaximumSize(this, {W + 50, H + 50});
    SetOuterSize(this, {W, H});
}

// On a screen of another density, or when its screen's density changes, the
// window is scaled anew from its layout: fonts and controls, then the outer
// size and its cap as a first showing there would set them. A size the user
// gave the window goes with the old density.
void TFormMain::FollowScreenDensity(int Density)
{
    if (Density == ScaledFor)
        return;
    ScaledFor = Density;
    ScreenDensity::ScaleToScreenDensity(this, Layout, Density);
    SizeLabelsToText();
    if (ScalePending)
        return; // the first showing sets the outer size
    ScreenDensity::SetWindowPixelsPerInch(this, Density);
    if (Density == DesignDensity) {
        SetOuterMaximumSize(this, QSize());
        SetOuterSize(this, DesignOuterSize);
    } else {
        SetOuterSizeFor(Density, DesignOuterSize);
    }
}

void TFormMain::ButtonCloseClick(QObject*)
{
    close();
}

void TFormMain::ButtonVergleichClick(QObject*)
{
    if (ReferenceAgrees(Edit1->text().toStdU16String(), EditWebHash->text().toStdU16String()))
        ShowMessageBox(this, TMessageKind::Information, DigestsAgreeText);
    else
        ShowMessageBox(this, TMessageKind::Warning, DigestsDifferText);
}
