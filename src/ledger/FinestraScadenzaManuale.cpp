/*
 * Drives the form on which one ledger entry is typed by hand, either a manual due or a balance
 * carried over from the previous year. prepara binds the controls and must run before the other
 * methods, which use those pointers. Choosing a unit fills the person rows from persone_offerte;
 * registra gathers the fields and the checked row, and its outcome decides where the focus goes
 * and whether the form is emptied. combo1 shows the units, while Combo100 holds at the same index
 * the text passed on for each.
 */
#include "FinestraScadenzaManuale.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "RegolaData.h"
#include "campo_importo.h"
#include "date.h"
#include "finestra_struttura.h"
#include "misure_importi.h"
#include "scadenzario.h"
#include "scheda_unita.h"
#include "tasti_accesso.h"

// No control can be looked up yet: the derived constructor runs setupUi after this one, so the
// binding waits for prepara.
FinestraScadenzaManuale::FinestraScadenzaManuale(GenereScadenza genere, QWidget* padre)
    : QWidget(padre), genere_(genere) {}

void FinestraScadenzaManuale::prepara() {
    const auto c = [this]<class T>(T*& w, const char* nome) { w = findChild<T*>(nome); };
    c(text1, "text1");
    c(text2, "text2");
    c(text3, "text3");
    c(combo1, "combo1");
    c(Combo100, "Combo100");
    c(Label13, "Label13");
    c(command1, "command1");
    c(Command2, "Command2");
    // One index means the same person in all three tables: index 2 is Option3 with Label20 and
    // Label60. A form without the last rows leaves null pointers there, hence the tests before
    // use.
    const char* opzione[] = {"Option1", "Option2", "Option3", "Option4"};
    const char* nome[] = {"Label2", "Label4", "Label20", "Label40"};
    const char* codice[] = {"Label6", "Label7", "Label60", "Label70"};
    for (size_t i = 0; i < 4; ++i) {
        c(opzioni[i], opzione[i]);
        c(nomi[i], nome[i]);
        c(codici[i], codice[i]);
    }

    // The outgoing persons' options are captioned by a single space, which a form does not keep.
    for (size_t i = 2; i < 4; ++i)
        if (opzioni[i]) opzioni[i]->setText(" ");
    prepara_finestra(this);
    applica_misure_importi(this);

    const bool manuale = genere_ == GenereScadenza::Manuale;
    // Both kinds put today's date in a field left blank and want it within the management; only a
    // manual due has the current year prefilled on entering.
    regola_data =
        new RegolaData(text1, manuale ? RegolaData::Ingresso::MascheraSeVuota : RegolaData::Ingresso::Nulla,
                       true, RegolaData::Controllo::InGestione);

    Label13->setText(didascalia_unita());
    combo1->setMinimumContentsLength(rec_condo.supercondominio == 1 ? 60 : 40);
    riempi_scelta_unita(combo1, Combo100);
    combo1->clearEditText();
    opzioni[0]->setChecked(true);

    if (!manuale) {
        text1->setText(aaaammgg_in_data(inizio_gestione));
        text2->setText("Saldo precedente gestione");
    }

    // activated follows a choice by the user only, so the index that registra resets does not lead
    // back to scegli_unita.
    connect(combo1, &QComboBox::activated, this, &FinestraScadenzaManuale::scegli_unita);
    connect(command1, &QPushButton::clicked, this, &FinestraScadenzaManuale::registra);
    connect(Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

// Enables the rows again and checks the first, so that neither a row disabled for the previous
// unit nor the option picked for it carries over to the next.
void FinestraScadenzaManuale::azzera_persone() {
    for (size_t i = 0; i < 4; ++i) {
        if (nomi[i]) nomi[i]->clear();
        if (codici[i]) codici[i]->clear();
        if (opzioni[i]) opzioni[i]->setEnabled(true);
    }
    opzioni[0]->setChecked(true);
}

void FinestraScadenzaManuale::scegli_unita() {
    azzera_persone();
    // No unit chosen (Delete cleared it): no persons, as at opening.
    if (combo1->currentText().isEmpty()) return;
    const int i = voce_scelta(combo1);
    if (i < 0) return;
    const PersoneOfferte o = persone_offerte(Combo100->itemText(i), genere_);
    for (size_t r = 0; r < 4; ++r) {
        if (!nomi[r]) continue;
        nomi[r]->setText(o.nomi[r]);
        codici[r]->setText(o.codici[r]);
        // The owner's row is always there; another row only with its person.
        if (r > 0) opzioni[r]->setEnabled(!o.nomi[r].isEmpty());
    }
}

void FinestraScadenzaManuale::registra() {
    DatiScadenzaManuale d;
    d.genere = genere_;
    d.data = text1->displayText();
    d.descrizione = text2->text();
    const int i = voce_scelta(combo1);
    d.unita = i >= 0 ? Combo100->itemText(i) : QString();
    // With the second option checked, riga is 1 and persona is the text of Label7.
    for (size_t r = 0; r < 4; ++r)
        if (opzioni[r] && opzioni[r]->isChecked()) {
            d.riga = int(r);
            d.persona = codici[r]->text();
        }
    d.importo = text3->valore_double();

    switch (registra_scadenza_manuale(d)) {
    case EsitoScadenzaManuale::Data:
        text1->setFocus();
        return;
    case EsitoScadenzaManuale::Importo:
        text3->setFocus();
        return;
    case EsitoScadenzaManuale::Descrizione:
        text2->setFocus();
        return;
    case EsitoScadenzaManuale::Unita:
    case EsitoScadenzaManuale::Persona:
        combo1->setFocus();
        return;
    case EsitoScadenzaManuale::NonConfermata:
    case EsitoScadenzaManuale::Fallita:
        // Nothing written: every field stays for another try.
        return;
    case EsitoScadenzaManuale::Registrata:
        break;
    }
    combo1->setCurrentIndex(-1);
    combo1->clearEditText();
    text3->imposta_valore(0.0);
    for (size_t r = 0; r < 2; ++r) {
        nomi[r]->clear();
        codici[r]->clear();
    }
    opzioni[0]->setChecked(true);
    // A balance keeps its date and description for the next entry, so work resumes at the date; a
    // manual due needs a new description.
    if (genere_ == GenereScadenza::Manuale) {
        text2->clear();
        text2->setFocus();
    } else {
        text1->setFocus();
    }
}
