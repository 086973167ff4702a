/*
 * Walks the withholding-tax register by date and turns it into a grid list, a yearly summary sheet
 * and printed certificates. The reports share scorri_registro, which hands each record to a
 * callback; the yearly ones stop it at the first record of another year. Sums are kept in Valuta
 * and become text or double only on output. Certificate lines are built by column, with one set of
 * column ends for rows and totals. stampa_certificati gathers the year's rows and the suppliers
 * first, then starts the print and writes one certificate per page.
 */
#include "rapporti_ritenute.h"

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "carattere_adattato.h"
#include "contesto.h"
#include "date.h"
#include "formato.h"
#include "fornitori.h"
#include "stampa_report.h"

namespace rapporti_ritenute_cpp {
// The currency is read at each call from the shared flag_euro: two decimals when it is 1, whole
// lire otherwise.
QString formato_importi() {
    return flag_euro == 1 ? "###,##0.00" : "###,###,##0";
}

// The registrations in date order from the day `da` ("yyyymmdd", or a year
// alone) while `per_ogni` answers true.
template <class F> void scorri_registro(const QString& da, F&& per_ogni) {
    // When the register does not open, the callback is never called, so the reports come out empty
    // rather than failing.
    ArchivioAperto mra(h_mra, apri_mra, chiudi_mra);
    if (!mra.ok()) return;
    QString ci, cp;
    Ritenuta r;
    // The first read positions on index 1 at `da`, the later ones step forward with an empty key.
    // per_ogni runs only after a good read, and since `r` is refilled at each step a callback must
    // copy what it wants to keep.
    for (auto st = VmxGet(h_mra, 1, 0, da, ci, cp, r); st == vmx::VMX_OK && per_ogni(cp, r);
         st = VmxGet(h_mra, 1, 2, QString(), ci, cp, r)) {
    }
    // Running off the end of the index leaves a status other than VMX_OK; it is reset so that the
    // normal end of a walk is not taken for an error later.
    stato_archivi = vmx::VMX_OK;
}

// The last column of each figure of a certificate line (counted from 1).
constexpr int FINE_IMPONIBILE = 54, FINE_ALIQUOTA = 61, FINE_RITENUTA = 73, FINE_NON_SOGGETTO = 86,
              FINE_CORRISPOSTO = 99;

// Appends a figure of a certificate line right-aligned to end at column
// `fine`, always a blank after what stands before it: the layout has none
// between the rate and the tax withheld, and a rate of 100 or an amount wider
// than its field would otherwise run into its neighbour. A figure that does
// not fit takes blanks from the line's end (one is kept) or pushes on; the
// figures after it come back to their columns where there is room.
void accoda_in_colonna(QString& riga, const QString& testo, int fine) {
    // Signed on purpose: a text longer than `fine` gives a negative start, which the tests below
    // still handle. An amount of 8 characters ending at 54 starts after 46 characters.
    const qsizetype inizio = fine - testo.size();
    // Only blanks beyond the last one are given up. A 13-character taxable amount wants to start
    // after 41 characters; the line is 42 long, so with a short description one padding blank goes
    // and the figure still ends at 54.
    while (riga.size() > inizio && riga.endsWith(QLatin1String("  ")))
        riga.chop(1);
    // Example of a push: a tax of 12 characters ending at 73 wants to start after 61, where the
    // rate ends. The line has no blank there, so one is added and the tax ends at 74; a following
    // figure of 8 characters starts after 78 and is back in its column, ending at 86.
    if (riga.size() < inizio)
        riga.resize(inizio, ' ');
    else if (!riga.endsWith(' '))
        riga += ' ';
    riga += testo;
}

void intestazione_grassetto(F1Book& b, int colonne) {
    FontCella font;
    font.nome = "ARIAL";
    font.dimensione = 10;
    font.grassetto = true;
    font.colore = Qt::black;
    b.imposta_font({1, 1, 1, colonne}, font);
}
} // namespace rapporti_ritenute_cpp

// Same order and number as the cells elenco_ritenute puts in a row; a column added to one must be
// added to the other.
QStringList intestazioni_elenco_ritenute() {
    return {"Data",        "Fornitore",    "Imp. soggetto", "%",
            "Rit.acconto", "Non soggetto", "Corrisposto",   "Causale"};
}

