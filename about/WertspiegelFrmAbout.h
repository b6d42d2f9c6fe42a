// The About dialog: picture, program name, version line and the authority's
// web address, built from WertspiegelFrmAbout.ui and scaled to the density of
// the screen it opens on as it is built, and again whenever it moves to a
// screen of another density. A new dialog is made for every opening.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QPushButton;

class TFormAbout : public QDialog {
    Q_OBJECT

public:
    // Built for the density of the screen at its place.
    explicit TFormAbout(QWidget* Owner = nullptr);
    // Built as on a screen of `Density` pixels per inch.
    TFormAbout(QWidget* Owner, int Density);

    QPushButton* ButtonClose;
    QLabel* Panel1;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;

    // Sender: the object that raised the click; not looked at.
    void ButtonCloseClick(QObject* Sender);

private:
    // The picture as the layout holds it, before any fitting.
    QPixmap LayoutPicture;

    void ScaleTo(int Density);
};

// The dialog most recently opened from the main window; null once it is destroyed,
// so that nothing can reach a released dialog through it.
extern QPointer<TFormAbout> FormAbout;
