/*
 * Writes suppliers, their withholding-tax register and their dues into the open files, then can
 * repeat the dues in a second management "02" for the same suppliers. Both paths share one routine
 * for dues and payments, which numbers records from a given key and reports the last one used. The
 * first path relies on the caller's handles and running action; the second creates, opens and
 * closes its own files and runs its own action, so it must be called outside any other.
 */
#include "grande_installazione_fornitori.h"

#include <QDate>

#include "archivi.h"
#include "azione.h"
#include "contesto.h"
#include "grande_installazione.h"

namespace grande_installazione_fornitori_cpp {
QString cifre_fornitori(int n, int larghezza) {
    return QStringLiteral("%1").arg(n, larghezza, 10, QChar('0'));
}

// Dues of varied amounts spread over 2024, every third one paid in full by a
// payment record beside it; `primo` the first key.
bool scadenze(vmx::Handle h, const QStringList& codici, int quante, int primo, int& ultimo) {
    bool ok = true;
    int k = primo;
    for (int i = 0; i < quante; ++i) {
        ScadenzaFornitore s;
        s.fornitore = codici[i % codici.size()];
        s.data = QDate(2024, 1, 1).addDays(i * 365 / std::max(1, quante)).toString("yyyyMMdd");
        s.fornitore_data = s.fornitore + s.data;
        s.descrizione = "FATTURA N. " + QString::number(i);
        s.avere = (i % 97) * 25.5 + 10;
        s.tipo = SF_RATA_MANUALE;
        // The key is taken before the payment's, so a due always precedes its payment in key order
        // although it is written after it.
        const QString chiave = cifre_fornitori(k++, 8);
        // The second condition keeps a payment from exceeding the count: a paid due needs two
        // places, so one in the last place stays unpaid.
        if (i % 3 == 0 && i + 1 < quante) {
            // Set before the copy, so that due and payment both carry the mark.
            s.pagata = 1;
            ScadenzaFornitore p = s;
            p.descrizione = "Pagamento " + s.descrizione;
            p.dare = s.avere;
            p.avere = 0;
            p.tipo = SF_PAGAMENTO;
            p.scadenza_pagata = chiave.toDouble();
            p.data_pagamento = s.data;
            ok = ok && VmxPut(h, cifre_fornitori(k++, 8), p, 0) == 0;
            // The payment has used up a place of its own.
            ++i;
        }
        ok = ok && VmxPut(h, chiave, s, 0) == 0;
    }
    // With no records this is `primo` - 1, which is 0 for a file numbered from 1.
    ultimo = k - 1;
    return ok;
}
} // namespace grande_installazione_fornitori_cpp

