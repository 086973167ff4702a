#include "bollette.h"

#include "VSPrinter.h"
#include "archivi.h"
#include "contesto.h"
#include "formato.h"
#include "stampa_report.h"

namespace bollette_cpp {

constexpr int CAMPO = 11;
const QString RIGA_SOMMA = QString(23, ' ') + QString(CAMPO, '-');

// A label followed by its value, the value ending in the field's last column.
QString voce(const QString& etichetta, const QString& valore) {
    QString riga = etichetta;
    accoda_a_destra(riga, valore, CAMPO);
    return riga;
}

QString lettura(const std::optional<double>& v) {
    return formatta(v.value_or(0), "###,###,##0");
}

} // namespace bollette_cpp

bool riga_da_fatturare(const RigaContatore& r) {
    return r.totale.value_or(Valuta()) != Valuta();
}

QStringList righe_bolletta(const RigaContatore& r, const OpzioniBollette& o, bool euro) {
    using namespace bollette_cpp;
    const QString importi = euro ? "####,##0.00" : "###,###,##0";
    auto importo = [&](const std::optional<Valuta>& v) { return formatta(v.value_or(Valuta()), importi); };
    // "  " + the caption + ":" padded to the 23 characters of the other labels.
    auto accessoria = [](const QString& nome) {
        return "  " + nome + ":" + QString(std::max<qsizetype>(0, 20 - nome.size()), ' ');
    };

    QStringList l;
    l << QString();
    if (o.intestazione_condominio)
        l << "  " + rec_condo.descrizione << "  " + rec_condo.indirizzo << "  " + rec_condo.citta
          << "  " + rec_condo.codice_fiscale << QString() << QString();
    l << "  " + o.intestazione << QString() << QString();
    l << "  Locatario: " + r.locatario << "  Scala:     " + r.scala << "  Piano:     " + r.piano
      << "  Interno:   " + r.interno << QString() << QString();
    if (o.lettura_precedente) l << voce("  Lettura precedente:  ", lettura(r.precedente));
    if (o.lettura_attuale) l << voce("  Lettura attuale:     ", lettura(r.attuale));
    if (o.consumo)
        l << RIGA_SOMMA
          << voce("  Consumo:             ", formatta(r.importo.value_or(Valuta()), "###,###,##0"));
    l << QString();
    if (o.importo_consumo) l << voce("  Importo consumo:     ", importo(r.importo_consumo));
    if (o.quota_fissa) l << voce("  Quota fissa:         ", importo(r.quota_fissa));
    if (o.accessorie_1) l << voce(accessoria(o.nome_accessorie_1), importo(r.accessorie_1));
    if (o.accessorie_2) l << voce(accessoria(o.nome_accessorie_2), importo(r.accessorie_2));
    if (o.totale_importi) l << RIGA_SOMMA << voce("  Totale importi:      ", importo(r.subtotale));
    if (o.iva) l << voce("  Iva:                 ", importo(r.iva));
    if (o.totale) l << RIGA_SOMMA << voce("  Totale:              ", importo(r.totale));
    l << QString();
    for (const QString& nota : o.note)
        if (!nota.isEmpty()) l << "  " + nota;
    return l;
}

void scrivi_bollette(VSPrinter& stampa, const std::vector<RigaContatore>& righe, const OpzioniBollette& o,
                     bool due_per_foglio) {
    const bool euro = flag_euro == VALUTA_EURO;
    int stampate = 0;
    for (const RigaContatore& r : righe) {
        if (!riga_da_fatturare(r)) continue;
        for (const QString& riga : righe_bolletta(r, o, euro))
            stampa.scrivi(riga);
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

namespace bollette_cpp {
bool stampa(const std::vector<RigaContatore>& righe, const OpzioniBollette& o, bool due_per_foglio) {
    scrivi_bollette(inizia_stampa(o.anteprima), righe, o, due_per_foglio);
    return concludi_stampa(o.anteprima);
}
} // namespace bollette_cpp

bool stampa_bollette(const std::vector<RigaContatore>& righe, const OpzioniBollette& o) {
    return bollette_cpp::stampa(righe, o, false);
}

bool stampa_bollette_due_per_foglio(const std::vector<RigaContatore>& righe, const OpzioniBollette& o) {
    return bollette_cpp::stampa(righe, o, true);
}
