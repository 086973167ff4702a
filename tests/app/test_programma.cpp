// The program a user starts, not the classes a test links: every window
// written in the source tree must be in the binary, registered under its menu
// key, and open and close from the menu there, as must the windows that the
// pop-up menus open. A subsystem library left out of the program's link
// fails here.

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "avvia_programma.h"
#include "tabella_menu.h"
#include "tasto_esc.h"

namespace {

struct EsitoVoce {
    QString finestra;
    bool registrata = false;
    bool disponibile = false;
    QString esito;
    QString messaggi;
    QString fuoco;
    QString irraggiungibili;
    bool esc = false;
    QString rifiutati;   // fields that refused a value when left
    QString guasti;      // what went wrong with Esc or closing the window after a refusal
    QString lettere;     // controls shown together with one access letter
    QString esc_tabella; // what the Esc table gives the window: "1", "0" or "-"
};

// The items of the pop-up menus that open a window, as the self-check names them.
const char* const voci_popup[] = {"PopMenu3/pop3i", "PopMenu3/pop3l", "PopMenu3/pop3n",
                                  "PopMenu3/pop3o", "PopMenu3/pop3r", "PopMenu6/pop6h",
                                  "PopMenu6/pop6i", "PopMenu6/pop6l", "PopMenu6/pop6xx"};

QString esegui(const QStringList& argomenti, const QString& casa, int* stato) {
    // The self-check opens every window several times (longer still under the sanitizers).
    const Uscita u = avvia_programma(argomenti, casa, 540000);
    *stato = u.stato;
    return u.fuori + u.errori;
}

// The windows written in src/: a form's class has its own header.
bool finestra_nei_sorgenti(const QString& nome) {
    QDirIterator it(VELMORA7_SORGENTI, {nome + ".h"}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext();
}

// The keys the subsystems' sources register their windows under.
QStringList chiavi_registrate_nei_sorgenti() {
    QStringList chiavi;
    static const QRegularExpression registra(R"(REGISTRA_FINESTRA\(\s*"([^"]+)\")");
    QDirIterator it(VELMORA7_SORGENTI, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        auto m = registra.globalMatch(QString::fromUtf8(f.readAll()));
        while (m.hasNext())
            chiavi << m.next().captured(1);
    }
    return chiavi;
}

class Programma : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        int stato = 0;
        const QString dati = dir.path() + "/dati";
        const QString creazione = esegui({"--crea-installazione", dati}, dir.path(), &stato);
        ASSERT_EQ(stato, 0) << creazione.toStdString();
        uscita = esegui({"--dati", dati, "--prova-finestre"}, dir.path(), &stato_prova);
        for (const QString& riga : uscita.split('\n')) {
            const QStringList c = riga.split('\t');
            if (c.size() < 13) continue;
            voci[c[0]] = {c[1], c[2] == "1", c[3] == "1", c[4],  c[5],  c[6],
                          c[7], c[8] == "1", c[9],        c[10], c[11], c[12]};
        }
    }
    QTemporaryDir dir;
    QString uscita;
    int stato_prova = -1;
    std::map<QString, EsitoVoce> voci;
};

TEST_F(Programma, OgniFinestraScrittaERegistrataSiApreESiChiudeDalMenu) {
    int finestre = 0, voci_tabella = 0;
    for (const auto& m : tabella_menu())
        for (const auto& v : m.voci) {
            if (v.tipo != TipoVoce::Comando) continue;
            ++voci_tabella;
            const QString chiave = QString::fromUtf8(v.chiave);
            SCOPED_TRACE(chiave.toStdString() + " " + v.finestra);
            auto it = voci.find(chiave);
            ASSERT_NE(it, voci.end()) << uscita.toStdString();
            const EsitoVoce& e = it->second;
            if (finestra_nei_sorgenti(QString::fromUtf8(v.finestra))) {
                ++finestre;
                EXPECT_TRUE(e.registrata) << "the window is written but the program lacks it";
                // On a fresh installation a window may only say why it does not
                // open (nothing to show yet); it must never fail to load.
                EXPECT_TRUE(e.esito == "aperta" || e.esito == "solo-messaggi") << e.esito.toStdString();
                EXPECT_FALSE(e.messaggi.contains("Impossibile caricare il modulo"))
                    << e.messaggi.toStdString();
            } else {
                // A window not built yet: its item is greyed and does nothing.
                EXPECT_FALSE(e.registrata);
                EXPECT_FALSE(e.disponibile);
            }
        }
    EXPECT_EQ(int(voci.size()), voci_tabella + int(std::size(voci_popup)));
    EXPECT_GE(finestre, 32); // the windows of subsystems 1 to 5
    // Each window a pop-up menu opens, from the window that shows the menu.
    for (const char* chiave : voci_popup) {
        SCOPED_TRACE(chiave);
        auto it = voci.find(chiave);
        ASSERT_NE(it, voci.end()) << uscita.toStdString();
        EXPECT_EQ(it->second.esito, "aperta");
    }
    EXPECT_EQ(stato_prova, 0) << uscita.toStdString();
}

// Opened from its menu (or from a pop-up menu), every window has the keyboard
// focus in one of its own fields, so that the first keys typed are not lost;
// Tab, pressed from there round the window, reaches every button; Esc, a
// digit just typed in the first field, closes exactly the windows the Esc
// table gives it and leaves every other one open with the digit.
TEST_F(Programma, OgniFinestraSiApreNelPrimoCampoETabRaggiungeOgniPulsante) {
    int provate = 0, con_esc = 0, senza_esc = 0;
    std::map<QString, QString> finestre; // key -> the window's name, for the Esc table
    for (const auto& m : tabella_menu())
        for (const auto& v : m.voci)
            if (v.tipo == TipoVoce::Comando)
                finestre[QString::fromUtf8(v.chiave)] = QString::fromUtf8(v.finestra);
    for (const char* chiave : voci_popup)
        if (auto it = voci.find(chiave); it != voci.end()) finestre[chiave] = it->second.finestra;
    for (const auto& [chiave, finestra] : finestre) {
        auto it = voci.find(chiave);
        if (it == voci.end() || it->second.esito != "aperta") continue;
        const EsitoVoce& e = it->second;
        SCOPED_TRACE((chiave + " " + finestra).toStdString());
        ++provate;
        EXPECT_NE(e.fuoco, "-") << "no control has the focus";
        EXPECT_NE(e.fuoco, "schede");
        EXPECT_FALSE(e.fuoco.startsWith("fuori:")) << e.fuoco.toStdString();
        EXPECT_EQ(e.irraggiungibili, "") << "buttons Tab never reaches";
        ASSERT_NE(e.esc_tabella, "-") << "the Esc table lacks the window";
        EXPECT_EQ(e.esc_tabella == "1", esc_chiude(finestra)) << "the window is not the table's";
        EXPECT_EQ(e.esc, esc_chiude(finestra)) << (e.esc ? "Esc closes it" : "Esc does not close it");
        ++(e.esc ? con_esc : senza_esc);
    }
    EXPECT_GE(provate, 100) << uscita.toStdString();
    // Views and lists close on Esc; where the user types, Esc does nothing.
    for (const char* chiave : {"b1", "b3", "b5", "h3", "h14", "c2", "c8"})
        EXPECT_TRUE(voci[chiave].esc) << chiave;
    for (const char* chiave : {"c5", "b8", "b9", "c1", "c6", "c7", "h1", "h2"})
        EXPECT_FALSE(voci[chiave].esc) << chiave;
    EXPECT_GE(con_esc, 25);
    EXPECT_GE(senza_esc, 100);
}

// A user who changes their mind: a value a field refuses is typed and left,
// the message answered, and Esc pressed: it closes the window where the Esc
// table gives it, and anywhere else leaves the window open with the text and
// says nothing, the window then closed by its frame's button; opened and
// refused again, the window is closed with "Annulla". Every window closes at
// once, says nothing more and never brings the program down; and no two
// controls shown together share one access letter, whose key would then
// press neither.
TEST_F(Programma, OgniFinestraSiChiudeDopoUnRifiutoSenzaAltriMessaggi) {
    int con_rifiuti = 0;
    for (const auto& [chiave, e] : voci) {
        SCOPED_TRACE((chiave + " " + e.finestra).toStdString());
        EXPECT_EQ(e.guasti, "") << e.guasti.toStdString();
        EXPECT_EQ(e.lettere, "") << "controls sharing an access letter: " << e.lettere.toStdString();
        if (!e.rifiutati.isEmpty()) ++con_rifiuti;
    }
    // Every window with a date, an amount or a name checked on leaving is tried.
    EXPECT_GE(con_rifiuti, 50) << uscita.toStdString();
    for (const char* chiave : {"j1", "b6", "a2", "b9"})
        EXPECT_FALSE(voci[chiave].rifiutati.isEmpty()) << chiave;
    EXPECT_EQ(stato_prova, 0) << uscita.toStdString();
}

TEST_F(Programma, OgniChiaveRegistrataNeiSorgentiENelProgramma) {
    const QStringList chiavi = chiavi_registrate_nei_sorgenti();
    ASSERT_FALSE(chiavi.isEmpty());
    for (const QString& k : chiavi) {
        auto it = voci.find(k);
        ASSERT_NE(it, voci.end()) << k.toStdString() << " is registered but has no menu item";
        EXPECT_TRUE(it->second.registrata) << k.toStdString();
    }
}

} // namespace
