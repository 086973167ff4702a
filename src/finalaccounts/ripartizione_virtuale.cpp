/*
 * Divides an unregistered amount among the units by an ordinary item's table and lists the shares
 * in a spreadsheet. A request is checked first, and checked again by the allocation itself, which
 * can thus be called alone. The allocation warns about a missing table, then loads, clears, fills
 * and writes the units in one action, and hands them over only if that action concludes. The sheet
 * is filled afterwards from the returned units, with names read while it is being written.
 */
#include "ripartizione_virtuale.h"

#include <algorithm>

#include "F1Book.h"
#include "Foglio.h"
#include "archivi.h"
#include "azione.h"
#include "contesto.h"
#include "nominativi.h"
#include "ripartizione.h"
#include "ripartizione_consuntivo.h"
#include "ripartizione_tabelle.h"
#include "righe_consuntivo.h"
#include "stampa_preventivo.h"
#include "utente.h"

namespace ripartizione_virtuale_cpp {
// Where a failed read or write of the units is reported.
constexpr std::int16_t POSIZIONE = 8900;

// The item of a request when it is an ordinary one.
std::optional<VoceSpesa> voce_ordinaria(const QString& descrizione) {
    // An empty description is answered without reading anything.
    if (descrizione.isEmpty()) return std::nullopt;
    const DatiVoceLinea d = dati_voce_linea(descrizione);
    // An item that is not found is an ordinary answer here, so its status must not linger.
    stato_archivi = 0;
    if (!d.trovata || d.voce.tipo != VOCE_ORDINARIA) return std::nullopt;
    return d.voce;
}

// The first check that fails decides the message, so the order matters: past the second check voce
// is known to hold an item, and the building test can use it.
std::optional<RifiutoLinea> verifica(const RichiestaVirtuale& r, const std::optional<VoceSpesa>& voce) {
    if (r.importo == Valuta())
        return RifiutoLinea{"Non è stato inserito l'importo", CampoLinea::Importo, true};
    if (!voce) return RifiutoLinea{"Non è stata inserita la voce di spesa", CampoLinea::Voce, false};
    // A text that is not a number converts to 0 and fails the range test below.
    const int b = r.edificio.toInt();
    // Two characters are required as well as a number in range. With 12 buildings, 07 passes while
    // 7 and 13 are refused; with none, every text is refused.
    const bool edificio_valido =
        r.edificio.size() == 2 && b >= 1 && b <= std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    if (rec_condo.supercondominio != 0 && voce->ambito == AMBITO_EDIFICIO && !edificio_valido)
        return RifiutoLinea{"Non è stato inserito l'edificio", CampoLinea::Edificio, true};
    return std::nullopt;
}

// The messages of a missing table, before the run holds anything: one per
// building the engine would visit.
void avvisa_tabella(const VoceSpesa& voce) {
    // Loads the tables on its own, ahead of the run, and closes both archives before any message
    // can wait for the user.
    apri_tab();
    apri_ted();
    Ripartizione r;
    r.carica_tabelle(POSIZIONE);
    chiudi_ted();
    chiudi_tab();
    stato_archivi = 0;
    if (r.tabella(voce.tabella)) return;
    // The loop only repeats the message; its counter names no building.
    for (int i = r.edifici_ripartiti(voce); i > 0; --i)
        messaggio_tabella_mancante(voce.descrizione);
}

// The name shown for a role: the incoming person after a takeover.
QString nome_persona(NomiPersone& nomi, const QString& attuale, const QString& nuovo, std::int16_t subentro) {
    return nomi.nome(subentro == 1 ? nuovo : attuale);
}
} // namespace ripartizione_virtuale_cpp

using namespace ripartizione_virtuale_cpp;

std::optional<RifiutoLinea> verifica_ripartizione_virtuale(const RichiestaVirtuale& r) {
    // The amount first: no file is read for a request refused at once.
    if (r.importo == Valuta()) return verifica(r, std::nullopt);
    // The item is read only now, once the amount is known not to be zero.
    return verifica(r, voce_ordinaria(r.voce));
}

void mostra_rifiuto_virtuale(const RifiutoLinea& r) {
    if (r.beep) beep();
    messaggio(r.testo, 48, "Errore");
}

