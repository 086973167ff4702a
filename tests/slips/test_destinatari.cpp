// The recipients of circulars, slips and labels: which persons each group
// lists for a unit, the line's columns, and the removal of repeated names.

#include <gtest/gtest.h>

#include "condominio_prova.h"
#include "destinatari.h"

namespace {

// Five persons and no units; each test writes the units it needs.
class Destinatari : public CondominioTest {
protected:
    Destinatari() : CondominioTest(condominio_semplice(6, false)) {
        proprietario = cond.persona("ROSSI MARIO");
        inquilino = cond.persona("BIANCHI ANNA");
        nuovo_proprietario = cond.persona("VERDI LUCA");
        nuovo_inquilino = cond.persona("NERI PAOLA");
        comproprietario1 = cond.persona("GIALLI ENZO");
        comproprietario2 = cond.persona("BLU SARA");
    }

    void unita(const QString& chiave, const Unita& u) { cond.scrivi_unita(chiave, u); }

    static QStringList nomi(const QStringList& righe) {
        QStringList n;
        for (const QString& r : righe)
            n << r.left(30).trimmed();
        return n;
    }

    QString proprietario, inquilino, nuovo_proprietario, nuovo_inquilino, comproprietario1, comproprietario2;
};

TEST_F(Destinatari, OgniGruppoElencaLePersoneDiOgniUnita) {
    // 01001: owner, tenant, two co-owners. 01002: owner only. 01003: both takeovers.
    Unita u1 = unita_di_prova("Appartamento 1", "A", "1", "1", proprietario, inquilino);
    u1.comproprietari[1] = comproprietario1;
    u1.comproprietari[3] = comproprietario2; // the holes between co-owners are passed over
    unita("01001", u1);
    unita("01002", unita_di_prova("Appartamento 2", "A", "2", "2", proprietario));
    Unita u3 = unita_di_prova("Appartamento 3", "B", "3", "3", proprietario, inquilino);
    u3.subentro_proprietario = 1;
    u3.nuovo_proprietario = nuovo_proprietario;
    u3.subentro_inquilino = 1;
    u3.nuovo_inquilino = nuovo_inquilino;
    unita("01003", u3);

    struct CasoGruppo {
        GruppoDestinatari gruppo;
        bool comproprietari;
        QStringList attesi;
    } casi[] = {
        {GruppoDestinatari::Entrambi, true,
         {"ROSSI MARIO", "BIANCHI ANNA", "GIALLI ENZO", "BLU SARA", "ROSSI MARIO", "VERDI LUCA", "NERI PAOLA"}},
        {GruppoDestinatari::Entrambi, false,
         {"ROSSI MARIO", "BIANCHI ANNA", "ROSSI MARIO", "VERDI LUCA", "NERI PAOLA"}},
        {GruppoDestinatari::Proprietari, true, {"ROSSI MARIO", "GIALLI ENZO", "BLU SARA", "ROSSI MARIO", "VERDI LUCA"}},
        {GruppoDestinatari::Proprietari, false, {"ROSSI MARIO", "ROSSI MARIO", "VERDI LUCA"}},
        // A unit without tenant gives its owner; with a takeover only the incoming tenant.
        {GruppoDestinatari::Inquilini, true, {"BIANCHI ANNA", "ROSSI MARIO", "NERI PAOLA"}},
    };
    for (const CasoGruppo& c : casi) {
        SCOPED_TRACE(int(c.gruppo) * 10 + c.comproprietari);
        const QStringList righe = scegli_destinatari(c.gruppo, c.comproprietari);
        EXPECT_EQ(nomi(righe), c.attesi);
    }
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Destinatari, UnNominativoNonPiuRegistratoESegnalatoEDNonHaRiga) {
    unita("01001", unita_di_prova("Appartamento 1", "A", "1", "1", "09999", inquilino));
    Unita u2 = unita_di_prova("Appartamento 2", "A", "2", "2", proprietario);
    u2.comproprietari[1] = "09998"; // a co-owner gone: no message, no line
    unita("01002", u2);
    unita("01003", unita_di_prova("Appartamento 3", "A", "3", "3", proprietario, "09997"));
    struct CasoMancante {
        GruppoDestinatari gruppo;
        QStringList attesi;
        int messaggi;
    } casi[] = {{GruppoDestinatari::Entrambi, {"BIANCHI ANNA", "ROSSI MARIO", "ROSSI MARIO"}, 2},
                {GruppoDestinatari::Proprietari, {"ROSSI MARIO", "ROSSI MARIO"}, 1},
                // A tenant that is gone is not replaced by the owner.
                {GruppoDestinatari::Inquilini, {"BIANCHI ANNA", "ROSSI MARIO"}, 1}};
    for (const CasoMancante& c : casi) {
        SCOPED_TRACE(int(c.gruppo));
        u.messaggi.clear();
        const int beep = u.beep_suonati;
        EXPECT_EQ(nomi(scegli_destinatari(c.gruppo, true)), c.attesi);
        ASSERT_EQ(int(u.messaggi.size()), c.messaggi);
        for (const auto& m : u.messaggi) {
            EXPECT_EQ(m.testo, "Il nominativo non risulta più registrato");
            EXPECT_EQ(m.stile, 48);
            EXPECT_EQ(m.titolo, "Errore");
        }
        EXPECT_EQ(u.beep_suonati - beep, c.messaggi);
    }
}

// Many units, whose persons are read in one pass: a person who is gone is
// still said once per unit and given no line, the others their lines.
TEST_F(Destinatari, MolteUnitaUnNominativoNonPiuRegistrato) {
    for (int i = 1; i <= 120; ++i)
        unita(QStringLiteral("01%1").arg(i, 3, 10, QChar('0')),
              unita_di_prova("Appartamento", "A", "1", QString::number(i), i == 60 ? "09999" : proprietario));
    const QStringList righe = scegli_destinatari(GruppoDestinatari::Proprietari, false);
    EXPECT_EQ(nomi(righe), QStringList(119, "ROSSI MARIO"));
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Il nominativo non risulta più registrato");
}

TEST_F(Destinatari, LaRigaHaLeSueColonneEIlCodiceInFondo) {
    Unita u1 = unita_di_prova("Appartamento con giardino", "Scala Nord", "12", "Interno 12 bis", proprietario);
    u1.edificio = "01";
    const QString r = riga_destinatario("ROSSI MARIO", u1, {}, "00051");
    EXPECT_EQ(r, QString("ROSSI MARIO").leftJustified(31) + "Appartamento co " + "Scala " + "12    " +
                     "Interno  " + QString(30, ' ') + "00051");
    EXPECT_EQ(codice_destinatario(r), "00051");
    // A name of 30 characters still leaves the key and the code in their places.
    const QString lungo(40, 'X');
    const QString r2 = riga_destinatario(lungo, u1, "Torre B", "00052");
    EXPECT_EQ(r2.left(31), QString(30, 'X') + " ");
    EXPECT_TRUE(r2.endsWith("Torre B" + QString(30, ' ') + "00052"));
    EXPECT_EQ(intestazione_destinatari(true),
              "  Nominativo                     Unità           Scala Piano Interno  Edificio");
    EXPECT_EQ(intestazione_destinatari(false), "  Nominativo                     Unità           Scala Piano Interno");
}

TEST(DestinatariSupercondominio, LaRigaNominaLEdificio) {
    CondominioProva super(supercondominio({{"Torre A", 2}, {"Torre B", 2}}, false));
    const QString p = super.persona("ROSSI MARIO");
    super.scrivi_unita("02001", unita_di_prova("Box", "", "", "", p));
    const QStringList righe = scegli_destinatari(GruppoDestinatari::Proprietari, false);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].endsWith("Torre B" + QString(30, ' ') + p)) << righe[0].toStdString();
}

