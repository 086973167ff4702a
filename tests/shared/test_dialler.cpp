/*
 * Checks the path of a phone number from the text the user typed to the bytes a modem receives,
 * and the widgets that start a call or reload a list of names. The first tests feed plain strings
 * to the functions that filter a number, add prefixes and build the modem command. The next ones
 * run componi_numero whole against a ModemProva, with a Prova that stands in for the device lookup
 * and records status texts, while its UtenteDiProva collects messages and beeps. The last ones
 * send Qt events straight to labels and combo boxes, so their effects can be checked as soon as
 * sendEvent returns.
 */
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "componi_numero.h"
#include "contesto.h"
#include "gesti_scheda.h"
#include "modem_prova.h"
#include "utente.h"

namespace {

// The prefix goes in when escluse is 0, or when it is positive and the number's first escluse
// characters differ from locale. With 2 and "06", "0212345" starts with "02" and becomes
// "10880212345". The line access comes before everything else, followed by a comma.
TEST(Dialler, PrefissoELineaEsterna) {
    struct {
        const char* prefisso;
        int escluse;
        const char* locale;
        const char* accesso;
        const char* numero;
        const char* atteso;
    } casi[] = {
        {"", 0, "", "", "0612345", "0612345"},
        {"1088", 0, "", "", "0612345", "10880612345"}, // no excluded digits: always
        {"1088", 2, "06", "", "0612345", "0612345"},   // local number: no prefix
        {"1088", 2, "06", "", "0212345", "10880212345"},
        {"1088", 3, "06", "", "0612345", "10880612345"}, // "061" differs from "06"
        {"1088", -1, "06", "", "0212345", "0212345"},    // a negative count never prefixes
        {"", 2, "06", "0", "0212345", "0,0212345"},
        {"1088", 2, "06", "9", "0212345", "9,10880212345"},
        {"1088", 2, "06", "", "0", "10880"}, // shorter than the excluded digits
    };
    for (const auto& c : casi) {
        ImpostazioniModem imp;
        imp.prefisso = c.prefisso;
        imp.cifre_escluse = c.escluse;
        imp.prefisso_locale = c.locale;
        imp.accesso_linea = c.accesso;
        EXPECT_EQ(numero_da_comporre(c.numero, imp), c.atteso) << c.numero << " " << c.prefisso;
    }
}

// Digits, "+", "*", "#", the comma and the capitals W and P survive; the other characters in these
// cases are dropped, and the digits around them close up, as in "06 1234 int. 5".
TEST(Dialler, SoloICaratteriDiUnNumero) {
    const std::pair<const char*, const char*> casi[] = {
        {"(06) 123.45-6", "06123456"},
        {"+39 06 1234567", "+39061234567"},
        {"*31#0612345", "*31#0612345"},
        {"0W061234,P5", "0W061234,P5"},
        {"0w061234,p5", "0061234,5"}, // only the capitals are the modem's letters
        {"06 1234 int. 5", "0612345"},
        {"tel.: 06/1234;\r ATH", "061234"}, // no command of the modem gets through
        {"non disponibile", ""},
        {"NON DISPONIBILE", "P"}, // no digit: not dialled either
        {"", ""},
    };
    for (auto [testo, atteso] : casi)
        EXPECT_EQ(caratteri_componibili(testo), atteso) << testo;

    // The settings are filtered like the number: "10 88" counts as 1088 and "0;" as 0. In the
    // second case the raw text starts with "(0", which would differ from "06" and wrongly bring in
    // the prefix; the filtered "06123" matches.
    ImpostazioniModem imp;
    imp.prefisso = "10 88";
    imp.cifre_escluse = 2;
    imp.prefisso_locale = "06";
    imp.accesso_linea = "0;";
    EXPECT_EQ(numero_da_comporre("(02) 123", imp), "0,108802123");
    EXPECT_EQ(numero_da_comporre("(06) 123", imp), "0,06123"); // the local prefix is read on the digits
}

// Mode 1 dials by tones (ATDT), mode 2 by pulses (ATDP), and mode 0 yields an empty command. The
// closing ";" returns the modem to command mode after dialling, so that it can still take the ATH
// that hangs up.
TEST(Dialler, ToniImpulsi) {
    ImpostazioniModem imp;
    imp.composizione = 1;
    EXPECT_EQ(comando_modem("0612345", imp), QByteArray("ATDT0612345;\r"));
    imp.composizione = 2;
    EXPECT_EQ(comando_modem("0612345", imp), QByteArray("ATDP0612345;\r"));
    // A stored ";" or line end never reaches the modem as a command of its own.
    EXPECT_EQ(comando_modem("06 12;\r\nATH0;ATZ (345)", imp), QByteArray("ATDP06120345;\r"));
    imp.composizione = 0;
    EXPECT_EQ(comando_modem("0612345", imp), QByteArray());
    // The environment variable replaces the default device of port 1, so the expected value
    // follows whatever the machine running the test has set.
    EXPECT_EQ(dispositivo_porta(1), qEnvironmentVariableIsSet("VELMORA_COM1")
                                        ? qEnvironmentVariable("VELMORA_COM1")
                                        : QString("/dev/ttyS0"));
}

using Modem = ModemProva;

struct Prova {
    UtenteDiProva u;
    QStringList stati;
    OpzioniModem opz;
    std::int64_t tempo = 0;
    explicit Prova(const QString& dispositivo) {
        // The callback holds this object's address: a Prova must stay where it was built for as
        // long as opz is in use.
        opz.stato = [this](const QString& s) { stati << s; };
        opz.dispositivo = [dispositivo](int) { return dispositivo; };
    }
};

// Tone dialling on port 2, with 1088 put before numbers that do not start with 06.
ImpostazioniModem impostazioni() {
    ImpostazioniModem imp;
    imp.composizione = 1;
    imp.porta_modem = 2;
    imp.prefisso = "1088";
    imp.cifre_escluse = 2;
    imp.prefisso_locale = "06";
    return imp;
}

TEST(Dialler, IlModemRispondeOK) {
    Modem modem(true);
    ASSERT_TRUE(modem.pronto());
    Prova p(modem.nome());
    int porta_chiesta = 0;
    // Replaces the lookup set by Prova, to record which port number is asked for.
    p.opz.dispositivo = [&](int n) {
        porta_chiesta = n;
        return modem.nome();
    };
    QString numero = "02 / 123.45";
    componi_numero(numero, impostazioni(), p.opz);

    // The caller's string is rewritten with the number actually dialled: "02 / 123.45" filters to
    // 0212345, which does not start with 06 and so gets 1088.
    EXPECT_EQ(numero, "10880212345");
    EXPECT_EQ(porta_chiesta, 2);
    EXPECT_EQ(modem.ricevuto("ATH\r"), QByteArray("ATDT10880212345;\rATH\r"));
    ASSERT_EQ(p.u.messaggi.size(), 1u);
    EXPECT_EQ(p.u.messaggi[0].testo, "Sollevare il ricevitore e premere INVIO o fare clic su OK");
    EXPECT_EQ(p.u.messaggi[0].stile, 64);
    EXPECT_EQ(p.u.messaggi[0].titolo, "Telefono");
    EXPECT_EQ(p.u.beep_suonati, 1);
    // first() and last() need a list that is not empty, hence the assertion that stops the test
    // here.
    ASSERT_FALSE(p.stati.isEmpty());
    EXPECT_EQ(p.stati.first(), "Composizione numero: 10880212345");
    EXPECT_EQ(p.stati.last(), "");
}

TEST(Dialler, ModemMutoRiattaccaEDiceCheNonHaRisposto) {
    Modem modem(false);
    ASSERT_TRUE(modem.pronto());
    Prova p(modem.nome());
    // The wait is measured on a steady clock that here moves ten seconds a pass,
    // whatever the time of day (a wait across midnight ends the same way).
    int passi = 0;
    // The first reading gives 10000 and serves as the start. The seventh gives 70000, exactly 60 s
    // later, which is not yet more than the wait; the eighth gives 80000 and ends it.
    p.opz.orologio = [&] {
        ++passi;
        return p.tempo += 10000;
    };
    QString numero = "0612345";
    componi_numero(numero, impostazioni(), p.opz);

    EXPECT_EQ(numero, "0612345");
    // The hang-up is sent even though no answer came, so the line is not left engaged.
    EXPECT_EQ(modem.ricevuto("ATH\r"), QByteArray("ATDT0612345;\rATH\r"));
    EXPECT_EQ(p.u.testi(), QStringList{"Il modem sulla porta COM2 (" + modem.nome() +
                                       ") non ha risposto: il numero non è stato composto"});
    EXPECT_EQ(p.u.messaggi[0].stile, 48);
    EXPECT_EQ(p.u.messaggi[0].titolo, "Telefono");
    EXPECT_EQ(p.u.beep_suonati, 1);
    EXPECT_EQ(p.stati.last(), "");
    // Stops only once more than the wait has gone by: 60 s at 10 s a pass.
    EXPECT_EQ(passi, 8);
}

TEST(Dialler, UnaPortaCheNonSiApreLoDice) {
    Prova p("/nonexistent/ttyVelmora");
    QString numero = "0212345";
    componi_numero(numero, impostazioni(), p.opz);
    // The number is rewritten before the port is opened, so it changes even when the call fails;
    // the status text is not touched.
    EXPECT_EQ(numero, "10880212345");
    EXPECT_TRUE(p.stati.isEmpty());
    EXPECT_EQ(p.u.testi(),
              QStringList{"Impossibile aprire la porta del modem COM2 (/nonexistent/ttyVelmora): "
                          "il numero non è stato composto"});
    EXPECT_EQ(p.u.messaggi[0].stile, 48);
    EXPECT_EQ(p.u.messaggi[0].titolo, "Telefono");
}

TEST(Dialler, NumeroSenzaCifreNonSiCompone) {
    Modem modem(true);
    ASSERT_TRUE(modem.pronto());
    Prova p(modem.nome());
    bool porta_aperta = false;
    p.opz.dispositivo = [&](int) {
        porta_aperta = true;
        return modem.nome();
    };
    QString numero = "NON DISPONIBILE";
    componi_numero(numero, impostazioni(), p.opz);
    // The check for digits comes before the device lookup. The P that survives the filter is not
    // enough to dial.
    EXPECT_FALSE(porta_aperta);
    EXPECT_EQ(numero, "NON DISPONIBILE");
    EXPECT_EQ(p.u.testi(), QStringList{"Il numero \"NON DISPONIBILE\" non contiene cifre da comporre"});
    EXPECT_EQ(p.u.messaggi[0].stile, 48);
    EXPECT_EQ(p.u.beep_suonati, 1);
    EXPECT_TRUE(p.stati.isEmpty());
}

TEST(Dialler, DoppioClicSulTelefonoDiUnaSchedaLoCompone) {
    UtenteDiProva u;
    QLabel telefono("NON DISPONIBILE"), altro("0612345");
    componi_al_doppio_clic({&telefono});
    // numero_telefono is shared by the whole program: a value left by an earlier test would spoil
    // the check that the other label dials nothing.
    numero_telefono.clear();
    QMouseEvent clic(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&altro, &clic); // a label not named dials nothing
    EXPECT_TRUE(numero_telefono.isEmpty());
    QApplication::sendEvent(&telefono, &clic);
    EXPECT_EQ(numero_telefono, "NON DISPONIBILE");
    EXPECT_EQ(u.testi(), QStringList{"Il numero \"NON DISPONIBILE\" non contiene cifre da comporre"});
}

TEST(Dialler, CtrlARicaricaLaListaDeiNomi) {
    QComboBox lista;
    int ricariche = 0;
    ricarica_con_ctrl_a(&lista, [&] { ++ricariche; });
    // The modifiers must be Control alone: adding Shift gives no reload.
    const struct {
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        int attese;
    } casi[] = {{Qt::Key_A, Qt::ControlModifier, 1},
                {Qt::Key_A, Qt::NoModifier, 0},
                {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 0},
                {Qt::Key_B, Qt::ControlModifier, 0}};
    for (const auto& c : casi) {
        ricariche = 0;
        QKeyEvent k(QEvent::KeyPress, c.tasto, c.modificatori);
        QApplication::sendEvent(&lista, &k);
        EXPECT_EQ(ricariche, c.attese) << c.tasto;
    }
}

// A change window's name list reloads from the text typed into it as well,
// and keeps the text's own Ctrl+A from selecting instead.
TEST(Dialler, SceltaNomeRicaricaAncheDalTestoScritto) {
    QComboBox lista;
    // Must come before prepara_scelta_nome: a combo box has a line edit and a completer only while
    // it is editable.
    lista.setEditable(true);
    int ricariche = 0;
    prepara_scelta_nome(&lista, [&] { ++ricariche; });
    EXPECT_EQ(lista.completer()->completionMode(), QCompleter::InlineCompletion);
    EXPECT_EQ(lista.completer()->caseSensitivity(), Qt::CaseInsensitive);
    lista.lineEdit()->setText("ROSSI");
    // Placing the cursor leaves nothing selected, so a selection found at the end could only come
    // from Ctrl+A.
    lista.lineEdit()->setCursorPosition(1);
    for (QWidget* w : {static_cast<QWidget*>(&lista), static_cast<QWidget*>(lista.lineEdit())}) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
        QApplication::sendEvent(w, &k);
    }
    // One reload for each widget: the key sent to the line edit is not counted a second time by
    // the combo box that contains it.
    EXPECT_EQ(ricariche, 2);
    EXPECT_FALSE(lista.lineEdit()->hasSelectedText());
}

TEST(Dialler, EtichettaDiStato) {
    // Made on the heap so that it can be destroyed while the callback still exists.
    auto* l = new QLabel;
    auto stato = stato_su_etichetta(l);
    stato("Composizione numero: 1");
    EXPECT_EQ(l->text(), "Composizione numero: 1");
    delete l;
    stato(""); // the label is gone: nothing happens
}

} // namespace
