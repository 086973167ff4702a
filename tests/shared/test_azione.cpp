#include <gtest/gtest.h>
#include <sqlite3.h>

#include "archivi.h"
#include "azione.h"
#include "installazione_prova.h"
#include "utente.h"

namespace {

class Azione : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(inst.valida());
        // Files of their own: condominium 001 is the installation's first one.
        codice_condominio = "002";
        ASSERT_EQ(crea_archivio<MovimentoCassa>(nome_file_gestione("mca")), 0);
        ASSERT_EQ(crea_archivio<Cassa>(nome_file_gestione("cas")), 0);
        apri_mca();
        apri_cas();
        ASSERT_EQ(stato_archivi, 0);
    }
    void TearDown() override {
        vmx::VmxGuastoScrittura(0, 0);
        chiudi_mca();
        chiudi_cas();
    }
    // One registration: three cash movements and the balance, each write
    // reported as the windows do.
    void registra() {
        for (int i = 1; i <= 3; ++i) {
            rec_mca_w = MovimentoCassa{};
            rec_mca_w.data = "20260115";
            rec_mca_w.avere = 10 * i;
            stato_archivi = VmxPut(h_mca, QString("%1").arg(i, 8, 10, QChar('0')), rec_mca_w, 1);
            errore_archivi(4, 18, std::int16_t(900 + i));
            // Nothing waits for the user while the action holds the data.
            if (vmx::VmxInAzione()) {
                EXPECT_TRUE(u.messaggi.empty());
            }
        }
        rec_cas_w = Cassa{-60, 0, 0};
        stato_archivi = VmxPut(h_cas, "1", rec_cas_w, 0);
        errore_archivi(4, 17, 910);
    }
    std::int64_t movimenti() {
        std::int64_t n = -1;
        EXPECT_EQ(vmx::VmxConta(h_mca, n), 0);
        return n;
    }
    std::int64_t casse() {
        std::int64_t n = -1;
        EXPECT_EQ(vmx::VmxConta(h_cas, n), 0);
        return n;
    }
    InstallazioneProva inst;
    UtenteDiProva u;
};

} // namespace

TEST_F(Azione, ConclusaRegistraTutto) {
    {
        AzioneAtomica azione;
        ASSERT_TRUE(azione.iniziata());
        registra();
        EXPECT_TRUE(azione.concludi());
        EXPECT_TRUE(azione.concludi()); // asking again changes nothing
    }
    EXPECT_EQ(movimenti(), 3);
    EXPECT_EQ(casse(), 1);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Azione, UnaScritturaFallitaAnnullaTuttoEMostraUnSoloRapportoAllaFine) {
    {
        AzioneAtomica azione;
        vmx::VmxGuastoScrittura(2, vmx::VMX_ERRORE_DISCO);
        registra();
        EXPECT_TRUE(vmx::VmxAzioneFallita());
        EXPECT_TRUE(u.messaggi.empty());
        EXPECT_EQ(u.beep_suonati, 0);
        EXPECT_FALSE(azione.concludi());
    }
    EXPECT_EQ(movimenti(), 0);
    EXPECT_EQ(casse(), 0);
    EXPECT_EQ(u.beep_suonati, 1);
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_EQ(u.messaggi[0].testo, "ERRORE DISCO");
    EXPECT_TRUE(
        u.messaggi[1].testo.endsWith("Archivio: mov. cassa" + QString(QChar(13)) + "Posizione:  902"));
}

TEST_F(Azione, SenzaConclusioneNonRestaNulla) {
    {
        AzioneAtomica azione;
        registra();
    }
    EXPECT_EQ(movimenti(), 0);
    EXPECT_EQ(casse(), 0);
    EXPECT_TRUE(u.messaggi.empty());
}

// A failed write that the caller did not report still makes the action fail,
// and the user is told when it ends.
TEST_F(Azione, UnGuastoNonRiportatoVieneDettoAllaFine) {
    {
        AzioneAtomica azione;
        vmx::VmxGuastoScrittura(1, vmx::VMX_DISCO_PIENO);
        rec_cas_w = Cassa{};
        VmxPut(h_cas, "1", rec_cas_w, 0);
        rec_mca_w = MovimentoCassa{};
        VmxPut(h_mca, "00000001", rec_mca_w, 1);
        EXPECT_TRUE(u.messaggi.empty());
        EXPECT_FALSE(azione.concludi());
    }
    EXPECT_EQ(movimenti(), 0);
    EXPECT_EQ(casse(), 0);
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_TRUE(u.messaggi.back().testo.contains("Operazione: registrazione dati"));
    EXPECT_EQ(u.messaggi.back().stile, 48);
}

TEST_F(Azione, LeAzioniAnnidateFinisconoConLEsterna) {
    {
        AzioneAtomica esterna;
        {
            AzioneAtomica interna;
            registra();
            EXPECT_TRUE(interna.concludi());
        }
        EXPECT_TRUE(vmx::VmxInAzione());
        EXPECT_TRUE(esterna.concludi());
    }
    EXPECT_EQ(movimenti(), 3);

    rec_cas = Cassa{12, 0, 0};
    {
        AzioneAtomica esterna;
        {
            AzioneAtomica interna;
            vmx::VmxGuastoScrittura(1, vmx::VMX_ERRORE_DISCO);
            rec_cas_w = Cassa{5, 0, 0};
            stato_archivi = VmxPut(h_cas, "1", rec_cas_w, 0);
            errore_archivi(4, 17, 77);
            EXPECT_FALSE(interna.concludi());
            EXPECT_TRUE(u.messaggi.empty()); // shown at the outer end only
        }
        EXPECT_FALSE(esterna.concludi());
    }
    EXPECT_EQ(casse(), 1);
    EXPECT_EQ(rec_cas.saldo, 12); // untouched buffer: nothing read into it
    QString ci, cp;
    ASSERT_EQ(VmxGet(h_cas, 0, 1, "1", ci, cp, rec_cas), 0);
    EXPECT_EQ(rec_cas.saldo, -60);
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_TRUE(u.messaggi[1].testo.endsWith("Posizione:  77"));
}

// Outside an action the report is shown at once, as before.
TEST_F(Azione, FuoriDaUnAzioneIlRapportoEImmediato) {
    stato_archivi = 2;
    errore_archivi(4, 18, 5);
    EXPECT_EQ(u.messaggi.size(), 1u);
}

// Another workstation holds the data past the wait bound: the action does not
// begin, the user is told, and nothing is written.
TEST_F(Azione, ArchiviOccupatiDaAltraPostazione) {
    sqlite3* altra = nullptr;
    ASSERT_EQ(sqlite3_open((inst.cartella() + "vmx.db").toUtf8().constData(), &altra), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(altra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    vmx::VmxImpostaAttesa(50);
    {
        AzioneAtomica azione;
        EXPECT_FALSE(azione.iniziata());
        EXPECT_FALSE(vmx::VmxInAzione());
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_TRUE(u.messaggi[0].testo.contains("altra postazione"));
        EXPECT_FALSE(azione.concludi());
    }
    EXPECT_EQ(u.messaggi.size(), 1u);
    sqlite3_exec(altra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(altra);
    vmx::VmxImpostaAttesa(10000);
    AzioneAtomica dopo;
    EXPECT_TRUE(dopo.iniziata());
    EXPECT_TRUE(dopo.concludi());
}