ElencoRitenute elenco_ritenute(const QString& dal) {
    using namespace rapporti_ritenute_cpp;
    ElencoRitenute e;
    // Held open for the whole walk, so that the lookup of each registration's supplier works on an
    // archive already open.
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    const QString importi = formato_importi();
    // Differs from formato_importi only in lire, where the last digit is optional here; it is used
    // for the amount subject alone.
    const QString imponibile = flag_euro == 1 ? "###,##0.00" : "###,###,###";
    scorri_registro(dal, [&](const QString&, const Ritenuta& r) {
        Fornitore f;
        // A supplier that cannot be read leaves an empty name, but the registration stays in the
        // list and in the total. Resetting `f` keeps a failed read from leaving anything in it.
        if (!ff.ok() || VmxGetEsatto(h_ff, 0, r.fornitore, f) != vmx::VMX_OK) f = Fornitore{};
        e.righe.push_back({aaaammgg_in_data(r.data), f.nominativo, formatta(r.imponibile, imponibile),
                           formatta(r.aliquota, "#0.00"), formatta(r.ritenuta, importi),
                           formatta(r.non_soggetto, importi), formatta(r.corrisposto, importi), r.causale});
        // The total adds the stored tax, not the formatted text, so it does not depend on the
        // pattern shown.
        e.totale += Valuta::da_double(r.ritenuta);
        return true;
    });
    return e;
}

void riempi_foglio_elenco_ritenute(F1Book& b, const QVector<QStringList>& righe) {
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c)
            b.imposta_testo(r + 1, c + 1, righe[r][c]);
    // Rows and columns of the sheet count from 1; with no rows at all the range still has to end
    // at row 1, not 0. The 8 is the number of list columns.
    b.adatta_colonne({1, 1, std::max<int>(1, righe.size()), 8});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

QVector<RiepilogoFornitore> riepilogo_ritenute(const QString& anno, const QStringList& codici) {
    using namespace rapporti_ritenute_cpp;
    QVector<RiepilogoFornitore> righe;
    // Without a year there is no starting point for the walk and no registration could match.
    if (anno.isEmpty()) return righe;
    // One pass over the year's registrations (the date index from the year on), summed by supplier.
    QMap<QString, RiepilogoFornitore> somme;
    scorri_registro(anno, [&](const QString&, const Ritenuta& r) {
        // The index is in date order, so the first date of another year ends the pass: for "2023",
        // "20231231" is summed and "20240102" stops the walk.
        if (r.data.left(4) != anno) return false;
        // The map creates a supplier's entry with zero sums at its first registration.
        RiepilogoFornitore& s = somme[r.fornitore];
        s.corrisposto += Valuta::da_double(r.corrisposto);
        s.non_soggetto += Valuta::da_double(r.non_soggetto);
        s.imponibile += Valuta::da_double(r.imponibile);
        s.ritenuta += Valuta::da_double(r.ritenuta);
        return true;
    });
    // Nothing registered in the year: the suppliers' file need not be read.
    if (somme.isEmpty()) return righe;
    const QHash<QString, Fornitore> fornitori = fornitori_per_codice();
    for (const QString& codice : codici) {
        auto it = somme.find(codice);
        // Works on the year's sum, not on single registrations. Codes without registrations are
        // skipped too, and find() is used so that asking for them adds no empty entries.
        if (it == somme.end() || it->ritenuta == Valuta()) continue;
        // A supplier deleted meanwhile keeps its sums under an empty name.
        it->fornitore = fornitori.value(codice);
        righe.push_back(*it);
    }
    return righe;
}

