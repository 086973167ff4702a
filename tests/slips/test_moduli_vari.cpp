#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "BOLL6.h"
#include "BOLL7.h"
#include "finestre_moduli.h"
#include "moduli_prova.h"

namespace test_moduli_vari_cpp {

using namespace moduli_prova;

class ModuliVari : public CondominioTest {
protected:
    ModuliVari() { registra_modulo_prova("Lettera", modulo_di_prova({"Gentile " + codice("01")})); }
    QStringList scelte(QListWidget* l) {
        QStringList s;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected()) s << l->item(i)->text().left(30).trimmed();
        return s;
    }
};

// A new installation has no template: every window that prints through one
// says so in its list, and a print refused for it says what every print
// without a template chosen says.
TEST(SenzaModuli, OgniFinestraDiceDoveSiCreaUnModulo) {
    CondominioProva cond;
    UtenteDiProva& u = cond.utente;
    const std::pair<const char*, const char*> finestre[] = {
        {"g1", "combo2"}, {"g2", "combo2"}, {"g2a", "combo2"},  {"g3", "combo2"},   {"g4", "combo2"},
        {"g5", "Combo2"}, {"g6", "Combo2"}, {"cj2a", "combo2"}, {"cj3a", "Combo2"},
    };
    for (auto [chiave, lista] : finestre) {
        auto w = apri<QWidget>(chiave);
        ASSERT_TRUE(w);
        auto* moduli = controllo<QComboBox>(w.get(), lista);
        EXPECT_EQ(moduli->count(), 0) << chiave;
        const QString invito =
            moduli->isEditable() ? moduli->lineEdit()->placeholderText() : moduli->placeholderText();
        EXPECT_TRUE(invito.contains("Registrazione modulo")) << chiave << " " << invito.toStdString();
        EXPECT_EQ(moduli->toolTip(), QString::fromUtf8(NESSUN_MODULO)) << chiave;
    }
    auto w = apri<BOLL6>("g5");
    auto* nomi = controllo<QComboBox>(w.get(), "combo1");
    nomi->setCurrentIndex(nomi->findText("BIANCHI ANNA"));
    w->stampa();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito il modulo di stampa"});
    EXPECT_EQ(u.beep_suonati, 1);

    // Once one exists the list offers it and says nothing more.
    registra_modulo_prova("Lettera", modulo_di_prova({"Gentile " + codice("01")}));
    w = apri<BOLL6>("g5");
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo2")), QStringList{"Lettera"});
    EXPECT_EQ(controllo<QComboBox>(w.get(), "Combo2")->placeholderText(), "");
}

TEST_F(ModuliVari, SingolaSenzaNomeNonFaNullaPoiStampa) {
    auto w = apri<BOLL6>("g5");
    w->stampa();
    EXPECT_TRUE(u.testi().isEmpty());
    auto* nomi = controllo<QComboBox>(w.get(), "combo1");
    nomi->setCurrentIndex(nomi->findText("BIANCHI ANNA"));
    w->stampa();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito il modulo di stampa"});
    controllo<QComboBox>(w.get(), "Combo2")->setCurrentText("Lettera");
    controllo<QComboBox>(w.get(), "Combo3")->setCurrentText("2");
    w->stampa();
    ASSERT_EQ(w->stato().documenti.size(), 1);
    const auto pagine = pagine_stampate(w->stato());
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[1][0].trimmed(), "Gentile BIANCHI ANNA");
}

