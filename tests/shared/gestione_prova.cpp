/*
 * Prepares an accounting year for tests with one cash record, one bank account and one fund, and
 * reads their balances back through the shared file handles. SetUp opens the files before it seeds
 * them, and the balance readers rely on both steps.
 */
#include "gestione_prova.h"

#include "contatori.h"

void GestioneProva::SetUp() {
    ASSERT_FALSE(cond.codice().isEmpty());
    apri_tutto();
    ASSERT_NE(h_pr, 0);
    // The treasury's records as a year carried over leaves them: no procedure writes them yet.
    ASSERT_EQ(VmxPut(h_cas, "1", Cassa{0, 40, 0}, 0), 0);
    ContoCorrente cc;
    cc.descrizione = "Banca del Borgo";
    cc.numero_conto = "123456";
    cc.saldo_precedente = 7;
    ASSERT_EQ(VmxPut(h_cc, "00051", cc, 0), 0);
    Fondo fondo{"Fondo riserva", 1000, 900, 0, ""};
    ASSERT_EQ(VmxPut(h_fon, "Fondo riserva", fondo, 0), 0);
    imposta_attesa_progressivi(10000, 50);
}

void GestioneProva::apri_tutto() {
    if (!h_pr) VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
    apri_sd();
    apri_mc();
    apri_pp();
    apri_cas();
    apri_mca();
    apri_cc();
    apri_mcc();
    apri_fon();
    apri_mfo();
    apri_mra();
}

pid_t GestioneProva::avvia_figlio(const std::function<int()>& f) {
    return ::avvia_figlio([&f] {
        // The child initialises the archives and opens the files itself before the work; if
        // stato_archivi is then not 0, it returns 100 and f does not run.
        inizializza_archivi();
        apri_tutto();
        return stato_archivi ? 100 : f();
    });
}

double GestioneProva::saldo_cassa() {
    QString ci, cp;
    Cassa c;
    // EXPECT is needed here: ASSERT returns without a value, which a function returning double
    // does not allow.
    EXPECT_EQ(VmxGet(h_cas, 0, 1, "1", ci, cp, c), 0);
    return c.saldo;
}

double GestioneProva::saldo_conto(const QString& codice) {
    QString ci, cp;
    ContoCorrente c;
    EXPECT_EQ(VmxGet(h_cc, 0, 1, codice, ci, cp, c), 0);
    return c.saldo;
}

double GestioneProva::saldo_fondo(const QString& nome) {
    QString ci, cp;
    Fondo f;
    EXPECT_EQ(VmxGet(h_fon, 0, 1, nome, ci, cp, f), 0);
    return f.saldo;
}
