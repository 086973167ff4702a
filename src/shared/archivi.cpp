#include "archivi.h"

#include <QAbstractEventDispatcher>
#include <QChar>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "file_utente.h"
#include "utente.h"
#include "valuta.h"
#include "vmx_cartelle_tenute.h"
#include "vmx_detentori.h"
#include "vmx_file_lavoro.h"
#include "vmx_ufficio.h"

const QString password_archivi = QStringLiteral("QX75RAPODLE5027046K");
const QString TITOLO_ERRORE_ARCHIVI = QStringLiteral("Errore durante operazione sugli archivi");
const QString TITOLO_REGISTRAZIONE_RIFIUTATA = QStringLiteral("Registrazione rifiutata");
const QString TITOLO_FILE_NON_USATO = QStringLiteral("File non usato");
const QString TITOLO_CARTELLA_NON_USATA = QStringLiteral("Cartella non usata");
const QString TITOLO_BLOCCHI_IN_USO = QStringLiteral("File dei blocchi in uso");
const QString TITOLO_RIPRISTINO = QStringLiteral("Ripristino degli archivi");
std::int16_t stato_archivi = 0;

vmx::Handle h_bp = 0, h_bs = 0, h_cas = 0, h_cc = 0, h_condo = 0, h_edi = 0, h_ff = 0, h_fon = 0, h_ges = 0,
            h_gg = 0, h_mc = 0, h_mca = 0, h_mcc = 0, h_mfo = 0, h_modulo = 0, h_mra = 0, h_param = 0,
            h_param2 = 0, h_pp = 0, h_pr = 0, h_pr_nuova_gestione = 0, h_sd = 0, h_sd2 = 0,
            h_sd_nuova_gestione = 0, h_sf = 0, h_sf2 = 0, h_sf_altra_gestione = 0, h_spe = 0, h_tab = 0,
            h_tab2 = 0, h_ted = 0;

Condominio rec_condo, rec_condo_w;
Parametri rec_param, rec_param_w;
ParametriAcqua rec_param2, rec_param2_w;
Modulo rec_modulo, rec_modulo_w;
NotaAgenda rec_gg, rec_gg_w;
Tabella rec_tab, rec_tab_w;
RipartizioneEdificio rec_ted, rec_ted_w;
VoceSpesa rec_spe, rec_spe_w;
Ritenuta rec_mra, rec_mra_w;
Gestione rec_ges, rec_ges_w;
Progressivo rec_pr, rec_pr_w;
Unita rec_edi, rec_edi_w;
Persona rec_pp, rec_pp_w;
Fornitore rec_ff, rec_ff_w;
ContoCorrente rec_cc, rec_cc_w;
Fondo rec_fon, rec_fon_w;
RigaPreventivo rec_bp, rec_bp_w;
BilancioStraordinario rec_bs, rec_bs_w;
Scadenza rec_sd, rec_sd_w;
Movimento rec_mc, rec_mc_w;
ScadenzaFornitore rec_sf, rec_sf_w;
MovimentoCassa rec_mca, rec_mca_w;
Cassa rec_cas, rec_cas_w;
MovimentoConto rec_mcc, rec_mcc_w;
MovimentoFondo rec_mfo, rec_mfo_w;
Scadenza rec_sd2;
ScadenzaFornitore rec_sf2;
Fornitore rec_ff2;

// ------------------------------------------------------------------ scopes

namespace {
bool risolutore_installato = false;
QPointer<QAbstractEventDispatcher> attesa_collegata; // whose waits release the read cursors

void assicura_risolutore() {
    if (!risolutore_installato || !attesa_collegata) inizializza_archivi();
}

bool solo_cifre(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}
} // namespace

vmx::Posizione posizione_archivio(const std::string& nome) {
    const auto barra = nome.find_last_of('/');
    const std::string cartella = barra == std::string::npos ? std::string() : nome.substr(0, barra + 1);
    const std::string_view file = std::string_view(nome).substr(cartella.size());
    for (const auto& voce : records::catalogo) {
        const std::string_view base = voce.info.base;
        if (file.size() < base.size() || file.substr(file.size() - base.size()) != base) continue;
        const std::string_view prefisso = file.substr(0, file.size() - base.size());
        // The codes before the base decide the scope, so "00703mcc" is the bank
        // movements of year 03, never a file "cc" of a code "00703m".
        const std::size_t cifre = voce.ambito == records::Ambito::Installazione ? 0
                                  : voce.ambito == records::Ambito::Condominio  ? 3
                                                                                : 5;
        if (prefisso.size() != cifre || !solo_cifre(prefisso)) continue;
        const std::string database = cartella + std::string(cifre ? prefisso : base) + ".ISD";
        return {database, std::string(base)};
    }
    return {nome + ".ISD", "dati"};
}

double massimo_numero_registrabile() {
    // The currency's range (valuta.h: fewer than 9.2e18 ten-thousandths), just inside it.
    return std::nextafter(9.2e18 / double(Valuta::SCALA), 0.0);
}

namespace {
// A database another workstation holds is waited for saying so, never as a
// silent freeze: which, who holds it, and how much of the wait has passed.
void attesa_archivio(const std::string& database, int passati, int limite) {
    static std::string di;
    static QString testo;
    if (passati < 0) {
        if (!testo.isEmpty()) utente().avanzamento(testo, -1);
        di.clear();
        testo.clear();
        return;
    }
    if (database != di || testo.isEmpty()) {
        di = database;
        struct stat st {};
        std::vector<vmx::Detentore> chi;
        if (vmx::stat_percorso(database.c_str(), &st) == 0) chi = vmx::detentori_del_file(st);
        testo = "In attesa dell'archivio " + QFileInfo(QString::fromStdString(database)).fileName() +
                ", tenuto aperto " + QString::fromLocal8Bit(vmx::descrivi_detentori(chi)) + "…";
    }
    utente().avanzamento(testo, limite > 0 ? passati * 100 / limite : 0);
}
} // namespace

