/*
 * Lists the budget lines grouped by category or by table, with a subtotal at each change of group
 * and a grand total, either on the printer or in a sheet. Rows are read from the budget archive,
 * completed with their category and table description, then sorted; the layouts find groups only
 * by comparing neighbouring rows, so the sort must match the layout chosen. A
 * SchemaStampaPreventivo supplies the texts, the field shown as detail and whether items get
 * subtotals. stampa_bilancio_preventivo runs the whole path, while the other public functions let
 * a caller enter it with its own rows or schema. Printer and sheet layouts are separate functions
 * with the same group logic, to be kept in step.
 */
#include "stampa_preventivo.h"

#include <cmath>

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "carattere_adattato.h"
#include "date.h"
#include "formato.h"
#include "ordinades.h"
#include "righe_preventivo.h"
#include "stampa_report.h"
#include "utente.h"

namespace stampa_preventivo_cpp {
enum class OrdineStampa { Categoria, Tabella };

// Returns nullopt only after telling the user that there is no budget, so callers need no message
// of their own. The global records rec_spe and rec_tab serve as buffers for the lookups, and
// whatever they held before is lost.
std::optional<std::vector<RigaStampaPreventivo>> carica_stampa(OrdineStampa ordine) {
    apri_bp();
    const std::vector<RigaPreventivo> righe = leggi_righe_preventivo(h_bp, MASSIMO_RIGHE_PREVENTIVO);
    chiudi_bp();
    stato_archivi = 0;
    if (righe.empty()) {
        beep();
        messaggio("Nessun bilancio preventivo registrato", 48, QString());
        return std::nullopt;
    }
    std::vector<RigaStampaPreventivo> v;
    v.reserve(righe.size());
    for (const RigaPreventivo& r : righe) {
        RigaStampaPreventivo s;
        s.descrizione = r.descrizione;
        s.importo = r.importo;
        s.voce = r.voce;
        v.push_back(s);
    }
    // This has to precede the sort, whose first key, category or table description, is filled in
    // here.
    completa_righe_stampa(v, rec_spe, rec_tab);
    ordina_righe_stampa(v, ordine == OrdineStampa::Categoria, &RigaStampaPreventivo::descrizione);
    return v;
}

// Stands in for the neighbour missing at either end of the list, so the layouts need no special
// case for the first and last row. A first row whose group is blank equals it and therefore gets
// no heading. It lives as long as the program, which keeps the references returned below valid.
const RigaStampaPreventivo riga_vuota{};

// The row before and after k; the rows before the first and after the last are empty.
const RigaStampaPreventivo& riga_precedente(const std::vector<RigaStampaPreventivo>& v, std::size_t k) {
    return k == 0 ? riga_vuota : v[k - 1];
}
const RigaStampaPreventivo& riga_seguente(const std::vector<RigaStampaPreventivo>& v, std::size_t k) {
    // Written as k + 1 < size so that an empty list cannot wrap the unsigned size below zero.
    return k + 1 < v.size() ? v[k + 1] : riga_vuota;
}

// A negative count gives no spaces, which covers texts longer than the column they are padded to.
QString spazi(int n) {
    return QString(std::max(0, n), QChar(' '));
}

// `testo` followed by the amount in a 12-character field ending at column lunghezza + 12.
QString con_importo(const QString& testo, int lunghezza, double importo) {
    // With lunghezza 31, a text of 8 characters gets 23 spaces, and the amount is right-aligned in
    // columns 32 to 43.
    QString r = testo + spazi(lunghezza - int(testo.size()));
    accoda_a_destra(r, testo_importo_stampa(importo), 12);
    return r;
}

// Writes the report's lines and breaks its pages. Construction already fits the type size and
// writes the first page's head, so it must come before any other output; after that the layouts
// call controlla once per budget row. It keeps a reference to the printer, which must outlive it.
class Pagine {
public:
    Pagine(VSPrinter& s, const SchemaStampaPreventivo& schema, const std::vector<RigaStampaPreventivo>& righe)
        : s_(s), intestazione_(riga_intestazione_preventivo(schema.intestazione)) {
        // Gathers the lines the report can contain so that one size is chosen before the first is
        // written. The total is measured with an amount of 0 because the padded field, not the
        // figure, sets the width. A new kind of wide line in a layout should be added here too.
        QStringList larghe = {rec_condo.descrizione,
                              rec_condo.indirizzo,
                              rec_condo.citta,
                              intestazione_,
                              spazi(32) + "------------  ------------",
                              con_importo(schema.etichetta_totale, 45, 0)};
        if (schema.riga_periodo) larghe << *schema.riga_periodo;
        for (const auto& r : righe)
            larghe << r.categoria << r.voce << r.tabella
                   << con_importo(" " + r.*schema.dettaglio, 31, r.importo);
        adatta_dimensione_a_righe(s_, larghe, righe_pagina_report());
        indirizzo();
        if (schema.riga_periodo) {
            s_.scrivi(*schema.riga_periodo);
            s_.scrivi(QString());
        }
        grassetto(intestazione_);
        s_.scrivi(QString());
        contatore_ = schema.contatore_iniziale;
    }
    // Does not touch contatore_, so headings and totals in bold add nothing to the page count.
    void grassetto(const QString& testo) {
        s_.imposta_grassetto(true);
        s_.scrivi(testo);
        s_.imposta_grassetto(false);
    }
    // conta is what the row adds to the page count, not the number of lines written: a detail row
    // adds 1, while a subtotal block writes three lines and adds 2 with its last.
    void riga(const QString& testo, int conta = 0) {
        s_.scrivi(testo);
        contatore_ += conta;
    }
    // The count of the body lines against righe_stampa, after each row.
    void controlla() {
        // With righe_stampa at 60, the page changes when the count reaches 61; starting again from
        // 7, that takes 54 detail rows without subtotals.
        if (contatore_ <= righe_stampa) return;
        s_.nuova_pagina();
        indirizzo();
        s_.scrivi(intestazione_);
        s_.scrivi(QString());
        contatore_ = 7;
    }

private:
    void indirizzo() {
        s_.scrivi(rec_condo.descrizione);
        s_.scrivi(rec_condo.indirizzo);
        s_.scrivi(rec_condo.citta);
        s_.scrivi(QString());
    }

