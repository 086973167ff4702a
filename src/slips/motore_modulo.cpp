/*
 * Prints slips, receipts and free forms by laying records over a stored template. Each of the
 * three print functions prepares the printer, opens the archives it needs, loads one due or person
 * at a time into the shared StatoModulo and prints the copies. A copy goes row by row: plain
 * characters are copied, and at each opening bracket a field routine appends its value and says
 * how many template columns to skip. The data must therefore be in the state before the rows are
 * printed. The outcome is gathered in tutto_stampato and copie_stampate.
 */
#include "motore_modulo.h"

#include <cmath>

#include "VSPrinter.h"
#include "archivi.h"
#include "contesto.h"
#include "date.h"
#include "formato.h"
#include "importo_lettere.h"
#include "moduli.h"
#include "scadenzario.h"
#include "stampanti.h"
#include "utente.h"

namespace motore_modulo {

constexpr int TWIP_PER_CM = 567;
constexpr int LARGHEZZA_MODULO_CONTINUO_TWIP = 20000;

// 567 twips make a centimetre, so the 20000 of a continuous form are about 352.7 mm wide.
double twip_in_mm(int twip) {
    return twip * 10.0 / TWIP_PER_CM;
}

// The reference of a due: its key as a number, without leading zeros.
QString riferimento(const QString& chiave) {
    return formatta(chiave.toDouble(), "#######");
}

// Reads into `rec` the record of exactly `chiave`; reports a failure with
// the numbers given. True when it was read.
template <class R>
bool leggi(vmx::Handle h, const QString& chiave, R& rec, std::int16_t archivio, std::int16_t posizione) {
    if (VmxGetEsatto(h, 0, chiave, rec) == vmx::VMX_OK) return true;
    if (stato_archivi == vmx::VMX_OK) stato_archivi = vmx::VMX_NON_TROVATO;
    errore_archivi(5, archivio, posizione);
    return false;
}

void leggi_unita(StatoModulo& s) {
    // A missing unit does not stop the slip: its fields print blank. The record is emptied so that
    // the unit of the due before cannot show through, and unita_letta records the difference.
    s.unita_letta = leggi(h_edi, s.scadenza.unita, s.unita, 8, 7802);
    if (!s.unita_letta) s.unita = Unita{};
}

// Set for each row, because the printer would keep the style of the row before. Only the value 1
// means bold.
void imposta_riga(StatoModulo& s, int r) {
    s.stampa().imposta_dimensione(s.modulo.dimensione[r]);
    s.stampa().imposta_grassetto(s.modulo.grassetto[r] == 1);
}

// Prints the template's rows once, a "[50]" row as the list of the dues.
void stampa_righe(StatoModulo& s, const RoutineCampi& routine, bool con_elenco);

void stampa_elenco(StatoModulo& s, int r) {
    const int c = int(s.modulo.testo[r].indexOf("[50]")) + 1;
    // Of the template row only the position of "[50]" counts: with the code at index 5 each line
    // starts with 5 blanks, and other text in the row is not printed.
    const QString rientro(c - 1, ' ');
    const QString pattern = flag_euro == VALUTA_EURO ? "###,##0.00" : "##,###,##0";
    // Starts anew with each list and is complete after its last line, so "[51]" shows this list's
    // sum in a row below it.
    s.totale_scadenze = Valuta();
    for (const QString& chiave : s.scadenze_selezionate) {
        Scadenza sc;
        // Read into a local first: a due that cannot be read leaves the state as it was and is
        // missing from both lines and total.
        if (!leggi(h_sd, chiave, sc, 14, 7800)) continue;
        s.chiave_corrente = chiave;
        s.scadenza = sc;
        leggi_unita(s);
        // The columns 10, 10, 1, 41, 16, 6, 8 and 7 add up to the 99 that the code list reserves
        // for "50".
        QString riga = rientro + aaaammgg_in_data(sc.data).leftJustified(10, ' ', true);
        accoda_a_destra(riga, formatta(sc.dare, pattern), 10);
        riga += ' ';
        riga += sc.descrizione.leftJustified(41, ' ', true);
        riga += s.unita.descrizione.leftJustified(16, ' ', true);
        riga += s.unita.scala.leftJustified(6, ' ', true);
        riga += s.unita.interno.leftJustified(8, ' ', true);
        accoda_a_destra(riga, riferimento(chiave), 7);
        s.stampa().scrivi_una_riga(riga);
        s.totale_scadenze += Valuta::da_double(sc.dare);
    }
}

void stampa_righe(StatoModulo& s, const RoutineCampi& routine, bool con_elenco) {
    for (int r = 1; r <= std::min<int>(s.modulo.righe, RIGHE_MODULO); ++r) {
        if (con_elenco && s.modulo.testo[r].contains("[50]")) {
            imposta_riga(s, r);
            stampa_elenco(s, r);
        } else
            componi_riga_modulo(s, r, routine);
    }
}

// After a slip's rows: with the pause every copy is a document of its own.
void fine_copia(StatoModulo& s) {
    ++s.copie_stampate;
    if (s.pausa)
        s.fine_documento();
    else
        s.stampa().nuova_pagina();
}

int numero_copie(const StatoModulo& s) {
    // A text that is no number gives 0 copies; the run then prints nothing and stampa_riuscita
    // says false.
    return std::max(0, s.copie.trimmed().toInt());
}

// Prints the copies of one slip; false when the user ended the run at a pause.
bool stampa_copie(StatoModulo& s, const RoutineCampi& routine, bool con_elenco) {
    for (int copia = 1; copia <= numero_copie(s); ++copia) {
        // Asked before each copy, the first included, since the user inserts the form by hand.
        // Ending here marks the run as incomplete.
        if (s.pausa && !pausa_modulo()) {
            s.tutto_stampato = false;
            return false;
        }
        if (!s.stampa().documento_aperto()) s.stampa().inizia_documento();
        stampa_righe(s, routine, con_elenco);
        fine_copia(s);
    }
    return true;
}

} // namespace motore_modulo