void inizializza_archivi() {
    vmx::VmxImpostaRisolutore(posizione_archivio);
    // Every number the records keep is an amount, a quantity or a weight the
    // currency takes in: one it cannot hold is damage, and its record is
    // read as unreadable.
    vmx::VmxImpostaLimiteNumeri(massimo_numero_registrabile());
    vmx::VmxImpostaAttesaArchivio(attesa_archivio);
    risolutore_installato = true;
    // Once for the window thread's event loop; none yet when there is no application.
    QAbstractEventDispatcher* d =
        QCoreApplication::instance()
            ? QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())
            : nullptr;
    if (d && d != attesa_collegata) {
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] { attesa_utente_archivi(); });
        attesa_collegata = d;
    }
}

// ------------------------------------------------------------------ names

QString codice_gestione_successiva() {
    return QStringLiteral("%1").arg(codice_gestione.toInt() + 1, 2, 10, QChar('0'));
}

QString nome_file(const QString& condominio, const QString& gestione, const QString& base) {
    assicura_risolutore();
    return cartella_dati + condominio + gestione + base;
}
QString nome_file_installazione(const QString& base) {
    return nome_file(QString(), QString(), base);
}
QString nome_file_condominio(const QString& base) {
    return nome_file(codice_condominio, QString(), base);
}
QString nome_file_gestione(const QString& base) {
    return nome_file(codice_condominio, codice_gestione, base);
}
QString nome_file_nuova_gestione(const QString& base) {
    return nome_file(codice_condominio, codice_gestione_successiva(), base);
}

bool database_presente(const QString& percorso) {
    const vmx::TipoVoce t = vmx::tipo_voce(QFile::encodeName(percorso).toStdString());
    return t != vmx::TipoVoce::Assente && t != vmx::TipoVoce::Errore;
}

// ------------------------------------------------------------------ library calls

namespace {
// The database of the last open that failed, to name it in its report; and
// whether the report in hand names it.
QString apertura_fallita;
bool nomina_apertura = false;
// The last refusal of the hook before attaching, and the one the report in hand says.
std::mutex rifiuto_mutex;
std::pair<std::string, QString> rifiuto_attacco;
QString rifiuto_apertura;
// The files the boxes of files not used have named, since the last open.
QStringList file_non_usati_detti;
// The box each database not used was named in, with the file it named (its
// device and inode): an open it refuses later says that box again, not a
// generic report.
struct NonUsato {
    QString testo;
    dev_t dispositivo = 0;
    ino_t inode = 0;
};
std::map<QString, NonUsato> database_non_usati;
} // namespace

void rifiuta_prima_di_attaccare(const std::string& database, const QString& testo) {
    const std::lock_guard<std::mutex> l(rifiuto_mutex);
    rifiuto_attacco = {database, testo};
}

std::int16_t VmxOpen(const QString& nome, int n1, int n2, vmx::Handle& h, const QString& password) {
    assicura_risolutore();
    stato_archivi = vmx::VmxOpen(nome.toStdString(), n1, n2, h, password.toStdString());
    const std::int16_t st = stato_archivi;
    if (st == vmx::VMX_OK) {
        apertura_fallita.clear();
    } else {
        apertura_fallita = QString::fromStdString(posizione_archivio(nome.toStdString()).database);
    }
    {
        // Refused by the hook for this very database: its report says why.
        const std::lock_guard<std::mutex> l(rifiuto_mutex);
        rifiuto_apertura.clear();
        if (st == vmx::VMX_IN_USO && !rifiuto_attacco.first.empty() &&
            QFileInfo(QString::fromStdString(rifiuto_attacco.first)).fileName() ==
                QFileInfo(apertura_fallita).fileName())
            rifiuto_apertura = rifiuto_attacco.second;
        rifiuto_attacco = {};
    }
    file_non_usati_detti.clear();
    segnala_file_messi_da_parte();
    return stato_archivi = st;
}
std::int16_t VmxClose(vmx::Handle& h) {
    return stato_archivi = vmx::VmxClose(h);
}
std::int16_t VmxCreate(const QString& nome, int lunghezza_chiave, int terzo, int n4, int n5,
                       const QString& tmpl) {
    assicura_risolutore();
    stato_archivi = vmx::VmxCreate(nome.toStdString(), lunghezza_chiave, terzo, n4, n5, tmpl.toStdString());
    const std::int16_t st = stato_archivi;
    archivi_dettaglio::esito_scrittura(0, st, 1);
    segnala_file_messi_da_parte();
    return stato_archivi = st;
}
std::int16_t VmxDelete(vmx::Handle h, const QString& chiave) {
    archivi_dettaglio::illeggibile_segnalato = false;
    stato_archivi = vmx::VmxDelete(h, chiave.toStdString());
    archivi_dettaglio::esito_scrittura(h, stato_archivi, 6);
    return stato_archivi;
}
std::int16_t VmxBOF(vmx::Handle h, int indice) {
    return stato_archivi = vmx::VmxBOF(h, indice);
}
std::int16_t VmxLock(vmx::Handle h, const QString& chiave) {
    return stato_archivi = vmx::VmxLock(h, chiave.toStdString());
}
std::int16_t VmxUnlock(vmx::Handle h, const QString& chiave) {
    return stato_archivi = vmx::VmxUnlock(h, chiave.toStdString());
}
std::int16_t VmxFlush(vmx::Handle h) {
    return stato_archivi = vmx::VmxFlush(h);
}
std::int16_t VmxKill(const QString& nome) {
    assicura_risolutore();
    stato_archivi = vmx::VmxKill(nome.toStdString());
    archivi_dettaglio::esito_scrittura(0, stato_archivi, 7);
    return stato_archivi;
}

