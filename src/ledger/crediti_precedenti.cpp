/*
 * Sets credits left from the previous management against one or two instalments of the same
 * person, unit and role. assorbi_crediti_precedenti() checks its input, asks for consent, collects
 * the keys of the credits, then settles them one by one inside a single action. For each credit
 * cerca_rata() finds the instalments, elimina() or riduci() takes the amount off them, and
 * segna_assorbito() keeps the credit out of later runs. The helpers share the open archive
 * handles, stato_archivi and the buffers rec_sd and rec_sd_w, so "sd" must be open before they are
 * called.
 */
#include "crediti_precedenti.h"

#include <QStringList>

#include "azione.h"
#include "date.h"
#include "scadenzario.h"
#include "utente.h"

namespace crediti_precedenti_cpp {

const QString maschera_vuota = QStringLiteral("__/__/____");

// The first ordinary instalment of the credit's person, unit and role dated
// `data`, other than `esclusa`: through the person-and-date index, whose equal
// keys follow the primary key as the date index's do, so the first found is
// the one a reading of the date index would find first.
QString cerca_rata(const Scadenza& credito, const QString& data, const QString& esclusa) {
    // The index key is the person's code followed by the date as yyyymmdd, so equal keys stand
    // together and the loop can stop at the first different one.
    const QString cercato = credito.persona + data;
    QString ci, cp;
    Scadenza s;
    VmxGet(h_sd, 3, 0, cercato, ci, cp, s);
    while (stato_archivi == vmx::VMX_OK && s.persona_data == cercato) {
        if (s.tipo == TIPO_RATA_PREVENTIVO && s.dare > 0 && s.unita == credito.unita &&
            s.ruolo == credito.ruolo && s.data == data && cp != esclusa)
            return cp;
        VmxGet(h_sd, 3, 2, QString(), ci, cp, s);
    }
    // Finding nothing is a normal result, told by the empty string, so the status that ended the
    // loop is not left behind for the caller.
    stato_archivi = vmx::VMX_OK;
    return QString();
}

QString nome_persona(const QString& codice) {
    Persona p;
    if (VmxGetEsatto(h_pp, 0, codice, p) == vmx::VMX_OK) return p.nominativo;
    stato_archivi = vmx::VMX_OK;
    // A person no longer registered is named by her code, so the line still says whose credit it is.
    return codice;
}

// Reads the credit again and marks it absorbed.
bool segna_assorbito(const QString& chiave, std::int16_t pos_lettura, std::int16_t pos_scrittura) {
    Scadenza c;
    if (VmxGetEsatto(h_sd, 0, chiave, c) != vmx::VMX_OK) {
        errore_archivi(5, 14, pos_lettura);
        return false;
    }
    rec_sd = c;
    copia_rec_sd();
    // Kind 7 becomes 17 and kind 8 becomes 18. The collecting pass looks for 7 and 8 alone, so a
    // marked credit is not used twice, and the account statements, which stop at kind 8, no longer
    // count it.
    rec_sd_w.tipo = std::int16_t(rec_sd_w.tipo + TIPO_ASSORBITO);
    VmxPut(h_sd, chiave, rec_sd_w, 2);
    errore_archivi(4, 14, pos_scrittura);
    return stato_archivi == vmx::VMX_OK;
}

bool elimina(const QString& chiave, std::int16_t posizione) {
    VmxDelete(h_sd, chiave);
    errore_archivi(4, 14, posizione);
    return stato_archivi == vmx::VMX_OK;
}

// Rewrites an instalment with what is left of it and the new description.
bool riduci(const QString& chiave, Valuta resto, const QString& descrizione, std::int16_t posizione) {
    Scadenza r;
    if (VmxGetEsatto(h_sd, 0, chiave, r) != vmx::VMX_OK) {
        errore_archivi(5, 14, posizione);
        return false;
    }
    rec_sd = r;
    copia_rec_sd();
    rec_sd_w.descrizione = descrizione;
    // The caller passes the remainder, not the amount to take off: for an instalment of 130 and a
    // credit of 100, resto is 30.
    rec_sd_w.dare = resto.in_double();
    VmxPut(h_sd, chiave, rec_sd_w, 2);
    errore_archivi(4, 14, posizione);
    return stato_archivi == vmx::VMX_OK;
}

} // namespace crediti_precedenti_cpp

