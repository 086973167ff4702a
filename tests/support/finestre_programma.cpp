#include "finestre_programma.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

#include "ANTEP.h"
#include "COPIATAB.h"
#include "DialogoCerca.h"
#include "F1Book.h"
#include "FOGLIO2.h"
#include "MESSAGG.h"
#include "PASS.h"
#include "SCANN2.h"
#include "TestoDocumento.h"
#include "VXWRITE.h"
#include "WRITE1.h"
#include "WRITE5.h"
#include "Write4.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_shell.h"
#include "fogliod1.h"
#include "fogliod2.h"
#include "fogliod3.h"
#include "fornitori_prova.h"
#include "frmPageDlg.h"
#include "fuoco_finestra.h"
#include "pagamenti_fornitori.h"
#include "tesoreria_prova.h"

namespace {

DatiTabelleProva dati_finestre() {
    DatiTabelleProva d;
    d.condominio = supercondominio({2, 2});
    return d;
}

} // namespace

// What the dialogs that other windows open stand on.
struct FinestreProgramma::Appoggi {
    F1Book libro;
    TestoDocumento testo;
    std::unique_ptr<VXWRITE> scrittura{new VXWRITE(nullptr)};
};

FinestreProgramma::FinestreProgramma() : TabelleProva(dati_finestre()), appoggi_(new Appoggi) {
    // A day of the management year, as for a user at work in it: a window
    // that opens on today's date can be left without a refusal.
    data_oggi = "15/03/" + inizio_gestione.left(4);
    // The supplier has an open due, one paid in full and one paid in part,
    // so that the windows of its dues and payments list something.
    const QString verdi = registra_fornitore_prova("Idraulica Verdi");
    scadenza_fornitore_prova(verdi, 50, "10/01/2024", "Fattura 1");
    const QString pagata = scadenza_fornitore_prova(verdi, 300, "10/01/2024", "Fattura 2");
    const QString in_parte = scadenza_fornitore_prova(verdi, 90, "10/01/2024", "Fattura 3");
    const DatiPagamento contanti{"15/01/2024", "Pagamento", FontePagamento::Contanti, {}, {}};
    EXPECT_EQ(registra_pagamento_fornitore(verdi, {pagata}, Valuta::intero(300), contanti).esito,
              EsitoPagamento::Fatto);
    EXPECT_EQ(registra_pagamento_parziale(verdi, in_parte, 10, contanti), EsitoPagamento::Fatto);
    // The account has a movement, so that a view of its movements shows one.
    posta_cassa_prova("10/01/2024", "Versamento", 100, 0, registra_conto_prova("Banca Alfa"));
    // The fund has a balance, which its change shows.
    registra_fondo_prova("Fondo cassa", 100);
    // The shell registers its own windows as its main window loads: without
    // it the spreadsheet and the parameters would be missing here.
    registra_finestre_shell();

    for (const auto& [chiave, crea] : finestre_registrate()) {
        if (!crea) continue;
        QString nome;
        {
            std::unique_ptr<QWidget> w(crea(nullptr));
            if (w) nome = w->objectName();
        }
        finestre_.push_back({nome, chiave, [c = crea] { return c(nullptr); }});
    }
    Appoggi* a = appoggi_.get();
    const std::vector<FinestraProgramma> altre = {
        {"PASS", "SCELTA", [] { return new PASS(nullptr, "segreta"); }},
        {"COPIATAB", "REGVAL",
         [] {
             return new COPIATAB({"Generale", "Acqua"});
         }},
        {"SCANN2", "BACK2", [] { return new SCANN2; }},
        {"DialogoCerca", "VXWRITE", [a] { return new DialogoCerca(&a->testo, true); }},
        {"WRITE1", "VXWRITE", [a] { return new WRITE1(a->scrittura.get()); }},
        {"WRITE5", "VXWRITE", [a] { return new WRITE5(a->scrittura.get()); }},
        {"Write4", "VXWRITE", [a] { return new Write4(&a->testo); }},
        {"frmPageDlg", "VXWRITE", [] { return new frmPageDlg; }},
        {"FOGLIO2", "Foglio", [a] { return new FOGLIO2(a->libro); }},
        {"fogliod1", "Foglio", [a] { return new fogliod1(a->libro); }},
        {"fogliod2", "Foglio", [a] { return new fogliod2(a->libro); }},
        {"fogliod3", "Foglio", [a] { return new fogliod3(a->libro); }},
        {"MESSAGG", "messaggio", [] { return new MESSAGG; }},
        {"ANTEP", "le stampe", [] { return ANTEP::istanza(); }},
    };
    for (FinestraProgramma f : altre) {
        // Known by the name the window gives itself.
        std::unique_ptr<QWidget> w(f.nome == "ANTEP" ? nullptr : f.crea());
        if (w) f.nome = w->objectName();
        finestre_.push_back(f);
    }
}

FinestreProgramma::~FinestreProgramma() {
    ANTEP::scarica();
}

void mostra_come_il_programma(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) {
        colloca_dialogo(d);
        d->setModal(true);
        chiudi_con_esc(d);
        fuoco_all_apertura(d);
        d->show();
    } else {
        mostra_finestra_funzione(w);
    }
    QApplication::setActiveWindow(w->window());
    QApplication::processEvents();
}

void FinestreProgramma::per_ogni_finestra(
    const std::function<void(const FinestraProgramma&, QWidget*)>& prova) {
    for (const FinestraProgramma& f : finestre_) {
        SCOPED_TRACE((f.nome + " (" + f.origine + ")").toStdString());
        QPointer<QWidget> w = f.crea();
        if (!w) {
            ADD_FAILURE() << "not made";
            continue;
        }
        EXPECT_FALSE(f.nome.isEmpty()) << "a window with no name";
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        mostra_come_il_programma(w);
        prova(f, w);
        if (!w) continue;
        w->hide();
        if (f.nome == "ANTEP")
            ANTEP::scarica();
        else
            delete w.data();
        QApplication::processEvents();
    }
}
