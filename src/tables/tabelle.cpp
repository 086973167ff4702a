/*
 * Keeps the allocation tables: lists them, checks and registers new ones, and deletes those that
 * no expense item names. A table's key is its number in three digits, taken from a counter in the
 * condominium's record. Registration and deletion write inside an atomic action, and their last
 * checks are made there, so that other workstations cannot slip in between. The functions share
 * the record buffers and stato_archivi, which is tested after each opening of a file.
 */
#include "tabelle.h"

#include <algorithm>

#include "archivi.h"
#include "azione.h"
#include "controlli_ingresso.h"
#include "formato.h"
#include "lettura.h"
#include "utente.h"

namespace {
// Number 7 gives "007": with leading zeros the order of the texts is the order of the numbers up
// to 999.
QString chiave_tabella(int numero) {
    return QString::number(numero).rightJustified(3, '0');
}

// A file that cannot be opened gives an empty list, as a file without tables does.
std::vector<VoceTabella> leggi_tabelle(int indice) {
    std::vector<VoceTabella> v;
    apri_tab();
    if (stato_archivi != 0) return v;
    scorri_archivio(h_tab, indice, rec_tab, [&](const Tabella& t, const QString& chiave) {
        v.push_back({chiave, t.descrizione, t.tipo});
    });
    chiudi_tab();
    return v;
}
} // namespace

const Rifiuto TABELLA_IN_USO{"La tabella selezionata non si può eliminare", "Attenzione"};

namespace {
const Rifiuto TABELLE_ESAURITE{"È stato raggiunto il numero massimo di tabelle (900)", "Errore"};
}

// A refusal without text gives just the beep.
void mostra_rifiuto(const Rifiuto& r) {
    beep();
    if (!r.testo.isEmpty()) messaggio(r.testo, 48, r.titolo);
}

QString testo_tipo_tabella(int tipo) {
    switch (tipo) {
    case TABELLA_MILLESIMALE:
        return "Millesimale";
    case TABELLA_PERCENTUALE:
        return "Percentuale";
    case TABELLA_METRI_QUADRATI:
        return "Metri quadrati";
    case TABELLA_PERSONE:
        return "Persone";
    case TABELLA_CONTATORE:
        return "Contatori";
    case TABELLA_MISTA:
        return "Mista";
    }
    return QString();
}

std::vector<VoceTabella> elenco_tabelle() {
    return leggi_tabelle(1);
}
std::vector<VoceTabella> elenco_tabelle_per_numero() {
    return leggi_tabelle(0);
}

// Blanks at both ends do not count, but upper and lower case do: " Scale " matches "Scale", while
// "scale" is another name.
bool tabella_gia_registrata(const QString& descrizione) {
    const QString cercata = descrizione.trimmed();
    if (cercata.isEmpty()) return false;
    // The index lookup also matches longer names that begin with the text: compare whole names.
    for (const auto& t : elenco_tabelle())
        if (t.descrizione.trimmed() == cercata) return true;
    return false;
}

// Stops at the first failed check, so the result holds one refusal at most, and an empty one means
// that the table may be registered. The cheap checks on the typed data come before those that read
// the file.
std::vector<Rifiuto> verifica_tabella(const NuovaTabella& t) {
    if (t.descrizione.trimmed().isEmpty())
        return {{"Non è stata inserita la descrizione della tabella", "Errore"}};
    if (!testo_ammesso(t.descrizione)) return {{TESTO_NON_VALIDO, "Errore"}};
    if (t.tipo < TABELLA_MILLESIMALE || t.tipo > TABELLA_MISTA)
        return {{"Non è stato scelto il tipo della tabella", "Errore"}};
    if (t.tipo == TABELLA_MISTA) {
        // The fixed share lies above 0 and at most at 99 per cent; the rest goes
        // by a table still registered (another workstation may have deleted it),
        // of any type: the rest is divided by the units' values at its number.
        const auto tabelle = elenco_tabelle();
        const bool resto = std::any_of(tabelle.begin(), tabelle.end(),
                                       [&](const VoceTabella& c) { return c.chiave == t.tabella_resto; });
        if (!numero_ammesso(t.percentuale_fissa, 0.01, 99, 2) || !resto)
            return {{"Non sono stati inseriti i dati della tabella mista", "Errore"}};
    }
    if (tabella_gia_registrata(t.descrizione)) return {{"Tabella già registrata", QString()}};
    // Tested on the record in memory, for an early answer; registra_tabella() tests again on the
    // counter it reads inside the action.
    if (rec_condo.ultima_tabella >= NUMERO_MASSIMO_TABELLE) return {TABELLE_ESAURITE};
    return {};
}

