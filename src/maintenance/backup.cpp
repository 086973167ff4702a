#include "backup.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "archivio_zip.h"
#include "cartelle.h"
#include "file_utente.h"
#include "vmx_file_lavoro.h"
#include "vmx_ufficio.h"

const QString TITOLO_ZIP = QStringLiteral("Velmora");
const QString NOME_BACKUP_CARTELLA = QStringLiteral("Backup archivi directory Velmora");

namespace {

// The smallest volume Info-ZIP makes is 64 KiB; see dimensione_volumi().
constexpr qint64 VOLUME_MINIMO = 65 * 1024;

// Whole KiB, never a multiple of 16 KiB: "zip -s 0" (Info-ZIP 3.0) drops data
// when it joins volumes of such a size.
qint64 dimensione_volumi(qint64 supporto) {
    qint64 v = supporto / 1024 * 1024;
    if (v % (16 * 1024) == 0) v -= 1024;
    return std::max(v, VOLUME_MINIMO);
}

// The record library's own files, and journals, are never archived: a journal
// belongs to a database only while its writer lives.
bool file_della_libreria(const QString& nome) {
    const QString n = nome.toLower();
    return n == "vmx.db" || n == "vmx.lck" || n == "vmx.ver" || n.endsWith("-journal") || n.startsWith('.');
}

bool e_database(const QString& nome) {
    return nome.endsWith(".isd", Qt::CaseInsensitive);
}

// The volumes Info-ZIP made of "<dir>/<base>.zip", by name: base.z01 … and base.zip last.
QStringList volumi_di(const QString& zip_diviso) {
    const QFileInfo fi(zip_diviso);
    QStringList v;
    for (int i = 1; i < 100; ++i) {
        const QString n = fi.completeBaseName() + QStringLiteral(".z%1").arg(i, 2, 10, QChar('0'));
        if (!QFileInfo::exists(fi.absolutePath() + "/" + n)) break;
        v << n;
    }
    v << fi.fileName();
    return v;
}

} // namespace

QString testo_messaggio_zip(int codice, int disco, const QString& file) {
    // The file that could not be opened, read or written is named, with the reason.
    if (!file.isEmpty()) {
        if (codice == 2) return "Non è possibile aprire il file " + file;
        if (codice == 3) return "Non è possibile leggere il file " + file;
        if (codice == 4) return "Non è possibile scrivere il file " + file;
    }
    switch (codice) {
    case 0:
        return "Inserire il disco numero " + QString::number(disco == -1 ? 1 : disco);
    case 2:
        return "Non è possibile aprire il file";
    case 3:
        return "Non è possibile leggere il file";
    case 4:
        return "Non è possibile scrivere il file";
    case 5:
        return "L'unità di destinazione selezionata non è removibile (non usare l'opzione multivolume) "
               "oppure "
               "l'unità non è valida";
    case 11:
        return "Il backup è stato annullato";
    case 13:
        return "Errore non identificato";
    default:
        return {};
    }
}

QString nome_backup_predefinito(const QString& condominio, const QString& gestione, bool intera) {
    return "Backup " + condominio + " " + (intera ? gestione : gestione.left(20).trimmed());
}

bool nome_backup_valido(const QString& nome) {
    static const QString vietati = QStringLiteral(".\"*?<>/|");
    for (QChar c : nome)
        if (vietati.contains(c)) return false;
    return true;
}

QString percorso_archivio(const QString& cartella, const QString& nome) {
    return cartella + (cartella.endsWith('/') ? "" : "/") + nome;
}

QStringList maschere_backup(const QString& cartella, const QString& condominio, const QString& gestione,
                            bool tutta_la_cartella) {
    if (tutta_la_cartella) return {cartella + "*.I??"};
    return {cartella + condominio + gestione + "*", cartella + condominio + ".ISD", cartella + "gg.ISD",
            cartella + "param.ISD", cartella + "condo.ISD"};
}