    VSPrinter& s_;
    QString intestazione_;
    int contatore_ = 7;
};

// r is the grand total's row and colonne_totale the last column to make bold there: 3 by category,
// 2 by table. Column fitting skips row 1, so the title does not widen the first column.
void chiudi_foglio_preventivo(F1Book& f, int r, int colonne_totale) {
    f.imposta_font({r, 1, r, colonne_totale}, font_titolo_foglio());
    f.imposta_font({1, 1, 1, 1}, font_titolo_foglio());
    f.imposta_formato({1, 1, r + 1, 4}, formato_foglio_preventivo());
    f.adatta_colonne({2, 1, r, 3});
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}

void bordo_alto(F1Book& f, int r, int c) {
    f.imposta_bordi({r, c, r, c}, -1, -1, -1, 2, -1);
}

// Keeps three running totals, each reset at its own level. Take one category with item X at 100
// and 50 and item Y at 30: X closes with 150, then the category closes with 30 for Y and 180
// beside it, and the grand total carries on.
void stampa_categorie(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                      const SchemaStampaPreventivo& schema) {
    Pagine p(stampa, schema, righe);
    double totale_voce = 0, totale_gruppo = 0, totale_generale = 0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& r = righe[k];
        const auto& prima = riga_precedente(righe, k);
        const auto& dopo = riga_seguente(righe, k);
        if (r.categoria != prima.categoria) {
            p.grassetto(r.categoria);
            p.riga(QString());
        }
        if (schema.subtotali_voce && r.voce != prima.voce) p.grassetto(r.voce);
        p.riga(con_importo(" " + r.*schema.dettaglio, 31, r.importo), 1);
        totale_voce += r.importo;
        totale_gruppo += r.importo;
        totale_generale += r.importo;
        // The last item of a category is left out here because the category block below prints its
        // total next to the category's. Without item subtotals totale_voce is reset only there, so
        // both figures come out equal, 180 and 180 in the example above.
        if (schema.subtotali_voce && r.voce != dopo.voce && r.categoria == dopo.categoria) {
            p.riga(spazi(32) + "------------");
            p.riga(con_importo(QString(), 31, totale_voce));
            p.riga(QString(), 2);
            totale_voce = 0;
        }
        if (r.categoria != dopo.categoria) {
            p.riga(spazi(32) + "------------  ------------");
            QString totali = con_importo(QString(), 31, totale_voce) + "  ";
            accoda_a_destra(totali, testo_importo_stampa(totale_gruppo), 12);
            p.riga(totali);
            p.riga(QString(), 2);
            totale_voce = totale_gruppo = 0;
        }
        // Checked only after the row's subtotals are out, so a page never breaks between a row and
        // the subtotal that closes it. The grand total may therefore land on a fresh page.
        p.controlla();
    }
    p.grassetto(con_importo(schema.etichetta_totale, 45, totale_generale));
}

