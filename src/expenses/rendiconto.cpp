/*
 * Builds the expense statements by item, by table or in detail, and lays them out on the printer
 * or in a sheet. The loaders turn items and journal movements into rows of one common shape, whose
 * fields hold different things in the detailed statement. The table and detailed rows are then
 * sorted, while the item rows keep the order of the index they were read through. percorri walks
 * the finished rows once and decides where groups, rows and subtotals fall; stampa_righe and
 * foglio_righe supply the callbacks that write them. A failed load travels up as nullopt, and no
 * output is started.
 */
#include "rendiconto.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "date.h"
#include "formato.h"
#include "giornale.h"
#include "lettura.h"
#include "ordinades.h"
#include "stampa_report.h"
#include "utente.h"

namespace rendiconto_cpp {

// Position codes handed to the error report, so that a failed read can be traced to its place.
constexpr std::int16_t POS_VOCI = 8700;
constexpr std::int16_t POS_GIORNALE = 8701;
constexpr std::int16_t POS_TABELLE = 8702;
constexpr std::int16_t POS_FORNITORI = 8703;

// The same test carica_spese applies to the journal: a kind below MOV_INCASSO with an amount in
// `avere`. The two must agree, or the statements and the expense list would cover different
// movements.
bool spesa(const Movimento& m) {
    return m.tipo < MOV_INCASSO && m.avere != 0;
}

// The items of kinds 0 and 1 in the order of index `indice`, f(item) for each.
template <class F> bool leggi_voci(int indice, F&& f) {
    VoceSpesa buffer;
    const std::int16_t st = scorri_archivio(h_spe, indice, buffer, [&](const VoceSpesa& v, const QString&) {
        // Items of kind VOCE_ACCREDITO and above are skipped here, so they get no row and the
        // expenses naming them are not summed.
        if (v.tipo < VOCE_ACCREDITO) f(v);
    });
    // The scan ends with VMX_NON_TROVATO when the items are finished; any other status is reported
    // and makes the caller drop its rows.
    if (st != vmx::VMX_NON_TROVATO) {
        errore_archivi(5, 11, POS_VOCI);
        return false;
    }
    stato_archivi = vmx::VMX_OK;
    return true;
}

// Adds every expense of the journal to its item's row, found by name.
bool somma_spese(RigheRendiconto& righe) {
    QHash<QString, std::size_t> riga_voce;
    // The map keeps row numbers, so all rows must be present, and none moved, until the sum is
    // done. If two items bear the same name, the later row replaces the earlier one in the map and
    // receives the expenses.
    for (std::size_t i = 0; i < righe.size(); ++i)
        riga_voce.insert(righe[i].etichetta, i);
    return scorri_giornale(QString(), POS_GIORNALE, [&](const Movimento& m, const QString&) {
        if (!spesa(m)) return;
        const auto it = riga_voce.constFind(m.voce);
        // A movement whose item is not among the rows is added to none of them, and so does not
        // enter the total either.
        if (it != riga_voce.cend()) righe[*it].importo += Valuta::da_double(m.avere);
    });
}

// Opens the files named, closes them at the end of the scope.
class Archivi {
public:
    using Coppia = std::pair<void (*)(), void (*)()>;
    explicit Archivi(std::initializer_list<Coppia> file) : file_(file) {
        for (const auto& f : file_) {
            f.first();
            // One failure keeps ok_ false for good, but the remaining files are still tried.
            ok_ = ok_ && stato_archivi == vmx::VMX_OK;
        }
    }
    ~Archivi() {
        // Closed in the reverse order of opening.
        for (auto it = file_.rbegin(); it != file_.rend(); ++it)
            it->second();
        // Whatever status the reads or closes left is cleared, so an error has to be reported
        // before the scope ends.
        stato_archivi = vmx::VMX_OK;
    }
    bool aperti() const { return ok_; }

private:
    std::vector<Coppia> file_;
    bool ok_ = true;
};

// The 12-character amount field: flush right, a longer figure whole.
void campo_12(QString& riga, Valuta v) {
    accoda_a_destra(
        riga,
        formatta(v, flag_euro == VALUTA_EURO ? QStringLiteral("####,##0.00") : QStringLiteral("###,###,##0")),
        12);
}

QString formato_foglio() {
    return flag_euro == VALUTA_EURO ? QStringLiteral("#.##0,00") : QStringLiteral("#.##0");
}

FontCella grassetto() {
    FontCella f;
    f.nome = QStringLiteral("ARIAL");
    f.dimensione = 10;
    f.grassetto = true;
    return f;
}

// How a layout groups its rows: by group, the table layouts writing a group
// line before every group, the item layouts before the first written row of
// a group (compared with the last written row), the detailed one by item.
enum class Raggruppa { PerVoce, PerTabella, Dettagliato };

// Walks the rows as every layout does, telling the layout what to write:
// `gruppo(text)` a group line, `riga(row)` a written row, `subtotale(value)`
// a group's subtotal, `dopo()` after each row of the list.
template <class G, class R, class S, class D>
Valuta percorri(const RigheRendiconto& righe, Raggruppa modo, G&& gruppo, R&& riga, S&& subtotale, D&& dopo) {
    auto chiave = [modo](const RigaRendiconto& r) -> const QString& {
        // In the detailed layout the group is the item's name, because there `gruppo` holds the
        // movement's date.
        return modo == Raggruppa::Dettagliato ? r.etichetta : r.gruppo;
    };
    Valuta parziale, totale;
    QString ultimo_scritto; // the empty group before the first row
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaRendiconto& r = righe[i];
        const QString precedente = i ? chiave(righe[i - 1]) : QString();
        if (modo == Raggruppa::PerTabella && chiave(r) != precedente) gruppo(r.gruppo);
        if (r.importo != Valuta()) {
            // Compared with the last written row and not with the row before, so that a group
            // opening with zero rows still gets its line at the first amount.
            if (modo == Raggruppa::PerVoce && r.gruppo != ultimo_scritto) gruppo(r.gruppo);
            if (modo == Raggruppa::Dettagliato && r.etichetta != precedente) gruppo(r.etichetta);
            ultimo_scritto = chiave(r);
            riga(r);
            parziale += r.importo;
            totale += r.importo;
        }
        const QString successivo = i + 1 < righe.size() ? chiave(righe[i + 1]) : QString();
        // The last row is compared with an empty key, which closes its group. A zero partial sum
        // writes no subtotal and needs no reset.
        if (chiave(r) != successivo && parziale != Valuta()) {
            subtotale(parziale);
            parziale = Valuta();
        }
        // Runs after a possible subtotal, and also for rows that were not written.
        dopo();
    }
    return totale;
}

