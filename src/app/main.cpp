#include <QApplication>
#include <QTextStream>

#include "MDIForm1.h"
#include "Splash.h"
#include "avvio.h"
#include "installazione.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora 7");
    QApplication::setOrganizationName("Velmora");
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

    imposta_cartelle_programma();
    // --dati names the data folder as "rr" would, with its closing separator.
    std::optional<QString> dati;
    i = args.indexOf("--dati");
    if (i >= 0 && i + 1 < args.size()) {
        dati = args[i + 1];
        if (!dati->endsWith('/')) *dati += '/';
    }

    auto* splash = new Splash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    MDIForm1 principale;
    if (!principale.avvia(splash, dati)) return 1;
    return app.exec();
}
