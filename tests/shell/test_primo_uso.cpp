// What the windows' fields show when a window opens on a year in euro, and
// after a registration: empty where the window leaves them empty, an amount
// of 0 as "0,00" (a count as "0"), a text as the window gives it.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "finestre.h"
#include "finestre_prova.h"
#include "fornitori_prova.h"

namespace test_primo_uso_cpp {

using Campi = std::vector<std::pair<const char*, const char*>>;

struct Stato {
    const char* chiave; // the menu key of the window
    Campi campi;        // each field and the text it shows
    // Fills the window and registers; nothing for the opening state.
    void (*registra)(QWidget*) = nullptr;
};

void scrivi(QWidget* w, const char* nome, const QString& testo) {
    auto* campo = finestre_prova::controllo<QLineEdit>(w, nome);
    campo->setText(testo);
    finestre_prova::lascia_campo(campo);
}

void premi(QWidget* w, const char* nome) {
    finestre_prova::controllo<QAbstractButton>(w, nome)->click();
    QApplication::processEvents();
}

const std::vector<Stato>& stati() {
    static const std::vector<Stato> s = {
        // Opening.
        {"a2", {{"text1", ""}, {"text10", "0"}, {"text500", ""}}}, // APRICONDO
        {"aj5", {{"text3", ""}}},                                  // REGCONT: the price per unit
        {"aj6",                                                    // REGCONT5 without a tariff: all empty
         {{"text101", ""},
          {"text102", ""},
          {"text112", ""},
          {"text121", ""},
          {"text126", ""},
          {"text150", ""},
          {"text160", ""},
          {"text201", ""},
          {"text203", ""},
          {"text205", ""},
          {"text302", ""},
          {"text305", ""},
          {"text400", ""}}},
        {"c1", {{"text1", ""}, {"text2", "0,00"}}},                                  // REGTAB
        {"c6", {{"text2", "100,00"}, {"text3", "0,00"}}},                            // REGSPESE
        {"c7", {{"text2", "0,00"}, {"text3", "0,00"}}},                              // VARSPESE
        {"h12", {{"text6", "0,00"}, {"text2", ""}}},                                 // REGMORA
        {"cj2", {{"text2", "0"}}},                                                   // REGINC: the reference
        {"cj4", {{"text2", "0,00"}, {"text3", ""}}},                                 // REGINC3
        {"dj2", {{"text1", ""}, {"text2", "0,00"}}},                                 // REGFON
        {"e13", {{"text2", ""}, {"text3", "0,00"}}},                                 // REGSCAFO
        {"e14", {{"text2", "Saldo precedente gestione"}, {"text3", "0,00"}}},        // REGSCAF2
        {"fj1", {{"text2", "0,00"}, {"text4", "20,00"}, {"text7", "0,00"}}},         // REGRA
        {"v3", {{"text1", "0"}, {"text3", "0,0"}, {"text25", "0"}, {"text7", "0"}}}, // ETIC
        {"v9", {{"text1", "COPIA"}}},                                                // DUPLICA
        // After a registration.
        {"c1",
         {{"text1", ""}, {"text2", "0,00"}},
         [](QWidget* w) {
             scrivi(w, "text1", "Scale");
             premi(w, "Option1");
             premi(w, "command1");
         }},
        {"dj2",
         {{"text1", ""}, {"text2", "0,00"}},
         [](QWidget* w) {
             scrivi(w, "text1", "Fondo lavori");
             scrivi(w, "text2", "100");
             premi(w, "command1");
         }},
        {"e13",
         {{"text1", "10/01/2024"}, {"text2", ""}, {"text3", "0,00"}},
         [](QWidget* w) {
             finestre_prova::scegli(finestre_prova::controllo<QComboBox>(w, "combo1"), "ALFA SRL");
             scrivi(w, "text1", "10/01/2024");
             scrivi(w, "text2", "Fattura 12");
             scrivi(w, "text3", "50");
             premi(w, "command1");
         }},
    };
    return s;
}

} // namespace test_primo_uso_cpp

using namespace test_primo_uso_cpp;

TEST(PrimoUso, CampiAllAperturaEDopoLaRegistrazione) {
    UtenteDiProva u;
    FornitoriProva f;
    for (const Stato& s : stati()) {
        SCOPED_TRACE(std::string(s.chiave) + (s.registra ? " dopo la registrazione" : ""));
        std::unique_ptr<QWidget> w(finestre_registrate().at(s.chiave)(nullptr));
        w->show();
        QApplication::processEvents();
        u.messaggi.clear();
        if (s.registra) {
            s.registra(w.get());
            EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
        }
        for (const auto& [nome, testo] : s.campi) {
            auto* campo = finestre_prova::controllo<QLineEdit>(w.get(), nome);
            if (campo) EXPECT_EQ(campo->text(), QString::fromUtf8(testo)) << nome;
        }
        w->hide();
    }
}
