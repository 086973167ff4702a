// Apart from the unity batch of the other fixtures, like the tables layer it stands on.
#include "preventivo_prova.h"

#include "gestioni.h"
#include "record_prova.h"
#include "registro_condomini.h"
#include "righe_preventivo.h"

// Turns the typed lines, in their order, into budget lines and registers them in one call, each
// amount converted from double to Valuta. A refusal is recorded by EXPECT_EQ and the test goes on.
void registra_preventivo_prova(const std::vector<RigaPreventivoProva>& righe) {
    std::vector<LineaPreventivo> linee;
    for (const auto& r : righe) {
        LineaPreventivo l;
        l.descrizione = r.descrizione;
        l.voce = r.voce;
        l.importo = Valuta::da_double(r.importo);
        l.edificio = r.edificio;
        linee.push_back(l);
    }
    EXPECT_EQ(registra_preventivo(linee), EsitoRegistrazionePreventivo::Registrato);
}

void imposta_piano_rate_prova(const std::vector<QString>& date, const std::vector<double>& percentuali) {
    Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
    g.numero_rate = std::int16_t(date.size());
    g.rate_manuali = percentuali.empty() ? 0 : 1;
    // Both lists are emptied first, then filled from index 1: going from four dates to two fills 1
    // and 2 and leaves no old date in 3 and 4.
    g.date_rate = {};
    g.percentuali_rate = {};
    for (std::size_t i = 0; i < date.size() && i < 12; ++i)
        g.date_rate[i + 1] = date[i];
    for (std::size_t i = 0; i < percentuali.size() && i < 12; ++i)
        g.percentuali_rate[i + 1] = percentuali[i];
    EXPECT_EQ(salva_gestione(g), EsitoSalvataggio::Salvato);
}

std::vector<std::pair<QString, Scadenza>> scadenze_prova() {
    std::vector<std::pair<QString, Scadenza>> v;
    // The keys are listed first and each record is then fetched by its key, so the file is opened
    // again for each entry.
    for (const QString& k : chiavi_record(nome_file_gestione("sd")))
        v.emplace_back(k, record_di<Scadenza>(nome_file_gestione("sd"), k));
    return v;
}

PreventivoProva::PreventivoProva(const DatiPreventivoProva& dati) : TabelleProva(dati.tabelle) {
    // The tables layer is already built here; without a code from it, or with no lines given,
    // nothing is registered.
    if (codice().isEmpty() || dati.righe.empty()) return;
    registra_preventivo_prova(dati.righe);
}
