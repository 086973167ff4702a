// Pins every output of the final accounts on a varied supercondominium, bit
// for bit: the sixteen accumulators of every unit as written, the previous
// balances, the detailed statement's shares, the cells of both sheets and the
// lines of the print, and the engine's own accumulators (with a copy field and
// fields that start from what an earlier run left). Each digest was taken from
// the code before the allocation was made faster; a change of the last binary
// digit of any amount changes it.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <cstring>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "consuntivo_dettagliato.h"
#include "consuntivo_prova.h"
#include "contesto.h"
#include "lettura.h"
#include "stampa_consuntivo.h"
#include "unita.h"

using namespace consuntivo_prova;

namespace test_consuntivo_identico_cpp {

// A fixed sequence of numbers, so that the fixture is the same on every machine.
struct Sequenza {
    std::uint64_t s = 20241213;
    std::uint32_t operator()(std::uint32_t n) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(s >> 33) % n;
    }
};

class Impronta {
public:
    void dati(const void* p, std::size_t n) { h_.addData(QByteArrayView(static_cast<const char*>(p), qsizetype(n))); }
    void numero(double x) { dati(&x, sizeof x); }
    void intero(std::int64_t x) { dati(&x, sizeof x); }
    void valuta(Valuta v) { intero(v.decimillesimi()); }
    void testo(const QString& t) {
        const QByteArray b = t.toUtf8();
        intero(b.size());
        dati(b.constData(), std::size_t(b.size()));
    }
    std::string esadecimale() const { return h_.result().toHex().left(32).toStdString(); }

private:
    QCryptographicHash h_{QCryptographicHash::Sha256};
};

const std::vector<double Unita::*>& campi_impronta() {
    static const std::vector<double Unita::*> campi = [] {
        std::vector<double Unita::*> v(CAMPI_CONSUNTIVO);
        v.push_back(&Unita::preventivo_inquilino_copia);
        return v;
    }();
    return campi;
}

void impronta_unita(Impronta& h, const std::vector<std::pair<QString, Unita>>& unita) {
    for (const auto& [chiave, u] : unita) {
        h.testo(chiave);
        for (double Unita::*c : campi_impronta())
            h.numero(u.*c);
    }
}

void impronta_saldi(Impronta& h, const std::map<QString, SaldoPrecedente>& saldi) {
    for (const auto& [chiave, s] : saldi) {
        h.testo(chiave);
        for (Valuta v : {s.proprietario, s.inquilino, s.proprietario_uscente, s.inquilino_uscente})
            h.valuta(v);
    }
}

void impronta_foglio(Impronta& h, const F1Book& f) {
    for (const auto& [posto, c] : f.celle()) {
        h.intero(posto.first);
        h.intero(posto.second);
        h.intero(c.tipo);
        h.testo(c.testo);
        h.numero(c.numero);
        h.testo(c.stile.formato);
        h.intero(c.stile.font.grassetto);
        for (const BordoCella* b : {&c.stile.sinistra, &c.stile.destra, &c.stile.alto, &c.stile.basso})
            h.intero(b->stile);
    }
}

// The lines' texts and weights: positions and sizes follow the machine's font metrics.
void impronta_stampa(Impronta& h, const VSPrinter& p) {
    for (const PaginaStampa& pagina : p.pagine())
        for (const RigaStampa& r : pagina.righe) {
            h.testo(r.testo);
            h.intero(r.grassetto);
        }
}

constexpr int EDIFICI_IDENTICO = 3;
const int UNITA_IDENTICO[EDIFICI_IDENTICO] = {7, 5, 9};

// The items: table, owner's per cent, scope, takeover rule (2: a rule that books nowhere).
struct VoceIdentico {
    const char* nome;
    int tabella;
    double proprietario;
    std::int16_t ambito;
    std::int16_t criterio;
};
const VoceIdentico VOCI_IDENTICO[] = {
    {"Pulizia", 1, 100, AMBITO_EDIFICIO, SUBENTRO_PRO_RATA},
    {"Riscaldamento", 2, 70, AMBITO_EDIFICIO, SUBENTRO_DATA_REGISTRAZIONE},
    {"Consumi", 3, 33.33, AMBITO_SUPERCONDOMINIO, SUBENTRO_PRO_RATA},
    {"Contatori", 4, 100, AMBITO_EDIFICIO, SUBENTRO_PRO_RATA},
    {"Ascensore", 5, 0, AMBITO_EDIFICIO, SUBENTRO_PRO_RATA},
    {"Portierato", 6, 55.5, AMBITO_SUPERCONDOMINIO, SUBENTRO_DATA_REGISTRAZIONE},
    {"Giardino", 7, 70, AMBITO_EDIFICIO, 2},
    {"Nessuno", 8, 100, AMBITO_SUPERCONDOMINIO, SUBENTRO_PRO_RATA},
    {"Mista senza resto", 9, 80, AMBITO_EDIFICIO, SUBENTRO_PRO_RATA},
    {"Generale super", 1, 62.5, AMBITO_SUPERCONDOMINIO, SUBENTRO_PRO_RATA},
    {"Mista super", 2, 90, AMBITO_SUPERCONDOMINIO, SUBENTRO_DATA_REGISTRAZIONE},
    {"Sparita", 12, 100, AMBITO_EDIFICIO, SUBENTRO_PRO_RATA},
    {"Riparazioni", 0, 100, AMBITO_EDIFICIO, SUBENTRO_PRO_RATA},
};