using namespace crediti_precedenti_cpp;

// Just two refusals have a text here; every other outcome gives an empty string.
QString rifiuto_assorbimento(EsitoAssorbimento esito) {
    switch (esito) {
    case EsitoAssorbimento::OrdineDate:
        return QStringLiteral("La data della prima rata è minore della data della seconda rata");
    case EsitoAssorbimento::Descrizione:
        return QStringLiteral("Non è stata inserita la descrizione");
    default:
        return QString();
    }
}

EsitoAssorbimento assorbi_crediti_precedenti(const QString& prima, const QString& seconda,
                                             const QString& descrizione, QString& messaggi,
                                             const std::function<void(const QString&)>& mostra) {
    QString d1 = prima;
    if (!data_valida(d1) || !data_in_gestione(d1)) return EsitoAssorbimento::PrimaData;
    // The bare mask means there is no second date; any other text must pass the same checks as the
    // first date.
    const bool con_seconda = seconda != maschera_vuota;
    QString d2 = seconda;
    if (con_seconda) {
        if (!data_valida(d2) || !data_in_gestione(d2)) return EsitoAssorbimento::SecondaData;
        // In yyyymmdd form the order of the texts is the order of the dates. Equal dates are
        // accepted, and cerca_rata() then has to tell the two instalments apart.
        if (data_in_aaaammgg(d1) > data_in_aaaammgg(d2)) {
            beep();
            messaggio(rifiuto_assorbimento(EsitoAssorbimento::OrdineDate), 48, "");
            return EsitoAssorbimento::OrdineDate;
        }
    }
    if (descrizione.isEmpty()) {
        beep();
        messaggio(rifiuto_assorbimento(EsitoAssorbimento::Descrizione), 48, "Errore");
        return EsitoAssorbimento::Descrizione;
    }
    // 6 is the "SI" answer. Until this point messaggi and the ledger are untouched, so any refusal
    // leaves the box as it was.
    if (messaggio(
            "Il saldo a credito della precedente gestione sarà azzerato ed inserito nella rata del bilancio "
            "preventivo indicata. Confermare l'operazione. ",
            292, "Attenzione") != 6)
        return EsitoAssorbimento::NonConfermato;

    messaggi.clear();
    utente().clessidra(true);
    const QString data1 = data_in_aaaammgg(d1), data2 = con_seconda ? data_in_aaaammgg(d2) : QString();

    // Every credit of the ledger, in date order, however many.
    QStringList crediti;
    apri_sd();
    // The keys are gathered before anything is written, so this walk along the index does not meet
    // entries being deleted or rewritten.
    scorri_scadenzario(h_sd, 1, [&](const Scadenza& s, const QString& chiave) {
        if ((s.tipo == TIPO_SALDO_PREC_PROPRIETARIO || s.tipo == TIPO_SALDO_PREC_INQUILINO) && s.avere > 0)
            crediti << chiave;
        return true;
    });
    chiudi_sd();

    if (crediti.isEmpty()) {
        beep();
        messaggio("Non risulta nessun saldo a credito della precedente gestione", 48, "Attenzione");
        messaggi = "Non risulta nessun saldo a credito della precedente gestione\nOperazione terminata\n";
        utente().clessidra(false);
        return EsitoAssorbimento::NessunCredito;
    }

    QString righe;
    const auto riga = [&righe](const QString& testo) { righe += testo + '\n'; };
    bool riuscito = false;
    apri_sd();
    apri_pp();
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            for (const QString& chiave : crediti) {
                // Once the action has failed its changes cannot be kept, so the remaining credits
                // are not tried.
                if (vmx::VmxAzioneFallita()) break;
                Scadenza credito;
                // The list holds keys read earlier, with the file closed in between; a credit that
                // can no longer be read is passed over without a line.
                if (VmxGetEsatto(h_sd, 0, chiave, credito) != vmx::VMX_OK) {
                    stato_archivi = vmx::VMX_OK;
                    continue;
                }
                const Valuta c = Valuta::da_double(credito.avere);
                const QString prima_rata = cerca_rata(credito, data1, QString());
                // The first instalment is excluded so that, with two equal dates, the same entry
                // is not found again and counted twice.
                const QString seconda_rata = con_seconda ? cerca_rata(credito, data2, prima_rata) : QString();
                const QString nome = nome_persona(credito.persona);
                // Without a first instalment the second is not tried: the credit stays unmarked
                // and a later run can pick it up again.
                if (prima_rata.isEmpty()) {
                    riga("Non è stata trovata la rata del bilancio preventivo del condomino: " + nome + ".");
                    continue;
                }
                Scadenza r1;
                VmxGetEsatto(h_sd, 0, prima_rata, r1);
                const Valuta d1v = Valuta::da_double(r1.dare);
                // The sign picks the case. With a credit of 100, a first instalment of 100 leaves
                // 0 and is deleted, one of 130 leaves 30 and is reduced, and one of 80 leaves -20
                // and calls for the second.
                const Valuta resto = d1v - c;
                if (resto == Valuta()) {
                    if (elimina(prima_rata, 5191))
                        riga("La prima rata del bilancio preventivo del condomino: " + nome +
                             " è uguale al credito precedente: la rata è stata annullata.");
                    segna_assorbito(chiave, 5140, 5112);
                } else if (resto > Valuta()) {
                    // The credit is marked only after the reduction has been written, and the line
                    // is added only when both have succeeded.
                    if (riduci(prima_rata, resto, descrizione, 1111) && segna_assorbito(chiave, 1140, 1112))
                        riga("La prima rata del bilancio preventivo del condomino: " + nome +
                             " è stata aggiornata detraendo il credito precedente.");
                } else if (seconda_rata.isEmpty()) {
                    riga("La rata del bilancio preventivo del condomino: " + nome +
                         " risulta inferiore al credito prec. gestione e non verrà aggiornata (non esiste "
                         "seconda "
                         "rata preventivo)");
                } else {
                    Scadenza r2;
                    VmxGetEsatto(h_sd, 0, seconda_rata, r2);
                    const Valuta d2v = Valuta::da_double(r2.dare);
                    // The part of the credit the first instalment cannot cover. With a credit of
                    // 150 and a first instalment of 100 it is 50: a second instalment of 40 is too
                    // small and nothing is written, one of 50 is deleted along with the first, and
                    // one of 80 is reduced to 30.
                    const Valuta oltre = c - d1v;
                    if (d2v < oltre) {
                        riga("Il credito precedente del condomino: " + nome +
                             " risulta maggiore della prima rata più la seconda rata del preventivo: "
                             "l'operazione "
                             "deve essere fatta manualmente.");
                    } else if (d2v == oltre) {
                        const QString perche =
                            " è stata annullata (il credito precedente è uguale alla prima più la "
                            "seconda rata).";
                        if (elimina(prima_rata, 5191))
                            riga("La prima rata del bilancio preventivo del condomino: " + nome + perche);
                        if (elimina(seconda_rata, 5195))
                            riga("La seconda rata del bilancio preventivo del condomino: " + nome + perche);
                        segna_assorbito(chiave, 5140, 5112);
                    } else {
                        const QString perche =
                            "(il credito precedente è maggiore della prima rata ed inferiore alla "
                            "prima più la seconda rata).";
                        if (elimina(prima_rata, 5191))
                            riga("La prima rata del bilancio preventivo del condomino: " + nome +
                                 " è stata annullata " + perche);
                        if (riduci(seconda_rata, d2v - oltre, descrizione, 5511))
                            riga("La seconda rata del bilancio preventivo del condomino: " + nome +
                                 " è stata aggiornata " + perche);
                        segna_assorbito(chiave, 5140, 5112);
                    }
                }
                righe += QStringLiteral("  \n");
            }
            // The whole run stands or falls here: riuscito stays false if the action never began
            // or does not conclude, and the collected lines are then dropped.
            riuscito = azione.concludi();
        }
    }
    chiudi_pp();
    chiudi_sd();
    utente().clessidra(false);
    // A run that did not land leaves the ledger as it was: its lines would say otherwise.
    if (!riuscito) return EsitoAssorbimento::Fallito;
    messaggi = righe + "Operazione terminata\n";
    if (mostra) mostra(messaggi);
    beep();
    messaggio("Operazione terminata", 64, "");
    return EsitoAssorbimento::Eseguito;
}
