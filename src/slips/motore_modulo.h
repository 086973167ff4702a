#pragma once
// The template print engine: a template's rows printed straight to the
// printer, each field code ("[01]" ...) replaced by its value, one slip per
// due (stampa_modulo) or one per person listing the person's dues
// (stampa_modulo_riepilogo). Each slip window keeps a state of its own.
//
// Text values are cut to their code's width so the row keeps its layout;
// amounts are never cut: one wider than its field is printed whole, ending in
// the field's last column (accoda_a_destra).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "records/records.h"
#include "valuta.h"

class VSPrinter;
class StatoModulo;

// A code routine: appends the value of codice_campo to riga_stampa and returns
// how many template columns the code consumes, counted from its "["; 0 for a
// code it does not know (nothing appended: the "[" is dropped).
using RoutineCampi = std::function<int(StatoModulo&)>;

class StatoModulo {
public:
    StatoModulo();
    ~StatoModulo();
    StatoModulo(const StatoModulo&) = delete;
    StatoModulo& operator=(const StatoModulo&) = delete;

    // What the window asks for.
    QString nome_modulo;
    QString copie = "1";         // the text of "Copie"
    bool pausa = false;          // a new form asked for before every copy
    bool solo_documento = false; // the document is kept, not printed (benchmarks)
    QString data_emissione;      // printed by "[20]"

    // Selected dues (eight-digit keys of "sd") in print order, and their sort keys.
    std::vector<QString> scadenze_selezionate;
    std::vector<QString> chiavi_ordinamento;
    int numero_scadenze() const { return int(scadenze_selezionate.size()); }
    void svuota_selezione();

    // The row being built and the code being replaced.
    QString riga_stampa;
    QString codice_campo;
    QString chiave_corrente;     // key of the due being printed
    QString nominativo_corrente; // code of the person of a summary slip
    Valuta totale_scadenze;      // total of the last "[50]" list
    QString importo_lettere;

    // The template read by prepara_stampante_modulo and the records of the
    // slip being printed.
    Modulo modulo;
    Scadenza scadenza;
    Persona persona;
    Unita unita;
    bool unita_letta = false; // false: the unit codes print blank

    // The paper prepara_stampante_modulo set for a continuous form, in twips
    // (0: the printer's own paper).
    int altezza_carta_twip = 0;
    int larghezza_carta_twip = 0;

    // The files each ended document was printed into, when the printer writes
    // files (the built-in PDF printer), in order.
    QStringList documenti;

    // How the last run went: the slip copies composed, and false once a slip
    // was left out (a record that could not be read), the user ended the run
    // or a document failed to print.
    int copie_stampate = 0;
    bool tutto_stampato = true;
    // Every slip asked for went to the printer (and there was at least one).
    bool stampa_riuscita() const;

    VSPrinter& stampa() { return *stampa_; }
    // Ends the document being printed (it goes to the printer now).
    void fine_documento();

private:
    std::unique_ptr<VSPrinter> stampa_;
};

// Reads the template named in the state and sets the printer up for it: a
// continuous form's paper (its length × 567 twips high, 20000 twips wide),
// for single sheets the printer's own paper, the orientation, the print font.
// Each row prints as one line at its place, cut at the paper's edge. False, after "Il modulo di stampa non risulta
// registrato", when there is no such template.
bool prepara_stampante_modulo(StatoModulo& s);
// Composes row r of the template with the code routine and prints it in the
// row's size and weight.
void componi_riga_modulo(StatoModulo& s, int r, const RoutineCampi& routine);

// The code routines of a due and of a person.
int campi_modulo(StatoModulo& s);
int campi_modulo_nominativo(StatoModulo& s);

// Value helpers shared by the code routines: a text left-aligned and cut to
// `larghezza`; an amount right-aligned, never cut.
void accoda_testo(StatoModulo& s, const QString& valore, int larghezza);
void accoda_importo(StatoModulo& s, double importo, const QString& pattern, int larghezza);
// The issue date as "[20]" prints it: 10 blanks when it holds no date.
QString data_emissione_stampata(const QString& testo);
// The amount in words of "[27]" (con_decimali false) or "[28]" into
// importo_lettere and riga_stampa; its advance (at least the code's 4 columns).
int accoda_lettere(StatoModulo& s, double importo, bool con_decimali);
// "[21]" to "[26]", the condominium's data; 0 for another code.
int campi_condominio(StatoModulo& s, int codice);
// "[01]" to "[09]", the person's data; 0 for another code.
int campi_persona(StatoModulo& s, int codice);

// Asks for the next form; false when the user ends the run.
bool pausa_modulo();

// Prints the template for each key of scadenze_selezionate, times the copies.
// A due that cannot be read is reported (operation 5, archive 14,
// `posizione_scadenza`) and gets no slip; so does a due whose person cannot be
// read (5, 7, 7801); a unit that cannot be read (5, 8, 7802) prints blank.
// These runs return stampa_riuscita().
bool stampa_modulo(StatoModulo& s, std::int16_t posizione_scadenza = 7800);

// One slip per person of `persone` (codes, in order; a code given twice is
// printed twice), times the copies, filled by `routine` from the person and
// the condominium: the receipts typed by hand and the free forms. Only "pp"
// is opened; a person who cannot be read is reported (5, 7, 7801) and gets
// nothing.
bool stampa_modulo_persone(StatoModulo& s, const QStringList& persone, const RoutineCampi& routine);

// The selection of one person's dues for a summary slip: fills
// scadenze_selezionate from the ledger, open in h_sd for the whole run.
using SelezionePersona = std::function<void(StatoModulo&)>;
// One slip per person of `persone` (codes) whose selection is not empty, the
// row holding "[50]" printed as one line per due and "[51]" as their total.
// "sd", "pp" and "edi" are opened once for the run.
bool stampa_modulo_riepilogo(StatoModulo& s, const QStringList& persone, const SelezionePersona& selezione);