class ConsuntivoIdentico : public ::testing::Test {
protected:
    ConsuntivoIdentico() : c(dati_super({UNITA_IDENTICO[0], UNITA_IDENTICO[1], UNITA_IDENTICO[2]})) {
        const QString persone[] = {ROSSI, BIANCHI, VERDI, NERI,
                                   c.persona("GIALLI ADA", "00055"), c.persona("BRUNI EVA", "00056"),
                                   c.persona("MORI UGO", "00057"), c.persona("SALA RITA", "00058")};
        auto persona = [&] { return persone[caso(8)]; };
        c.scrivi_tabella(5, "Persone", TABELLA_PERSONE);
        c.scrivi_tabella(6, "Percentuale", TABELLA_PERCENTUALE);
        c.scrivi_tabella(7, "Superfici", TABELLA_METRI_QUADRATI);
        c.scrivi_tabella(8, "Vuota", TABELLA_MILLESIMALE);
        c.scrivi_tabella(9, "Mista senza resto", TABELLA_MISTA, 35.5);
        for (int b = 1; b <= EDIFICI_IDENTICO; ++b) {
            RipartizioneEdificio e;
            for (int t = 1; t <= 9; ++t)
                e.quote[std::size_t(t)] = t == 8 ? 0 : 100 + caso(900000) / 1000.0;
            scrivi_record(nome_file_condominio("ted"), codice_edificio(b), e);
        }
        static const char* const date[] = {"20240101", "20240229", "20240701", "20241231", "", "2024xx01"};
        for (int b = 1; b <= EDIFICI_IDENTICO; ++b)
            for (int n = 1; n <= UNITA_IDENTICO[b - 1]; ++n) {
                if (b == 2 && n == 3) continue; // a unit without a record
                const QString chiave = chiave_unita(codice_edificio(b), n);
                Unita u = c.unita_base(codice_edificio(b), persona(), caso(3) ? persona() : QString(),
                                       caso(2000000) / 1000.0);
                for (int t : {0, 3, 6, 7})
                    u.valori_tabelle[std::size_t(t)] = caso(5) ? caso(500000) / 1000.0 : 0;
                u.persone = caso(6);
                if (caso(3) == 0) {
                    u.subentro_proprietario = 1;
                    u.nuovo_proprietario = caso(5) ? persona() : u.proprietario;
                    u.data_subentro_proprietario = date[caso(6)];
                } else if (caso(9) == 0) {
                    u.subentro_proprietario = 2; // not a registered takeover
                    u.nuovo_proprietario = persona();
                }
                if (!u.inquilino.isEmpty() && caso(3) == 0) {
                    u.subentro_inquilino = 1;
                    u.nuovo_inquilino = persona();
                    u.data_subentro_inquilino = date[caso(6)];
                }
                // What an earlier run left: the run clears it, the copy field stays.
                for (double Unita::*f : campi_impronta())
                    u.*f = caso(4) == 0 ? caso(100000) / 7.0 : 0;
                c.unita(chiave, u);
                unita.emplace_back(chiave, u);
            }
        for (const VoceIdentico& v : VOCI_IDENTICO)
            c.voce(v.nome, v.tabella, v.proprietario, v.ambito, v.criterio);
        apri_spe();
        for (const VoceIdentico& v : VOCI_IDENTICO)
            VmxGetEsatto(h_spe, 0, QString::fromUtf8(v.nome), voci[v.nome]);
        chiudi_spe();
        // The journal and the ledger in one action: a commit per record would make the fixture slow.
        apri_mc();
        apri_sd();
        vmx::Azione azione;
        for (int n = 0; n < 700; ++n) {
            const QString data = QDate(2024, 1, 1).addDays(caso(366)).toString("yyyyMMdd");
            // Amounts of two and four decimals, and some that are no exact ten-thousandth.
            const double importo = caso(4) == 0 ? (1 + caso(900000)) / 3.0 : (1 + caso(90000000)) / 10000.0;
            const auto& [chiave, u] = unita[caso(std::uint32_t(unita.size()))];
            const char* voce = VOCI_IDENTICO[caso(std::size(VOCI_IDENTICO))].nome;
            const QString edificio = codice_edificio(1 + int(caso(EDIFICI_IDENTICO)));
            const QString chi = caso(3) == 0   ? u.nuovo_proprietario
                                : caso(2) == 0 ? (caso(2) ? u.nuovo_inquilino : u.inquilino)
                                : caso(5) == 0 ? persona()
                                               : u.proprietario;
            switch (caso(8)) {
            case 0:
            case 1:
            case 2:
                c.movimento(MOV_SPESA_DA_RIPARTIRE, voce, 0, importo, {}, {}, 0, data, edificio);
                break;
            case 3:
                c.movimento(MOV_ACCREDITO_DA_RIPARTIRE, voce, importo, 0, {}, {}, 0, data, edificio);
                break;
            case 4:
                c.movimento(caso(2) ? MOV_SPESA_INDIVIDUALE : MOV_SPESA_INDIVIDUALE_COLLETTIVA, "Riparazioni", 0,
                            importo, chiave, chi, std::int16_t(1 + caso(2)), data);
                break;
            case 5:
            case 6:
                c.movimento(caso(2) ? MOV_INCASSO : MOV_INCASSO_ACCONTO, "Rata", importo, 0, chiave, chi,
                            std::int16_t(1 + caso(4)), data);
                break;
            default:
                c.movimento(MOV_ACCREDITO_INDIVIDUALE, "Rimborso", importo, 0, chiave, chi,
                            std::int16_t(1 + caso(2)), data);
            }
        }
        for (int n = 0; n < 120; ++n) {
            const auto& [chiave, u] = unita[caso(std::uint32_t(unita.size()))];
            const std::int16_t tipi[] = {7, 8, 17, 18, 1, 7};
            const QString chi = caso(2) ? u.proprietario : caso(2) ? u.inquilino : u.nuovo_proprietario;
            c.saldo(chiave, chi, tipi[caso(6)], caso(3) ? (1 + caso(9000000)) / 100.0 : 0,
                    caso(3) == 0 ? (1 + caso(90000)) / 3.0 : 0);
        }
        EXPECT_EQ(azione.fine(), 0);
        chiudi_sd();
        chiudi_mc();
    }

