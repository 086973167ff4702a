/*
 * Reads the movement journal into rows for the views and writes the expense rows to a sheet. There
 * are two routes: carica_giornale follows the date index, while carica_spese makes one pass in key
 * order, decodes a few fields and sorts the kept rows by date afterwards. The pass and the item
 * lookup work on files their caller has opened; the two loaders open and close what they need. All
 * of them share stato_archivi, which is tested after an open and set back to VMX_OK once a scan
 * has ended normally.
 */
#include "giornale.h"

#include <QHash>
#include <string>

#include "F1Book.h"
#include "Foglio.h"
#include "archivi.h"
#include "date.h"
#include "formato.h"
#include "lettura.h"
#include "tabelle.h"

namespace giornale_cpp {

QString pattern_importi() {
    return flag_euro == VALUTA_EURO ? QStringLiteral("###,##0.00") : QStringLiteral("###,###,###");
}

} // namespace giornale_cpp

QString etichetta_tipo(std::int16_t tipo) {
    switch (tipo) {
    case MOV_SPESA_DA_RIPARTIRE:
        return QStringLiteral("Spesa da ripartire");
    // Kind 2 shares its label with MOV_ACCREDITO_DA_RIPARTIRE, so the text alone does not tell the
    // two apart.
    case 2:
    case MOV_ACCREDITO_DA_RIPARTIRE:
        return QStringLiteral("Accredito da ripartire");
    case MOV_SPESA_INDIVIDUALE:
    case MOV_SPESA_INDIVIDUALE_COLLETTIVA:
        return QStringLiteral("Spesa individuale");
    case MOV_INCASSO:
        return QStringLiteral("Incasso");
    case MOV_INCASSO_ACCONTO:
        return QStringLiteral("Incasso acconto");
    case MOV_ACCREDITO_INDIVIDUALE:
        return QStringLiteral("Accredito individuale");
    case MOV_UTILIZZO_FONDO:
        return QStringLiteral("Utilizzo fondo");
    default:
        return QString();
    }
}

QString importo_giornale(double importo) {
    // The test is on the exact value, before formatting, so an amount that merely rounds to zero
    // is still formatted.
    return importo == 0 ? QString() : formatta(importo, giornale_cpp::pattern_importi());
}

QString totale_spese(Valuta totale) {
    return formatta(totale, giornale_cpp::pattern_importi());
}

QHash<QString, QString> tabelle_delle_voci() {
    QHash<QString, QString> descrizione_tabella, tabella_voce;
    // The tables come first because the scan of the items looks their descriptions up by key.
    for (const auto& t : elenco_tabelle_per_numero())
        descrizione_tabella.insert(t.chiave, t.descrizione);
    scorri_archivio(h_spe, 0, rec_spe, [&](const VoceSpesa& v, const QString& k) {
        // The item holds its table as a number and the table key is text, so the number is padded
        // to three digits: 7 becomes "007". Without the padding the lookup would find nothing and
        // give an empty name.
        tabella_voce.insert(
            k, descrizione_tabella.value(QStringLiteral("%1").arg(v.tabella, 3, 10, QChar('0'))));
    });
    stato_archivi = vmx::VMX_OK;
    return tabella_voce;
}

bool scorri_giornale_in_parte(
    std::uint64_t campi, std::int16_t posizione,
    const std::function<void(const CampiDelMovimento&, const std::string& chiave)>& visita) {
    // The keys stay the library's own, and each movement is read where the
    // library holds it: a pass of thousands makes no copy or text of them.
    CampiDelMovimento f{};
    // One field buffer serves the whole pass and is filled again for each movement, so `visita`
    // has to copy what it wants to keep before it returns.
    const std::int16_t st = vmx::VmxScorriInPosto(
        h_mc, 0, [&](const std::string&, const std::string& cp, std::string_view letto) {
            // A movement that does not decode is reported and passed over.
            if (records::campi_grezzi<Movimento>(letto, campi, f))
                visita(f, cp);
            else
                segnala_record_illeggibile(h_mc, cp);
            // An unreadable movement does not end the pass either; the scan goes on to the next
            // one.
            return true;
        });
    // Running out of records is the normal end, reported as VMX_NON_TROVATO. As the callback above
    // never asks to stop, any other status counts as a failed read.
    if (st != vmx::VMX_NON_TROVATO) {
        stato_archivi = st;
        errore_archivi(5, 27, posizione);
        return false;
    }
    stato_archivi = vmx::VMX_OK;
    return true;
}

std::vector<RigaGiornale> carica_giornale(const QString& dalla_data, std::int16_t posizione) {
    std::vector<RigaGiornale> righe;
    apri_mc();
    if (stato_archivi == vmx::VMX_OK &&
        !scorri_giornale(dalla_data, posizione, [&](const Movimento& m, const QString& chiave) {
            righe.push_back({m.data, m.descrizione, m.dare, m.avere, m.tipo, chiave});
        }))
        righe.clear();
    chiudi_mc();
    return righe;
}

