// The supplier registry: registration, change and deletion, by procedure and
// through the windows.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "aiuti_tesoreria.h"
#include "campo_importo.h"
#include "contatori.h"
#include "finestre.h"
#include "fornitori.h"
#include "fornitori_prova.h"

namespace test_registro {

// Reads the supplier back from the archive, so the tests check what was stored and not the
// structure they passed in.
Fornitore su_file(const QString& codice) {
    return record_di<Fornitore>(nome_file_gestione("ff"), codice);
}

// Builds a window through the same registry of keys that the program uses. It is created without a
// parent, so the returned pointer owns it and destroys it at the end of the test.
std::unique_ptr<QWidget> apri(const char* chiave) {
    return std::unique_ptr<QWidget>(finestre_registrate().at(chiave)(nullptr));
}

// Collects the texts of the messages shown so far, oldest first. They pile up through a test,
// which is why later checks look only at the last one.
QStringList testi(const UtenteScriptato& u) {
    QStringList t;
    for (const auto& m : u.messaggi)
        t << m.testo;
    return t;
}
} // namespace test_registro

using namespace test_registro;

class RegistroFornitori : public FornitoriTest {};

TEST_F(RegistroFornitori, UnNuovoFornitorePrendeIlNumeroContoSuccessivo) {
    // The counter is read before registering, so the expected code can be worked out as the next
    // number whatever the fixture has already used.
    const std::int32_t prima = valore_contatore("conto");
    Fornitore f;
    f.nominativo = "  GAMMA SPA  ";
    // A new supplier has no movements, so the balance must start equal to the previous balance,
    // sign included. The blanks around the name are trimmed and the blank date mask is stored as
    // an empty text.
    f.saldo_precedente = -250.5;
    f.data_nascita = "__/__/____";
    QString codice;
    ASSERT_EQ(registra_fornitore(f, &codice), EsitoFornitore::Fatto);
    EXPECT_EQ(codice, chiave_progressivo("conto", prima + 1));
    const Fornitore letto = su_file(codice);
    EXPECT_EQ(letto.nominativo, "GAMMA SPA");
    EXPECT_EQ(letto.saldo, -250.5);
    EXPECT_EQ(letto.saldo_precedente, -250.5);
    EXPECT_EQ(letto.progressivo_dare, 0);
    EXPECT_EQ(letto.data_nascita, "");
    EXPECT_EQ(letto.sesso, ""); // no option chosen
}

TEST_F(RegistroFornitori, RifiutiDellaRegistrazione) {
    // Each row expects one refusal: a name of blanks only, a name already taken, the same name
    // once trimmed, a date half typed, and a date that is complete but not in the calendar.
    struct CasoRifiuto {
        const char* nome;
        const char* nascita;
        EsitoFornitore esito;
    } casi[] = {
        {"   ", "", EsitoFornitore::NomeVuoto},
        {"ALFA SRL", "", EsitoFornitore::GiaRegistrato},
        {" ALFA SRL ", "", EsitoFornitore::GiaRegistrato},
        {"NUOVO", "12/0_/____", EsitoFornitore::DataNonValida},
        {"NUOVO", "31/02/1970", EsitoFornitore::DataNonValida},
    };
    // Both the number of suppliers and the counter are noted, because a refused registration must
    // neither store a record nor use up an account number.
    const std::int64_t prima = conta_in("ff");
    const std::int32_t contatore = valore_contatore("conto");
    for (const auto& c : casi) {
        Fornitore f;
        f.nominativo = c.nome;
        f.data_nascita = c.nascita;
        EXPECT_EQ(registra_fornitore(f), c.esito) << c.nome << " " << c.nascita;
    }
    EXPECT_EQ(conta_in("ff"), prima);
    EXPECT_EQ(valore_contatore("conto"), contatore);
    // A name only beginning a registered one is another name.
    EXPECT_EQ(registra_fornitore([] {
                  Fornitore f;
                  f.nominativo = "ALFA";
                  return f;
              }()),
              EsitoFornitore::Fatto);
}

