// Runs the GoogleTest cases inside a QApplication set up as the program sets
// up its own: Qt's high-DPI scaling off, so the density layer alone scales.
#include "ScreenDensity.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ScreenDensity::DisableToolkitScaling();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
