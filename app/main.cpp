#include <QApplication>

#include "AppShell.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmMain.h"

int main(int argc, char* argv[])
{
    // The windows scale themselves to the screen's density; Qt must not again.
    ScreenDensity::DisableToolkitScaling();
    QApplication App(argc, argv);
    InitApplication(App);
    FormMain = new TFormMain;
    FormMain->show();
    const int Result = QApplication::exec();
    delete FormMain;
    FormMain = nullptr;
    return Result;
}
