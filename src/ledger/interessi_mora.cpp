/*
 * Charges late-payment interest on one open due. The dues on offer come from a walk through the
 * person's ledger entries; the interest is figured in double precision and cut to currency only
 * when it is registered. Registration runs its checks first, then reads the due again and fills
 * the shared records rec_sd_w and rec_mc_w from it. Both are inserted in one atomic action, the
 * charge first, because the movement stores the key the charge received.
 */
#include "interessi_mora.h"

#include <QDate>

#include "azione.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "scadenzario.h"
#include "utente.h"

namespace interessi_mora_cpp {

// Shows the refusal and hands its outcome back.
EsitoInteressi rifiuta(EsitoInteressi esito) {
    beep();
    messaggio(rifiuto_interessi(esito), 48, "");
    return esito;
}

// A text that does not match the pattern gives an invalid QDate, which calcola_interessi turns
// into an empty result.
QDate data_digitata(const QString& testo) {
    return QDate::fromString(testo, "dd/MM/yyyy");
}

} // namespace interessi_mora_cpp

using namespace interessi_mora_cpp;

QStringList elenca_scadenze(const QString& persona, const QString& limite) {
    QStringList righe;
    if (persona.isEmpty()) return righe;
    // In yyyymmdd form a plain text comparison with s.data orders the entries as dates do.
    const QString fino = data_in_aaaammgg(limite);
    apri_sd();
    apri_edi();
    // Dues on the same unit read "edi" once. A missing unit is remembered too, but its message
    // comes again for each line that needs it.
    UnitaLette unita;
    scorri_persona(h_sd, persona, [&](const Scadenza& s, const QString& chiave) {
        // The line shows the full debit: credits already recorded towards the due are not taken
        // off.
        if (s.tipo <= 8 && s.saldata == 0 && s.dare != 0 && s.data <= fino)
            righe << riga_elenco_scadenze(s, unita_della_riga(unita, s.unita), Valuta::da_double(s.dare),
                                          chiave);
        return true;
    });
    chiudi_edi();
    chiudi_sd();
    return righe;
}

std::optional<double> calcola_interessi(const QString& data_scadenza, const QString& fino, double tasso,
                                        double importo) {
    const QDate da = data_digitata(data_scadenza), a = data_digitata(fino);
    if (!da.isValid() || !a.isValid()) return std::nullopt;
    // The starting day is not counted and the last one is: 01/03/2024 to 31/03/2024 gives 30.
    const double giorni = double(da.daysTo(a));
    // Interest for one day: at 5 per cent on 1200, 5 / 360 × 1200 / 100 is about 0.1667, so 30
    // days give 5.00.
    const double fattore = (tasso / 360) * importo / 100;
    return giorni * fattore;
}

QStringList carica_voci_individuali() {
    QStringList voci;
    apri_spe();
    // An empty list therefore means either no individual item or a file that did not open;
    // stato_archivi tells which.
    if (stato_archivi != vmx::VMX_OK) return voci;
    QString ci, cp;
    VoceSpesa v;
    while (VmxGet(h_spe, 1, 2, QString(), ci, cp, v) == vmx::VMX_OK)
        if (v.tipo == VOCE_INDIVIDUALE) voci << v.descrizione;
    chiudi_spe();
    return voci;
}

Valuta interessi_da_registrare(double importo) {
    // In euro 12.349 becomes 12.34 and -12.341 becomes -12.35; in lire 12.9 becomes 12.
    return Valuta::da_double(importo).per_difetto(flag_euro == VALUTA_EURO ? 2 : 0);
}

QString rifiuto_interessi(EsitoInteressi esito) {
    switch (esito) {
    case EsitoInteressi::Scadenza:
        return QStringLiteral("Non è stata selezionata nessuna scadenza");
    case EsitoInteressi::Importo:
        return QStringLiteral("Non è stato inserito l'importo");
    case EsitoInteressi::ImportoNonValido:
        return IMPORTO_NON_VALIDO;
    case EsitoInteressi::DescrizioneContabile:
    case EsitoInteressi::DescrizioneScadenza:
        return QStringLiteral("Non è stata inserita la descrizione");
    case EsitoInteressi::Voce:
        return QStringLiteral("Non è stata inserita la voce di spesa");
    // SenzaNominativo, Data and Fallita end here: registra_interessi_mora returns them without
    // going through rifiuta.
    default:
        return QString();
    }
}

