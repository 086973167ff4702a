// The one main of the benchmarks that use the program's libraries.
#include <QApplication>

#include "bench_comune.h"
#include "bench_esegui.h"
#include "avvio.h"

int main(int argc, char** argv) {
    // Reports and letters are laid out with the print fonts: a GUI application, offscreen unless told.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Memory as the program keeps it once its main window stands.
    tieni_memoria_liberata();
    return bench::esegui(argc, argv, bench::esegui_alla_fine);
}
