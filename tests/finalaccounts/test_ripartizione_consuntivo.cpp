#include <gtest/gtest.h>

#include "archivi.h"
#include "consuntivo_dettagliato.h"
#include "consuntivo_prova.h"
#include "ripartizione_unita.h"
#include "ripartizione_virtuale.h"
#include "unita.h"

using namespace consuntivo_prova;

namespace test_ripartizione_consuntivo_cpp {
struct CasoUnitaConsuntivo {
    double valore;
    bool inquilino;
};

class Consuntivo : public ::testing::Test {
protected:
    explicit Consuntivo(const DatiTabelleProva& d = dati()) : c(d) {}
    ConsuntivoProva c;
    UtenteDiProva& u = c.utente;
};

class Consuntivo2023 : public Consuntivo {
protected:
    Consuntivo2023() : Consuntivo(dati(2023, 2)) {
        // 01001: owner ROSSI handed over to VERDI; 01002: tenant BIANCHI handed over to NERI.
        Unita a = c.unita_base("01", ROSSI, {}, 500);
        a.subentro_proprietario = 1;
        a.nuovo_proprietario = VERDI;
        a.data_subentro_proprietario = "20230701";
        c.unita("01001", a);
        Unita b = c.unita_base("01", ROSSI, BIANCHI, 500);
        b.subentro_inquilino = 1;
        b.nuovo_inquilino = NERI;
        b.data_subentro_inquilino = "20230701";
        c.unita("01002", b);
    }
    // Rewrites the owner takeover of 01001 with another date.
    void subentro_proprietario(const QString& data) {
        Unita a = c.leggi_unita("01001");
        a.data_subentro_proprietario = data;
        c.unita("01001", a);
    }
};
} // namespace test_ripartizione_consuntivo_cpp

using namespace test_ripartizione_consuntivo_cpp;

// The allocation engine's worked examples, booked by the final accounts into
// their own fields: expenses into the table fields, credits into the credit
// fields; and by the what-if allocation into the table fields. The mixed table
// divides its rest by thousandths (2) or by the readings of a meter table (5).
TEST(ConsuntivoEsempi, EsempiDellaRipartizioneNeiCampiDelConsuntivo) {
    struct CasoEsempioConsuntivo {
        const char* nome;
        std::vector<CasoUnitaConsuntivo> unita;
        int tabella;
        double importo, proprietario;
        std::vector<double> p, q;
    } casi[] = {
        {"millesimi", {{500, true}, {300, false}, {200, false}}, 1, 1200, 70, {420, 360, 240}, {180, 0, 0}},
        {"mista", {{100, false}, {100, false}, {200, false}, {600, false}}, 2, 1000, 70, {130, 130, 210, 530},
         {0, 0, 0, 0}},
        {"mista su contatore", {{100, true}, {100, false}, {200, false}, {600, false}}, 5, 1000, 70,
         {91, 130, 210, 530}, {39, 0, 0, 0}},
        {"terzi", {{100, true}, {100, true}, {100, true}}, 1, 100, 50, {100.0 / 300.0 * 100.0 * 50 / 100}, {16.6667}},
    };
    for (const auto& caso : casi) {
        ConsuntivoProva p(dati(2024, int(caso.unita.size())));
        p.scrivi_tabella(5, "Acqua e quota fissa", TABELLA_MISTA, 20, "004");
        for (std::size_t i = 0; i < caso.unita.size(); ++i) {
            Unita un = p.unita_base("01", ROSSI, caso.unita[i].inquilino ? BIANCHI : "", caso.unita[i].valore);
            un.valori_tabelle[4] = caso.unita[i].valore; // the reading in the meter table "Acqua"
            p.unita(chiave_unita("01", int(i + 1)), un);
        }
        p.voce("Voce", caso.tabella, caso.proprietario);
        p.movimento(MOV_SPESA_DA_RIPARTIRE, "Voce", 0, caso.importo);
        p.movimento(MOV_ACCREDITO_DA_RIPARTIRE, "Voce", caso.importo, 0);
        auto verifica = [&](std::size_t i, double pr, double in, const char* dove) {
            const double atteso_p = caso.p.size() == 1 ? caso.p[0] : caso.p[i];
            const double atteso_q = caso.q.size() == 1 ? caso.q[0] : caso.q[i];
            if (caso.p.size() == 1)
                EXPECT_EQ(pr, atteso_p) << caso.nome << " " << dove; // 16.666666…, never rounded
            else
                EXPECT_NEAR(pr, atteso_p, 1e-9) << caso.nome << " " << dove << " unità " << i + 1;
            EXPECT_EQ(in, atteso_q) << caso.nome << " " << dove << " unità " << i + 1;
        };
        const auto d = p.esegui();
        ASSERT_TRUE(d) << caso.nome;
        for (std::size_t i = 0; i < caso.unita.size(); ++i) {
            const Unita un = p.leggi_unita(chiave_unita("01", int(i + 1)));
            EXPECT_EQ(un, p.u(*d, chiave_unita("01", int(i + 1)))) << "scritta com'è in memoria";
            verifica(i, un.consuntivo_tabelle_proprietario, un.consuntivo_tabelle_inquilino, "spese");
            verifica(i, un.consuntivo_accrediti_proprietario, un.consuntivo_accrediti_inquilino, "accrediti");
        }
        ASSERT_TRUE(ripartizione_virtuale({Valuta::da_double(caso.importo), "Voce", {}})) << caso.nome;
        for (std::size_t i = 0; i < caso.unita.size(); ++i) {
            const Unita un = p.leggi_unita(chiave_unita("01", int(i + 1)));
            verifica(i, un.consuntivo_tabelle_proprietario, un.consuntivo_tabelle_inquilino, "virtuale");
        }
        EXPECT_TRUE(p.utente.messaggi.empty()) << caso.nome;
    }
}

