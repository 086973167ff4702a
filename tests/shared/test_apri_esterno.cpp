#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "utente.h"

namespace test_apri_esterno_cpp {

// A desktop opener of our own, the only program on the PATH: it notes its
// arguments, then does what `corpo` says.
class OpenerDiProva {
public:
    OpenerDiProva(const QString& nome, const QByteArray& corpo) : path_(qgetenv("PATH")) {
        QFile f(cartella_.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$@\" > '" + cartella_.filePath("dato").toUtf8() + "'\n" + corpo + "\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", cartella_.path().toUtf8());
    }
    ~OpenerDiProva() { qputenv("PATH", path_); }
    QString dato() const {
        QFile f(cartella_.filePath("dato"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir cartella_;
    QByteArray path_;
};

// Whether a file was opened is the opener's verdict: one that finds no
// program fails; one that hands the file on, or is still showing it, opened it.
TEST(ApriEsterno, LEsitoEQuelloDellOpener) {
    struct Caso {
        const char* opener;
        QByteArray corpo;
        bool aperto;
        const char* argomenti;
    } casi[] = {
        {"gio", "exit 2", false, "open /tmp/Stampa_prova.pdf"},
        {"gio", "exit 0", true, "open /tmp/Stampa_prova.pdf"},
        {"xdg-open", "exit 3", false, "/tmp/Stampa_prova.pdf"},
        {"xdg-open", "exit 0", true, "/tmp/Stampa_prova.pdf"},
        {"xdg-open", "/bin/sleep 5", true, "/tmp/Stampa_prova.pdf"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.opener) + " " + c.corpo.toStdString());
        OpenerDiProva opener(c.opener, c.corpo);
        UtenteReale reale;
        EXPECT_EQ(reale.apri_esterno("/tmp/Stampa_prova.pdf"), c.aperto);
        EXPECT_EQ(opener.dato(), c.argomenti);
    }
}

} // namespace test_apri_esterno_cpp