ElencoSpese carica_spese() {
    ElencoSpese elenco;
    // Items, tables and suppliers are few: read once, not once per expense.
    QHash<QString, QString> tabella_voce, nome_fornitore;
    // The item and supplier files are read and closed before the journal is opened. If one cannot
    // be opened, its map stays empty and the expenses are still listed, with that column blank
    // where the name would have come from the map.
    apri_spe();
    if (stato_archivi == vmx::VMX_OK) tabella_voce = tabelle_delle_voci();
    stato_archivi = vmx::VMX_OK;
    chiudi_spe();
    apri_ff();
    if (stato_archivi == vmx::VMX_OK)
        scorri_archivio(h_ff, 0, rec_ff, [&](const Fornitore& f, const QString& k) {
            nome_fornitore.insert(k, f.nominativo);
        });
    stato_archivi = vmx::VMX_OK;
    chiudi_ff();

    apri_mc();
    if (stato_archivi == vmx::VMX_OK) {
        vmx::SerieLetture letture;
        // Only what the rows show is read; texts only of the expenses kept.
        static const int data = records::posizione_campo<Movimento>("data"),
                         voce = records::posizione_campo<Movimento>("voce"),
                         fornitore = records::posizione_campo<Movimento>("fornitore"),
                         descrizione = records::posizione_campo<Movimento>("descrizione"),
                         tipo = records::posizione_campo<Movimento>("tipo"),
                         avere = records::posizione_campo<Movimento>("avere");
        static const std::uint64_t campi =
            records::campi_scelti<Movimento>({"data", "voce", "fornitore", "descrizione", "tipo", "avere"});
        std::vector<std::string> date;
        const QString individuale = QStringLiteral("(Spesa individuale)");
        const bool letto =
            scorri_giornale_in_parte(campi, 8541, [&](const CampiDelMovimento& m, const std::string&) {
                const auto t = std::int16_t(m[tipo].numero);
                // Kinds from MOV_INCASSO upwards are not expenses, and a movement with nothing in
                // `avere` has no amount to list. Leaving here, before anything is stored, keeps
                // `date` and the rows the same length.
                if (t >= MOV_INCASSO || m[avere].numero == 0) return;
                // The stored date goes in at the same index as its row. The reordering below
                // relies on that pairing, so one must not be added without the other.
                date.emplace_back(m[data].testo);
                RigaSpesa r{m[data].in_testo(),
                            m[descrizione].in_testo(),
                            m[avere].numero,
                            m[voce].in_testo(),
                            {},
                            {}};
                // An item that is gone has no table to show.
                r.tabella = t == MOV_SPESA_INDIVIDUALE || t == MOV_SPESA_INDIVIDUALE_COLLETTIVA
                                ? individuale
                                : tabella_voce.value(r.voce);
                if (!m[fornitore].testo.empty()) r.fornitore = nome_fornitore.value(m[fornitore].in_testo());
                // Added up as Valuta, not as double, so the total does not gather binary rounding
                // errors over many rows.
                elenco.totale += Valuta::da_double(m[avere].numero);
                elenco.righe.push_back(std::move(r));
            });
        if (letto)
            in_ordine_del_giornale(elenco.righe, date);
        else
            elenco = {};
    }
    chiudi_mc();
    return elenco;
}

void scrivi_foglio_spese(F1Book& b, const ElencoSpese& spese) {
    b.imposta_testo(1, 1, QStringLiteral("Dettaglio spese registrate"));
    const char* intestazioni[] = {"Data", "Descrizione", "Importo", "Voce di spesa", "Tabella", "Fornitore"};
    for (int c = 0; c < 6; ++c)
        b.imposta_testo(3, c + 1, QString::fromUtf8(intestazioni[c]));
    FontCella font;
    font.nome = QStringLiteral("ARIAL");
    font.dimensione = 10;
    font.grassetto = true;
    b.imposta_font({1, 1, 3, 6}, font);
    // Sets the "Importo" heading to the right, above its figures.
    b.imposta_allineamento({3, 3, 3, 3}, ALLINEA_DESTRA, false, ALLINEA_MEZZO);
    int r = 4;
    for (const RigaSpesa& s : spese.righe) {
        b.imposta_testo(r, 1, aaaammgg_in_data(s.data));
        b.imposta_testo(r, 2, s.descrizione);
        b.imposta_numero(r, 3, s.importo);
        b.imposta_testo(r, 4, s.voce);
        b.imposta_testo(r, 5, s.tabella);
        b.imposta_testo(r, 6, s.fornitore);
        ++r;
    }
    // After the loop r is the first free row: three expenses fill rows 4 to 6 and the total goes
    // in row 7. With no expenses the total stands in row 4.
    b.imposta_numero(r, 3, spese.totale.in_double());
    b.imposta_bordi({r, 3, r, 3}, -1, -1, -1, 1, -1);
    // Set once the last row is known, so that the total takes the same format as the amounts.
    b.imposta_formato({1, 1, r, 6},
                      flag_euro == VALUTA_EURO ? QStringLiteral("#.##0,00") : QStringLiteral("#.##0"));
    // The title does not widen column A.
    b.adatta_colonne({2, 1, r, 6});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

bool carica_spese_nel_foglio() {
    F1Book* b = inizia_foglio_report();
    // Without a sheet to write in, the journal is not read at all.
    if (!b) return false;
    scrivi_foglio_spese(*b, carica_spese());
    concludi_foglio_report();
    return true;
}