void stampa_righe(VSPrinter& stampa, const RigheRendiconto& righe, const QString& intestazione,
                  Raggruppa modo) {
    const QStringList testa = {rec_condo.descrizione,
                               rec_condo.indirizzo,
                               rec_condo.citta,
                               QString(),
                               titolo_centrato(intestazione),
                               QString()};
    auto intesta = [&] {
        for (const QString& l : testa)
            stampa.scrivi(l);
    };
    auto in_grassetto = [&](const QString& testo) {
        stampa.imposta_grassetto(true);
        stampa.scrivi(testo);
        stampa.imposta_grassetto(false);
    };
    // Collects the heading, the groups and the item lines, so that the type size can be fitted to
    // the real text before the first line is printed. Zero rows are measured too, although they
    // are not printed.
    QStringList larghe = testa;
    for (const RigaRendiconto& r : righe) {
        QString l = r.etichetta.leftJustified(31);
        campo_12(l, r.importo);
        larghe << r.gruppo << l;
    }
    adatta_dimensione_a_righe(stampa, larghe, righe_pagina_report());
    intesta();
    int contatore = 7;
    const Valuta totale = percorri(
        righe, modo, in_grassetto,
        [&](const RigaRendiconto& r) {
            // The label takes 31 characters and the amount 12. leftJustified does not cut a longer
            // label, which then pushes its amount to the right.
            QString l = r.etichetta.leftJustified(31);
            campo_12(l, r.importo);
            stampa.scrivi(l);
            ++contatore;
        },
        [&](Valuta parziale) {
            stampa.scrivi(QString(32, QLatin1Char(' ')) + QString(12, QLatin1Char('-')));
            QString l(31, QLatin1Char(' '));
            campo_12(l, parziale);
            stampa.scrivi(l);
            stampa.scrivi(QString());
            contatore += 2;
        },
        [&] {
            // The page is changed between rows and not inside the subtotal callback, so a group's
            // last row and its subtotal stay together.
            if (contatore <= righe_stampa) return;
            stampa.azione(VSPrinter::NUOVA_PAGINA);
            intesta();
            contatore = 7;
        });
    // "Totale" is 6 characters and the spaces 25, which makes the same 31 as a label and puts the
    // figure under the amounts.
    QString l = QStringLiteral("Totale") + QString(25, QLatin1Char(' '));
    campo_12(l, totale);
    in_grassetto(l);
}

