#pragma once
// The data-file layer: names of the data files, one handle and two record
// buffers per file shared by every window, the open and close procedures of
// the current condominium's and management's files, the record copies and the
// data-file error report.
//
// The Vmx... functions below are the record-file library's calls as the
// windows make them: names and keys as QString, records as the structs of
// records/. Each also leaves its status in stato_archivi.

#include <QString>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "contesto.h"
#include "records/records.h"
#include "vmx.h"

// Installs the mapping from data-file names to the scope databases, and has
// the read cursors released whenever the program waits for events (the event
// loop going idle, a modal window's loop), so that a scan left part-way never
// keeps other workstations from writing. Start-up and tests call it; the
// naming and open procedures call it on first use.
void inizializza_archivi();
// The database and table that hold a data file: "<dir>condo" -> "<dir>condo.ISD"
// table "condo"; "<dir>007tab" -> "<dir>007.ISD" table "tab"; "<dir>00703sd" ->
// "<dir>00703.ISD" table "sd". Any other name keeps the library's default.
vmx::Posizione posizione_archivio(const std::string& nome);

// After a library call that answered `stato`: the refusal of a write this
// account may not make (the folder or the database read only here), as
// the user is told it, naming the file and why; empty for any other answer.
// `della_cartella`: the folder is named instead, for a write of the whole
// folder (a restore) refused at its first file.
QString rifiuto_sola_lettura(std::int16_t stato, bool della_cartella = false);
// The same refusal for a file this account would keep in the data folder
// beside the databases (a minute, a param2 to be made), or for the folder's
// databases as a whole (`file` empty: the folder is named), when it writes
// none of them; empty when it does.
QString rifiuto_file_dei_dati(const QString& file = {});
// Whether this account writes none of the data folder's databases (it reads
// only: outside the office, or a folder it cannot write).
bool dati_in_sola_lettura();

// Passed on every open.
extern const QString password_archivi;

// Box titles. The data-file error report, and a record found damaged, are
// "Errore durante operazione sugli archivi"; a box that says what is
// expected or what went right, or names a file the program leaves alone,
// says what it is instead: a refused write, a file or folder not used, the
// lock file held by another, a restore's own notices.
extern const QString TITOLO_ERRORE_ARCHIVI;
extern const QString TITOLO_REGISTRAZIONE_RIFIUTATA;
extern const QString TITOLO_FILE_NON_USATO;
extern const QString TITOLO_CARTELLA_NON_USATA;
extern const QString TITOLO_BLOCCHI_IN_USO;
extern const QString TITOLO_RIPRISTINO;

// Status of the last library call made by any window.
extern std::int16_t stato_archivi;

// ------------------------------------------------------------------ names
// The management after the current one: codice_gestione + 1, at least two digits.
QString codice_gestione_successiva();
// cartella_dati + condominium + management + base, joined as they are.
QString nome_file(const QString& condominio, const QString& gestione, const QString& base);
QString nome_file_installazione(const QString& base);
QString nome_file_condominio(const QString& base);
QString nome_file_gestione(const QString& base);
QString nome_file_nuova_gestione(const QString& base);
// Whether anything stands at a database's name (`percorso` with ".ISD"), a
// link leading nowhere too, as the data folder held open has it.
bool database_presente(const QString& percorso);

// ---------------------------------------------------------------- handles
extern vmx::Handle h_bp, h_bs, h_cas, h_cc, h_condo, h_edi, h_ff, h_fon, h_ges, h_gg, h_mc, h_mca, h_mcc,
    h_mfo, h_modulo, h_mra, h_param, h_param2, h_pp, h_pr, h_pr_nuova_gestione, h_sd, h_sd2,
    h_sd_nuova_gestione, h_sf, h_sf2, h_sf_altra_gestione, h_spe, h_tab, h_tab2, h_ted;

