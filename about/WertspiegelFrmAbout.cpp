#include "WertspiegelFrmAbout.h"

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

// The layout's text height: the digit 0 in the dialog font at 96 dpi.
constexpr ScreenDensity::LayoutMetrics Layout{13, true};

// QDialog rejects on Escape; this dialog has no cancel button, so Escape is
// swallowed before it gets there. The close box does not go through key
// events and still closes.
class EscapeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// The picture lives in a static library, whose resource registration the
// linker may drop; register it explicitly (outside any namespace, as the
// macro requires).
static void initAboutResources()
{
    Q_INIT_RESOURCE(about);
}

TFormAbout::TFormAbout(QWidget* owner)
    : TFormAbout(owner, ScreenDensity::screenPixelsPerInch())
{
}

TFormAbout::TFormAbout(QWidget* owner, int screenPixelsPerInch)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    initAboutResources();
    Ui::TFormAbout ui;
    ui.setupUi(this);
    ButtonClose = ui.ButtonClose;
    Panel1 = ui.Panel1;
    Image1 = ui.Image1;
    Label1 = ui.Label1;
    Label2 = ui.Label2;
    Label3 = ui.Label3;
    Label4 = ui.Label4;

    ScreenDensity::applyLayoutFonts(this);
    ScreenDensity::scaleToScreenDensity(this, Layout, screenPixelsPerInch);

    // The panel spans the top across the dialog's width; the picture fills it.
    Panel1->setGeometry(0, 0, width(), Panel1->height());
    Image1->setGeometry(Panel1->rect());
    // Labels take the size of their text.
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        label->adjustSize();

    setFixedSize(size());
    move(ScreenPosition);
    // An icon of its own, and an empty one, so the application's is not shown.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));

    installEventFilter(new EscapeKeeper(this));
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(ButtonClose); });
}

void TFormAbout::ButtonCloseClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Shown modally, closing rejects and so ends exec().
    close();
}
