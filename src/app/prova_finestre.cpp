#include "prova_finestre.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTextStream>

#include "MDIForm1.h"
#include "dispatcher.h"
#include "finestra.h"
#include "finestre.h"
#include "tabella_menu.h"
#include "utente.h"

namespace {

// No one answers: every message is recorded and given its cautious answer
// ("OK", or "NO" to a question); the start-up's choice is confirmed with its
// default button, any other modal window is shown and dismissed.
class UtenteProva : public UtenteScriptato {
public:
    bool avvio = true;
    QStringList modali_mostrate;

    UtenteProva() {
        su_modale = [this](QDialog& d) { return modale_prova(d); };
    }
    int messaggio(const QString& testo, int stile, const QString& titolo) override {
        messaggi.push_back({testo, stile, titolo});
        return stile % 16 == 0 ? 1 : 7;
    }

private:
    int modale_prova(QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        if (avvio) {
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->isDefault() && b->isEnabled()) {
                    b->click();
                    break;
                }
            if (d.isVisible()) d.done(QDialog::Rejected);
            return d.result();
        }
        if (d.isVisible()) modali_mostrate << d.objectName();
        d.done(QDialog::Rejected);
        return QDialog::Rejected;
    }
};

void lascia_finire() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Windows other than the main one still shown, which the next item would meet.
int altre_finestre(QWidget* principale) {
    int n = 0;
    if (QMdiArea* a = area_finestre()) n += int(a->subWindowList().size());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == principale || !w->isVisible()) continue;
        const Qt::WindowType t = w->windowType();
        if (t == Qt::Popup || t == Qt::ToolTip || t == Qt::Desktop || t == Qt::SplashScreen) continue;
        ++n;
    }
    return n;
}

QString una_riga(QString testo) {
    return testo.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
}

} // namespace

int prova_finestre(const std::optional<QString>& dati) {
    UtenteProva u;
    imposta_utente(&u);
    QTextStream out(stdout);
    int esito_processo = 0;
    {
        MDIForm1 principale;
        principale.termina = [] {};
        if (!principale.avvia(nullptr, dati)) {
            QTextStream(stderr) << "avvio non riuscito: " << u.testi().join(" | ") << "\n";
            imposta_utente(nullptr);
            return 2;
        }
        u.avvio = false;
        lascia_finire();
        int aperte = 0, registrate = 0, guaste = 0;
        for (const auto& menu : tabella_menu())
            for (const auto& v : menu.voci) {
                if (v.tipo != TipoVoce::Comando) continue;
                const QString chiave = QString::fromUtf8(v.chiave);
                auto* voce = principale.menuBar()->findChild<QAction*>(chiave);
                const auto& reg = finestre_registrate();
                const bool registrata = reg.count(chiave) && reg.at(chiave);
                const bool disponibile = voce && voce->isEnabled();
                QString esito = "assente";
                u.messaggi.clear();
                u.modali_mostrate.clear();
                if (registrata) {
                    ++registrate;
                    if (disponibile)
                        voce->trigger();
                    else
                        apri_finestra(chiave, v.modale);
                    lascia_finire();
                    bool aperta = false;
                    if (v.modale) {
                        aperta = !u.modali_mostrate.isEmpty();
                    } else if (QWidget* w = finestra_aperta(chiave)) {
                        aperta = w->isVisible();
                        chiudi_finestra(w);
                        lascia_finire();
                    }
                    // A window that explains why it does not open on this data (an
                    // empty file, say) has run its load: its messages follow.
                    esito = aperta                      ? (altre_finestre(&principale) ? "cornice" : "aperta")
                            : !u.messaggi.empty()       ? "solo-messaggi"
                                                        : "non-aperta";
                    if (esito == "aperta") ++aperte;
                    if (esito == "non-aperta" || esito == "cornice") ++guaste;
                    // Whatever stayed is cleared, so the next item starts alone.
                    if (QMdiArea* a = area_finestre()) {
                        for (QMdiSubWindow* s : a->subWindowList())
                            delete s;
                    }
                    lascia_finire();
                }
                QStringList messaggi;
                for (const auto& m : u.messaggi)
                    messaggi << una_riga(m.testo);
                out << chiave << '\t' << v.finestra << '\t' << int(registrata) << '\t' << int(disponibile) << '\t'
                    << esito << '\t' << messaggi.join(" | ") << '\n';
                out.flush();
            }
        out << "prova-finestre: " << aperte << " di " << registrate << " finestre registrate aperte e chiuse, "
            << guaste << " non aperte o non chiuse\n";
        if (guaste > 0) esito_processo = 1;
    }
    imposta_utente(nullptr);
    return esito_processo;
}