// ---------------------------------------------------------------- buffers
// rec_<file> receives every read, rec_<file>_w is sent by every write.
extern Condominio rec_condo, rec_condo_w;
extern Parametri rec_param, rec_param_w;
extern ParametriAcqua rec_param2, rec_param2_w;
extern Modulo rec_modulo, rec_modulo_w;
extern NotaAgenda rec_gg, rec_gg_w;
extern Tabella rec_tab, rec_tab_w;
extern RipartizioneEdificio rec_ted, rec_ted_w;
extern VoceSpesa rec_spe, rec_spe_w;
extern Ritenuta rec_mra, rec_mra_w;
extern Gestione rec_ges, rec_ges_w;
extern Progressivo rec_pr, rec_pr_w;
extern Unita rec_edi, rec_edi_w;
extern Persona rec_pp, rec_pp_w;
extern Fornitore rec_ff, rec_ff_w;
extern ContoCorrente rec_cc, rec_cc_w;
extern Fondo rec_fon, rec_fon_w;
extern RigaPreventivo rec_bp, rec_bp_w;
extern BilancioStraordinario rec_bs, rec_bs_w;
extern Scadenza rec_sd, rec_sd_w;
extern Movimento rec_mc, rec_mc_w;
extern ScadenzaFornitore rec_sf, rec_sf_w;
extern MovimentoCassa rec_mca, rec_mca_w;
extern Cassa rec_cas, rec_cas_w;
extern MovimentoConto rec_mcc, rec_mcc_w;
extern MovimentoFondo rec_mfo, rec_mfo_w;
// Read buffers of the second cursors, and a supplier read from another condominium.
extern Scadenza rec_sd2;
extern ScadenzaFornitore rec_sf2;
extern Fornitore rec_ff2;

// ------------------------------------------------------ open and close
void apri_condo();
void apri_param();
void chiudi_param();
void chiudi_param2();
void apri_modulo();
void chiudi_modulo();
void apri_tab();
void chiudi_tab();
void apri_tab2();
void chiudi_tab2();
void apri_ted();
void chiudi_ted();
void apri_spe();
void chiudi_spe();
void apri_mra();
void chiudi_mra();
void apri_ges();
void chiudi_ges();
void apri_edi();
void chiudi_edi();
void apri_pp();
void chiudi_pp();
void apri_ff();
void chiudi_ff();
void apri_bp();
void chiudi_bp();
void apri_bs();
void chiudi_bs();
void apri_mc();
void chiudi_mc();
void apri_sd();
void chiudi_sd();
void apri_sd2();
void chiudi_sd2();
void apri_sf();
void chiudi_sf();
void apri_sf2();
void chiudi_sf2();
void apri_cc();
void chiudi_cc();
void apri_mcc();
void chiudi_mcc();
void apri_cas();
void chiudi_cas();
void apri_mca();
void chiudi_mca();
void apri_fon();
void chiudi_fon();
void apri_mfo();
void chiudi_mfo();
void apri_pr_nuova_gestione();
void chiudi_pr_nuova_gestione();
void apri_sd_nuova_gestione();
void chiudi_sd_nuova_gestione();
// Opens param2, creating it empty first when it is missing; for one who
// reads only, a missing param2 stays missing, unreported (h_param2 stays 0).
void apri_param2();

// Opens the data file `base` ("sd", "pr", "ff", "tab", "condo" ...) of any
// condominium and management year into `h`, named by the same rule as the
// current ones: the files of another year (supplier copy, consolidation,
// statements over several years) or of another condominium. The condominium
// code (three digits) names the condominium's and the year's files, the
// management code (two digits) the year's files; a code the file's scope does
// not use is ignored. Never creates anything: a missing file answers 13 and
// leaves the folder as it was. Returns the status, also in stato_archivi; a
// base outside the catalogue or a malformed code needed by the scope answers
// VMX_ARGOMENTO_NON_VALIDO with `h` left 0. Close the handle with VmxClose.
std::int16_t apri_archivio(const QString& base, const QString& condominio, const QString& gestione,
                           vmx::Handle& h);
// The same, with the report of the open procedures when it fails (operation
// 2, the file's archive number and `posizione`), for a file that must exist.
std::int16_t apri_archivio(const QString& base, const QString& condominio, const QString& gestione,
                           vmx::Handle& h, std::int16_t posizione);
