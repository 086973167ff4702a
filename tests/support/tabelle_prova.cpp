// Apart from the unity batch of the other fixtures, so that a test program
// links the tables subsystem's code only when it uses this layer.
#include "tabelle_prova.h"

#include <cmath>

#include "contesto.h"
#include "valori.h"

// To obtain table 5 the stored counter is set to 4, and the registration is then expected to
// return "005". With numero at 0 the counter is left alone and the table takes the next number,
// whatever it is.
QString registra_tabella_prova(const QString& descrizione, std::int16_t tipo, int numero,
                               double percentuale_fissa, const QString& tabella_resto) {
    if (numero > 0) {
        Condominio c = record_di<Condominio>(nome_file_installazione("condo"), codice_condominio);
        if (c.ultima_tabella != numero - 1) {
            c.ultima_tabella = std::int16_t(numero - 1);
            scrivi_record(nome_file_installazione("condo"), codice_condominio, c);
        }
    }
    const QString chiave = registra_tabella({descrizione, tipo, percentuale_fissa, tabella_resto});
    EXPECT_FALSE(chiave.isEmpty()) << descrizione.toStdString();
    if (numero > 0) {
        EXPECT_EQ(chiave, chiave_tabella_prova(numero)) << descrizione.toStdString();
    }
    return chiave;
}

void registra_voce_prova(const QString& descrizione, int tabella, std::int16_t tipo, const QString& categoria,
                         double proprietario, bool supercondominio) {
    DatiVoce d;
    d.descrizione = descrizione;
    d.categoria = categoria;
    // Table 0 becomes an empty key, meaning no table, instead of "000".
    d.tabella = tabella ? chiave_tabella_prova(tabella) : QString();
    // The one kind is split into two independent flags, so an individual credit sets both.
    d.individuale = tipo == VOCE_INDIVIDUALE || tipo == VOCE_ACCREDITO_INDIVIDUALE;
    d.accredito = tipo == VOCE_ACCREDITO || tipo == VOCE_ACCREDITO_INDIVIDUALE;
    d.percentuale_proprietario = Valuta::da_double(proprietario);
    d.percentuale_inquilino = Valuta::da_double(100 - proprietario);
    d.supercondominio = supercondominio;
    EXPECT_EQ(registra_voce(costruisci_voce(d)), EsitoVoce::Registrata) << descrizione.toStdString();
}

DatiTabelleProva senza_tabelle(const DatiCondominioProva& condominio) {
    DatiTabelleProva d;
    d.condominio = condominio;
    d.tabelle.clear();
    d.valori = false;
    d.voci.clear();
    return d;
}

// Goes through the same grid model and registration as typed values, so parsing is exercised too.
// values[0] belongs to the first row, and the number of values fixes how many rows are loaded.
void registra_valori_prova(const QString& edificio, int tabella, const std::vector<double>& valori) {
    ModelloGriglia m({"", "Descrizione", "Scala", "Piano", "Interno"});
    prepara_griglia_valori(m);
    const auto tabelle = tabelle_mostrate();
    carica_edificio(m, edificio, int(valori.size()), tabelle);
    int colonna = -1;
    // The column is found by the table's number, since its place among the shown tables need not
    // match it. If the table is not shown, the assertion below leaves this function only; the
    // calling code goes on.
    for (std::size_t k = 0; k < tabelle.size(); ++k)
        if (tabelle[k].numero == tabella) colonna = m.colonne_fisse() + int(k);
    ASSERT_GE(colonna, 0) << "table " << tabella << " takes no unit values";
    for (std::size_t r = 0; r < valori.size(); ++r) {
        // The grid is given text with a decimal comma and three decimals: 333.334 is entered as
        // "333,334".
        const QString testo = QString::number(valori[r], 'f', 3).replace('.', ',');
        EXPECT_TRUE(m.setData(m.index(int(r), colonna), testo, Qt::EditRole)) << testo.toStdString();
    }
    EXPECT_TRUE(registra_valori(m, edificio)) << edificio.toStdString();
}

TabelleProva::TabelleProva(const DatiTabelleProva& dati) : CondominioProva(dati.condominio) {
    // Set before the check on the code, so the categories are in place even when no condominium
    // was made. The double bound drops names beyond the room in rec_param.
    for (int i = 0; i < dati.categorie.size() && std::size_t(i) < rec_param.categorie_spesa.size(); ++i)
        rec_param.categorie_spesa[std::size_t(i)] = dati.categorie[i];
    if (codice().isEmpty()) return;
    // No number is passed, so the order of the list decides the keys; the values below and the
    // default items rely on "Generale" being 001.
    for (const auto& t : dati.tabelle)
        registra_tabella_prova(t.descrizione, t.tipo);
    if (dati.valori && !dati.tabelle.empty() && dati.condominio.unita) {
        for (int b = 1; b <= rec_condo.numero_edifici; ++b) {
            const int n = rec_condo.unita_per_edificio[std::size_t(b)];
            if (n == 0) continue;
            // Thousandths to three decimals: the remainder goes to the first unit.
            std::vector<double> v(std::size_t(n), std::floor(1000000.0 / n) / 1000);
            // With 3 units each share is cut to 333.333 and the first gets (1000000 - 333333 * 2)
            // / 1000 = 333.334, so the building adds up to 1000. Counting in whole thousandths of
            // a unit keeps rounding errors from building up. The skip for n = 0 above avoids
            // dividing by zero and an empty v.
            v[0] = (1000000 - std::int64_t(std::floor(1000000.0 / n)) * (n - 1)) / 1000.0;
            registra_valori_prova(codice_edificio(b), 1, v);
        }
    }
    // Items come last because they name their tables by number.
    for (const auto& v : dati.voci)
        registra_voce_prova(v.descrizione, v.tabella, v.tipo);
}