StatoModulo::StatoModulo() : stampa_(std::make_unique<VSPrinter>()) {}
StatoModulo::~StatoModulo() = default;

void StatoModulo::svuota_selezione() {
    scadenze_selezionate.clear();
    chiavi_ordinamento.clear();
}

void StatoModulo::fine_documento() {
    // Does nothing without an open document, so it may be called after a run that printed no slip.
    if (!stampa_->documento_aperto()) return;
    if (!stampa_->fine_documento()) tutto_stampato = false;
    if (!stampa_->ultimo_file().isEmpty()) documenti << stampa_->ultimo_file();
}

bool StatoModulo::stampa_riuscita() const {
    // Having nothing fail is not enough: a run without a single copy does not count as printed.
    return tutto_stampato && copie_stampate > 0;
}

bool prepara_stampante_modulo(StatoModulo& s) {
    using namespace motore_modulo;
    if (!leggi_modulo(s.nome_modulo, s.modulo)) {
        beep();
        messaggio("Il modulo di stampa non risulta registrato", 48, "");
        return false;
    }
    VSPrinter& p = s.stampa();
    p.imposta_anteprima(s.solo_documento);
    s.tutto_stampato = true;
    s.copie_stampate = 0;
    // Single sheets go on the printer's own paper; so does a continuous form
    // whose length is no paper's (none, or beyond 5 m).
    const QSizeF carta = carta_stampante(stampante_corrente());
    if (s.modulo.tipo == MODULO_CONTINUO) {
        // A length of 30.48 cm becomes 17282 twips, then about 304.8 mm for the printer.
        s.altezza_carta_twip = int(std::lround(s.modulo.lunghezza * TWIP_PER_CM));
        s.larghezza_carta_twip = LARGHEZZA_MODULO_CONTINUO_TWIP;
        if (!p.imposta_carta(twip_in_mm(s.larghezza_carta_twip), twip_in_mm(s.altezza_carta_twip)))
            p.imposta_carta(carta.width(), carta.height());
    } else {
        s.altezza_carta_twip = s.larghezza_carta_twip = 0;
        p.imposta_carta(carta.width(), carta.height());
    }
    p.imposta_orientamento(s.modulo.orientamento == ORIENTAMENTO_ORIZZONTALE ? 1 : 0);
    p.imposta_carattere(font_stampa);
    p.imposta_dimensione(dimensione_font);
    p.imposta_grassetto(false);
    return true;
}

void componi_riga_modulo(StatoModulo& s, int r, const RoutineCampi& routine) {
    motore_modulo::imposta_riga(s, r);
    const QString& testo = s.modulo.testo[r];
    s.riga_stampa.clear();
    int p = 0; // 0-based column
    // Take "Cap [03] Roma" with 00100 as the value: four characters are copied, the code adds five
    // and skips five columns, and "Roma" follows at its own index 9. The closing bracket is not
    // looked for; it is merely skipped with the field's width.
    while (p < s.modulo.colonne && p < testo.size()) {
        const QChar c = testo[p];
        if (c != '[') {
            s.riga_stampa += c;
            ++p;
            continue;
        }
        s.codice_campo = testo.mid(p + 1, 2);
        const int avanzamento = routine(s);
        // An unknown code returns 0 and moves on by one, which keeps the loop going: "[99]" loses
        // its bracket and prints "99]".
        p += avanzamento > 0 ? avanzamento : 1;
    }
    s.stampa().scrivi_una_riga(s.riga_stampa);
}

