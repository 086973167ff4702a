/*
 * Finds a ledger entry by its reference number and prints receipts and free forms through the
 * template engine. A reference becomes an eight-digit key, which either reads the entry for
 * display or goes alone into the selection handed to stampa_modulo. A receipt typed by hand has no
 * ledger entry, so it goes through stampa_modulo_persone with a code routine. Both code routines
 * try the person's codes, then the condominium's, then their own, and return the columns consumed.
 */
#include "ricevute.h"

#include "archivi.h"
#include "contesto.h"
#include "formato.h"
#include "scadenzario.h"
#include "utente.h"

namespace ricevute {
// The widths of the codes "10" to "19", which the receipts typed by hand and
// the free forms print blank.
int larghezza_vuota(int codice) {
    static const int larghezze[] = {20, 15, 5, 5, 8, 10, 7, 11, 10, 40};
    // Code 12 reads larghezze[2], 5 blanks; the -1 that numero gives for a malformed code is out
    // of range and yields 0.
    return codice >= 10 && codice <= 19 ? larghezze[codice - 10] : 0;
}
int numero(const QString& c) {
    return c.size() == 2 && c[0].isDigit() && c[1].isDigit() ? c.toInt() : -1;
}
// 123 becomes "00000123"; a number longer than eight digits is not cut.
QString chiave(qint64 riferimento) {
    return QString::number(riferimento).rightJustified(8, '0');
}
} // namespace ricevute

RiferimentoTrovato cerca_riferimento(qint64 riferimento) {
    RiferimentoTrovato t;
    if (riferimento <= 0) return t;
    Scadenza sc;
    apri_sd();
    // The record stays in sc, so the ledger can be closed before the unit and person archives are
    // opened.
    const bool letta = VmxGetEsatto(h_sd, 0, ricevute::chiave(riferimento), sc) == vmx::VMX_OK;
    chiudi_sd();
    if (!letta) {
        beep();
        return t;
    }
    t.trovato = true;
    apri_edi();
    apri_pp();
    Persona p;
    if (VmxGetEsatto(h_pp, 0, sc.persona, p) != vmx::VMX_OK) {
        beep();
        messaggio("Il nominativo non risulta più registrato", 48, "Errore");
    } else
        t.nominativo = p.nominativo;
    Unita u;
    if (VmxGetEsatto(h_edi, 0, sc.unita, u) != vmx::VMX_OK) {
        beep();
        messaggio("Non è stato trovato il riferimento all'unità immobiliare", 48, "");
    } else {
        // Stair and floor are padded to 6 characters so the parts line up; a longer text is kept
        // whole and pushes the rest along.
        t.posizione = u.scala.leftJustified(6) + u.piano.leftJustified(6) + u.interno;
        if (rec_condo.supercondominio == 1) t.edificio = nome_edificio(u);
    }
    t.descrizione = sc.descrizione;
    t.importo = formatta(sc.dare, formato_valuta("###,###,###", "#,###,##0.00"));
    chiudi_edi();
    chiudi_pp();
    return t;
}

bool stampa_ricevuta(StatoModulo& s, qint64 riferimento) {
    if (riferimento <= 0) return false;
    s.pausa = false;
    s.svuota_selezione();
    s.scadenze_selezionate.push_back(ricevute::chiave(riferimento));
    // 8200 replaces the default 7800 as the position reported when the due cannot be read.
    return stampa_modulo(s, 8200);
}

int campi_modulo_manuale(StatoModulo& s, const RicevutaManuale& r) {
    const int codice = ricevute::numero(s.codice_campo);
    // A non-zero advance means the helper knew the code and has appended its value, so trying
    // further would print the field twice.
    if (int a = campi_persona(s, codice)) return a;
    if (int a = campi_condominio(s, codice)) return a;
    const double importo = r.importo.in_double();
    switch (codice) {
    case 17:
        accoda_importo(s, importo, "###,###,##0", 11);
        return 11;
    case 18:
        accoda_importo(s, importo, "###,##0.00", 10);
        return 10;
    case 19:
        accoda_testo(s, r.descrizione, 40);
        return 40;
    case 27:
        return accoda_lettere(s, importo, false);
    case 28:
        return accoda_lettere(s, importo, true);
    default:
        break;
    }
    // Codes 17 to 19 have returned above, so the blanks here serve 10 to 16.
    if (int w = ricevute::larghezza_vuota(codice)) {
        s.riga_stampa += QString(w, ' ');
        return w;
    }
    return 0;
}

bool stampa_ricevuta_manuale(StatoModulo& s, const RicevutaManuale& r) {
    if (r.importo == Valuta() || r.persona.isEmpty()) return false;
    s.pausa = false;
    // The routine holds r by reference, so it must not outlive this call.
    return stampa_modulo_persone(s, {r.persona}, [&r](StatoModulo& st) { return campi_modulo_manuale(st, r); });
}

// Unlike the manual receipt, 17, 18 and 19 print 11, 10 and 40 blanks here, and 27 and 28 fall
// through to 0.
int campi_modulo_anagrafica(StatoModulo& s) {
    const int codice = ricevute::numero(s.codice_campo);
    if (int a = campi_persona(s, codice)) return a;
    if (int a = campi_condominio(s, codice)) return a;
    if (int w = ricevute::larghezza_vuota(codice)) {
        s.riga_stampa += QString(w, ' ');
        return w;
    }
    return 0;
}