// The archive number of a data file for errore_archivi ("sd" -> 14), 0 when
// the base is not in the catalogue.
std::int16_t numero_archivio(const QString& base);

// ------------------------------------------------------------ copies
// Read buffer into write buffer before a rewrite; arrays over the elements the
// program uses (element 0 of a 1-based array keeps the write buffer's value).
void copia_rec_cc();
void copia_rec_condo();
void copia_rec_edi();
void copia_rec_ff();
void copia_rec_ges();
void copia_rec_param();
void copia_rec_pp();
// Only the counter's value: the write buffer's text stays.
void copia_rec_pr();
void copia_rec_sd();
void copia_rec_sf();

// ------------------------------------------------------------ error report
// Silent when stato_archivi is 0; otherwise beeps, shows the box of its own of
// statuses 11, 12, 13, 14 and 18 and then the report box, and returns. Inside
// an atomic action it first cancels the action and keeps the boxes until the
// action ends (only the first report of an action is kept).
void errore_archivi(std::int16_t operazione, std::int16_t archivio, std::int16_t posizione);
// The report of an open (operation 2) that also names the file and says
// what is wrong with it when it is missing or no database of the program:
// for a file the start reads before anything else (the parameters).
void errore_apertura_nominando(std::int16_t archivio, std::int16_t posizione);
// The same report for a read whose record may legitimately be gone (a link to
// a movement cancelled meanwhile): inside an action it is kept for the end of
// the action without cancelling it.
void avviso_archivi(std::int16_t operazione, std::int16_t archivio, std::int16_t posizione);
// A refusal met while writing (an amount that would take a balance out of
// range): a beep and the message (style 48); inside an atomic action the
// action is cancelled at once and the box kept for its end, as errore_archivi does.
void rifiuto_archivi(const QString& testo, const QString& titolo = QStringLiteral("Errore"));
// Shows the reports kept during an action; called when the outermost action ends.
void mostra_errori_archivi_sospesi();
// Whether a report is waiting for the end of the current action.
bool errori_archivi_sospesi();

// ------------------------------------------------------ library calls
std::int16_t VmxOpen(const QString& nome, int n1, int n2, vmx::Handle& h, const QString& password);
std::int16_t VmxClose(vmx::Handle& h);
std::int16_t VmxCreate(const QString& nome, int lunghezza_chiave, int terzo, int n4, int n5,
                       const QString& tmpl);
std::int16_t VmxDelete(vmx::Handle h, const QString& chiave);
std::int16_t VmxBOF(vmx::Handle h, int indice);
std::int16_t VmxLock(vmx::Handle h, const QString& chiave);
std::int16_t VmxUnlock(vmx::Handle h, const QString& chiave);
std::int16_t VmxFlush(vmx::Handle h);
std::int16_t VmxKill(const QString& nome);

// Creates an empty data file with the creation data of record type R.
template <class R> std::int16_t crea_archivio(const QString& nome) {
    return VmxCreate(nome, R::info.lunghezza_chiave, R::info.terzo, 0, 0, QString::fromLatin1(R::info.tmpl));
}

