/*
 * Takes a fixed table of data files through the index library and gathers result lines and an
 * error count. The per-file work needs no window; around it, a run checks that writing is allowed,
 * closes the shared files, does the work on another thread, shows the closing message and reopens
 * the files. The full and reduced procedures share that path and differ by one flag.
 */
#include "ricostruzione.h"

#include <QEventLoop>
#include <QTimer>

#include "archivi.h"
#include "archivi_manutenzione.h"
#include "lavoro.h"
#include "libreria_indici.h"
#include "utente.h"

int pausa_ricostruzione_ms = 2000;

namespace {

const QString BUONO = QStringLiteral("-EOF-,");

// A status as it is written in a line: a blank before a number from 0 up.
QString stato_in_riga(std::int16_t st) {
    // Status 4 gives "ERRORE  4  su archivio", with two blanks before the number; -1 gives "ERRORE
    // -1  su archivio".
    return st < 0 ? QString::number(st) : " " + QString::number(st);
}

struct Righe {
    EsitoRicostruzione& esito;
    const std::function<void(const QString&)>& avviso;
    void aggiungi(const QString& r) {
        esito.righe << r;
        if (avviso) avviso(r);
    }
};

EsitoRicostruzione esegui_corsa(bool ridotta, const std::function<void(const QString&)>& riga) {
    // One who reads only rebuilds nothing: told why before the files are closed and walked.
    if (const QString rifiuto = rifiuto_file_dei_dati(); !rifiuto.isEmpty()) {
        rifiuto_archivi(rifiuto, TITOLO_REGISTRAZIONE_RIFIUTATA);
        // Here `errori` is 0 as after a good run; only the empty `righe` tells a refused run
        // apart.
        return {};
    }
    utente().clessidra(true);
    chiudi_registro_e_progressivi();
    // Copied on the calling thread before the work starts, so that the worker does not read the
    // globals.
    const QString cartella = cartella_dati, condominio = codice_condominio, gestione = codice_gestione;
    EsitoRicostruzione esito;
    // Called on the worker. The queued call owns copies of the line and of `riga`, because it may
    // run after the worker has moved on or ended.
    const auto sul_thread = [&riga](const QString& r) {
        if (riga) sul_thread_principale_poi([riga, r] { riga(r); });
    };
    esegui_in_disparte(
        [&] { esito = ricostruisci_righe(cartella, condominio, gestione, ridotta, sul_thread); });
    if (ridotta && pausa_ricostruzione_ms > 0) {
        // The list stays in view a moment before the message.
        QEventLoop attesa;
        QTimer::singleShot(pausa_ricostruzione_ms, &attesa, &QEventLoop::quit);
        attesa.exec(QEventLoop::ExcludeUserInputEvents);
    }
    messaggio_ricostruzione(esito);
    riapri_registro_e_progressivi();
    utente().clessidra(false);
    return esito;
}

} // namespace

// ricostruisci_righe knows the registry by its position as the last row and the units' file by its
// name "edi": a row added after "condo" would take over the registry's treatment.
const std::vector<RigaRicostruzione>& tabella_ricostruzione() {
    static const std::vector<RigaRicostruzione> t = {
        {"ges", 0}, {"ted", 1}, {"edi", 0}, {"tab", 1}, {"spe", 1},   {"pp", 0}, {"ff", 0},    {"bp", 0},
        {"bs", 0},  {"mc", 0},  {"sd", 0},  {"sf", 0},  {"mra", 1},   {"cc", 0}, {"mcc", 0},   {"cas", 0},
        {"mca", 0}, {"fon", 0}, {"mfo", 0}, {"pr", 0},  {"param", 2}, {"gg", 2}, {"condo", 2},
    };
    return t;
}

