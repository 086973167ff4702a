// Window sizes: the form's size at opening, within the main window; grids as
// wide as their texts, also as they fill; controls placed by hand move with
// a widened grid's right edge.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "finestra.h"
#include "misure_finestra.h"
#include "cella_intera.h"
#include "utente.h"

namespace {

struct Area {
    QMdiArea area;
    explicit Area(QSize dimensione = {1200, 800}) {
        area.resize(dimensione);
        area.show();
        imposta_area_finestre(&area);
    }
    ~Area() {
        for (QMdiSubWindow* s : area.subWindowList())
            delete s;
        imposta_area_finestre(nullptr);
    }
};

// A window laid out by a layout around a grid of two short columns, its form 500 × 300.
struct FinestraGriglia {
    QWidget* w = new QWidget;
    QTableView* griglia = new QTableView;
    QStandardItemModel* modello = new QStandardItemModel(1, 2, w);
    FinestraGriglia() {
        w->setWindowTitle("Prova");
        auto* l = new QVBoxLayout(w);
        l->addWidget(griglia);
        griglia->setModel(modello);
        modello->setItem(0, 0, new QStandardItem("a"));
        griglia->setColumnWidth(0, 60);
        griglia->setColumnWidth(1, 60);
        w->resize(500, 300);
    }
};

bool colonne_intere(QTableView* g) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (!cella_intera(g, g->model()->index(r, c))) return false;
    return true;
}

} // namespace

TEST(MisureFinestra, SiApreAllaMisuraDelModuloEntroLaFinestraPrincipale) {
    Area a;
    FinestraGriglia f;
    QMdiSubWindow* s = mostra_finestra_funzione(f.w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(f.w->size(), QSize(500, 300));
    EXPECT_EQ(f.griglia->columnWidth(0), 60); // never narrower than set

    // A form larger than the main window: as much of it as the area shows.
    FinestraGriglia grande;
    grande.w->resize(3000, 2000);
    QMdiSubWindow* g = mostra_finestra_funzione(grande.w);
    EXPECT_EQ(g->size(), a.area.viewport()->size());
}

TEST(MisureFinestra, LoSpazioInPiuRestaSottoIControlli) {
    // A form taller than its fields need: they stay together at the top.
    Area a;
    auto* w = new QWidget;
    w->setWindowTitle("Prova");
    auto* l = new QGridLayout(w);
    auto* etichetta = new QLabel("Descrizione");
    auto* campo = new QLineEdit;
    l->addWidget(etichetta, 0, 0);
    l->addWidget(campo, 0, 1);
    l->addWidget(new QLabel("Importo"), 1, 0);
    l->addWidget(new QLineEdit, 1, 1);
    w->resize(500, 400);
    mostra_finestra_funzione(w);
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(500, 400));
    EXPECT_EQ(etichetta->height(), etichetta->sizeHint().height() > campo->sizeHint().height()
                                       ? etichetta->sizeHint().height()
                                       : campo->sizeHint().height());
    EXPECT_LT(campo->y(), 40);
}

TEST(MisureFinestra, LaBarraDiScorrimentoCopreTuttaLaLista) {
    // The room kept below a form's controls is the form's: a long list's
    // scroll bar spans the list, whether laid out or placed by hand.
    Area a;
    auto* w = new QWidget;
    w->setWindowTitle("Prova");
    auto* l = new QVBoxLayout(w);
    auto* lista = new QListWidget;
    auto* griglia = new QTableView;
    auto* modello = new QStandardItemModel(200, 2, griglia);
    griglia->setModel(modello);
    l->addWidget(lista);
    l->addWidget(griglia);
    auto* a_mano = new QListWidget(w);
    a_mano->setGeometry(10, 10, 200, 300);
    for (int i = 0; i < 200; ++i) {
        lista->addItem(QString("Riga %1").arg(i));
        a_mano->addItem(QString("Riga %1").arg(i));
    }
    w->resize(600, 700);
    mostra_finestra_funzione(w);
    QApplication::processEvents();
    for (QAbstractScrollArea* v : {static_cast<QAbstractScrollArea*>(lista), static_cast<QAbstractScrollArea*>(griglia),
                                   static_cast<QAbstractScrollArea*>(a_mano)}) {
        SCOPED_TRACE(v->metaObject()->className());
        ASSERT_TRUE(v->verticalScrollBar()->isVisible());
        EXPECT_GT(v->viewport()->height(), 150);
        EXPECT_GE(v->verticalScrollBar()->height(), v->viewport()->height() - 2);
    }
}

