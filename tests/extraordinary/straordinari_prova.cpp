/*
 * Prepares and reads back extraordinary budgets for the tests. Budgets go straight to the "bs"
 * file of the management under their name, without passing through the window or its checks, and
 * the fixture sets up the units and items whose shares quote() then collects as owner and tenant
 * pairs.
 */
#include "straordinari_prova.h"

#include "record_prova.h"

void scrivi_bilancio_prova(const QString& nome, const std::vector<RigaStraordinariaProva>& righe,
                           std::int16_t definitivo) {
    BilancioStraordinario b;
    b.nome = nome;
    b.definitivo = definitivo;
    // A record has 21 rows: further ones are dropped without a word, and those not given keep
    // their defaults.
    for (std::size_t j = 0; j < righe.size() && j < 21; ++j) {
        b.voci[j] = righe[j].voce;
        b.importi[j] = righe[j].importo;
        b.edifici[j] = righe[j].edificio;
    }
    scrivi_record(nome_file_gestione("bs"), nome, b);
}

BilancioStraordinario leggi_bilancio_prova(const QString& nome) {
    return record_di<BilancioStraordinario>(nome_file_gestione("bs"), nome);
}

bool esiste_bilancio_prova(const QString& nome) {
    return esiste_record(nome_file_gestione("bs"), nome);
}

DatiTabelleProva StraordinariTest::dati_straordinari() {
    DatiTabelleProva d;
    d.valori = false;
    d.voci = {{"Pulizia", 1}, {"Acqua fredda", 2, VOCE_INDIVIDUALE}};
    return d;
}

StraordinariTest::StraordinariTest(const DatiTabelleProva& d) : p(d) {
    if (rec_condo.supercondominio == 0) p.valori("01", 1, {500, 300, 200});
    registra_voce_prova("Ascensore", 1, VOCE_ORDINARIA, "Impianti", 70);
    // A test starts with no messages, whatever the setup showed.
    u.messaggi.clear();
}

std::vector<std::pair<double, double>> StraordinariTest::quote() const {
    std::vector<std::pair<double, double>> v;
    for (int n = 1; n <= 3; ++n)
        v.emplace_back(unita(n).straordinario_proprietario, unita(n).straordinario_inquilino);
    return v;
}