    std::uint32_t caso(std::uint32_t n) { return sequenza(n); }

    Sequenza sequenza;
    ConsuntivoProva c;
    std::vector<std::pair<QString, Unita>> unita;
    std::map<QString, VoceSpesa> voci;
};

} // namespace test_consuntivo_identico_cpp

using namespace test_consuntivo_identico_cpp;

// The summary statement's run, sheet and print, with and without the takeover split.
TEST_F(ConsuntivoIdentico, RiepilogoFoglioEStampa) {
    const std::string attese[2][3] = {
        {"67cf337388933bc799829ad9281749e3", "04d6c993b108da972384992ac352fd7d", "f19cde09f604d1b4bc01ba894a81d52e"},
        {"bde4963626c12d19302f306a44bf518d", "2467d3555195c1b316d38f208cafd412", "40e4597cb1be1cab6c9df88c5df99742"},
    };
    for (bool subentro : {false, true}) {
        const auto d = c.esegui(subentro);
        ASSERT_TRUE(d);
        Impronta unita_e_saldi, foglio, stampa;
        impronta_unita(unita_e_saldi, d->unita);
        impronta_saldi(unita_e_saldi, d->saldi);
        for (const auto& [chiave, u] : d->unita)
            EXPECT_EQ(c.leggi_unita(chiave), u) << "written as kept in memory";
        F1Book f;
        foglio_consuntivo(f, *d, "Bilancio consuntivo", subentro);
        impronta_foglio(foglio, f);
        VSPrinter p;
        p.imposta_anteprima(true);
        p.inizia_documento();
        stampa_consuntivo(p, *d, "Bilancio consuntivo", subentro);
        p.fine_documento();
        impronta_stampa(stampa, p);
        EXPECT_EQ(unita_e_saldi.esadecimale(), attese[subentro][0]) << "subentro " << subentro;
        EXPECT_EQ(foglio.esadecimale(), attese[subentro][1]) << "subentro " << subentro;
        EXPECT_EQ(stampa.esadecimale(), attese[subentro][2]) << "subentro " << subentro;
    }
}