void foglio_righe(F1Book& b, const RigheRendiconto& righe, const QString& intestazione, Raggruppa modo) {
    const FontCella font = grassetto();
    // Each supplier's name read once.
    QHash<QString, QString> fornitori;
    auto nome_fornitore = [&](const QString& codice) {
        const auto it = fornitori.constFind(codice);
        if (it != fornitori.cend()) return *it;
        Fornitore f;
        // An empty code is not looked up. A supplier that is not found gives an empty name, which
        // is remembered as well, so the same code is not searched twice.
        const QString nome =
            !codice.isEmpty() && VmxGetEsatto(h_ff, 0, codice, f) == vmx::VMX_OK ? f.nominativo : QString();
        // A missing supplier is no error for the statement, so its status must not remain behind.
        stato_archivi = vmx::VMX_OK;
        fornitori.insert(codice, nome);
        return nome;
    };
    b.imposta_testo(1, 1, intestazione);
    // r is the last row used, and each callback advances it before writing. The first line
    // therefore lands in row 3, leaving row 2 empty under the title.
    int r = 2;
    const Valuta totale = percorri(
        righe, modo,
        [&](const QString& gruppo) {
            ++r;
            b.imposta_testo(r, 1, gruppo);
            b.imposta_font({r, 1, r, 1}, font);
        },
        [&](const RigaRendiconto& x) {
            ++r;
            if (modo == Raggruppa::Dettagliato) {
                // For a movement `testo` is its description, `gruppo` its date and `codice` its
                // supplier; the item's name is already in the group line.
                b.imposta_testo(r, 1, x.testo);
                b.imposta_numero(r, 2, x.importo.in_double());
                b.imposta_testo(r, 3, aaaammgg_in_data(x.gruppo));
                b.imposta_testo(r, 4, nome_fornitore(x.codice));
            } else {
                b.imposta_testo(r, 1, x.etichetta);
                b.imposta_numero(r, 2, x.importo.in_double());
            }
        },
        [&](Valuta parziale) {
            ++r;
            b.imposta_numero(r, 2, parziale.in_double());
            b.imposta_bordi({r, 2, r, 2}, -1, -1, -1, 2, -1);
            // Leaves an empty row after the subtotal. With the group in row 3 and two items in
            // rows 4 and 5, the subtotal is in row 6 and the next group starts in row 8.
            ++r;
        },
        [] {});
    ++r;
    b.imposta_testo(r, 1, QStringLiteral("Totale"));
    b.imposta_numero(r, 2, totale.in_double());
    b.imposta_bordi({r, 2, r, 2}, -1, -1, -1, 2, -1);
    b.imposta_font({r, 1, r, 2}, font);
    b.imposta_font({1, 1, 1, 1}, font);
    b.imposta_formato({1, 1, r + 1, 4}, formato_foglio());
    // Starting from row 2 keeps a long title from widening the first column.
    b.adatta_colonne({2, 1, r, modo == Raggruppa::Dettagliato ? 5 : 3});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

// The rows of a statement, loaded and sorted.
std::optional<RigheRendiconto> carica(TipoRendiconto tipo) {
    switch (tipo) {
    case TipoRendiconto::PerVoce:
        // Not sorted here: the rows already come in the order of the item index they were read
        // through.
        return carica_voci_per_categoria();
    case TipoRendiconto::PerTabella: {
        auto righe = carica_voci_per_tabella();
        // percorri needs the rows of one table side by side, and the loader gives them in the
        // order of the items.
        if (righe) ordina_per_tabella(*righe);
        return righe;
    }
    case TipoRendiconto::Dettagliato: {
        auto righe = carica_movimenti_spesa();
        if (righe) ordina_per_voce(*righe);
        return righe;
    }
    }
    return std::nullopt;
}

} // namespace rendiconto_cpp

