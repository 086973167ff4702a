#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QValidator>
#include <QWidget>
#include <gtest/gtest.h>

#include "campo_data.h"
#include "campo_importo.h"
#include "contesto.h"
#include "finestre_prova.h"
#include "ingresso_campo.h"
#include "popup.h"
#include "utente.h"

namespace {

// A data-entry window with two date fields and an amount field, shown and active.
struct Finestra {
    QWidget w;
    campo_data* a;
    campo_data* b;
    campo_importo* importo;
    Finestra() {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(a = new campo_data);
        l->addWidget(b = new campo_data);
        l->addWidget(importo = new campo_importo);
        a->setObjectName("text1");
        b->setObjectName("text2");
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
};

class CampoData : public ::testing::Test {
protected:
    void SetUp() override {
        maschera_data = "__/__/2011";
        data_oggi = "15/06/2011";
        inizio_gestione = "20110101";
        fine_gestione = "20111231";
    }
    UtenteDiProva u;
};

void entra(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

TEST_F(CampoData, EntrandoSiPrecompilaLAnno) {
    Finestra f;
    // The first field has the focus as the window opens: it is entered too.
    EXPECT_EQ(f.a->testo(), "__/__/2011");
    EXPECT_EQ(f.b->testo(), "__/__/____");
    entra(f.b);
    EXPECT_EQ(f.b->testo(), "__/__/2011");
    EXPECT_EQ(f.b->cursorPosition(), 0);

    // A field that already holds a date keeps it.
    f.a->setText("12/05/2011");
    entra(f.a);
    EXPECT_EQ(f.a->testo(), "12/05/2011");
}

TEST_F(CampoData, VuotoOIntoccatoDiventaOggi) {
    Finestra f;
    entra(f.a);
    entra(f.b); // leaves a untouched
    QApplication::processEvents();
    EXPECT_EQ(f.a->testo(), "15/06/2011");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_TRUE(f.b->hasFocus());

    f.a->setText("");
    EXPECT_TRUE(f.a->verifica());
    EXPECT_EQ(f.a->testo(), "15/06/2011");
}

TEST_F(CampoData, DataErrataRiportaIlFuoco) {
    Finestra f;
    int rifiuti = 0;
    QObject::connect(f.a, &campo_data::data_rifiutata, [&] { ++rifiuti; });
    entra(f.a);
    f.a->setText("31/04/2011");
    entra(f.b);
    QApplication::processEvents();
    ASSERT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    EXPECT_TRUE(f.a->hasFocus());
    EXPECT_EQ(rifiuti, 1);
    EXPECT_EQ(f.a->testo(), "31/04/2011");
    // The field the user had moved to is left as it was, not turned into today.
    EXPECT_EQ(f.b->testo(), "__/__/____");
}

TEST_F(CampoData, DataBuonaLasciaAndare) {
    Finestra f;
    entra(f.a);
    f.a->setText("29/02/2012");
    entra(f.b);
    QApplication::processEvents();
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_TRUE(f.b->hasFocus());
    EXPECT_EQ(f.a->testo(), "29/02/2012");
}

TEST_F(CampoData, PeriodoDiGestioneSoloSeRichiesto) {
    Finestra f;
    f.a->setText("05/01/2012");
    EXPECT_TRUE(f.a->verifica());
    EXPECT_TRUE(u.messaggi.empty());

    f.a->imposta_controllo_gestione(true);
    EXPECT_FALSE(f.a->verifica());
    EXPECT_EQ(u.testi(),
              QStringList{"La data inserita non è compresa nel periodo di gestione del condominio"});
    f.a->setText("31/12/2011");
    EXPECT_TRUE(f.a->verifica());
    EXPECT_EQ(f.a->aaaammgg(), "20111231");
}

TEST_F(CampoData, CambiareProgrammaNonEUscireDalCampo) {
    Finestra f;
    entra(f.a);
    f.a->setText("31/04/2011");
    QFocusEvent via(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.a, &via);
    QApplication::processEvents();
    EXPECT_TRUE(u.messaggi.empty());
}

// Entering a date field selects what it holds, so that a date typed at once
// replaces it: a click no longer leaves the cursor in a full mask, and a
// prefill gives up its day and month while keeping the year.
TEST_F(CampoData, EntrandoSiSelezionaIlTesto) {
    Finestra f;
    f.b->setText("01/01/2011");
    QTest::mouseClick(f.b, Qt::LeftButton, {}, f.b->rect().center());
    QApplication::processEvents();
    ASSERT_TRUE(f.b->hasFocus());
    EXPECT_EQ(f.b->selectedText(), "01/01/2011");
    QTest::keyClicks(f.b, "15032011");
    EXPECT_EQ(f.b->testo(), "15/03/2011");

    // By Shift+Tab onto the first field, which became today's date when left.
    QTest::keyClick(f.b, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_TRUE(f.a->hasFocus());
    EXPECT_EQ(f.a->selectedText(), "15/06/2011");
    QTest::keyClicks(f.a, "02042011");
    EXPECT_EQ(f.a->testo(), "02/04/2011");

    // An empty field: the prefill's year stays.
    f.b->clear();
    entra(f.b);
    EXPECT_EQ(f.b->selectedText(), "__/__/");
    QTest::keyClicks(f.b, "0305");
    EXPECT_EQ(f.b->testo(), "03/05/2011");

    // Back from a message box the cursor is where the user left it.
    f.b->setCursorPosition(3);
    QFocusEvent via(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.b, &via);
    QFocusEvent ritorno(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.b, &ritorno);
    EXPECT_FALSE(f.b->hasSelectedText());
    EXPECT_EQ(f.b->cursorPosition(), 3);
}

// A click in a date field that already has the focus puts the cursor where
// it lands: in a date that holds digits, digits typed with the cursor past
// the mask's last place are refused with a beep, never dropped unnoticed;
// in an empty one (the prefill) they go to the day.
TEST_F(CampoData, UnClicNelCampoGiaAttivoNonPerdeLeCifre) {
    Finestra f;
    auto clic_in_fondo = [](campo_data* c) {
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 3, c->height() / 2));
    };
    // Refused, then mended after a click at the end.
    entra(f.a);
    QTest::keyClicks(f.a, "32132011");
    entra(f.b);
    QApplication::processEvents();
    ASSERT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    ASSERT_TRUE(f.a->hasFocus());
    clic_in_fondo(f.a);
    EXPECT_FALSE(f.a->hasSelectedText());
    const int beep = u.beep_suonati;
    QTest::keyClicks(f.a, "15062011");
    EXPECT_EQ(f.a->testo(), "32/13/2011");
    EXPECT_EQ(u.beep_suonati - beep, 8);
    QTest::mouseClick(f.a, Qt::LeftButton, {}, QPoint(1, f.a->height() / 2));
    QTest::keyClicks(f.a, "15062011");
    EXPECT_EQ(f.a->testo(), "15/06/2011");
    QTest::keyClicks(f.a, "7");
    EXPECT_EQ(f.a->testo(), "15/06/2011");
    EXPECT_EQ(u.beep_suonati - beep, 9);
    entra(f.b);
    QApplication::processEvents();
    EXPECT_EQ(u.messaggi.size(), 1u);

    // The prefill: the year stays unless typed over.
    struct CasoClic {
        const char* cifre;
        const char* atteso;
    } casi[] = {{"1506", "15/06/2011"}, {"15062012", "15/06/2012"}};
    for (const CasoClic& c : casi) {
        entra(f.a);
        f.b->clear();
        entra(f.b);
        ASSERT_EQ(f.b->testo(), "__/__/2011");
        clic_in_fondo(f.b);
        QTest::keyClicks(f.b, c.cifre);
        EXPECT_EQ(f.b->testo(), c.atteso) << c.cifre;
    }
    // A click inside the date types there.
    QTest::mouseClick(f.b, Qt::LeftButton, {}, QPoint(1, f.b->height() / 2));
    ASSERT_EQ(f.b->cursorPosition(), 0);
    QTest::keyClicks(f.b, "2");
    EXPECT_EQ(f.b->testo(), "25/06/2012");
}

// A window's own date field that is not campo_data: a masked line edit
// whose window prefills it on entering, as the windows' date rules do.
class PrefillDellaFinestra : public QObject {
public:
    PrefillDellaFinestra(QLineEdit* campo, bool anno) : QObject(campo), anno_(anno) {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && !fuoco_da_altra_finestra(static_cast<QFocusEvent*>(e)))
            prepara_data_all_ingresso(static_cast<QLineEdit*>(o), anno_);
        return false;
    }

private:
    bool anno_;
};

// Every way of typing into a date field keeps what is typed: over a date
// entered again (typed over whole, it starts from the prefill with the
// current year, as an empty field does), after a click anywhere in it (from
// the day in an empty one, where the click fell in one that holds digits),
// by pasting. Both kinds of date field, the keys sent at once after the click.
TEST_F(CampoData, DigitareSopraUnaDataODopoUnClicTieneCiòCheSiDigita) {
    enum Come { Tab, ClicEntrando, ClicDentro };
    struct Caso {
        const char* nome;
        const char* contenuto; // the field's text before it is entered
        bool anno;             // the field prefills the year
        Come come;
        int posto; // where a click lands, as a cursor position
        const char*
            azione; // keys; "incolla:" Ctrl+V, "menu:" the edit menu's "Incolla", "canc:" Delete first
        const char* atteso;
    } casi[] = {
        {"vuoto", "", true, Tab, 0, "3101", "31/01/2011"},
        {"passaggio con Tab", "01/02/2009", true, Tab, 0, "", "01/02/2009"},
        {"sopra una data", "01/02/2009", true, Tab, 0, "3101", "31/01/2011"},
        {"sopra una data, anno digitato", "01/02/2009", true, Tab, 0, "31012010", "31/01/2010"},
        {"sopra una data, senza anno", "01/02/2009", false, Tab, 0, "3101", "31/01/____"},
        {"cancellata poi digitata", "01/02/2009", true, Tab, 0, "canc:3101", "31/01/2011"},
        {"clic che entra", "01/02/2009", true, ClicEntrando, 7, "3101", "31/01/2011"},
        {"clic che entra nel vuoto", "", true, ClicEntrando, 8, "1503", "15/03/2011"},
        {"clic sull'anno del vuoto", "", true, ClicDentro, 8, "1503", "15/03/2011"},
        {"clic sul mese del vuoto", "", true, ClicDentro, 4, "15032012", "15/03/2012"},
        {"clic in fondo al vuoto", "", true, ClicDentro, 10, "1503", "15/03/2011"},
        {"clic sul mese di una data", "01/02/2009", true, ClicDentro, 3, "04", "01/04/2009"},
        {"clic dopo un buco", "15/__/2011", true, ClicDentro, 8, "03", "15/__/2003"},
        {"incolla sopra una data", "01/02/2009", true, Tab, 0, "incolla:3101", "31/01/2011"},
        {"incolla dal menu", "01/02/2009", true, Tab, 0, "menu:3101", "31/01/2011"},
        {"incolla una data intera", "01/02/2009", true, Tab, 0, "menu:28/02/2010", "28/02/2010"},
    };
    for (bool mascherata : {false, true})
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + (mascherata ? " (line edit mascherata)" : " (campo_data)"));
            QWidget w;
            auto* l = new QVBoxLayout(&w);
            auto* altro = new QLineEdit;
            l->addWidget(altro);
            QLineEdit* campo = nullptr;
            if (mascherata) {
                campo = new QLineEdit;
                campo->setInputMask("99/99/9999;_");
                new PrefillDellaFinestra(campo, c.anno);
            } else {
                auto* d = new campo_data;
                d->imposta_anno_all_ingresso(c.anno);
                d->imposta_verifica_in_uscita(false);
                campo = d;
            }
            l->addWidget(campo);
            campo->setText(c.contenuto);
            w.show();
            QApplication::setActiveWindow(&w);
            seleziona_date_all_ingresso(&w);
            altro->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();