// ------------------------------------------------------------------ open and close

namespace {
void apri(vmx::Handle& h, const QString& nome, std::int16_t archivio, std::int16_t posizione) {
    stato_archivi = VmxOpen(nome, 0, 3, h, password_archivi);
    errore_archivi(2, archivio, posizione);
}
void chiudi(vmx::Handle& h, std::int16_t archivio, std::int16_t posizione) {
    stato_archivi = VmxClose(h);
    errore_archivi(3, archivio, posizione);
}
} // namespace

void apri_condo() {
    apri(h_condo, nome_file_installazione("condo"), 3, 1310);
}
void apri_param() {
    apri(h_param, nome_file_installazione("param"), 22, 1310);
}
void chiudi_param() {
    chiudi(h_param, 22, 1313);
}
void chiudi_param2() {
    chiudi(h_param2, 29, 1313);
}
void apri_modulo() {
    apri(h_modulo, nome_file_installazione("modulo"), 23, 29);
}
void chiudi_modulo() {
    chiudi(h_modulo, 23, 48);
}
void apri_tab() {
    apri(h_tab, nome_file_condominio("tab"), 6, 1312);
}
void chiudi_tab() {
    chiudi(h_tab, 6, 55);
}
void apri_tab2() {
    apri(h_tab2, nome_file_condominio("tab"), 6, 1313);
}
void chiudi_tab2() {
    chiudi(h_tab2, 6, 56);
}
void apri_ted() {
    apri(h_ted, nome_file_condominio("ted"), 9, 313);
}
void chiudi_ted() {
    chiudi(h_ted, 9, 55);
}
void apri_spe() {
    apri(h_spe, nome_file_condominio("spe"), 11, 2312);
}
void chiudi_spe() {
    chiudi(h_spe, 11, 55);
}
void apri_mra() {
    apri(h_mra, nome_file_condominio("mra"), 28, 1318);
}
void chiudi_mra() {
    chiudi(h_mra, 28, 1318);
}
void apri_ges() {
    apri(h_ges, nome_file_gestione("ges"), 5, 1310);
}
void chiudi_ges() {
    chiudi(h_ges, 5, 1313);
}
void apri_edi() {
    apri(h_edi, nome_file_gestione("edi"), 8, 1312);
}
void chiudi_edi() {
    chiudi(h_edi, 8, 55);
}
void apri_pp() {
    apri(h_pp, nome_file_gestione("pp"), 7, 1318);
}
void chiudi_pp() {
    chiudi(h_pp, 7, 1318);
}
void apri_ff() {
    apri(h_ff, nome_file_gestione("ff"), 10, 1318);
}
void chiudi_ff() {
    chiudi(h_ff, 10, 1318);
}
void apri_bp() {
    apri(h_bp, nome_file_gestione("bp"), 12, 318);
}
void chiudi_bp() {
    chiudi(h_bp, 12, 319);
}
void apri_bs() {
    apri(h_bs, nome_file_gestione("bs"), 13, 318);
}
void chiudi_bs() {
    chiudi(h_bs, 13, 319);
}
void apri_mc() {
    apri(h_mc, nome_file_gestione("mc"), 27, 1318);
}
void chiudi_mc() {
    chiudi(h_mc, 27, 1318);
}
void apri_sd() {
    apri(h_sd, nome_file_gestione("sd"), 14, 1318);
}
void chiudi_sd() {
    chiudi(h_sd, 14, 1318);
}
void apri_sd2() {
    apri(h_sd2, nome_file_gestione("sd"), 14, 1318);
}
void chiudi_sd2() {
    chiudi(h_sd2, 14, 1318);
}
void apri_sf() {
    apri(h_sf, nome_file_gestione("sf"), 26, 1318);
}
void chiudi_sf() {
    chiudi(h_sf, 26, 1318);
}
void apri_sf2() {
    apri(h_sf2, nome_file_gestione("sf"), 26, 1318);
}
void chiudi_sf2() {
    chiudi(h_sf2, 26, 1318);
}
void apri_cc() {
    apri(h_cc, nome_file_gestione("cc"), 15, 1318);
}
void chiudi_cc() {
    chiudi(h_cc, 15, 1318);
}
void apri_mcc() {
    apri(h_mcc, nome_file_gestione("mcc"), 16, 1318);
}
void chiudi_mcc() {
    chiudi(h_mcc, 16, 1318);
}
void apri_cas() {
    apri(h_cas, nome_file_gestione("cas"), 17, 1318);
}
void chiudi_cas() {
    chiudi(h_cas, 17, 1318);
}
void apri_mca() {
    apri(h_mca, nome_file_gestione("mca"), 18, 1318);
}
void chiudi_mca() {
    chiudi(h_mca, 18, 1318);
}
void apri_fon() {
    apri(h_fon, nome_file_gestione("fon"), 19, 1318);
}
void chiudi_fon() {
    chiudi(h_fon, 19, 1318);
}
void apri_mfo() {
    apri(h_mfo, nome_file_gestione("mfo"), 20, 1318);
}
void chiudi_mfo() {
    chiudi(h_mfo, 20, 1318);
}
void apri_pr_nuova_gestione() {
    apri(h_pr_nuova_gestione, nome_file_nuova_gestione("pr"), 4, 21322);
}
void chiudi_pr_nuova_gestione() {
    chiudi(h_pr_nuova_gestione, 4, 21320);
}
void apri_sd_nuova_gestione() {
    apri(h_sd_nuova_gestione, nome_file_nuova_gestione("sd"), 14, 21318);
}
void chiudi_sd_nuova_gestione() {
    chiudi(h_sd_nuova_gestione, 14, 21320);
}

