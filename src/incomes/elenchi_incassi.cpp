/*
 * Builds the lists of receipts and credits from one pass over the journal each, and hands them to
 * a sheet or, for the totals by item, also to the printer. A pass keeps the movements of the
 * wanted kinds, adds up their amounts and collects rows, which are completed with names and put in
 * journal order. A load that fails gives nullopt, and the output functions then return false
 * before touching sheet or printer. The readers share the global stato_archivi and set it back to
 * OK once a pass has ended, keeping the outcome in a local value.
 */
#include "elenchi_incassi.h"

#include <QHash>
#include <algorithm>

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "date.h"
#include "formato.h"
#include "giornale.h"
#include "lettura.h"
#include "nomi_persone.h"
#include "nominativi.h"
#include "stampa_report.h"
#include "tabelle.h"
#include "testa_unita.h"
#include "utente.h"

namespace elenchi_incassi_cpp {

// Positions for error reports, one per scan: POS_VOCI goes straight to errore_archivi, the others
// are handed to the journal scans.
constexpr std::int16_t POS_INCASSI = 8750;
constexpr std::int16_t POS_ACCREDITI = 8751;
constexpr std::int16_t POS_VOCI = 8752;
constexpr std::int16_t POS_RENDICONTO = 8753;

// Only an exact zero is left out; a negative amount passes and lowers the total.
bool incasso(std::int16_t tipo, double dare) {
    return (tipo == MOV_INCASSO || tipo == MOV_INCASSO_ACCONTO) && dare != 0;
}

// Used by both the credits list and the report by item, so the two pick the same movements.
bool accredito(std::int16_t tipo, double dare) {
    return (tipo == MOV_ACCREDITO_DA_RIPARTIRE || tipo == MOV_ACCREDITO_INDIVIDUALE) && dare != 0;
}

// The fields of a movement the two lists read, by their places in its field list.
struct CampiLetti {
    int data = records::posizione_campo<Movimento>("data");
    int voce = records::posizione_campo<Movimento>("voce");
    int persona = records::posizione_campo<Movimento>("persona");
    int unita = records::posizione_campo<Movimento>("unita");
    int descrizione = records::posizione_campo<Movimento>("descrizione");
    int tipo = records::posizione_campo<Movimento>("tipo");
    int dare = records::posizione_campo<Movimento>("dare");
    // One bit per field wanted, telling the partial scan what to read: positions 0 and 3 would
    // give 1 + 8 = 9. Positions must stay below 64, and the 64-bit cast is needed from 31 on. A
    // field read through this struct must also be in the constructor's loop, or its bit is
    // missing.
    std::uint64_t maschera = 0;
    CampiLetti() {
        for (int p : {data, voce, persona, unita, descrizione, tipo, dare})
            maschera |= std::uint64_t(1) << p;
    }
};

// The unit's columns of the receipts' list, each unit read once.
struct ColonneUnita {
    QString unita, scala, piano, interno, edificio;
};
class UnitaLette {
public:
    // Empty columns when the unit is gone.
    const ColonneUnita& colonne(const QString& chiave) {
        auto it = lette_.constFind(chiave);
        if (it != lette_.cend()) return *it;
        ColonneUnita c;
        Unita u;
        // A missing unit is stored too, with empty columns, so its key costs one lookup however
        // many rows name it. After a complete pass over the units even that lookup is skipped.
        if (!tutte_ && !chiave.isEmpty() && leggi_testa_unita(h_edi, chiave, u) == vmx::VMX_OK) c = colonne_di(u);
        stato_archivi = vmx::VMX_OK;
        // The reference points into the hash: copy what is needed before the next call, which may
        // insert and move the entries.
        return *lette_.insert(chiave, c);
    }
    // Every unit in one pass, for a list that names many; a key without a
    // unit then has empty columns without a lookup.
    void leggi_tutte() {
        scorri_teste_unita(h_edi, [&](const QString& chiave, const Unita& u) { lette_.insert(chiave, colonne_di(u)); });
        // "Not found" is how the scan says it reached the end. After any other status the units
        // may be incomplete, so tutte_ stays false and keys not collected are still looked up
        // singly.
        if (stato_archivi == vmx::VMX_NON_TROVATO) tutte_ = true;
        stato_archivi = vmx::VMX_OK;
    }

private:
    static ColonneUnita colonne_di(const Unita& u) {
        ColonneUnita c{u.descrizione, u.scala, u.piano, u.interno, {}};
        const int n = u.edificio.toInt();
        // The range test guards the array index: "07" gives building 7, while empty or non-numeric
        // text gives 0 and leaves the name empty.
        if (rec_condo.supercondominio == 1 && n >= 1 && n <= 99) c.edificio = rec_condo.nomi_edifici[std::size_t(n)];
        return c;
    }
    QHash<QString, ColonneUnita> lette_;
    bool tutte_ = false;
};

// The headings of a list's sheet in row 3 under the title, bold like the
// title, and the amount heading right-aligned.
void intesta_foglio(F1Book& b, const QString& titolo, const QStringList& intestazioni, int ultima_colonna) {
    b.imposta_testo(1, 1, titolo);
    for (int c = 0; c < intestazioni.size(); ++c)
        b.imposta_testo(3, c + 1, intestazioni[c]);
    FontCella font;
    font.nome = QStringLiteral("ARIAL");
    font.dimensione = 10;
    font.grassetto = true;
    b.imposta_font({1, 1, 3, ultima_colonna}, font);
    // Column 3 holds the amounts in both lists; a list with another layout would need its own cell
    // here.
    b.imposta_allineamento({3, 3, 3, 3}, ALLINEA_DESTRA, false, ALLINEA_MEZZO);
}

// The number format of the rows down to `ultima_riga`, the widths fitted to
// rows 2 to `adatta_fino` (the title does not widen column A), A1 chosen.
void concludi_foglio(F1Book& b, int ultima_riga, int adatta_fino, int ultima_colonna) {
    b.imposta_formato({1, 1, ultima_riga, ultima_colonna},
                      flag_euro == VALUTA_EURO ? QStringLiteral("#.##0,00") : QStringLiteral("#.##0"));
    // The maximum keeps the range from ending above row 2, where it starts.
    b.adatta_colonne({2, 1, std::max(2, adatta_fino), ultima_colonna});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

// Hands a list loaded afresh to the spreadsheet; false when nothing was loaded.
template <class E, class S> bool nel_foglio(const std::optional<E>& elenco, S&& scrivi) {
    // An empty list is not a missing one: it still makes a sheet, with headings and a zero total.
    if (!elenco) return false;
    F1Book* b = inizia_foglio_report();
    if (!b) return false;
    scrivi(*b, *elenco);
    concludi_foglio_report();
    return true;
}

} // namespace elenchi_incassi_cpp

QString importo_elenco(Valuta importo) {
    return formatta(importo, flag_euro == VALUTA_EURO ? QStringLiteral("###,##0.00") : QStringLiteral("###,###,###"));
}

std::optional<ElencoIncassi> carica_incassi() {
    using namespace elenchi_incassi_cpp;
    ElencoIncassi elenco;
    // The list is filled after its window shows, outside the opening's run.
    vmx::SerieLetture letture;
    ArchivioAperto mc(h_mc, apri_mc, chiudi_mc);
    ArchivioAperto edi(h_edi, apri_edi, chiudi_edi);
    ArchivioAperto pp(h_pp, apri_pp, chiudi_pp);
    // Only the journal is required here; the results of opening the other two files are not
    // tested.
    if (!mc.ok()) return std::nullopt;
    NomiPersone persone;
    UnitaLette unita;
    // Static, so the field positions are worked out at the first load and reused by later ones.
    static const CampiLetti c;
    // The rows' persons and units after the journal's pass: many are read in
    // one pass of their own.
    std::vector<QString> chiavi_persone, chiavi_unita;
    std::vector<std::string> date;
    const bool letto =
        scorri_giornale_in_parte(c.maschera, POS_INCASSI, [&](const CampiDelMovimento& m, const std::string&) {
            // The filter comes before the first push: dates, keys and rows must grow together, as
            // they are matched by index afterwards.
            if (!incasso(std::int16_t(m[c.tipo].numero), m[c.dare].numero)) return;
            date.emplace_back(m[c.data].testo);
            RigaIncasso r;
            r.data = m[c.data].in_testo();
            r.descrizione = m[c.descrizione].in_testo();
            r.importo = m[c.dare].numero;
            chiavi_persone.push_back(m[c.persona].in_testo());
            chiavi_unita.push_back(m[c.unita].in_testo());
            elenco.totale += Valuta::da_double(r.importo);
            elenco.righe.push_back(std::move(r));
        });
    // The outcome is already in `letto`, so the shared status can be cleared before it is tested.
    stato_archivi = vmx::VMX_OK;
    if (!letto) return std::nullopt;
    // The threshold counts rows, not distinct persons; up to it, each name is fetched by key when
    // its row asks for it.
    if (chiavi_persone.size() > persone_da_leggere_insieme) persone.leggi_tutti();
    if (chiavi_unita.size() > unita_da_leggere_insieme) unita.leggi_tutte();
    // Must come before the sort below: the key vectors follow the order of reading, and sorted
    // rows would receive the names and units of others.
    for (std::size_t i = 0; i < chiavi_unita.size(); ++i) {
        RigaIncasso& r = elenco.righe[i];
        r.nominativo = persone.nome(chiavi_persone[i]);
        const ColonneUnita& u = unita.colonne(chiavi_unita[i]);
        r.unita = u.unita;
        r.scala = u.scala;
        r.piano = u.piano;
        r.interno = u.interno;
        r.edificio = u.edificio;
    }
    in_ordine_del_giornale(elenco.righe, date);
    return elenco;
}

void scrivi_foglio_incassi(F1Book& b, const ElencoIncassi& incassi) {
    using namespace elenchi_incassi_cpp;
    const bool super = rec_condo.supercondominio == 1;
    QStringList intestazioni = {"Data", "Descrizione", "Importo", "Nominativo", QString::fromUtf8("Unità"),
                                "Scala", "Piano", "Interno"};
    // The ninth heading and its cells appear only for a supercondominio, though formats and widths
    // cover nine columns in either case.
    if (super) intestazioni << "Edificio";
    intesta_foglio(b, QStringLiteral("Dettaglio incassi"), intestazioni, 9);
    int r = 3;
    for (const RigaIncasso& x : incassi.righe) {
        ++r;
        b.imposta_testo(r, 1, aaaammgg_in_data(x.data));
        b.imposta_testo(r, 2, x.descrizione);
        b.imposta_numero(r, 3, x.importo);
        b.imposta_testo(r, 4, x.nominativo);
        b.imposta_testo(r, 5, x.unita);
        b.imposta_testo(r, 6, x.scala);
        b.imposta_testo(r, 7, x.piano);
        b.imposta_testo(r, 8, x.interno);
        if (super) b.imposta_testo(r, 9, x.edificio);
    }
    // With two receipts the rows are 4 and 5 and the total goes to 6; number format then reaches
    // row 7, fitted widths row 6.
    ++r;
    b.imposta_numero(r, 3, incassi.totale.in_double());
    b.imposta_bordi({r, 3, r, 3}, -1, -1, -1, 2, -1);
    concludi_foglio(b, r + 1, r, 9);
}

bool carica_incassi_nel_foglio() {
    // The list is loaded in full before the sheet is begun, so a failed read leaves the current
    // sheet as it was.
    return elenchi_incassi_cpp::nel_foglio(carica_incassi(), scrivi_foglio_incassi);
}

std::optional<ElencoAccrediti> carica_accrediti() {
    using namespace elenchi_incassi_cpp;
    ElencoAccrediti elenco;
    ArchivioAperto mc(h_mc, apri_mc, chiudi_mc);
    ArchivioAperto spe(h_spe, apri_spe, chiudi_spe);
    ArchivioAperto pp(h_pp, apri_pp, chiudi_pp);
    if (!mc.ok()) return std::nullopt;
    // Items and tables are few: each item's table name read once, before the journal.
    QHash<QString, QString> tabella_voce;
    // Without the items' file the map stays empty and credits on items show a blank table, but the
    // list is still given.
    if (spe.ok()) tabella_voce = tabelle_delle_voci();
    stato_archivi = vmx::VMX_OK;
    vmx::SerieLetture letture;
    NomiPersone persone;
    static const CampiLetti c;
    std::vector<std::string> date;
    const bool letto =
        scorri_giornale_in_parte(c.maschera, POS_ACCREDITI, [&](const CampiDelMovimento& m, const std::string&) {
            const auto tipo = std::int16_t(m[c.tipo].numero);
            if (!accredito(tipo, m[c.dare].numero)) return;
            date.emplace_back(m[c.data].testo);
            RigaAccredito r;
            r.data = m[c.data].in_testo();
            r.descrizione = m[c.descrizione].in_testo();
            r.importo = m[c.dare].numero;
            r.voce = m[c.voce].in_testo();
            // An individual credit names its person, looked up during the pass; for the other
            // kind, an item absent from the map gives an empty text.
            r.tabella = tipo == MOV_ACCREDITO_INDIVIDUALE
                            ? QStringLiteral("Accredito individuale ") + persone.nome(m[c.persona].in_testo())
                            : tabella_voce.value(r.voce);
            elenco.totale += Valuta::da_double(r.importo);
            elenco.righe.push_back(std::move(r));
        });
    stato_archivi = vmx::VMX_OK;
    if (!letto) return std::nullopt;
    // The rows already carry their names, so they can be sorted without regard to other vectors;
    // only `date` must match them one to one.
    in_ordine_del_giornale(elenco.righe, date);
    return elenco;
}

void scrivi_foglio_accrediti(F1Book& b, const ElencoAccrediti& accrediti) {
    using namespace elenchi_incassi_cpp;
    intesta_foglio(b, QStringLiteral("Dettaglio accrediti registrate"),
                   {"Data", "Descrizione", "Importo", "Voce di spesa", "Tabella"}, 6);
    int r = 3;
    for (const RigaAccredito& x : accrediti.righe) {
        ++r;
        b.imposta_testo(r, 1, aaaammgg_in_data(x.data));
        b.imposta_testo(r, 2, x.descrizione);
        b.imposta_numero(r, 3, x.importo);
        b.imposta_testo(r, 4, x.voce);
        b.imposta_testo(r, 5, x.tabella);
    }
    // `r` stays on the last credit: with two of them, rows 4 and 5, the total goes to 6 and the
    // widths are fitted to rows 2 to 5.
    b.imposta_numero(r + 1, 3, accrediti.totale.in_double());
    concludi_foglio(b, r + 1, r, 6);
}

bool carica_accrediti_nel_foglio() {
    return elenchi_incassi_cpp::nel_foglio(carica_accrediti(), scrivi_foglio_accrediti);
}

std::optional<RigheRendiconto> carica_accrediti_per_categoria() {
    using namespace elenchi_incassi_cpp;
    RigheRendiconto righe;
    ArchivioAperto mc(h_mc, apri_mc, chiudi_mc);
    ArchivioAperto spe(h_spe, apri_spe, chiudi_spe);
    if (!mc.ok() || !spe.ok()) return std::nullopt;
    // Every item, whatever its kind: a credit booked on an expense item still shows.
    if (scorri_archivio(h_spe, 3, rec_spe, [&](const VoceSpesa& v, const QString&) {
            righe.push_back({v.categoria, v.descrizione, {}, {}, {}});
        }) != vmx::VMX_NON_TROVATO) {
        errore_archivi(5, 11, POS_VOCI);
        stato_archivi = vmx::VMX_OK;
        return std::nullopt;
    }
    // Finds a movement's row by the item name it carries, without searching the rows each time. If
    // two rows had the same label, the later would replace the earlier here and receive all their
    // credits.
    QHash<QString, std::size_t> riga_voce;
    for (std::size_t i = 0; i < righe.size(); ++i)
        riga_voce.insert(righe[i].etichetta, i);
    const bool letto = scorri_giornale(QString(), POS_RENDICONTO, [&](const Movimento& m, const QString&) {
        if (!accredito(m.tipo, m.dare)) return;
        const auto it = riga_voce.constFind(m.voce);
        // A credit whose item has no row is added to none, so the report's amounts cover
        // registered items only.
        if (it != riga_voce.cend()) righe[*it].importo += Valuta::da_double(m.dare);
    });
    stato_archivi = vmx::VMX_OK;
    if (!letto) return std::nullopt;
    return righe;
}

bool stampa_accrediti(const QString& intestazione, bool anteprima) {
    utente().clessidra(true);
    const auto righe = carica_accrediti_per_categoria();
    // Restored before the result is tested, so the early return cannot leave the wait cursor on.
    utente().clessidra(false);
    if (!righe) return false;
    VSPrinter& stampa = inizia_stampa(anteprima);
    stampa_per_voce(stampa, *righe, intestazione);
    return concludi_stampa(anteprima);
}

bool foglio_accrediti(const QString& intestazione) {
    utente().clessidra(true);
    const auto righe = carica_accrediti_per_categoria();
    // Takes the optional as it is: nel_foglio answers false for a missing one, so no test is
    // needed here and the cursor is restored on a single path.
    const bool caricato = elenchi_incassi_cpp::nel_foglio(
        righe, [&](F1Book& b, const RigheRendiconto& r) { foglio_per_voce(b, r, intestazione); });
    utente().clessidra(false);
    return caricato;
}
