/*
 * Allocates the budget lines over the units and lays the result out as one sheet row per unit.
 * stampa_ripartizione is the full run: allocation, management record, names, sheet, and a failure
 * in either of the first two steps ends it with no sheet. The rows come straight from the units
 * the allocation hands back. One sheet filler does the layout, driven by a
 * SchemaRipartizioneUnita; the overload taking a Gestione only builds that schema. The archive
 * handles, stato_archivi, rec_condo, rec_pp and flag_euro are shared with the rest of the program,
 * so opens and closes must stay paired.
 */
#include "ripartizione_unita.h"

#include "F1Book.h"
#include "Foglio.h"
#include "archivi.h"
#include "azione.h"
#include "generazione.h"
#include "lettura.h"
#include "nomi_persone.h"
#include "righe_preventivo.h"
#include "ripartizione.h"
#include "stampa_preventivo.h"
#include "utente.h"

namespace ripartizione_unita_cpp {
// Lines "00000" to "01000".
constexpr int RIGHE_RIPARTIZIONE_UNITA = 1001;
} // namespace ripartizione_unita_cpp

using namespace ripartizione_unita_cpp;

// The order must follow ColonnaRipartizione, as it must in intestazioni_ripartizione, which is
// indexed by column number. The list is static, so the returned reference stays valid.
const QStringList& caselle_ripartizione() {
    static const QStringList c{"Descrizione unità",
                               "Scala",
                               "Piano",
                               "Interno",
                               "Proprietario",
                               "Inquilino",
                               "Importo proprietario",
                               "Importo inquilino",
                               "Numero rate",
                               "Importo rata proprietario",
                               "Importo rata inquilino"};
    return c;
}

const QStringList& intestazioni_ripartizione() {
    static const QStringList c{
        "Descrizione",         "Scala",          "Piano",           "Interno",     "Proprietario",
        "Inquilino",           "Importo propr.", "Importo inquil.", "Numero rate", "Importo rata prop.",
        "Importo rata inquil."};
    return c;
}

std::optional<std::vector<std::pair<QString, Unita>>> ripartisci_preventivo() {
    avvisa_righe_preventivo(RIGHE_RIPARTIZIONE_UNITA);
    // The five closes at the end run even when this gives false, and in the opposite order to this
    // list.
    const bool aperti = apri_tutti({&apri_edi, &apri_spe, &apri_tab, &apri_ted, &apri_bp});
    std::optional<std::vector<std::pair<QString, Unita>>> esito;
    if (aperti) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            Ripartizione r;
            r.carica(9001);
            const std::vector<RigaPreventivo> righe = leggi_righe_preventivo(h_bp, RIGHE_RIPARTIZIONE_UNITA);
            // The fields must be emptied before the lines are allocated, otherwise a second run
            // would not start from zero.
            r.azzera_quote_unita({&Unita::preventivo_proprietario, &Unita::preventivo_inquilino,
                                  &Unita::preventivo_inquilino_copia});
            ripartisci_righe(r, righe, ACCUMULATORI_PREVENTIVO_STAMPA);
            // Skipped once an archive operation inside the action has failed; concludi then
            // decides the outcome.
            if (!vmx::VmxAzioneFallita()) r.scrivi_unita(9002);
            // The units are moved out of the engine only after the action has concluded well, so a
            // caller never receives shares that were not stored. r must not be used after this.
            if (azione.concludi()) esito = std::move(r.unita());
        }
    }
    chiudi_bp();
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_edi();
    return esito;
}

// A share of 1000 over 4 instalments is 250 before arrotonda_rata applies the rounding. The test
// on numero_rate has to come before the quotient, since it keeps a zero divisor out.
Valuta rata_ripartizione(double quota, const Gestione& g) {
    if (g.rate_manuali == 1 || g.numero_rate == 0) return Valuta();
    return arrotonda_rata(quoziente_valuta(quota, g.numero_rate), g.arrotondamento, flag_euro);
}