void apri_param2() {
    const QString nome = nome_file_installazione("param2");
    stato_archivi = VmxOpen(nome, 0, 3, h_param2, password_archivi);
    if (stato_archivi == vmx::VMX_FILE_MANCANTE) {
        // One who reads only makes nothing: the tariff reads as never saved.
        if (dati_in_sola_lettura()) return;
        stato_archivi = crea_archivio<ParametriAcqua>(nome);
        errore_archivi(1, 29, 29);
        stato_archivi = VmxOpen(nome, 0, 3, h_param2, password_archivi);
    }
    errore_archivi(2, 29, 29);
}

namespace {
const records::VoceCatalogo* voce_catalogo(const QString& base) {
    for (const auto& v : records::catalogo)
        if (base == QLatin1String(v.info.base)) return &v;
    return nullptr;
}

bool codice_valido(const QString& codice, int cifre) {
    return codice.size() == cifre && solo_cifre(codice.toStdString());
}
} // namespace

std::int16_t numero_archivio(const QString& base) {
    const auto* v = voce_catalogo(base);
    return v ? std::int16_t(v->info.archivio) : std::int16_t(0);
}

std::int16_t apri_archivio(const QString& base, const QString& condominio, const QString& gestione,
                           vmx::Handle& h) {
    h = 0;
    const auto* v = voce_catalogo(base);
    const bool di_condominio = v && v->ambito != records::Ambito::Installazione;
    const bool di_gestione = v && v->ambito == records::Ambito::Gestione;
    if (!v || (di_condominio && !codice_valido(condominio, 3)) ||
        (di_gestione && !codice_valido(gestione, 2)))
        return stato_archivi = vmx::VMX_ARGOMENTO_NON_VALIDO;
    return VmxOpen(
        nome_file(di_condominio ? condominio : QString(), di_gestione ? gestione : QString(), base), 0, 3, h,
        password_archivi);
}

std::int16_t apri_archivio(const QString& base, const QString& condominio, const QString& gestione,
                           vmx::Handle& h, std::int16_t posizione) {
    apri_archivio(base, condominio, gestione, h);
    errore_archivi(2, numero_archivio(base), posizione);
    return stato_archivi;
}

// ------------------------------------------------------------------ copies

// Arrays whose meaningful elements start at 1 keep element 0 of the write buffer.
void copia_rec_cc() {
    rec_cc_w = rec_cc;
}
void copia_rec_ff() {
    rec_ff_w = rec_ff;
}
void copia_rec_pp() {
    rec_pp_w = rec_pp;
}
void copia_rec_sd() {
    rec_sd_w = rec_sd;
}
void copia_rec_sf() {
    rec_sf_w = rec_sf;
}
void copia_rec_pr() {
    rec_pr_w.valore = rec_pr.valore;
}

void copia_rec_condo() {
    const QString nome0 = rec_condo_w.nomi_edifici[0];
    const std::int16_t unita0 = rec_condo_w.unita_per_edificio[0];
    rec_condo_w = rec_condo;
    rec_condo_w.nomi_edifici[0] = nome0;
    rec_condo_w.unita_per_edificio[0] = unita0;
}

void copia_rec_edi() {
    const double valore0 = rec_edi_w.valori_tabelle[0];
    const QString comproprietario0 = rec_edi_w.comproprietari[0];
    rec_edi_w = rec_edi;
    rec_edi_w.valori_tabelle[0] = valore0;
    rec_edi_w.comproprietari[0] = comproprietario0;
}

void copia_rec_ges() {
    const QString data0 = rec_ges_w.date_rate[0];
    const double percentuale0 = rec_ges_w.percentuali_rate[0];
    rec_ges_w = rec_ges;
    rec_ges_w.date_rate[0] = data0;
    rec_ges_w.percentuali_rate[0] = percentuale0;
}

void copia_rec_param() {
    const QString riga0 = rec_param_w.testo_sollecito[0];
    rec_param_w = rec_param;
    rec_param_w.testo_sollecito[0] = riga0;
}

// ------------------------------------------------------------------ error report

namespace {
// What the user is told of a folder or a database this account does not
// write: once when it is found, and at each write refused (`rifiuto`). The
// file or folder on the first line, one paragraph for the rest.
QString testo_sola_lettura(const vmx::SolaLettura& s, bool rifiuto) {
    const QChar cr(13);
    QString dove = QDir::toNativeSeparators(QString::fromStdString(s.database.empty() ? s.cartella : s.database));
    // A folder is named one way in every box, without its last separator.
    if (s.database.empty())
        while (dove.size() > 1 && dove.endsWith(QDir::separator())) dove.chop(1);
    const QString motivo = QString::fromStdString(s.motivo);
    if (rifiuto) return "Registrazione rifiutata: " + dove + cr + motivo + " Nulla è stato registrato.";
    if (s.database.empty())
        return "Archivi in sola lettura: " + dove + cr + motivo +
               " Il programma legge e stampa; ogni registrazione sarà rifiutata.";
    return "Archivio in sola lettura: " + dove + cr + motivo;
}
} // namespace

