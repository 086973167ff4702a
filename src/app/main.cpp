#include <QApplication>
#include <QTextStream>

#include "installazione.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora 7");
    const QStringList args = app.arguments();
    int i = args.indexOf("--crea-installazione");
    if (i >= 0 && i + 1 < args.size()) {
        QString errore;
        if (!crea_installazione(args[i + 1], &errore)) {
            QTextStream(stderr) << errore << "\n";
            return 1;
        }
        QTextStream(stdout) << "Installazione creata in " << args[i + 1] << "\n";
        return 0;
    }
    QTextStream(stdout) << "Il programma completo arriva con la finestra principale; "
                           "per ora questo eseguibile crea un'installazione (--crea-installazione CARTELLA).\n";
    return 0;
}
