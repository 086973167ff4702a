/*
 * Adds partly paid supplier dues to the current condominium, then removes the last suppliers from
 * every condominium but "001". The supplier codes are read back from the supplier file, so the
 * suppliers must already be there, and dues without any supplier are a failure. Dues and payments
 * share one key sequence, which continues from the counter "sf" and is stored back at the end.
 * Removal comes last, so the dues are spread over the full list of suppliers, including those
 * about to leave.
 */
#include "grande_installazione_bilanci_fornitori.h"

#include <QDate>

#include "archivi.h"
#include "contesto.h"
#include "grande_installazione.h"

namespace grande_installazione_bilanci_fornitori_cpp {
QString cifre_bilanci(std::int64_t n, int larghezza) {
    return QStringLiteral("%1").arg(n, larghezza, 10, QChar('0'));
}

// Walks the file from its first record with mode 0, then onwards with mode 2, until a read returns
// non-zero. An empty file gives an empty list.
QStringList codici_fornitori_registrati() {
    QStringList codici;
    QString ci, cp;
    Fornitore f;
    for (auto st = VmxGet(h_ff, 0, 0, QString(), ci, cp, f); st == 0;
         st = VmxGet(h_ff, 0, 2, QString(), ci, cp, f))
        codici << cp;
    return codici;
}

// Open dues spread over 2024 and their partial payments, a few days after
// each due: the first dues get two, the rest one, and every tenth due is paid
// off by them (so the list leaves it out).
bool scadenze_con_acconti(const OpzioniGrandeInstallazione& o) {
    const QStringList codici = codici_fornitori_registrati();
    if (codici.isEmpty()) return false;
    QString ci, cp;
    Progressivo sf;
    // Without a counter record the numbering starts at 1.
    if (VmxGet(h_pr, 0, 1, "sf", ci, cp, sf) != 0) sf.valore = 0;
    const int dovute = o.scadenze_aperte_fornitori;
    std::vector<std::int64_t> numeri(static_cast<std::size_t>(dovute));
    std::vector<ScadenzaFornitore> dovuto(static_cast<std::size_t>(dovute));
    for (int i = 0; i < dovute; ++i) {
        ScadenzaFornitore& s = dovuto[std::size_t(i)];
        s.fornitore = codici[i % codici.size()];
        // The factor 360 leaves room at the year's end: the latest possible due falls on 25
        // December, so a first payment five days later and a second after six stay within 2024.
        s.data = QDate(2024, 1, 1).addDays(i * 360 / dovute).toString("yyyyMMdd");
        s.fornitore_data = s.fornitore + s.data;
        s.descrizione = "FATTURA APERTA " + QString::number(i);
        s.avere = 100 + (i % 50) * 10;
        s.tipo = i % 2 ? SF_RATA_DA_SPESA : SF_RATA_MANUALE;
        // The number is kept because each payment names its due by it.
        numeri[std::size_t(i)] = ++sf.valore;
        if (VmxPut(h_sf, cifre_bilanci(sf.valore, 8), s, 0) != 0) return false;
    }
    // With 100 dues and 130 payments this is 30: payments 100 to 129 wrap round to dues 0 to 29,
    // which get a second one.
    const int acconti_doppi = std::max(0, o.pagamenti_parziali_fornitori - dovute);
    for (int j = 0; j < o.pagamenti_parziali_fornitori; ++j) {
        const int i = j % dovute;
        const ScadenzaFornitore& s = dovuto[std::size_t(i)];
        const int quanti = i < acconti_doppi ? 2 : 1;
        ScadenzaFornitore p;
        p.fornitore = s.fornitore;
        p.data = QDate::fromString(s.data, "yyyyMMdd").addDays(5 + j / dovute).toString("yyyyMMdd");
        p.data_pagamento = p.data;
        p.fornitore_data = p.fornitore + p.data;
        p.descrizione = "ACCONTO " + s.descrizione;
        // Due 10 is of 200: one payment of 200 or two of 100 settle it. Due 11, of 210, gets 52.50
        // a payment and stays open.
        p.dare = i % 10 == 0 ? s.avere / quanti : s.avere / 4;
        p.pagata = 1;
        p.tipo = SF_PAGAMENTO;
        p.parziale = 1;
        p.scadenza_pagata = static_cast<double>(numeri[std::size_t(i)]);
        p.movimento_cassa = cifre_bilanci(j + 1, 8);
        if (VmxPut(h_sf, cifre_bilanci(++sf.valore, 8), p, 0) != 0) return false;
    }
    return VmxPut(h_pr, "sf", sf, 0) == 0;
}

// The last suppliers in code order leave every condominium but the first.
bool togli_fornitori(const OpzioniGrandeInstallazione& o) {
    const QStringList codici = codici_fornitori_registrati();
    // The codes were collected before the first deletion, so the scan never runs over a changing
    // file. Asking for more suppliers than exist removes them all.
    for (int i = std::max(0, int(codici.size()) - o.fornitori_solo_nel_primo); i < codici.size(); ++i)
        if (VmxDelete(h_ff, codici[i]) != 0) return false;
    return true;
}
} // namespace grande_installazione_bilanci_fornitori_cpp

bool bilanci_fornitori_grande_installazione(const Condominio&, const OpzioniGrandeInstallazione& o) {
    using namespace grande_installazione_bilanci_fornitori_cpp;
    if (o.scadenze_aperte_fornitori > 0 && !scadenze_con_acconti(o)) return false;
    if (o.fornitori_solo_nel_primo > 0 && codice_condominio != "001" && !togli_fornitori(o)) return false;
    return true;
}
