/*
 * Builds the fixed-width keys of units and reads, lists and saves the units of a building. The
 * building readers scan the building index once into a map, then look up numbers 1..n by key, so
 * results follow the unit numbers whatever the index order. Saving checks all rows, turns names
 * into person codes, and only then writes the records made by componi_unita inside one
 * AzioneAtomica. The functions share the file handles, the current condominium in rec_condo and
 * the status in stato_archivi. scorri_unita_condominio needs "edi" already open, while the other
 * functions that read it open and close it themselves.
 */
#include "unita.h"

#include <algorithm>
#include <unordered_map>

#include "archivi.h"
#include "azione.h"
#include "controlli_ingresso.h"
#include "nominativi.h"
#include "riga_unita.h"
#include "utente.h"

// Two is a minimum width: 7 gives "07", but 100 would give three digits and shift the unit number
// inside every key built on it.
QString codice_edificio(int numero) {
    return QStringLiteral("%1").arg(numero, 2, 10, QChar('0'));
}

// Building "03" and number 12 give "03012". The readers take the number back from the third
// character on, so the building code must be two characters long.
QString chiave_unita(const QString& edificio, int numero) {
    return edificio + QStringLiteral("%1").arg(numero, 3, 10, QChar('0'));
}

// Filling staircase and floor to a fixed width keeps each part at the same position in the key.
// The internal number comes last and needs no filling.
QString chiave_ordinamento(const QString& edificio, const QString& scala, const QString& piano,
                           const QString& interno) {
    return edificio + riempi(scala, 5) + riempi(piano, 5) + interno;
}

namespace {

// Every unit of a building by its key, from one scan of the building index.
std::unordered_map<QString, Unita> unita_edificio(const QString& edificio) {
    std::unordered_map<QString, Unita> tutte;
    QString ik, pk;
    Unita u;
    std::int16_t st = VmxGet(h_edi, 1, 0, edificio, ik, pk, u);
    // The index can run on into another building's units, so a changed index key ends the scan
    // just as a failed read does.
    while (st == 0 && ik == edificio) {
        tutte.emplace(pk, u);
        st = VmxGet(h_edi, 1, 2, QString(), ik, pk, u);
    }
    // The read that ends the scan can leave a nonzero status. The write loop of
    // registra_unita_edificio runs only while the status is 0, so it must not remain.
    stato_archivi = 0;
    return tutte;
}

// The conversion drops any fraction, so 2.7 shows as "2", and zero persons show as "0" rather than
// as a blank.
QString testo_persone(double persone) {
    return QString::number(qint64(persone));
}

} // namespace

std::vector<VoceUnita> voci_unita_edificio(const QString& edificio, int n, const QString* nome_edificio) {
    std::vector<VoceUnita> voci;
    apri_edi();
    // The map holds its own copies of the units, so the file can be closed before the lines are
    // composed.
    const auto tutte = unita_edificio(edificio);
    chiudi_edi();
    for (int r = 1; r <= n; ++r) {
        const QString chiave = chiave_unita(edificio, r);
        auto it = tutte.find(chiave);
        // Numbers without a record leave no gap in the list, so a position in it is not a unit
        // number; the key stored beside the text identifies the unit.
        if (it == tutte.end()) continue;
        voci.push_back(
            {nome_edificio ? riga_unita(it->second, *nome_edificio) : riga_unita(it->second), chiave});
    }
    return voci;
}

