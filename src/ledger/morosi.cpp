/*
 * Finds the persons who are in debt at a cutoff date and prints them. One rule, nel_saldo, decides
 * what an entry counts for, whether one person's entries are read or a whole ledger is summed into
 * a table by person code. Both debtors lists use the table, so a ledger is read once however many
 * persons it holds. The choice lists end each text with a code, and the list builders cut it off
 * by length: five characters for a person, three for a condominium.
 */
#include "morosi.h"

#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "elenco_nominativi.h"
#include "formato.h"
#include "riga_unita.h"
#include "scadenzario.h"
#include "stampa_report.h"
#include "utente.h"

namespace morosi_cpp {
// What an entry adds to its person's balance up to the limit.
Valuta nel_saldo(const Scadenza& s, const QString& limite) {
    // Dates compare as text, and an empty reference date sorts before any limit, so such an entry
    // counts. With a debit of 100 referred to 20240301 and an undated credit of 40, the balance is
    // 60 at 20240331 but -40 at 20240131.
    if (s.tipo > 8 || s.data_riferimento > limite) return Valuta();
    return Valuta::da_double(s.dare) - Valuta::da_double(s.avere);
}
} // namespace morosi_cpp

using namespace morosi_cpp;

Valuta saldo_alla_data(vmx::Handle h, const QString& persona, const QString& limite) {
    Valuta saldo;
    // Ordered by date, not by reference date: every entry of the person is read.
    scorri_persona(h, persona, [&](const Scadenza& s, const QString&) {
        saldo += nel_saldo(s, limite);
        return true;
    });
    return saldo;
}

bool saldi_alla_data(vmx::Handle h, const QString& limite, QHash<QString, Valuta>& saldi) {
    // Sums of currency are exact: the order of the reading does not matter.
    const std::int16_t fine = scorri_scadenzario(h, 0, [&](const Scadenza& s, const QString&) {
        // Adds to what the table already holds, so the caller passes an empty one. A person whose
        // entries all fall outside the rule still gets a zero.
        saldi[s.persona] += nel_saldo(s, limite);
        return true;
    });
    // Only the end of the index counts as a full reading; after any other status the table may
    // hold partial sums.
    return fine == vmx::VMX_NON_TROVATO;
}

QStringList voci_persone_morosi() {
    QStringList voci;
    apri_pp();
    if (stato_archivi != vmx::VMX_OK) return voci;
    QString ci, cp;
    Persona p;
    while (VmxGet(h_pp, 1, 2, QString(), ci, cp, p) == vmx::VMX_OK)
        voci << ci + QString(40, QLatin1Char(' ')) + cp;
    chiudi_pp();
    return voci;
}

QStringList voci_condomini_morosi() {
    QStringList voci;
    // A handle of our own: the registry's shared one and the current
    // condominium's record stay as they are.
    vmx::Handle h = 0;
    if (VmxOpen(nome_file_installazione("condo"), 0, 3, h, password_archivi) != vmx::VMX_OK) return voci;
    QString ci, cp;
    Condominio c;
    while (VmxGet(h, 1, 2, QString(), ci, cp, c) == vmx::VMX_OK)
        if (c.attivo != 0) voci << ci + QString(30, QLatin1Char(' ')) + cp;
    VmxClose(h);
    // The loop ends on a status other than OK, which would otherwise stay in the shared variable
    // and look like a failure to later code.
    stato_archivi = vmx::VMX_OK;
    return voci;
}

ElencoMorosi elenca_morosi(const QStringList& voci, const QString& limite) {
    ElencoMorosi e;
    utente().clessidra(true);
    // The ledger read once for every person.
    QHash<QString, Valuta> saldi;
    apri_sd();
    saldi_alla_data(h_sd, limite, saldi);
    chiudi_sd();
    for (const QString& voce : voci) {
        // A person with no entries is not in the table and gets a zero balance, so the next test
        // leaves her out along with those in credit.
        const Valuta saldo = saldi.value(voce.right(5));
        if (saldo <= Valuta()) continue;
        // A short name is followed by 40 blanks, so the first 30 characters never reach the code.
        QString riga = riempi(voce.left(30), 30);
        accoda_a_destra(riga, formatta(saldo, QString::fromLatin1(formato_morosi())), 11);
        e.righe << riga;
        e.totale += saldo;
    }
    utente().clessidra(false);
    return e;
}

