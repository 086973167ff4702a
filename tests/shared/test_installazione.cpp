/*
 * Checks what crea_installazione leaves on disk: a complete set of archives for a new folder, a
 * refusal for a folder already installed, and no data file after a failed write.
 * InstallazioneProva supplies a ready installation, which the tests read through the shared
 * handles and record buffers of the archives. Those handles outlive a single call, so the archives
 * are closed before crea_installazione is called directly.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "archivi.h"
#include "installazione.h"
#include "installazione_prova.h"
#include "utente.h"

TEST(Installazione, FornisceRegistroParametriModuliEAgenda) {
    InstallazioneProva inst;
    ASSERT_TRUE(inst.valida());
    UtenteDiProva u;
    for (const char* f : {"condo.ISD", "param.ISD", "modulo.ISD", "gg.ISD"})
        EXPECT_TRUE(QFile::exists(inst.cartella() + f)) << f;
    EXPECT_FALSE(QFile::exists(inst.cartella() + "param2.ISD"));

    apri_condo();
    ASSERT_EQ(stato_archivi, 0);
    std::int64_t n = 0;
    EXPECT_EQ(vmx::VmxConta(h_condo, n), 0);
    EXPECT_EQ(n, 999);
    QString ci, cp;
    QStringList chiavi;
    ASSERT_EQ(VmxBOF(h_condo, 0), 0);
    // Mode 2 with an empty key steps to the next record, so the walk needs VmxBOF first; a nonzero
    // code ends it.
    while (VmxGet(h_condo, 0, 2, "", ci, cp, rec_condo) == 0) {
        chiavi << cp;
        // Slot 001 holds the installation's first condominium, the others are blank.
        if (cp == "001") {
            EXPECT_EQ(rec_condo.usato, 1);
            EXPECT_EQ(rec_condo.attivo, 1);
            EXPECT_FALSE(rec_condo.descrizione.isEmpty());
        } else if (rec_condo != Condominio{}) {
            ADD_FAILURE() << "slot non vuoto " << cp.toStdString();
        }
    }
    // ASSERT guards the first, indexed and last reads below against a short list. Keys start at
    // 001, so index 41 holds 042.
    ASSERT_EQ(chiavi.size(), 999);
    EXPECT_EQ(chiavi.first(), "001");
    EXPECT_EQ(chiavi[41], "042");
    EXPECT_EQ(chiavi.last(), "999");

    apri_param();
    // Mode 1 reads the record with the given key. A failure stops the test here, before the checks
    // below look at a record that was not read.
    ASSERT_EQ(VmxGet(h_param, 0, 1, "1", ci, cp, rec_param), 0);
    EXPECT_EQ(rec_param.carattere_stampa, "Courier New");
    EXPECT_EQ(rec_param.dimensione_carattere, 10);
    EXPECT_EQ(rec_param.righe_pagina, 65);
    EXPECT_EQ(rec_param.margine_alto, 10);
    EXPECT_EQ(rec_param.margine_sinistro, 10);
    EXPECT_EQ(rec_param.zoom_anteprima, "100");
    EXPECT_EQ(rec_param.giorni_backup, 7);
    EXPECT_EQ(rec_param.mostra_barra_stato, 1);
    EXPECT_EQ(rec_param.descrizioni_unita[0], "Appartamento");
    EXPECT_FALSE(rec_param.categorie_spesa[0].isEmpty());
    chiudi_param();

    apri_modulo();
    EXPECT_EQ(vmx::VmxConta(h_modulo, n), 0);
    EXPECT_EQ(n, 0);
    chiudi_modulo();

    // The agenda's key: eight digits of the day and the user name.
    ASSERT_EQ(VmxOpen(nome_file_installazione("gg"), 0, 3, h_gg, password_archivi), 0);
    EXPECT_EQ(vmx::VmxConta(h_gg, n), 0);
    EXPECT_EQ(n, 0);
    rec_gg_w = NotaAgenda{"Assemblea", "{\\rtf1 Assemblea}"};
    const QString chiave = "00046037" + nome_utente;
    EXPECT_EQ(chiave.size(), 22);
    EXPECT_EQ(VmxPut(h_gg, chiave, rec_gg_w, 0), 0);
    // A name of 22 characters makes a key of 30, which must be accepted as well.
    EXPECT_EQ(VmxPut(h_gg, "00046037" + QString(22, 'x'), rec_gg_w, 0), 0);
    // Reading into rec_gg, not the buffer just written, makes the comparison prove the round trip
    // through the file.
    ASSERT_EQ(VmxGet(h_gg, 0, 1, chiave, ci, cp, rec_gg), 0);
    EXPECT_EQ(rec_gg, rec_gg_w);
    EXPECT_EQ(VmxClose(h_gg), 0);
    EXPECT_TRUE(u.messaggi.empty());

    // The first start offers the first condominium.
    QFile www(inst.cartella() + "www");
    // Opened without the Text flag, so the carriage return reaches the comparison.
    ASSERT_TRUE(www.open(QIODevice::ReadOnly));
    EXPECT_EQ(www.readAll(), "Primo condominio\r\n");
}

TEST(Installazione, RifiutaUnaCartellaGiaInstallata) {
    InstallazioneProva inst;
    ASSERT_TRUE(inst.valida());
    chiudi_archivi_di_prova();
    QString errore;
    EXPECT_FALSE(crea_installazione(inst.cartella(), &errore));
    EXPECT_TRUE(errore.contains("contiene già un'installazione")) << errore.toStdString();
    // The existing installation is untouched.
    apri_condo();
    std::int64_t n = 0;
    EXPECT_EQ(vmx::VmxConta(h_condo, n), 0);
    EXPECT_EQ(n, 999);
}

TEST(Installazione, UnGuastoNonLasciaMezzaInstallazione) {
    // The 500th write is a registry slot, the 1000th the parameter record.
    const std::pair<int, const char*> guasti[] = {{500, "condo"}, {1000, "param"}};
    // The registry takes 999 writes, one for each slot, so write 500 fails halfway through it and
    // write 1000 is the first after it. The error must name the archive being written.
    for (auto [scrittura, archivio] : guasti) {
        SCOPED_TRACE(archivio);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        chiudi_archivi_di_prova();
        const QString cartella = dir.path() + "/dati";
        vmx::VmxGuastoScrittura(scrittura, vmx::VMX_DISCO_PIENO);
        QString errore;
        EXPECT_FALSE(crea_installazione(cartella, &errore));
        // Disarms the fault, so that the retry below runs with normal writes.
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_TRUE(errore.contains(archivio)) << errore.toStdString();
        // Only the library's own shared files may remain, no data file.
        EXPECT_TRUE(QDir(cartella).entryList({"*.ISD"}, QDir::Files).isEmpty())
            << QDir(cartella).entryList().join(' ').toStdString();
        // The same folder can be tried again.
        EXPECT_TRUE(crea_installazione(cartella, &errore)) << errore.toStdString();
        // Closes the archives before dir leaves scope and deletes the folder, and before the next
        // round starts.
        chiudi_archivi_di_prova();
    }
}