// What the library found in the data folder and did not use (vmx.h,
// VmxFileMessiDaParte): a journal of another database, left by an
// interrupted commit, moved aside and never played; a journal, a master
// journal, a data file or a file of the library that is not a regular file
// of the folder (a link, a FIFO, a folder …), left where it is. Shows one box
// for each met since, naming the file (and, for a journal moved aside, the
// database and where it now lies). The library's open and create calls below
// show it themselves; nothing is shown inside an action.
void segnala_file_messi_da_parte();
// The same for the lock files found held by processes that are no
// workstation of the office (vmx.h, VmxBlocchiEstranei) only: one box for
// each, saying who holds it and what was done. Whether any was shown.
bool segnala_blocchi_estranei();
// The lock files of the folders worked in looked at again (vmx.h,
// VmxControllaBlocchi), and one box for each found moved away or removed
// while the program worked, saying what this workstation did about it.
// Nothing inside an action. The program calls it every second.
void controlla_file_dei_blocchi();
// Why the database `database` was refused before it was attached (a
// restore of the office waited for, vmx::VmxImpostaPrimaDiAttaccare), as
// the user is told it: the report of that open is this box alone, never the
// generic one. Set by the refusing hook, from any thread.
void rifiuta_prima_di_attaccare(const std::string& database, const QString& testo);
// The box for one file of the data folder the program did not use because of
// what it is (`natura`: "una FIFO", "un collegamento" …), naming it; and,
// when given, who can remove it (`seguito`).
void segnala_file_non_usato(const QString& file, const QString& natura, const QString& seguito = {});
// Who holds a lock of the library as the messages name it, after "in uso"
// or "tenuto": "dall'utente anna (processo 1234)", "dal processo 1234", "da
// un altro utente" (a lock of another program whose process this account
// may not see), or "da un'altra postazione" when the system does not tell
// (a workstation across the network).
QString tenuto_da(const vmx::Detentore& d);
// The largest number a record may keep (the currency's range): one beyond it
// makes its record unreadable.
double massimo_numero_registrabile();

// ------------------------------------------------------ unreadable records
// A stored record that does not decode as its file's records: damage inside
// a record, which SQLite's own checks do not see. The reads below pass over
// it in a scan (operations 0, 2 and 4 go on to the next record that reads, so
// a list shows the rest) and answer VMX_RECORD_NON_VALIDO when it is the
// record asked for by key; the library refuses to write over it or delete it
// (VMX_FILE_DANNEGGIATO). A pass that decodes the library's records itself
// calls segnala_record_illeggibile for one that does not decode, and goes on.
//
// The report names the file and the record's key (when the key is a text a
// person can read), once per file until the program next waits for the user:
// a list, or a window's lists, give one box however many records they pass
// over. Inside an action it cancels the action, whose writes would rest on
// what could not be read, and the box waits for the action's end; a data-file
// error report of the same read (status 28) then adds no box of its own.
// `elenco`: met by a list that goes on without it, not asked for by its key.
void segnala_record_illeggibile(vmx::Handle h, std::string_view chiave, bool elenco = true);
// The program waits for the user: read cursors are released (VmxRilasciaLetture)
// and a file's unreadable records are reported again by the next list. The
// event loop calls it whenever it goes idle; tests call it between two lists.
void attesa_utente_archivi();

// ------------------------------------------------------ reads and writes
// The one family of reads and writes of records: `rec` is a record struct of
// records/, or a vmx::Record for a read whose record need not be decoded (only
// its keys matter). Each leaves its status in stato_archivi.

namespace archivi_dettaglio {
// Set when a read's unreadable record has been reported, until the next read
// or write: errore_archivi then shows nothing more for status 28.
extern bool illeggibile_segnalato;
// After every write, deletion or creation (`operazione` as errore_archivi
// names it): one that failed inside an atomic action has undone the whole
// action, and the action's end reports it unless the caller has reported the
// action's failure meanwhile. So no refusal is left unsaid, whatever the
// caller tests.
void esito_scrittura(vmx::Handle h, std::int16_t stato, std::int16_t operazione);
// Hands a record read into the caller's buffer, which changes only when the
// read succeeded; a stored record that does not match R answers
// VMX_RECORD_NON_VALIDO and leaves it too.
template <class R> std::int16_t ricevi(std::int16_t st, vmx::Record& letto, R& rec) {
    if (st != vmx::VMX_OK) return st;
    if constexpr (std::is_same_v<R, vmx::Record>) {
        rec = std::move(letto);
        return st;
    } else {
        // Checked first, then decoded straight into the buffer: no cleared
        // copy of a large record (a unit is 9 KB) is made and moved per read.
        if (!records::record_valido(letto, rec)) return vmx::VMX_RECORD_NON_VALIDO;
        records::da_record(letto, rec);
        return st;
    }
}
} // namespace archivi_dettaglio