TEST_F(RegistroFornitori, LaVariazioneRiscriveIlFornitoreDelCodice) {
    const QString alfa = forn.codici_fornitori[0];
    Fornitore f = su_file(alfa);
    f.sesso = "M";
    // Running totals and sex are put in the archive directly. The change made later does not carry
    // them, so they show whether it keeps what was stored.
    f.progressivo_dare = 30;
    f.progressivo_avere = 10;
    scrivi_record(nome_file_gestione("ff"), alfa, f);
    // A second supplier of the same name, which no registration makes: the change must not land on it.
    const QString gemello = chiave_progressivo("conto", valore_contatore("conto") + 1);
    imposta_contatore("conto", gemello.toInt());
    Fornitore g;
    g.nominativo = "ALFA SRL";
    g.citta = "Pavia";
    scrivi_record(nome_file_gestione("ff"), gemello, g);

    Fornitore dati;
    dati.nominativo = "alfa srl";
    dati.citta = "Milano";
    dati.saldo_precedente = 5;
    dati.data_nascita = "01/02/1970";
    // The change goes by code and not by name: the twin receives the new data while the city of
    // the first supplier stays empty.
    ASSERT_EQ(varia_fornitore(gemello, dati), EsitoFornitore::Fatto);
    const Fornitore letto = su_file(gemello);
    EXPECT_EQ(letto.nominativo, "alfa srl");
    EXPECT_EQ(letto.citta, "Milano");
    EXPECT_EQ(letto.data_nascita, "01/02/1970");
    EXPECT_EQ(su_file(alfa).citta, "");

    dati.nominativo = "ALFA SRL";
    ASSERT_EQ(varia_fornitore(alfa, dati), EsitoFornitore::Fatto); // sex kept with no option
    EXPECT_EQ(su_file(alfa).sesso, "M");
    // The balance is worked out again from the new previous balance and the stored totals, 5 + 30
    // - 10 = 25. The totals in dati are zero, so using those would give 5.
    EXPECT_EQ(su_file(alfa).saldo, 5 + 30 - 10);

    // The name of another supplier is refused, although keeping one's own was accepted just above.
    dati.nominativo = "BETA SNC";
    EXPECT_EQ(varia_fornitore(alfa, dati), EsitoFornitore::GiaRegistrato);
    dati.nominativo = "ALFA SRL";
    dati.data_nascita = "01/0_/____";
    EXPECT_EQ(varia_fornitore(alfa, dati), EsitoFornitore::DataNonValida);
    // The date is checked before the supplier is looked up: with a bad date an unknown code gives
    // the date error, and only with the date emptied does it give NonTrovato.
    EXPECT_EQ(varia_fornitore("99999", dati), EsitoFornitore::DataNonValida);
    dati.data_nascita = "";
    EXPECT_EQ(varia_fornitore("99999", dati), EsitoFornitore::NonTrovato);
    // A change to an unknown code must not create the supplier.
    EXPECT_FALSE(esiste_record(nome_file_gestione("ff"), "99999"));
}

TEST_F(RegistroFornitori, SiEliminaSoloUnFornitoreCheNessunoNomina) {
    const QString alfa = forn.codici_fornitori[0];
    // One case for each file that can name a supplier: dues and movements of the management, and
    // the withholding register, which belongs to the condominium and so needs the other file name.
    struct CasoUso {
        const char* file;
        std::function<void()> scrivi;
    } casi[] = {
        {"sf", [&] { scadenza_fornitore_prova(alfa, 100); }},
        {"mc",
         [&] {
             Movimento m;
             m.fornitore = alfa;
             m.data = "20240110";
             scrivi_record(nome_file_gestione("mc"), "00000001", m);
         }},
        {"mra",
         [&] {
             Ritenuta r;
             r.fornitore = alfa;
             // An entry of 2023 blocks the deletion as well; the use of a supplier is not limited
             // to one year.
             r.data = "20230110";
             scrivi_record(nome_file_condominio("mra"), "00000001", r);
         }},
    };
    for (auto& c : casi) {
        SCOPED_TRACE(c.file);
        c.scrivi();
        EXPECT_TRUE(fornitore_in_uso(alfa));
        EXPECT_EQ(annulla_fornitore(alfa), EsitoFornitore::InUso);
        EXPECT_TRUE(esiste_record(nome_file_gestione("ff"), alfa));
        // Empties the file again, so that each case is the only one holding the supplier and the
        // deletion after the loop finds no use left.
        for (const QString& k : chiavi_record(c.file == QString("mra") ? nome_file_condominio("mra")
                                                                       : nome_file_gestione(c.file)))
            elimina_record(
                c.file == QString("mra") ? nome_file_condominio("mra") : nome_file_gestione(c.file), k);
    }
    EXPECT_FALSE(fornitore_in_uso(alfa));
    EXPECT_EQ(annulla_fornitore(alfa), EsitoFornitore::Fatto);
    EXPECT_FALSE(esiste_record(nome_file_gestione("ff"), alfa));
}