TEST(MisureFinestra, LaGrigliaDiUnaSchedaNascostaContaQuandoSiMostra) {
    // A grid on a tab not chosen at opening, filled meanwhile: the window
    // grows for its columns when the user turns to its tab.
    Area a;
    auto* w = new QWidget;
    w->setWindowTitle("Prova");
    auto* schede = new QTabWidget(w);
    schede->setGeometry(10, 10, 400, 260);
    schede->addTab(new QLineEdit, "Anagrafica");
    auto* pagina = new QWidget;
    auto* griglia = new QTableView(pagina);
    griglia->setGeometry(5, 5, 380, 200);
    auto* modello = new QStandardItemModel(0, 3, griglia);
    griglia->setModel(modello);
    schede->addTab(pagina, "Contabile");
    w->resize(420, 280);
    QMdiSubWindow* s = mostra_finestra_funzione(w);
    QApplication::processEvents();
    const int prima = s->width();
    modello->appendRow({new QStandardItem(QString(60, 'M')), new QStandardItem("Interno"),
                        new QStandardItem("Edificio")});
    QApplication::processEvents();
    EXPECT_EQ(s->width(), prima); // nothing seen yet
    schede->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_GT(s->width(), prima);
    EXPECT_EQ(griglia->horizontalScrollBar()->maximum(), 0);
}

TEST(MisureFinestra, LaGrigliaSiAllargaAiSuoiTestiELaFinestraConLei) {
    Area a;
    FinestraGriglia f;
    QMdiSubWindow* s = mostra_finestra_funzione(f.w);
    QApplication::processEvents();
    const int prima = s->width();
    const QString lungo = "UNA DESCRIZIONE MOLTO LUNGA CHE NON ENTRA NELLA COLONNA DI PARTENZA";
    f.modello->appendRow({new QStandardItem(lungo), new QStandardItem("-1.234.567,89")});
    QApplication::processEvents();
    EXPECT_TRUE(colonne_intere(f.griglia));
    EXPECT_GT(s->width(), prima);
    EXPECT_EQ(f.griglia->horizontalScrollBar()->maximum(), 0);
    // A reload of short texts keeps the widths the user saw.
    const int larga = f.griglia->columnWidth(0);
    f.modello->removeRows(0, f.modello->rowCount());
    f.modello->appendRow(new QStandardItem("b"));
    EXPECT_EQ(f.griglia->columnWidth(0), larga);

    // Never beyond the main window.
    f.modello->appendRow(new QStandardItem(QString(400, 'M')));
    QApplication::processEvents();
    EXPECT_LE(s->geometry().right(), a.area.viewport()->width() - 1);
}

TEST(MisureFinestra, LaListaRiempitaDopoLApertura) {
    // A list filled once the window is open (a cancellation list after its
    // supplier is chosen): the window widens for its longest line, keys whole.
    Area a;
    auto* w = new QWidget;
    w->setWindowTitle("Prova");
    auto* lista = new QListWidget;
    (new QVBoxLayout(w))->addWidget(lista);
    w->resize(300, 240);
    QMdiSubWindow* s = mostra_finestra_funzione(w);
    QApplication::processEvents();
    const int prima = s->width();
    const QString riga = "15/03/2024  FORNITURA GASOLIO RISCALDAMENTO CENTRALE  1.234,56  000000012345";
    lista->addItem("breve");
    lista->addItem(riga);
    QApplication::processEvents();
    EXPECT_GT(s->width(), prima);
    EXPECT_GE(lista->viewport()->width(), QFontMetrics(lista->font()).horizontalAdvance(riga));
    EXPECT_EQ(lista->horizontalScrollBar()->maximum(), 0);
}

TEST(MisureFinestra, SenzaLayoutLaGrigliaSAllargaEIlPulsanteASinistraResta) {
    Area a;
    auto* w = new QWidget;
    w->setWindowTitle("Prova");
    w->resize(420, 300);
    auto* griglia = new QTableView(w);
    griglia->setGeometry(10, 10, 400, 240);
    auto* modello = new QStandardItemModel(1, 3, w);
    for (int c = 0; c < 3; ++c)
        modello->setItem(0, c, new QStandardItem(QString(30, 'W')));
    griglia->setModel(modello);
    auto* sinistra = new QPushButton("Stampa", w);
    sinistra->setGeometry(10, 260, 100, 28);
    auto* destra = new QPushButton("Annulla", w);
    destra->setGeometry(310, 260, 100, 28);
    mostra_finestra_funzione(w);
    QApplication::processEvents();
    EXPECT_TRUE(colonne_intere(griglia));
    const int in_piu = griglia->width() - 400;
    EXPECT_GT(in_piu, 0);
    EXPECT_EQ(w->width(), 420 + in_piu);
    EXPECT_EQ(sinistra->x(), 10);
    EXPECT_EQ(destra->x(), 310 + in_piu); // under the right end of the grid, as it was
    EXPECT_EQ(griglia->horizontalScrollBar()->maximum(), 0);
}

