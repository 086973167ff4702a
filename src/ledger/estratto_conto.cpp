/*
 * Builds and prints statements of account for a person or for the owner's or tenant's side of a
 * unit. estratto_conto() walks the dues ledger by the matching index, formats each accepted entry
 * and keeps a running balance. stampa() then lays out heading, rows and total for every variant,
 * and the three public printing functions differ only in side, title and column heading. A
 * positive balance is owed by the person or side, a negative one is in their favour.
 */
#include "estratto_conto.h"

#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "date.h"
#include "formato.h"
#include "riga_unita.h"
#include "scadenzario.h"
#include "stampa_report.h"

namespace estratto_conto_cpp {

// An amount in its 12 columns, or 12 blanks when it is zero.
void accoda_importo(QString& riga, double importo) {
    if (importo == 0) {
        riga += QString(12, QLatin1Char(' '));
        return;
    }
    accoda_a_destra(riga, formatta(Valuta::da_double(importo), formato_valuta("###,###,###", "###,##0.00")),
                    12);
}

QString riga_estratto(const Scadenza& s) {
    // The widths match the headings passed to stampa(): date and blank fill 11 columns, the
    // description 40, each amount 12. Changing one means changing the headings too.
    QString riga = aaaammgg_in_data(s.data) + ' ' + riempi(s.descrizione, 40);
    accoda_importo(riga, s.dare);
    accoda_importo(riga, s.avere);
    return riga;
}

bool stampa(const QStringList& titolo, const QString& colonne, const EstrattoConto& e, bool anteprima) {
    QStringList testata = {rec_condo.descrizione, rec_condo.indirizzo, rec_condo.citta, QString(), QString()};
    testata << titolo << QString() << QString() << colonne;
    const QString totale = riga_totale_estratto(e.saldo);
    VSPrinter& p = inizia_stampa(anteprima);
    // Heading, rows and total are all passed in before the first line is written, so a long row
    // counts towards the size as much as the heading does.
    adatta_dimensione_a_righe(p, QStringList(testata) << e.righe << totale, righe_pagina_report());
    for (const QString& t : testata)
        p.scrivi(t);
    int contatore = 9;
    for (const QString& r : e.righe)
        scrivi_riga_contata(p, r, contatore);
    p.scrivi(QString());
    p.scrivi(totale);
    return concludi_stampa(anteprima);
}

bool stampa_unita(LatoEstratto lato, const QString& chiave, const QString& didascalia, const QString& testo,
                  const QString& limite, bool anteprima) {
    const EstrattoConto e = estratto_conto(lato, chiave, limite);
    // Both labels are padded to 16 characters, so the unit's text starts in the same column on
    // either side.
    const QString parte = lato == LatoEstratto::Proprietario ? "(Proprietario)  " : "(Inquilino)     ";
    return stampa({"ESTRATTO CONTO: " + didascalia, parte + testo},
                  "Data       Descrizione                                     Dare       Avere", e,
                  anteprima);
}

} // namespace estratto_conto_cpp

using namespace estratto_conto_cpp;

EstrattoConto estratto_conto(LatoEstratto lato, const QString& codice, const QString& limite) {
    EstrattoConto e;
    const bool persona = lato == LatoEstratto::Nominativo;
    apri_sd();
    if (persona) apri_edi();
    UnitaLette unita;
    QString ci, cp;
    Scadenza s;
    // Index 3 is ordered by person and date, index 5 is the one used for units. The code alone
    // positions on the first entry, and the loop ends when an entry belongs to someone or
    // something else.
    VmxGet(h_sd, persona ? 3 : 5, 0, codice, ci, cp, s);
    while (stato_archivi == vmx::VMX_OK && (persona ? s.persona : s.unita) == codice) {
        // Absorbed credits, kinds 17 and 18, are left out because their amount has already come
        // off an instalment: with 100 reduced to 70 by a credit of 30, counting the credit too
        // would show 40. Settled entries are not filtered out.
        bool presa = s.tipo <= 8;
        if (persona) {
            // The person's entries come in date order: the first after the limit ends them.
            if (s.data > limite) break;
        } else {
            const bool lato_proprietario =
                s.ruolo == RUOLO_PROPRIETARIO || s.ruolo == RUOLO_NUOVO_PROPRIETARIO;
            const bool lato_inquilino = s.ruolo == RUOLO_INQUILINO || s.ruolo == RUOLO_NUOVO_INQUILINO;
            // No date order is relied on for a unit, so an entry past the limit is skipped and the
            // reading goes on. An entry with none of the four roles appears on neither side.
            presa = presa && s.data <= limite &&
                    (lato == LatoEstratto::Proprietario ? lato_proprietario : lato_inquilino);
        }
        if (presa) {
            QString riga = riga_estratto(s);
            if (persona) {
                riga += QStringLiteral("  ");
                // A unit that cannot be found leaves the location blank, but the entry still
                // counts in the balance.
                if (const TestaUnita* u = unita.unita(s.unita)) riga += riferimento_unita(*u);
            }
            e.righe << riga;
            e.saldo += Valuta::da_double(s.dare);
            e.saldo -= Valuta::da_double(s.avere);
        }
        VmxGet(h_sd, persona ? 3 : 5, 2, QString(), ci, cp, s);
    }
    stato_archivi = vmx::VMX_OK;
    if (persona) chiudi_edi();
    chiudi_sd();
    return e;
}

QString riga_totale_estratto(Valuta saldo) {
    // The label carries the sign and the amount is printed without it: debits of 100 and credits
    // of 130 give -30, shown as a credit of 30. A zero balance reads as a debit.
    const QString etichetta = saldo < Valuta() ? "Totale a credito: " : "Totale a debito: ";
    return etichetta + formatta(saldo.assoluto(), formato_valuta("###,###,##0", "###,##0.00"));
}

bool stampa_estratto_nominativo(const QString& codice, const QString& nome, const QString& limite,
                                bool anteprima) {
    const EstrattoConto e = estratto_conto(LatoEstratto::Nominativo, codice, limite);
    return stampa(
        {"ESTRATTO CONTO: " + nome.left(30)},
        "Data       Descrizione                                     Dare       Avere  Scala Piano Interno", e,
        anteprima);
}

bool stampa_estratto_proprietario(const QString& chiave_unita, const QString& didascalia,
                                  const QString& testo_unita, const QString& limite, bool anteprima) {
    return stampa_unita(LatoEstratto::Proprietario, chiave_unita, didascalia, testo_unita, limite, anteprima);
}

bool stampa_estratto_inquilino(const QString& chiave_unita, const QString& didascalia,
                               const QString& testo_unita, const QString& limite, bool anteprima) {
    return stampa_unita(LatoEstratto::Inquilino, chiave_unita, didascalia, testo_unita, limite, anteprima);
}
