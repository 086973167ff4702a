#include "nomi_riservati_prova.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "cartelle.h"
#include "contesto.h"

namespace {
void scrivi(const QString& file, const QByteArray& dati) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(dati);
}

void collega(const QString& destinazione, const QString& collegamento) {
    EXPECT_TRUE(QFile::link(destinazione, collegamento)) << collegamento.toStdString();
}
} // namespace

NomiRiservatiProva::NomiRiservatiProva(const QString& e) : impostazioni_prima_(cartella_impostazioni) {
    const QString d = cartella_dati, a = altra_installazione(), x = fuori();
    cartella_impostazioni_ = impostazioni_.path();
    cartella_impostazioni = cartella_impostazioni_;
    const QString s = cartella_impostazioni_ + "/";
    scrivi(d + "00101BK.DAT", "01/02/2025\r\n");
    scrivi(d + "rr", "mono\r\n");
    scrivi(s + "rr", (d + "\r\n").toUtf8());
    // Another installation, known by its registry.
    EXPECT_TRUE(QFile::copy(d + "condo.ISD", a + "condo.ISD"));
    EXPECT_TRUE(QFile::copy(d + "00101.ISD", a + "00201.ISD"));
    EXPECT_TRUE(QDir().mkpath(d + "Temp")); // made at every start
    collega(d + "Temp", x + "su");

    diretti = {d + "00101.ISD", d + "condo.ISD", d + "vmx.db", d + "vmx.lck", d + "www", d + "rr",
               d + "00101BK.DAT", d + "TEMP", d + "Temp/../00101.ISD",
               // The system goes through the link first, then up from its target.
               x + "su/../www", s + "rr", a + "00201.ISD"};

    collega(d + "condo.ISD", x + "uno" + e);
    collega(d + "00101BK.DAT", x + "bk" + e);
    // A chain whose end dangles into the data folder: writing would create it.
    collega(x + "anello", x + "catena" + e);
    collega(d + "00199.ISD", x + "anello");
    collega(d + "00101.ISD-journal", x + "giornale" + e);
    collega(s + "rr", x + "impostazioni" + e);
    collega(a + "00201.ISD", x + "altra" + e);
    // Relative, and up through a folder link.
    collega("su/../vmx.db", x + "relativo" + e);
    collegati = {x + "uno" + e,          x + "bk" + e,    x + "catena" + e,  x + "giornale" + e,
                 x + "impostazioni" + e, x + "altra" + e, x + "relativo" + e};

    // Judged by the file, not by its name: a second name of a year (of this
    // installation and of the other), a FIFO, a device, a folder.
    const auto sistema = [](const QString& p) { return QFile::encodeName(p); };
    EXPECT_EQ(::link(sistema(d + "00101.ISD"), sistema(x + "doppio" + e)), 0);
    EXPECT_EQ(::link(sistema(a + "00201.ISD"), sistema(x + "doppio_altra" + e)), 0);
    EXPECT_EQ(::mkfifo(sistema(x + "fifo" + e), 0644), 0);
    // A device of the scene's own where the system lets one be made (a writer
    // that wrongly replaced it would harm nothing), else the system's
    // "/dev/full", which a process that cannot make devices cannot replace.
    dispositivo_ = x + "dev_full";
    if (::mknod(sistema(dispositivo_), S_IFCHR | 0666, makedev(1, 7)) != 0) dispositivo_ = "/dev/full";
    collega(dispositivo_, x + "dispositivo" + e);
    EXPECT_TRUE(QDir().mkpath(x + "cartella" + e));
    // Another installation in a folder whose name is Latin-1 ("caffè"), reached through a link.
    cartella_latina_ = sistema(latina_.path()) + "/caff\xe8";
    EXPECT_EQ(::mkdir(cartella_latina_.constData(), 0755), 0);
    for (const auto& [da, a_nome] :
         {std::pair<QString, QByteArray>{d + "condo.ISD", "condo.ISD"}, {d + "00101.ISD", "00301.ISD"}}) {
        QFile in(da);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray dati = in.readAll();
        const int fd =
            ::open((cartella_latina_ + "/" + a_nome).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, dati.constData(), size_t(dati.size())), ssize_t(dati.size()));
        ::close(fd);
    }
    EXPECT_EQ(::symlink((cartella_latina_ + "/00301.ISD").constData(), sistema(x + "latino" + e)), 0);
    collegati << x + "doppio" + e << x + "doppio_altra" + e << x + "fifo" + e << x + "dispositivo" + e
              << x + "cartella" + e << x + "latino" + e;
    // The system would take the name only up to the NUL: the year file.
    diretti << d + "00101.ISD" + QChar(0) + "lettera" + e << x + "nuova/" << x + "cartella" + e + "/";

    // "lnk" leads down into the user's folder; "../../.." after it climbs,
    // for the system, only back to "deep", for a text cleaner to the root.
    EXPECT_TRUE(QDir().mkpath(x + "deep/a/b/c"));
    collega("deep/a/b/c", x + "lnk");
    const QString radice = QDir::cleanPath(x + "../..");
    tortuoso = x + "tortuoso" + e;
    collega("lnk/../../../" + QDir(radice).relativeFilePath(d + "00101.ISD"), tortuoso);
    prima_ = fotografia();
}

