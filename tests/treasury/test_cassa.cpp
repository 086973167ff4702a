// The cash book: VISMOVCA, VARCASSA, ANNMOVCA.

#include <QStyle>
#include <QAbstractItemModelTester>
#include <QListWidget>
#include <QPushButton>

#include "ANNMOVCA.h"
#include "GrigliaMovimenti.h"
#include "VARCASSA.h"
#include "VISMOVCA.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "campo_importo.h"
#include "contesto.h"
#include "libro_cassa.h"
#include "aiuti_tesoreria.h"

namespace {
// Reads one row through the default display role, so the expectations compare the formatted text a
// user sees; a cell without an amount comes back as an empty string.
QStringList riga_griglia(const QAbstractItemModel* m, int r) {
    QStringList t;
    for (int c = 0; c < m->columnCount(); ++c)
        t << m->index(r, c).data().toString();
    return t;
}
} // namespace

// The year is in lire, so amounts show without decimals ("30.000"); a test that needs euro sets
// flag_euro before it posts or builds a window.
class LibroCassa : public TesoreriaTest {
protected:
    LibroCassa() : TesoreriaTest(tesoreria_in_lire()) {}
};

// Each balance is the previous one plus receipt minus payment: -150 carried, +200 gives 50, +100
// gives 150, -150 gives 0, and the zero posting repeats 0 with both amount cells empty. The
// negative carried balance shows as a positive 150,00 in the payment column of the opening row.
TEST_F(LibroCassa, IlLibroColSaldoProgressivo) {
    flag_euro = VALUTA_EURO;
    saldo_cassa_prova(-150);
    posta_cassa_prova("10/01/2024", "Incasso Rossi", 200, 0);
    posta_cassa_prova("10/01/2024", "Incasso Bianchi", 100, 0);
    posta_cassa_prova("15/01/2024", "Pulizie", 0, 150);
    posta_cassa_prova("16/01/2024", "Storno", 0, 0);
    VISMOVCA f;
    auto* griglia = figlio<GrigliaMovimenti>(&f, "Grid1");
    // Fatal mode stops the run at the first breach of the model's contract. The tester stays
    // attached to the end of the test, so it also watches the reload after the double click.
    QAbstractItemModelTester tester(griglia->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QAbstractItemModel* m = griglia->model();
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), "Saldo");
    EXPECT_EQ(riga_griglia(m, 0), QStringList({"01/01/2024", "Saldo precedente gestione", "", "150,00", "-150,00"}));
    EXPECT_EQ(riga_griglia(m, 1), QStringList({"10/01/2024", "Incasso Rossi", "200,00", "", "50,00"}));
    EXPECT_EQ(riga_griglia(m, 3), QStringList({"15/01/2024", "Pulizie", "", "150,00", "0,00"}));
    EXPECT_EQ(riga_griglia(m, 4), QStringList({"16/01/2024", "Storno", "", "", "0,00"}));
    // The mask drops the vertical alignment flags that the role may carry as well.
    EXPECT_EQ(m->index(2, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    // The two movements of one day: one merged date cell, two balances.
    EXPECT_FALSE(griglia->modello()->continua_data(1));
    // Row 2 is the second posting of 10/01 and continues the date above it; rows 1 and 3 each
    // start a new date.
    EXPECT_TRUE(griglia->modello()->continua_data(2));
    EXPECT_FALSE(griglia->modello()->continua_data(3));
    EXPECT_EQ(griglia->rowSpan(1, 0), 1) << "merged by the view, not by spans";
    // An amount of 14 characters shows whole in the grid's own font, and the
    // columns leave room for the vertical scroll bar inside the grid.
    for (int c = 2; c < 5; ++c)
        EXPECT_GT(griglia->columnWidth(c), griglia->fontMetrics().horizontalAdvance("-12.345.678,90"));
    // Frame on both sides and scroll bar first, then the five columns: the sum must fit the grid's
    // width.
    int larghezza = 2 * griglia->frameWidth() + griglia->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < 5; ++c)
        larghezza += griglia->columnWidth(c);
    EXPECT_LE(larghezza, griglia->width());

    // A double click reloads the whole book.
    posta_cassa_prova("20/01/2024", "Incasso Verdi", 10, 0);
    emit griglia->doubleClicked(m->index(0, 0));
    // Read through the same model pointer: the reload refills the model in place, from five rows
    // to six.
    EXPECT_EQ(m->rowCount(), 6);
    verifica_saldi();
}

