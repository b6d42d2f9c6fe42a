#include "WertspiegelFrmAbout.h"

#include "AppShell.h"
#include "ScreenDensity.h"
#include "ui_WertspiegelFrmAbout.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

QPointer<TFormAbout> FormAbout;

namespace {

// Where the dialog opens, frame included, whatever window owns it.
constexpr QPoint ScreenPosition{429, 335};

// The layout stores the dialog's inner size, which grows with its controls.
constexpr ScreenDensity::TLayoutMetrics Layout{true};

// QDialog rejects on Escape; this dialog has no cancel button, so Escape is
// swallowed before it gets there. The close box does not go through key
// events and still closes.
class TEscapeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(Watched, Event);
    }
};

}  // namespace

// The picture lives in a static library, whose resource registration the
// linker may drop; register it explicitly (outside any namespace, as the
// macro requires).
static void InitAboutResources()
{
    Q_INIT_RESOURCE(about);
}

TFormAbout::TFormAbout(QWidget* Owner)
    : TFormAbout(Owner, ScreenDensity::ScreenPixelsPerInch(ScreenDensity::ScreenAt(ScreenPosition)))
{
}

TFormAbout::TFormAbout(QWidget* Owner, int Density)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    InitAboutResources();
    Ui::TFormAbout Form;
    Form.setupUi(this);
    ButtonClose = Form.ButtonClose;
    Panel1 = Form.Panel1;
    Image1 = Form.Image1;
    Label1 = Form.Label1;
    Label2 = Form.Label2;
    Label3 = Form.Label3;
    Label4 = Form.Label4;

    ScreenDensity::ApplyLayoutFonts(this);
    LayoutPicture = Image1->pixmap();
    ScaleTo(Density);
    KeepFromMaximising(this);
    SetOuterPlace(this, ScreenPosition);
    // An icon of its own, and an empty one, so the application's is not shown.
    QPixmap Blank(16, 16);
    Blank.fill(Qt::transparent);
    setWindowIcon(QIcon(Blank));

    // A screen reader reads out only the dialog's longer labels as it opens
    // (Orca those of three words and more): name and web address would go
    // unheard. The description holds all that the dialog says.
    const QStringList Said{Label4->text(), Label2->text(), Label3->text()};
    setAccessibleDescription(Said.join(QStringLiteral(". ")) + u'.');
    installEventFilter(new TEscapeKeeper(this));
    // An error in a handler of the dialog is shown over the dialog.
    ConnectClick(ButtonClose, this, &TFormAbout::ButtonCloseClick);
    ScreenDensity::FollowScreenDensity(this, Density, [this](int Now) { ScaleTo(Now); });
}

// From the layout to `Density`; run again where the screen's density or
// device pixel ratio changes.
void TFormAbout::ScaleTo(int Density)
{
    // The fixed size of the density before gives way to the new one.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ScreenDensity::ScaleToScreenDensity(this, Layout, Density);

    // The panel spans the top across the dialog's width; the picture fills it.
    Panel1->setGeometry(0, 0, width(), Panel1->height());
    Image1->setGeometry(Panel1->rect());
    // Where a logical pixel is two device pixels (Wayland at scale 2), the
    // picture drawn at twice the size, shown at the same logical size.
    QPixmap Picture = LayoutPicture;
    if (devicePixelRatioF() >= 2) {
        QPixmap Sharp(QStringLiteral(":/about/About@2x.png"));
        if (!Sharp.isNull()) {
            Sharp.setDevicePixelRatio(2);
            Picture = Sharp;
        }
    }
    // The picture at its own size; where the band is smaller than that (at low
    // densities), scaled down to show it whole, in its proportions.
    if (const QSizeF Shown = Picture.deviceIndependentSize();
        Shown.width() > Image1->width() || Shown.height() > Image1->height()) {
        const qreal Ratio = Picture.devicePixelRatio();
        QPixmap Fitted = Picture.scaled(Image1->size() * Ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        Fitted.setDevicePixelRatio(Ratio);
        Picture = Fitted;
    }
    Image1->setPixmap(Picture);
    // Labels take the size of their text.
    for (QLabel* Label : {Label1, Label2, Label3, Label4})
        Label->adjustSize();

    setFixedSize(size());
}

void TFormAbout::ButtonCloseClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Shown modally, closing rejects and so ends exec().
    close();
}
