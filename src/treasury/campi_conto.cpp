/*
 * Moves account data between a ContoCorrente and a window whose widgets carry the expected object
 * names and types; they must all exist, so setupUi has to run before these functions.
 */
#include "campi_conto.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "campo_importo.h"
#include "finestra_tesoreria.h"
#include "solo_cifre.h"

namespace {
// The text fields in the order of the account's fields.
const char* const campi_testo_conto[] = {"text1", "text2", "text3", "text4", "text5",
                                         "text6", "text7", "text9", "text8"};

// Position i must match campi_testo_conto: 7 pairs telefono2 with text9, and 8 pairs fax with
// text8.
QString* campo_record(ContoCorrente& c, int i) {
    QString* campi[] = {&c.descrizione, &c.indirizzo, &c.citta,     &c.numero_conto, &c.abi,
                        &c.cab,         &c.telefono,  &c.telefono2, &c.fax};
    return campi[i];
}
} // namespace

void prepara_campi_conto(QWidget* f) {
    accetta_solo_cifre(f->findChild<QLineEdit*>("text5"));
    accetta_solo_cifre(f->findChild<QLineEdit*>("text6"));
    prepara_importo(f->findChild<campo_importo*>("text10"), true);
}

// No widget is read for saldo, so the result must not replace a stored record whole; varia_conto
// copies over only the edited fields and keeps the running balance.
ContoCorrente conto_dai_campi(QWidget* f) {
    ContoCorrente c;
    for (int i = 0; i < 9; ++i)
        *campo_record(c, i) = f->findChild<QLineEdit*>(campi_testo_conto[i])->text();
    c.note = f->findChild<QTextEdit*>("RichTextBox1")->toPlainText();
    c.saldo_precedente = f->findChild<campo_importo*>("text10")->valore_double();
    return c;
}

void mostra_conto(QWidget* f, const ContoCorrente& conto) {
    // A copy, because campo_record hands out writable pointers and needs a record that is not
    // const.
    ContoCorrente c = conto;
    for (int i = 0; i < 9; ++i)
        f->findChild<QLineEdit*>(campi_testo_conto[i])->setText(*campo_record(c, i));
    f->findChild<QTextEdit*>("RichTextBox1")->setPlainText(c.note);
    f->findChild<campo_importo*>("text10")->imposta_valore(c.saldo_precedente);
}

void svuota_campi_conto(QWidget* f) {
    mostra_conto(f, ContoCorrente{});
    f->findChild<QTabWidget*>("TabPro1")->setCurrentIndex(0);
}