bool fornitori_grande_installazione(const Condominio&, const OpzioniGrandeInstallazione& o) {
    using namespace grande_installazione_fornitori_cpp;
    if (o.fornitori_registro == 0) return true;
    bool ok = true;
    // Supplier codes follow the persons' and accounts' in the counter "conto".
    QString ci, cp;
    Progressivo conto;
    // This counter has to exist: starting again from 1 could reuse the codes of persons and
    // accounts.
    ok = ok && VmxGet(h_pr, 0, 1, "conto", ci, cp, conto) == 0;
    QStringList codici;
    for (int f = 1; f <= o.fornitori_registro; ++f) {
        Fornitore forn;
        forn.nominativo = "FORNITORE " + cifre_fornitori(f, 4);
        forn.indirizzo = "VIA DEI MILLE " + QString::number(f);
        forn.citta = "BOLOGNA";
        forn.provincia = "BO";
        forn.codice_fiscale = "CF" + cifre_fornitori(f, 14);
        forn.data_nascita = f % 2 ? "01/02/1960" : "";
        forn.comune_nascita = "MODENA";
        forn.sesso = f % 2 ? "M" : "F";
        codici << cifre_fornitori(++conto.valore, 5);
        ok = ok && VmxPut(h_ff, codici.back(), forn, 0) == 0;
    }
    // The register spans years: five calendar years to 2024.
    for (int i = 0; i < o.ritenute; ++i) {
        Ritenuta r;
        r.fornitore = codici[i % codici.size()];
        // Five times 365 days, slightly less than the real span with its leap years, so the last
        // date is at most 29 December 2024.
        r.data = QDate(2020, 1, 1).addDays(i * (5 * 365) / std::max(1, o.ritenute)).toString("yyyyMMdd");
        r.fornitore_data = r.fornitore + r.data;
        r.imponibile = (i % 53) * 100 + 100;
        r.aliquota = 20;
        r.ritenuta = r.imponibile / 5;
        r.non_soggetto = i % 4 ? 0 : 50;
        // For the first record: 100 taxable, 20 withheld and 50 not subject give 130 paid out.
        r.corrisposto = r.imponibile + r.non_soggetto - r.ritenuta;
        r.causale = "COMPENSO " + QString::number(i);
        ok = ok && VmxPut(h_mra, cifre_fornitori(i + 1, 8), r, 0) == 0;
    }
    int ultimo = 0;
    // Keys start at 1 whatever "sf" holds, so this step has to come before any other that adds
    // dues to the same file.
    ok = ok && scadenze(h_sf, codici, o.scadenze_fornitori, 1, ultimo);
    // The counters are set to the last number used, so later records follow on without reusing a
    // key.
    const std::pair<const char*, int> contatori[] = {
        {"conto", conto.valore}, {"mra", o.ritenute}, {"sf", ultimo}};
    for (const auto& [nome, valore] : contatori)
        ok = ok && VmxPut(h_pr, nome, Progressivo{valore, {}}, 0) == 0;
    return ok;
}

// Opens the supplier file by name for the current management and closes it again before the new
// files are created.
bool seconda_gestione_fornitori(const OpzioniGrandeInstallazione& o) {
    using namespace grande_installazione_fornitori_cpp;
    if (o.scadenze_fornitori == 0) return true;
    QStringList codici;
    {
        vmx::Handle ff = 0;
        if (VmxOpen(nome_file_gestione("ff"), 0, 3, ff, password_archivi) != 0) return false;
        QString ci, cp;
        vmx::Record r;
        while (VmxGet(ff, 0, 2, QString(), ci, cp, r) == 0)
            codici << cp;
        VmxClose(ff);
    }
    // The dues are dealt out by remainder over the codes, so an empty list has to stop here.
    if (codici.isEmpty()) return false;
    // Files are created outside any action: a new database is attached only then.
    const QString ges = nome_file(codice_condominio, "02", "ges"),
                  sf = nome_file(codice_condominio, "02", "sf");
    if (crea_archivio<Gestione>(ges) != 0 || crea_archivio<ScadenzaFornitore>(sf) != 0) return false;
    vmx::Handle h_ges2 = 0, h_sf2_gestione = 0;
    bool ok = VmxOpen(ges, 0, 3, h_ges2, password_archivi) == 0 &&
              VmxOpen(sf, 0, 3, h_sf2_gestione, password_archivi) == 0;
    if (ok) {
        // The inner block ends the action's life before the files it wrote to are closed.
        AzioneAtomica azione;
        Gestione g;
        g.descrizione = "GESTIONE 2025";
        g.data_inizio = "20250101";
        g.data_fine = "20251231";
        g.euro = flag_euro;
        int ultimo = 0;
        ok = VmxPut(h_ges2, "1", g, 0) == 0 &&
             scadenze(h_sf2_gestione, codici, o.scadenze_fornitori, 1, ultimo);
        // `concludi` stands first so that it runs even after a failed write; the other way round,
        // a false `ok` would skip it.
        ok = azione.concludi() && ok;
    }
    // A handle still at 0 was never opened, so if only the first file opened, just that one is
    // closed.
    if (h_ges2) VmxClose(h_ges2);
    if (h_sf2_gestione) VmxClose(h_sf2_gestione);
    return ok;
}
