/*
 * Builds the list of supplier dues still open between two dates and turns it into printed lines or
 * rows of text for a sheet. scadenze_non_pagate_fornitori does the reading: it walks the archive
 * once, subtracts the partial payments and adds up the total. The print and the cells take that
 * finished list and do not read the archive of dues again. Amounts are formatted by the global
 * flag_euro, and the headings come from the shared record rec_condo, so both must be set
 * beforehand.
 */
#include "scadenze_non_pagate_fornitori.h"

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "carattere_adattato.h"
#include "contesto.h"
#include "date.h"
#include "formato.h"
#include "fornitori.h"
#include "scadenze_fornitori.h"
#include "stampa_report.h"

// All four conditions must hold: same supplier, a positive dare, parziale exactly 1, and
// scadenza_pagata equal to the number of the due once both are integers.
bool pagamento_parziale_di(const ScadenzaFornitore& p, const QString& fornitore, qint64 numero) {
    return p.fornitore == fornitore && p.dare > 0 && p.parziale == 1 &&
           static_cast<qint64>(p.scadenza_pagata) == numero;
}

// The key is compared as a number, so leading zeros do not count: "000123" finds the payments
// whose scadenza_pagata is 123.
Valuta somma_pagamenti_parziali(const QString& fornitore, const QString& chiave) {
    const qint64 numero = chiave.toLongLong();
    Valuta somma;
    scorri_fornitore(fornitore, [&](const QString&, const ScadenzaFornitore& p) {
        if (pagamento_parziale_di(p, fornitore, numero)) somma += Valuta::da_double(p.dare);
        return true;
    });
    return somma;
}

namespace scadenze_non_pagate_fornitori_cpp {
// Supplier and number are taken from the payment itself, so those two comparisons hold by
// construction and only dare and parziale decide. The rule thus stays in one place for the single
// due and for the whole archive.
void somma_se_parziale(PagamentiParziali& somme, const ScadenzaFornitore& p) {
    const qint64 numero = static_cast<qint64>(p.scadenza_pagata);
    if (pagamento_parziale_di(p, p.fornitore, numero))
        somme[{p.fornitore, numero}] += Valuta::da_double(p.dare);
}
} // namespace scadenze_non_pagate_fornitori_cpp

// An empty result means either no partial payments or an archive that did not open; the caller
// cannot tell which from the hash.
PagamentiParziali pagamenti_parziali_per_scadenza() {
    PagamentiParziali somme;
    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    if (!sf.ok()) return somme;
    QString ci, cp;
    ScadenzaFornitore p;
    for (auto st = VmxGet(h_sf, 0, 0, QString(), ci, cp, p); st == vmx::VMX_OK;
         st = VmxGet(h_sf, 0, 2, QString(), ci, cp, p))
        scadenze_non_pagate_fornitori_cpp::somma_se_parziale(somme, p);
    // The loop ends on a status other than VMX_OK, so the shared status is put back and the end of
    // the walk does not linger as a failure.
    stato_archivi = vmx::VMX_OK;
    return somme;
}

// If the archive does not open, the list comes back empty with a zero total.
ElencoScadenzeNonPagate scadenze_non_pagate_fornitori(const QString& dal, const QString& al) {
    ElencoScadenzeNonPagate elenco;
    // Names are read once into a hash, so each due costs a lookup and not another archive read.
    const QHash<QString, Fornitore> fornitori = fornitori_per_codice();
    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    if (!sf.ok()) return elenco;
    // One pass in date order: the dues of the range are kept, and every partial
    // payment, whatever its date, summed under its supplier and due number.
    PagamentiParziali parziali;
    // The dues wait here until the walk is over, because in date order a payment usually comes
    // after the due it reduces; a residual worked out inside the loop would miss it.
    std::vector<ScadenzaNonPagata> dovute;
    QString ci, cp;
    ScadenzaFornitore s;
    for (auto st = VmxGet(h_sf, 1, 0, QString(), ci, cp, s); st == vmx::VMX_OK;
         st = VmxGet(h_sf, 1, 2, QString(), ci, cp, s)) {
        scadenze_non_pagate_fornitori_cpp::somma_se_parziale(parziali, s);
        // Dates are "yyyymmdd" texts, so comparing them as strings follows the calendar:
        // "20240131" comes before "20240201". At this point residuo still holds the full avere.
        if (s.data >= dal && s.data <= al && s.avere != 0 && s.pagata == 0)
            dovute.push_back({cp, s.data, s.fornitore, {}, s.descrizione, Valuta::da_double(s.avere)});
    }
    stato_archivi = vmx::VMX_OK;
    elenco.righe.reserve(static_cast<qsizetype>(dovute.size()));
    for (ScadenzaNonPagata& d : dovute) {
        // A due without partial payments subtracts a default Valuta. With an avere of 500 and
        // payments of 200 and 150, 150 remains; payments of 550 leave -50, which passes the zero
        // test below and lowers the total.
        d.residuo -= parziali.value({d.fornitore, d.chiave.toLongLong()});
        if (d.residuo == Valuta()) continue;
        const auto f = fornitori.constFind(d.fornitore);
        if (f != fornitori.constEnd()) d.nominativo = f->nominativo;
        // The total is taken before the move, which leaves d unfit for further use.
        elenco.totale += d.residuo;
        elenco.righe.push_back(std::move(d));
    }
    return elenco;
}