// If the archive does not open, the map is empty and stato_archivi keeps its error code; after a
// scan it is put back to 0.
std::map<QString, QString> nominativi() {
    std::map<QString, QString> nomi;
    apri_pp();
    if (stato_archivi != 0) return nomi;
    // Each person's record is checked whole but only its name is decoded; the
    // scan passes over a record that does not decode (reported) as a full one
    // does, and leaves rec_pp as it would.
    vmx::Record ultimo;
    // Stays false when no record was decoded; rec_pp is then left untouched instead of being
    // filled from an empty record.
    bool uno = false;
    scorri_nomi_persone(h_pp, [&](const std::string& codice, const std::string_view* nome,
                                  const vmx::Record& letto) {
        if (!nome) return true;
        // Codes come in order: each goes at the end.
        nomi.emplace_hint(nomi.end(), QString::fromStdString(codice),
                          QString::fromUtf8(nome->data(), qsizetype(nome->size())));
        ultimo = letto;
        uno = true;
        return true;
    });
    if (uno) records::da_record(ultimo, rec_pp);
    chiudi_pp();
    stato_archivi = 0;
    return nomi;
}

// Throughout, r is the last row written, and each writer moves it on before writing. In a plain
// condominium the title is in row 1, the headings in row 3 and the first unit in row 4; in a
// supercondominium the building name takes row 3 and everything below it moves down by one.
void foglio_ripartizione(F1Book& f, const std::vector<std::pair<QString, Unita>>& unita,
                         const SchemaRipartizioneUnita& s, const ColonneRipartizione& colonne,
                         const std::map<QString, QString>& nomi) {
    // The number of ticked columns, which is also the last column used. With none ticked a range
    // would run from column 1 to 0, hence the tests on it before fonts and formats are set.
    int larghezza = 0;
    for (bool c : colonne)
        larghezza += c ? 1 : 0;
    auto grassetto = [&](int r1, int r2) {
        if (larghezza > 0) f.imposta_font({r1, 1, r2, larghezza}, font_titolo_foglio());
    };
    // c grows only on ticked columns, so the shown ones close up: with just Scala and Inquilino
    // ticked they land in columns 1 and 2. The unit rows below must count the same way.
    auto intestazioni = [&](int r) {
        int c = 0;
        for (int k = 0; k < NUMERO_COLONNE_RIPARTIZIONE; ++k)
            if (colonne[std::size_t(k)]) f.imposta_testo(r, ++c, intestazioni_ripartizione()[k]);
    };
    // The message comes at each lookup: a missing code shared by three units is reported three
    // times.
    auto nome = [&](const QString& codice) {
        auto it = nomi.find(codice);
        if (it != nomi.end()) return it->second;
        beep();
        messaggio("Un nominativo non risulta più registrato", 48, "Errore");
        return QString();
    };
    const bool super = rec_condo.supercondominio != 0;

    f.imposta_testo(1, 1, s.titolo);
    int r = 3;
    // The heading of building "01" is written before the loop, so its units must not trigger
    // another. Each change of building writes a new heading, which requires the units to arrive
    // grouped by building.
    QString edificio = QStringLiteral("01");
    if (super) {
        f.imposta_testo(3, 1, rec_condo.nomi_edifici[1]);
        f.imposta_font({3, 1, 3, 1}, font_titolo_foglio());
        r = 4;
    }
    intestazioni(r);
    grassetto(r, r);

    for (const auto& [chiave, u] : unita) {
        if (super && u.edificio != edificio) {
            edificio = u.edificio;
            // Leaves one empty row: after a unit in row 10 the building name goes in row 12, the
            // headings in 13 and the next unit in 14.
            r += 2;
            const int b = edificio.toInt();
            // A code that is not a number converts to 0 and, like one above 99, gives an empty
            // name instead of an index outside the range.
            f.imposta_testo(r, 1, b >= 1 && b <= 99 ? rec_condo.nomi_edifici[std::size_t(b)] : QString());
            ++r;
            intestazioni(r);
            grassetto(r - 1, r);
        }
        const double quota_p = u.*s.quote.proprietario;
        const double quota_i = u.*s.quote.inquilino;
        const Valuta rata_p = s.rata ? s.rata(quota_p) : Valuta();
        const Valuta rata_i = s.rata ? s.rata(quota_i) : Valuta();
        ++r;
        // The owner is looked up whether or not its column is shown.
        const QString& codice_p =
            s.subentranti && u.subentro_proprietario == 1 ? u.nuovo_proprietario : u.proprietario;
        const QString& codice_i = s.subentranti && u.subentro_inquilino == 1 ? u.nuovo_inquilino : u.inquilino;
        const QString proprietario = nome(codice_p);
        // An empty code means the unit has no tenant, so it is not looked up and raises no
        // message.
        const QString inquilino = codice_i.isEmpty() ? QString() : nome(codice_i);
        int c = 0;
        for (int k = 0; k < NUMERO_COLONNE_RIPARTIZIONE; ++k) {
            if (!colonne[std::size_t(k)]) continue;
            ++c;
            switch (k) {
            case COL_DESCRIZIONE:
                f.imposta_testo(r, c, u.descrizione);
                break;
            case COL_SCALA:
                f.imposta_testo(r, c, u.scala);
                break;
            case COL_PIANO:
                f.imposta_testo(r, c, u.piano);
                break;
            case COL_INTERNO:
                f.imposta_testo(r, c, u.interno);
                break;
            case COL_PROPRIETARIO:
                f.imposta_testo(r, c, proprietario);
                break;
            case COL_INQUILINO:
                f.imposta_testo(r, c, inquilino);
                break;
            case COL_IMPORTO_PROPRIETARIO:
                f.imposta_numero(r, c, quota_p);
                break;
            case COL_IMPORTO_INQUILINO:
                f.imposta_numero(r, c, quota_i);
                break;
            case COL_NUMERO_RATE:
                f.imposta_numero(r, c, s.numero_rate);
                break;
            case COL_RATA_PROPRIETARIO:
                f.imposta_numero(r, c, rata_p.in_double());
                break;
            case COL_RATA_INQUILINO:
                f.imposta_numero(r, c, rata_i.in_double());
                break;
            default:
                break;
            }
        }
    }
    f.imposta_font({1, 1, 1, 1}, font_titolo_foglio());
    if (larghezza > 0) {
        f.imposta_formato({1, 1, r + 1, larghezza}, formato_foglio_preventivo());
        // Fitting starts at row 2 so that the long title in A1 does not stretch the first column.
        f.adatta_colonne({2, 1, r, larghezza});
    }
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}

void foglio_ripartizione(F1Book& f, const std::vector<std::pair<QString, Unita>>& unita, const Gestione& g,
                         const ColonneRipartizione& colonne, const std::map<QString, QString>& nomi) {
    SchemaRipartizioneUnita s;
    s.titolo = rec_condo.descrizione + "   " + intestazione_preventivo(g);
    s.numero_rate = g.numero_rate;
    // The lambda holds g by reference; this is sound because s does not outlive the call.
    s.rata = [&g](double quota) { return rata_ripartizione(quota, g); };
    foglio_ripartizione(f, unita, s, colonne, nomi);
}

void stampa_ripartizione(const ColonneRipartizione& colonne) {
    utente().clessidra(true);
    const auto unita = ripartisci_preventivo();
    Gestione g;
    // By now the new shares are already stored in the units, so a failure from here on costs only
    // the sheet.
    if (unita && leggi_gestione(g, 86)) {
        const std::map<QString, QString> nomi = nominativi();
        if (F1Book* f = inizia_foglio_report()) {
            foglio_ripartizione(*f, *unita, g, colonne, nomi);
            concludi_foglio_report();
        }
    }
    utente().clessidra(false);
}
