/*
 * Drives the meter grid model cell by cell, as a view would, first in its plain form and then in
 * its water form, chosen by the constructor flag. Rows go in first, then the price; a reading
 * typed in column 7 must show up in column 8 and in the footer. The expected texts depend on the
 * global flag_euro, so each test sets it before building its model.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ModelloContatori.h"
#include "contesto.h"
#include "records/costanti.h"

namespace test_modello_contatori_cpp {

std::vector<RigaContatore> tre_righe() {
    std::vector<RigaContatore> righe(3);
    for (auto& r : righe) {
        r.precedente = 10;
        r.attuale = 0;
        r.importo = Valuta();
    }
    return righe;
}

TEST(ModelloContatori, LetturaDigitataRicalcolaSoloLaRiga) {
    flag_euro = VALUTA_EURO;
    ModelloContatori m(false);
    m.imposta_righe(tre_righe());
    m.imposta_prezzo(Valuta::grezzo(15000));
    EXPECT_EQ(m.piede(8), "");
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy cambiati(&m, &QAbstractItemModel::dataChanged);

    // With a previous reading of 10 at 1,50 a unit, 14 gives 4 * 1,50 = 6,00 and 8 gives -3,00. A
    // refused text must leave the 6,00 already there, so the order of the cases matters. A typed 0
    // gives 0,00 and not -15,00.
    struct CasoLettura {
        const char* testo;
        bool accettata;
        QString importo;
    } casi[] = {{"14", true, "6,00"},
                {"1,5", false, "6,00"},
                {"-3", false, "6,00"},
                {"0", true, "0,00"},
                {"8", true, "-3,00"}};
    for (const auto& c : casi) {
        EXPECT_EQ(m.setData(m.index(1, 7), QString(c.testo)), c.accettata) << c.testo;
        EXPECT_EQ(m.data(m.index(1, 8)).toString(), c.importo) << c.testo;
    }
    EXPECT_TRUE(m.righe()[1].letta);
    EXPECT_FALSE(m.righe()[0].letta);
    EXPECT_EQ(m.piede(8), "-3,00");
    EXPECT_EQ(reset.count(), 0);
    ASSERT_FALSE(cambiati.isEmpty());
    EXPECT_EQ(cambiati.last()[0].toModelIndex().row(), 1);
    EXPECT_EQ(cambiati.last()[1].toModelIndex().row(), 1);

    // Column 6 only while unlocked; a new price reaches only rows with a reading.
    EXPECT_FALSE(m.flags(m.index(0, 6)) & Qt::ItemIsEditable);
    m.sblocca_precedente(true);
    EXPECT_TRUE(m.flags(m.index(0, 6)) & Qt::ItemIsEditable);
    m.imposta_prezzo(Valuta::intero(2));
    EXPECT_EQ(m.data(m.index(0, 8)).toString(), "0,00");
    EXPECT_EQ(m.data(m.index(1, 8)).toString(), "-4,00");
    flag_euro = 0;
}

TEST(ModelloContatori, AcquaMostraIlConsumoEGliImporti) {
    flag_euro = 0;
    ModelloContatori m(true);
    EXPECT_EQ(m.columnCount(), 18);
    EXPECT_EQ(m.headerData(8, Qt::Horizontal).toString(), "Consumo");
    m.imposta_nomi_accessorie("Depurazione", "");
    EXPECT_EQ(m.headerData(13, Qt::Horizontal).toString(), "Depurazione");
    auto righe = tre_righe();
    righe[0].totale = Valuta::intero(1500);
    m.imposta_righe(righe);
    QSignalSpy modificata(&m, &ModelloContatori::letturaModificata);
    ASSERT_TRUE(m.setData(m.index(2, 7), QString("1250")));
    // 1250 - 10 = 1.240: in the water form this column holds units consumed, not money.
    EXPECT_EQ(m.data(m.index(2, 8)).toString(), "1.240");
    EXPECT_EQ(m.piede(8), "1.240");
    EXPECT_EQ(m.piede(17), "1.500");
    EXPECT_EQ(modificata.count(), 1);
}

} // namespace test_modello_contatori_cpp