QStringList file_del_backup(const QString& cartella, const QStringList& maschere, QStringList* lasciati) {
    const QDir dir(cartella);
    const QStringList nomi = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Only the office's own data goes into the office's archive: what another
    // account put in the folder would come back, restored, as the office's.
    const vmx::Cartella c = vmx::Cartella::seguendo(QFile::encodeName(cartella).toStdString());
    const vmx::Ufficio ufficio = vmx::ufficio_della_cartella(c.aperta() ? c.fd() : -1);
    QStringList file;
    QSet<QString> presi;
    for (const QString& m : maschere) {
        const QString modello = QFileInfo(m).fileName();
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(modello),
                                    QRegularExpression::CaseInsensitiveOption);
        for (const QString& n : nomi) {
            if (file_della_libreria(n) || presi.contains(n) || !re.match(n).hasMatch()) continue;
            presi.insert(n);
            struct stat st {};
            if (c.aperta() &&
                vmx::tipo_voce(c.fd(), QFile::encodeName(n).toStdString(), &st) == vmx::TipoVoce::Regolare &&
                !ufficio.ha_fatto(st)) {
                if (lasciati)
                    *lasciati << n + " (dell'utente " + QString::fromStdString(vmx::nome_utente(st.st_uid)) +
                                     ")";
                continue;
            }
            file << dir.absoluteFilePath(n);
        }
    }
    return file;
}

QString nome_voce_backup(const QString& percorso) {
    QString n = QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
    while (n.startsWith('/'))
        n.remove(0, 1);
    return n;
}

namespace {

// A volume of the private folder copied, whole or not at all, into a file the
// user named; empty, or why not.
QString copia_volume(int cartella_fd, const std::string& volume, const QString& destinazione) {
    ScritturaFile s(destinazione);
    if (!s.pronta()) return s.motivo();
    const QString illeggibile =
        "il volume " + QFile::decodeName(QByteArray::fromStdString(volume)) + " non si legge";
    const int in = vmx::apri_regolare(cartella_fd, volume);
    if (in < 0) return illeggibile;
    bool in_lettura = false;
    const int e = vmx::copia_dati(in, s.descrittore(), &in_lettura);
    ::close(in);
    if (e != 0 && in_lettura) return illeggibile;
    if (e != 0) s.fallita(motivo_di_sistema(e));
    return s.concludi() ? QString() : s.motivo();
}

// Why "zip" could not split the working copy (`dimensione` bytes) into
// volumes in the folder `cartella_fd`: the room on its disk, when the
// volumes cannot fit there, or what zip said.
QString divisione_fallita(QProcess& zip, int cartella_fd, qint64 dimensione) {
    if (zip.error() == QProcess::FailedToStart)
        return QStringLiteral("il programma zip, che divide l'archivio in dischi, non si è potuto avviare");
    struct statvfs sv {};
    const qint64 libero =
        ::fstatvfs(cartella_fd, &sv) == 0 ? qint64(sv.f_bavail) * qint64(sv.f_frsize) : dimensione;
    if (libero < dimensione)
        return motivo_di_sistema(ENOSPC) + ": la copia di lavoro divisa in dischi occupa " +
               QLocale(QLocale::Italian).toString(dimensione) + " byte, ne restano " +
               QLocale(QLocale::Italian).toString(libero);
    const QString detto = QString::fromLocal8Bit(zip.readAllStandardError()).simplified();
    return QStringLiteral("il programma zip non ha potuto dividere l'archivio in dischi (codice %1%2)")
        .arg(zip.exitCode())
        .arg(detto.isEmpty() ? QString() : ": " + detto.left(200));
}

} // namespace