QString rifiuto_sola_lettura(std::int16_t stato, bool della_cartella) {
    if (stato != vmx::VMX_SOLA_LETTURA || vmx::VmxScritturaNegata().motivo.empty()) return {};
    vmx::SolaLettura s = vmx::VmxScritturaNegata();
    if (della_cartella) s.database.clear();
    return testo_sola_lettura(s, true);
}

bool dati_in_sola_lettura() {
    return !vmx::VmxSolaLetturaCartella(QFile::encodeName(cartella_dati).toStdString()).empty();
}

QString rifiuto_file_dei_dati(const QString& file) {
    const std::string cartella = QFile::encodeName(cartella_dati).toStdString();
    const std::string motivo = vmx::VmxSolaLetturaCartella(cartella);
    if (motivo.empty()) return {};
    return testo_sola_lettura(
        {file.isEmpty() ? std::string() : QFile::encodeName(file).toStdString(), cartella, motivo}, true);
}

namespace {
struct Avviso {
    bool beep = false;
    QString testo;
    int stile = 0;
    QString titolo;
};
std::vector<Avviso> sospesi;
bool azione_segnalata = false;
// The first write of the current action that failed, while nothing of the
// action has been reported: said when the action ends.
struct ScritturaFallita {
    std::int16_t stato = 0;
    std::int16_t operazione = 0;
    std::int16_t archivio = 0;
};
ScritturaFallita scrittura_fallita;

QString testo_file_non_usato(const QString& file, const QString& natura, const QString& seguito = {}) {
    const QChar cr(13);
    const QString perche =
        "Non è un file che il programma abbia scritto (" + natura + "): non è stato letto né modificato.";
    if (seguito.isEmpty())
        return "File non usato" + QString(cr) + "File: " + QDir::toNativeSeparators(file) + cr + perche;
    // The box keeps its height: the file on the first line, and one paragraph,
    // which widens the box, for the rest.
    return "File non usato: " + QDir::toNativeSeparators(file) + cr + perche + " " + seguito;
}

// One box for each lock file found held by another account's process.
std::vector<Avviso> avvisi_blocchi_estranei() {
    std::vector<Avviso> v;
    for (const auto& b : vmx::VmxBlocchiEstranei())
        v.push_back({false, QString::fromLocal8Bit(b.motivo), 48,
                     b.libreria  ? QStringLiteral("File della libreria rifatto")
                     : b.rifatto ? QStringLiteral("File dei blocchi rifatto")
                                 : TITOLO_BLOCCHI_IN_USO});
    return v;
}

// One box for each lock file found moved away while this workstation worked.
std::vector<Avviso> avvisi_blocchi_spostati() {
    std::vector<Avviso> v;
    for (const auto& b : vmx::VmxBlocchiSpostati())
        v.push_back({false, QString::fromLocal8Bit(b.motivo), 48, "Archivi condivisi"});
    return v;
}

// One box for each file the library did not use, met since they were last
// shown, for each folder or database found read only, and for each lock
// file another account's process held.
std::vector<Avviso> avvisi_file_messi_da_parte() {
    const QChar cr(13);
    std::vector<Avviso> v = avvisi_blocchi_estranei();
    for (Avviso& a : avvisi_blocchi_spostati())
        v.push_back(std::move(a));
    for (const auto& s : vmx::VmxSoleLetture())
        v.push_back({false, testo_sola_lettura(s, false), 48,
                     s.database.empty() ? QStringLiteral("Archivi in sola lettura")
                                        : QStringLiteral("Archivio in sola lettura")});
    for (const auto& g : vmx::VmxFileMessiDaParte()) {
        const QString file = QString::fromStdString(g.file);
        file_non_usati_detti << file;
        if (!g.natura.empty()) {
            v.push_back({false,
                         testo_file_non_usato(file, QString::fromStdString(g.natura),
                                              QString::fromStdString(g.seguito)),
                         48, TITOLO_FILE_NON_USATO});
            struct stat st {};
            if (g.file == g.database && vmx::tipo_voce(g.file, &st) == vmx::TipoVoce::Regolare)
                database_non_usati[file] = {v.back().testo, st.st_dev, st.st_ino};
            continue;
        }
        v.push_back({false,
                     "Giornale estraneo messo da parte" + QString(cr) +
                         "Archivio: " + QDir::toNativeSeparators(QString::fromStdString(g.database)) + cr +
                         "Giornale: " + QDir::toNativeSeparators(file) + cr +
                         "Non era di questo archivio: non è stato applicato e l'archivio è rimasto com'era.",
                     48, QStringLiteral("Giornale estraneo messo da parte")});
    }
    return v;
}

QString nome_operazione(std::int16_t operazione) {
    static const char* const nomi[] = {"",
                                       "creazione archivi",
                                       "apertura file",
                                       "chiusura file",
                                       "registrazione dati",
                                       "lettura dati",
                                       "cancellazione dati",
                                       "cancellazione archivi"};
    return operazione >= 1 && operazione <= 7 ? QString::fromLatin1(nomi[operazione]) : QString();
}

QString nome_archivio(std::int16_t archivio) {
    switch (archivio) {
    case 3:
        return "condominio";
    case 4:
        return "progressivi";
    case 5:
        return "gestione";
    case 6:
        return "tabella";
    case 7:
        return "nominativi";
    case 8:
        return "edificio";
    case 9:
        return "ripartizione edifici";
    case 10:
        return "fornitori";
    case 11:
        return "spese";
    case 12:
        return "preventivo";
    case 13:
        return "straordinario";
    case 14:
        return "scadenze";
    case 15:
        return "conti correnti";
    case 16:
        return "mov. conti correnti";
    case 17:
        return "cassa contante";
    case 18:
        return "mov. cassa";
    case 19:
        return "fondi";
    case 20:
        return "mov. fondi";
    case 21:
        return "agenda";
    case 22:
        return "parametri";
    case 23:
        return "modulo";
    case 26:
        return "scadenze fornitori";
    case 27:
        return "movimenti spese";
    case 28:
        return "ritenute acconto";
    case 29:
        return "parametri 2";
    default:
        return QString();
    }
}

// Whether the operation (nome_operazione) writes: a creation, a
// registration, a deletion of data or of databases.
bool scrive(std::int16_t operazione) {
    return operazione == 1 || operazione == 4 || operazione == 6 || operazione == 7;
}

// A write the disk refused, full or failing: "Non è possibile scrivere il
// file …: il disco è pieno." naming the databases the write was for; empty
// when the library cannot tell which.
QString testo_guasto_disco(std::int16_t stato, std::int16_t operazione) {
    if ((stato != vmx::VMX_DISCO_PIENO && stato != vmx::VMX_ERRORE_DISCO) || !scrive(operazione)) return {};
    const vmx::GuastoDisco& g = vmx::VmxGuastoDisco();
    if (g.errore == 0 && (g.database.empty() || stato != vmx::VMX_DISCO_PIENO)) return {};
    const QString motivo = g.errore ? motivo_di_sistema(g.errore) : QStringLiteral("il disco è pieno");
    // Refused before any database was written (the action could not begin): the folder is named.
    if (g.database.empty()) {
        QString cartella = QDir::toNativeSeparators(cartella_dati);
        while (cartella.size() > 1 && cartella.endsWith(QDir::separator()))
            cartella.chop(1);
        return "Non è possibile scrivere nella cartella dei dati " + cartella + ": " + motivo +
               ". Nulla è stato registrato.";
    }
    QStringList file;
    for (const std::string& d : g.database)
        file << QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(d)));
    return (file.size() == 1 ? "Non è possibile scrivere il file " : "Non è possibile scrivere i file ") +
           file.join(", ") + ": " + motivo + ". Nulla è stato registrato.";
}