EsitoInteressi registra_interessi_mora(const DatiInteressiMora& d, QString* chiave_scadenza,
                                       QString* chiave_movimento) {
    if (d.nominativo.isEmpty()) return EsitoInteressi::SenzaNominativo;
    // A working copy, since `d` is const; the date written to both records is taken from this copy
    // after the check.
    QString fino = d.fino;
    if (!data_valida(fino)) return EsitoInteressi::Data;
    if (d.scadenza.isEmpty()) return rifiuta(EsitoInteressi::Scadenza);
    if (d.importo_scadenza == 0 || importo_nullo(d.importo_scadenza)) return rifiuta(EsitoInteressi::Importo);
    // The interest is cut to the cent here: any finite amount of the field.
    if (!importo_ammesso(d.importo_scadenza) || !importo_ammesso(d.interessi))
        return rifiuta(EsitoInteressi::ImportoNonValido);
    // Both descriptions are tested for being empty before either text is verified, so an empty
    // second one is reported ahead of an unacceptable first one.
    if (d.descrizione_contabile.isEmpty()) return rifiuta(EsitoInteressi::DescrizioneContabile);
    if (d.descrizione_scadenza.isEmpty()) return rifiuta(EsitoInteressi::DescrizioneScadenza);
    if (!verifica_testo(d.descrizione_contabile)) return EsitoInteressi::DescrizioneContabile;
    if (!verifica_testo(d.descrizione_scadenza)) return EsitoInteressi::DescrizioneScadenza;
    // Only an individual item of the list: a movement on any other text would
    // stand on an item that allocates nothing to the person.
    bool voce_valida = false;
    if (!d.voce.isEmpty()) {
        apri_spe();
        VoceSpesa v;
        voce_valida = VmxGetEsatto(h_spe, 0, d.voce, v) == vmx::VMX_OK && v.tipo == VOCE_INDIVIDUALE;
        chiudi_spe();
    }
    if (!voce_valida) return rifiuta(EsitoInteressi::Voce);

    apri_sd();
    apri_mc();
    Scadenza dovuta;
    // Person, unit and role are taken from the stored due, not from the caller's data, so the
    // charge follows the ledger as it stands now.
    if (VmxGetEsatto(h_sd, 0, d.scadenza, dovuta) != vmx::VMX_OK) {
        // Deleted meanwhile on another workstation: nothing to charge interest on.
        errore_archivi(5, 14, 8200);
        chiudi_mc();
        chiudi_sd();
        return EsitoInteressi::Scadenza;
    }
    const Valuta interessi = interessi_da_registrare(d.interessi);
    const QString data = data_in_aaaammgg(fino);

    // The record is shared, so it is emptied first: a field not set below must not keep a value
    // from an earlier use.
    rec_sd_w = Scadenza{};
    rec_sd_w.data = data;
    rec_sd_w.persona = dovuta.persona;
    // The joined fields persona_data and unita_data repeat the date, so they must change together
    // with `data`.
    rec_sd_w.persona_data = dovuta.persona + data;
    rec_sd_w.unita = dovuta.unita;
    rec_sd_w.unita_data = dovuta.unita + data;
    rec_sd_w.descrizione = d.descrizione_scadenza;
    rec_sd_w.tipo = TIPO_ADDEBITO_INDIVIDUALE;
    rec_sd_w.ruolo = dovuta.ruolo;
    rec_sd_w.dare = interessi.in_double();
    rec_sd_w.data_riferimento = data;
    rec_sd_w.interessi_mora = 1;

    rec_mc_w = Movimento{};
    rec_mc_w.data = data;
    rec_mc_w.voce = d.voce;
    rec_mc_w.voce_data = d.voce + data;
    rec_mc_w.persona = dovuta.persona;
    rec_mc_w.unita = dovuta.unita;
    rec_mc_w.descrizione = d.descrizione_contabile;
    rec_mc_w.tipo = MOV_SPESA_INDIVIDUALE;
    rec_mc_w.lato = dovuta.ruolo;
    // The same cut amount is a debit in the ledger and a credit in the journal; both must come
    // from `interessi`.
    rec_mc_w.avere = interessi.in_double();

    QString addebito, movimento;
    {
        // The braces end the action before the files are closed. An empty key marks a failed step
        // and makes the later ones be skipped.
        AzioneAtomica azione;
        if (azione.iniziata()) {
            const QString numero_sd = prossimo_numero("sd", 8109);
            if (!numero_sd.isEmpty())
                addebito = inserisci_con_riprova(h_sd, 14, numero_sd, rec_sd_w, "sd", 8120);
            const QString numero_mc = addebito.isEmpty() ? QString() : prossimo_numero("mc", 8101);
            if (!numero_mc.isEmpty()) {
                // The movement points to the charge under the key it actually landed on.
                rec_mc_w.scadenza = addebito;
                movimento = inserisci_con_riprova(h_mc, 27, numero_mc, rec_mc_w, "mc", 8112);
            }
            // Clearing the key when the action cannot be concluded lets one test below cover every
            // failure, even one after both inserts.
            if (!movimento.isEmpty() && !azione.concludi()) movimento.clear();
        }
    }
    chiudi_mc();
    chiudi_sd();
    if (movimento.isEmpty()) return EsitoInteressi::Fallita;
    // The caller's strings are written only on success, and either pointer may be null.
    if (chiave_scadenza) *chiave_scadenza = addebito;
    if (chiave_movimento) *chiave_movimento = movimento;
    return EsitoInteressi::Registrati;
}
