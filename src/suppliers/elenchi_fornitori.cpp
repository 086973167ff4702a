/*
 * Builds the supplier lists for paper and spreadsheet, and the list of suppliers above a yearly
 * turnover. The chosen-column list takes headings, widths and values from the table colonne, so
 * paper and sheet follow the same ticks. For the turnover, fatturato_per_fornitore sums amounts by
 * supplier code, fornitori_oltre_soglia turns the sums into rows, and riempi_foglio_fatturato
 * writes them. Archive handles and stato_archivi are shared, and the status is put back to OK
 * after the reading.
 */
#include "elenchi_fornitori.h"

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "carattere_adattato.h"
#include "contesto.h"
#include "stampa_report.h"

namespace elenchi_fornitori_cpp {
struct ColonnaElenco {
    const char* intestazione; // printed, as wide as the column
    int larghezza;            // 0: the value unpadded (the fax, last)
    const char* foglio;
    QString Fornitore::*campo;
};
// The position is the index into scelte, so the order here has to follow the ticks. The province
// prints a blank heading over its 3 characters, while the sheet shows "Prov.".
const ColonnaElenco colonne[colonne_elenco_fornitori] = {
    {"Ragione sociale", 31, "Ragione sociale", &Fornitore::nominativo},
    {"Indirizzo", 31, "Indirizzo", &Fornitore::indirizzo},
    {"C.a.p. ", 7, "C.a.p. ", &Fornitore::cap},
    {"Città", 26, "Città", &Fornitore::citta},
    {"   ", 3, "Prov.", &Fornitore::provincia},
    {"P.Iva/Cod.fisc.  ", 17, "P.Iva/Cod. fiscale", &Fornitore::codice_fiscale},
    {"Telefono", 16, "Telefono", &Fornitore::telefono},
    {"Telefono", 16, "Telefono", &Fornitore::telefono2},
    {"Fax", 0, "Fax", &Fornitore::fax},
};

// With no column chosen the range still spans column 1 instead of ending at column 0.
void grassetto_arial(F1Book& b, int righe, int colonne_usate) {
    FontCella font;
    font.nome = "ARIAL";
    font.dimensione = 10;
    font.grassetto = true;
    font.colore = Qt::black;
    b.imposta_font({1, 1, righe, std::max(1, colonne_usate)}, font);
}

// Writes seven lines; scrivi_elenco_fornitori starts its count from that 7, so the two change
// together.
void testata(VSPrinter& s, const QString& colonne) {
    s.scrivi(rec_condo.descrizione);
    s.scrivi(rec_condo.indirizzo);
    s.scrivi(rec_condo.citta);
    s.scrivi(QString());
    s.scrivi(QString(40, ' ') + "ELENCO FORNITORI");
    s.scrivi(QString());
    s.scrivi(colonne);
}
} // namespace elenchi_fornitori_cpp

QString intestazione_elenco_fornitori(const bool (&scelte)[colonne_elenco_fornitori]) {
    using namespace elenchi_fornitori_cpp;
    QString t;
    for (int i = 0; i < colonne_elenco_fornitori; ++i)
        if (scelte[i]) {
            const QString h = QString::fromUtf8(colonne[i].intestazione);
            t += colonne[i].larghezza ? h.leftJustified(colonne[i].larghezza) : h.leftJustified(16);
        }
    return t;
}

// Values are padded, never cut: a city of 5 letters is followed by 21 blanks in its 26, while one
// of 30 pushes the columns after it 4 to the right.
QString riga_elenco_fornitori(const Fornitore& f, const bool (&scelte)[colonne_elenco_fornitori]) {
    using namespace elenchi_fornitori_cpp;
    QString t;
    for (int i = 0; i < colonne_elenco_fornitori; ++i)
        if (scelte[i])
            t += colonne[i].larghezza ? (f.*colonne[i].campo).leftJustified(colonne[i].larghezza)
                                      : f.*colonne[i].campo;
    return t;
}

QVector<Fornitore> fornitori_in_ordine() {
    QVector<Fornitore> elenco;
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    if (!ff.ok()) return elenco;
    QString ci, cp;
    Fornitore f;
    VmxBOF(h_ff, 1);
    while (VmxGet(h_ff, 1, 2, QString(), ci, cp, f) == vmx::VMX_OK)
        elenco.push_back(f);
    // The loop ends only on a status other than OK, so the ordinary end is cleared from the shared
    // one.
    stato_archivi = vmx::VMX_OK;
    return elenco;
}

void scrivi_elenco_fornitori(VSPrinter& s, const QVector<Fornitore>& fornitori,
                             const bool (&scelte)[colonne_elenco_fornitori]) {
    using namespace elenchi_fornitori_cpp;
    const QString colonne_testata = intestazione_elenco_fornitori(scelte);
    QStringList righe;
    for (const Fornitore& f : fornitori)
        righe << riga_elenco_fornitori(f, scelte);
    // The heading is measured with the rows because it can be the widest line, for instance when
    // every fax is empty; righe itself stays without it.
    adatta_dimensione_a_righe(s, QStringList(righe) << colonne_testata, righe_pagina_report());
    testata(s, colonne_testata);
    int contatore = 7;
    for (const QString& r : righe)
        if (scrivi_riga_contata(s, r, contatore, 7)) testata(s, colonne_testata);
}

