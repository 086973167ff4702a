#pragma once
// A fresh program folder, settings folder and data folder for each test, with
// the scripted user seam installed.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <gtest/gtest.h>

#include "MESSAGG.h"
#include "avvio.h"
#include "contesto.h"
#include "data_backup.h"
#include "dati_shell.h"
#include "finestre.h"
#include "installazione.h"
#include "installazione_prova.h"
#include "parametri.h"
#include "utente.h"

inline void scrivi_file(const QString& percorso, const QString& testo) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo.toUtf8());
}

inline QString leggi_file(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return "<mancante>";
    return QString::fromUtf8(f.readAll());
}

// Whether each text is shown whole in the message box, whose height never changes.
inline bool nel_riquadro(const QStringList& testi) {
    bool tutti = true;
    for (const QString& t : testi)
        if (!MESSAGG::mostra_intero(t, 48, "Errore durante operazione sugli archivi")) {
            std::fprintf(stderr, "non sta nel riquadro: %s\n", qPrintable(t));
            tutti = false;
        }
    return tutti;
}

// Replaces a key's window in the register for one test, then restores it.
class FinestraProva {
public:
    FinestraProva(const QString& chiave, CreaFinestra crea) : chiave_(chiave) {
        auto it = finestre_registrate().find(chiave);
        if (it != finestre_registrate().end()) vecchia_ = it->second;
        registra_finestra(chiave, std::move(crea));
    }
    ~FinestraProva() { registra_finestra(chiave_, vecchia_); }

private:
    QString chiave_;
    CreaFinestra vecchia_;
};

class AmbienteShell : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath("programma");
        QDir(tmp.path()).mkpath("impostazioni");
        cartella_programma = tmp.path() + "/programma";
        cartella_impostazioni = tmp.path() + "/impostazioni";
        dati = tmp.path() + "/dati/";
        ASSERT_TRUE(crea_installazione(dati));
        // What the exit writes is checked against no file at all.
        QFile::remove(dati + "www");
        cartella_dati = dati;
        codice_condominio = "001";
        codice_gestione = "01";
        imposta_date(QDate(2026, 12, 12));
        rec_param = Parametri{};
        rec_condo = Condominio{};
    }
    void TearDown() override {
        chiudi_archivi_di_prova();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        codice_condominio.clear();
        codice_gestione.clear();
    }
    // The start of the program on the data folder, in this process, the
    // choice's "OK" pressed as it opens: true once the first condominium is
    // chosen. What it said is in `u`.
    template <class Finestra> bool avvia_e_scegli(Finestra& f) {
        u.messaggi.clear();
        u.su_modale = [](QDialog& d) {
            if (auto* ok = d.findChild<QPushButton*>("command1")) ok->click();
            return d.result();
        };
        f.termina = [] {};
        return f.avvia(nullptr, dati) && codice_condominio == "001";
    }
    QTemporaryDir tmp;
    QString dati;
    UtenteDiProva u;
};