            auto punto = [&] { return finestre_prova::punto_del_posto(campo, c.posto); };
            if (c.come == ClicEntrando) {
                // Nothing runs between the click and the keys, as with a fast typist.
                QTest::mouseClick(campo, Qt::LeftButton, {}, punto());
            } else {
                entra(campo);
                if (c.come == ClicDentro) {
                    const QPoint p = punto();
                    QTest::mouseClick(campo, Qt::LeftButton, {}, p);
                    ASSERT_FALSE(campo->hasSelectedText());
                }
            }
            ASSERT_TRUE(campo->hasFocus());
            QString azione = c.azione;
            if (azione.startsWith("canc:")) {
                QTest::keyClick(campo, Qt::Key_Delete);
                azione = azione.mid(5);
            }
            if (azione.startsWith("incolla:")) {
                QApplication::clipboard()->setText(azione.mid(8));
                QTest::keySequence(campo, QKeySequence::Paste);
            } else if (azione.startsWith("menu:")) {
                QApplication::clipboard()->setText(azione.mid(5));
                comando_modifica("popc");
            } else {
                QTest::keyClicks(campo, azione);
            }
            QApplication::processEvents();
            EXPECT_EQ(campo->displayText().toStdString(), c.atteso);
            // Left by Tab, it stays as typed (these fields check nothing on leaving).
            entra(altro);
            EXPECT_EQ(campo->displayText().toStdString(), c.atteso);
        }
}

