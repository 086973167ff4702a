#include "bollette.h"

#include <algorithm>

#include "VSPrinter.h"
#include "archivi.h"
#include "contesto.h"
#include "formato.h"
#include "stampa_report.h"
#include "utente.h"

namespace bollette_cpp {

constexpr int CAMPO = 11;

// What every bill of one print has in common, built once: thousands of bills
// then share these texts instead of holding copies of them.
struct Modello {
    QStringList testa; // from the first empty line to the two after the heading text
    QString riga_somma = QString(23, ' ') + QString(CAMPO, '-');
    QString importi; // the amounts' pattern of the currency
    QString letture = QStringLiteral("###,###,##0");
    QString accessorie_1, accessorie_2; // the groups' labels
    QStringList note;
};

// "  " + the caption + ":" padded to the 23 characters of the other labels.
QString etichetta_accessorie(const QString& nome) {
    return "  " + nome + ":" + QString(std::max<qsizetype>(0, 20 - nome.size()), ' ');
}

Modello modello(const OpzioniBollette& o, bool euro) {
    Modello m;
    m.testa << QString();
    if (o.intestazione_condominio)
        m.testa << "  " + rec_condo.descrizione << "  " + rec_condo.indirizzo << "  " + rec_condo.citta
                << "  " + rec_condo.codice_fiscale << QString() << QString();
    m.testa << "  " + o.intestazione << QString() << QString();
    m.importi = euro ? QStringLiteral("####,##0.00") : QStringLiteral("###,###,##0");
    m.accessorie_1 = etichetta_accessorie(o.nome_accessorie_1);
    m.accessorie_2 = etichetta_accessorie(o.nome_accessorie_2);
    for (const QString& nota : o.note)
        if (!nota.isEmpty()) m.note << "  " + nota;
    return m;
}

// A label followed by its value, the value ending in the field's last column.
QString voce(const QString& etichetta, const QString& valore) {
    QString riga;
    riga.reserve(etichetta.size() + std::max<qsizetype>(CAMPO, valore.size()));
    riga += etichetta;
    accoda_a_destra(riga, valore, CAMPO);
    return riga;
}

// The lines of one bill, handed one by one to `scrivi`.
template <class Scrivi>
void bolletta(const Modello& m, const RigaContatore& r, const OpzioniBollette& o, Scrivi&& scrivi) {
    auto importo = [&](const std::optional<Valuta>& v) { return formatta(v.value_or(Valuta()), m.importi); };
    auto lettura = [&](const std::optional<double>& v) { return formatta(v.value_or(0), m.letture); };
    for (const QString& t : m.testa)
        scrivi(t);
    scrivi("  Locatario: " + r.locatario);
    scrivi("  Scala:     " + r.scala);
    scrivi("  Piano:     " + r.piano);
    scrivi("  Interno:   " + r.interno);
    scrivi(QString());
    scrivi(QString());
    if (o.lettura_precedente) scrivi(voce(QStringLiteral("  Lettura precedente:  "), lettura(r.precedente)));
    if (o.lettura_attuale) scrivi(voce(QStringLiteral("  Lettura attuale:     "), lettura(r.attuale)));
    if (o.consumo) {
        scrivi(m.riga_somma);
        scrivi(voce(QStringLiteral("  Consumo:             "),
                    formatta(r.importo.value_or(Valuta()), m.letture)));
    }
    scrivi(QString());
    if (o.importo_consumo)
        scrivi(voce(QStringLiteral("  Importo consumo:     "), importo(r.importo_consumo)));
    if (o.quota_fissa) scrivi(voce(QStringLiteral("  Quota fissa:         "), importo(r.quota_fissa)));
    if (o.accessorie_1) scrivi(voce(m.accessorie_1, importo(r.accessorie_1)));
    if (o.accessorie_2) scrivi(voce(m.accessorie_2, importo(r.accessorie_2)));
    if (o.totale_importi) {
        scrivi(m.riga_somma);
        scrivi(voce(QStringLiteral("  Totale importi:      "), importo(r.subtotale)));
    }
    if (o.iva) scrivi(voce(QStringLiteral("  Iva:                 "), importo(r.iva)));
    if (o.totale) {
        scrivi(m.riga_somma);
        scrivi(voce(QStringLiteral("  Totale:              "), importo(r.totale)));
    }
    scrivi(QString());
    for (const QString& nota : m.note)
        scrivi(nota);
}

bool stampa(const std::vector<RigaContatore>& righe, const OpzioniBollette& o, bool due_per_foglio) {
    // Before the amounts are computed no row has a bill: an empty document
    // said to be printed would leave the user looking for bills never made.
    if (std::none_of(righe.begin(), righe.end(), riga_da_fatturare)) {
        beep();
        messaggio(
            QStringLiteral("Non ci sono bollette da stampare: nessuna unità ha un totale da addebitare"), 64,
            QString());
        return false;
    }
    scrivi_bollette(inizia_stampa(o.anteprima), righe, o, due_per_foglio);
    return concludi_stampa(o.anteprima);
}

} // namespace bollette_cpp

bool riga_da_fatturare(const RigaContatore& r) {
    return r.totale.value_or(Valuta()) != Valuta();
}

QStringList righe_bolletta(const RigaContatore& r, const OpzioniBollette& o, bool euro) {
    QStringList l;
    bollette_cpp::bolletta(bollette_cpp::modello(o, euro), r, o, [&](const QString& t) { l << t; });
    return l;
}

void scrivi_bollette(VSPrinter& stampa, const std::vector<RigaContatore>& righe, const OpzioniBollette& o,
                     bool due_per_foglio) {
    const bollette_cpp::Modello m = bollette_cpp::modello(o, flag_euro == VALUTA_EURO);
    int stampate = 0;
    for (const RigaContatore& r : righe) {
        if (!riga_da_fatturare(r)) continue;
        bollette_cpp::bolletta(m, r, o, [&](const QString& t) { stampa.scrivi(t); });
        ++stampate;
        // Two to a sheet: the sheet ends after every second printed bill, so
        // a unit without a bill never leaves three bills on one sheet.
        if (due_per_foglio && stampate % 2 == 1)
            for (int i = 0; i < 4; ++i)
                stampa.scrivi(QString());
        else
            stampa.azione(VSPrinter::NUOVA_PAGINA);
    }
}

bool stampa_bollette(const std::vector<RigaContatore>& righe, const OpzioniBollette& o) {
    return bollette_cpp::stampa(righe, o, false);
}

bool stampa_bollette_due_per_foglio(const std::vector<RigaContatore>& righe, const OpzioniBollette& o) {
    return bollette_cpp::stampa(righe, o, true);
}
