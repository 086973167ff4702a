// The address book: who is listed, and the window opening on the suppliers.

#include <QRadioButton>
#include <QStandardItemModel>

#include "RUBRICA.h"
#include "archivi.h"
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

} // namespace test_rubrica
