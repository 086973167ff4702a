/*
 * Moves the unit values and the building weights between a grid model and the data files. The load
 * functions size the grid, fill a row for each record they find and then call fine_caricamento.
 * The save functions first check the row limits, then the columns and cells through
 * griglia_ammessa, and only after that open the file and write inside one AzioneAtomica. They work
 * on the shared buffers rec_edi, rec_edi_w, rec_ted and rec_ted_w and on the current rec_condo,
 * with stato_archivi carrying the result of each file call.
 */
#include "valori.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <functional>

#include "archivi.h"
#include "azione.h"
#include "unita.h"
#include "utente.h"

namespace {
// The range test relies on the numeric order of the type constants. The meter type lies inside
// that range and has to be excluded by name.
bool tabella_con_pesi(std::int16_t tipo) {
    return tipo >= TABELLA_MILLESIMALE && tipo <= TABELLA_MISTA && tipo != TABELLA_CONTATORE;
}

// The grid's columns and cells as a procedure may store them: every column's
// table still registered (another workstation may have deleted it meanwhile)
// and of the kind the grid holds, every cell empty or a finite number of at
// least 0. `riga` names row r (1-based) in the message.
bool griglia_ammessa(const ModelloGriglia& m, bool (*mostra)(std::int16_t),
                     const std::function<QString(int)>& riga) {
    // The list is read again at save time, because the grid's own columns date from when it was
    // loaded.
    const auto registrate = tabelle_mostrate(mostra);
    for (const auto& t : m.tabelle()) {
        const bool presente = std::any_of(registrate.begin(), registrate.end(),
                                          [&](const TabellaMostrata& r) { return r.numero == t.numero; });
        if (!presente) {
            beep();
            messaggio("La tabella " + t.descrizione.trimmed() + " non risulta registrata", 48, "Errore");
            return false;
        }
    }
    for (int r = 0; r < m.righe(); ++r)
        for (int k = 0; k < m.numero_tabelle(); ++k) {
            // An empty optional is an emptied cell and passes; the save functions turn it into 0.
            // The finite test also rejects NaN, and the upper limit itself is refused.
            const auto v = m.valore(r, k);
            if (v && !(std::isfinite(*v) && *v >= 0 && *v < VALORE_MASSIMO_CELLA)) {
                beep();
                messaggio("Il valore " + riga(r + 1) + " nella tabella " +
                              m.tabelle()[std::size_t(k)].descrizione.trimmed() + " non è valido",
                          48, "Errore");
                return false;
            }
        }
    return true;
}
} // namespace

std::vector<TabellaMostrata> tabelle_pesi() {
    return tabelle_mostrate(tabella_con_pesi);
}

void prepara_griglia_valori(ModelloGriglia& m) {
    m.imposta_sfondo_fisse(QColor(237, 237, 232));
    m.imposta_centrata(0);
}

void carica_edificio(ModelloGriglia& m, const QString& edificio, int n,
                     const std::vector<TabellaMostrata>& tabelle) {
    // Rows are set up before the file is opened, so a unit without a record, or a file that does
    // not open, leaves blank rows rather than a shorter grid.
    m.prepara(n, tabelle);
    apri_edi();
    if (stato_archivi == 0) {
        for (int r = 1; r <= n; ++r) {
            const QString chiave = chiave_unita(edificio, r);
            if (VmxGetEsatto(h_edi, 0, chiave, rec_edi) != 0) continue;
            m.imposta_testi(r - 1, {QString::number(r), rec_edi.descrizione, rec_edi.scala, rec_edi.piano,
                                    rec_edi.interno});
            // Column k is only a position on screen; the table's number is the index in the
            // record. A column showing table 12 reads valori_tabelle[12], wherever it stands in
            // the grid.
            for (int k = 0; k < int(tabelle.size()); ++k)
                m.imposta_valore(r - 1, k,
                                 rec_edi.valori_tabelle[std::size_t(tabelle[std::size_t(k)].numero)]);
        }
        chiudi_edi();
    }
    m.fine_caricamento();
}

