// The address book: who is listed, and the window opening on the suppliers.

#include <QJsonArray>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QStandardItemModel>

#include "RUBRICA.h"
#include "archivi.h"
#include "componi_numero.h"
#include "foglio_parametri.h"
#include "modem_prova.h"
#include "records/records.h"
#include "prova_office.h"
#include "rubrica.h"

namespace test_rubrica {

using Rubrica = OfficeTest;

TEST_F(Rubrica, SoloChiHaUnTelefono) {
    // The registration gives every person a telephone: take them away afterwards.
    const QString verdi = cond.persona(persona_completa("VERDI LUCA", "Via Po 3"));
    const QString neri = cond.persona(persona_completa("NERI ADA", "Via Po 4", "02 1"));
    apri_pp();
    Persona p;
    ASSERT_EQ(VmxGetEsatto(h_pp, 0, verdi, p), 0);
    p.telefono.clear();
    ASSERT_EQ(VmxPut(h_pp, verdi, p, 0), 0);
    ASSERT_EQ(VmxGetEsatto(h_pp, 0, neri, p), 0);
    p.telefono.clear();
    p.telefono2.clear();
    ASSERT_EQ(VmxPut(h_pp, neri, p, 0), 0);
    chiudi_pp();
    QStringList nomi;
    for (const QStringList& r : elenco_rubrica(false))
        nomi << r[0];
    EXPECT_TRUE(nomi.contains("VERDI LUCA"));
    EXPECT_FALSE(nomi.contains("NERI ADA"));
    // Name order.
    EXPECT_LT(nomi.indexOf("BIANCHI ANNA"), nomi.indexOf("ROSSI MARIO"));

    RUBRICA w;
    EXPECT_TRUE(w.findChild<QRadioButton*>("Option2")->isChecked());
    EXPECT_EQ(w.modello()->headerData(0, Qt::Horizontal).toString(), "Nominativo");
    w.findChild<QRadioButton*>("Option1")->click();
    EXPECT_EQ(w.modello()->rowCount(), elenco_rubrica(false).size());
}

// A double click dials the telephones and the fax (columns 1, 2 and 5) of a
// filled cell, and only them; what goes to the modem is the number's dial
// characters alone, whatever else the stored text holds.
TEST_F(Rubrica, QualiDoppiClicCompongono) {
    apri_pp();
    Persona p;
    ASSERT_EQ(VmxGetEsatto(h_pp, 0, rossi, p), 0);
    p.telefono = "02 1234;ATZ\r\nATH";
    ASSERT_EQ(VmxPut(h_pp, rossi, p, 0), 0);
    chiudi_pp();
    rec_param.composizione = 1;
    rec_param.prefisso.clear();
    rec_param.accesso_linea.clear();
    const OpzioniModem prima = opzioni_modem;

    RUBRICA w;
    w.show();
    w.findChild<QRadioButton*>("Option1")->click();
    auto* griglia = w.findChild<QTableView*>("Grid1");
    ASSERT_TRUE(griglia);
    auto riga_di = [&](const QString& nome) {
        for (int r = 0; r < w.modello()->rowCount(); ++r)
            if (w.modello()->item(r, 0)->text() == nome) return r;
        return -1;
    };
    struct CasoDoppioClic {
        const char* nome;
        int colonna;
        const char* inviato;
    } casi[] = {
        {"ROSSI MARIO", 0, ""},
        {"ROSSI MARIO", 1, "ATDT021234;\rATH\r"},
        {"ROSSI MARIO", 2, "ATDT3335678;\rATH\r"},
        {"ROSSI MARIO", 3, ""},
        {"ROSSI MARIO", 4, ""},
        {"ROSSI MARIO", 5, "ATDT029999;\rATH\r"},
        {"BIANCHI ANNA", 5, ""}, // no fax
    };
    for (const CasoDoppioClic& c : casi) {
        SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(c.colonna));
        ModemProva modem(true);
        ASSERT_TRUE(modem.pronto());
        opzioni_modem.dispositivo = [&](int) { return modem.nome(); };
        const int r = riga_di(c.nome);
        ASSERT_GE(r, 0);
        const QModelIndex i = w.modello()->index(r, c.colonna);
        const QString prima_del_clic = i.data().toString();
        // As the system delivers a double click: press, release, double click, release.
        const QPoint dove = griglia->visualRect(i).center();
        QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, dove);
        QTest::mouseDClick(griglia->viewport(), Qt::LeftButton, {}, dove);
        QTest::mouseRelease(griglia->viewport(), Qt::LeftButton, {}, dove);
        // Dialling runs to its end inside the click: what was not sent by now never is.
        EXPECT_EQ(*c.inviato ? modem.ricevuto("ATH\r") : modem.ricevuto(), QByteArray(c.inviato));
        EXPECT_EQ(i.data().toString(), prima_del_clic); // the grid is not changed
    }
    opzioni_modem = prima;
}

// With no one listed the copy still writes the six headings; the file the
// external program gets, read back by openpyxl, holds them alone.
TEST_F(Rubrica, IntestazioniNelFoglioXlsx) {
    ParametriFoglio pf = parametri_foglio();
    const ParametriFoglio prima = pf;
    pf.usa_excel = 1;
    pf.percorso_excel.clear();
    imposta_parametri_foglio(pf);
    RUBRICA w; // on "Fornitori": there are none
    EXPECT_EQ(w.modello()->rowCount(), 0);
    w.findChild<QPushButton*>("command1")->click();
    imposta_parametri_foglio(prima);
    ASSERT_EQ(u.aperti_esterni.size(), 1);
    const QJsonValue letto = leggi_xlsx(
        u.aperti_esterni[0], "out = [[ws.cell(r, c).value for c in range(1, 8)] for r in range(1, 3)]");
    EXPECT_EQ(letto.toArray(), (QJsonArray{QJsonArray{"Nominativo", "Tel.", "Tel.", "Città", "Indirizzo", "Fax",
                                                      QJsonValue::Null},
                                           QJsonArray{QJsonValue::Null, QJsonValue::Null, QJsonValue::Null,
                                                      QJsonValue::Null, QJsonValue::Null, QJsonValue::Null,
                                                      QJsonValue::Null}}));
}

} // namespace test_rubrica
