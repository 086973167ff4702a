#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

#include "ambiente.h"
#include "menu_popup.h"
#include "popup.h"

namespace {
QStringList voci(QMenu* m) {
    QStringList l;
    for (QAction* a : m->actions())
        l << (a->isSeparator() ? QString("-")
              : a->menu()      ? "[" + a->text() + "]"
                               : a->text() + "=" + a->objectName());
    return l;
}

class FoglioFinto : public FoglioPopup {
public:
    QStringList chiamate;
    bool leggibile = true, accetta = true;
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    void inserisci_celle(int m) override { chiamate << QString("inserisci %1").arg(m); }
    void elimina_celle(int m) override { chiamate << QString("elimina %1").arg(m); }
    int ultima_riga() override { return 12; }
    int ultima_colonna() override { return 5; }
    void adatta_larghezza(int a, int b, int c, int d, bool f) override {
        chiamate << QString("adatta %1 %2 %3 %4 %5").arg(a).arg(b).arg(c).arg(d).arg(f);
    }
    bool selezione(int& a, int& b, int& c, int& d) override {
        a = r1, b = c1, c = r2, d = c2;
        return leggibile;
    }
    QString riferimento_selezione() override { return "RIF"; }
    bool scrivi_formula(int r, int c, const QString& f) override {
        chiamate << QString("formula %1 %2 %3").arg(r).arg(c).arg(f);
        return accetta;
    }
    void apri_dialogo(const QString& n, int m) override {
        chiamate << QString("dialogo %1 %2").arg(n).arg(m);
    }
};

class DocumentoFinto : public DocumentoPopup {
public:
    QStringList chiamate;
    void inserisci_immagine() override { chiamate << "immagine"; }
    void inserisci_testo() override { chiamate << "testo"; }
    void formato_pagina() override { chiamate << "pagina"; }
    void dai_fuoco() override { chiamate << "fuoco"; }
    void appunti(int c) override { chiamate << QString("appunti %1").arg(c); }
    void seleziona(int i, int l) override { chiamate << QString("seleziona %1 %2").arg(i).arg(l); }
    QString testo() const override { return "abcde"; }
    void cerca(int c) override { chiamate << QString("cerca %1").arg(c); }
    void inserisci_campo(const QString& t) override { chiamate << "campo " + t; }
    void invia_a() override { chiamate << "invia"; }
};

class Popup : public AmbienteShell {
protected:
    void SetUp() override {
        AmbienteShell::SetUp();
        crea_menu_popup();
    }
};
} // namespace

TEST_F(Popup, IMenuHannoLeVociDelleTabelle) {
    EXPECT_EQ(voci(PopMenu1()),
              QStringList({"Taglia=popa", "Copia=popb", "Incolla=popc", "-", "Seleziona tutto=popd"}));
    EXPECT_EQ(voci(menu_popup("PopMenu3")),
              QStringList({"Inserisci cella (sposta a destra)=pop3a",
                           "Inserisci cella (sposta in basso)=pop3b", "Inserisci riga=pop3c",
                           "Inserisci colonna=pop3d", "-", "Elimina cella (sposta a sinistra)=pop3e",
                           "Elimina cella (sposta in alto)=pop3f", "Elimina riga=pop3g",
                           "Elimina colonna=pop3h", "-", "Altezza riga=pop3i", "Larghezza colonna=pop3l",
                           "Larghezza colonna automatica=pop3m", "-", "Formato numero=pop3n",
                           "Ordinamento=pop3o", "Somma automatica=pop3p", "-", "Impostazioni stampa=pop3r"}));
    EXPECT_EQ(voci(menu_popup("PopMenu6")),
              QStringList({"Inserisci immagine=pop6b", "Inserisci testo=pop6c", "[Inserisci campo]", "-",
                           "Taglia=pop6d", "Copia=pop6e", "Incolla=pop6f", "Seleziona tutto=pop6g", "-",
                           "Trova=pop6h", "Sostituisci=pop6i", "-", "Formato foglio=pop6l", "-",
                           "Invia a=pop6xx"}));
    EXPECT_EQ(voci(menu_popup("pop6a")),
              QStringList({"Cognome e nome=pop66a", "Indirizzo=pop66c", "Cap=pop66d", "Città=pop66e",
                           "Provincia=pop66f", "Telefono=pop66g", "Cellulare=pop66h", "Fax=pop66i",
                           "Codice fiscale=pop66l"}));
    EXPECT_EQ(menu_popup("PopMenu6")->actions()[2]->menu(), menu_popup("pop6a"));
}

TEST_F(Popup, IComandiDiModificaAgisconoSulCampoConIlFuoco) {
    struct Caso {
        const char* chiave;
        QString appunti_prima;
        int sel_inizio, sel_lunghezza;
        QString testo_dopo, appunti_dopo, selezione_dopo;
    } casi[] = {
        {"popa", "x", 2, 3, "abfg", "cde", ""},     {"popa", "x", 2, 0, "abcdefg", "", ""},
        {"popb", "x", 1, 2, "abcdefg", "bc", "bc"}, {"popb", "x", 3, 0, "abcdefg", "", ""},
        {"popc", "XY", 1, 2, "aXYdefg", "XY", ""},  {"popc", "XY", 7, 0, "abcdefgXY", "XY", ""},
        {"popc", "", 1, 2, "adefg", "", ""},        {"popd", "x", 2, 1, "abcdefg", "x", "abcdefg"},
    };
    QWidget finestra;
    auto* campo = new QLineEdit(&finestra);
    auto* altro = new QLineEdit(&finestra);
    finestra.show();
    for (const auto& c : casi) {
        campo->setText("abcdefg");
        altro->setText("non toccare");
        campo->setSelection(c.sel_inizio, c.sel_lunghezza);
        if (c.sel_lunghezza == 0) campo->setCursorPosition(c.sel_inizio);
        QApplication::clipboard()->setText(c.appunti_prima);
        campo->setFocus();
        QApplication::setActiveWindow(&finestra);
        ASSERT_EQ(QApplication::focusWidget(), campo);
        esegui_voce_popup(c.chiave);
        EXPECT_EQ(campo->text(), c.testo_dopo) << c.chiave;
        EXPECT_EQ(QApplication::clipboard()->text(), c.appunti_dopo) << c.chiave;
        EXPECT_EQ(campo->selectedText(), c.selezione_dopo) << c.chiave;
        EXPECT_EQ(altro->text(), "non toccare");
    }
}