TEST_F(ModuliVari, MultiplaTreCopieDuePersoneUnDocumentoDiSeiPagine) {
    auto w = apri<BOLL7>("g6");
    auto* l2 = controllo<QListWidget>(w.get(), "List2");
    auto* l1 = controllo<QListWidget>(w.get(), "List1");
    // Both: unit after unit, the owner then the tenant.
    EXPECT_EQ(scelte(l2), (QStringList{"ROSSI MARIO", "ROSSI MARIO", "BIANCHI ANNA", "ROSSI MARIO"}));
    EXPECT_FALSE(l2->isHidden());
    EXPECT_TRUE(l1->isHidden());

    w->elimina_doppi();
    EXPECT_EQ(scelte(l2), (QStringList{"ROSSI MARIO", "BIANCHI ANNA"}));
    controllo<QComboBox>(w.get(), "Combo2")->setCurrentText("Lettera");
    controllo<QComboBox>(w.get(), "Combo3")->setCurrentText("3");
    w->stampa();
    ASSERT_EQ(w->stato().documenti.size(), 1);
    QStringList prime;
    for (const QStringList& p : pagine_stampate(w->stato()))
        prime << p[0].trimmed();
    EXPECT_EQ(prime, (QStringList{"Gentile ROSSI MARIO", "Gentile ROSSI MARIO", "Gentile ROSSI MARIO",
                                  "Gentile BIANCHI ANNA", "Gentile BIANCHI ANNA", "Gentile BIANCHI ANNA"}));

    // Sorted by name: the sorted list's choice counts, which the removal made too.
    w->ordina();
    EXPECT_EQ(scelte(l1), (QStringList{"BIANCHI ANNA", "ROSSI MARIO"}));
    l1->item(1)->setSelected(false);
    controllo<QComboBox>(w.get(), "Combo3")->setCurrentText("1");
    w->stampa();
    EXPECT_EQ(pagine_stampate(w->stato()).size(), 1u);

    // Owners only, then with the pause: "Annulla" and "NO" prints, "Annulla" and "SI" stops.
    controllo<QRadioButton>(w.get(), "Option1")->click();
    EXPECT_FALSE(l2->isHidden());
    EXPECT_EQ(scelte(l2).size(), 3);
    controllo<QCheckBox>(w.get(), "Check1")->setChecked(true);
    w->stato().documenti.clear();
    u.messaggi.clear();
    u.risposte = {7, 7, 7, 6};
    w->stampa();
    EXPECT_EQ(w->stato().documenti.size(), 1);
    const QString pausa =
        "Inserire il modulo e premere il pulsante OK. Scegliere il pulsante Annulla per terminare la stampa.";
    EXPECT_EQ(messaggi_senza_stampa(u),
              (QStringList{pausa, "Annullare la stampa?", pausa, "Annullare la stampa?"}));

    // Tenants: the owner in place of a missing tenant; no co-owners.
    controllo<QRadioButton>(w.get(), "Option2")->click();
    EXPECT_FALSE(controllo(w.get(), "Check2")->isEnabled());
    EXPECT_EQ(scelte(l2), (QStringList{"ROSSI MARIO", "BIANCHI ANNA", "ROSSI MARIO"}));
}

// Both lists end each line with the person's code past their columns: with
// every column full (a building's name of 15 characters in a
// supercondominium) the text shows whole, the code stays out of sight and the
// window keeps its width as the lists are loaded again.
TEST(ModuliVariElenchi, IlCodiceRestaFuoriVista) {
    for (const bool super : {false, true}) {
        SCOPED_TRACE(super ? "supercondominio" : "condominio");
        CondominioProva cond(super ? supercondominio({{"Palazzina Lunga", 1}, {"Torre", 1}}, false)
                                   : condominio_semplice(1, false));
        const QString p = cond.persona(QString("ROSSI MARIO ANTONIO GIUSEPPE").leftJustified(30, 'X'));
        cond.scrivi_unita("01001",
                          unita_di_prova("Appartamento 123", "Scala B", "Piano 12", "Interno 10", p));
        finestre_prova::AreaFinestre area;
        QWidget* w = finestre_registrate().at("g6")(nullptr);
        QMdiSubWindow* cornice = area.mostra(w);
        ASSERT_NE(cornice, nullptr);
        const int larga = cornice->width();
        controllo<QRadioButton>(w, "Option1")->click();
        QApplication::processEvents();
        finestre_prova::verifica_chiavi_fuori_vista(controllo<QListWidget>(w, "List2"), 5);
        controllo<QPushButton>(w, "Command3")->click();
        QApplication::processEvents();
        finestre_prova::verifica_chiavi_fuori_vista(controllo<QListWidget>(w, "List1"), 5);
        if (super)
            EXPECT_TRUE(controllo<QListWidget>(w, "List1")->item(0)->text().contains("Palazzina Lunga"));
        EXPECT_EQ(cornice->width(), larga);
        delete cornice;
    }
}

} // namespace test_moduli_vari_cpp