QString nome_file_ricostruzione(const QString& cartella, const QString& condominio, const QString& gestione,
                                const RigaRicostruzione& riga) {
    // With codes "001" and "01", "mc" gives "00101mc.isd", "ted" gives "001ted.isd" and "condo"
    // gives "condo.isd". Nothing adds a separator, so `cartella` must end with one.
    const QString prefisso = riga.ambito == 0   ? condominio + gestione
                             : riga.ambito == 1 ? condominio
                                                : QString();
    return cartella + prefisso + QString::fromLatin1(riga.base) + ".isd";
}

EsitoRicostruzione ricostruisci_righe(const QString& cartella, const QString& condominio,
                                      const QString& gestione, bool ridotta,
                                      const std::function<void(const QString&)>& riga) {
    EsitoRicostruzione esito;
    Righe righe{esito, riga};
    LibreriaIndici& lib = libreria_indici();
    // Handed to every call of the run as the previous call left them.
    std::int32_t mappa = 0, primo = 0, secondo = 0;
    const auto& tabella = tabella_ricostruzione();
    for (std::size_t i = 0; i < tabella.size(); ++i) {
        const bool registro = i + 1 == tabella.size();
        const bool unita = QString::fromLatin1(tabella[i].base) == "edi";
        QString nome = nome_file_ricostruzione(cartella, condominio, gestione, tabella[i]);
        QString testo;
        std::int32_t zero = 0;
        if (ridotta) {
            const std::int16_t st = lib.VTRebuild(nome, testo, zero, primo, secondo);
            // Status 11 passes as success, here and in the full procedure.
            if (st != 0 && st != 11) {
                righe.aggiungi("ERRORE " + stato_in_riga(st) + "  su archivio " + nome);
                ++esito.errori;
            } else {
                righe.aggiungi("OK archivio " + nome);
            }
            // The reduced procedure looks at the text for this row only. A bad status together
            // with a bad text counts two errors but adds one line.
            if (unita && testo != BUONO) {
                esito.unita = true;
                ++esito.errori;
            }
            continue;
        }
        // The map's status is not looked at: the rebuild decides the outcome. `zero` is passed by
        // reference, so it is set back to 0 before each call.
        if (!registro) lib.VTMakeMap(nome, zero = 0, mappa);
        std::int16_t st = lib.VTRebuild(nome, testo, zero = 0, primo, secondo);
        // One more attempt only, and its status stands whatever it is. The registry too gets a map
        // step here.
        if (st == 4 || st == 1) {
            lib.VTMakeMap(nome, zero = 0, mappa);
            st = lib.VTRebuild(nome, testo, zero = 0, primo, secondo);
        }
        // Status and text are judged separately, so `errori` counts error lines, not files: a
        // missing file, with status 13 and the text "archivio mancante", adds two of each.
        const bool buono = testo == BUONO;
        const bool stato_buono = st == 0 || st == 11;
        if (!stato_buono) {
            righe.aggiungi("ERRORE " + stato_in_riga(st) + "  su archivio " + nome);
            ++esito.errori;
        }
        if (!buono) {
            righe.aggiungi("ERRORE su archivio " + nome + " " + testo);
            ++esito.errori;
        }
        // A status 11 with a good text counts as done.
        if (stato_buono && buono) righe.aggiungi("OK archivio " + nome);
        if (unita && !buono) esito.unita = true;
    }
    return esito;
}

void messaggio_ricostruzione(const EsitoRicostruzione& esito) {
    if (esito.errori == 0) {
        messaggio("La ricostruzione degli indici è stata effettuata", 64, "");
        return;
    }
    beep();
    QString testo =
        "Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e verificare se "
        "il problema si risolve.";
    if (esito.unita) testo += " Verificare anche la registrazione dati edificio.";
    messaggio(testo, 64, "Attenzione");
}

EsitoRicostruzione ricostruisci_indici(const std::function<void(const QString&)>& riga) {
    return esegui_corsa(false, riga);
}

EsitoRicostruzione ricostruisci_indici_senza_mappa(const std::function<void(const QString&)>& riga) {
    return esegui_corsa(true, riga);
}