// Without the euro flag this mask ends in # and the total's ends in 0, the forced digit that keeps
// a zero total visible.
QString importo_scadenza_non_pagata(Valuta v) {
    return formatta(v, flag_euro == 1 ? "###,##0.00" : "###,###,###");
}
QString totale_scadenze_non_pagate(Valuta v) {
    // The sign stays: an overpaid list must not read as money owed.
    return formatta(v, flag_euro == 1 ? "###,##0.00" : "###,###,##0");
}

// Date 10, blank 1 and name 31 make 42 columns, and the 12 of the amount bring the line to 54.
// Longer names are cut at 31, or they would push the amount out of its column.
QString riga_scadenza_non_pagata(const ScadenzaNonPagata& s) {
    QString riga = aaaammgg_in_data(s.data) + " " + s.nominativo.left(31).leftJustified(31);
    accoda_a_destra(riga, importo_scadenza_non_pagata(s.residuo), 12);
    return riga + " " + s.descrizione;
}

namespace scadenze_non_pagate_fornitori_cpp {
// The caller counts these as seven lines; adding or removing one means changing both 7s in
// stampa_scadenze_non_pagate.
QStringList testata() {
    return {rec_condo.descrizione,
            rec_condo.indirizzo,
            rec_condo.citta,
            "",
            QString(20, ' ') + "    ELENCO SCADENZE FORNITORI",
            "",
            "Data       Fornitore                           Importo Descrizione"};
}
void scrivi_righe(VSPrinter& s, const QStringList& righe) {
    for (const QString& r : righe)
        s.scrivi(r);
}
} // namespace scadenze_non_pagate_fornitori_cpp

void stampa_scadenze_non_pagate(VSPrinter& s, const ElencoScadenzeNonPagate& elenco) {
    using namespace scadenze_non_pagate_fornitori_cpp;
    // A description of 40 characters ends in column 95.
    QStringList righe;
    for (const ScadenzaNonPagata& r : elenco.righe)
        righe << riga_scadenza_non_pagata(r);
    const QStringList intestazione = testata();
    // The size is fitted on headings and rows together, before the first line is written, so one
    // size serves the whole print.
    adatta_dimensione_a_righe(s, intestazione + righe, righe_pagina_report());
    scrivi_righe(s, intestazione);
    // The count starts at 7 because the headings are already on the page.
    int contatore = 7;
    for (const QString& r : righe)
        if (scrivi_riga_contata(s, r, contatore, 7)) scrivi_righe(s, intestazione);
    s.scrivi("");
    s.scrivi("Totale: " + totale_scadenze_non_pagate(elenco.totale));
}

QVector<QStringList> celle_scadenze_non_pagate(const ElencoScadenzeNonPagate& elenco) {
    QVector<QStringList> celle{{"Data", "Fornitore", "Importo", "Descrizione"}};
    // A zero residual becomes an empty text; lists built by scadenze_non_pagate_fornitori have
    // none, since they drop such dues.
    for (const ScadenzaNonPagata& r : elenco.righe)
        celle.push_back({aaaammgg_in_data(r.data), r.nominativo,
                         r.residuo == Valuta() ? QString() : importo_scadenza_non_pagata(r.residuo),
                         r.descrizione});
    return celle;
}

void carica_scadenze_nel_foglio(F1Book& b, const QVector<QStringList>& celle) {
    for (int r = 0; r < celle.size(); ++r)
        for (int c = 0; c < celle[r].size(); ++c)
            b.imposta_testo(r + 1, c + 1, celle[r][c]);
    // The widths are fitted after the texts are in. The last row equals celle.size() because sheet
    // rows count from 1.
    b.adatta_colonne({1, 1, static_cast<int>(celle.size()), 13});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}