// The same scheme with a single level: one total per table, printed under the amounts, and a grand
// total in that same column instead of further right.
void stampa_tabelle(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                    const SchemaStampaPreventivo& schema) {
    Pagine p(stampa, schema, righe);
    double totale_gruppo = 0, totale_generale = 0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& r = righe[k];
        if (r.tabella != riga_precedente(righe, k).tabella) {
            p.grassetto(r.tabella);
            p.riga(QString());
        }
        p.riga(con_importo(r.*schema.dettaglio, 31, r.importo), 1);
        totale_gruppo += r.importo;
        totale_generale += r.importo;
        if (r.tabella != riga_seguente(righe, k).tabella) {
            p.riga(spazi(32) + "------------");
            p.riga(con_importo(QString(), 31, totale_gruppo));
            p.riga(QString(), 2);
            totale_gruppo = 0;
        }
        p.controlla();
    }
    p.grassetto(con_importo(schema.etichetta_totale, 31, totale_generale));
}

// The title rows; the row the groups start below.
int scrivi_titoli_foglio(F1Book& f, const SchemaStampaPreventivo& schema) {
    int r = 0;
    for (const QString& t : schema.titoli_foglio)
        f.imposta_testo(++r, 1, t);
    // The row returned is left empty, since the groups advance before writing: with one title this
    // gives 2, and the first heading goes in row 3.
    return r + 1;
}

// Amounts and item totals go in column 2, category and grand totals in column 3. r is the last row
// used, and the extra step after each subtotal leaves a blank row. With one title and item
// subtotals on, the example of stampa_categorie puts the category in row 3, X in 4, its amounts in
// 5 and 6, 150 in 7, Y in 9, its amount in 10, the category's totals in 11 and the grand total in
// 13.
void foglio_categorie(F1Book& f, const std::vector<RigaStampaPreventivo>& righe,
                      const SchemaStampaPreventivo& schema) {
    int r = scrivi_titoli_foglio(f, schema);
    double totale_voce = 0, totale_gruppo = 0, totale_generale = 0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& x = righe[k];
        const auto& prima = riga_precedente(righe, k);
        const auto& dopo = riga_seguente(righe, k);
        if (x.categoria != prima.categoria) {
            ++r;
            f.imposta_testo(r, 1, x.categoria);
            f.imposta_font({r, 1, r, 1}, font_titolo_foglio());
        }
        if (schema.subtotali_voce && x.voce != prima.voce) f.imposta_testo(++r, 1, x.voce);
        ++r;
        f.imposta_testo(r, 1, x.*schema.dettaglio);
        f.imposta_numero(r, 2, x.importo);
        totale_voce += x.importo;
        totale_gruppo += x.importo;
        totale_generale += x.importo;
        // As on the printer, the last item of a category waits for the block below, which writes
        // both totals on one row.
        if (schema.subtotali_voce && x.voce != dopo.voce && x.categoria == dopo.categoria) {
            ++r;
            f.imposta_numero(r, 2, totale_voce);
            bordo_alto(f, r, 2);
            totale_voce = 0;
            ++r;
        }
        if (x.categoria != dopo.categoria) {
            ++r;
            f.imposta_numero(r, 2, totale_voce);
            f.imposta_numero(r, 3, totale_gruppo);
            bordo_alto(f, r, 2);
            bordo_alto(f, r, 3);
            totale_voce = totale_gruppo = 0;
            ++r;
        }
    }
    ++r;
    f.imposta_numero(r, 3, totale_generale);
    bordo_alto(f, r, 3);
    f.imposta_testo(r, 1, QStringLiteral("Totale"));
    chiudi_foglio_preventivo(f, r, 3);
}