// A number as the report writes it: a blank in the sign place when not negative.
QString con_segno(int n) {
    return n < 0 ? QString::number(n) : " " + QString::number(n);
}

// A database another process held past the wait (VmxUltimoOccupato), named
// with who holds it; for `operazione` a write, that nothing was written.
// Empty when the library does not know which.
QString testo_archivio_occupato(std::int16_t operazione) {
    const vmx::Occupato o = vmx::VmxUltimoOccupato();
    if (o.database.empty()) return {};
    const QChar cr(13);
    const QString chi = QString::fromLocal8Bit(vmx::descrivi_detentori(o.detentori));
    const int secondi = (o.attesa_ms + 500) / 1000;
    const QString atteso =
        secondi == 1 ? QStringLiteral("un secondo") : QString::number(secondi) + " secondi";
    QString t = "Archivio in uso: " + QDir::toNativeSeparators(QString::fromStdString(o.database)) + cr;
    // A write waits for whoever has it open (a reader too); a read, only for a writer.
    if (scrive(operazione))
        t += "È tenuto aperto " + chi + ": finché resta aperto non vi si registra nulla (atteso " + atteso +
             "). Nulla è stato registrato. Può chiuderlo chi lo tiene aperto, o l'amministratore.";
    else
        t += "È tenuto in uso " + chi + ": finché lo tiene non si legge (atteso " + atteso +
             "). Può lasciarlo chi lo tiene, o l'amministratore.";
    // Another account's open read holds the office: with its files closed to it, it cannot.
    const std::string cartella = o.database.substr(0, o.database.find_last_of('/'));
    const vmx::Ufficio u = vmx::ufficio_della_cartella(cartella);
    for (const auto& d : o.detentori)
        if (u.dal_registro && d.utente_noto && !u.comprende(d.utente)) {
            t += " L'utente " + QString::fromLocal8Bit(vmx::nome_utente(d.utente)) +
                 " non scrive gli archivi: si tengano chiusi a chi non è dell'ufficio (rw-rw----).";
            break;
        }
    return t;
}

