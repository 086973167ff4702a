#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "utente.h"

namespace test_apri_esterno_cpp {

// The desktop's opener as a script of our own, first on the PATH: it notes
// the file it was given, then does what `corpo` says.
class OpenerDiProva {
public:
    explicit OpenerDiProva(const QByteArray& corpo) : path_(qgetenv("PATH")) {
        QFile f(cartella_.filePath("xdg-open"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$1\" > '" + cartella_.filePath("dato").toUtf8() + "'\n" + corpo + "\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", cartella_.path().toUtf8() + ":" + path_);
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

// Whether a file was opened is the opener's verdict: an opener that finds no
// program fails, one that hands the file on, or is still showing it, opened it.
TEST(ApriEsterno, LEsitoEQuelloDellOpener) {
    struct Caso {
        const char* nome;
        QByteArray corpo;
        bool aperto;
    } casi[] = {
        {"nessun programma", "exit 3", false},
        {"azione fallita", "exit 4", false},
        {"aperto e restituito", "exit 0", true},
        {"programma ancora aperto", "sleep 5", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        OpenerDiProva opener(c.corpo);
        UtenteReale reale;
        EXPECT_EQ(reale.apri_esterno("/tmp/Stampa_prova.pdf"), c.aperto);
        EXPECT_EQ(opener.dato(), "/tmp/Stampa_prova.pdf");
    }
}

} // namespace test_apri_esterno_cpp