TEST_F(Popup, IComandiDiModificaValgonoAncheNeiTestiLunghi) {
    QTextEdit testo;
    testo.setPlainText("riga uno");
    testo.show();
    testo.setFocus();
    QApplication::setActiveWindow(&testo);
    esegui_voce_popup("popd");
    EXPECT_EQ(testo.textCursor().selectedText(), "riga uno");
    esegui_voce_popup("popa");
    EXPECT_EQ(testo.toPlainText(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "riga uno");
    esegui_voce_popup("popc");
    EXPECT_EQ(testo.toPlainText(), "riga uno");
}

TEST_F(Popup, IlClicDestroMostraIlMenuConIlCampoAFuoco) {
    QWidget finestra;
    auto* campo = new QLineEdit(&finestra);
    auto* altro = new QLineEdit(&finestra);
    abilita_menu_modifica(campo);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    altro->setFocus();
    emit campo->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(PopMenu1()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), campo);
    PopMenu1()->hide();
    // A field without the edit menu keeps its own.
    EXPECT_EQ(altro->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(Popup, SommaAutomatica) {
    struct Caso {
        int r1, c1, r2, c2;
        bool leggibile, accetta;
        QStringList chiamate;
        int beep;
    } casi[] = {
        {1, 1, 1, 1, true, true, {}, 1},
        {1, 1, 1, 3, true, true, {"formula 1 4 Sum(RIF)"}, 0},
        {1, 1, 5, 1, true, true, {"formula 6 1 Sum(RIF)"}, 0},
        {1, 1, 2, 2, true, true, {}, 0},
        {1, 1, 1, 3, false, true, {}, 0},
        {2, 3, 2, 4, true, false, {"formula 2 5 Sum(RIF)"}, 1},
    };
    for (const auto& c : casi) {
        FoglioFinto f;
        f.r1 = c.r1, f.c1 = c.c1, f.r2 = c.r2, f.c2 = c.c2, f.leggibile = c.leggibile, f.accetta = c.accetta;
        u.beep_suonati = 0;
        somma_automatica(f);
        EXPECT_EQ(f.chiamate, c.chiamate);
        EXPECT_EQ(u.beep_suonati, c.beep);
    }
}

TEST_F(Popup, IComandiDelleCelleAgisconoSulFoglio) {
    FoglioFinto f;
    f.r2 = 3;
    imposta_foglio_popup(&f);
    for (const char* k : {"pop3a", "pop3b", "pop3c", "pop3d", "pop3e", "pop3f", "pop3g", "pop3h", "pop3l",
                          "pop3i", "pop3m", "pop3n", "pop3o", "pop3r", "pop3p", "pop3q"})
        menu_popup("PopMenu3")->findChild<QAction*>(k)
            ? menu_popup("PopMenu3")->findChild<QAction*>(k)->trigger()
            : esegui_voce_popup(k);
    imposta_foglio_popup(nullptr);
    EXPECT_EQ(f.chiamate,
              QStringList({"inserisci 1", "inserisci 2", "inserisci 3", "inserisci 4", "elimina 1",
                           "elimina 2", "elimina 3", "elimina 4", "dialogo fogliod1 2", "dialogo fogliod1 1",
                           "adatta 1 1 12 5 1", "dialogo fogliod2 0", "dialogo fogliod3 0",
                           "dialogo FOGLIO2 0", "formula 4 1 Sum(RIF)"}));
    esegui_voce_popup("pop3a"); // no spreadsheet open: nothing
}

TEST_F(Popup, IComandiDelDocumentoAgisconoSullElaboratoreDiTesti) {
    esegui_voce_popup("pop6d"); // no word processor open: nothing happens
    DocumentoFinto d;
    imposta_documento_popup(&d);
    for (const char* k : {"pop6b", "pop6c", "pop6d", "pop6e", "pop6f", "pop6g", "pop6h", "pop6i", "pop6l",
                          "pop6xx", "pop66a", "pop66e", "pop66g", "pop66h", "pop6a"})
        esegui_voce_popup(k);
    imposta_documento_popup(nullptr);
    EXPECT_EQ(d.chiamate, QStringList({"immagine",      "testo",
                                       "fuoco",         "appunti 1",
                                       "fuoco",         "appunti 2",
                                       "fuoco",         "appunti 3",
                                       "seleziona 0 5", "cerca 1",
                                       "cerca 2",       "pagina",
                                       "invia",         "campo [Cognome nome]",
                                       "fuoco",         "campo [Città]",
                                       "fuoco",         "campo [Telefono 1]",
                                       "fuoco",         "campo [Telefono 2]",
                                       "fuoco"}));
}
