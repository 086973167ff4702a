/*
 * Prices water consumption row by row, and loads and stores the tariff used for it. The tariff is
 * validated in full before any row is touched; then the consumption amount and the accessory
 * charges are set, while the fixed share is set by a separate call. Both paths end in
 * ricalcola_totali, which rebuilds subtotal, VAT and total from whatever parts the row holds, so
 * they may run in either order. Products are fixed to four decimals as they are made; only the VAT
 * and a divided fixed share are rounded further.
 */
#include "tariffa_acqua.h"

#include <array>
#include <cmath>
#include <type_traits>

#include "controlli_ingresso.h"
#include "utente.h"

namespace tariffa_acqua_cpp {

// C++ division truncates toward zero, so a negative inexact quotient is lowered by one: -150 / 100
// gives -1, corrected to -2.
std::int64_t dividi_per_difetto(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A product of the tariff, taken to four decimals.
Valuta prodotto(double a, double b) {
    return Valuta::da_double(a * b);
}

// Returns false so that a caller can show the message and fail in one statement.
bool rifiuta(const char* testo) {
    beep();
    messaggio(QString::fromUtf8(testo), 48, QString());
    return false;
}

// Indexed by band number, 1 to 6, with slot 0 unused. For bands 2 to 6 a start of 0 means the band
// is not in use; band 6 has no upper limit, so its hi stays 0.
struct Scaglioni {
    std::array<double, 7> lo{}, hi{}, p{};
};

Scaglioni scaglioni(const ParametriAcqua& t) {
    Scaglioni s;
    s.hi[1] = t.limite_fascia1;
    s.lo = {0, 0, t.inizio_fascia2, t.inizio_fascia3, t.inizio_fascia4, t.inizio_fascia5, t.inizio_fascia6};
    s.hi = {0, t.limite_fascia1, t.limite_fascia2, t.limite_fascia3, t.limite_fascia4, t.limite_fascia5, 0};
    s.p = {0,
           t.prezzo_fascia1,
           t.prezzo_fascia2,
           t.prezzo_fascia3,
           t.prezzo_fascia4,
           t.prezzo_fascia5,
           t.prezzo_fascia6};
    return s;
}

// One accessory group's charge on consumption C and amount A.
Valuta accessorie(Valuta consumo, Valuta importo, double modo, double perc_consumo, double perc_importo,
                  double unitario, bool minimo, double valore_minimo, bool fisso, double valore_fisso) {
    // Mode 1 prices a percentage of the consumption: 50% of 80 units at 0.50 gives 20. Mode 2
    // takes a percentage of the amount instead. Any other mode starts from 0, so only the minimum
    // and the fixed part can add a charge.
    Valuta x;
    if (modo == 1.0) {
        const Valuta q = Valuta::da_double(perc_consumo * consumo.in_double() / 100);
        x = prodotto(unitario, q.in_double());
    } else if (modo == 2.0) {
        x = Valuta::da_double(perc_importo * importo.in_double() / 100);
    }
    // The minimum is applied before the fixed part, which therefore comes on top of it: a charge
    // of 20 with minimum 25 and fixed part 3 becomes 28. Swapping the two steps would give 25.
    if (minimo && x < Valuta::da_double(valore_minimo)) x = Valuta::da_double(valore_minimo);
    if (fisso) x = x + Valuta::da_double(valore_fisso);
    return x;
}

} // namespace tariffa_acqua_cpp

std::optional<ParametriAcqua> carica_parametri_acqua() {
    apri_param2();
    // Not opened (missing for one who reads only, or not the program's and
    // said so): the window shows the tariff as never saved.
    if (h_param2 == 0) return std::nullopt;
    ParametriAcqua p;
    const bool letto = VmxGetEsatto(h_param2, 0, QStringLiteral("1"), p) == vmx::VMX_OK;
    // The shared record is replaced only after a successful read, so a failed one leaves its
    // previous content.
    if (letto) rec_param2 = p;
    stato_archivi = vmx::VMX_OK;
    chiudi_param2();
    if (!letto) return std::nullopt;
    return p;
}

// Every check comes before the open, so a refused tariff never reaches the archive. True is
// returned only when the record was written.
bool salva_parametri_acqua(const ParametriAcqua& p) {
    // One who reads only is refused before anything: a missing param2 would be made.
    if (const QString r = rifiuto_file_dei_dati(nome_file_installazione("param2") + ".ISD"); !r.isEmpty()) {
        rifiuto_archivi(r, TITOLO_REGISTRAZIONE_RIFIUTATA);
        return false;
    }
    if (!verifica_testi(p)) return false;
    // Every figure of the tariff as the window's fields take them: a number not below zero.
    bool ammessa = true;
    ParametriAcqua letti = p;
    // The visitor is instantiated for each field type; if constexpr keeps the numeric test out of
    // the fields that are not double. One bad figure leaves ammessa false for the rest of the
    // visit.
    letti.campi([&](const char*, auto& campo) {
        if constexpr (std::is_same_v<std::decay_t<decltype(campo)>, double>)
            ammessa = ammessa && importo_ammesso(campo) && campo >= 0;
    });
    if (!ammessa) {
        beep();
        messaggio(QStringLiteral("Un valore della tariffa non è valido: la tariffa non è stata salvata"), 48,
                  QStringLiteral("Errore"));
        return false;
    }
    apri_param2();
    if (h_param2 == 0) return false; // said by the open
    rec_param2_w = p;
    VmxPut(h_param2, QStringLiteral("1"), rec_param2_w, 0);
    // Taken before the error report and the close, so the result does not depend on what those
    // calls leave in stato_archivi.
    const bool ok = stato_archivi == vmx::VMX_OK;
    errore_archivi(4, ParametriAcqua::info.archivio, 1311);
    chiudi_param2();
    return ok;
}

// The VAT is pushed upward, not rounded to nearest. In euro 1.2310 becomes 1.24 (12310 + 90 =
// 12400) while 1.2309 stays at 1.23; without euro 1.1 becomes 2 and 1.0999 becomes 1.
Valuta iva_acqua(Valuta imponibile, double aliquota, bool euro) {
    using namespace tariffa_acqua_cpp;
    const std::int64_t v = imponibile.percentuale(aliquota).decimillesimi();
    // Int(100 × (V + 0,009)) / 100 and Int(V + 0,9) on exact ten-thousandths.
    if (euro) return Valuta::grezzo(dividi_per_difetto(v + 90, 100) * 100);
    return Valuta::grezzo(dividi_per_difetto(v + 9000, 10000) * 10000);
}

Valuta importo_scaglioni(const ParametriAcqua& t, Valuta consumo) {
    using namespace tariffa_acqua_cpp;
    const Scaglioni s = scaglioni(t);
    const double c = consumo.in_double();
    std::array<Valuta, 6> w{}; // widths of bands 2 to 5
    // Limits are inclusive whole units, hence the + 1: a band from 101 to 200 is 100 units wide.
    for (int k = 2; k <= 5; ++k)
        w[std::size_t(k)] = Valuta::da_double(s.hi[std::size_t(k)] - s.lo[std::size_t(k)] + 1);
    const Valuta base = prodotto(s.p[1], s.hi[1]);
    Valuta a;
    if (c <= s.hi[1]) a = prodotto(s.p[1], c);
    for (std::size_t k = 2; k <= 5; ++k) {
        if (!(s.lo[k] <= c && c <= s.hi[k])) continue;
        a = base;
        // The bands below are charged at full width and only the excess at the price of band k.
        // With limits 100, 200 and 300, a consumption of 250 costs 100 units at p[1], 100 at p[2]
        // and 50 at p[3].
        for (std::size_t j = 2; j < k; ++j)
            a = a + prodotto(s.p[j], w[j].in_double());
        const double sotto = k == 2 ? s.hi[1] : s.hi[k - 1];
        a = a + prodotto(s.p[k], (consumo - Valuta::da_double(sotto)).in_double());
    }
    // The last band is open-ended and starts the amount afresh from base. What remains after the
    // first limit and the widths of the bands in use is charged at p[6].
    if (s.lo[6] > 0 && c >= s.lo[6]) {
        a = base;
        Valuta resto = consumo - Valuta::da_double(s.hi[1]);
        for (std::size_t k = 2; k <= 5; ++k) {
            // An unused band must be skipped: with both limits 0 its computed width would still be
            // 1 and would take a unit from the remainder.
            if (!(s.lo[k] > 0)) continue;
            a = a + prodotto(s.p[k], w[k].in_double());
            resto = resto - w[k];
        }
        a = a + prodotto(s.p[6], resto.in_double());
    }
    return a;
}

// Call it after changing any of the four parts; empty ones count as 0. The fixed share is part of
// the taxable amount: 10 + 2 + 1 at 10% gives subtotal 13, VAT 1.30 and total 14.30.
void ricalcola_totali(RigaContatore& r, const ParametriAcqua& t, bool euro) {
    const Valuta sub = r.importo_consumo.value_or(Valuta()) + r.quota_fissa.value_or(Valuta()) +
                       r.accessorie_1.value_or(Valuta()) + r.accessorie_2.value_or(Valuta());
    r.subtotale = sub;
    r.iva = flag_attivo(t.iva_attiva) ? iva_acqua(sub, t.aliquota_iva, euro) : Valuta();
    r.totale = sub + *r.iva;
}

// On false no row has been changed, and `rifiuto`, when given, holds the message and the name of
// the field at fault. The fixed share is not set here, but one already in the row enters its
// totals.
bool calcola_tariffa_acqua(std::vector<RigaContatore>& righe, const ParametriAcqua& t, bool euro,
                           RifiutoTariffa* rifiuto) {
    using namespace tariffa_acqua_cpp;
    auto rifiuta_campo = [rifiuto](const char* testo, const char* campo) {
        if (rifiuto) *rifiuto = {QString::fromUtf8(testo), QString::fromLatin1(campo)};
        return rifiuta(testo);
    };
    const Scaglioni s = scaglioni(t);
    // Every condition is weighed; the first that holds names the field at fault.
    static const char* const da[] = {"", "", "text102", "text103", "text104", "text105"};
    static const char* const prezzo[] = {"",        "text121", "text122", "text123",
                                         "text124", "text125", "text126"};
    const char* scaglione = nullptr;
    // Keeps the first field reported, so the order of the calls below decides which one is named.
    auto incongruo = [&](bool vero, const char* campo) {
        if (vero && !scaglione) scaglione = campo;
    };
    incongruo(t.limite_fascia1 == 0, "text101");
    incongruo(t.prezzo_fascia1 == 0, prezzo[1]);
    for (std::size_t k = 2; k <= 5; ++k)
        if (s.lo[k] > 0) {
            // A band in use must end above its start, so a band of a single unit is refused too.
            incongruo(s.lo[k] >= s.hi[k], da[k]);
            incongruo(s.p[k] == 0, prezzo[k]);
        }
    incongruo(s.lo[6] > 0 && s.p[6] == 0, prezzo[6]);
    if (scaglione) return rifiuta_campo("Ci sono incongruenze nella tabella scaglioni", scaglione);

    const bool minimo = flag_attivo(t.consumo_minimo_attivo);
    const bool gruppo1 = flag_attivo(t.accessorie1_attive), gruppo2 = flag_attivo(t.accessorie2_attive);
    const char* percentuale = "Non è stata inserita la percentuale delle spese accessorie";
    const char* importo = "Non è stato inserito l'importo delle spese accessorie";
    const char* minimo_acc = "Non è stato inserito l'importo minimo da addebitare delle spese accessorie";
    if (minimo && t.consumo_minimo == 0)
        return rifiuta_campo("Non è stato inserito il valore del consumo minimo", "text150");
    if (gruppo1 && t.accessorie1_modo == 1.0) {
        if (t.accessorie1_valori_1 == 0) return rifiuta_campo(percentuale, "text201");
        if (t.accessorie1_valori_3 == 0) return rifiuta_campo(importo, "text203");
    }
    if (gruppo1 && flag_attivo(t.accessorie1_minimo_attivo) && t.accessorie1_valori_4 == 0)
        return rifiuta_campo(minimo_acc, "text204");
    if (gruppo2 && t.accessorie2_modo == 1.0) {
        if (t.accessorie2_valori_1 == 0) return rifiuta_campo(percentuale, "text301");
        if (t.accessorie2_valori_3 == 0) return rifiuta_campo(importo, "text303");
    }
    if (gruppo2 && flag_attivo(t.accessorie2_minimo_attivo) && t.accessorie2_valori_4 == 0)
        return rifiuta_campo(minimo_acc, "text304");
    if (flag_attivo(t.iva_attiva) && t.aliquota_iva == 0)
        return rifiuta_campo("Non è stata inserita l'aliquota iva", "text400");

    for (auto& r : righe) {
        const Valuta c = r.importo.value_or(Valuta());
        if (c == Valuta()) {
            // Priced before and no longer consuming: only its fixed share stays.
            if (r.importo_consumo.has_value()) {
                r.importo_consumo = r.accessorie_1 = r.accessorie_2 = Valuta();
                ricalcola_totali(r, t, euro);
            }
            continue;
        }
        Valuta a = importo_scaglioni(t, c);
        // The minimum replaces the band amount and is priced at the first band: 12 units with a
        // minimum of 30 at 1.50 cost 45. The accessory groups then see this raised amount but the
        // real consumption.
        if (minimo && t.consumo_minimo > 0 && c.in_double() < t.consumo_minimo)
            a = prodotto(t.prezzo_fascia1, t.consumo_minimo);
        r.importo_consumo = a;
        r.accessorie_1 = gruppo1
                             ? accessorie(c, a, t.accessorie1_modo, t.accessorie1_valori_1,
                                          t.accessorie1_valori_2, t.accessorie1_valori_3,
                                          flag_attivo(t.accessorie1_minimo_attivo), t.accessorie1_valori_4,
                                          flag_attivo(t.accessorie1_fisso_attivo), t.accessorie1_valori_5)
                             : Valuta();
        r.accessorie_2 = gruppo2
                             ? accessorie(c, a, t.accessorie2_modo, t.accessorie2_valori_1,
                                          t.accessorie2_valori_2, t.accessorie2_valori_3,
                                          flag_attivo(t.accessorie2_minimo_attivo), t.accessorie2_valori_4,
                                          flag_attivo(t.accessorie2_fisso_attivo), t.accessorie2_valori_5)
                             : Valuta();
        ricalcola_totali(r, t, euro);
    }
    return true;
}

// A unit amount of 0 leaves the rows as they are, including any share set earlier.
void inserisci_quota_fissa(std::vector<RigaContatore>& righe, const ParametriAcqua& t, bool euro) {
    if (t.importo_unitario == 0) return;
    const bool solo_consumo = flag_attivo(t.importo_unitario_attivo);
    auto consuma = [](const RigaContatore& r) { return r.importo.value_or(Valuta()) > Valuta(); };
    Valuta quota = Valuta::da_double(t.importo_unitario);
    // In mode 2 the amount is split among the rows that take part: 100 over 3 rows gives 33.33
    // each in euro, 33 otherwise. In any other mode each of them is charged the whole amount.
    if (t.modo_calcolo == 2.0) {
        int n = 0;
        for (const auto& r : righe)
            if (!solo_consumo || consuma(r)) ++n;
        quota = quota.diviso(n).arrotonda(euro ? 2 : 0);
    }
    for (auto& r : righe) {
        // The condition must match the one used for counting above, or the divided amount would go
        // to a different number of rows. Rows left out get 0, which also clears an earlier share.
        r.quota_fissa = !solo_consumo || consuma(r) ? quota : Valuta();
        ricalcola_totali(r, t, euro);
    }
}
