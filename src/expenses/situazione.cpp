/*
 * Scans the journal once, adds each movement's amount to one of three totals by its kind, and lays
 * the totals out as fixed-width text lines, money in on the left and expenses on the right. The
 * totals travel in a plain struct, so the layout step touches no archive and can run on figures
 * from elsewhere. A failed read yields no struct at all, which the last function turns into an
 * empty list.
 */
#include "situazione.h"

#include "VSPrinter.h"
#include "date.h"
#include "formato.h"
#include "giornale.h"

namespace situazione_cpp {

constexpr std::int16_t POS_SITUAZIONE = 8800;

// An amount of the statement right-aligned in 13 (zero shows), appended to the line.
void importo(QString& riga, Valuta v) {
    // Euro amounts show two decimals, amounts in the other currency none.
    const QString pattern =
        flag_euro == VALUTA_EURO ? QStringLiteral("#,###,##0.00") : QStringLiteral("#,###,###,##0");
    accoda_a_destra(riga, formatta(v, pattern), 13);
}

Valuta assoluto(Valuta v) {
    return v < Valuta() ? -v : v;
}

} // namespace situazione_cpp

std::optional<Situazione> totali_situazione() {
    Situazione s;
    apri_mc();
    // Sums in any order: the journal read once in its own, three fields of each movement.
    static const int tipo = records::posizione_campo<Movimento>("tipo"),
                     dare = records::posizione_campo<Movimento>("dare"),
                     avere = records::posizione_campo<Movimento>("avere");
    static const std::uint64_t campi = records::campi_scelti<Movimento>({"tipo", "dare", "avere"});
    // A failed open short-circuits the scan, so letto is false in both failure cases.
    const bool letto =
        stato_archivi == vmx::VMX_OK &&
        scorri_giornale_in_parte(campi, situazione_cpp::POS_SITUAZIONE, [&](const CampiDelMovimento& m, const std::string&) {
            const auto t = std::int16_t(m[tipo].numero);
            // Order matters: every kind below MOV_INCASSO counts as an expense, and a kind
            // matching no branch adds nothing.
            if (t < MOV_INCASSO)
                s.spese += Valuta::da_double(m[avere].numero);
            else if (t == MOV_INCASSO || t == MOV_INCASSO_ACCONTO)
                s.incassi += Valuta::da_double(m[dare].numero);
            else if (t == MOV_ACCREDITO_DA_RIPARTIRE || t == MOV_ACCREDITO_INDIVIDUALE)
                s.accrediti += Valuta::da_double(m[dare].numero);
        });
    // Closed before the result is tested, so the failure path releases the journal too.
    chiudi_mc();
    if (!letto) return std::nullopt;
    return s;
}

QStringList righe_situazione(const Situazione& s) {
    using situazione_cpp::importo;
    // Each side is a 21-character label plus a 13-character amount; with this gap of 7 the right
    // side starts at column 41 and its amounts at 62.
    const QString sette(7, QLatin1Char(' '));
    const QString regola = QStringLiteral("                      ------------");
    const QString margine(21, QLatin1Char(' '));
    QStringList r;
    r << QStringLiteral("                            Situazione Economica");
    r << QStringLiteral("Entrate                                  Uscite   ");
    QString l = QStringLiteral("Incassi Condomini    ");
    importo(l, s.incassi);
    l += sette + QStringLiteral("Totale Spese         ");
    importo(l, s.spese);
    r << l;
    l = QStringLiteral("Accrediti            ");
    importo(l, s.accrediti);
    r << l;
    r << regola + sette + regola;
    l = margine;
    importo(l, s.incassi + s.accrediti);
    l += sette + margine;
    importo(l, s.spese);
    r << l;
    const Valuta a = s.risultato();
    if (a > Valuta()) {
        l = QString(41, QLatin1Char(' ')) + QStringLiteral("Avanzo di gestione   ");
        importo(l, a);
        r << l << QString(41, QLatin1Char(' ')) + regola;
        l = QString(62, QLatin1Char(' '));
        // The surplus goes under the expenses so both sides balance: 1000 in and 800 out give 200,
        // and 200 + 800 = 1000.
        importo(l, a + s.spese);
        r << l;
    } else if (a < Valuta()) {
        const Valuta disavanzo = situazione_cpp::assoluto(a);
        l = QStringLiteral("Disavanzo di gestione");
        importo(l, disavanzo);
        r << l << regola;
        l = margine;
        // The deficit balances the left side instead: 600 in and 800 out give 200, and 200 + 600 =
        // 800.
        importo(l, disavanzo + s.incassi + s.accrediti);
        r << l;
    }
    return r;
}

// A journal without movements still gives the statement with zeros, so an empty list means failure
// only.
QStringList calcola_situazione() {
    const auto s = totali_situazione();
    return s ? righe_situazione(*s) : QStringList();
}
