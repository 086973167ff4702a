/*
 * Reads the journal movements of a period into a vector and turns that vector into printed pages
 * or spreadsheet rows. Both variants call giornale_del_periodo first and go on only when it
 * returned a list, so a journal that cannot be read starts neither a document nor a sheet. The
 * amount formats follow the global flag_euro, and the page heading takes its first three lines
 * from the shared record rec_condo, which has to hold the current condominium by then.
 */
#include "stampa_giornale.h"

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "date.h"
#include "formato.h"
#include "stampa_report.h"
#include "utente.h"

namespace stampa_giornale_cpp {

constexpr std::int16_t POS_GIORNALE = 8600;

// Zero gives an empty string, which riga_giornale still pads to the full 14 columns.
QString importo_14(double importo) {
    if (importo == 0) return {};
    return formatta(importo, flag_euro == VALUTA_EURO ? QStringLiteral("#,###,##0.00")
                                                      : QStringLiteral("#,###,###,###"));
}

} // namespace stampa_giornale_cpp

std::optional<std::vector<RigaGiornale>> giornale_del_periodo(const QString& dal, const QString& al) {
    std::vector<RigaGiornale> righe;
    apri_mc();
    // Positioned on the first date: the movements before the period are not read.
    const bool letto =
        stato_archivi == vmx::VMX_OK &&
        scorri_giornale(dal, stampa_giornale_cpp::POS_GIORNALE,
                        [&](const Movimento& m, const QString& chiave) {
                            // Dates are "yyyymmdd" text, so comparing strings compares days:
                            // "20240201" > "20240131". Stopping at the first later date loses
                            // nothing only because the scan runs in date order.
                            if (m.data > al) return false;
                            righe.push_back({m.data, m.descrizione, m.dare, m.avere, m.tipo, chiave});
                            return true;
                        });
    chiudi_mc();
    // A period without movements is no failure: it gives an empty list, and the output then has
    // its heading only.
    if (!letto) return std::nullopt;
    return righe;
}

QStringList intestazione_giornale() {
    return {
        rec_condo.descrizione,
        rec_condo.indirizzo,
        rec_condo.citta,
        QString(),
        QString(30, QLatin1Char(' ')) + QStringLiteral("GIORNALE DI CONTABILITA'"),
        QString(),
        QStringLiteral("Data       Descrizione                                        Dare         Avere")};
}

QString riga_giornale(const RigaGiornale& r) {
    using stampa_giornale_cpp::importo_14;
    // With a date of ten characters the description starts in column 12, and the line is 10 + 1 +
    // 41 + 14 + 14 = 80 characters wide. Changing one width means changing the heading text as
    // well.
    QString riga = aaaammgg_in_data(r.data) + QLatin1Char(' ') + r.descrizione.leftJustified(41, ' ', true);
    accoda_a_destra(riga, importo_14(r.dare), 14);
    accoda_a_destra(riga, importo_14(r.avere), 14);
    return riga;
}

void scrivi_giornale(VSPrinter& stampa, const std::vector<RigaGiornale>& righe) {
    const QStringList intestazione = intestazione_giornale();
    // Descriptions are cut to their column: no line is wider than the heading's.
    adatta_dimensione_a_righe(stampa, intestazione, righe_pagina_report());
    auto intesta = [&] {
        for (const QString& l : intestazione)
            stampa.scrivi(l);
    };
    intesta();
    // The heading just written already takes seven lines of the page.
    int contatore = 7;
    for (const RigaGiornale& r : righe)
        if (scrivi_riga_contata(stampa, riga_giornale(r), contatore, 7)) intesta();
}

bool stampa_giornale(const QString& dal, const QString& al, bool anteprima) {
    utente().clessidra(true);
    const auto righe = giornale_del_periodo(dal, al);
    // Switched off before the result is tested, so that the early return does not leave the
    // hourglass on.
    utente().clessidra(false);
    if (!righe) return false;
    scrivi_giornale(inizia_stampa(anteprima), *righe);
    return concludi_stampa(anteprima);
}

void scrivi_giornale_foglio(F1Book& b, const std::vector<RigaGiornale>& righe) {
    b.imposta_testo(1, 1, QStringLiteral("GIORNALE DI CONTABILITA'"));
    b.imposta_testo(3, 1, QStringLiteral("Data"));
    b.imposta_testo(3, 2, QStringLiteral("Descrizione"));
    b.imposta_testo(3, 3, QStringLiteral("Dare"));
    b.imposta_testo(3, 4, QStringLiteral("Avere"));
    FontCella font;
    font.nome = QStringLiteral("ARIAL");
    font.dimensione = 10;
    font.grassetto = true;
    b.imposta_font({1, 1, 3, 6}, font);
    b.imposta_allineamento({3, 3, 3, 5}, ALLINEA_DESTRA, false, ALLINEA_MEZZO);
    // The last row written: the first movement goes to row 4, and with no movements the ranges
    // below still cover the headings.
    int n = 3;
    for (const RigaGiornale& r : righe) {
        ++n;
        b.imposta_testo(n, 1, aaaammgg_in_data(r.data));
        b.imposta_testo(n, 2, r.descrizione);
        // A zero amount leaves its cell blank.
        if (r.dare != 0) b.imposta_numero(n, 3, r.dare);
        if (r.avere != 0) b.imposta_numero(n, 4, r.avere);
    }
    b.imposta_formato({1, 1, n + 1, 6},
                      flag_euro == VALUTA_EURO ? QStringLiteral("#.##0,00") : QStringLiteral("#.##0"));
    // Starts from row 2 so that the long title in row 1 does not widen the date column.
    b.adatta_colonne({2, 1, n, 6});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

bool carica_giornale_foglio(const QString& dal, const QString& al) {
    utente().clessidra(true);
    const auto righe = giornale_del_periodo(dal, al);
    // Null both when the journal was not read and when no sheet could be started; either way the
    // result is false.
    F1Book* b = righe ? inizia_foglio_report() : nullptr;
    if (b) {
        scrivi_giornale_foglio(*b, *righe);
        concludi_foglio_report();
    }
    utente().clessidra(false);
    return b != nullptr;
}