// The library's read (operations 0, 1, 2, 4) into `rec`. A scan (0, 2, 4)
// passes over a record that does not decode, reported, to the next one in
// its direction; operation 1 answers VMX_RECORD_NON_VALIDO for it, reported,
// with its keys.
template <class R>
std::int16_t VmxGet(vmx::Handle h, int indice, int operazione, const QString& valore, QString& chiave_indice,
                    QString& chiave_primaria, R& rec) {
    std::string ci = chiave_indice.toStdString();
    std::string cp = chiave_primaria.toStdString();
    vmx::Record letto;
    archivi_dettaglio::illeggibile_segnalato = false;
    std::int16_t st = archivi_dettaglio::ricevi(
        vmx::VmxGet(h, indice, operazione, valore.toStdString(), ci, cp, letto), letto, rec);
    while (st == vmx::VMX_RECORD_NON_VALIDO) {
        segnala_record_illeggibile(h, cp, operazione != 1);
        if (operazione == 1) break;
        st = archivi_dettaglio::ricevi(
            vmx::VmxGet(h, indice, operazione == 4 ? 4 : 2, std::string(), ci, cp, letto), letto, rec);
    }
    chiave_indice = QString::fromStdString(ci);
    chiave_primaria = QString::fromStdString(cp);
    stato_archivi = st;
    return st;
}

// The record whose key in index `indice` is exactly `chiave` (for a secondary
// index, up to the index's width). Use it wherever a record is looked up by
// its key: operation 1 also answers with a longer key that begins with the one
// asked ("mc" finds "mca", "Rossi" finds "Rossi Mario"), which is another
// record. 0 found; 1 when there is none (also for a key no record can have),
// the buffer unchanged; another status on a failure. The keys of the record read come back as for VmxGet.
template <class R>
std::int16_t VmxGetEsatto(vmx::Handle h, int indice, const QString& chiave, QString& chiave_indice,
                          QString& chiave_primaria, R& rec) {
    std::string ci, cp;
    vmx::Record letto;
    archivi_dettaglio::illeggibile_segnalato = false;
    std::int16_t st = archivi_dettaglio::ricevi(
        vmx::VmxGetEsatto(h, indice, chiave.toStdString(), ci, cp, letto), letto, rec);
    if (st == vmx::VMX_RECORD_NON_VALIDO) segnala_record_illeggibile(h, cp, false);
    // A key no record can have (empty, or longer than the file's keys: a code
    // typed with a line break, say) is a key that is not there.
    if (st == vmx::VMX_CHIAVE_NON_VALIDA) st = vmx::VMX_NON_TROVATO;
    if (st == vmx::VMX_OK) {
        chiave_indice = QString::fromStdString(ci);
        chiave_primaria = QString::fromStdString(cp);
    }
    stato_archivi = st;
    return st;
}
// The same when the keys are not wanted back.
template <class R> std::int16_t VmxGetEsatto(vmx::Handle h, int indice, const QString& chiave, R& rec) {
    QString ci, cp;
    return VmxGetEsatto(h, indice, chiave, ci, cp, rec);
}

template <class R> std::int16_t VmxPut(vmx::Handle h, const QString& chiave, const R& rec, int modo) {
    archivi_dettaglio::illeggibile_segnalato = false;
    if constexpr (std::is_same_v<R, vmx::Record>) {
        stato_archivi = vmx::VmxPut(h, chiave.toStdString(), rec, modo);
    } else {
        // One buffer for every write: a run of large records does not grow a new one each time.
        static thread_local vmx::Record r;
        // The field visitor is not const, but encoding only reads the fields.
        records::in_record(const_cast<R&>(rec), r);
        stato_archivi = vmx::VmxPut(h, chiave.toStdString(), r, modo);
    }
    archivi_dettaglio::esito_scrittura(h, stato_archivi, 4);
    return stato_archivi;
}

// ------------------------------------------------ another management's "sf"
// Opens the supplier dues of management `gestione` of the current condominium
// on h_sf_altra_gestione (the supplier lists that sum two years). Never creates
// anything; the status, also in stato_archivi. Close with chiudi_sf_altra_gestione.
std::int16_t apri_sf_altra_gestione(const QString& gestione);
void chiudi_sf_altra_gestione();