// Pro-rata split of 2023 (P = 365): the takeover day belongs to the incoming person.
TEST_F(Consuntivo2023, SubentroProRata) {
    c.voce("Pulizia", 1, 100);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 200); // 100 to each unit
    struct CasoProRata {
        const char* data;
        double attuale, uscente;
    } casi[] = {
        {"20230101", 100, 0},
        {"20231231", 0.2740, 99.7260},
        {"20230701", 50.4110, 49.5890},
    };
    for (const auto& caso : casi) {
        subentro_proprietario(caso.data);
        ASSERT_TRUE(c.esegui());
        const Unita a = c.leggi_unita("01001");
        EXPECT_EQ(a.consuntivo_tabelle_proprietario, caso.attuale) << caso.data;
        EXPECT_EQ(a.consuntivo_tabelle_prec_proprietario, caso.uscente) << caso.data;
    }
    // Unticked: everything to the current person, outgoing fields 0.
    ASSERT_TRUE(c.esegui(false));
    const Unita a = c.leggi_unita("01001");
    EXPECT_EQ(a.consuntivo_tabelle_proprietario, 100);
    EXPECT_EQ(a.consuntivo_tabelle_prec_proprietario, 0);
}

TEST_F(Consuntivo2023, SubentroInquilinoProRataECreditoPerData) {
    // Tenant 100 % of a 200 expense over two units: the tenant's share of 01002 is 100 (currency).
    c.voce("Portierato", 1, 0);
    c.voce("Rimborso", 1, 0, AMBITO_EDIFICIO, SUBENTRO_DATA_REGISTRAZIONE);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Portierato", 0, 200);
    c.movimento(MOV_ACCREDITO_DA_RIPARTIRE, "Rimborso", 20, 0, {}, {}, 0, "20230701"); // on the day: incoming
    c.movimento(MOV_ACCREDITO_DA_RIPARTIRE, "Rimborso", 40, 0, {}, {}, 0, "20230630"); // the day before: outgoing
    ASSERT_TRUE(c.esegui());
    const Unita b = c.leggi_unita("01002");
    EXPECT_EQ(b.consuntivo_tabelle_inquilino, 50.4110);
    EXPECT_EQ(b.consuntivo_tabelle_prec_inquilino, 49.5890);
    EXPECT_EQ(b.consuntivo_accrediti_inquilino, 10);
    EXPECT_EQ(b.consuntivo_accrediti_prec_inquilino, 20);
    // 01001 has no tenant: its whole share is the owner's, split at the owner's takeover by date.
    const Unita a = c.leggi_unita("01001");
    EXPECT_EQ(a.consuntivo_tabelle_inquilino, 0);
    EXPECT_EQ(a.consuntivo_accrediti_proprietario, 10);
    EXPECT_EQ(a.consuntivo_accrediti_prec_proprietario, 20);
}