// Returns the new key, or an empty string when nothing was registered.
QString registra_tabella(const NuovaTabella& t) {
    if (const auto rifiuti = verifica_tabella(t); !rifiuti.empty()) {
        mostra_rifiuto(rifiuti.front());
        return QString();
    }
    apri_tab();
    if (stato_archivi != 0) return QString();
    QString chiave;
    bool esaurite = false;
    {
        // The action lives in its own block, so it has ended, concluded or not, before the file is
        // closed and a message can wait for the user.
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // Read inside the action: the counter is held until the table lands.
            QString ci, cp;
            VmxGet(h_condo, 0, 1, codice_condominio, ci, cp, rec_condo);
            errore_archivi(5, 3, 774);
            // With the counter at 41 the new table gets number 42 and key "042". The counter does
            // not count the existing tables: elimina_tabella() leaves it alone, so a deleted
            // table's number is not given out again here.
            const int numero = rec_condo.ultima_tabella + 1;
            esaurite = numero > NUMERO_MASSIMO_TABELLE;
            if (stato_archivi == 0 && !esaurite) {
                copia_rec_condo();
                rec_condo_w.ultima_tabella = std::int16_t(numero);
                VmxPut(h_condo, codice_condominio, rec_condo_w, 2);
                errore_archivi(4, 3, 774);

                // The shared buffer starts blank, so a table that is not mixed carries no share or
                // linked table from an earlier registration.
                rec_tab_w = Tabella{};
                rec_tab_w.descrizione = t.descrizione.trimmed().left(30);
                rec_tab_w.tipo = t.tipo;
                if (t.tipo == TABELLA_MISTA) {
                    rec_tab_w.percentuale_fissa = t.percentuale_fissa;
                    rec_tab_w.tabella_resto = t.tabella_resto;
                }
                VmxPut(h_tab, chiave_tabella(numero), rec_tab_w, 1);
                errore_archivi(4, 6, 780);
                // The counter and the table must land together: the key is handed out, and the
                // counter in memory raised, after the action has been concluded.
                if (azione.concludi()) {
                    chiave = chiave_tabella(numero);
                    rec_condo.ultima_tabella = std::int16_t(numero);
                }
            }
        }
    }
    chiudi_tab();
    if (esaurite) mostra_rifiuto(TABELLE_ESAURITE);
    return chiave;
}

// Answers with three outcomes, because a file that could not be opened or read through does not
// show that the table is free.
UsoTabella uso_tabella(int numero) {
    apri_spe();
    if (stato_archivi != 0) return UsoTabella::NonVerificabile;
    bool usata = false;
    const std::int16_t fine = scorri_archivio(h_spe, 1, rec_spe, [&](const VoceSpesa& v, const QString&) {
        if (v.tabella == numero) usata = true;
    });
    chiudi_spe();
    // One item found is proof enough, even if the scan broke off later.
    if (usata) return UsoTabella::Usata;
    // Only a file read to its end proves that no item names the table.
    return fine == vmx::VMX_NON_TROVATO ? UsoTabella::Libera : UsoTabella::NonVerificabile;
}

bool elimina_tabella(const QString& chiave) {
    apri_tab();
    if (stato_archivi != 0) return false;
    bool ok = false, usata = false;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // Checked under the action: an item registered meanwhile keeps its table.
            Tabella letta;
            const bool presente = VmxGetEsatto(h_tab, 0, chiave, letta) == 0;
            // The key "042" becomes 42, the form in which items name their table. A use that
            // cannot be verified blocks the deletion just as a found one does.
            usata = presente && uso_tabella(chiave.toInt()) != UsoTabella::Libera;
            if (presente && !usata) {
                VmxDelete(h_tab, chiave);
                ok = stato_archivi == 0 && azione.concludi();
            }
        }
    }
    chiudi_tab();
    // A table that was not there to delete gives false without this message.
    if (usata) mostra_rifiuto(TABELLA_IN_USO);
    return ok;
}

QString testo_tabella_mista(double percentuale_fissa, const QString& descrizione_resto) {
    return formatta(percentuale_fissa, "00.00") + "% quota fissa, rimamente quota secondo tabella " +
           descrizione_resto;
}

std::vector<RigaElencoTabelle> righe_elenco_tabelle() {
    std::vector<RigaElencoTabelle> righe;
    apri_tab();
    if (stato_archivi != 0) return righe;
    // The records are collected and the file closed first; the linked tables are then looked up
    // through a second handle, opened for each mixed table.
    std::vector<Tabella> tabelle;
    scorri_archivio(h_tab, 1, rec_tab, [&](const Tabella& t, const QString&) { tabelle.push_back(t); });
    chiudi_tab();
    for (const auto& t : tabelle) {
        RigaElencoTabelle r{t.descrizione, testo_tipo_tabella(t.tipo), QString()};
        if (t.tipo == TABELLA_MISTA) {
            apri_tab2();
            QString resto;
            Tabella collegata;
            // A linked table that no longer exists leaves the description empty.
            if (stato_archivi == 0 && VmxGetEsatto(h_tab2, 0, t.tabella_resto, collegata) == 0)
                resto = collegata.descrizione;
            chiudi_tab2();
            r.mista = testo_tabella_mista(t.percentuale_fissa, resto);
        }
        righe.push_back(r);
    }
    return righe;
}