void accoda_testo(StatoModulo& s, const QString& valore, int larghezza) {
    s.riga_stampa += valore.leftJustified(larghezza, ' ', true);
}

void accoda_importo(StatoModulo& s, double importo, const QString& pattern, int larghezza) {
    accoda_a_destra(s.riga_stampa, formatta(importo, pattern), larghezza);
}

QString data_emissione_stampata(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty() || t.contains('_')) return QString(10, ' ');
    return testo.leftJustified(10, ' ', true);
}

int accoda_lettere(StatoModulo& s, double importo, bool con_decimali) {
    // The advance is the length of the words, not the 80 columns the code list reserves:
    // "quattordicimila/000" skips 19, and the 61 blanks left are copied as plain text.
    s.importo_lettere = con_decimali ? trasformanumero_decimali(importo) : trasformanumero1(importo);
    s.riga_stampa += s.importo_lettere;
    // Never land on the code's own "]".
    return std::max<int>(4, s.importo_lettere.size());
}

int campi_persona(StatoModulo& s, int codice) {
    // The result is the columns used, or 0 when the code is not among these, which lets the caller
    // try the next group. The widths match those in codici_modulo and must change together with
    // them, or the text after a field shifts.
    const Persona& p = s.persona;
    switch (codice) {
    case 1:
        accoda_testo(s, p.nominativo, 30);
        return 30;
    case 2:
        accoda_testo(s, p.indirizzo, 30);
        return 30;
    case 3:
        accoda_testo(s, p.cap, 5);
        return 5;
    case 4:
        accoda_testo(s, p.citta, 25);
        return 25;
    case 5:
        accoda_testo(s, p.provincia, 4);
        return 4;
    case 6:
        accoda_testo(s, p.codice_fiscale, 16);
        return 16;
    case 7:
        accoda_testo(s, p.telefono, 15);
        return 15;
    case 8:
        accoda_testo(s, p.telefono2, 15);
        return 15;
    case 9:
        accoda_testo(s, p.fax, 15);
        return 15;
    default:
        return 0;
    }
}

int campi_condominio(StatoModulo& s, int codice) {
    const Condominio& c = rec_condo;
    switch (codice) {
    case 20:
        s.riga_stampa += data_emissione_stampata(s.data_emissione);
        return 10;
    case 21:
        accoda_testo(s, c.descrizione, 40);
        return 40;
    case 22:
        accoda_testo(s, c.indirizzo, 30);
        return 30;
    case 23:
        accoda_testo(s, c.cap, 5);
        return 5;
    case 24:
        accoda_testo(s, c.citta, 25);
        return 25;
    case 25:
        accoda_testo(s, c.provincia, 4);
        return 4;
    case 26:
        accoda_testo(s, c.codice_fiscale, 16);
        return 16;
    default:
        return 0;
    }
}

namespace motore_modulo {
// A code is two digits; anything else is not a code.
int numero_codice(const QString& codice) {
    // "[1]" yields "1]" and a bracket at the end of a row yields less than two characters; both
    // give -1, which no field group knows.
    if (codice.size() != 2 || !codice[0].isDigit() || !codice[1].isDigit()) return -1;
    return codice.toInt();
}
} // namespace motore_modulo

int campi_modulo(StatoModulo& s) {
    using namespace motore_modulo;
    const int codice = numero_codice(s.codice_campo);
    // Groups are tried in turn; since a code served by these two returns at least 4, zero can only
    // mean not found.
    if (int a = campi_persona(s, codice)) return a;
    if (int a = campi_condominio(s, codice)) return a;
    const Unita& u = s.unita;
    const Scadenza& sc = s.scadenza;
    switch (codice) {
    case 10:
        accoda_testo(s, s.unita_letta ? nome_edificio(u) : QString(), 20);
        return 20;
    case 11:
        accoda_testo(s, u.descrizione, 15);
        return 15;
    case 12:
        accoda_testo(s, u.scala, 5);
        return 5;
    case 13:
        accoda_testo(s, u.piano, 5);
        return 5;
    case 14:
        accoda_testo(s, u.interno, 8);
        return 8;
    case 15:
        accoda_testo(s, aaaammgg_in_data(sc.data), 10);
        return 10;
    case 16:
        accoda_testo(s, riferimento(s.chiave_corrente), 7);
        return 7;
    case 17:
        accoda_importo(s, sc.dare, "###,###,##0", 11);
        return 11;
    case 18:
        accoda_importo(s, sc.dare, "###,##0.00", 10);
        return 10;
    case 19:
        accoda_testo(s, sc.descrizione, 40);
        return 40;
    case 27:
        return accoda_lettere(s, sc.dare, false);
    case 28:
        return accoda_lettere(s, sc.dare, true);
    default:
        return 0;
    }
}