// Individual movements go to the person who made them: the incoming one's to
// the current fields, the outgoing one's to the outgoing fields, a third
// person's (after a second takeover) to the current person; one person both
// incoming and outgoing is booked once.
TEST_F(Consuntivo2023, MovimentiIndividualiPerPersona) {
    c.voce("Riparazioni", 0);
    c.voce("Rata", 0);
    c.movimento(MOV_INCASSO, "Rata", 100, 0, "01001", VERDI, RUOLO_NUOVO_PROPRIETARIO);
    c.movimento(MOV_INCASSO_ACCONTO, "Rata", 30, 0, "01001", ROSSI, RUOLO_PROPRIETARIO);
    c.movimento(MOV_INCASSO, "Rata", 7, 0, "01001", NERI, RUOLO_PROPRIETARIO);
    c.movimento(MOV_SPESA_INDIVIDUALE, "Riparazioni", 0, 55, "01001", ROSSI, RUOLO_PROPRIETARIO);
    c.movimento(MOV_SPESA_INDIVIDUALE_COLLETTIVA, "Riparazioni", 0, 5, "01001", VERDI, RUOLO_PROPRIETARIO);
    c.movimento(MOV_ACCREDITO_INDIVIDUALE, "Rimborso", 12, 0, "01002", BIANCHI, RUOLO_INQUILINO);
    c.movimento(MOV_ACCREDITO_INDIVIDUALE, "Rimborso", 3, 0, "01002", NERI, RUOLO_INQUILINO);
    c.movimento(MOV_INCASSO, "Rata", 9, 0, "01002", BIANCHI, RUOLO_NUOVO_INQUILINO);
    c.movimento(MOV_SPESA_INDIVIDUALE, "Riparazioni", 0, 1000, "09001", ROSSI, RUOLO_PROPRIETARIO); // no such unit
    ASSERT_TRUE(c.esegui());
    Unita a = c.leggi_unita("01001");
    EXPECT_EQ(a.consuntivo_pagato_proprietario, 107);
    EXPECT_EQ(a.straordinario_proprietario, 30);
    EXPECT_EQ(a.preventivo_proprietario, 55);
    EXPECT_EQ(a.consuntivo_individuali_proprietario, 5);
    Unita b = c.leggi_unita("01002");
    EXPECT_EQ(b.consuntivo_accrediti_prec_inquilino, 12);
    EXPECT_EQ(b.consuntivo_accrediti_inquilino, 3);
    EXPECT_EQ(b.straordinario_inquilino, 9);

    ASSERT_TRUE(c.esegui(false));
    a = c.leggi_unita("01001");
    EXPECT_EQ(a.consuntivo_pagato_proprietario, 137);
    EXPECT_EQ(a.straordinario_proprietario, 0);
    EXPECT_EQ(a.preventivo_proprietario, 0);
    EXPECT_EQ(a.consuntivo_individuali_proprietario, 60);

    // The incoming and the outgoing owner are one person: one booking.
    a.nuovo_proprietario = ROSSI;
    c.unita("01001", a);
    ASSERT_TRUE(c.esegui());
    a = c.leggi_unita("01001");
    EXPECT_EQ(a.consuntivo_pagato_proprietario, 30 + 100 + 7);
    EXPECT_EQ(a.straordinario_proprietario, 0);
}

TEST_F(Consuntivo, MovimentiCheNonCambianoNulla) {
    Unita x = c.unita_base("01", ROSSI, BIANCHI, 1000);
    // What an earlier run left: cleared by the run, but for the budget print's copy.
    for (double Unita::*f : CAMPI_CONSUNTIVO)
        x.*f = 9;
    x.preventivo_inquilino_copia = 4;
    c.unita("01001", x);
    c.voce("Pulizia", 1);
    c.movimento(MOV_UTILIZZO_FONDO, "Pulizia", 0, 100, "01001", ROSSI, 1);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 100, 0);
    c.movimento(MOV_INCASSO, "Pulizia", 100, 0, "01001", ROSSI, 0);
    c.movimento(MOV_INCASSO, "Pulizia", 0, 100, "01001", ROSSI, 1);
    c.movimento(2, "Pulizia", 100, 100, "01001", ROSSI, 1);
    c.movimento(MOV_SPESA_INDIVIDUALE, "Pulizia", 0, 100, "01001", ROSSI, RUOLO_NUOVO_PROPRIETARIO);
    c.movimento(MOV_ACCREDITO_INDIVIDUALE, "Pulizia", 100, 0, "01001", ROSSI, 0);
    ASSERT_TRUE(c.esegui());
    const Unita a = c.leggi_unita("01001");
    for (double Unita::*f : CAMPI_CONSUNTIVO)
        EXPECT_EQ(a.*f, 0);
    EXPECT_EQ(a.preventivo_inquilino_copia, 4);
}

