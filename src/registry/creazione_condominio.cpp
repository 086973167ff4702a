/*
 * Turns typed data into a new condominium at a free registry slot. crea_condominio completes and
 * checks the data, looks for a slot, attaches the two databases and then works inside an
 * AzioneAtomica, where scrivi_nuovo_condominio goes through the table of files, creates each one
 * and fills those that need starting records. Outcomes travel through the shared stato_archivi: a
 * step is reported with errore_archivi, then the status is tested. Each attempt attaches its
 * databases before the action and releases them after it.
 */
#include "creazione_condominio.h"

#include "azione.h"
#include "contatori.h"
#include "gestioni.h"
#include "registro_condomini.h"
#include "utente.h"

namespace creazione_condominio_cpp {

// Files of a condominium and of its management years, in the order they are created.
struct FileDaCreare {
    QString base;
    // True names the file under year "01", false under the condominium alone: "ges" belongs to the
    // year, "tab" does not.
    bool di_gestione;
    std::int16_t (*crea)(const QString&);
    std::int16_t archivio;
    std::int16_t posizione;
};

const std::vector<FileDaCreare>& file_nuovo_condominio() {
    static const std::vector<FileDaCreare> f = {
        {"ges", true, &crea_archivio<Gestione>, 5, 663},
        {"ted", false, &crea_archivio<RipartizioneEdificio>, 9, 666},
        {"edi", true, &crea_archivio<Unita>, 8, 667},
        {"tab", false, &crea_archivio<Tabella>, 6, 668},
        {"spe", false, &crea_archivio<VoceSpesa>, 11, 669},
        {"pp", true, &crea_archivio<Persona>, 7, 670},
        {"ff", true, &crea_archivio<Fornitore>, 10, 671},
        {"bp", true, &crea_archivio<RigaPreventivo>, 12, 672},
        {"bs", true, &crea_archivio<BilancioStraordinario>, 13, 673},
        {"mc", true, &crea_archivio<Movimento>, 27, 674},
        {"sd", true, &crea_archivio<Scadenza>, 14, 675},
        {"sf", true, &crea_archivio<ScadenzaFornitore>, 26, 676},
        {"mra", false, &crea_archivio<Ritenuta>, 28, 677},
        {"cc", true, &crea_archivio<ContoCorrente>, 15, 678},
        {"mcc", true, &crea_archivio<MovimentoConto>, 16, 679},
        {"cas", true, &crea_archivio<Cassa>, 17, 680},
        {"mca", true, &crea_archivio<MovimentoCassa>, 18, 682},
        {"fon", true, &crea_archivio<Fondo>, 19, 683},
        {"mfo", true, &crea_archivio<MovimentoFondo>, 20, 684},
        {"pr", true, &crea_archivio<Progressivo>, 4, 706},
    };
    return f;
}

// One flag at 0 is enough: a record with usato 1 and attivo 0 counts as free and may be
// overwritten.
bool slot_libero(const Condominio& r) {
    return r.usato == 0 || r.attivo == 0;
}

// Creates the files and writes the records of a new condominium inside the
// running action; the registry slot comes last.
bool scrivi_nuovo_condominio(const QString& codice, const Condominio& rec, const Gestione& ges) {
    for (const auto& f : file_nuovo_condominio()) {
        const QString nome = nome_file(codice, f.di_gestione ? "01" : QString(), f.base);
        f.crea(nome);
        errore_archivi(1, f.archivio, f.posizione);
        if (stato_archivi) return false;
        if (f.base == "ges") {
            vmx::Handle h = 0;
            VmxOpen(nome, 0, 3, h, password_archivi);
            errore_archivi(2, 5, 1310);
            if (stato_archivi) return false;
            VmxPut(h, "1", ges, 0);
            errore_archivi(4, 5, 780);
            VmxClose(h);
            if (stato_archivi) return false;
        } else if (f.base == "cas") {
            vmx::Handle h = 0;
            VmxOpen(nome, 0, 3, h, password_archivi);
            // The write is skipped when the opening failed, so the single report below covers
            // whichever of the two set the status.
            if (stato_archivi == 0) VmxPut(h, "1", Cassa{}, 0);
            errore_archivi(4, 17, 681);
            VmxClose(h);
            if (stato_archivi) return false;
        } else if (f.base == "pr") {
            vmx::Handle h = 0;
            VmxOpen(nome, 0, 3, h, password_archivi);
            errore_archivi(2, 4, 707);
            if (stato_archivi) return false;
            // Kept in a variable so that the file is closed after a failed write too; both results
            // are tested once the close is reported.
            const bool scritti = scrivi_progressivi_nuovo_condominio(h);
            VmxClose(h);
            errore_archivi(3, 4, 769);
            if (!scritti || stato_archivi) return false;
        }
    }
    VmxPut(h_condo, codice, rec, 0);
    errore_archivi(4, 3, 772);
    return stato_archivi == 0;
}

} // namespace creazione_condominio_cpp