void scorri_unita_condominio(const std::function<void(const Unita&, const QString&, int)>& f,
                             std::uint64_t campi) {
    const int edifici = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    static const std::uint64_t campo_edificio = records::campi_scelti<Unita>({"edificio"});
    // The building field is added whatever mask the caller gives, because the check near the end
    // of the pass reads it.
    campi |= campo_edificio;
    // The keys stay the library's own; a unit that does not match its layout
    // is reported and passed over, as its read does.
    Unita u;
    VmxBOF(h_edi, 0);
    // The same `u` is decoded again for each record and handed to f by reference, so f must copy
    // whatever it needs after it returns. Returning true moves on to the next record.
    vmx::VmxScorri(h_edi, 0, [&](const std::string&, const std::string& chiave, const vmx::Record& letto) {
        if (!records::da_record_in_parte(letto, u, campi)) {
            segnala_record_illeggibile(h_edi, chiave);
            return true;
        }
        // No other spelling of a key than its building's two digits and its
        // number's three (chiave_unita).
        if (chiave.size() != 5 ||
            !std::all_of(chiave.begin(), chiave.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
        // "02015" gives building 2 and unit 15. The digit check above guarantees that both
        // conversions succeed.
        const int b = std::stoi(chiave.substr(0, 2)), n = std::stoi(chiave.substr(2));
        // The building number is checked first because it indexes the unit counts in the next
        // condition. Records beyond the counts declared in rec_condo are passed over.
        if (b < 1 || b > edifici || n < 1 ||
            n > std::clamp<int>(rec_condo.unita_per_edificio[std::size_t(b)], 0, 999))
            return true;
        // The building index's choice: the unit's own building field.
        const QString pk = QString::fromLatin1(chiave.data(), 5);
        // A record stored under "02015" whose own field says "03" is left out, as a scan of the
        // building index for "02" would not give it.
        if (QStringView(u.edificio).left(2) != QStringView(pk).left(2)) return true;
        f(u, pk, b);
        return true;
    });
    stato_archivi = 0;
}

bool leggi_unita(const QString& chiave, Unita& u) {
    apri_edi();
    const bool letta = VmxGetEsatto(h_edi, 0, chiave, u) == 0;
    // The outcome is already held in `letta`, so clearing the status makes a missing unit an
    // ordinary answer and not an error left for the next operation.
    stato_archivi = 0;
    chiudi_edi();
    return letta;
}

std::vector<RigaUnita> carica_unita_edificio(const QString& edificio, int n) {
    // A negative count gives no rows; without the lower bound it would turn into an enormous
    // vector size.
    std::vector<RigaUnita> righe(std::max(n, 0));
    apri_edi();
    apri_pp();
    const auto tutte = unita_edificio(edificio);
    NomiPersone nomi;
    for (int r = 0; r < n; ++r) {
        auto it = tutte.find(chiave_unita(edificio, r + 1));
        if (it == tutte.end()) continue;
        const Unita& u = it->second;
        RigaUnita& riga = righe[r];
        riga.descrizione = u.descrizione;
        riga.scala = u.scala;
        riga.piano = u.piano;
        riga.interno = u.interno;
        riga.persone = testo_persone(u.persone);
        riga.proprietario = nomi.nome(u.proprietario);
        riga.inquilino = nomi.nome(u.inquilino);
        // A code is kept only beside a name that was found, so a blank cell never carries a hidden
        // code. registra_unita_edificio later uses the code only if the name still matches.
        if (!riga.proprietario.isEmpty()) riga.codice_proprietario = u.proprietario;
        if (!riga.inquilino.isEmpty()) riga.codice_inquilino = u.inquilino;
    }
    chiudi_pp();
    chiudi_edi();
    return righe;
}

Unita componi_unita(const QString& edificio, const RigaUnita& riga, const QString& codice_proprietario,
                    const QString& codice_inquilino, const Unita* letto) {
    // Starting from a new record means that a field neither copied from `letto` nor set from the
    // row goes back to its initial value. A field added to Unita that must survive a rewrite has
    // to be copied in the block below.
    Unita u;
    if (letto) {
        // What the other windows registered on the unit survives a rewrite;
        // the extraordinary shares and the final-accounts figures start again.
        u.riserva_1 = letto->riserva_1;
        u.subentro_proprietario = letto->subentro_proprietario;
        u.subentro_inquilino = letto->subentro_inquilino;
        u.data_subentro_proprietario = letto->data_subentro_proprietario;
        u.data_subentro_inquilino = letto->data_subentro_inquilino;
        u.nuovo_proprietario = letto->nuovo_proprietario;
        u.nuovo_inquilino = letto->nuovo_inquilino;
        u.valori_tabelle = letto->valori_tabelle;
        u.comproprietari = letto->comproprietari;
        u.preventivo_proprietario = letto->preventivo_proprietario;
        u.preventivo_inquilino = letto->preventivo_inquilino;
    }
    u.edificio = edificio;
    u.interno = riga.interno;
    u.scala = riga.scala;
    u.piano = riga.piano;
    u.descrizione = letto ? riga.descrizione.left(15) : riga.descrizione;
    u.proprietario = codice_proprietario;
    u.inquilino = codice_inquilino;
    // Blank text converts to 0. registra_unita_edificio has by then refused anything other than
    // digits.
    u.persone = riga.persone.trimmed().toDouble();
    // The sort key is rebuilt from the fields just stored, so a changed staircase, floor or
    // internal number cannot leave an old key behind.
    u.chiave_ordinamento = chiave_ordinamento(edificio, u.scala, u.piano, u.interno);
    return u;
}

namespace {
// The unit count of a building of the current condominium ("01".."99"), or
// -1 when the code names none of its buildings.
int unita_dell_edificio(const QString& edificio) {
    bool numero = false;
    const int b = edificio.toInt(&numero);
    // Outside a supercondominium only building "01" is accepted, whatever numero_edifici says.
    const int edifici = rec_condo.supercondominio != 0 ? std::clamp<int>(rec_condo.numero_edifici, 0, 99) : 1;
    // The length check refuses "1" and "001", which would convert to a valid number but build keys
    // of the wrong width. The range is checked before the number is used as an index.
    if (edificio.size() != 2 || !numero || b < 1 || b > edifici) return -1;
    return rec_condo.unita_per_edificio[std::size_t(b)];
}

// Blank text passes, since there is no character to refuse, and is later stored as 0. "1000" fails
// on its length and "-1" on its sign.
bool persone_ammesse(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.size() > 3) return false;
    for (QChar c : t)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

EsitoRegistrazioneUnita registra_unita_edificio(const QString& edificio,
                                                const std::vector<RigaUnita>& righe) {
    EsitoRegistrazioneUnita esito;
    const int n = int(righe.size());
    // A building that is not the condominium's, or rows beyond its units: what
    // the window's building choice gives a beep for.
    if (n > unita_dell_edificio(edificio)) {
        beep();
        return esito;
    }
    // Fills the shared result and returns it, so that a failed check can show its message and
    // leave the function in one statement. It serves only the checks made before any file is
    // opened.
    auto rifiuta = [&esito](int r, int colonna, const QString& testo) {
        beep();
        messaggio(testo, 48, "Errore");
        esito.riga = r;
        esito.colonna = colonna;
        return esito;
    };
    // This pass covers all rows before the next one starts, so a missing owner in row 3 is
    // reported ahead of a wrong number of persons in row 1.
    for (int r = 0; r < n; ++r) {
        const QString numero = QString::number(r + 1);
        if (righe[r].descrizione.trimmed().isEmpty())
            return rifiuta(r, 1, "Non è stata inserita la descrizione dell'unità " + numero);
        if (righe[r].proprietario.trimmed().isEmpty())
            return rifiuta(r, 5, "Non è stato inserito il proprietario dell'unità " + numero);
    }
    // What the grid's columns let through: three digits of persons, and a
    // staircase, floor and internal number that fit the sort key.
    for (int r = 0; r < n; ++r) {
        const QString numero = QString::number(r + 1);
        if (!persone_ammesse(righe[r].persone))
            return rifiuta(r, 7, "Il numero delle persone dell'unità " + numero + " non è valido");
        // With the two-character building code and the filled staircase and floor, these limits
        // keep the sort key within 2 + 5 + 5 + 8 = 20 characters.
        if (righe[r].scala.size() > 5 || righe[r].piano.size() > 5 || righe[r].interno.size() > 8)
            return rifiuta(r, 2,
                           "La scala, il piano o l'interno dell'unità " + numero + " sono troppo lunghi");
        // The grid's columns in their order: the first cell holding a control character.
        const QString* celle[] = {&righe[r].descrizione, &righe[r].scala,        &righe[r].piano,
                                  &righe[r].interno,     &righe[r].proprietario, &righe[r].inquilino};
        for (int c = 0; c < 6; ++c)
            if (!testo_ammesso(*celle[c])) return rifiuta(r, c + 1, TESTO_NON_VALIDO);
    }

    apri_pp();
    // The person of a name: the list entry chosen for it when it still bears
    // that name, otherwise the person the typed name stands for.
    std::unordered_map<QString, NominativoDigitato> nomi_letti;
    // Names looked up as typed are remembered, failures included, so an owner of ten units typed
    // by hand costs one search. A chosen code is read again each time, because the name in the
    // cell may have been changed after the choice.
    auto persona = [&](const QString& nome, const QString& scelto) -> NominativoDigitato {
        if (!scelto.isEmpty()) {
            Persona p;
            if (VmxGetEsatto(h_pp, 0, scelto, p) == 0 && p.nominativo == nome) return {scelto, false};
            // A chosen person no longer on file is no error here, as the name is tried next; the
            // status must not stop the writes later.
            stato_archivi = 0;
        }
        auto it = nomi_letti.find(nome);
        if (it == nomi_letti.end()) it = nomi_letti.emplace(nome, nominativo_digitato(nome)).first;
        return it->second;
    };
    std::vector<QString> proprietari(n), inquilini(n);
    for (int r = 0; r < n; ++r) {
        const RigaUnita& riga = righe[r];
        NominativoDigitato trovato = persona(riga.proprietario, riga.codice_proprietario);
        proprietari[r] = trovato.codice;
        // Zero means that no cell is at fault. The tenant is looked up only once the owner is
        // found, and an empty tenant is accepted with an empty code.
        int colonna = proprietari[r].isEmpty() ? 5 : 0;
        if (!colonna && !riga.inquilino.isEmpty()) {
            trovato = persona(riga.inquilino, riga.codice_inquilino);
            inquilini[r] = trovato.codice;
            if (inquilini[r].isEmpty()) colonna = 6;
        }
        if (colonna) {
            beep();
            // `trovato` still holds the last lookup, which is the one that failed, so the message
            // fits that name.
            messaggio(trovato.piu_nomi ? "Il nominativo inserito corrisponde a più persone registrate"
                                       : "Il nominativo inserito non risulta registrato",
                      48, "Errore");
            chiudi_pp();
            esito.riga = r;
            esito.colonna = colonna;
            return esito;
        }
    }

    apri_edi();
    {
        // The inner block ends the action's lifetime before the files are closed. If the action
        // does not begin, nothing is written and the result keeps its initial values.
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // Read inside the action: the records kept are those the writes replace.
            const auto lette = unita_edificio(edificio);
            // The first write that leaves a nonzero status stops the loop, and the rows after it
            // are not tried.
            for (int r = 0; r < n && stato_archivi == 0; ++r) {
                const QString chiave = chiave_unita(edificio, r + 1);
                auto it = lette.find(chiave);
                rec_edi_w = componi_unita(edificio, righe[r], proprietari[r], inquilini[r],
                                          it == lette.end() ? nullptr : &it->second);
                VmxPut(h_edi, chiave, rec_edi_w, 0);
                errore_archivi(4, 8, 789);
            }
            // The window learns of success only from the closing of the action, not from the
            // single writes.
            esito.registrato = azione.concludi();
        }
    }
    chiudi_edi();
    chiudi_pp();
    return esito;
}