std::vector<Avviso> avvisi(std::int16_t stato, std::int16_t operazione, std::int16_t archivio,
                           std::int16_t posizione) {
    // What the library met and did not use comes first: a write it stops
    // (a journal of another account at its journal's name) is said by it.
    std::vector<Avviso> v = avvisi_file_messi_da_parte();
    v.insert(v.begin(), Avviso{true, {}, 0, {}});
    // A write refused because this account may not write the database (or
    // the folder): said as that, naming it and why, not as a folder or a
    // disk failing.
    if (const QString rifiuto = rifiuto_sola_lettura(stato); !rifiuto.isEmpty()) {
        v.push_back({false, rifiuto, 48, TITOLO_REGISTRAZIONE_RIFIUTATA});
        return v;
    }
    // An open kept shut until a restore is settled: why, and nothing more.
    if (stato == vmx::VMX_IN_USO && operazione == 2 && !rifiuto_apertura.isEmpty()) {
        v.push_back({false, rifiuto_apertura, 48, TITOLO_RIPRISTINO});
        rifiuto_apertura.clear();
        return v;
    }
    // An open refused because the file is not used (another account's
    // database at the name): the box that named it says why, shown now or
    // said again, and no report follows it.
    if (operazione == 2 && stato == vmx::VMX_FILE_DANNEGGIATO && !apertura_fallita.isEmpty()) {
        if (file_non_usati_detti.contains(apertura_fallita)) return v.size() > 1 ? v : std::vector<Avviso>{};
        const auto it = database_non_usati.find(apertura_fallita);
        struct stat st {};
        if (it != database_non_usati.end() &&
            vmx::tipo_voce(QFile::encodeName(apertura_fallita).toStdString(), &st) ==
                vmx::TipoVoce::Regolare &&
            st.st_dev == it->second.dispositivo && st.st_ino == it->second.inode) {
            v.push_back({false, it->second.testo, 48, TITOLO_FILE_NON_USATO});
            return v;
        }
    }
    // A write the disk refused: the file and why, as every other write of the program says it.
    if (const QString guasto = testo_guasto_disco(stato, operazione); !guasto.isEmpty()) {
        v.push_back({false, guasto, 48, "Errore"});
        return v;
    }
    // A database another process held past the wait: one box naming it and who holds it.
    if (stato == vmx::VMX_OCCUPATO) {
        if (const QString t = testo_archivio_occupato(operazione); !t.isEmpty()) {
            v.push_back({false, t, 48, QStringLiteral("Archivio in uso")});
            return v;
        }
    }
    // An open that found no file, or no database of the program, names the
    // file when the caller asks (errore_apertura_nominando).
    QString file;
    if (nomina_apertura && operazione == 2 &&
        (stato == vmx::VMX_FILE_MANCANTE || stato == vmx::VMX_FILE_DANNEGGIATO) &&
        !apertura_fallita.isEmpty()) {
        file = QDir::toNativeSeparators(apertura_fallita);
        // A file already named in a box of its own ("File non usato") is not described again.
        bool detto = false;
        for (const Avviso& a : v)
            detto = detto || a.testo.contains(file);
        if (detto)
            file.clear();
        else if (stato == vmx::VMX_FILE_MANCANTE)
            file += ": il file non c'è.";
        else
            file += ": è danneggiato, o non è un archivio del programma; è lasciato com'è.";
    }
    switch (stato) {
    case 12:
        v.push_back({false, "OUT OF MEMORY", 16, QString()});
        break;
    case 11:
        v.push_back({false, "DISCO PIENO", 16, "Errore"});
        break;
    case 13:
        v.push_back({false, "ERRORE DOS", 16, "Errore"});
        break;
    case 14:
        v.push_back({false, "ERRORE DISCO", 16, "Errore"});
        break;
    case 18:
        v.push_back({false, "TROPPI FILE APERTI", 16, "Errore"});
        break;
    case vmx::VMX_SOLA_LETTURA:
        // Said as what it is: a folder that cannot be written, not a disk failing.
        v.push_back({false, "CARTELLA DATI IN SOLA LETTURA", 16, "Errore"});
        break;
    case vmx::VMX_CARTELLA_SPARITA:
        v.push_back({false, "CARTELLA DATI NON PIÙ PRESENTE", 16, "Errore"});
        break;
    default:
        break;
    }
    const QChar cr(13);
    // A commit that failed is of the databases it was writing, not of one data file.
    QStringList scritti;
    if (archivio == 0 && operazione == 4)
        for (const std::string& d : vmx::VmxCommitFallito())
            scritti << QFileInfo(QString::fromStdString(d)).fileName();
    QString testo = "Errore: " + con_segno(stato) + cr + "Operazione: " + nome_operazione(operazione) + cr +
                    "Archivio: " + (scritti.isEmpty() ? nome_archivio(archivio) : scritti.join(", ")) + cr +
                    "Posizione: " + con_segno(posizione);
    if (!file.isEmpty()) testo += cr + QString("File: ") + file;
    v.push_back({false, testo, 48, TITOLO_ERRORE_ARCHIVI});
    return v;
}

void mostra(const std::vector<Avviso>& v) {
    for (const auto& a : v) {
        if (a.beep)
            beep();
        else
            messaggio(a.testo, a.stile, a.titolo);
    }
}
} // namespace

void mostra_errori_archivi_sospesi() {
    // Taken out first: a box may run code that reports again.
    std::vector<Avviso> v;
    v.swap(sospesi);
    const ScritturaFallita fallita = std::exchange(scrittura_fallita, ScritturaFallita{});
    if (fallita.stato != 0 && !azione_segnalata) {
        const std::vector<Avviso> a = avvisi(fallita.stato, fallita.operazione, fallita.archivio, 0);
        v.insert(v.end(), a.begin(), a.end());
    }
    azione_segnalata = false;
    mostra(v);
}

bool errori_archivi_sospesi() {
    return !sospesi.empty() || (scrittura_fallita.stato != 0 && !azione_segnalata);
}

void archivi_dettaglio::esito_scrittura(vmx::Handle h, std::int16_t stato, std::int16_t operazione) {
    // Only a write that undid its action: a key already there or not there
    // is an answer, and a write refused because the action had already
    // failed is not its cause.
    if (stato == vmx::VMX_OK || stato == vmx::VMX_AZIONE_FALLITA || !vmx::VmxAzioneFallita()) return;
    if (azione_segnalata || scrittura_fallita.stato != 0) return;
    vmx::Posizione p;
    const std::int16_t archivio =
        h != 0 && vmx::VmxPosizioneHandle(h, p) ? numero_archivio(QString::fromStdString(p.tabella)) : 0;
    scrittura_fallita = {stato, operazione, archivio};
}

