#pragma once
// The progress window of a long computation: the file's name, the share read,
// the speed, the time left and "Abbrechen". Escape, "Abbrechen" and its close
// box all reject it; whoever runs the computation cancels on rejected().
#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class TFormProgress : public QDialog {
    Q_OBJECT

public:
    TFormProgress(QWidget* Parent, const QString& Path);

    // Done of Total bytes read after Seconds.
    void ShowProgress(std::uint64_t Done, std::uint64_t Total, double Seconds);

    QLabel* LabelFile = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* LabelSpeed = nullptr;
    QLabel* LabelTimeLeft = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The texts for the speed and the time left. The speed is in MiB/s
    // (2^20 bytes), the unit the open-file dialog writes sizes in.
    static QString SpeedText(double BytesPerSecond);
    static QString TimeLeftText(double Seconds);

private:
    QString FileName;
    QVBoxLayout* Column = nullptr;

    // Laid out like the main window, for 96 pixels per inch, scaled to `Density`;
    // run again where the window's screen has another density.
    void ScaleTo(int Density);
};