TEST(DestinatariDoppi, NeiNomiUgualiSoloIlPrimoResta) {
    const QStringList righe = {riga_destinatario("ROSSI MARIO", Unita{}, {}, "00051"),
                               riga_destinatario("BIANCHI ANNA", Unita{}, {}, "00052"),
                               riga_destinatario("ROSSI MARIO", Unita{}, {}, "00053"),
                               riga_destinatario("rossi mario", Unita{}, {}, "00054"),
                               riga_destinatario("ROSSI MARIO", Unita{}, {}, "00055")};
    struct CasoDoppi {
        std::vector<bool> prima, dopo;
    } casi[] = {
        {{true, true, true, true, true}, {true, true, false, true, false}},
        // The first of a group keeps its state: deselected, none of the group is printed.
        {{false, true, true, false, true}, {false, true, false, false, false}},
    };
    for (const CasoDoppi& c : casi) {
        std::vector<bool> s = c.prima;
        elimina_nominativi_doppi(righe, s);
        EXPECT_EQ(s, c.dopo);
    }
}

TEST(DestinatariOrdine, PerNominativoSenzaRiguardoAlleMaiuscole) {
    const QStringList righe = {"ZETA", "alfa 2", "Beta", "ALFA 1", "alfa 2"};
    EXPECT_EQ(ordina_per_nominativo(righe), (QStringList{"ALFA 1", "alfa 2", "alfa 2", "Beta", "ZETA"}));
}

} // namespace