TEST(CampoImporto, EntrandoSiSelezionaLImporto) {
    flag_euro = VALUTA_EURO;
    Finestra f;
    f.importo->imposta_valore(Valuta::da_testo("1.250,00").value());
    QTest::mouseClick(f.importo, Qt::LeftButton, {}, f.importo->rect().center());
    ASSERT_TRUE(f.importo->hasFocus());
    EXPECT_EQ(f.importo->selectedText(), "1.250,00");
    QTest::keyClicks(f.importo, "7,5");
    EXPECT_EQ(f.importo->text(), "7,5");
}

void tasto(QWidget* w, int key, const QString& testo, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, m, testo);
    QApplication::sendEvent(w, &e);
}

TEST(CampoImporto, VirgolaDalTastierino) {
    flag_euro = VALUTA_EURO;
    campo_importo c;
    tasto(&c, Qt::Key_1, "1");
    tasto(&c, Qt::Key_2, "2");
    tasto(&c, Qt::Key_Period, ".", Qt::KeypadModifier);
    tasto(&c, Qt::Key_5, "5");
    EXPECT_EQ(c.text(), "12,5");
    EXPECT_EQ(c.valore(), Valuta::da_double(12.5));

    // Any field of a data-entry window, once the window applies it.
    QWidget w;
    applica_virgola_tastierino(&w);
    auto* e = new QLineEdit(&w);
    tasto(e, Qt::Key_Period, ".", Qt::KeypadModifier);
    tasto(e, Qt::Key_Period, ".");
    EXPECT_EQ(e->text(), ",.");

    // Elsewhere the key keeps its point.
    QLineEdit altrove;
    tasto(&altrove, Qt::Key_Period, ".", Qt::KeypadModifier);
    EXPECT_EQ(altrove.text(), ".");
}