// The detailed statement: every table's shares, the units as written and the sheet.
TEST_F(ConsuntivoIdentico, DettagliatoPerTabella) {
    const std::string attese[2][2] = {
        {"2df8a7355db6308b6f076630413cd3fe", "e20bf4ea1b2f44f4cd8a08c0c233e3cc"},
        {"b6dafea15f91241536a27d7c4bc83f29", "fa2e898bf58fd92b3ec071f934642e22"},
    };
    for (bool subentro : {false, true}) {
        const auto d = calcola_consuntivo_dettagliato(subentro);
        ASSERT_TRUE(d);
        Impronta dati, foglio;
        impronta_unita(dati, d->dati.unita);
        impronta_saldi(dati, d->dati.saldi);
        for (const auto& quote : d->quote)
            for (double q : quote)
                dati.numero(q);
        for (const auto& [chiave, u] : d->dati.unita)
            EXPECT_EQ(c.leggi_unita(chiave), u) << "written as kept in memory";
        F1Book f;
        foglio_consuntivo_dettagliato(f, *d);
        impronta_foglio(foglio, f);
        EXPECT_EQ(dati.esadecimale(), attese[subentro][0]) << "subentro " << subentro;
        EXPECT_EQ(foglio.esadecimale(), attese[subentro][1]) << "subentro " << subentro;
    }
}

// The engine alone, as the budget calls it: into fields that hold what an
// earlier run left, with the copy of the tenant's part, then with the takeover
// split into a pair of outgoing fields.
TEST_F(ConsuntivoIdentico, MotoreSuCampiNonAzzerati) {
    apri_edi();
    apri_tab();
    apri_ted();
    apri_mc();
    Ripartizione r;
    ASSERT_TRUE(r.carica());
    std::vector<Movimento> movimenti;
    Movimento m;
    scorri_archivio(h_mc, 0, m, [&](const Movimento& x, const QString&) { movimenti.push_back(x); });
    const Accumulatori con_subentro{&Unita::consuntivo_pagato_proprietario, &Unita::consuntivo_pagato_inquilino,
                                    &Unita::preventivo_inquilino_copia, &Unita::straordinario_proprietario,
                                    &Unita::consuntivo_individuali_inquilino};
    int esiti[3] = {};
    for (const Movimento& x : movimenti) {
        auto v = voci.find(x.voce);
        if (v == voci.end()) continue;
        const double importo = x.avere != 0 ? x.avere : x.dare;
        esiti[int(r.ripartisci_importo(Valuta::da_double(importo), v->second, x.edificio,
                                       ACCUMULATORI_PREVENTIVO_STAMPA))]++;
        const SubentroRipartizione s = subentro_movimento(x, v->second);
        r.ripartisci_importo(Valuta::da_double(-importo / 2), v->second, x.edificio, con_subentro, &s);
    }
    chiudi_mc();
    chiudi_ted();
    chiudi_tab();
    chiudi_edi();
    EXPECT_GT(esiti[int(EsitoRipartizione::Ripartito)], 300);
    EXPECT_GT(esiti[int(EsitoRipartizione::TabellaMancante)], 10);
    Impronta h;
    impronta_unita(h, r.unita());
    EXPECT_EQ(h.esadecimale(), "9f605c009ee85164355364a2688a45f3");
}

// A unit's balance is taken as currency entry by entry in date order, whatever
// the order of the keys: 0,00005 then 0,00006 is 0,0001 (the half to the even
// digit first), where the keys' order would give 0,0002.
TEST(ConsuntivoIdenticoSaldi, SommaInOrdineDiData) {
    ConsuntivoProva c(dati(2024, 1));
    c.unita("01001", c.unita_base("01", ROSSI, BIANCHI, 1000));
    c.scrivi_scadenza("01001", ROSSI, "20240301", TIPO_SALDO_PREC_PROPRIETARIO, RUOLO_PROPRIETARIO, 0.00006);
    c.scrivi_scadenza("01001", ROSSI, "20240101", TIPO_SALDO_PREC_PROPRIETARIO, RUOLO_PROPRIETARIO, 0.00005);
    c.scrivi_scadenza("01001", BIANCHI, "20240301", TIPO_SALDO_PREC_INQUILINO, RUOLO_INQUILINO, 0.00006);
    c.scrivi_scadenza("01001", BIANCHI, "20240101", TIPO_SALDO_PREC_INQUILINO + TIPO_ASSORBITO, RUOLO_INQUILINO,
                      0.00005);
    c.scrivi_scadenza("01001", BIANCHI, "20240201", TIPO_RATA_PREVENTIVO, RUOLO_INQUILINO, 7);
    for (bool subentro : {false, true}) {
        const auto d = c.esegui(subentro);
        ASSERT_TRUE(d);
        const SaldoPrecedente s = d->saldi.at("01001");
        EXPECT_EQ(s.proprietario, Valuta::grezzo(1)) << subentro;
        EXPECT_EQ(s.inquilino, Valuta::grezzo(1)) << subentro;
    }
    // The ledger's buffer holds the last entry by unit and date, as after a scan in that order.
    EXPECT_EQ(rec_sd.data, "20240301");
    EXPECT_EQ(rec_sd.persona, BIANCHI);
}