bool registra_valori(const ModelloGriglia& m, const QString& edificio) {
    const bool super = rec_condo.supercondominio != 0;
    // Anything but a two-character positive number becomes 0 and is refused below. A
    // supercondominium with 4 buildings accepts "01" to "04"; any other condominium accepts "01"
    // alone. The range is tested before b is used as an index into unita_per_edificio.
    const int b = edificio.size() == 2 && edificio.toInt() > 0 ? edificio.toInt() : 0;
    if (b < 1 || b > (super ? std::min<int>(rec_condo.numero_edifici, 99) : 1) ||
        m.righe() > rec_condo.unita_per_edificio[std::size_t(b)]) {
        beep();
        return false;
    }
    if (!griglia_ammessa(m, tabella_con_valori, [](int r) { return QString("dell'unità %1").arg(r); }))
        return false;
    apri_edi();
    if (stato_archivi != 0) return false;
    bool ok = false;
    {
        // The inner block ends the action's lifetime before chiudi_edi closes the file it works
        // on.
        AzioneAtomica azione;
        if (azione.iniziata()) {
            for (int r = 1; r <= m.righe() && !vmx::VmxAzioneFallita(); ++r) {
                const QString chiave = chiave_unita(edificio, r);
                // Read back now: fields other than the shown tables keep what the file holds.
                if (VmxGetEsatto(h_edi, 0, chiave, rec_edi) != 0) continue;
                copia_rec_edi();
                for (int k = 0; k < m.numero_tabelle(); ++k)
                    rec_edi_w.valori_tabelle[std::size_t(m.tabelle()[std::size_t(k)].numero)] =
                        m.valore(r - 1, k).value_or(0.0);
                VmxPut(h_edi, chiave, rec_edi_w, 0);
                errore_archivi(4, 8, 789);
            }
            // A unit skipped because it was not found leaves its status set, and that must not
            // pass for a failure when the action is concluded.
            stato_archivi = 0;
            ok = azione.concludi();
        }
    }
    chiudi_edi();
    return ok;
}

void prepara_griglia_pesi(ModelloGriglia& m) {
    m.imposta_sfondo_fisse(QGuiApplication::palette().button());
    m.imposta_piede_fisso(0, "Totali:");
}

void carica_pesi(ModelloGriglia& m, const std::vector<TabellaMostrata>& tabelle) {
    // The clamp keeps the building number within the two digits of its code, and row b - 1 stands
    // for building b throughout.
    const int b_max = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    m.prepara(b_max, tabelle);
    for (int b = 1; b <= b_max; ++b)
        m.imposta_testi(b - 1, {rec_condo.nomi_edifici[std::size_t(b)]});
    apri_ted();
    if (stato_archivi == 0) {
        for (int b = 1; b <= b_max; ++b) {
            const QString chiave = codice_edificio(b);
            if (VmxGetEsatto(h_ted, 0, chiave, rec_ted) != 0) continue;
            for (int k = 0; k < int(tabelle.size()); ++k)
                m.imposta_valore(b - 1, k, rec_ted.quote[std::size_t(tabelle[std::size_t(k)].numero)]);
        }
        chiudi_ted();
    }
    m.fine_caricamento();
}

bool registra_pesi(const ModelloGriglia& m) {
    if (m.righe() > std::clamp<int>(rec_condo.numero_edifici, 0, 99)) {
        beep();
        return false;
    }
    // The row's name in the message comes from the grid's first column, where carica_pesi put the
    // building's name.
    if (!griglia_ammessa(m, tabella_con_pesi, [&m](int r) {
            return "dell'edificio " + m.data(m.index(r - 1, 0), Qt::DisplayRole).toString().trimmed();
        }))
        return false;
    apri_ted();
    if (stato_archivi != 0) return false;
    bool ok = false;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            for (int b = 1; b <= m.righe() && !vmx::VmxAzioneFallita(); ++b) {
                // Starting from a blank record means that a table without a column in the grid
                // loses its stored weight. The grid therefore has to carry the full set from
                // tabelle_pesi.
                rec_ted_w = RipartizioneEdificio{};
                for (int k = 0; k < m.numero_tabelle(); ++k)
                    rec_ted_w.quote[std::size_t(m.tabelle()[std::size_t(k)].numero)] =
                        m.valore(b - 1, k).value_or(0.0);
                VmxPut(h_ted, codice_edificio(b), rec_ted_w, 0);
                errore_archivi(4, 9, 809);
            }
            ok = azione.concludi();
        }
    }
    chiudi_ted();
    return ok;
}