using namespace creazione_condominio_cpp;

EsitoCreazione crea_condominio(const Condominio& dati, const Gestione& gestione, QString* codice) {
    if (verifica_condominio(dati)) return EsitoCreazione::Rifiutato;
    Condominio rec = dati;
    normalizza_edifici(dati, rec);
    rec.descrizione = rec.descrizione.trimmed();
    rec.usato = 1;
    rec.attivo = 1;
    rec.ultima_tabella = 0;
    rec.password.clear();
    Gestione ges = gestione;
    ges.rate_manuali = 0;
    ges.percentuali_rate.fill(0);
    ges.euro = 1.0;
    ges.saldo_precedente = ges.arrotondamento = ges.preventivo_definitivo = ges.consolidata = 0;
    // Checked after the fixed fields are set, so percentages or a balance left in the caller's
    // data cannot cause a refusal. The `true` matches euro at 1.0 and allows a balance with two
    // decimals.
    if (verifica_gestione(ges, true)) return EsitoCreazione::Rifiutato;

    utente().clessidra(true);
    // The destructor turns the hourglass off on every return below, those inside the loop
    // included.
    struct Pointer {
        ~Pointer() { utente().clessidra(false); }
    } pointer;

    // A slot taken by another workstation between the search and the action
    // sends the search round again.
    for (int tentativo = 0; tentativo < 5; ++tentativo) {
        const QString slot = trova_slot_libero();
        if (slot.isEmpty()) {
            messaggio("Non si possono aprire più condomini. Cancellare quelli inutilizzati e ripetere "
                      "l'operazione.",
                      48, QString());
            return EsitoCreazione::RegistroPieno;
        }
        // Files are created inside the action, so their databases are attached before it.
        const QString db_condominio = nome_file(slot, QString(), "ted");
        const QString db_gestione = nome_file(slot, "01", "ges");
        stato_archivi = vmx::VmxPreparaDatabase(db_condominio.toStdString());
        errore_archivi(1, 9, 666);
        if (stato_archivi) return EsitoCreazione::Fallito;
        stato_archivi = vmx::VmxPreparaDatabase(db_gestione.toStdString());
        errore_archivi(1, 5, 663);
        if (stato_archivi) {
            // The first database is already attached here, so this early exit has to release it
            // itself.
            vmx::VmxRilasciaDatabase(db_condominio.toStdString());
            return EsitoCreazione::Fallito;
        }
        // Starting from Errore, an action that did not begin, a failed write and a failed concludi
        // need no assignment of their own.
        enum { Fatto, Duplicato, Occupato, Errore } esito = Errore;
        {
            AzioneAtomica azione;
            if (azione.iniziata()) {
                // Asked inside the action and with the trimmed name, the form in which it will be
                // stored.
                if (descrizione_registrata(rec.descrizione)) {
                    esito = Duplicato;
                } else {
                    Condominio attuale;
                    // The slot is read again because the search ran before the action; a record
                    // that cannot be read is treated as taken.
                    if (!leggi_condominio(slot, attuale) || !slot_libero(attuale))
                        esito = Occupato;
                    else if (scrivi_nuovo_condominio(slot, rec, ges) && azione.concludi())
                        esito = Fatto;
                }
            }
        }
        // Released after the action: a rolled-back creation leaves no empty database behind.
        vmx::VmxRilasciaDatabase(db_gestione.toStdString());
        vmx::VmxRilasciaDatabase(db_condominio.toStdString());
        switch (esito) {
        case Fatto:
            if (codice) *codice = slot;
            return EsitoCreazione::Creato;
        case Duplicato:
            beep();
            messaggio("Descrizione già registrata", 16, "Errore");
            return EsitoCreazione::DescrizioneRegistrata;
        case Occupato:
            // Continues the for loop, not the switch: both databases are released by now, and the
            // next round looks for a slot afresh, five rounds at most.
            continue;
        case Errore:
            return EsitoCreazione::Fallito;
        }
    }
    return EsitoCreazione::Fallito;
}