// Table totals and the grand total share column 2 with the amounts, so the closing call makes only
// two columns bold.
void foglio_tabelle(F1Book& f, const std::vector<RigaStampaPreventivo>& righe,
                    const SchemaStampaPreventivo& schema) {
    int r = scrivi_titoli_foglio(f, schema);
    double totale_gruppo = 0, totale_generale = 0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& x = righe[k];
        if (x.tabella != riga_precedente(righe, k).tabella) {
            ++r;
            f.imposta_testo(r, 1, x.tabella);
            f.imposta_font({r, 1, r, 1}, font_titolo_foglio());
        }
        ++r;
        f.imposta_testo(r, 1, x.*schema.dettaglio);
        f.imposta_numero(r, 2, x.importo);
        totale_gruppo += x.importo;
        totale_generale += x.importo;
        if (x.tabella != riga_seguente(righe, k).tabella) {
            ++r;
            f.imposta_numero(r, 2, totale_gruppo);
            bordo_alto(f, r, 2);
            totale_gruppo = 0;
            ++r;
        }
    }
    ++r;
    f.imposta_numero(r, 2, totale_generale);
    bordo_alto(f, r, 2);
    f.imposta_testo(r, 1, QStringLiteral("Totale"));
    chiudi_foglio_preventivo(f, r, 2);
}
} // namespace stampa_preventivo_cpp

using namespace stampa_preventivo_cpp;

// The flag is ignored, as both groupings use the same texts; it is there so that the function can
// be called like the other schema builders. Members not set here keep their defaults.
SchemaStampaPreventivo schema_preventivo(const QString& intestazione, bool) {
    SchemaStampaPreventivo s;
    s.intestazione = intestazione;
    s.titoli_foglio = {rec_condo.descrizione + "   " + intestazione};
    return s;
}

std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_categoria() {
    return carica_stampa(OrdineStampa::Categoria);
}

std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_tabella() {
    return carica_stampa(OrdineStampa::Tabella);
}

// The stored dates run year, month, day, and are turned to day, month, year before being
// formatted.
QString intestazione_preventivo(const Gestione& g) {
    return "Bilancio preventivo dal " + ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(g.data_inizio)) + " al " +
           ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(g.data_fine));
}

// Centres the text on a line of 80 columns. The length is taken without outer blanks, but the text
// is written as given; beyond 80 characters the count is negative and no spaces are added.
QString riga_intestazione_preventivo(const QString& testo) {
    // 40 − L/2 to the nearest whole number, halves to the even one.
    const double n = 40.0 - double(testo.trimmed().size()) / 2.0;
    const double giu = std::floor(n);
    // A text of 21 characters gives 29.5 and becomes 30, one of 23 gives 28.5 and becomes 28; 20
    // characters give exactly 30.
    double scelto = n - giu > 0.5   ? giu + 1
                    : n - giu < 0.5 ? giu
                                    : (std::fmod(giu, 2.0) == 0 ? giu : giu + 1);
    return spazi(int(scelto)) + testo;
}

QString testo_importo_stampa(double importo) {
    return formatta(importo,
                    flag_euro == VALUTA_EURO ? QStringLiteral("####,##0.00") : QStringLiteral("###,###,##0"));
}

FontCella font_titolo_foglio() {
    FontCella f;
    f.nome = QStringLiteral("ARIAL");
    f.dimensione = 10;
    f.grassetto = true;
    return f;
}

// Here the point separates thousands and the comma decimals, the reverse of the pattern in
// testo_importo_stampa, so the two strings cannot be swapped.
QString formato_foglio_preventivo() {
    return flag_euro == VALUTA_EURO ? QStringLiteral("#.##0,00") : QStringLiteral("#.##0");
}

// Fills categoria and tabella of each row from the item's record and the table it names. The
// caller lends the two records used as buffers, and they do not come back as they were. A failed
// lookup is reported for each row concerned and the row stays in the list, so the totals still
// include its amount.
void completa_righe_stampa(std::vector<RigaStampaPreventivo>& righe, VoceSpesa& spesa, Tabella& tabella) {
    apri_spe();
    apri_tab();
    for (RigaStampaPreventivo& s : righe) {
        if (VmxGetEsatto(h_spe, 0, s.voce, spesa) != vmx::VMX_OK) {
            // Listed with blank category and table: no other item's data stands for it.
            beep();
            messaggio("La spesa " + s.voce + " non risulta più registrata", 48, "Errore");
            continue;
        }
        s.categoria = spesa.categoria;
        // An item without a table (0) names none: "000" is no table's key.
        const QString chiave = QStringLiteral("%1").arg(spesa.tabella, 3, 10, QChar('0'));
        // Keys have three digits: table 7 is sought as "007". If it is not found the row keeps the
        // category already set and only the table description stays blank.
        if (VmxGetEsatto(h_tab, 0, chiave, tabella) == vmx::VMX_OK) {
            s.tabella = tabella.descrizione;
        } else {
            beep();
            messaggio("Una tabella non risulta più registrata", 48, "Errore");
        }
    }
    chiudi_tab();
    chiudi_spe();
    stato_archivi = 0;
}