int campi_modulo_nominativo(StatoModulo& s) {
    // A slip here covers several dues, so the codes of a single due or unit are not known. "[50]"
    // has been taken by stampa_righe before this routine is reached.
    const int codice = motore_modulo::numero_codice(s.codice_campo);
    if (int a = campi_persona(s, codice)) return a;
    if (int a = campi_condominio(s, codice)) return a;
    if (codice == 51) {
        accoda_importo(s, s.totale_scadenze.in_double(), "###,##0.00", 10);
        return 10;
    }
    return 0;
}

bool pausa_modulo() {
    if (messaggio(
            "Inserire il modulo e premere il pulsante OK. Scegliere il pulsante Annulla per terminare la "
            "stampa.",
            65, "") != 7)
        return true;
    return messaggio("Annullare la stampa?", 292, "") != 6;
}

bool stampa_modulo(StatoModulo& s, std::int16_t posizione_scadenza) {
    using namespace motore_modulo;
    // With the pause every copy is a document, said with the others at the end.
    RaccoltaStampe raccolta;
    if (!prepara_stampante_modulo(s)) return false;
    // Opened only once the printer is ready, so the early return above leaves nothing to close.
    apri_sd();
    apri_pp();
    apri_edi();
    bool continua = true;
    for (int k = 0; k < s.numero_scadenze() && continua; ++k) {
        const QString chiave = s.scadenze_selezionate[k];
        // Nothing of another due may fill this slip: an entry or person that
        // cannot be read gets no slip.
        if (!leggi(h_sd, chiave, s.scadenza, 14, posizione_scadenza) ||
            !leggi(h_pp, s.scadenza.persona, s.persona, 7, 7801)) {
            s.tutto_stampato = false;
            continue;
        }
        s.chiave_corrente = chiave;
        leggi_unita(s);
        continua = stampa_copie(s, campi_modulo, false);
    }
    // Without the pause all slips share one document, closed here; with it fine_copia has closed
    // each one already.
    if (continua && !s.pausa) s.fine_documento();
    chiudi_sd();
    chiudi_pp();
    chiudi_edi();
    return s.stampa_riuscita();
}

bool stampa_modulo_riepilogo(StatoModulo& s, const QStringList& persone, const SelezionePersona& selezione) {
    using namespace motore_modulo;
    RaccoltaStampe raccolta;
    if (!prepara_stampante_modulo(s)) return false;
    apri_sd();
    apri_pp();
    apri_edi();
    bool continua = true;
    for (const QString& codice : persone) {
        if (!continua) break;
        s.nominativo_corrente = codice;
        // The callback chooses the dues of nominativo_corrente. The selection is not emptied here,
        // so it has to replace what the person before left.
        selezione(s);
        if (s.numero_scadenze() == 0) continue;
        if (!leggi(h_pp, codice, s.persona, 7, 7801)) {
            s.tutto_stampato = false;
            continue;
        }
        continua = stampa_copie(s, campi_modulo_nominativo, true);
    }
    if (continua && !s.pausa) s.fine_documento();
    chiudi_sd();
    chiudi_pp();
    chiudi_edi();
    return s.stampa_riuscita();
}

bool stampa_modulo_persone(StatoModulo& s, const QStringList& persone, const RoutineCampi& routine) {
    using namespace motore_modulo;
    RaccoltaStampe raccolta;
    if (!prepara_stampante_modulo(s)) return false;
    // Only the persons are opened: a routine that wants other archives must see to them itself.
    apri_pp();
    bool continua = true;
    for (const QString& codice : persone) {
        if (!continua) break;
        if (!leggi(h_pp, codice, s.persona, 7, 7801)) {
            s.tutto_stampato = false;
            continue;
        }
        continua = stampa_copie(s, routine, false);
    }
    if (continua && !s.pausa) s.fine_documento();
    chiudi_pp();
    return s.stampa_riuscita();
}