// Kinds 7/17 are the owner's, 8/18 the tenant's, split by person with the takeover option.
TEST_F(Consuntivo2023, SaldiPrecedenti) {
    c.saldo("01001", ROSSI, TIPO_SALDO_PREC_PROPRIETARIO, 100);
    c.saldo("01001", ROSSI, TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO, 0, 30);
    c.saldo("01001", VERDI, TIPO_SALDO_PREC_PROPRIETARIO, 5);
    c.saldo("01001", NERI, TIPO_SALDO_PREC_PROPRIETARIO, 1); // a third person: the current owner's
    c.saldo("01002", BIANCHI, TIPO_SALDO_PREC_INQUILINO + TIPO_ASSORBITO, 20);
    c.saldo("01002", NERI, TIPO_SALDO_PREC_INQUILINO, 0, 8);
    c.saldo("01002", ROSSI, TIPO_RATA_PREVENTIVO, 500);
    c.saldo("01002", ROSSI, TIPO_PAGAMENTO, 0, 500);
    auto d = c.esegui();
    ASSERT_TRUE(d);
    SaldoPrecedente a = d->saldi["01001"], b = d->saldi["01002"];
    EXPECT_EQ(a.proprietario, Valuta::intero(6));
    EXPECT_EQ(a.proprietario_uscente, Valuta::intero(70));
    EXPECT_EQ(b.inquilino, Valuta::intero(-8));
    EXPECT_EQ(b.inquilino_uscente, Valuta::intero(20));
    EXPECT_EQ(b.proprietario, Valuta());
    d = c.esegui(false);
    ASSERT_TRUE(d);
    a = d->saldi["01001"];
    b = d->saldi["01002"];
    EXPECT_EQ(a.proprietario, Valuta::intero(76));
    EXPECT_EQ(a.proprietario_uscente, Valuta());
    EXPECT_EQ(b.inquilino, Valuta::intero(12));
    EXPECT_EQ(b.inquilino_uscente, Valuta());
}

// A missing table shows its message before the run (once per movement, and
// per building of a supercondominium item) and allocates nothing; a missing
// item passes over silently.
namespace test_ripartizione_consuntivo_cpp {
// Two buildings; items whose table 7 is not registered, of one building's and of supercondominium scope.
void tabelle_mancanti(ConsuntivoProva& c) {
    c.unita("01001", c.unita_base("01", ROSSI, {}, 1000));
    c.unita("02001", c.unita_base("02", ROSSI, {}, 1000));
    RipartizioneEdificio e1, e2;
    e1.quote[1] = e1.quote[7] = 600;
    e2.quote[1] = e2.quote[7] = 400;
    scrivi_record(nome_file_condominio("ted"), "01", e1);
    scrivi_record(nome_file_condominio("ted"), "02", e2);
    c.voce("Pulizia", 1, 100, AMBITO_SUPERCONDOMINIO);
    c.voce("Sparita", 7);
    c.voce("Sparita super", 7, 100, AMBITO_SUPERCONDOMINIO);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 1000);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Sparita", 0, 50, {}, {}, 0, {}, "02");
    c.movimento(MOV_ACCREDITO_DA_RIPARTIRE, "Sparita super", 70, 0);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Non registrata", 0, 80);
}

const QString TESTO_TABELLA_MANCANTE = ": La tabella corrispondente non risulta più registrata";
} // namespace test_ripartizione_consuntivo_cpp

TEST(ConsuntivoTabellaMancante, MessaggioPrimaENienteRipartito) {
    ConsuntivoProva c(dati_super({1, 1}));
    UtenteDiProva& u = c.utente;
    tabelle_mancanti(c);
    ASSERT_TRUE(c.esegui());
    const QString testo = TESTO_TABELLA_MANCANTE;
    EXPECT_EQ(u.testi(), QStringList({"Sparita" + testo, "Sparita super" + testo, "Sparita super" + testo}));
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_EQ(u.messaggi[0].titolo, "Errore");
    EXPECT_EQ(c.leggi_unita("01001").consuntivo_tabelle_proprietario, 600);
    EXPECT_EQ(c.leggi_unita("02001").consuntivo_tabelle_proprietario, 400);
    EXPECT_EQ(c.leggi_unita("02001").consuntivo_accrediti_proprietario, 0);
}