std::optional<RigheRendiconto> carica_voci_per_categoria() {
    using namespace rendiconto_cpp;
    RigheRendiconto righe;
    Archivi archivi({{apri_mc, chiudi_mc}, {apri_spe, chiudi_spe}});
    if (!archivi.aperti()) return std::nullopt;
    // Rows start with an amount of zero and are filled in by somma_spese, so an item without
    // expenses stays in the list and the layouts decide whether it shows.
    if (!leggi_voci(3, [&](const VoceSpesa& v) {
            righe.push_back({v.categoria, v.descrizione, {}, {}, {}});
        }))
        return std::nullopt;
    if (!somma_spese(righe)) return std::nullopt;
    return righe;
}

std::optional<RigheRendiconto> carica_voci_per_tabella() {
    using namespace rendiconto_cpp;
    RigheRendiconto righe;
    Archivi archivi({{apri_mc, chiudi_mc}, {apri_spe, chiudi_spe}, {apri_tab, chiudi_tab}});
    if (!archivi.aperti()) return std::nullopt;
    // Each table's name read once.
    QHash<std::int16_t, QString> tabelle;
    // The callback cannot stop the scan of the items, so a failed table read is noted here and
    // checked once the scan is over.
    bool ok = true;
    auto nome_tabella = [&](std::int16_t numero) {
        const auto it = tabelle.constFind(numero);
        if (it != tabelle.cend()) return *it;
        Tabella t;
        QString nome;
        // Table keys are three digits, so number 12 is looked up as "012".
        if (VmxGetEsatto(h_tab, 0, QStringLiteral("%1").arg(numero, 3, 10, QChar('0')), t) == vmx::VMX_OK)
            nome = t.descrizione;
        else if (stato_archivi != vmx::VMX_NON_TROVATO) {
            errore_archivi(5, 6, POS_TABELLE);
            ok = false;
        }
        stato_archivi = vmx::VMX_OK;
        // Stored after a failure too, so that many items of one table do not repeat the same
        // report.
        tabelle.insert(numero, nome);
        return nome;
    };
    if (!leggi_voci(1,
                    [&](const VoceSpesa& v) {
                        // Individual items are gathered under a fixed heading and their table
                        // number is not looked up.
                        const QString tabella = v.tipo == VOCE_INDIVIDUALE
                                                    ? QStringLiteral("Spese individuali")
                                                    : nome_tabella(v.tabella);
                        righe.push_back({tabella, v.descrizione, {}, tabella, {}});
                    }) ||
        !ok)
        return std::nullopt;
    if (!somma_spese(righe)) return std::nullopt;
    return righe;
}

std::optional<RigheRendiconto> carica_movimenti_spesa() {
    using namespace rendiconto_cpp;
    RigheRendiconto righe;
    Archivi archivi({{apri_mc, chiudi_mc}});
    if (!archivi.aperti()) return std::nullopt;
    // One row per expense, with the date in the place of the group and the item's name as label.
    // The amount is known at once, so somma_spese is not needed.
    if (!scorri_giornale(QString(), POS_GIORNALE, [&](const Movimento& m, const QString&) {
            if (spesa(m))
                righe.push_back({m.data, m.voce, m.descrizione, m.fornitore, Valuta::da_double(m.avere)});
        }))
        return std::nullopt;
    return righe;
}

