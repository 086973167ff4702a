#include "backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include "archivio_zip.h"
#include "file_sicuri.h"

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
    return n == "vmx.db" || n == "vmx.lck" || n.endsWith("-journal") || n.startsWith('.');
}

bool e_database(const QString& nome) {
    return nome.endsWith(".isd", Qt::CaseInsensitive);
}

// The volumes Info-ZIP made of "<dir>/<base>.zip": base.z01 … and base.zip last.
QStringList volumi_di(const QString& zip_diviso) {
    const QFileInfo fi(zip_diviso);
    QStringList v;
    for (int i = 1; i < 100; ++i) {
        const QString p = fi.absolutePath() + "/" + fi.completeBaseName() +
                          QStringLiteral(".z%1").arg(i, 2, 10, QChar('0'));
        if (!QFileInfo::exists(p)) break;
        v << p;
    }
    v << zip_diviso;
    return v;
}

} // namespace

QString testo_messaggio_zip(int codice, int disco) {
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

QStringList file_del_backup(const QString& cartella, const QStringList& maschere) {
    const QDir dir(cartella);
    const QStringList nomi = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QStringList file;
    QSet<QString> presi;
    for (const QString& m : maschere) {
        const QString modello = QFileInfo(m).fileName();
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(modello),
                                    QRegularExpression::CaseInsensitiveOption);
        for (const QString& n : nomi) {
            if (file_della_libreria(n) || presi.contains(n) || !re.match(n).hasMatch()) continue;
            presi.insert(n);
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

int esegui_backup(const OpzioniBackup& o, const AvanzamentoBackup& a) {
    const auto messaggio = [&](int codice, int disco) {
        return a.messaggio ? a.messaggio(codice, disco) : true;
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
    QString appoggio;
    QString scritto;
    if (o.multivolume) {
        appoggio =
            o.cartella_appoggio + "/." + "backup-" + QString::number(QCoreApplication::applicationPid());
        QDir(appoggio).removeRecursively();
        if (!QDir().mkpath(appoggio)) {
            messaggio(4, 0);
            return 4;
        }
        scritto = appoggio + "/" + fi.fileName();
    } else {
        scritto = nome_temporaneo(finale);
    }
    struct Pulizia {
        QString file, cartella;
        ~Pulizia() {
            if (!file.isEmpty()) QFile::remove(file);
            if (!cartella.isEmpty()) QDir(cartella).removeRecursively();
        }
    } pulizia{o.multivolume ? QString() : scritto, appoggio};

    ErroreZip errore;
    if (!scrivi_zip(scritto, voci, a.percentuale, {}, errore) || !verifica_zip(scritto, nomi, errore)) {
        messaggio(errore.codice, 0);
        return errore.codice;
    }
    if (!o.multivolume) {
        if (!rinomina(scritto, finale)) {
            messaggio(4, 0);
            return 4;
        }
        pulizia.file.clear();
        sincronizza(fi.absolutePath());
        return 0;
    }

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
    QStringList volumi{scritto};
    if (QFileInfo(scritto).size() > volume) {
        const QString diviso = appoggio + "/volumi/" + fi.fileName();
        QDir().mkpath(appoggio + "/volumi");
        QProcess zip;
        zip.setWorkingDirectory(appoggio);
        zip.start("zip", {"-q", "-s", QString::number(volume / 1024) + "k", scritto, "--out", diviso});
        if (!zip.waitForFinished(-1) || zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0) {
            messaggio(13, 0);
            return 13;
        }
        volumi = volumi_di(diviso);
    }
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
        if (!copia_file_sicura(volumi[i], dest)) {
            messaggio(4, 0);
            return 4;
        }
        if (a.percentuale) a.percentuale(100);
    }
    return 0;
}