ElencoMorosi elenca_morosi_generale(const QStringList& voci, const QString& limite) {
    ElencoMorosi e;
    utente().clessidra(true);
    for (const QString& voce : voci) {
        const QString codice = voce.right(3);
        // 33 is the 30 blanks plus the 3 characters of the code: "Aurora" makes a text of 39, of
        // which the first 6 are kept.
        const QString nome_condominio = voce.left(voce.size() - 33).trimmed();
        const QString gestione = ultima_gestione(codice);
        // Skipped without an entry in non_letti, unlike a condominium whose files fail to open.
        if (gestione.isEmpty()) continue;
        vmx::Handle pp = 0, sd = 0;
        // "sd" is tried only once "pp" is open, so on failure "pp" is the one handle that may need
        // closing.
        if (apri_archivio("pp", codice, gestione, pp) != vmx::VMX_OK ||
            apri_archivio("sd", codice, gestione, sd) != vmx::VMX_OK) {
            // Its debtors would vanish from the list unsaid.
            if (pp) VmxClose(pp);
            e.non_letti << nome_condominio;
            continue;
        }
        // The condominium's lines land only when all of it was read.
        QStringList righe;
        Valuta totale;
        QHash<QString, Valuta> saldi;
        // When the ledger fails, the loop below does not start and the condominium goes straight
        // to non_letti.
        bool letto = saldi_alla_data(sd, limite, saldi);
        // The name is the name index's key: the persons' records need not be decoded.
        std::string ci, cp;
        vmx::Record r;
        while (letto && (stato_archivi = vmx::VmxGet(pp, 1, 2, "", ci, cp, r)) == vmx::VMX_OK) {
            const Valuta saldo = saldi.value(QString::fromStdString(cp));
            if (saldo <= Valuta()) continue;
            // Padded and then cut, so that a long name cannot push the columns after it out of
            // place.
            QString riga =
                riempi(QString::fromStdString(ci), 31).left(31) + riempi(nome_condominio, 40).left(40);
            accoda_a_destra(riga, formatta(saldo, QString::fromLatin1(formato_morosi())), 11);
            righe << riga;
            totale += saldo;
        }
        // The loop stops on any status but OK; only the end of the index means that every person
        // was seen.
        if (letto && stato_archivi != vmx::VMX_NON_TROVATO) letto = false;
        VmxClose(sd);
        VmxClose(pp);
        if (!letto) {
            e.non_letti << nome_condominio;
            continue;
        }
        e.righe << righe;
        e.totale += totale;
    }
    // Clears the end or failure status of the last condominium; failures are told to the caller
    // through non_letti.
    stato_archivi = vmx::VMX_OK;
    utente().clessidra(false);
    return e;
}

bool stampa_morosi(const QString& data, const QString& intestazione, const QStringList& righe,
                   const QString& totale) {
    if (righe.isEmpty()) {
        messaggio("Nessun dato da stampare", 48, "");
        return false;
    }
    const QStringList testata = {rec_condo.descrizione,
                                 rec_condo.indirizzo,
                                 rec_condo.citta,
                                 QString(),
                                 "ELENCO CONDOMINI MOROSI FINO ALLA DATA: " + data,
                                 QString(),
                                 intestazione};
    VSPrinter& p = inizia_stampa(false);
    adatta_dimensione_a_righe(p, testata + righe);
    for (const QString& r : testata + righe)
        p.scrivi(r);
    p.scrivi(QString());
    p.scrivi("Totale: " + totale);
    return concludi_stampa(false);
}
