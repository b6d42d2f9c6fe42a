#include <QApplication>

#include "AppShell.h"
#include "WertspiegelFrmMain.h"

int main(int argc, char* argv[])
{
    QApplication App(argc, argv);
    InitApplication(App);
    FormMain = new TFormMain;
    FormMain->show();
    const int Result = QApplication::exec();
    delete FormMain;
    FormMain = nullptr;
    return Result;
}