// The missing tables' messages, of the summary and of the detailed statement,
// come once the run holds nothing: none waits while the data is held.
TEST(ConsuntivoTabellaMancante, MessaggiQuandoNullaETenuto) {
    ConsuntivoProva c(dati_super({1, 1}));
    tabelle_mancanti(c);
    struct Osserva : UtenteScriptato {
        std::vector<bool> in_azione;
        int messaggio(const QString& testo, int stile, const QString& titolo) override {
            in_azione.push_back(vmx::VmxInAzione());
            return UtenteScriptato::messaggio(testo, stile, titolo);
        }
    } o;
    imposta_utente(&o);
    const bool fatto = esegui_consuntivo(OpzioniConsuntivo{}) && calcola_consuntivo_dettagliato(true);
    imposta_utente(&c.utente);
    EXPECT_TRUE(fatto);
    // The detailed statement allocates its expenses table by table: only the credit's messages are its own.
    EXPECT_EQ(o.testi(), QStringList({"Sparita" + TESTO_TABELLA_MANCANTE, "Sparita super" + TESTO_TABELLA_MANCANTE,
                                      "Sparita super" + TESTO_TABELLA_MANCANTE, "Sparita super" + TESTO_TABELLA_MANCANTE,
                                      "Sparita super" + TESTO_TABELLA_MANCANTE}));
    EXPECT_EQ(o.in_azione, std::vector<bool>(5, false));
}

// The unit write buffer ends holding the last unit written, or the one whose
// rewrite failed, as when each unit was copied into it to be written.
TEST_F(Consuntivo, BufferDiScritturaDellUltimaUnita) {
    for (int i = 1; i <= 3; ++i)
        c.unita(QStringLiteral("0100%1").arg(i), c.unita_base("01", ROSSI, {}, 100 * i));
    c.voce("Pulizia", 1);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 600);
    ASSERT_TRUE(c.esegui());
    EXPECT_EQ(rec_edi_w, c.leggi_unita("01003"));
    EXPECT_EQ(rec_edi_w.consuntivo_tabelle_proprietario, 300);
    vmx::VmxGuastoScrittura(2, vmx::VMX_DISCO_PIENO);
    EXPECT_FALSE(c.esegui());
    vmx::VmxGuastoScrittura(0, 0);
    Unita attesa = c.leggi_unita("01002");
    EXPECT_EQ(rec_edi_w, attesa);
}

// The persons' names by code, each read from its record; the person buffer
// ends holding the last person, as a scan of the file leaves it.
TEST_F(Consuntivo, NomiDellePersone) {
    const std::map<QString, QString> nomi = nominativi();
    const std::map<QString, QString> attesi = {
        {ROSSI, "ROSSI MARIO"}, {BIANCHI, "BIANCHI ANNA"}, {VERDI, "VERDI LUCA"}, {NERI, "NERI PAOLO"}};
    for (const auto& [codice, nome] : attesi)
        EXPECT_EQ(nomi.at(codice), nome);
    Persona ultima;
    ASSERT_TRUE(c.leggi_persona(nomi.rbegin()->first, ultima));
    EXPECT_EQ(rec_pp, ultima);
}

// A failed rewrite shows its box after the rollback and leaves every unit as it was.
TEST_F(Consuntivo, RiscritturaFallitaNonLasciaNulla) {
    Unita x = c.unita_base("01", ROSSI, {}, 500);
    x.consuntivo_pagato_proprietario = 3;
    c.unita("01001", x);
    c.unita("01002", c.unita_base("01", ROSSI, {}, 500));
    c.voce("Pulizia", 1);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 100);
    x = c.leggi_unita("01001");
    vmx::VmxGuastoScrittura(2, vmx::VMX_DISCO_PIENO);
    EXPECT_FALSE(c.esegui());
    vmx::VmxGuastoScrittura(0, 0);
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
    EXPECT_TRUE(u.messaggi.back().testo.contains("8900")) << u.messaggi.back().testo.toStdString();
    EXPECT_EQ(c.leggi_unita("01001"), x);
    EXPECT_EQ(c.leggi_unita("01002").consuntivo_tabelle_proprietario, 0);
}
