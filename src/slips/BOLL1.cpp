/*
 * Runs the window that prints payment slips for a whole set of dues. The constructor fills the
 * lists and groups the radio buttons, and abilita_genere keeps only the controls of the chosen
 * kind enabled. stampa checks the input, turns it into a SceltaScadenze plus the print settings in
 * stato_, and hands both to stampa_bollettini. The checks come before stato_ is written, so a
 * refused input leaves the settings of the previous print in place.
 */
#include "BOLL1.h"

#include "archivi.h"
#include "bollettini.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_moduli.h"
#include "fuoco_finestra.h"
#include "fuoco_rifiuti.h"
#include "moduli.h"
#include "selezione_scadenze.h"
#include "ui_BOLL1.h"
#include "utente.h"

REGISTRA_FINESTRA("g1", BOLL1);

BOLL1::BOLL1(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::BOLL1>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Combo4->hide();
    // Each question needs a group of its own, as Qt makes radio buttons with the same parent
    // exclude one another. The first group is the kind, the next three are "all instalments or by
    // date" for three of the kinds; Option3 has no such pair.
    gruppo_opzioni(this, {ui->Option1, ui->Option2, ui->Option3, ui->Option4});
    gruppo_opzioni(this, {ui->option5, ui->Option6});
    gruppo_opzioni(this, {ui->Option7, ui->Option8});
    gruppo_opzioni(this, {ui->Option9, ui->Option10});
    gruppo_opzioni(this, {ui->option12, ui->Option11});
    // The kind buttons share frames with the date choices: the defaults are set once they are grouped.
    for (QRadioButton* o : {ui->Option1, ui->Option6, ui->Option8, ui->Option10, ui->Option11})
        o->setChecked(true);
    // The issue date takes no prefill on entry: emptied, it becomes today on leaving.
    ui->text6->imposta_anno_all_ingresso(false);
    ui->text6->setText(data_oggi);
    riempi_moduli(ui->combo2);
    riempi_copie(ui->Combo3);
    QStringList nomi, codici;
    persone_per_nome(nomi, codici);
    // Name, 30 blanks and code share one string in this hidden list. stampa reads the code back as
    // the last five characters, so a code of another width would break it.
    for (int i = 0; i < nomi.size(); ++i)
        ui->Combo4->addItem(nomi[i] + QString(30, ' ') + codici[i]);
    riempi_bilanci(ui->combo1);
    // Called by hand because the signals are connected only below: the defaults set above did not
    // trigger it.
    abilita_genere();
    for (QRadioButton* o : {ui->Option1, ui->Option2, ui->Option3, ui->Option4})
        connect(o, &QRadioButton::toggled, this, &BOLL1::abilita_genere);
    connect(ui->command1, &QPushButton::clicked, this, &BOLL1::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

BOLL1::~BOLL1() = default;

// A change of kind toggles two buttons and so runs this twice. That does no harm, since the result
// depends only on which button is checked at that moment.
void BOLL1::abilita_genere() {
    const auto abilita = [](std::initializer_list<QWidget*> w, bool si) {
        for (QWidget* x : w)
            x->setEnabled(si);
    };
    abilita({ui->option5, ui->Option6, ui->text1}, ui->Option1->isChecked());
    abilita({ui->combo1, ui->Option7, ui->Option8, ui->text2}, ui->Option2->isChecked());
    abilita({ui->Label1, ui->text3, ui->Label2, ui->text4}, ui->Option3->isChecked());
    abilita({ui->Option9, ui->Option10, ui->text5}, ui->Option4->isChecked());
}

void BOLL1::stampa() {
    // The message, and the focus on the field it names.
    const auto errore = [this](const char* testo, QWidget* campo) {
        beep();
        messaggio(testo, 48, "Errore");
        fuoco_dopo_rifiuto(this, testo, campo);
    };
    const bool o1 = ui->Option1->isChecked(), o2 = ui->Option2->isChecked(), o3 = ui->Option3->isChecked(),
               o4 = ui->Option4->isChecked();
    // Finds the required date that is blank, looking only at the chosen kind. With Option2 and
    // Option7 checked a blank text2 passes, with Option8 it is refused; Option3 has no "all"
    // choice, so its date is required every time.
    QWidget* data_vuota = o1 && ui->Option6->isChecked() && ui->text1->vuota()    ? ui->text1
                          : o2 && ui->Option8->isChecked() && ui->text2->vuota()  ? ui->text2
                          : o3 && ui->text4->vuota()                              ? ui->text4
                          : o4 && ui->Option10->isChecked() && ui->text5->vuota() ? ui->text5
                                                                                  : nullptr;
    if (data_vuota) return errore("Non è stata inserita la data", data_vuota);
    if (o2 && ui->combo1->currentText().isEmpty())
        return errore("Non è stato inserito il bilancio straordinario", ui->combo1);
    if (o3 && ui->text3->text().isEmpty()) return errore("Non è stata inserita la descrizione", ui->text3);
    if (rifiuta_senza_modulo(ui->combo2, "Non è stato scelto il modulo", "Errore")) return;

    SceltaScadenze scelta;
    if (o1) {
        scelta.genere = GenereScadenze::Preventivo;
        // With all instalments chosen the date may be blank, and aaaammgg then gives an empty
        // string.
        scelta.tutte_le_rate = ui->option5->isChecked();
        scelta.data = ui->text1->aaaammgg();
    } else if (o2) {
        scelta.genere = GenereScadenze::Straordinario;
        scelta.tutte_le_rate = ui->Option7->isChecked();
        scelta.data = ui->text2->aaaammgg();
        scelta.bilancio = ui->combo1->currentText();
    } else if (o3) {
        scelta.genere = GenereScadenze::Individuali;
        scelta.data = ui->text4->aaaammgg();
        scelta.descrizione = ui->text3->text();
    } else {
        scelta.genere = GenereScadenze::SaldoPrecedente;
        scelta.tutte_le_rate = ui->Option9->isChecked();
        scelta.data = ui->text5->aaaammgg();
    }
    stato_.nome_modulo = testo_scelto(ui->combo2);
    stato_.copie = ui->Combo3->currentText();
    stato_.pausa = ui->Check1->isChecked();
    stato_.data_emissione = ui->text6->testo();
    QStringList persone;
    // Everyone in the hidden list is passed, in the name order it was filled in; the choice of
    // dues is left to scelta.
    for (int i = 0; i < ui->Combo4->count(); ++i)
        persone << ui->Combo4->itemText(i).right(5);
    // A template refused for the slips of many dues per person ends the print
    // with the focus on the template list.
    if (!stampa_bollettini(stato_, scelta, ui->Option11->isChecked(), ui->check2->isChecked(), persone))
        return metti_fuoco(ui->combo2);
    ui->Command2->setFocus();
}
