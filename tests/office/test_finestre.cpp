// The word processor's windows through their named controls: VXWRITE with
// its menu, the page dialog, the preview, the table dialog, the minutes, and
// the exit that stops at a document the user did not let go.

#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <set>

#include "AreaPagina.h"
#include "DialogoCerca.h"
#include "VERB.h"
#include "WRITE1.h"
#include "Write4.h"
#include "contesto.h"
#include "dispatcher.h"
#include "finestra.h"
#include "frmPageDlg.h"
#include "menu_campi.h"
#include "menu_popup.h"
#include "popup.h"
#include "prova_office.h"

namespace {

template <class T> T* ctl(QWidget* f, const char* nome) {
    T* w = f->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

void tasto(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& testo = {}) {
    QKeyEvent e(QEvent::KeyPress, key, m, testo);
    QApplication::sendEvent(w, &e);
}

using Finestre = OfficeTest;

TEST_F(Finestre, LoScrittoreHaISuoiControlliEParteVuoto) {
    VXWRITE w;
    EXPECT_EQ(w.windowTitle(), "VelmoraWrite");
    const char* testi[] = {"Nuovo testo",
                           "Apri",
                           "Salva",
                           "Stampa",
                           "Anteprima",
                           "Taglia",
                           "Copia",
                           "Incolla",
                           "Annulla",
                           "Ripristina",
                           "Colore testo",
                           "Colore sfondo",
                           "&Mostra/Nasconde caratteri di controllo",
                           "Inserisce dati nei campi",
                           "Tabella",
                           "Bordi tabella"};
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(ctl<QToolButton>(&w, QString("CSCmdBtn%1").arg(n).toUtf8())->text(), testi[n - 1]);
    for (const char* n : {"VisualWriter1", "VWRuler1", "VWStatusBar1", "VWButtonBar1", "Picture1", "Label1"})
        EXPECT_NE(w.findChild<QWidget*>(n), nullptr) << n;
    auto* zoom = ctl<QComboBox>(&w, "combo1");
    EXPECT_EQ(zoom->count(), 12);
    EXPECT_EQ(zoom->currentText(), "100");
    EXPECT_EQ(w.VisualWriter1()->zoom(), 100);
    zoom->setCurrentText("125");
    EXPECT_EQ(w.VisualWriter1()->zoom(), 125);
    auto* persona = ctl<QComboBox>(&w, "combo2");
    EXPECT_EQ(persona->currentText(), "Nominativo");
    EXPECT_EQ(persona->font().family(), "Courier New");
    ASSERT_EQ(persona->count(), 2);
    EXPECT_EQ(persona->itemText(0), QString("BIANCHI ANNA").leftJustified(30) + QString(30, ' ') + bianchi);
    // Names of other lengths: every code in one column of the fixed-pitch list.
    EXPECT_EQ(persona->itemText(1).indexOf(QRegularExpression("\\d{5}$")), 60);
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(w.VisualWriter1()->tabulazione(n), 0);
    EXPECT_TRUE(w.Label1()->isHidden());
    EXPECT_EQ(percorso_documento, "");
    // Delete in the person box clears the choice.
    persona->setCurrentIndex(1);
    tasto(persona, Qt::Key_Delete);
    EXPECT_EQ(persona->currentText(), "");
    EXPECT_EQ(persona->currentIndex(), -1);
}

TEST_F(Finestre, CaratteriDiControlloTastoInsEVirgolaDelTastierino) {
    VXWRITE w;
    TestoDocumento* t = w.VisualWriter1();
    ctl<QToolButton>(&w, "CSCmdBtn13")->click();
    EXPECT_TRUE(t->caratteri_controllo());
    EXPECT_EQ(w.caratteri_controllo, 1);
    EXPECT_EQ(ctl<QToolButton>(&w, "CSCmdBtn13")->property("valore").toInt(), 0);
    ctl<QToolButton>(&w, "CSCmdBtn13")->click();
    EXPECT_FALSE(t->caratteri_controllo());
    EXPECT_EQ(w.caratteri_controllo, 0);
    // The keypad's decimal key types a comma.
    t->dai_fuoco();
    tasto(t, Qt::Key_Period, Qt::KeypadModifier, ".");
    EXPECT_EQ(t->documento()->toPlainText(), ",");
    // Alt with a letter is an access key: it types nothing.
    tasto(t, Qt::Key_A, Qt::AltModifier, "a");
    EXPECT_EQ(t->documento()->toPlainText(), ",");
    // A click on the blank lower part of the sheet, or beside it, leaves the
    // caret in the text: the typing goes on.
    w.show();
    t->seleziona(0, 0);
    for (const QPointF& scena : {QPointF(200, t->documento()->pageSize().height() * 0.8), QPointF(-20, 40)}) {
        t->centerOn(scena);
        const QPointF punto = t->mapFromScene(scena);
        QMouseEvent clic(QEvent::MouseButtonPress, punto, t->viewport()->mapToGlobal(punto), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t->viewport(), &clic);
        QMouseEvent rilascio(QEvent::MouseButtonRelease, punto, t->viewport()->mapToGlobal(punto),
                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(t->viewport(), &rilascio);
        tasto(t, Qt::Key_Z, Qt::NoModifier, "z");
    }
    EXPECT_EQ(t->documento()->toPlainText(), ",zz");
    t->documento()->setPlainText(",");
    // Insert switches to overwrite and back; the note survives "Nuovo testo".
    VXWRITE::stato_tasto_ins = 0;
    tasto(t, Qt::Key_Insert);
    EXPECT_TRUE(t->sovrascrittura());
    EXPECT_EQ(VXWRITE::stato_tasto_ins, 1);
    t->seleziona(0, 0);
    tasto(t, Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(t->documento()->toPlainText(), "x");
    u.risposte = {7};
    w.CSCmdBtn1_Click();
    EXPECT_EQ(VXWRITE::stato_tasto_ins, 1);
    tasto(t, Qt::Key_Insert);
    EXPECT_FALSE(t->sovrascrittura());
    EXPECT_EQ(VXWRITE::stato_tasto_ins, 0);
}

TEST_F(Finestre, IlMenuDelDocumento) {
    crea_menu_popup();
    VXWRITE w;
    TestoDocumento* t = w.VisualWriter1();
    // Every item of "Inserisci campo" inserts the field its merge fills.
    const std::pair<const char*, const char*> campi[] = {
        {"pop66a", "[Cognome nome]"}, {"pop66c", "[Indirizzo]"}, {"pop66d", "[Cap]"},
        {"pop66e", "[Città]"},        {"pop66f", "[Prov.]"},     {"pop66g", "[Telefono 1]"},
        {"pop66h", "[Telefono 2]"},   {"pop66i", "[Fax]"},       {"pop66l", "[Codice fiscale]"}};
    QStringList attesi;
    for (auto [chiave, testo] : campi) {
        esegui_voce_popup(chiave);
        attesi << QString::fromUtf8(testo);
    }
    EXPECT_EQ(testi_campi(*t->documento()), attesi);
    // "Seleziona tutto", then "Copia" and "Incolla" at the end keep the fields.
    esegui_voce_popup("pop6g");
    EXPECT_EQ(t->lunghezza_selezione(), t->documento()->characterCount() - 1);
    esegui_voce_popup("pop6e");
    QTextCursor c = t->cursore();
    c.movePosition(QTextCursor::End);
    t->imposta_cursore(c);
    esegui_voce_popup("pop6f");
    EXPECT_EQ(testi_campi(*t->documento()), attesi + attesi);
    EXPECT_EQ(int(campi_documento(*t->documento()).size()), 18); // each its own field
    // On an empty document "Seleziona tutto" selects nothing.
    u.risposte = {7};
    w.CSCmdBtn1_Click();
    esegui_voce_popup("pop6g");
    EXPECT_EQ(t->lunghezza_selezione(), 0);
    // A right click in the text shows the menu where the mouse is.
    QMenu* m = menu_popup("PopMenu6");
    ASSERT_NE(m, nullptr);
    w.show();
    QMouseEvent destro(QEvent::MouseButtonPress, QPointF(200, 200),
                       t->viewport()->mapToGlobal(QPointF(200, 200)), Qt::RightButton, Qt::RightButton,
                       Qt::NoModifier);
    QApplication::sendEvent(t->viewport(), &destro);
    EXPECT_TRUE(m->isVisible());
    m->hide();
    // Elsewhere in the window it does not.
    QMouseEvent altrove(QEvent::MouseButtonPress, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)),
                        Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(ctl<QWidget>(&w, "Picture1"), &altrove);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(Finestre, InserisciTestoEImmagine) {
    VXWRITE w;
    TestoDocumento* t = w.VisualWriter1();
    QFile rtf(cartella_dati + "pezzo.Rtf");
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1\\ansi {\\b grassetto} fine}");
    rtf.close();
    QFile txt(cartella_dati + "pezzo.doc");
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("{\\rtf1 letto come testo}");
    txt.close();
    u.file_scelti = {cartella_dati + "pezzo.Rtf", cartella_dati + "pezzo.doc", cartella_dati + "manca.txt"};
    w.Inserisci_testo();
    w.Inserisci_testo();
    w.Inserisci_testo();
    EXPECT_EQ(t->documento()->toPlainText(), "grassetto fine{\\rtf1 letto come testo}");
    EXPECT_EQ(u.testi(),
              QStringList{"Non è possibile inserire il file: " + cartella_dati + "manca.txt (non esiste)"});
    // Pictures: BMP, GIF, TIFF; a file that is no picture, or a cancel, changes nothing silently.
    int immagini = 0;
    for (const char* formato : {"BMP", "GIF", "TIFF"}) {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString f = cartella_dati + "figura." + QString(formato).toLower();
        if (QString(formato) == "GIF") {
            // Qt writes no GIF: a one-pixel one by hand.
            QFile g(f);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(QByteArray::fromHex(
                "47494638396101000100800000ff000000000021f90401000000002c0000000001000100000202"
                "4401003b"));
        } else {
            ASSERT_TRUE(img.save(f, formato)) << formato;
        }
        u.file_scelti = {f};
        w.vxwrite_inserisci_immagine();
        ++immagini;
        EXPECT_EQ(t->documento()->toPlainText().count(QChar::ObjectReplacementCharacter), immagini)
            << formato;
    }
    u.messaggi.clear();
    u.file_scelti = {cartella_dati + "pezzo.doc", QString()};
    w.vxwrite_inserisci_immagine();
    w.vxwrite_inserisci_immagine();
    EXPECT_EQ(t->documento()->toPlainText().count(QChar::ObjectReplacementCharacter), immagini);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Finestre, ColoriETrovaSostituisci) {
    VXWRITE w;
    TestoDocumento* t = w.VisualWriter1();
    scrivi(*t->documento(), "uno due uno");
    t->seleziona(0, 3);
    u.su_modale = [](QDialog& d) {
        auto* c = qobject_cast<QColorDialog*>(&d);
        if (!c) return int(QDialog::Rejected);
        c->setCurrentColor(Qt::red);
        return int(QDialog::Accepted);
    };
    w.CSCmdBtn11_Click();
    QTextCursor c(t->documento());
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red));
    u.su_modale = [](QDialog&) { return int(QDialog::Rejected); }; // a cancel changes nothing
    t->seleziona(4, 3);
    w.CSCmdBtn12_Click();
    c.setPosition(5);
    EXPECT_FALSE(c.charFormat().hasProperty(QTextFormat::BackgroundBrush));
    // "Sostituisci": every "uno" becomes "tre".
    u.su_modale = [](QDialog& d) {
        d.findChild<QLineEdit*>("trovaTesto")->setText("uno");
        d.findChild<QLineEdit*>("sostituisciTesto")->setText("tre");
        d.findChild<QPushButton*>("sostituisciTuttoPulsante")->click();
        return int(QDialog::Accepted);
    };
    w.cerca(2);
    EXPECT_EQ(t->documento()->toPlainText(), "tre due tre");
    EXPECT_EQ(u.testi().last(), "Sostituzioni effettuate: 2");
    // "Trova" selects the next occurrence.
    t->seleziona(0, 0);
    u.su_modale = [](QDialog& d) {
        d.findChild<QLineEdit*>("trovaTesto")->setText("due");
        d.findChild<QPushButton*>("trovaPulsante")->click();
        return int(QDialog::Accepted);
    };
    w.cerca(1);
    EXPECT_EQ(t->inizio_selezione(), 4);
    EXPECT_EQ(t->lunghezza_selezione(), 3);
}

// Every control of the search dialog has a letter of its own.
TEST_F(Finestre, TrovaSostituisciUnaLetteraPerControllo) {
    VXWRITE w;
    QStringList lettere;
    u.su_modale = [&](QDialog& d) {
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            lettere << QKeySequence::mnemonic(b->text()).toString();
        return int(QDialog::Rejected);
    };
    w.cerca(2);
    ASSERT_EQ(lettere.size(), 6);
    EXPECT_EQ(QSet<QString>(lettere.begin(), lettere.end()).size(), lettere.size())
        << lettere.join(" ").toStdString();
    EXPECT_FALSE(lettere.contains(QString()));
}

TEST_F(Finestre, IlFormatoPagina) {
    struct CasoPagina {
        PaginaDocumento record;
        const char *larghezza, *altezza, *scelta;
    } casi[] = {// The stored position wins over the stored size.
                {{1440, 1440, 1440, 1440, 15840, 12240, 0}, "21,00", "29,69", "A4"},
                {{1440, 1440, 1440, 1440, 15840, 12240, 5}, "21,59", "27,94", "Personalizzato"}};
    for (const CasoPagina& c : casi) {
        pagina_documento = c.record;
        frmPageDlg d;
        EXPECT_EQ(d.windowTitle(), "Formato pagina");
        EXPECT_EQ(ctl<QLineEdit>(&d, "txtPaperWidth")->text(), c.larghezza);
        EXPECT_EQ(ctl<QLineEdit>(&d, "txtPaperHeight")->text(), c.altezza);
        EXPECT_EQ(ctl<QComboBox>(&d, "cboPaperSize")->currentText(), c.scelta);
        EXPECT_EQ(ctl<QLineEdit>(&d, "txtLeftMargin")->text(), "2,54");
    }
    frmPageDlg d;
    auto* carta = ctl<QComboBox>(&d, "cboPaperSize");
    carta->setCurrentText("Lettera");
    EXPECT_EQ(ctl<QLineEdit>(&d, "txtPaperWidth")->text(), "21,59");
    EXPECT_EQ(ctl<QLineEdit>(&d, "txtPaperHeight")->text(), "27,94");
    // Typed 21 by 29,7 and leaving the box: "A4"; 21 by 30: "Personalizzato".
    ctl<QLineEdit>(&d, "txtPaperWidth")->setText("21");
    ctl<QLineEdit>(&d, "txtPaperHeight")->setText("30");
    QFocusEvent via(QEvent::FocusOut);
    QApplication::sendEvent(ctl<QLineEdit>(&d, "txtPaperHeight"), &via);
    EXPECT_EQ(carta->currentText(), "Personalizzato");
    ctl<QLineEdit>(&d, "txtPaperHeight")->setText("29,7");
    QApplication::sendEvent(ctl<QLineEdit>(&d, "txtPaperHeight"), &via);
    EXPECT_EQ(carta->currentText(), "A4");
    // An empty margin disables "OK".
    auto* ok = ctl<QPushButton>(&d, "btnOK");
    EXPECT_TRUE(ok->isEnabled());
    ctl<QLineEdit>(&d, "txtTopMargin")->clear();
    EXPECT_FALSE(ok->isEnabled());
    ctl<QLineEdit>(&d, "txtTopMargin")->setText("2");
    ctl<QLineEdit>(&d, "txtLeftMargin")->setText("2,5");
    ok->click();
    EXPECT_EQ(pagina_documento, (PaginaDocumento{1418, 1134, 1440, 1440, 16834, 11907, 0}));
    // "&Annulla" leaves the record as it was.
    frmPageDlg e;
    ctl<QLineEdit>(&e, "txtLeftMargin")->setText("5");
    ctl<QPushButton>(&e, "btnCancel")->click();
    EXPECT_EQ(pagina_documento.margine_sinistro, 1418);
    pagina_documento = PaginaDocumento{};
}

// The page dialog's boxes take centimetres as they are typed: digits and one
// decimal comma or point, two decimals at most. Anything else is refused at
// the key with a beep, the box keeps what it held and the focus, and "OK"
// stays as the measures make it.
TEST_F(Finestre, IlFormatoPaginaPrendeSoloMisure) {
    pagina_documento = PaginaDocumento{};
    frmPageDlg d;
    d.show();
    QApplication::setActiveWindow(&d);
    auto* ok = ctl<QPushButton>(&d, "btnOK");
    struct CasoMisura {
        const char *digitato, *testo;
        bool beep;
    } casi[] = {{"2,5", "2,5", false},   {"2.5", "2.5", false}, {"abc", "", true}, {"2a,b5", "2,5", true},
                {"1,2,3", "1,23", true}, {"123", "12", true},   {"-1", "1", true}, {"2,555", "2,55", true},
                {"2 5", "25", true},     {"0", "0", false}};
    for (const char* nome : {"txtLeftMargin", "txtTopMargin", "txtRightMargin", "txtBottomMargin",
                             "txtPaperHeight", "txtPaperWidth"}) {
        auto* campo = ctl<QLineEdit>(&d, nome);
        campo->setFocus();
        QApplication::processEvents();
        const QString prima = campo->text();
        for (const CasoMisura& c : casi) {
            SCOPED_TRACE(std::string(nome) + " " + c.digitato);
            campo->clear();
            const int beep = u.beep_suonati;
            QTest::keyClicks(campo, c.digitato);
            EXPECT_EQ(campo->text().toStdString(), c.testo);
            EXPECT_EQ(u.beep_suonati > beep, c.beep);
            EXPECT_EQ(QApplication::focusWidget(), campo);
        }
        campo->setText(prima);
        EXPECT_TRUE(ok->isEnabled());
    }
    EXPECT_TRUE(u.messaggi.empty());
    // What was typed is what "OK" stores.
    auto* sinistro = ctl<QLineEdit>(&d, "txtLeftMargin");
    sinistro->clear();
    QTest::keyClicks(sinistro, "2.5");
    ok->click();
    EXPECT_EQ(pagina_documento.margine_sinistro, 1418);
    pagina_documento = PaginaDocumento{};
}

TEST_F(Finestre, FormatoFoglioDalMenuApplicaLaPagina) {
    VXWRITE w;
    u.su_modale = [](QDialog& d) {
        d.findChild<QComboBox*>("cboPaperSize")->setCurrentText("A5");
        d.findChild<QPushButton*>("btnOK")->click();
        return d.result();
    };
    w.vxwrite_dialog1();
    EXPECT_EQ(u.modali, QStringList{"frmPageDlg"});
    EXPECT_EQ(w.VisualWriter1()->pagina().larghezza, 8420); // 14,85 cm as shown
    EXPECT_EQ(pagina_documento.formato, 1);
    pagina_documento = PaginaDocumento{};
}

TEST_F(Finestre, LAnteprimaDueAllaVolta) {
    VXWRITE w;
    struct CasoAnteprima {
        int pagine, massimo;
    } casi[] = {{1, 0}, {5, 2}};
    for (const CasoAnteprima& c : casi) {
        SCOPED_TRACE(c.pagine);
        w.VisualWriter1()->documento()->clear();
        riempi_pagine(*w.VisualWriter1()->documento(), c.pagine);
        const int zoom = w.VisualWriter1()->zoom();
        // The place scrolled to comes back with the zoom.
        w.show();
        QScrollBar* verticale = w.VisualWriter1()->verticalScrollBar();
        verticale->setValue(verticale->maximum() / 2);
        const int scorrimento = verticale->value();
        EXPECT_GT(scorrimento, 0);
        {
            WRITE1 a(&w);
            EXPECT_EQ(a.windowTitle(), "Anteprima");
            auto* spin = ctl<QSpinBox>(&a, "Spin");
            EXPECT_EQ(spin->minimum(), 0);
            EXPECT_EQ(spin->maximum(), c.massimo);
            EXPECT_EQ(ctl<QLabel>(&a, "Label1")->text(), "Pagina  1 - 2");
            EXPECT_EQ(ctl<AreaPagina>(&a, "Picture2")->ha_pagina(), c.pagine >= 2);
            EXPECT_NE(w.VisualWriter1()->zoom(), zoom); // a page fits an area
            spin->setValue(c.massimo);
            EXPECT_EQ(ctl<AreaPagina>(&a, "Picture1")->indice(), 2 * c.massimo);
            EXPECT_TRUE(ctl<AreaPagina>(&a, "Picture1")->ha_pagina());
            EXPECT_FALSE(ctl<AreaPagina>(&a, "Picture2")->ha_pagina());
            ctl<QPushButton>(&a, "Cancel")->click();
            EXPECT_EQ(w.VisualWriter1()->zoom(), zoom);
            EXPECT_EQ(verticale->value(), scorrimento);
        }
    }
}

TEST_F(Finestre, InserisciTabella) {
    VXWRITE w;
    {
        Write4 d(w.VisualWriter1());
        EXPECT_EQ(d.windowTitle(), "Inserisci tabella");
        EXPECT_EQ(ctl<QComboBox>(&d, "combo1")->count(), 99);
        EXPECT_EQ(ctl<QComboBox>(&d, "combo2")->count(), 19);
        EXPECT_EQ(ctl<QComboBox>(&d, "combo1")->currentText(), "2");
        ctl<QComboBox>(&d, "combo1")->setCurrentText("3");
        ctl<QComboBox>(&d, "combo2")->setCurrentText("4");
        ctl<QPushButton>(&d, "command1")->click();
    }
    auto tabelle = [&] {
        std::set<QTextTable*> t;
        for (QTextBlock b = w.VisualWriter1()->documento()->begin(); b.isValid(); b = b.next())
            if (QTextTable* x = QTextCursor(b).currentTable()) t.insert(x);
        return t;
    };
    ASSERT_EQ(tabelle().size(), 1u);
    QTextTable* t = *tabelle().begin();
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(t->columns(), 4);
    {
        Write4 d(w.VisualWriter1());
        ctl<QPushButton>(&d, "Command2")->click();
    }
    EXPECT_EQ(tabelle().size(), 1u);
    // The border command switches the borders of the table at the caret.
    w.VisualWriter1()->imposta_cursore(t->cellAt(0, 0).firstCursorPosition());
    ctl<QToolButton>(&w, "CSCmdBtn16")->click();
    EXPECT_EQ(t->format().border(), 0);
    ctl<QToolButton>(&w, "CSCmdBtn16")->click();
    EXPECT_EQ(t->format().border(), 1);
}

// In a table Tab goes to the next cell and Shift+Tab to the previous one,
// each selecting the text of the cell it reaches; Tab in the last cell adds
// a row; no tab character lands in a cell. Outside a table Tab types one.
TEST_F(Finestre, TabDaCellaACella) {
    VXWRITE w;
    w.show();
    QApplication::setActiveWindow(&w);
    TestoDocumento* t = w.VisualWriter1();
    t->dai_fuoco();
    QApplication::processEvents();
    t->inserisci_tabella(2, 2);
    QTextTable* tabella = t->cursore().currentTable();
    ASSERT_NE(tabella, nullptr);
    const auto cella = [&](int r, int k) {
        QTextTableCell c = tabella->cellAt(r, k);
        QTextCursor x = c.firstCursorPosition();
        x.setPosition(c.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return x.selectedText();
    };
    for (const char* testo : {"a", "b", "c", "d", "e"}) {
        if (*testo != 'a') QTest::keyClick(t, Qt::Key_Tab);
        QTest::keyClicks(t, testo);
    }
    ASSERT_EQ(tabella->rows(), 3);
    EXPECT_EQ(cella(0, 0), "a");
    EXPECT_EQ(cella(1, 1), "d");
    EXPECT_EQ(cella(2, 0), "e");
    EXPECT_FALSE(t->documento()->toPlainText().contains('\t'));
    // Back one cell, across the row's start: "d" selected, typing replaces it.
    QTest::keyClick(t, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(t->cursore().selectedText(), "d");
    QTest::keyClicks(t, "D");
    EXPECT_EQ(cella(1, 1), "D");
    // A merged cell is one stop.
    tabella->mergeCells(0, 0, 1, 2);
    t->imposta_cursore(tabella->cellAt(1, 0).firstCursorPosition());
    QTest::keyClick(t, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(tabella->cellAt(t->cursore()).row(), 0);
    // Shift+Tab in the first cell goes nowhere and types nothing.
    QTest::keyClick(t, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(tabella->cellAt(t->cursore()).row(), 0);
    EXPECT_FALSE(t->documento()->toPlainText().contains('\t'));
    EXPECT_EQ(tabella->rows(), 3);
    // After the table Tab is a tab character again.
    t->imposta_cursore(QTextCursor(t->documento()->lastBlock()));
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_TRUE(t->documento()->lastBlock().text().contains('\t'));
    EXPECT_EQ(QApplication::focusWidget(), t);
}

// A font typed in the formatting bar applies only whole, on Return (or a
// choice from the list), and only when the system has it; while it is typed
// the focus stays in the box and nothing lands in the letter. A size the
// same. What cannot be applied is refused with its reason, and the box shows
// again what the text holds, selected.
TEST_F(Finestre, IlCarattereSiApplicaIntero) {
    VXWRITE w;
    w.show();
    QApplication::setActiveWindow(&w);
    TestoDocumento* t = w.VisualWriter1();
    scrivi(*t->documento(), "lettera");
    t->seleziona(0, 7);
    auto* carattere = ctl<QFontComboBox>(&w, "carattereCombo");
    auto* dimensione = ctl<QComboBox>(&w, "dimensioneCombo");
    const int voci = carattere->count();
    const auto formato = [&] {
        QTextCursor c(t->documento());
        c.setPosition(3);
        return c.charFormat();
    };
    const QString iniziale = carattere->currentText();
    struct CasoCasella {
        QComboBox* box;
        const char* digitato;
        const char* applicato; // nullptr: refused
        const char* motivo;
    } casi[] = {{carattere, "liberation mono", "Liberation Mono", nullptr},
                {carattere, "Nessun carattere", nullptr, "Carattere non disponibile: Nessun carattere"},
                {dimensione, "14", "14", nullptr},
                {dimensione, "10,5", "10.5", nullptr},
                {dimensione, "0", nullptr, "Dimensione del carattere non valida: 0"}};
    for (const CasoCasella& c : casi) {
        SCOPED_TRACE(c.digitato);
        const QTextCharFormat prima = formato();
        const QString mostrato = c.box->currentText();
        QLineEdit* riga = c.box->lineEdit();
        c.box->setFocus();
        QApplication::processEvents();
        riga->selectAll();
        u.messaggi.clear();
        QTest::keyClicks(c.box, c.digitato); // as fast as keys come
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(formato(), prima);
        QTest::keyClick(c.box, Qt::Key_Return);
        EXPECT_EQ(t->documento()->toPlainText(), "lettera");
        if (c.applicato) {
            EXPECT_TRUE(u.messaggi.empty());
            if (c.box == carattere)
                EXPECT_EQ(formato().fontFamilies().toStringList(), QStringList{c.applicato});
            else
                EXPECT_EQ(formato().fontPointSize(), QString(c.applicato).toDouble());
            EXPECT_EQ(QApplication::focusWidget(), t);
        } else {
            EXPECT_EQ(u.testi(), QStringList{c.motivo});
            EXPECT_EQ(formato(), prima);
            EXPECT_EQ(c.box->currentText(), mostrato);
            EXPECT_EQ(riga->selectedText(), mostrato);
            EXPECT_EQ(QApplication::focusWidget(), c.box);
        }
        t->seleziona(0, 7);
    }
    EXPECT_EQ(carattere->count(), voci); // nothing typed joins the list
    EXPECT_NE(iniziale, "Liberation Mono");
    // A name typed and left without Return is dropped: the box shows the text's font.
    carattere->setFocus();
    QApplication::processEvents();
    carattere->lineEdit()->selectAll();
    QTest::keyClicks(carattere, "DejaVu");
    t->dai_fuoco();
    QApplication::processEvents();
    EXPECT_EQ(carattere->currentText(), "Liberation Mono");
    EXPECT_EQ(formato().fontFamilies().toStringList(), QStringList{"Liberation Mono"});
    // A choice from the list applies at once.
    t->seleziona(0, 7);
    const int serif = carattere->findText("Liberation Serif");
    ASSERT_GE(serif, 0);
    carattere->setCurrentIndex(serif);
    emit carattere->textActivated("Liberation Serif");
    EXPECT_EQ(formato().fontFamilies().toStringList(), QStringList{"Liberation Serif"});
}

// The close button of the word processor's frame asks about the changed
// text at each click, also a click right after a question left with Esc, the
// pointer not moved since (the question took the pointer off the frame).
TEST_F(Finestre, LaCroceDellaCorniceChiedeAncoraDopoEsc) {
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    imposta_area_finestre(&area);
    auto* w = new VXWRITE;
    QPointer<VXWRITE> guardia = w;
    QMdiSubWindow* cornice = mostra_finestra_funzione(w);
    ASSERT_NE(cornice, nullptr);
    QApplication::processEvents();
    scrivi(*w->VisualWriter1()->documento(), "Da salvare");
    QStyleOptionTitleBar o;
    o.initFrom(cornice);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = cornice->windowFlags();
    o.titleBarState = int(cornice->windowState());
    o.rect = QRect(0, 0, cornice->width(),
                   cornice->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, cornice) + 4);
    const QPoint croce =
        cornice->style()
            ->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, cornice)
            .center();
    const auto domande = [&] {
        return std::count_if(u.messaggi.begin(), u.messaggi.end(), [](const auto& m) {
            return m.testo == "Il testo è stato variato.\n\rVuoi salvare?";
        });
    };
    u.risposte = {0}; // Esc
    QTest::mouseClick(cornice, Qt::LeftButton, {}, croce);
    EXPECT_EQ(domande(), 1);
    ASSERT_FALSE(guardia.isNull());
    QEvent via(QEvent::Leave);
    QApplication::sendEvent(cornice, &via);
    u.risposte = {7}; // NO
    QTest::mouseClick(cornice, Qt::LeftButton, {}, croce);
    EXPECT_EQ(domande(), 2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardia.isNull());
    imposta_area_finestre(nullptr);
}

// A right click in the word processor opens the document's menu in the text
// and nothing elsewhere: its lists and boxes keep no menu of the toolkit's.
TEST_F(Finestre, UnClicDestroFuoriDalTestoNonApreNulla) {
    VXWRITE w;
    w.show();
    QApplication::setActiveWindow(&w);
    int campi = 0;
    for (QLineEdit* campo : w.findChildren<QLineEdit*>()) {
        if (w.VisualWriter1()->isAncestorOf(campo)) continue;
        ++campi;
        SCOPED_TRACE(campo->objectName().toStdString() + " in " +
                     (campo->parentWidget() ? campo->parentWidget()->objectName().toStdString() : ""));
        // A menu that opens all the same is seen and closed at once.
        bool menu = false;
        QTimer::singleShot(0, [&menu] {
            if (QWidget* p = QApplication::activePopupWidget()) {
                menu = true;
                p->close();
            }
        });
        QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(2, 2), campo->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(campo, &clic);
        QApplication::processEvents();
        EXPECT_FALSE(menu);
        EXPECT_EQ(campo_con_menu_modifica(campo), nullptr);
    }
    EXPECT_GE(campi, 2); // the person's list and the font's
}

class Verbali : public OfficeTest {
protected:
    Verbali() { flag_verbale = 0; }
    ~Verbali() override {
        flag_verbale = 0;
        percorso_verbale.clear();
    }
    void minuta(const QString& nome, const QString& testo) {
        QTextDocument d;
        scrivi(d, testo);
        QFile f(cartella_minute() + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file_nativo(d, pagina_a4()));
    }
};

TEST_F(Verbali, ElencaIVerbaliEApreQuelloScelto) {
    minuta("Zeta.ver", "Verbale zeta");
    minuta("alfa.VER", "Verbale alfa");
    minuta("Beta.ver", "Verbale beta");
    minuta("Beta-2.ver", "Verbale beta 2"); // by its file name it would come first
    minuta("nota.txt", "non un verbale");
    VERB v;
    EXPECT_EQ(v.windowTitle(), "Verbali");
    auto* lista = ctl<QListWidget>(&v, "List1");
    QStringList nomi;
    for (int i = 0; i < lista->count(); ++i)
        nomi << lista->item(i)->text();
    EXPECT_EQ(nomi, (QStringList{"alfa", "Beta", "Beta-2", "Zeta"}));
    EXPECT_TRUE(ctl<QListWidget>(&v, "File1")->isHidden());
    // "OK" with nothing chosen changes nothing.
    ctl<QPushButton>(&v, "command1")->click();
    EXPECT_EQ(flag_verbale, 0);
    EXPECT_EQ(VXWRITE::aperto(), nullptr);
    // The chosen minute opens in the word processor, opened for it.
    lista->setCurrentRow(0);
    ctl<QPushButton>(&v, "command1")->click();
    VXWRITE* w = VXWRITE::aperto();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->VisualWriter1()->documento()->toPlainText(), "Verbale alfa");
    EXPECT_EQ(percorso_documento, cartella_minute() + "alfa.VER");
    EXPECT_EQ(flag_verbale, 0);
    // A minute saved meanwhile is listed when the window is active again.
    minuta("Gamma.ver", "Verbale gamma");
    QEvent attiva(QEvent::WindowActivate);
    QApplication::sendEvent(&v, &attiva);
    EXPECT_EQ(lista->count(), 5);
    EXPECT_EQ(lista->item(3)->text(), "Gamma");
    // An open document with changes is asked about first.
    scrivi(*w->VisualWriter1()->documento(), " cambiato");
    lista->setCurrentRow(1);
    u.risposte = {7};
    ctl<QPushButton>(&v, "command1")->click();
    EXPECT_EQ(u.messaggi.back().testo, "Il testo è stato variato.\n\rVuoi salvare?");
    EXPECT_EQ(w->VisualWriter1()->documento()->toPlainText(), "Verbale beta");
    delete w;
}

// A minute opened while the word processor shows another document far down
// shows its own first page, where its caret is.
TEST_F(Verbali, UnVerbaleApertoMostraLaSuaPrimaPagina) {
    QStringList punti;
    for (int i = 1; i <= 300; ++i)
        punti << "Punto " + QString::number(i) + " all'ordine del giorno";
    minuta("Lungo.ver", punti.join('\n'));
    minuta("Secondo.ver", punti.join('\n'));
    VERB v;
    auto* lista = ctl<QListWidget>(&v, "List1");
    lista->setCurrentRow(0);
    ctl<QPushButton>(&v, "command1")->click();
    VXWRITE* w = VXWRITE::aperto();
    ASSERT_NE(w, nullptr);
    w->resize(800, 600);
    w->show();
    QApplication::processEvents();
    TestoDocumento* testo = w->VisualWriter1();
    ASSERT_GE(testo->numero_pagine(), 3);
    QScrollBar* barra = testo->verticalScrollBar();
    barra->setValue(barra->maximum());
    ASSERT_GT(barra->value(), barra->minimum());
    for (int riga : {1, 0}) { // another minute, then the same one again
        SCOPED_TRACE(riga);
        barra->setValue(barra->maximum());
        lista->setCurrentRow(riga);
        ctl<QPushButton>(&v, "command1")->click();
        QApplication::processEvents();
        EXPECT_EQ(barra->value(), barra->minimum());
        EXPECT_EQ(testo->cursore().position(), 0);
        const QRect caret = testo->mapFromScene(QRectF(0, 0, 1, 1)).boundingRect();
        EXPECT_TRUE(testo->viewport()->rect().intersects(caret));
    }
    delete w;
}

TEST_F(Verbali, LUscitaSiFermaAUnDocumentoNonLasciato) {
    QMdiArea area;
    imposta_area_finestre(&area);
    auto* w = new VXWRITE;
    mostra_finestra_funzione(w);
    QPointer<VXWRITE> guardia = w;
    scrivi(*w->VisualWriter1()->documento(), "Da salvare");
    // "SI", then the save dialog cancelled: the word processor stays, the exit stops.
    u.risposte = {6};
    u.file_scelti = {QString()};
    EXPECT_FALSE(chiudi_tutte_le_finestre());
    EXPECT_FALSE(guardia.isNull());
    // "NO": it closes.
    u.risposte = {7};
    EXPECT_TRUE(chiudi_tutte_le_finestre());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardia.isNull());
    imposta_area_finestre(nullptr);
}

} // namespace
