#include "nomi_riservati_prova.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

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
    prima_ = fotografia();
}

NomiRiservatiProva::~NomiRiservatiProva() {
    cartella_impostazioni = impostazioni_prima_;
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