void ordina_per_tabella(RigheRendiconto& righe) {
    // The table is the first key, which brings its rows together for percorri; the item's name
    // orders them within it.
    ordinades(righe, [](const RigaRendiconto& r) { return QStringList{r.gruppo, r.etichetta}; });
}

void ordina_per_voce(RigheRendiconto& righe) {
    // The item comes first because the detailed layout groups by it, then the description, then
    // the date.
    ordinades(righe, [](const RigaRendiconto& r) { return QStringList{r.etichetta, r.testo, r.gruppo}; });
}

QString titolo_centrato(const QString& intestazione) {
    const double meta = intestazione.trimmed().size() / 2.0;
    // A heading too long for the centring spaces prints from the margin.
    const int spazi = std::max(0, 40 - int(std::nearbyint(meta)));
    return QString(spazi, QLatin1Char(' ')) + intestazione;
}

void stampa_per_voce(VSPrinter& stampa, const RigheRendiconto& righe, const QString& intestazione) {
    rendiconto_cpp::stampa_righe(stampa, righe, intestazione, rendiconto_cpp::Raggruppa::PerVoce);
}

void stampa_per_tabella(VSPrinter& stampa, const RigheRendiconto& righe, const QString& intestazione) {
    rendiconto_cpp::stampa_righe(stampa, righe, intestazione, rendiconto_cpp::Raggruppa::PerTabella);
}

void foglio_per_voce(F1Book& foglio, const RigheRendiconto& righe, const QString& intestazione) {
    rendiconto_cpp::foglio_righe(foglio, righe, intestazione, rendiconto_cpp::Raggruppa::PerVoce);
}

void foglio_per_tabella(F1Book& foglio, const RigheRendiconto& righe, const QString& intestazione) {
    rendiconto_cpp::foglio_righe(foglio, righe, intestazione, rendiconto_cpp::Raggruppa::PerTabella);
}

void foglio_dettagliato(F1Book& foglio, const RigheRendiconto& righe, const QString& intestazione) {
    // Suppliers are looked up while the rows are being written, so their file must stay open
    // around the whole layout. The other two sheet layouts do not need it.
    apri_ff();
    rendiconto_cpp::foglio_righe(foglio, righe, intestazione, rendiconto_cpp::Raggruppa::Dettagliato);
    stato_archivi = vmx::VMX_OK;
    chiudi_ff();
}

bool stampa_rendiconto(TipoRendiconto tipo, const QString& intestazione, bool anteprima) {
    // The detailed statement has no printed layout, so it is refused before anything is read.
    if (tipo == TipoRendiconto::Dettagliato) return false;
    utente().clessidra(true);
    const auto righe = rendiconto_cpp::carica(tipo);
    utente().clessidra(false);
    // Checked before inizia_stampa, so a failed load starts no print job.
    if (!righe) return false;
    VSPrinter& stampa = inizia_stampa(anteprima);
    if (tipo == TipoRendiconto::PerVoce)
        stampa_per_voce(stampa, *righe, intestazione);
    else
        stampa_per_tabella(stampa, *righe, intestazione);
    return concludi_stampa(anteprima);
}

bool rendiconto_nel_foglio(TipoRendiconto tipo, const QString& intestazione) {
    utente().clessidra(true);
    const auto righe = rendiconto_cpp::carica(tipo);
    // The rows are loaded first, so a failed read leaves the sheet untouched. A null b then stands
    // for either case, no rows or no sheet, and the caller gets false for both.
    F1Book* b = righe ? inizia_foglio_report() : nullptr;
    if (b) {
        if (tipo == TipoRendiconto::PerVoce)
            foglio_per_voce(*b, *righe, intestazione);
        else if (tipo == TipoRendiconto::PerTabella)
            foglio_per_tabella(*b, *righe, intestazione);
        else
            foglio_dettagliato(*b, *righe, intestazione);
        concludi_foglio_report();
    }
    // Reached on every path, so the hourglass does not stay on after a failure.
    utente().clessidra(false);
    return b != nullptr;
}