TEST(MisureFinestra, IlDialogoSiApreAllaMisuraDelModulo) {
    UtenteDiProva u;
    QSize vista;
    u.su_modale = [&](QDialog& d) {
        vista = d.size();
        return 0;
    };
    QDialog d;
    auto* l = new QVBoxLayout(&d);
    l->addWidget(new QPushButton("OK"));
    d.resize(700, 420);
    mostra_dialogo(d);
    EXPECT_EQ(vista, QSize(700, 420));
    // A plain window shown as a dialog: its holder opens at the window's size.
    auto* w = new QWidget;
    (new QVBoxLayout(w))->addWidget(new QPushButton("OK"));
    w->resize(640, 380);
    mostra_dialogo(w);
    EXPECT_EQ(vista, QSize(640, 380));
    delete w;
}

namespace {
// A long list's model that hands the fitting its texts directly.
class ModelloTesti : public QAbstractTableModel, public TestiCelle {
public:
    explicit ModelloTesti(std::vector<QString> testi) : testi_(std::move(testi)) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(testi_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& i, int ruolo) const override {
        return ruolo == Qt::DisplayRole ? QVariant(testo_cella(i.row(), i.column())) : QVariant();
    }
    QString testo_cella(int riga, int) const override { return testi_[std::size_t(riga)]; }

private:
    std::vector<QString> testi_;
};
} // namespace

// Texts handed directly fit a column as those read through the model do:
// rows sharing one text, a text of two lines whose second is the longer, and
// the widest row last.
TEST(MisureFinestra, ITestiDatiDalModelloComeQuelliLetti) {
    const QString comune = "31/01/2024";
    std::vector<QString> testi(500, comune);
    testi[10] = "BREVE\nUNA SECONDA RIGA PIÙ LUNGA DELLA PRIMA";
    testi.back() = "L'ULTIMA RIGA, LA PIÙ LARGA DI TUTTE QUELLE DELLA COLONNA";
    QStandardItemModel letto(int(testi.size()), 1);
    for (std::size_t r = 0; r < testi.size(); ++r)
        letto.setItem(int(r), 0, new QStandardItem(testi[r]));
    ModelloTesti dati(testi);
    QTableView a, b;
    a.setModel(&letto);
    b.setModel(&dati);
    for (QTableView* g : {&a, &b}) {
        g->setColumnWidth(0, 20);
        adatta_colonne(g);
    }
    EXPECT_GT(b.columnWidth(0), 200);
    EXPECT_EQ(b.columnWidth(0), a.columnWidth(0));
    EXPECT_TRUE(cella_intera(&b, dati.index(int(testi.size()) - 1, 0)));
}

// A drop-down list of hundreds of entries is sized by its longest entry's
// characters (in a fixed-pitch font, as wide as that entry), and can be as
// narrow as its own least length let it before; a short list sizes itself.
TEST(MisureFinestra, SceltaLungaMisurataACaratteri) {
    QWidget w;
    auto* l = new QHBoxLayout(&w);
    auto* lunga = new QComboBox;
    auto* corta = new QComboBox;
    for (QComboBox* c : {lunga, corta}) {
        c->setFont(QFont("Courier New"));
        c->setEditable(true);
        c->setMinimumContentsLength(30);
        l->addWidget(c);
    }
    QStringList voci;
    for (int i = 0; i < 500; ++i)
        voci << QStringLiteral("NOME %1").arg(i).leftJustified(30) + QString(30, ' ') + QStringLiteral("%1").arg(i, 5, 10, QChar('0'));
    const QString piu_lunga = QString(45, 'M') + QString(30, ' ') + "00999";
    voci[250] = piu_lunga;
    lunga->addItems(voci);
    corta->addItems(voci.mid(0, 10));
    const int minima = lunga->minimumSizeHint().width();
    misura_scelte_lunghe(&w);
    EXPECT_EQ(lunga->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EXPECT_EQ(lunga->minimumContentsLength(), piu_lunga.size());
    EXPECT_GE(lunga->sizeHint().width(), QFontMetrics(lunga->font()).horizontalAdvance(piu_lunga));
    EXPECT_EQ(lunga->minimumWidth(), minima);
    EXPECT_EQ(lunga->sizeHint().height(), corta->sizeHint().height());
    EXPECT_EQ(corta->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
}