std::optional<RisultatoVirtuale> ripartizione_virtuale(const RichiestaVirtuale& richiesta) {
    const std::optional<VoceSpesa> voce = voce_ordinaria(richiesta.voce);
    if (verifica(richiesta, voce)) return std::nullopt;
    // A missing table gives a warning but does not stop the run: the units are still cleared and
    // rewritten.
    avvisa_tabella(*voce);

    std::optional<RisultatoVirtuale> esito;
    if (apri_tutti({&apri_edi, &apri_tab, &apri_ted})) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            Ripartizione r;
            if (r.carica(POSIZIONE)) {
                // Only the four table fields are cleared; the other accumulators keep the values
                // they were loaded with.
                r.azzera_quote_unita(CAMPI_TABELLE_CONSUNTIVO);
                // No takeover split is passed, as the amount belongs to no movement and has no
                // date.
                r.ripartisci_importo(richiesta.importo, *voce, richiesta.edificio, ACCUMULATORI_TABELLE);
                r.scrivi_unita(POSIZIONE);
            }
            // The result is built only after the action has concluded, so a caller never receives
            // shares that were not stored.
            if (azione.concludi()) {
                esito.emplace();
                esito->condominio = r.condominio();
                esito->unita = std::move(r.unita());
            }
        }
    }
    chiudi_ted();
    chiudi_tab();
    chiudi_edi();
    return esito;
}

void foglio_ripartizione_virtuale(F1Book& f, const QString& titolo, const RisultatoVirtuale& r) {
    // Headings take two rows, riga and the one after it; the block helper receives this function
    // so it can write them for each block.
    auto intestazioni = [&](int riga) {
        const char* testi[] = {"Unità", "Scala", "Piano", "Interno"};
        for (int c = 1; c <= 4; ++c)
            f.imposta_testo(riga, c, QString::fromUtf8(testi[c - 1]));
        f.imposta_testo(riga + 1, 1, QStringLiteral("Proprietario/Inquilino"));
        f.imposta_testo(riga + 1, 5, QStringLiteral("Importo"));
    };

    f.imposta_testo(1, 1, titolo);
    BlocchiEdificiFoglio blocchi(f, r.condominio, r.condominio.supercondominio != 0, 5, 5, intestazioni);
    int riga = blocchi.inizia();

    NomiPersone nomi;
    for (const auto& [chiave, u] : r.unita) {
        blocchi.prima_di(u, riga);
        // Each unit takes three rows. If riga is 5 here, the unit goes on row 6, the owner on 7
        // and the tenant on 8, and the line is asked for at row 9.
        ++riga;
        f.imposta_testo(riga, 1, u.descrizione);
        f.imposta_testo(riga, 2, u.scala);
        f.imposta_testo(riga, 3, u.piano);
        f.imposta_testo(riga, 4, u.interno);
        ++riga;
        f.imposta_numero(riga, 5, u.consuntivo_tabelle_proprietario);
        f.imposta_testo(riga, 1,
                        nome_persona(nomi, u.proprietario, u.nuovo_proprietario, u.subentro_proprietario));
        ++riga;
        f.imposta_testo(riga, 1, nome_persona(nomi, u.inquilino, u.nuovo_inquilino, u.subentro_inquilino));
        f.imposta_numero(riga, 5, u.consuntivo_tabelle_inquilino);
        blocchi.linea(riga + 1);
    }
    // Looking up names may leave a status behind, which is not this sheet's concern.
    stato_archivi = 0;

    riga += 2;
    formato_celle_scritte(f, {1, 1, riga + 1, 5}, formato_foglio_preventivo());
    // Fitting starts from row 2 so that the long title in row 1 does not widen the first column.
    f.adatta_colonne({2, 1, riga, 5});
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}

bool esegui_ripartizione_virtuale(const RichiestaVirtuale& richiesta, const QString& titolo) {
    // A refusal returns before the busy pointer is set, so its message appears with the normal
    // one.
    if (const auto rifiuto = verifica_ripartizione_virtuale(richiesta)) {
        mostra_rifiuto_virtuale(*rifiuto);
        return false;
    }
    utente().clessidra(true);
    const std::optional<RisultatoVirtuale> r = ripartizione_virtuale(richiesta);
    if (r) {
        // Without a sheet nothing is listed, yet the shares are already stored and the function
        // still returns true.
        if (F1Book* f = inizia_foglio_report()) {
            // Names are read while the sheet is filled: no read stays open across the sheet's question.
            apri_pp();
            foglio_ripartizione_virtuale(*f, titolo, *r);
            chiudi_pp();
            concludi_foglio_report();
        }
    }
    utente().clessidra(false);
    return r.has_value();
}