TEST_F(RegistroFornitori, RegistrazioneDallaFinestra) {
    auto w = apri("e2");
    figlio<QLineEdit>(w.get(), "text1")->setText("ALFA SRL");
    // Leaving the name field is enough to have a taken name reported, before the button is
    // pressed.
    esci_da(figlio<QLineEdit>(w.get(), "text1"));
    EXPECT_EQ(testi(u), QStringList{"Nominativo già registrato"});
    figlio<QLineEdit>(w.get(), "text1")->setText("DELTA SAS");
    figlio<QLineEdit>(w.get(), "text3")->setText("Como");
    figlio<QLineEdit>(w.get(), "text201")->setText("05/06/1960");
    figlio<QRadioButton>(w.get(), "Option2")->setChecked(true);
    // Typed in Italian notation, a point for thousands and a comma for decimals: it must be stored
    // as -1250.5.
    figlio<campo_importo>(w.get(), "text10")->setText("-1.250,5");
    figlio<QPushButton>(w.get(), "command1")->click();
    const auto elenco = elenco_fornitori();
    ASSERT_EQ(elenco.size(), 3);
    EXPECT_EQ(elenco[2].nominativo, "DELTA SAS");
    const Fornitore f = su_file(elenco[2].codice);
    EXPECT_EQ(f.citta, "Como");
    EXPECT_EQ(f.data_nascita, "05/06/1960");
    // The second option stands for F, as the first stands for M in the window for changes.
    EXPECT_EQ(f.sesso, "F");
    EXPECT_EQ(f.saldo_precedente, -1250.5);
    // Cleared for the next one.
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text1")->text(), "");
    EXPECT_FALSE(figlio<QRadioButton>(w.get(), "Option2")->isChecked());

    // A partial birth date is refused and the typing stays.
    figlio<QLineEdit>(w.get(), "text1")->setText("EPSILON");
    figlio<QLineEdit>(w.get(), "text201")->setText("05/06");
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(testi(u).last(), "La data inserita non è valida");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text1")->text(), "EPSILON");
    // After the refusal the tab at index 2, the third counting from zero, is the one in front.
    EXPECT_EQ(figlio<QTabWidget>(w.get(), "TabPro1")->currentIndex(), 2);
    // The partial date is still in its field, yet the message is about the name: an empty name is
    // reported before a bad date.
    figlio<QLineEdit>(w.get(), "text1")->setText("  ");
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(testi(u).last(), "Non è stata inserito il nominativo");
    EXPECT_EQ(conta_in("ff"), 3);
}

TEST_F(RegistroFornitori, VariazioneDallaFinestra) {
    const QString alfa = forn.codici_fornitori[0];
    Fornitore f = su_file(alfa);
    f.sesso = "M";
    scrivi_record(nome_file_gestione("ff"), alfa, f);
    auto w = apri("e3");
    auto* combo = figlio<QComboBox>(w.get(), "combo1");
    EXPECT_EQ(voci(combo), (QStringList{"ALFA SRL", "BETA SNC"}));
    scegli_voce(combo, 0);
    EXPECT_TRUE(figlio<QRadioButton>(w.get(), "Option1")->isChecked());
    // Renamed so that it sorts after BETA: a second change in the same window still acts on it.
    figlio<QLineEdit>(w.get(), "text1")->setText("ZETA SRL");
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(su_file(alfa).nominativo, "ZETA SRL");
    EXPECT_EQ(su_file(alfa).sesso, "M");
    EXPECT_EQ(voci(combo), (QStringList{"BETA SNC", "ZETA SRL"}));
    // After the renaming the list is sorted again and ZETA has moved from position 0 to 1, where
    // BETA was. Saving by a remembered position would put the address on the wrong supplier.
    scegli_voce(combo, 1);
    figlio<QLineEdit>(w.get(), "text2")->setText("Via Roma 1");
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(su_file(alfa).indirizzo, "Via Roma 1");
    EXPECT_EQ(su_file(forn.codici_fornitori[1]).indirizzo, "");
    // A text that names no supplier changes nothing.
    digita_voce(combo, "ZET");
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(testi(u).last(), "Non è stata inserito il nominativo");
    // Taken name on leaving the field.
    scegli_voce(combo, 1);
    // BETA SNC belongs to the other supplier, so it counts as taken for the one being changed.
    figlio<QLineEdit>(w.get(), "text1")->setText("BETA SNC");
    esci_da(figlio<QLineEdit>(w.get(), "text1"));
    EXPECT_EQ(testi(u).last(), "Nominativo già registrato");
}

TEST_F(RegistroFornitori, AnnullamentoDallaFinestra) {
    const QString beta = forn.codici_fornitori[1];
    // A withholding record makes the first supplier one in use, while the second stays free to
    // delete.
    Ritenuta r;
    r.fornitore = forn.codici_fornitori[0];
    r.data = "20240110";
    scrivi_record(nome_file_condominio("mra"), "00000001", r);
    auto w = apri("e4");
    auto* combo = figlio<QComboBox>(w.get(), "combo1");
    combo->setCurrentIndex(0);
    // For a supplier in use there is no question to confirm: the refusal is the only message.
    figlio<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Il fornitore selezionato non si può eliminare");
    EXPECT_EQ(u.messaggi[0].titolo, "Attenzione");
    combo->setCurrentIndex(1);
    // The scripted reply to the question. With 7 the supplier stays in the archive; with 6,
    // further down, it is deleted and the list is loaded again without it.
    u.risposte = {7};
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_TRUE(esiste_record(nome_file_gestione("ff"), beta));
    EXPECT_EQ(u.messaggi.back().testo, "Cancellare il fornitore registrato?");
    EXPECT_EQ(u.messaggi.back().stile, 292);
    combo->setCurrentIndex(1);
    u.risposte = {6};
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_FALSE(esiste_record(nome_file_gestione("ff"), beta));
    EXPECT_EQ(voci(combo), QStringList{"ALFA SRL"});
}
