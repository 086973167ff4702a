#pragma once
// The incomes' tests stand on the ledger fixture with a bank account, cash in
// hand and a slip template whose rows show the codes the income slips fill
// differently.

#include <QRegularExpression>

#include "archivi.h"
#include "contatori.h"
#include "lettori_file.h"
#include "moduli.h"
#include "record_prova.h"
#include "scadenzario_prova.h"
#include "stampa_prova.h"

namespace incassi_prova {

inline Modulo modulo_incasso() {
    Modulo m;
    m.colonne = 150;
    m.tipo = MODULO_FOGLIO_SINGOLO;
    m.orientamento = ORIENTAMENTO_VERTICALE;
    for (int r = 0; r <= RIGHE_MODULO; ++r) {
        m.testo[r] = " ";
        m.dimensione[r] = 10;
    }
    const QStringList righe = {"Nome [01]                          |", "Scad [15]      |Rif [16]   |",
                               "Data [20]      |", "Euro [18]      |", "Desc [19]"};
    m.righe = std::int16_t(righe.size());
    for (int r = 0; r < righe.size(); ++r)
        m.testo[r + 1] = righe[r];
    return m;
}

class IncassiProva : public ScadenzarioTest {
protected:
    void SetUp() override {
        ContoCorrente c;
        c.descrizione = "Banca del Borgo";
        c.saldo = c.saldo_precedente = 1000;
        scrivi_record(nome_file_gestione("cc"), "00301", c);
        scrivi_record(nome_file_gestione("cas"), "1", Cassa{500, 500, 0});
        ASSERT_TRUE(registra_modulo("Ricevuta", modulo_incasso()));
    }
    static double saldo_cassa() { return record_di<Cassa>(nome_file_gestione("cas"), "1").saldo; }
    static double saldo_conto() { return record_di<ContoCorrente>(nome_file_gestione("cc"), "00301").saldo; }
    static Scadenza scadenza(const QString& k) { return record_di<Scadenza>(nome_file_gestione("sd"), k); }
    static QStringList chiavi(const QString& f) { return chiavi_record(nome_file_gestione(f)); }
    static int pagine(const QString& pdf) {
        const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(info_pdf(pdf));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The messages shown but the notes of the PDF printer on each document it wrote.
    QStringList avvisi() const { return senza_note_di_stampa(u.testi()); }
    // How many records of each file an action added.
    struct Conteggi {
        qsizetype sd, mc, mca, mcc;
        bool operator==(const Conteggi&) const = default;
    };
    static Conteggi conteggi() {
        return {chiavi("sd").size(), chiavi("mc").size(), chiavi("mca").size(), chiavi("mcc").size()};
    }
};

} // namespace incassi_prova