TEST(CampoImporto, DecimaliSecondoLaValuta) {
    struct {
        std::int16_t valuta;
        const char* testo;
        bool accettato;
    } casi[] = {
        {VALUTA_EURO, "1.234,56", true},  {VALUTA_EURO, "1234,5", true}, {VALUTA_EURO, "12,345", false},
        {VALUTA_EURO, "-7,10", true},     {VALUTA_EURO, "abc", false},   {VALUTA_EURO, "1,2,3", false},
        {VALUTA_LIRE, "1.250.000", true}, {VALUTA_LIRE, "12,5", false},  {VALUTA_LIRE, "-3", true},
    };
    for (const auto& c : casi) {
        flag_euro = c.valuta;
        campo_importo campo;
        QString t = c.testo;
        int pos = 0;
        EXPECT_EQ(campo.validator()->validate(t, pos) == QValidator::Acceptable, c.accettato) << c.testo;
    }
    flag_euro = VALUTA_EURO;
    campo_importo fisso;
    fisso.imposta_decimali(3);
    QString t = "1,234";
    int pos = 0;
    EXPECT_EQ(fisso.validator()->validate(t, pos), QValidator::Acceptable);
    fisso.imposta_negativi(false);
    t = "-1";
    EXPECT_EQ(fisso.validator()->validate(t, pos), QValidator::Invalid);
}

TEST(CampoImporto, ValoreEMostra) {
    flag_euro = VALUTA_EURO;
    campo_importo c;
    c.imposta_valore(1234.5);
    EXPECT_EQ(c.text(), "1.234,50");
    EXPECT_EQ(c.valore(), Valuta::da_double(1234.5));
    c.setText("");
    EXPECT_EQ(c.valore(), Valuta());
    flag_euro = VALUTA_LIRE;
    c.imposta_valore(Valuta::intero(1250000));
    EXPECT_EQ(c.text(), "1.250.000");
    EXPECT_DOUBLE_EQ(c.valore_double(), 1250000);
    flag_euro = VALUTA_EURO;
}

