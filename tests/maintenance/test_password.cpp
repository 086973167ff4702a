/*
 * Checks how a condominium's password is set, changed, removed and asked for, through the PASSW
 * and PASS windows and through the functions beneath them. A change goes from the fields of PASSW
 * to the registry record and to rec_condo, and the tests require the two to agree after a success
 * as after a failed write. PASS is then given the stored form and must take or refuse what is
 * typed. PASSW has an order of its own: the present password must be accepted on leaving its field
 * before the new ones can be entered.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PASS.h"
#include "PASSW.h"
#include "archivi.h"
#include "cambio_password.h"
#include "contesto.h"
#include "disco_pieno.h"
#include "fixture_manutenzione.h"
#include "password.h"
#include "registro_condomini.h"

namespace {

class Password : public ManutenzioneTest {
protected:
    // Reads the record from the registry and not from rec_condo, so a change that reached memory
    // alone would show.
    QString memorizzata() const {
        Condominio c;
        EXPECT_TRUE(leggi_condominio("001", c));
        return c.password;
    }
    // Leaves a field by Tab, in its window shown and active.
    static void esci_da(QLineEdit* campo) {
        QWidget* w = campo->window();
        w->show();
        // Tab moves the focus, and so fires the check on leaving, just in an active window; hence
        // the wait before the key is sent.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Types the present, new and confirmed passwords into PASSW and presses OK.
    void cambia(const QString& attuale, const QString& nuova, const QString& conferma) {
        PASSW w;
        controllo<QLineEdit>(w, "text1")->setText(attuale);
        esci_da(controllo<QLineEdit>(w, "text1"));
        // A refused present password stops here. The assertion returns from cambia and not from
        // the calling test, which goes on with the record unchanged.
        ASSERT_TRUE(controllo<QLineEdit>(w, "text2")->isEnabled());
        controllo<QLineEdit>(w, "text2")->setText(nuova);
        controllo<QLineEdit>(w, "text3")->setText(conferma);
        controllo<QPushButton>(w, "command1")->click();
    }
    // Whether the password prompt of the condominium choice takes the text.
    bool pass_accetta(const QString& digitata) {
        // The dialog is not executed: pressing OK on it is enough to set result(), which is
        // Rejected until then.
        PASS p(nullptr, memorizzata());
        controllo<QLineEdit>(p, "text1")->setText(digitata);
        controllo<QPushButton>(p, "command1")->click();
        return p.result() == QDialog::Accepted;
    }
};

} // namespace

TEST_F(Password, ImpostataDaPasswLaChiedePass) {
    // The password is typed with blanks around it, yet "abc" alone must open it: blanks at the
    // ends are dropped both when storing and when checking, while letter case and length count.
    cambia("", " abc ", " abc ");
    EXPECT_TRUE(u.messaggi.empty());
    const QString m = memorizzata();
    EXPECT_TRUE(m.startsWith("pbkdf2$")) << m.toStdString();
    EXPECT_EQ(rec_condo.password, m) << "the working record holds the stored form";
    struct CasoPass {
        const char* digitata;
        bool accettata;
    };
    for (const auto& c : {CasoPass{"abc", true}, CasoPass{" abc ", true}, CasoPass{"Abc", false},
                          CasoPass{"abcd", false}, CasoPass{"", false}})
        EXPECT_EQ(pass_accetta(c.digitata), c.accettata) << c.digitata;
}

TEST_F(Password, NessunaFormaLeggibileNelRegistro) {
    cambia("", "Zebra€ÿ", "Zebra€ÿ");
    // Searches the raw bytes of the registry database, so a readable copy left anywhere in the
    // file would be found.
    const QByteArray grezzo = leggi_tutto(cartella_dati + "condo.ISD");
    for (const QString& forma : {QString("Zebra"), QString("]hebd")})
        EXPECT_FALSE(grezzo.contains(forma.toUtf8())) << forma.toStdString();
    // Characters beyond the old one-byte rule are kept.
    EXPECT_TRUE(verifica_password("Zebra€ÿ", memorizzata()));
    // The last letter differs, ÿ against y, so accented letters are not folded into plain ones.
    EXPECT_FALSE(verifica_password("Zebra€y", memorizzata()));
}

TEST_F(Password, SoloSpaziLaTolgono) {
    cambia("", "segreta", "segreta");
    ASSERT_FALSE(memorizzata().isEmpty());
    // Three blanks trim to nothing, and an empty new password means no password: the stored field
    // becomes empty instead of holding an encoded blank.
    cambia("segreta", "   ", "   ");
    EXPECT_EQ(memorizzata(), "");
    EXPECT_EQ(rec_condo.password, "");
}

TEST_F(Password, LaPasswordAttualeApreICampiNuovi) {
    cambia("", "segreta", "segreta");
    PASSW w;
    EXPECT_EQ(w.windowTitle(), "Cambio password");
    EXPECT_FALSE(controllo<QLineEdit>(w, "text2")->isEnabled());
    EXPECT_FALSE(controllo<QPushButton>(w, "command1")->isEnabled());
    // Every character typed in the three fields shows as an asterisk.
    for (const char* campo : {"text1", "text2", "text3"}) {
        auto* c = controllo<QLineEdit>(w, campo);
        EXPECT_EQ(c->maxLength(), 15) << campo;
        c->setText("ab");
        EXPECT_EQ(c->displayText(), "**") << campo;
        c->clear();
    }
    // Empty: nothing happens; wrong: a beep and the field emptied; right: the new fields.
    esci_da(controllo<QLineEdit>(w, "text1"));
    EXPECT_FALSE(controllo<QLineEdit>(w, "text2")->isEnabled());
    EXPECT_EQ(u.beep_suonati, 0);
    controllo<QLineEdit>(w, "text1")->setText("Segreta");
    esci_da(controllo<QLineEdit>(w, "text1"));
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(controllo<QLineEdit>(w, "text1")->text().isEmpty());
    EXPECT_FALSE(controllo<QLineEdit>(w, "text2")->isEnabled());
    // Blanks around the present password are ignored here too, whereas the capital letter in
    // "Segreta" was enough for a refusal.
    controllo<QLineEdit>(w, "text1")->setText(" segreta ");
    esci_da(controllo<QLineEdit>(w, "text1"));
    EXPECT_TRUE(controllo<QLineEdit>(w, "text2")->isEnabled());
    EXPECT_TRUE(controllo<QLabel>(w, "Label3")->isEnabled());
    EXPECT_TRUE(controllo<QPushButton>(w, "command1")->isEnabled());
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Password, NuovaEConfermaDiverseNonSalvanoNulla) {
    cambia("", "segreta", "segreta");
    const QString prima = memorizzata();
    // The second pair differs by a trailing blank alone: new and confirmation are compared as
    // typed, although blanks at the ends do not count once the password is stored.
    for (const auto& [nuova, conferma] :
         {std::pair<QString, QString>{"nuova", "Nuova"}, {"nuova", "nuova "}}) {
        u.messaggi.clear();
        PASSW w;
        w.show();
        controllo<QLineEdit>(w, "text1")->setText("segreta");
        esci_da(controllo<QLineEdit>(w, "text1"));
        controllo<QLineEdit>(w, "text2")->setText(nuova);
        controllo<QLineEdit>(w, "text3")->setText(conferma);
        controllo<QPushButton>(w, "command1")->click();
        EXPECT_EQ(u.testi(), QStringList{"La nuova password e la conferma password non sono uguali"});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(controllo<QLineEdit>(w, "text2")->text(), nuova);
    }
    EXPECT_EQ(memorizzata(), prima);
}

TEST_F(Password, UnaScritturaFallitaLasciaIlRecordDiLavoroComeSulFile) {
    // Makes the write fail with a disk error. rec_condo must still match the file afterwards, so
    // it may take the new password just when the write has succeeded.
    vmx::VmxGuastoScrittura(1, vmx::VMX_ERRORE_DISCO);
    EXPECT_FALSE(salva_password("segreta"));
    EXPECT_EQ(memorizzata(), "");
    EXPECT_EQ(rec_condo.password, "");
    EXPECT_FALSE(u.messaggi.empty()) << "the failure is reported";
}

// A new password the disk refuses: one box saying so, and the window stays
// with what was typed.
TEST_F(Password, UnaPasswordRifiutataLasciaLaFinestraAperta) {
    PASSW w;
    w.show();
    // No password is stored yet, so leaving the empty field is enough to open the new ones.
    esci_da(controllo<QLineEdit>(w, "text1"));
    controllo<QLineEdit>(w, "text2")->setText("nuova");
    controllo<QLineEdit>(w, "text3")->setText("nuova");
    const QStringList detti = con_disco_pieno(u, [&] { controllo<QPushButton>(w, "command1")->click(); });
    // An assertion that stops the test, because the next line reads the first message and would
    // run past an empty list.
    ASSERT_EQ(detti.size(), 1);
    EXPECT_TRUE(detti[0].startsWith("Non è possibile scrivere il file ")) << detti[0].toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(controllo<QLineEdit>(w, "text2")->text(), "nuova");
    EXPECT_EQ(memorizzata(), "");
}

// With nothing stored any text passes, even an empty one. With "abc" stored an empty text is
// refused, blanks at the ends are ignored and capitals are not.
TEST(PasswordAttuale, Regole) {
    const QString m = codifica_password("abc", 1000);
    EXPECT_TRUE(password_attuale_accettata("", ""));
    EXPECT_TRUE(password_attuale_accettata("qualsiasi", ""));
    EXPECT_FALSE(password_attuale_accettata("", m));
    EXPECT_TRUE(password_attuale_accettata("  abc", m));
    EXPECT_FALSE(password_attuale_accettata("ABC", m));
}