int esegui_backup(const OpzioniBackup& o, const AvanzamentoBackup& a) {
    const auto messaggio = [&](int codice, int disco, const QString& file = {}) {
        return a.messaggio ? a.messaggio(codice, disco, file) : true;
    };
    const auto non_scritto = [&](const QString& file, const QString& motivo) {
        messaggio(4, 0, nome_leggibile(file) + ": " + motivo);
        return 4;
    };
    // A file of the year that could not be archived is named, with why.
    const auto non_archiviato = [&](const ErroreZip& e) {
        messaggio(e.codice, 0, e.file.isEmpty() ? QString() : nome_leggibile(e.file) + ": " + e.dettaglio);
        return e.codice;
    };
    if (o.file.isEmpty()) return 13;
    std::vector<VoceDaArchiviare> voci;
    QStringList nomi;
    for (const QString& f : o.file) {
        voci.push_back({f, nome_voce_backup(f), e_database(f)});
        nomi << voci.back().nome;
    }
    const QString finale = o.archivio + ".zip";
    const QFileInfo fi(finale);
    ErroreZip errore;
    if (!o.multivolume) {
        // The archive the user named: made in a file only this process holds,
        // read back whole, and only then put in place of an older one (which
        // stays as it was otherwise).
        ScritturaFile archivio(finale);
        if (!archivio.pronta()) return non_scritto(finale, archivio.motivo());
        if (!scrivi_zip(archivio.descrittore(), finale, voci, a.percentuale, {}, errore)) {
            if (errore.codice != 4) return non_archiviato(errore);
            archivio.fallita(errore.dettaglio);
            return non_scritto(finale, archivio.motivo());
        }
        if (!verifica_zip(archivio.descrittore(), finale, nomi, errore)) {
            archivio.fallita(QStringLiteral("l'archivio scritto non si rilegge intero"));
            return non_scritto(finale, archivio.motivo());
        }
        if (!archivio.concludi()) return non_scritto(finale, archivio.motivo());
        return 0;
    }

    // The whole archive, then its volumes, are made in a folder no other
    // account can reach (the external zip is given names there), which goes
    // with everything in it at the end.
    const CartellaPrivata appoggio;
    if (!appoggio.pronta()) return non_scritto(finale, appoggio.motivo());
    const std::string nome_zip = QFile::encodeName(fi.fileName()).toStdString();
    // What fails there is said of the working copy, not of the archive the user named.
    const QString copia = appoggio.percorso() + "/" + fi.fileName();
    const auto di_lavoro = [](const QString& motivo) {
        return motivo + " (copia di lavoro dell'archivio, prima della divisione in dischi)";
    };
    const int intero = appoggio.nuovo_file(nome_zip);
    if (intero < 0) return non_scritto(copia, di_lavoro(motivo_di_sistema(errno)));
    struct stat st {};
    const bool scritto = scrivi_zip(intero, copia, voci, a.percentuale, {}, errore) &&
                         verifica_zip(intero, copia, nomi, errore);
    const bool misurato = ::fstat(intero, &st) == 0;
    ::close(intero);
    if (!scritto && errore.file == copia) errore.dettaglio = di_lavoro(errore.dettaglio);
    if (!scritto) return non_archiviato(errore);
    if (!misurato) return non_scritto(copia, di_lavoro(motivo_di_sistema(errno)));

    // Volumes of the medium's size, each copied after its disk is asked for.
    qint64 volume = o.dimensione_volume;
    if (volume <= 0) {
        const QStorageInfo supporto(fi.absolutePath());
        if (!supporto.isValid() || !supporto.isReady()) {
            messaggio(5, 0);
            return 5;
        }
        volume = supporto.bytesAvailable() - 16 * 1024;
    }
    volume = dimensione_volumi(volume);
    QStringList volumi{fi.fileName()};
    vmx::Cartella cartella_volumi;
    if (st.st_size > volume) {
        const QString diviso = appoggio.percorso() + "/volumi/" + fi.fileName();
        cartella_volumi = vmx::crea_cartella_propria(appoggio.cartella().fd(), "volumi");
        if (!cartella_volumi.aperta())
            return non_scritto(appoggio.percorso() + "/volumi",
                               di_lavoro(motivo_di_sistema(cartella_volumi.errore())));
        QProcess zip;
        zip.setWorkingDirectory(appoggio.percorso());
        zip.start("zip", {"-q", "-s", QString::number(volume / 1024) + "k", copia, "--out", diviso});
        if (!zip.waitForFinished(-1) || zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0)
            return non_scritto(diviso, divisione_fallita(zip, cartella_volumi.fd(), st.st_size));
        volumi = volumi_di(diviso);
    }
    const int cartella_fd = cartella_volumi.aperta() ? cartella_volumi.fd() : appoggio.cartella().fd();
    for (int i = 0; i < volumi.size(); ++i) {
        if (!messaggio(0, i + 1)) {
            messaggio(11, 0);
            return 11;
        }
        // The last volume keeps the archive's name; the others take .z01, .z02 …
        const QString dest = i + 1 == volumi.size()
                                 ? finale
                                 : fi.absolutePath() + "/" + fi.completeBaseName() +
                                       QStringLiteral(".z%1").arg(i + 1, 2, 10, QChar('0'));
        if (!QFileInfo(fi.absolutePath()).isDir()) {
            messaggio(5, 0);
            return 5;
        }
        if (const QString motivo =
                copia_volume(cartella_fd, QFile::encodeName(volumi[i]).toStdString(), dest);
            !motivo.isEmpty())
            return non_scritto(dest, motivo);
        if (a.percentuale) a.percentuale(100);
    }
    return 0;
}
