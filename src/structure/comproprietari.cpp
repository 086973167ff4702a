/*
 * Keeps the co-owners of a unit as person codes inside the unit's record, and builds and splits
 * the list lines that carry a name and a code. Reading turns the codes into lines; writing takes
 * codes only, checks them all first and then replaces the whole set in one atomic action.
 */
#include "comproprietari.h"

#include "archivi.h"
#include "azione.h"
#include "utente.h"

QString riga_comproprietario_letta(const QString& nome, const QString& codice) {
    return nome + QString(32, ' ') + codice;
}

QString riga_comproprietario_aggiunta(const QString& nome, const QString& codice) {
    return nome + QString(40, ' ') + codice;
}

// Works for both kinds of line, whatever the number of blanks, because the code comes last; it
// relies on codes of exactly five characters.
QString codice_da_riga(const QString& riga) {
    return riga.right(5);
}

QString nome_da_riga(const QString& riga) {
    return riga.left(40).trimmed();
}

QStringList righe_comproprietari(const QString& chiave_unita) {
    QStringList righe;
    apri_edi();
    apri_pp();
    Unita u;
    if (VmxGetEsatto(h_edi, 0, chiave_unita, u) == 0) {
        for (int n = 1; n <= MAX_COMPROPRIETARI; ++n) {
            const QString& codice = u.comproprietari[n];
            // Gaps are tolerated when reading, so one empty entry does not hide those after it.
            if (codice.isEmpty()) continue;
            Persona p;
            if (VmxGetEsatto(h_pp, 0, codice, p) == 0) righe << riga_comproprietario_letta(p.nominativo, codice);
        }
    }
    stato_archivi = 0;
    chiudi_edi();
    chiudi_pp();
    return righe;
}

namespace {
bool comproprietari_ammessi(const QString& chiave_unita, const QStringList& codici) {
    if (chiave_unita.isEmpty()) {
        beep();
        messaggio("Non è stata inserita l'unità", 48, "Errore");
        return false;
    }
    if (codici.size() > MAX_COMPROPRIETARI) {
        beep();
        return false;
    }
    // Runs on a copy, leaving the caller's list as it is. The result is the number of entries
    // removed: 00001, 00002, 00001 gives 1 and is refused.
    if (QStringList(codici).removeDuplicates() != 0) {
        messaggio("Nominativo già inserito", 48, QString());
        return false;
    }
    apri_pp();
    // Starts from the outcome of opening the file, so a failed opening refuses the codes; after
    // the first miss the && skips the remaining reads.
    bool registrati = stato_archivi == 0;
    for (const QString& codice : codici) {
        Persona p;
        registrati = registrati && VmxGetEsatto(h_pp, 0, codice, p) == 0;
    }
    stato_archivi = 0;
    chiudi_pp();
    if (!registrati) {
        beep();
        messaggio("Il nominativo inserito non risulta registrato", 48, "Errore");
    }
    return registrati;
}
} // namespace

bool registra_comproprietari(const QString& chiave_unita, const QStringList& codici) {
    if (!comproprietari_ammessi(chiave_unita, codici)) return false;
    bool fatto = false;
    apri_edi();
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // Writing without a good read would put another unit's record, or
            // a stale one, under this key.
            if (VmxGetEsatto(h_edi, 0, chiave_unita, rec_edi) != 0) {
                errore_archivi(5, 8, 788);
            } else {
                copia_rec_edi();
                // All entries are emptied first, so a shorter list leaves no old codes behind:
                // with three codes, entries 1 to 3 are set and 4 to 50 stay empty.
                for (auto& c : rec_edi_w.comproprietari)
                    c.clear();
                for (int i = 0; i < codici.size() && i < MAX_COMPROPRIETARI; ++i)
                    rec_edi_w.comproprietari[i + 1] = codici[i];
                VmxPut(h_edi, chiave_unita, rec_edi_w, 2);
                errore_archivi(4, 8, 788);
                fatto = azione.concludi();
            }
        }
    }
    chiudi_edi();
    return fatto;
}
