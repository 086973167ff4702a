#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with an offscreen application, so windows can be
// built and driven by name without a display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora 7");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
