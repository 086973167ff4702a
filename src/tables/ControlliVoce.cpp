/*
 * Runs the controls that the item windows share: prepara fills and connects them, mostra and
 * svuota write them, leggi gathers them into a DatiVoce and verifica checks that data. The
 * pointers must be set before any of this, which collega does before it calls prepara.
 * applica_regole keeps caption and takeover options in line with the check boxes.
 */
#include "ControlliVoce.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "archivi.h"
#include "campi.h"
#include "campo_importo.h"
#include "uscita_campo.h"

void ControlliVoce::prepara() {
    const bool super = rec_condo.supercondominio != 0;
    Option1->setEnabled(super);
    Option2->setEnabled(super);
    combo1->addItems(categorie_voci());
    combo1->setCurrentIndex(-1);
    // combo2 and Combo200 are filled in step; leggi and imposta_tabella rely on equal positions to
    // pass between description and key.
    for (const auto& t : elenco_tabelle()) {
        combo2->addItem(t.descrizione);
        Combo200->addItem(t.chiave);
    }
    combo2->setCurrentIndex(-1);
    prepara_campo_percentuale(text2);
    prepara_campo_percentuale(text3);
    imposta_campo(text2, Valuta());
    imposta_campo(text3, Valuta());
    connect(Check1, &QCheckBox::toggled, this, &ControlliVoce::applica_regole);
    connect(check2, &QCheckBox::toggled, this, &ControlliVoce::applica_regole);
    // Leaving text2 fills text3 with the rest: 30 gives 70. It works one way only, as text3 has no
    // such handler.
    all_uscita(text2, [this] { imposta_campo(text3, Valuta::intero(100) - valore_campo(text2)); });
    // toggled fires only on a change, so the opening state has to be applied by hand.
    applica_regole();
}

void ControlliVoce::applica_regole() {
    Check1->setText(check2->isChecked() ? "Accredito individuale" : "Spesa individuale");
    // The takeover rule applies only to items that are not individual.
    Option3->setEnabled(!Check1->isChecked());
    Option4->setEnabled(!Check1->isChecked());
}

DatiVoce ControlliVoce::leggi(const QString& descrizione) const {
    DatiVoce d;
    d.descrizione = descrizione;
    d.categoria = combo1->currentText();
    // With no table chosen, d.tabella keeps its default.
    const int t = combo2->currentIndex();
    if (t >= 0) d.tabella = Combo200->itemText(t);
    d.supercondominio = Option2->isChecked();
    d.individuale = Check1->isChecked();
    d.accredito = check2->isChecked();
    d.percentuale_proprietario = valore_campo(text2);
    d.percentuale_inquilino = valore_campo(text3);
    d.secondo_data_registrazione = Option4->isChecked();
    return d;
}

// A key that is not in the list gives position -1, which clears the choice.
void ControlliVoce::imposta_tabella(const QString& chiave) {
    combo2->setCurrentIndex(Combo200->findText(chiave));
}

void ControlliVoce::mostra(const VoceSpesa& v) {
    combo1->setCurrentIndex(combo1->findText(v.categoria));
    // The number is padded to three digits to match the keys in the list: 7 is looked up as "007".
    imposta_tabella(QString::number(v.tabella).rightJustified(3, '0'));
    (v.ambito == AMBITO_SUPERCONDOMINIO ? Option2 : Option1)->setChecked(true);
    // The two boxes together encode the type: both ticked is VOCE_ACCREDITO_INDIVIDUALE, Check1
    // alone VOCE_INDIVIDUALE, check2 alone VOCE_ACCREDITO.
    Check1->setChecked(v.tipo == VOCE_INDIVIDUALE || v.tipo == VOCE_ACCREDITO_INDIVIDUALE);
    check2->setChecked(v.tipo == VOCE_ACCREDITO || v.tipo == VOCE_ACCREDITO_INDIVIDUALE);
    applica_regole();
    // Both shares come from the record; the second is not derived from the first here.
    imposta_campo(text2, Valuta::da_double(v.percentuale_proprietario));
    imposta_campo(text3, Valuta::da_double(v.percentuale_inquilino));
    (v.criterio_subentro == SUBENTRO_DATA_REGISTRAZIONE ? Option4 : Option3)->setChecked(true);
}

void ControlliVoce::svuota() {
    combo1->setCurrentIndex(-1);
    combo2->setCurrentIndex(-1);
    Option1->setChecked(true);
    Check1->setChecked(false);
    check2->setChecked(false);
    applica_regole();
    imposta_campo(text2, Valuta());
    imposta_campo(text3, Valuta());
    Option3->setChecked(true);
}

// The focus goes by the refusal's own fuoco first, for category and table; otherwise passo
// decides: 1 is the description, up to 3 Check1, anything later text2.
bool ControlliVoce::verifica(const DatiVoce& d, QWidget* descrizione) {
    const auto r = verifica_voce(d);
    if (!r) return true;
    mostra_rifiuto_voce(*r);
    if (r->togli_tabella) combo2->setCurrentIndex(-1);
    // The control the refusal speaks of: the description, the individual
    // box against the table, the shares.
    QWidget* campo = r->fuoco == FuocoRifiuto::Categoria ? combo1
                     : r->fuoco == FuocoRifiuto::Tabella ? combo2
                     : r->passo == 1                     ? descrizione
                     : r->passo <= 3                     ? static_cast<QWidget*>(Check1)
                                                         : text2;
    campo->setFocus();
    return false;
}
