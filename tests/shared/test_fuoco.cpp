#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "finestra.h"
#include "fuoco_finestra.h"
#include "principale_prova.h"
#include "utente.h"

namespace {

// A window as the forms lay them out: a hidden list, a tab strip, the fields
// of the page shown, a field on the page behind, a button.
struct FinestraSchede : QWidget {
    QComboBox* nascosto = new QComboBox(this);
    QTabWidget* schede = new QTabWidget(this);
    QWidget* pagina = new QWidget(schede);
    QLineEdit* primo = new QLineEdit(pagina);
    QLineEdit* secondo = new QLineEdit(pagina);
    QLineEdit* dietro = new QLineEdit(schede);
    QPushButton* registra = new QPushButton("&Registra", this);
    FinestraSchede() {
        auto* l = new QVBoxLayout(this);
        auto* lp = new QVBoxLayout(pagina);
        lp->addWidget(primo);
        lp->addWidget(secondo);
        schede->addTab(pagina, "Dati");
        schede->addTab(dietro, "Note");
        l->addWidget(nascosto);
        l->addWidget(schede);
        l->addWidget(registra);
        nascosto->hide();
    }
};

void lascia_finire() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace

// Whatever the window's own load did, the first keys typed land in a field
// that can take them: the one the window chose when it is shown, otherwise
// the first field of the page in front; never the tab strip or a hidden list.
TEST(FuocoFinestra, SiApreNelCampoGiusto) {
    struct Caso {
        const char* nome;
        QLineEdit* FinestraSchede::*scelto; // the field the window's load focused, if any
        bool scelto_nascosto;
        QLineEdit* FinestraSchede::*atteso;
    };
    const Caso casi[] = {
        {"nessuna scelta", nullptr, false, &FinestraSchede::primo},
        {"scelta visibile", &FinestraSchede::secondo, false, &FinestraSchede::secondo},
        {"scelta sulla pagina dietro", &FinestraSchede::dietro, false, &FinestraSchede::primo},
        {"scelta su una lista nascosta", nullptr, true, &FinestraSchede::primo},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        PrincipaleProva p;
        auto* f = new FinestraSchede;
        if (c.scelto) (f->*c.scelto)->setFocus();
        if (c.scelto_nascosto) f->nascosto->setFocus();
        mostra_finestra_funzione(f);
        lascia_finire();
        EXPECT_EQ(QApplication::focusWidget(), f->*c.atteso);
    }
}

TEST(FuocoFinestra, PrimoCampoSaltaSchedeENascosti) {
    FinestraSchede f;
    EXPECT_EQ(primo_campo(&f), f.primo);
    f.primo->setEnabled(false);
    EXPECT_EQ(primo_campo(&f), f.secondo);
    f.secondo->hide();
    EXPECT_EQ(primo_campo(&f), f.registra);
    QWidget vuota;
    EXPECT_EQ(primo_campo(&vuota), nullptr);
}

// A modal window opens in its first field; when it closes the focus goes back
// to the field that had it, or, when there was none (after the choice of the
// condominium, say), to the main window, never left nowhere.
TEST(FuocoFinestra, DopoUnaFinestraModaleIlFuocoTorna) {
    UtenteDiProva u;
    QWidget* fuoco_nel_dialogo = nullptr;
    u.su_modale = [&](QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        lascia_finire();
        fuoco_nel_dialogo = QApplication::focusWidget();
        d.hide();
        QApplication::setActiveWindow(nullptr); // as when no window manager gives it back
        return int(QDialog::Accepted);
    };
    PrincipaleProva p;
    auto* f = new FinestraSchede;
    mostra_finestra_funzione(f);
    lascia_finire();
    f->secondo->setFocus();
    {
        QDialog d(&p.finestra);
        auto* l = new QVBoxLayout(&d);
        auto* campo = new QLineEdit;
        l->addWidget(campo);
        l->addWidget(new QPushButton("OK"));
        mostra_dialogo(d);
        EXPECT_EQ(fuoco_nel_dialogo, campo);
    }
    lascia_finire();
    EXPECT_EQ(QApplication::activeWindow(), &p.finestra);
    EXPECT_EQ(QApplication::focusWidget(), f->secondo);

    // No function window open and no focus before: the main window takes it.
    delete p.area->subWindowList().first();
    lascia_finire();
    QApplication::setActiveWindow(nullptr);
    {
        QDialog d(&p.finestra);
        mostra_dialogo(d);
    }
    lascia_finire();
    EXPECT_EQ(QApplication::activeWindow(), &p.finestra);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), &p.finestra);
}

