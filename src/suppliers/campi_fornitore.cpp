/*
 * Moves a supplier between a Fornitore and the widgets of a window, found by object name. Eleven
 * plain text fields go through one index shared by campi_testo and campo_record; notes, balance,
 * birth date and sex are handled singly. Emptying the window is showing a default Fornitore, so a
 * field added to the reading side belongs in the showing side too.
 */
#include "campi_fornitore.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

#include "campo_importo.h"
#include "contesto.h"
#include "finestra_tesoreria.h"
#include "solo_cifre.h"

namespace campi_fornitore_cpp {
// The text fields in the order of the supplier's fields.
const char* const campi_testo[] = {"text1", "text2", "text3", "text4",   "text5",  "text6",
                                   "text7", "text9", "text8", "text202", "text203"};

// Index i, 0 to 10, pairs with campi_testo and is not checked: 7 joins text9 to telefono2, 8 joins
// text8 to fax. A change to one array needs the same change in the other and in both loops up to
// 11.
QString* campo_record(Fornitore& f, int i) {
    QString* campi[] = {&f.nominativo,       &f.indirizzo, &f.citta,     &f.provincia, &f.cap,
                        &f.codice_fiscale,   &f.telefono,  &f.telefono2, &f.fax,       &f.comune_nascita,
                        &f.provincia_nascita};
    return campi[i];
}

// Sets a pair of exclusive options, both cleared when neither is asked.
void imposta_sesso(QWidget* f, const QString& sesso) {
    auto* m = f->findChild<QRadioButton*>("Option1");
    auto* fem = f->findChild<QRadioButton*>("Option2");
    // Qt will not uncheck the checked button of an exclusive group, so exclusivity is lifted while
    // both are set and then restored.
    m->setAutoExclusive(false);
    fem->setAutoExclusive(false);
    m->setChecked(sesso == "M");
    fem->setChecked(sesso == "F");
    m->setAutoExclusive(true);
    fem->setAutoExclusive(true);
}
} // namespace campi_fornitore_cpp

void prepara_campi_fornitore(QWidget* f) {
    prepara_tesoreria(f);
    accetta_solo_cifre(f->findChild<QLineEdit*>("text5"));
    auto* saldo = f->findChild<campo_importo*>("text10");
    prepara_importo(saldo, true);
    saldo->imposta_valore(0.0);
}

Fornitore fornitore_dai_campi(QWidget* f) {
    using namespace campi_fornitore_cpp;
    Fornitore r;
    for (int i = 0; i < 11; ++i)
        *campo_record(r, i) = f->findChild<QLineEdit*>(campi_testo[i])->text();
    r.note = f->findChild<QTextEdit*>("RichTextBox1")->toPlainText();
    r.saldo_precedente = f->findChild<campo_importo*>("text10")->valore_double();
    // displayText keeps the blanks of an input mask, which text() would drop.
    r.data_nascita = f->findChild<QLineEdit*>("text201")->displayText();
    if (f->findChild<QRadioButton*>("Option1")->isChecked())
        r.sesso = "M";
    else if (f->findChild<QRadioButton*>("Option2")->isChecked())
        r.sesso = "F";
    return r;
}

void mostra_fornitore(QWidget* f, const Fornitore& fornitore) {
    using namespace campi_fornitore_cpp;
    // campo_record needs a record it can point into for writing, hence the copy of the const one.
    Fornitore r = fornitore;
    for (int i = 0; i < 11; ++i)
        f->findChild<QLineEdit*>(campi_testo[i])->setText(*campo_record(r, i));
    f->findChild<QTextEdit*>("RichTextBox1")->setPlainText(r.note);
    f->findChild<campo_importo*>("text10")->imposta_valore(r.saldo_precedente);
    f->findChild<QLineEdit*>("text201")->setText(r.data_nascita);
    imposta_sesso(f, r.sesso);
}

void svuota_campi_fornitore(QWidget* f) {
    mostra_fornitore(f, Fornitore{});
    mostra_anagrafica_fornitore(f);
}

void mostra_anagrafica_fornitore(QWidget* f) {
    f->findChild<QTabWidget*>("TabPro1")->setCurrentIndex(0);
}