void digita(QWidget* w, const QString& testo) {
    for (QChar c : testo)
        tasto(w, c == ',' ? int(Qt::Key_Comma) : c == '.' ? int(Qt::Key_Period) : c.unicode(), QString(c));
}

// A dot is a thousands separator only in its places; typed anywhere else it
// is kept in sight (never dropped, which would make "1234.5" read 12.345) and
// the text is no amount at all, never another amount.
TEST(CampoImporto, IlPuntoSoloFraLeMigliaia) {
    flag_euro = VALUTA_EURO;
    struct CasoPunto {
        const char* digitato;
        const char* mostrato;
        const char* valore; // nullptr: no amount
    } casi[] = {
        {"12.50", "12.50", nullptr},
        {"0.99", "0.99", nullptr},
        {"1234.5", "1234.5", nullptr},
        {"1.2345", "1.2345", nullptr},
        {".5", ".5", nullptr},
        {"1..000", "1..000", nullptr},
        {"12,5.0", "12,5.0", nullptr},
        {"1.250", "1.250", "1250"},
        {"1.250.000,5", "1.250.000,5", "1250000,5"},
        {"-1.234,56", "-1.234,56", "-1234,56"},
        {"12,50", "12,50", "12,5"},
        {"12,555", "12,55", "12,55"}, // the third decimal is refused as the field's decimals say
        {"1234", "1234", "1234"},
    };
    for (const auto& c : casi) {
        campo_importo campo;
        digita(&campo, c.digitato);
        EXPECT_EQ(campo.text(), c.mostrato) << c.digitato;
        EXPECT_EQ(campo.valido(), c.valore != nullptr) << c.digitato;
        Valuta atteso = c.valore ? *Valuta::da_testo(c.valore) : Valuta();
        EXPECT_EQ(campo.valore(), atteso) << c.digitato;
    }
}

TEST(CampoImporto, LasciareUnPuntoFuoriPostoRiportaIlFuoco) {
    UtenteDiProva u;
    flag_euro = VALUTA_EURO;
    Finestra f;
    entra(f.importo);
    digita(f.importo, "12.50");
    entra(f.b);
    QApplication::processEvents();
    ASSERT_EQ(u.testi(),
              QStringList{"L'importo inserito non è valido: la virgola separa i decimali, il punto "
                          "soltanto le migliaia"});
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(f.importo->hasFocus());
    EXPECT_EQ(f.importo->text(), "12.50");

    // Mended, it lets the focus go without a word.
    f.importo->setText("1.250,00");
    entra(f.b);
    QApplication::processEvents();
    EXPECT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(f.b->hasFocus());
    EXPECT_EQ(f.importo->valore(), Valuta::intero(1250));
}

// Left with an amount in it, the field shows it as an amount: thousands
// grouped and the field's decimals; a blank field stays blank.
TEST(CampoImporto, LasciatoMostraLImporto) {
    UtenteDiProva u;
    flag_euro = VALUTA_EURO;
    Finestra f;
    struct {
        const char* digitato;
        int decimali;
        const char* mostrato;
    } casi[] = {
        {"1", -1, "1,00"}, {"2,5", -1, "2,50"},  {"1250", -1, "1.250,00"}, {"-3", -1, "-3,00"},
        {"", -1, ""},      {"1250", 0, "1.250"}, {"22", 2, "22,00"},
    };
    for (const auto& c : casi) {
        f.importo->imposta_decimali(c.decimali);
        entra(f.importo);
        f.importo->setText(c.digitato);
        entra(f.b);
        QApplication::processEvents();
        EXPECT_EQ(f.importo->text(), c.mostrato) << c.digitato;
    }
    EXPECT_TRUE(u.messaggi.empty());
}

