#include <QApplication>
#include <QTextStream>

#include "MDIForm1.h"
#include "Splash.h"
#include "avvio.h"
#include "installazione.h"
#include "opzioni.h"
#include "prova_finestre.h"
#include "vmx.h"

namespace {
bool chiede_installazione(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--crea-installazione") return true;
    return false;
}
} // namespace

int main(int argc, char** argv) {
    if (chiede_aiuto(argc, argv)) return mostra_opzioni();
    // Before the window system: a wrong option is named even without a display.
    if (const auto esito = rifiuta_opzioni_sconosciute(argc, argv)) return *esito;
    if (chiede_installazione(argc, argv)) {
        // Making an installation needs no display.
        QCoreApplication app(argc, argv);
        const QStringList args = argomenti_del_programma(app.arguments());
        const int i = args.indexOf("--crea-installazione");
        QString errore;
        if (!crea_installazione(args[i + 1], &errore)) {
            QTextStream(stderr) << errore << "\n";
            return 1;
        }
        QTextStream(stdout) << "Installazione creata in " << args[i + 1] << "\n";
        return 0;
    }

    // Qt's dialogs (the file dialog's dates, the calendar's months) write
    // dates as the system's time settings say: the program's are Italian.
    qputenv("LC_TIME", "it_IT.UTF-8");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora 7");
    QApplication::setOrganizationName("Velmora");
    const QStringList args = argomenti_del_programma(app.arguments());
    carica_traduzioni_qt();

    imposta_cartelle_programma();
    // The databases found whole are remembered from one start to the next,
    // in the data folder, for the whole office: a start walks only what has
    // changed since, other than by the office's own postings.
    vmx::VmxImpostaMemoriaVerifiche(true);
    // --dati names the data folder as "rr" would, with its closing separator.
    std::optional<QString> dati;
    const int i = args.indexOf("--dati");
    if (i >= 0 && i + 1 < args.size()) {
        dati = args[i + 1];
        if (!dati->endsWith('/')) *dati += '/';
    }

    if (args.contains("--prova-finestre")) return prova_finestre(dati);

    auto* splash = new Splash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    MDIForm1 principale;
    if (!principale.avvia(splash, dati)) return 1;
    return app.exec();
}