void riempi_foglio_elenco_fornitori(F1Book& b, const QVector<Fornitore>& fornitori,
                                    const bool (&scelte)[colonne_elenco_fornitori]) {
    using namespace elenchi_fornitori_cpp;
    b.imposta_testo(1, 1, "Elenco fornitori");
    int n = 0;
    // n numbers only the ticked columns: with 0 and 3 ticked, "Ragione sociale" goes to column 1
    // and "Città" to column 2.
    for (int i = 0; i < colonne_elenco_fornitori; ++i)
        if (scelte[i]) b.imposta_testo(3, ++n, QString::fromUtf8(colonne[i].foglio));
    grassetto_arial(b, 3, n);
    int riga = 3;
    for (const Fornitore& f : fornitori) {
        ++riga;
        int c = 0;
        for (int i = 0; i < colonne_elenco_fornitori; ++i)
            if (scelte[i]) b.imposta_testo(riga, ++c, f.*colonne[i].campo);
    }
    // Row 1 is left out, so the title does not widen column 1; with nothing ticked there is no
    // column to fit.
    if (n > 0) b.adatta_colonne({2, 1, riga, n});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

QVector<VoceGestione> gestioni_del_condominio(const QString& esclusa) {
    QVector<VoceGestione> elenco;
    for (const VoceGestione& g : elenca_gestioni(codice_condominio))
        if (g.codice != esclusa) elenco.push_back(g);
    return elenco;
}

namespace elenchi_fornitori_cpp {
// Adds to what the map already holds, so a second file continues the first one's sums. A date of
// "20240315" counts for "2024". Each amount becomes a Valuta before it is added, so the sum never
// runs in double.
void somma_fatturato(vmx::Handle h, const QString& anno, QMap<QString, Valuta>& fatturato) {
    QString ci, cp;
    ScadenzaFornitore s;
    for (auto st = VmxGet(h, 0, 2, QString(), ci, cp, s); st == vmx::VMX_OK;
         st = VmxGet(h, 0, 2, ci, ci, cp, s))
        if (s.avere != 0 && s.data.left(4) == anno) fatturato[s.fornitore] += Valuta::da_double(s.avere);
}
} // namespace elenchi_fornitori_cpp

bool fatturato_per_fornitore(const QString& anno, const QString& altra, QMap<QString, Valuta>& fatturato) {
    using namespace elenchi_fornitori_cpp;
    fatturato.clear();
    {
        ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
        if (sf.ok()) somma_fatturato(h_sf, anno, fatturato);
    }
    bool ok = true;
    if (!altra.isEmpty()) {
        if (apri_sf_altra_gestione(altra) == vmx::VMX_OK) {
            somma_fatturato(h_sf_altra_gestione, anno, fatturato);
            chiudi_sf_altra_gestione();
        } else {
            ok = false;
        }
    }
    stato_archivi = vmx::VMX_OK;
    return ok;
}

QVector<RigaFatturato> fornitori_oltre_soglia(const QMap<QString, Valuta>& fatturato, Valuta soglia) {
    QVector<RigaFatturato> righe;
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    if (!ff.ok()) return righe;
    QString ci, cp;
    Fornitore f;
    VmxBOF(h_ff, 1);
    // The walk is over the suppliers, not the map, which gives name order. A supplier without an
    // entry gets a default Valuta. With a threshold of 1000, 1000 stays out and 1001 goes in.
    while (VmxGet(h_ff, 1, 2, QString(), ci, cp, f) == vmx::VMX_OK) {
        const Valuta v = fatturato.value(cp);
        if (v > soglia) righe.push_back({f, v});
    }
    stato_archivi = vmx::VMX_OK;
    return righe;
}

void riempi_foglio_fatturato(F1Book& b, const QVector<RigaFatturato>& righe) {
    using namespace elenchi_fornitori_cpp;
    b.imposta_testo(1, 1, "Elenco fornitori");
    const QStringList intestazioni = {
        "Codice fiscale", "Ragione sociale/Cognome nome", "Sesso", "Data di nascita", "Comune di nascita",
        "Prov.",          "Comune del domicilio",         "Prov.", "Indirizzo",       "Importo"};
    for (int c = 0; c < intestazioni.size(); ++c)
        b.imposta_testo(3, c + 1, intestazioni[c]);
    grassetto_arial(b, 3, 10);
    int riga = 3;
    for (const RigaFatturato& r : righe) {
        ++riga;
        const Fornitore& f = r.fornitore;
        // A birth date left blank can be stored as the empty mask that displayText returns; it
        // becomes an empty cell.
        const QString nascita = f.data_nascita == "__/__/____" ? QString() : f.data_nascita;
        // The order matches the first nine headings: the first "Prov." is the birth province, the
        // second that of the domicile. The amount goes apart, as a number in column 10.
        const QString testi[9] = {f.codice_fiscale, f.nominativo,     f.sesso,
                                  nascita,          f.comune_nascita, f.provincia_nascita,
                                  f.citta,          f.provincia,      f.indirizzo};
        for (int c = 0; c < 9; ++c)
            b.imposta_testo(riga, c + 1, testi[c]);
        b.imposta_numero(riga, 10, r.fatturato.in_double());
    }
    b.imposta_formato({1, 1, riga + 1, 10}, flag_euro == 1 ? "#.##0,00" : "#.##0");
    b.adatta_colonne({2, 1, riga, 10});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}