// The group field comes first in the key, which puts the rows of a group side by side as the
// layouts need. per_categoria must be the same value later given to the printing or sheet
// function; otherwise groups would break up and repeat their headings.
void ordina_righe_stampa(std::vector<RigaStampaPreventivo>& righe, bool per_categoria,
                         QString RigaStampaPreventivo::*dettaglio) {
    if (per_categoria)
        ordinades(righe, [dettaglio](const RigaStampaPreventivo& r) {
            return QStringList{r.categoria, r.voce, r.*dettaglio};
        });
    else
        ordinades(righe, [dettaglio](const RigaStampaPreventivo& r) {
            return QStringList{r.tabella, r.*dettaglio};
        });
}

void stampa_righe_preventivo(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                             bool per_categoria, const SchemaStampaPreventivo& schema) {
    if (per_categoria)
        stampa_categorie(stampa, righe, schema);
    else
        stampa_tabelle(stampa, righe, schema);
}

void foglio_righe_preventivo(F1Book& foglio, const std::vector<RigaStampaPreventivo>& righe,
                             bool per_categoria, const SchemaStampaPreventivo& schema) {
    if (per_categoria)
        foglio_categorie(foglio, righe, schema);
    else
        foglio_tabelle(foglio, righe, schema);
}

// The sheet takes precedence: when foglio is set, anteprima is not looked at. If no sheet can be
// started nothing is filled in, but the hourglass is still switched off. On the printer side, the
// start and the end must receive the same anteprima.
void produci_stampa_preventivo(const std::vector<RigaStampaPreventivo>& righe, bool per_categoria,
                               bool anteprima, bool foglio, const SchemaStampaPreventivo& schema) {
    if (foglio) {
        utente().clessidra(true);
        if (F1Book* f = inizia_foglio_report()) {
            foglio_righe_preventivo(*f, righe, per_categoria, schema);
            concludi_foglio_report();
        }
        utente().clessidra(false);
        return;
    }
    VSPrinter& stampa = inizia_stampa(anteprima);
    stampa_righe_preventivo(stampa, righe, per_categoria, schema);
    concludi_stampa(anteprima);
}

// This and the three functions below take the builder of the schema, not the schema itself, and
// call it with the grouping they lay out. The rows must already be completed and sorted for that
// grouping.
void stampa_per_categoria(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                          const QString& intestazione, SchemaBilancio schema) {
    stampa_categorie(stampa, righe, schema(intestazione, true));
}

void stampa_per_tabella(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                        const QString& intestazione, SchemaBilancio schema) {
    stampa_tabelle(stampa, righe, schema(intestazione, false));
}

void foglio_per_categoria(F1Book& f, const std::vector<RigaStampaPreventivo>& righe,
                          const QString& intestazione, SchemaBilancio schema) {
    foglio_categorie(f, righe, schema(intestazione, true));
}

void foglio_per_tabella(F1Book& f, const std::vector<RigaStampaPreventivo>& righe,
                        const QString& intestazione, SchemaBilancio schema) {
    foglio_tabelle(f, righe, schema(intestazione, false));
}

void stampa_bilancio_preventivo(bool per_categoria, bool anteprima, bool foglio,
                                const QString& intestazione) {
    // Tested before the load so that nothing is read or sorted when there is no budget;
    // carica_stampa repeats the test on the rows it actually reads.
    if (!preventivo_registrato()) {
        beep();
        messaggio("Nessun bilancio preventivo registrato", 48, QString());
        return;
    }
    utente().clessidra(true);
    const auto righe = per_categoria ? carica_righe_per_categoria() : carica_righe_per_tabella();
    utente().clessidra(false);
    // The user has already had the message from the load, so the run ends silently.
    if (!righe) return;
    produci_stampa_preventivo(*righe, per_categoria, anteprima, foglio,
                              schema_preventivo(intestazione, per_categoria));
}