// With a carried balance of zero the book has no opening row, and the first posting starts from 0:
// a payment of 30.000 gives -30.000.
TEST_F(LibroCassa, SenzaSaldoPrecedenteNienteRigaDiApertura) {
    posta_cassa_prova("10/01/2024", "Pulizie", 0, 30000);
    VISMOVCA f;
    const QAbstractItemModel* m = figlio<GrigliaMovimenti>(&f, "Grid1")->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(riga_griglia(m, 0), QStringList({"10/01/2024", "Pulizie", "", "30.000", "-30.000"}));
}

TEST_F(LibroCassa, IlSaldoPrecedenteSpostaOgniSaldo) {
    saldo_cassa_prova(400);
    posta_cassa_prova("10/01/2024", "Incasso", 100, 0);
    VARCASSA v;
    auto* importo = figlio<campo_importo>(&v, "text1");
    EXPECT_EQ(importo->text(), "400");
    importo->setText("1.000");
    figlio<QPushButton>(&v, "command1")->click();
    // Only the carried balance goes from 400 to 1000; the year's own net stays 100, so the book
    // opens at 1.000 and reaches 1.100.
    EXPECT_EQ(cassa_su_file(), (Cassa{100, 1000, 0}));
    VISMOVCA f;
    const QAbstractItemModel* m = figlio<GrigliaMovimenti>(&f, "Grid1")->model();
    EXPECT_EQ(m->index(0, 4).data().toString(), "1.000");
    EXPECT_EQ(m->index(1, 4).data().toString(), "1.100");
}

// A cash record that cannot be read: the view starts from 0 with the report,
// and the change writes nothing.
TEST_F(LibroCassa, UnRecordDiCassaIlleggibile) {
    {
        // The inner scope ends this archive's use before the window is built.
        ArchivioAperto cas(h_cas, apri_cas, chiudi_cas);
        ASSERT_EQ(VmxDelete(h_cas, "1"), 0);
    }
    VISMOVCA f;
    EXPECT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
    EXPECT_EQ(figlio<GrigliaMovimenti>(&f, "Grid1")->model()->rowCount(), 0);
    // The change fails instead of creating a new record "1": the count below stays 0.
    EXPECT_EQ(varia_saldo_cassa(500), EsitoTesoreria::Fallito);
    EXPECT_EQ(conta_in("cas"), 0);
}

TEST_F(LibroCassa, AnnullamentoDeiMovimenti) {
    saldo_cassa_prova(40);
    const QString incasso = posta_cassa_prova("10/01/2024", "Incasso Rossi", 100, 0);
    posta_cassa_prova("11/01/2024", "Pulizie", 0, 100);
    posta_cassa_prova("12/01/2024", "Cancelleria", 0, 10);
    ANNMOVCA a;
    auto* lista = figlio<QListWidget>(&a, "List1");
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->item(0)->text().size(), 92);
    // The last 8 of the 92 characters are the movement's key, which ties a list row to its record.
    EXPECT_EQ(lista->item(0)->text().right(8), incasso);
    // With nothing selected the question is asked and nothing changes.
    figlio<QPushButton>(&a, "command1")->click();
    EXPECT_EQ(u.messaggi.back().testo,
              "Viene annullato solo il movimento di cassa e non le eventuali registrazioni ad esso collegate. "
              "Cancellare il movimento selezionato?");
    EXPECT_EQ(lista->count(), 3);
    // A receipt cancelled lowers the balance, a payment cancelled raises it.
    lista->item(0)->setSelected(true);
    lista->item(1)->setSelected(true);
    figlio<QPushButton>(&a, "command1")->click();
    // The year's net was 100 - 100 - 10 = -10. Without the receipt it is -110, without the first
    // payment -10 again; the carried 40 is untouched.
    EXPECT_EQ(cassa_su_file(), (Cassa{-10, 40, 0}));
    EXPECT_EQ(lista->count(), 1);
    verifica_saldi();

    // Failing half-way the whole "&Elimina" is undone.
    posta_cassa_prova("13/01/2024", "Incasso", 5, 0);
    // The window was filled before this posting, so the list is read again to show it.
    a.riempi();
    lista->selectAll();
    vmx::VmxGuastoScrittura(3, vmx::VMX_DISCO_PIENO);
    figlio<QPushButton>(&a, "command1")->click();
    // The fault is disarmed before the balances are read back.
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_EQ(lista->count(), 2);
    // The net is still -10 + 5 = -5 and both movements stay listed: no cancellation of the
    // selection survives alone.
    EXPECT_EQ(cassa_su_file(), (Cassa{-5, 40, 0}));
    verifica_saldi();
}
