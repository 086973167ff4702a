/*
 * Maps database file names to the data files they hold, takes databases for exclusive use, and
 * closes or reopens the registry and the counters file around maintenance. Paths built by the two
 * database functions can go to prendi; after a refusal dillo tells the user why, and what was
 * taken stays held until rilascia or the object's end. Closing and reopening work on the shared
 * handles h_condo and h_pr, and reopening reads the current record back into rec_condo.
 */
#include "archivi_manutenzione.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "archivi.h"
#include "contesto.h"
#include "utente.h"
#include "vmx.h"

const QStringList& file_di_gestione() {
    static const QStringList f = {"ges", "edi", "pp",  "ff",  "bp",  "bs",  "mc", "sd",
                                  "sf",  "cc",  "mcc", "mca", "fon", "mfo", "pr", "cas"};
    return f;
}

const QStringList& file_di_condominio() {
    static const QStringList f = {"ted", "tab", "spe", "mra"};
    return f;
}

// The match is case-sensitive. "007.ISD" leaves "007", three digits, so the four files of a
// condominium; "0070.ISD" leaves four digits and gives an empty list.
std::vector<std::string> file_del_database(const QString& nome) {
    if (!nome.endsWith(QLatin1String(".ISD"))) return {};
    const QString base = nome.chopped(4);
    const bool cifre = !base.isEmpty() && std::all_of(base.begin(), base.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    QStringList file;
    if (base == QLatin1String("tmpcondo"))
        file = {"condo"};
    else if (QStringList{"condo", "param", "param2", "modulo", "gg"}.contains(base))
        file = {base};
    else if (cifre && base.size() == 3)
        file = file_di_condominio();
    else if (cifre && base.size() == 5)
        file = file_di_gestione();
    std::vector<std::string> v;
    for (const QString& f : file)
        v.push_back(f.toStdString());
    return v;
}

QString database_condominio(const QString& condominio) {
    return cartella_dati + condominio + ".ISD";
}

QString database_gestione(const QString& condominio, const QString& gestione) {
    return cartella_dati + condominio + gestione + ".ISD";
}

// Names already held are skipped, so a later call can add databases. The loop goes on after a
// refusal, so that in_uso_ lists each refused name; then only what this call took is given back,
// and what earlier calls took stays held.
bool UsoEsclusivo::prendi(const QStringList& database) {
    in_uso_.clear();
    negato_.clear();
    QStringList presi;
    for (const QString& d : database) {
        if (presi_.contains(d)) continue;
        const std::int16_t st = vmx::VmxEsclusivo(QFile::encodeName(d).toStdString());
        if (st == vmx::VMX_OK) {
            presi << d;
            continue;
        }
        // A reader is not kept out by another workstation: it may not write at all.
        if (negato_.isEmpty()) negato_ = rifiuto_sola_lettura(st);
        in_uso_ << QFileInfo(d).fileName();
    }
    presi_ << presi;
    if (in_uso_.isEmpty()) return true;
    for (const QString& d : presi) {
        vmx::VmxRilasciaEsclusivo(QFile::encodeName(d).toStdString());
        presi_.removeAll(d);
    }
    return false;
}

void UsoEsclusivo::rilascia() {
    for (const QString& d : presi_)
        vmx::VmxRilasciaEsclusivo(QFile::encodeName(d).toStdString());
    presi_.clear();
}

// The read-only refusal comes before the list of files in use: closing the program elsewhere would
// not cure it.
void UsoEsclusivo::dillo() const {
    if (!negato_.isEmpty()) {
        beep();
        messaggio(negato_, 48, TITOLO_REGISTRAZIONE_RIFIUTATA);
        return;
    }
    messaggio_archivi_in_uso(in_uso_);
}

void messaggio_archivi_in_uso(const QStringList& nomi) {
    beep();
    messaggio("Archivi in uso su un'altra postazione: " + nomi.join(", ") +
                  ". Chiudere il programma sulle altre postazioni e ripetere l'operazione.",
              48, "Attenzione");
}

void chiudi_registro_e_progressivi() {
    VmxClose(h_condo);
    errore_archivi(3, 3, 85);
    // Before a year is chosen (a restore made from the start) there is no counters file.
    if (h_pr == 0) return;
    VmxClose(h_pr);
    errore_archivi(3, 4, 89);
}

// The counters file is opened only when a year is chosen. With no condominium chosen there is no
// record to read, and rec_condo stays as it was.
void riapri_registro_e_progressivi() {
    if (!codice_gestione.isEmpty()) {
        VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
        errore_archivi(2, 4, 1302);
    }
    apri_condo();
    if (codice_condominio.isEmpty()) return;
    QString ik, pk;
    VmxGet(h_condo, 0, 1, codice_condominio, ik, pk, rec_condo);
    errore_archivi(5, 3, 1309);
}

void rileggi_condominio_corrente() {
    QString ik, pk;
    VmxGet(h_condo, 0, 1, codice_condominio, ik, pk, rec_condo);
}