// Columns 1 to 9 hold personal data as text, 10 to 13 amounts as numbers; the headings, `testi`
// and `numeri` must keep the same order.
void riempi_foglio_riepilogo(F1Book& b, const QVector<RiepilogoFornitore>& righe) {
    using namespace rapporti_ritenute_cpp;
    const QStringList intestazioni = {"Codice fiscale",
                                      "Cognome Nome",
                                      "Sesso",
                                      "Data nascita",
                                      "Comune nascita",
                                      "Prov.",
                                      "Comune domicilio",
                                      "Prov.",
                                      "Indirizzo domicilio",
                                      "Lordo corrisposto",
                                      "Somme non soggette",
                                      "Imponibile",
                                      "Ritenute operate"};
    for (int c = 0; c < intestazioni.size(); ++c)
        b.imposta_testo(1, c + 1, intestazioni[c]);
    intestazione_grassetto(b, 13);
    // Incremented before each write, so the first supplier lands in row 3 and row 2 stays blank.
    // Two suppliers take rows 3 and 4 and the totals row 5; with none, zero totals stand in row 3.
    int riga = 2;
    Valuta totali[4];
    for (const RiepilogoFornitore& s : righe) {
        ++riga;
        const Fornitore& f = s.fornitore;
        // A date never filled in is stored as its empty input mask, which must not reach the
        // sheet.
        const QString nascita = f.data_nascita == "__/__/____" ? QString() : f.data_nascita;
        const QString testi[9] = {f.codice_fiscale, f.nominativo,     f.sesso,
                                  nascita,          f.comune_nascita, f.provincia_nascita,
                                  f.citta,          f.provincia,      f.indirizzo};
        for (int c = 0; c < 9; ++c)
            b.imposta_testo(riga, c + 1, testi[c]);
        // With 1000 subject, 200 not subject and 200 of tax, the gross is 1200, while the amount
        // paid would be 1000.
        const Valuta numeri[4] = {s.imponibile + s.non_soggetto, s.non_soggetto, s.imponibile, s.ritenuta};
        for (int c = 0; c < 4; ++c) {
            b.imposta_numero(riga, 10 + c, numeri[c].in_double());
            totali[c] += numeri[c];
        }
    }
    ++riga;
    for (int c = 0; c < 4; ++c)
        b.imposta_numero(riga, 10 + c, totali[c].in_double());
    b.imposta_bordi({riga, 10, riga, 13}, -1, -1, -1, 1, -1);
    // The sheet's pattern takes the point for thousands and the comma for decimals, the reverse of
    // the patterns given to formatta.
    b.imposta_formato({1, 1, riga + 1, 13}, flag_euro == 1 ? "#.##0,00" : "#.##0");
    b.adatta_colonne({1, 1, riga, 13});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

QMap<QString, QVector<RigaCertificato>> registrazioni_dell_anno(const QString& anno) {
    using namespace rapporti_ritenute_cpp;
    QMap<QString, QVector<RigaCertificato>> per_fornitore;
    // Dates are compared on their first four characters, so a year of another length could never
    // match.
    if (anno.size() != 4) return per_fornitore;
    // Index 1 from the year's first day: the registrations in date order, the year's alone.
    scorri_registro(anno, [&](const QString&, const Ritenuta& r) {
        if (r.data.left(4) != anno) return false;
        // Filled by position: the values must follow the order of the fields of RigaCertificato.
        per_fornitore[r.fornitore].push_back(
            {aaaammgg_in_data(r.data), r.causale, Valuta::da_double(r.imponibile), r.aliquota,
             Valuta::da_double(r.ritenuta), Valuta::da_double(r.non_soggetto),
             Valuta::da_double(r.corrisposto)});
        return true;
    });
    return per_fornitore;
}

QString riga_certificato(const RigaCertificato& r) {
    using namespace rapporti_ritenute_cpp;
    const QString f = formato_importi();
    // The fixed part is 10 + 1 + 30 + 1 = 42 characters. Longer texts are cut, so a long
    // description cannot shift the figures.
    QString riga = r.data.leftJustified(10, ' ', true) + " " + r.causale.leftJustified(30, ' ', true) + " ";
    accoda_in_colonna(riga, formatta(r.imponibile, f), FINE_IMPONIBILE);
    accoda_in_colonna(riga, formatta(r.aliquota, "#0.00"), FINE_ALIQUOTA);
    accoda_in_colonna(riga, formatta(r.ritenuta, f), FINE_RITENUTA);
    accoda_in_colonna(riga, formatta(r.non_soggetto, f), FINE_NON_SOGGETTO);
    accoda_in_colonna(riga, formatta(r.corrisposto, f), FINE_CORRISPOSTO);
    return riga;
}

// Rates are not additive, so their column stays empty: the tax is padded across it to the same end
// column as in the rows above.
QString riga_totali_certificato(const QVector<RigaCertificato>& righe) {
    using namespace rapporti_ritenute_cpp;
    Valuta imponibile, ritenuta, non_soggetto, corrisposto;
    for (const RigaCertificato& r : righe) {
        imponibile += r.imponibile;
        ritenuta += r.ritenuta;
        non_soggetto += r.non_soggetto;
        corrisposto += r.corrisposto;
    }
    const QString f = formato_importi();
    QString riga = "Totali";
    accoda_in_colonna(riga, formatta(imponibile, f), FINE_IMPONIBILE);
    accoda_in_colonna(riga, formatta(ritenuta, f), FINE_RITENUTA);
    accoda_in_colonna(riga, formatta(non_soggetto, f), FINE_NON_SOGGETTO);
    accoda_in_colonna(riga, formatta(corrisposto, f), FINE_CORRISPOSTO);
    return riga;
}

// Reads the condominium from the shared rec_condo, which must hold the current one before the
// call. It neither starts nor ends the document, nor changes page: stampa_certificati does that.
void scrivi_certificato(VSPrinter& s, const Fornitore& f, const QVector<RigaCertificato>& righe,
                        const QStringList& note) {
    // The 99 columns of the rows stay on one line of paper.
    adatta_dimensione_a_riga(s, QString(99, 'X'));
    s.scrivi(QString());
    s.scrivi(rec_condo.descrizione);
    s.scrivi(rec_condo.indirizzo);
    s.scrivi(rec_condo.citta);
    s.scrivi(rec_condo.codice_fiscale);
    for (int i = 0; i < 5; ++i)
        s.scrivi(QString());
    s.imposta_grassetto(true);
    s.scrivi(QString(20, ' ') + "CERTIFICAZIONE DEI COMPENSI ASSOGGETTATI A RITENUTA D'ACCONTO");
    s.imposta_grassetto(false);
    for (int i = 0; i < 3; ++i)
        s.scrivi(QString());
    const QString nascita = f.data_nascita == "__/__/____" ? QString() : f.data_nascita;
    s.scrivi("Cognome e nome:          " + f.nominativo);
    s.scrivi("Luogo e data di nascita: " + f.comune_nascita + " " + nascita);
    s.scrivi("Codice fiscale:          " + f.codice_fiscale);
    s.scrivi("Comune di residenza:     " + f.citta + "  " + f.provincia);
    s.scrivi("Indirizzo:               " + f.indirizzo);
    for (int i = 0; i < 3; ++i)
        s.scrivi(QString());
    s.imposta_grassetto(true);
    // These two headings are spaced by hand over the columns of the FINE_ constants; moving a
    // column means changing both.
    s.scrivi(
        "                                             Soggetto           Ritenuta  Non soggetto    Importo");
    s.scrivi("Data       Causale                          a ritenuta  Aliq.  effettuata  a ritenuta   "
             "corrisposto");
    s.imposta_grassetto(false);
    for (const RigaCertificato& r : righe)
        s.scrivi(riga_certificato(r));
    s.scrivi(QString(99, '-'));
    s.scrivi(riga_totali_certificato(righe));
    for (int i = 0; i < 4; ++i)
        s.scrivi(QString());
    // Five lines are written in any case: two notes are followed by three blank lines, and notes
    // past the fifth are left out.
    for (int i = 0; i < 5; ++i)
        s.scrivi(i < note.size() ? note[i] : QString());
}

bool stampa_certificati(const QStringList& codici, const QString& anno, const QStringList& note,
                        bool anteprima) {
    // One pass over the register for every certificate.
    const auto per_fornitore = registrazioni_dell_anno(anno);
    const QHash<QString, Fornitore> fornitori = fornitori_per_codice();
    // The codes with rows are picked before the print starts, so that no document is opened when
    // there is nothing to put in it.
    QStringList stampati;
    for (const QString& codice : codici)
        if (!per_fornitore.value(codice).isEmpty()) stampati << codice;
    if (stampati.isEmpty()) return false;
    VSPrinter& s = inizia_stampa(anteprima);
    for (const QString& codice : stampati) {
        // The break comes before a certificate, not after it, so the document has no blank page at
        // its start or end.
        if (codice != stampati.first()) s.azione(VSPrinter::NUOVA_PAGINA);
        // Deleted meanwhile elsewhere: the certificate carries the rows without personal data.
        scrivi_certificato(s, fornitori.value(codice), per_fornitore.value(codice), note);
    }
    return concludi_stampa(anteprima);
}