// A masked date field of another kind than the shared one, holding a whole
// date: a click or Tab into it selects the date, so typing replaces it
// instead of meeting a full mask.
TEST(FuocoFinestra, UnCampoDataConMascheraSelezionaAllIngresso) {
    PrincipaleProva p;
    auto* f = new QWidget;
    auto* l = new QVBoxLayout(f);
    auto* prima = new QLineEdit;
    auto* data = new QLineEdit;
    data->setInputMask("99/99/9999;_");
    data->setText("01/02/2026");
    l->addWidget(prima);
    l->addWidget(data);
    mostra_finestra_funzione(f);
    lascia_finire();
    ASSERT_EQ(QApplication::focusWidget(), prima);
    QTest::mouseClick(data, Qt::LeftButton, {}, data->rect().center());
    lascia_finire();
    EXPECT_EQ(data->selectedText(), "01/02/2026");
    QTest::keyClicks(data, "15032026");
    EXPECT_EQ(data->displayText(), "15/03/2026");
    prima->setFocus();
    QTest::keyClick(prima, Qt::Key_Tab);
    lascia_finire();
    EXPECT_EQ(data->selectedText(), "15/03/2026");
    // Clicked again at its right end, past its last place, it takes no
    // digit; at its left end, it takes them from the day on.
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->width() - 3, data->height() / 2));
    lascia_finire();
    ASSERT_FALSE(data->hasSelectedText());
    QTest::keyClicks(data, "20042026");
    EXPECT_EQ(data->displayText(), "15/03/2026");
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(1, data->height() / 2));
    lascia_finire();
    QTest::keyClicks(data, "20042026");
    EXPECT_EQ(data->displayText(), "20/04/2026");
}

// Tab leaves a read-only grid at once and an editable one past its last cell,
// so the buttons after a grid are reached; Shift+Tab comes back the same way.
TEST(FuocoFinestra, TabEsceDalleGriglie) {
    PrincipaleProva p;
    auto* f = new QWidget;
    auto* l = new QVBoxLayout(f);
    auto* campo = new QLineEdit;
    auto* elenco = new QTableWidget(3, 2);
    auto* righe = new QTableWidget(2, 2);
    auto* registra = new QPushButton("&Registra");
    elenco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QWidget* w : {static_cast<QWidget*>(campo), static_cast<QWidget*>(elenco),
                       static_cast<QWidget*>(righe), static_cast<QWidget*>(registra)})
        l->addWidget(w);
    mostra_finestra_funzione(f);
    lascia_finire();
    ASSERT_EQ(QApplication::focusWidget(), campo);
    QStringList percorso;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        percorso << (w == elenco ? "elenco"
                     : w == righe
                         ? QString("righe %1,%2").arg(righe->currentRow()).arg(righe->currentColumn())
                     : w == registra ? "registra"
                     : w == campo    ? "campo"
                                     : "altro");
    }
    EXPECT_EQ(percorso,
              QStringList({"elenco", "righe 0,0", "righe 0,1", "righe 1,0", "righe 1,1", "registra"}));
    registra->setFocus();
    QTest::keyClick(registra, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), righe);
    EXPECT_EQ(righe->currentRow(), 1);
    QTest::keyClick(righe, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(righe->currentColumn(), 0);
}