// A keystroke the field cannot take beeps instead of vanishing; an amount
// pasted whole that is wider than the field is refused with the field's
// message and leaves the text as it was.
TEST(CampoImporto, UnTastoRifiutatoSuonaUnImportoTroppoLargoHaIlSuoMessaggio) {
    UtenteDiProva u;
    flag_euro = VALUTA_EURO;
    Finestra f;
    f.importo->imposta_cifre_intere(6);
    entra(f.importo);
    digita(f.importo, "-1234567,891");
    EXPECT_EQ(f.importo->text(), "-123456,89");
    EXPECT_EQ(u.beep_suonati, 2) << "the seventh digit and the third decimal";
    digita(f.importo, "x");
    EXPECT_EQ(u.beep_suonati, 3);
    EXPECT_TRUE(u.messaggi.empty());

    const QString troppe = "L'importo inserito ha troppe cifre: al massimo 6 prima della virgola e 2 dopo";
    struct Caso {
        const char* nome;
        QString appunti;
        bool menu; // the edit pop-up's "Incolla" rather than Ctrl+V
        QString testo;
        QStringList messaggi;
    } casi[] = {
        {"seven digits by Ctrl+V", "-1234567,891", false, "-123456,89", {troppe}},
        {"three decimals from the menu", "12,345", true, "-123456,89", {troppe}},
        {"letters", "dodici", false, "-123456,89", {}},
        {"an amount that fits", "654.321,5", true, "654.321,5", {}},
    };
    for (const auto& c : casi) {
        u.messaggi.clear();
        const int beep = u.beep_suonati;
        QApplication::clipboard()->setText(c.appunti);
        f.importo->selectAll();
        if (c.menu)
            comando_modifica("popc");
        else
            tasto(f.importo, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
        EXPECT_EQ(f.importo->text(), c.testo) << c.nome;
        EXPECT_EQ(u.testi(), c.messaggi) << c.nome;
        EXPECT_EQ(u.beep_suonati, beep + (c.testo == c.appunti ? 0 : 1)) << c.nome;
    }

    // In lire the comma is refused: typed, a beep; pasted, the message.
    flag_euro = VALUTA_LIRE;
    u.messaggi.clear();
    f.importo->clear();
    digita(f.importo, "12,5");
    EXPECT_EQ(f.importo->text(), "125");
    QApplication::clipboard()->setText("1,5");
    comando_modifica("popc");
    EXPECT_EQ(u.testi(), QStringList{"L'importo inserito ha troppe cifre: al massimo 6, senza decimali"});
    EXPECT_EQ(f.importo->text(), "125");
    flag_euro = VALUTA_EURO;
}

// A field with a maximum (a share of 0 to 100) refuses with a beep the
// keystroke or the paste that would pass it, and takes the maximum itself.
TEST(CampoImporto, OltreIlMassimoSuona) {
    UtenteDiProva u;
    Finestra f;
    f.importo->imposta_decimali(2);
    f.importo->imposta_cifre_intere(3);
    f.importo->imposta_massimo(Valuta::intero(100));
    entra(f.importo);
    digita(f.importo, "1005");
    EXPECT_EQ(f.importo->text(), "100");
    digita(f.importo, ",01");
    EXPECT_EQ(f.importo->text(), "100,0");
    EXPECT_EQ(u.beep_suonati, 2);
    QApplication::clipboard()->setText("250");
    f.importo->selectAll();
    comando_modifica("popc");
    EXPECT_EQ(f.importo->text(), "100,0");
    EXPECT_EQ(u.beep_suonati, 3);
    EXPECT_TRUE(u.messaggi.empty());
}

// A field whose negative amounts take fewer digits (a fund's balance runs from
// -999.999.999 to 9.999.999.999) refuses the tenth digit after a minus only,
// and says how many it takes.
TEST(CampoImporto, MenoCifreDopoIlMeno) {
    UtenteDiProva u;
    flag_euro = VALUTA_EURO;
    Finestra f;
    f.importo->imposta_cifre_intere(10);
    f.importo->imposta_cifre_negative(9);
    entra(f.importo);
    digita(f.importo, "12345678901");
    EXPECT_EQ(f.importo->text(), "1234567890");
    f.importo->clear();
    digita(f.importo, "-1234567890");
    EXPECT_EQ(f.importo->text(), "-123456789");
    EXPECT_EQ(u.beep_suonati, 2);
    EXPECT_TRUE(u.messaggi.empty());

    QApplication::clipboard()->setText("-1234567890");
    f.importo->selectAll();
    comando_modifica("popc");
    EXPECT_EQ(f.importo->text(), "-123456789");
    EXPECT_EQ(u.testi(),
              QStringList{"L'importo inserito ha troppe cifre: al massimo 9 prima della virgola e 2 dopo"});
    QApplication::clipboard()->setText("9.876.543.210,5");
    f.importo->selectAll();
    comando_modifica("popc");
    EXPECT_EQ(f.importo->text(), "9.876.543.210,5");
}

} // namespace
