/*
 * Builds one person's account by walking the ledger from the first entry of that person to the
 * last day wanted, adding up debits less credits and looking up the unit behind each entry. The
 * formatting functions below turn the resulting total and the single amounts into text for the
 * card.
 */
#include "estratto_persona.h"

#include "archivi.h"
#include "formato.h"

EstrattoPersona estratto_persona(const QString& codice, const QString& fino_a) {
    EstrattoPersona e;
    if (codice.isEmpty()) return e;
    apri_sd();
    // Each opening overwrites the shared stato_archivi, so its outcome is kept before the next
    // one. Without the units the account is still built, with the unit fields left empty; without
    // the ledger it comes back empty.
    const bool sd_aperto = stato_archivi == vmx::VMX_OK;
    apri_edi();
    const bool edi_aperto = stato_archivi == vmx::VMX_OK;
    if (sd_aperto) {
        QString ci, cp;
        Scadenza s;
        // Index 3 is the person's code followed by the date: the entries come in date order.
        for (int op = 0; VmxGet(h_sd, 3, op, codice, ci, cp, s) == vmx::VMX_OK; op = 2) {
            // Dates written "yyyymmdd" compare as text in calendar order, so the first later date
            // ends the walk.
            if (s.persona != codice || s.data > fino_a) break;
            if (s.tipo >= 9) continue;
            RigaEstratto r;
            r.data = s.data;
            r.descrizione = s.descrizione;
            r.dare = s.dare;
            r.avere = s.avere;
            e.totale += Valuta::da_double(s.dare);
            e.totale -= Valuta::da_double(s.avere);
            Unita u;
            if (edi_aperto && !s.unita.isEmpty() && VmxGetEsatto(h_edi, 0, s.unita, u) == vmx::VMX_OK) {
                r.unita = u.descrizione;
                r.scala = u.scala;
                r.piano = u.piano;
                r.interno = u.interno;
                const int b = u.edificio.toInt();
                if (b >= 1 && b <= 99) r.edificio = rec_condo.nomi_edifici[b];
            }
            e.righe.push_back(r);
        }
        chiudi_sd();
    }
    if (edi_aperto) chiudi_edi();
    return e;
}

// A total of exactly 0 is captioned as a debit.
QString didascalia_totale(const Valuta& totale) {
    return totale < Valuta() ? QStringLiteral("Totale a credito:") : QStringLiteral("Totale a debito:");
}

// The sign is dropped here, so the caption from didascalia_totale has to go with the figure.
QString testo_totale(const Valuta& totale, int valuta) {
    return formatta(totale.assoluto(), valuta == VALUTA_EURO ? "###,##0.00" : "###,###,##0");
}

QString testo_importo_estratto(double importo, int valuta) {
    if (importo == 0) return QString();
    return formatta(importo, valuta == VALUTA_EURO ? "###,##0.00" : "###,###,###");
}
