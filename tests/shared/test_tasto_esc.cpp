// Esc closes the windows that show or list data, and only those; in every
// other window, hosted or a dialog, it does nothing and what was typed stays.
// A field or a grid that takes Esc for itself still has it first.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "finestra.h"
#include "principale_prova.h"
#include "tasto_esc.h"
#include "utente.h"

namespace test_tasto_esc {

void lascia_finire() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A window with a field and an editable grid, named as a window of the program.
template <class Base> struct Finestra : Base {
    QLineEdit* campo = new QLineEdit(this);
    QTableWidget* griglia = new QTableWidget(2, 2, this);
    explicit Finestra(const char* nome) {
        this->setObjectName(nome);
        auto* l = new QVBoxLayout(this);
        l->addWidget(campo);
        l->addWidget(griglia);
    }
};

struct Caso {
    const char* nome;
    bool chiude;
};
// A view, a window where the user types, and a name the table does not know.
const Caso casi[] = {{"VISTAB", true}, {"REGVAL", false}, {"SCONOSCIUTA", false}};

TEST(TastoEsc, LaTabellaDistingueLeViste) {
    for (const Caso& c : casi)
        EXPECT_EQ(esc_chiude(c.nome), c.chiude) << c.nome;
    EXPECT_EQ(tabella_esc().count("SCONOSCIUTA"), 0u);
}

TEST(TastoEsc, NelleFinestreOspitate) {
    PrincipaleProva p;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QPointer<Finestra<QWidget>> f = new Finestra<QWidget>(c.nome);
        mostra_finestra_funzione(f);
        lascia_finire();
        f->campo->setFocus();
        QTest::keyClicks(f->campo, "7");
        QTest::keyClick(f->campo, Qt::Key_Escape);
        lascia_finire();
        if (c.chiude) {
            EXPECT_TRUE(f.isNull());
            EXPECT_TRUE(p.area->subWindowList().isEmpty());
        } else {
            ASSERT_FALSE(f.isNull());
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->campo->text(), "7");
            EXPECT_TRUE(f->campo->hasFocus());
            EXPECT_TRUE(chiudi_finestra(f));
        }
        lascia_finire();
    }
}

// A dialog's own cancel on Esc gives way to the table.
TEST(TastoEsc, NeiDialoghi) {
    PrincipaleProva p;
    UtenteDiProva u;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Finestra<QDialog> d(c.nome);
        bool aperto_dopo_esc = true;
        QString testo;
        u.su_modale = [&](QDialog& m) {
            m.show();
            QApplication::setActiveWindow(&m);
            lascia_finire();
            d.campo->setFocus();
            QTest::keyClicks(d.campo, "7");
            QTest::keyClick(d.campo, Qt::Key_Escape);
            lascia_finire();
            aperto_dopo_esc = m.isVisible();
            testo = d.campo->text();
            if (m.isVisible()) m.done(QDialog::Accepted);
            return m.result();
        };
        const int esito = mostra_dialogo(d);
        EXPECT_EQ(aperto_dopo_esc, !c.chiude);
        EXPECT_EQ(testo, "7");
        EXPECT_EQ(esito, c.chiude ? QDialog::Rejected : QDialog::Accepted);
    }
}

// Esc while a cell is being edited ends the edit only; the next one closes
// the window that Esc closes.
TEST(TastoEsc, LaGrigliaHaEscPerPrima) {
    PrincipaleProva p;
    QPointer<Finestra<QWidget>> f = new Finestra<QWidget>("VISTAB");
    f->griglia->setItem(0, 0, new QTableWidgetItem("1"));
    mostra_finestra_funzione(f);
    lascia_finire();
    f->griglia->setFocus();
    f->griglia->setCurrentCell(0, 0);
    f->griglia->editItem(f->griglia->item(0, 0));
    auto* editor = f->griglia->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "5");
    QTest::keyClick(editor, Qt::Key_Escape);
    lascia_finire();
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->griglia->item(0, 0)->text(), "1");
    QTest::keyClick(f->griglia, Qt::Key_Escape);
    lascia_finire();
    EXPECT_TRUE(f.isNull());
}

} // namespace test_tasto_esc
