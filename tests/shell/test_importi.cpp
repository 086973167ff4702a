// Every amount field of every window takes the digits its window allows, in
// lire and in euro: a digit typed beyond them is refused with a beep, and so
// is a decimal; no window holds a number field that the table of amounts
// leaves out, unless it holds no amount.

#include <QKeyEvent>
#include <map>
#include <memory>
#include <set>

#include "ambiente.h"
#include "campo_importo.h"
#include "finestre.h"
#include "finestre_programma.h"
#include "misure_importi.h"

namespace {

using Importi = AmbienteShell;

// Number fields that hold no amount (percentages, rates, millimetres, counts,
// consumption): their windows size them.
const std::map<QString, std::set<QString>> altri_numeri = {
    {"REGSPESE", {"text2", "text3"}},
    {"VARSPESE", {"text2", "text3"}},
    {"REGMORA", {"text6"}},
    {"REGRA", {"text4"}},
    {"ETIC", {"text1", "text2", "text3", "text4", "text5", "text6", "text7", "text25"}},
    {"REGCONT5",
     {"text101", "text102", "text103", "text104", "text105", "text106", "text112", "text113", "text114",
      "text115", "text150", "text201", "text202", "text301", "text302", "text400"}},
};

// What the program's windows ask of their amounts: nine whole lire, or
// six euro digits and two decimals, but a fund's carried balance (ten digits,
// nine when negative) and a fund's movements (eleven digits).
struct Attese {
    CifreImporto lire, euro;
    int negative;
};
Attese attese(const MisuraImporto& m) {
    const QString f = m.finestra;
    if (f == "REGFON" || f == "VARFON") return {{10, 0}, {10, 2}, 9};
    if (f == "REGMOVFO") return {{11, 0}, {11, 2}, -1};
    return {{9, 0}, {6, 2}, -1};
}

void digita(QWidget* w, const QString& testo) {
    for (QChar c : testo) {
        // Digits, the comma and the minus are their own key codes.
        QKeyEvent e(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &e);
    }
}

const QString cifre = "12345678901234567890";

// The menu key of each window class, by building every window once.
std::map<QString, QString> chiavi_delle_classi() {
    std::map<QString, QString> chiavi;
    for (const auto& [chiave, crea] : finestre_registrate()) {
        if (!crea) continue;
        std::unique_ptr<QWidget> w(crea(nullptr));
        if (w) chiavi.emplace(w->metaObject()->className(), chiave);
    }
    return chiavi;
}

} // namespace

TEST_F(Importi, OgniCampoPrendeLeCifreDellaSuaFinestra) {
    const auto chiavi = chiavi_delle_classi();
    u.messaggi.clear();
    for (const MisuraImporto& m : misure_importi()) {
        SCOPED_TRACE(std::string(m.finestra) + " " + m.campo);
        const Attese a = attese(m);
        EXPECT_EQ(m.lire.intere, a.lire.intere);
        EXPECT_EQ(m.lire.decimali, a.lire.decimali);
        EXPECT_EQ(m.euro.intere, a.euro.intere);
        EXPECT_EQ(m.euro.decimali, a.euro.decimali);
        EXPECT_EQ(m.intere_negative, a.negative);
        ASSERT_TRUE(chiavi.count(m.finestra)) << "no menu key opens the window";

        for (const auto valuta : {VALUTA_LIRE, VALUTA_EURO}) {
            SCOPED_TRACE(valuta == VALUTA_EURO ? "euro" : "lire");
            flag_euro = valuta;
            const CifreImporto c = valuta == VALUTA_EURO ? a.euro : a.lire;
            std::unique_ptr<QWidget> w(finestre_registrate().at(chiavi.at(m.finestra))(nullptr));
            auto* campo = w->findChild<campo_importo*>(m.campo);
            ASSERT_NE(campo, nullptr);
            // Typed as a user types, also where the window shows the field
            // disabled (the other side of a movement) or only fills it.
            campo->setEnabled(true);
            campo->setReadOnly(false);

            campo->clear();
            int beep = u.beep_suonati;
            digita(campo, cifre.left(c.intere + 1));
            EXPECT_EQ(campo->text(), cifre.left(c.intere));
            EXPECT_EQ(u.beep_suonati, beep + 1);

            beep = u.beep_suonati;
            digita(campo, "," + cifre.left(c.decimali + 1));
            EXPECT_EQ(campo->text(), cifre.left(c.intere) + (c.decimali ? "," + cifre.left(c.decimali) : ""));
            EXPECT_EQ(u.beep_suonati, beep + (c.decimali ? 1 : 2));

            if (campo->negativi()) {
                const int n = a.negative >= 0 ? a.negative : c.intere;
                campo->clear();
                digita(campo, "-" + cifre.left(n + 1));
                EXPECT_EQ(campo->text(), "-" + cifre.left(n));
            }
            EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
        }
    }
    flag_euro = VALUTA_EURO;
}

// A window's amount field left out of the table would take fourteen digits.
TEST_F(Importi, NessunCampoNumericoFuoriDallaTabella) {
    std::set<std::pair<QString, QString>> importi;
    for (const MisuraImporto& m : misure_importi())
        importi.emplace(m.finestra, m.campo);
    int finestre = 0;
    FinestreProgramma dati;
    dati.per_ogni_finestra([&](const FinestraProgramma&, QWidget* w) {
        ++finestre;
        const QString classe = w->metaObject()->className();
        for (campo_importo* c : w->findChildren<campo_importo*>()) {
            const auto altri = altri_numeri.find(classe);
            const bool altro = altri != altri_numeri.end() && altri->second.count(c->objectName());
            EXPECT_TRUE(importi.count({classe, c->objectName()}) || altro)
                << classe.toStdString() << " " << c->objectName().toStdString();
        }
    });
    EXPECT_GT(finestre, 100);
}

// Every amount field shows its amount with the decimal comma from the
// window's first showing in the program's run (each test runs in a process
// of its own), not only after a registration or a later opening: blank, or
// the amount as the field itself would show it.
TEST_F(Importi, OgniImportoSiMostraConLaVirgolaDallaPrimaApertura) {
    std::set<QString> mostrati;
    FinestreProgramma dati;
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* w) {
        for (campo_importo* c : w->findChildren<campo_importo*>()) {
            SCOPED_TRACE(c->objectName().toStdString());
            if (c->text().isEmpty()) continue;
            EXPECT_TRUE(c->valido()) << c->text().toStdString();
            campo_importo come_si_mostra;
            come_si_mostra.imposta_decimali(c->decimali());
            come_si_mostra.imposta_valore(c->valore());
            EXPECT_EQ(c->text().toStdString(), come_si_mostra.text().toStdString());
            mostrati.insert(f.nome + " " + c->objectName());
        }
    });
    // The advance's amount shows "0,00" at once.
    EXPECT_TRUE(mostrati.count("REGINC3 text2"));
}