bool NomiRiservatiProva::nomina(const QString& testo, const QString& nome) {
    return testo.contains(nome_leggibile(nome));
}

NomiRiservatiProva::~NomiRiservatiProva() {
    cartella_impostazioni = impostazioni_prima_;
    // By its bytes: Qt's removal would look for the folder under a decoded name.
    if (DIR* dir = ::opendir(cartella_latina_.constData())) {
        while (const dirent* v = ::readdir(dir))
            if (std::strcmp(v->d_name, ".") != 0 && std::strcmp(v->d_name, "..") != 0)
                ::unlink((cartella_latina_ + "/" + v->d_name).constData());
        ::closedir(dir);
        ::rmdir(cartella_latina_.constData());
    }
}

std::map<QString, QByteArray> impronte_cartella(const QString& radice_data) {
    std::map<QString, QByteArray> f;
    const QString radice = radice_data.endsWith('/') ? radice_data : radice_data + "/";
    QDirIterator it(radice, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo i(it.next());
        const QString nome = i.filePath().mid(radice.size());
        if (nome.startsWith("Temp/Stampa_") && nome.endsWith(".pdf")) continue;
        if (i.isSymLink())
            f[nome] = "-> " + i.symLinkTarget().toUtf8();
        else if (i.isDir())
            f[nome] = "cartella";
        else if (!i.isFile())
            f[nome] = "altro"; // a FIFO or a device: opened, it would wait or never end
        else {
            QFile file(i.filePath());
            f[nome] = file.open(QIODevice::ReadOnly)
                          ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                          : QByteArray("illeggibile");
        }
    }
    return f;
}

QString differenze_impronte(const std::map<QString, QByteArray>& prima,
                            const std::map<QString, QByteArray>& dopo) {
    QStringList d;
    for (const auto& [n, h] : dopo)
        if (!prima.count(n))
            d << "+" + n;
        else if (prima.at(n) != h)
            d << "~" + n;
    for (const auto& [n, h] : prima)
        if (!dopo.count(n)) d << "-" + n;
    return d.join(' ');
}

std::map<QString, QByteArray> NomiRiservatiProva::fotografia() const {
    std::map<QString, QByteArray> f;
    // The Latin-1 folder by its bytes: a name decoded from them would name no file.
    if (DIR* dir = ::opendir(cartella_latina_.constData())) {
        while (const dirent* v = ::readdir(dir)) {
            const QByteArray nome(v->d_name);
            if (nome == "." || nome == "..") continue;
            QByteArray dati;
            const int fd = ::open((cartella_latina_ + "/" + nome).constData(), O_RDONLY | O_NONBLOCK);
            char buf[4096];
            ssize_t n;
            while (fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0)
                dati.append(buf, int(n));
            if (fd >= 0) ::close(fd);
            f["latina:" + QString::fromLatin1(nome)] =
                QCryptographicHash::hash(dati, QCryptographicHash::Sha256);
        }
        ::closedir(dir);
    }
    for (const auto& [chiave, radice] : {std::pair<QString, QString>{"dati:", cartella_dati},
                                         {"altra:", altra_installazione()},
                                         {"impostazioni:", cartella_impostazioni_}})
        for (const auto& [n, h] : impronte_cartella(radice))
            f[chiave + n] = h;
    return f;
}

bool NomiRiservatiProva::intatti() const {
    return fotografia() == prima_;
}

QString NomiRiservatiProva::differenze() const {
    return differenze_impronte(prima_, fotografia());
}