namespace {
// The read that failed was of a record already reported as unreadable: its
// report stands for this one too (and an action has already been cancelled).
bool gia_segnalato() {
    if (stato_archivi != vmx::VMX_RECORD_NON_VALIDO || !archivi_dettaglio::illeggibile_segnalato)
        return false;
    if (vmx::VmxInAzione()) vmx::VmxAnnullaAzione();
    return true;
}

// Files whose unreadable records have been reported since the program last
// waited for the user, by database and table.
std::set<std::pair<std::string, std::string>> illeggibili_segnalati;
// A report's own box is on screen: its wait is not the user's next moment.
bool in_segnalazione = false;

// A key as the report shows it: only a text a person can read.
QString chiave_mostrabile(std::string_view chiave) {
    const QString k = QString::fromUtf8(chiave.data(), qsizetype(chiave.size()));
    if (k.isEmpty() || k.toUtf8() != QByteArray(chiave.data(), qsizetype(chiave.size()))) return {};
    for (QChar c : k)
        if (!c.isPrint()) return {};
    return k;
}
} // namespace

bool archivi_dettaglio::illeggibile_segnalato = false;

void attesa_utente_archivi() {
    vmx::VmxRilasciaLetture();
    if (!in_segnalazione) illeggibili_segnalati.clear();
}

void segnala_record_illeggibile(vmx::Handle h, std::string_view chiave, bool elenco) {
    archivi_dettaglio::illeggibile_segnalato = true;
    vmx::Posizione p;
    if (!vmx::VmxPosizioneHandle(h, p)) p = {};
    const bool in_azione = vmx::VmxInAzione();
    if (!in_azione && !illeggibili_segnalati.insert({p.database, p.tabella}).second) return;
    // Four short lines, as the data-file box has: the box keeps its size.
    const QChar cr(13);
    QString testo = "Record illeggibile";
    if (const QString k = chiave_mostrabile(chiave); !k.isEmpty()) testo += ", chiave " + k;
    testo += QString(cr) + "File: " + QDir::toNativeSeparators(QString::fromStdString(p.database)) + cr +
             "Archivio: " + nome_archivio(numero_archivio(QString::fromStdString(p.tabella))) + cr;
    testo += in_azione ? QStringLiteral("Nulla è stato registrato.")
             : elenco  ? QStringLiteral("Escluso dall'elenco; il file resta com'è.")
                       : QStringLiteral("Non letto; il file resta com'è.");
    const std::vector<Avviso> v = {{true, {}, 0, {}}, {false, testo, 48, TITOLO_ERRORE_ARCHIVI}};
    if (in_azione) {
        // The action's writes would rest on what could not be read.
        vmx::VmxAnnullaAzione();
        if (azione_segnalata) return;
        azione_segnalata = true;
        sospesi = v;
        return;
    }
    in_segnalazione = true;
    mostra(v);
    in_segnalazione = false;
}

QString tenuto_da(const vmx::Detentore& d) {
    return QString::fromLocal8Bit(vmx::descrivi_detentore(d));
}

void segnala_file_non_usato(const QString& file, const QString& natura, const QString& seguito) {
    messaggio(testo_file_non_usato(file, natura, seguito), 48, TITOLO_FILE_NON_USATO);
}

void segnala_file_messi_da_parte() {
    if (vmx::VmxInAzione()) return; // nothing waits for the user meanwhile: said at the next opening
    mostra(avvisi_file_messi_da_parte());
}

bool segnala_blocchi_estranei() {
    const std::vector<Avviso> v = avvisi_blocchi_estranei();
    mostra(v);
    return !v.empty();
}

void controlla_file_dei_blocchi() {
    if (vmx::VmxInAzione()) return;
    vmx::VmxControllaBlocchi();
    mostra(avvisi_blocchi_spostati());
}

void errore_archivi(std::int16_t operazione, std::int16_t archivio, std::int16_t posizione) {
    if (stato_archivi == 0 || gia_segnalato()) return;
    const auto v = avvisi(stato_archivi, operazione, archivio, posizione);
    if (vmx::VmxInAzione()) {
        // Nothing may wait for the user while the action holds the data: undo
        // it at once and show the report when the action has ended.
        vmx::VmxAnnullaAzione();
        if (azione_segnalata) return;
        azione_segnalata = true;
        sospesi = v;
        return;
    }
    if (!sospesi.empty() || azione_segnalata) mostra_errori_archivi_sospesi();
    mostra(v);
}

void errore_apertura_nominando(std::int16_t archivio, std::int16_t posizione) {
    nomina_apertura = true;
    errore_archivi(2, archivio, posizione);
    nomina_apertura = false;
}

void rifiuto_archivi(const QString& testo, const QString& titolo) {
    const std::vector<Avviso> v = {{true, {}, 0, {}}, {false, testo, 48, titolo}};
    if (!vmx::VmxInAzione()) {
        mostra(v);
        return;
    }
    vmx::VmxAnnullaAzione();
    if (azione_segnalata) return;
    azione_segnalata = true;
    sospesi = v;
}

void avviso_archivi(std::int16_t operazione, std::int16_t archivio, std::int16_t posizione) {
    if (stato_archivi == 0 || gia_segnalato()) return;
    if (!vmx::VmxInAzione()) {
        errore_archivi(operazione, archivio, posizione);
        return;
    }
    // Once the action has failed, its first error is the report that matters.
    if (azione_segnalata) return;
    const auto v = avvisi(stato_archivi, operazione, archivio, posizione);
    sospesi.insert(sospesi.end(), v.begin(), v.end());
}

std::int16_t apri_sf_altra_gestione(const QString& gestione) {
    if (h_sf_altra_gestione != 0) VmxClose(h_sf_altra_gestione);
    return apri_archivio(QStringLiteral("sf"), codice_condominio, gestione, h_sf_altra_gestione);
}

void chiudi_sf_altra_gestione() {
    if (h_sf_altra_gestione != 0) VmxClose(h_sf_altra_gestione);
    h_sf_altra_gestione = 0;
}
