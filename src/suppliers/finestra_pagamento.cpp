/*
 * Runs the entry fields of a supplier payment: sets them up, lists the supplier's open dues, reads
 * the payment entered and moves the focus to the field behind a refusal. The option buttons choose
 * the source; mostra_fonte makes the account and fund boxes follow them, and dati_pagamento reads
 * only the box of the checked option. The amount is not read here. Combo100 and Combo400 are
 * hidden partners of combo1 and Combo4, passed with them to get the code of the entry chosen.
 */
#include "finestra_pagamento.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "campo_data.h"
#include "conti_fondi.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "fornitori.h"
#include "fuoco_rifiuti.h"
#include "utente.h"

namespace finestra_pagamento_cpp {
// findChild gives null when no child has both this name and this type, so the window must hold the
// widgets that are used unchecked below.
template <class T> T* c(QWidget* f, const char* nome) {
    return f->findChild<T*>(nome);
}
} // namespace finestra_pagamento_cpp
using finestra_pagamento_cpp::c;

void prepara_finestra_pagamento(QWidget* f) {
    prepara_tesoreria(f);
    auto* fornitori = c<QComboBox>(f, "combo1");
    // Needs combo1 to be editable: a box that is not has no completer.
    fornitori->completer()->setCompletionMode(QCompleter::InlineCompletion);
    fornitori->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    c<QComboBox>(f, "Combo100")->setVisible(false);
    c<QComboBox>(f, "Combo400")->setVisible(false);
    riempi_scelta_fornitori(fornitori, c<QComboBox>(f, "Combo100"));
    riempi_scelta_conti(c<QComboBox>(f, "Combo4"), c<QComboBox>(f, "Combo400"));
    riempi_scelta_fondi(c<QComboBox>(f, "combo1F"));
    // A due's line shows its date, description and amount; its key stays out of sight.
    nascondi_chiavi(c<QListWidget>(f, "List1"), 88);
    // A payment's date opens as today and takes no year on entry.
    c<campo_data>(f, "text1")->imposta_anno_all_ingresso(false);
    c<QLineEdit>(f, "text1")->setText(oggi());
    c<QRadioButton>(f, "Option1")->setChecked(true);
    // Connected after Option1 is checked, so the first state is drawn by the direct call below.
    // Later a change emits toggled from both the button left and the one taken; mostra_fonte reads
    // the buttons afresh, so the second run settles the final state.
    for (const char* o : {"Option1", "Option2", "Option3"})
        QObject::connect(c<QRadioButton>(f, o), &QRadioButton::toggled, f, [f] { mostra_fonte(f); });
    mostra_fonte(f);
}

void mostra_fonte(QWidget* f) {
    auto* conto = c<QComboBox>(f, "Combo4");
    auto* fondo = c<QComboBox>(f, "combo1F");
    auto* etichetta = c<QLabel>(f, "Label12");
    // The account box keeps its choice while hidden; dati_pagamento ignores it under Option3.
    if (c<QRadioButton>(f, "Option3")->isChecked()) {
        conto->setVisible(false);
        fondo->setVisible(true);
        etichetta->setText("Fondo");
        etichetta->setEnabled(true);
        return;
    }
    const bool su_conto = c<QRadioButton>(f, "Option2")->isChecked();
    fondo->setVisible(false);
    conto->setVisible(true);
    conto->setEnabled(su_conto);
    // A disabled box shows no account left over from before.
    if (!su_conto) conto->setCurrentIndex(-1);
    etichetta->setText("Conto corrente");
    etichetta->setEnabled(su_conto);
}

QString fornitore_scelto(QWidget* f) {
    return codice_scelto(c<QComboBox>(f, "combo1"), c<QComboBox>(f, "Combo100"));
}

QVector<ScadenzaAperta> elenca_scadenze(QWidget* f) {
    auto* lista = c<QListWidget>(f, "List1");
    // Cleared before the supplier is looked at, so that without one no old dues stay listed.
    lista->clear();
    const QString fornitore = fornitore_scelto(f);
    if (fornitore.isEmpty()) return {};
    const QVector<ScadenzaAperta> scadenze = scadenze_aperte(fornitore);
    // Rows are added in the order of the vector returned, so row i stands for element i.
    for (const ScadenzaAperta& s : scadenze)
        lista->addItem(riga_scadenza(s));
    return scadenze;
}

DatiPagamento dati_pagamento(QWidget* f) {
    DatiPagamento d;
    d.data = c<campo_data>(f, "text1")->testo();
    d.descrizione = c<QLineEdit>(f, "text4")->text();
    // With Option1 neither branch runs, and fonte keeps the value DatiPagamento starts with.
    if (c<QRadioButton>(f, "Option2")->isChecked()) {
        d.fonte = FontePagamento::Conto;
        d.conto = codice_scelto(c<QComboBox>(f, "Combo4"), c<QComboBox>(f, "Combo400"));
    } else if (c<QRadioButton>(f, "Option3")->isChecked()) {
        d.fonte = FontePagamento::Fondo;
        auto* fondi = c<QComboBox>(f, "combo1F");
        // Text typed without a chosen entry is not taken as a fund.
        if (voce_scelta(fondi) >= 0) d.fondo = fondi->currentText();
    }
    return d;
}

void rifiuta_pagamento(QWidget* f, EsitoPagamento esito) {
    switch (esito) {
    case EsitoPagamento::NessunImporto: {
        // The amount typed (a part payment) or the dues chosen.
        auto* importo = f->findChild<QWidget*>("text2");
        rifiuta_campo(f, "Non è stato inserito l'importo", importo ? importo : c<QWidget>(f, "List1"));
        return;
    }
    case EsitoPagamento::ImportoNegativo:
        rifiuta_campo(f, "L'importo non può essere negativo", c<QWidget>(f, "text2"), "Errore");
        return;
    case EsitoPagamento::ImportoNonValido:
        rifiuta_campo(f, IMPORTO_NON_VALIDO, c<QWidget>(f, "text2"), "Errore");
        return;
    case EsitoPagamento::DataRifiutata:
        // Here, as for TestoNonValido, only the focus moves: this function gives no message.
        c<QWidget>(f, "text1")->setFocus();
        return;
    case EsitoPagamento::NessunConto:
        rifiuta_campo(f, "Non è stato inserito il conto corrente", c<QWidget>(f, "Combo4"), "Errore");
        return;
    case EsitoPagamento::NessunFondo:
        rifiuta_campo(f, "Non è stato inserito il fondo", c<QWidget>(f, "combo1F"), "Errore");
        return;
    case EsitoPagamento::DescrizioneVuota: {
        // Told without a beep.
        const QString testo = "Non è stata inserita la descrizione del pagamento";
        messaggio(testo, 48, "Errore");
        fuoco_dopo_rifiuto(f, testo, c<QWidget>(f, "text4"));
        return;
    }
    case EsitoPagamento::TestoNonValido:
        c<QWidget>(f, "text4")->setFocus();
        return;
    case EsitoPagamento::NessunaScadenza:
        rifiuta_campo(f, "Non è stata selezionata nessuna scadenza", c<QWidget>(f, "List1"));
        return;
    case EsitoPagamento::ScadenzaNonAperta:
        rifiuta_campo(f, "La scadenza selezionata risulta già pagata o annullata", c<QWidget>(f, "List1"),
                      "Attenzione");
        return;
    default:
        return;
    }
}

void rifiuta_fornitore_non_elencato(QWidget* f) {
    rifiuta("Non è stato selezionato nessun fornitore", "Errore");
    c<QWidget>(f, "combo1")->setFocus();
}

// Readies the window for another payment: the date and the source stay, the supplier goes.
void pulisci_dopo_pagamento(QWidget* f) {
    c<QListWidget>(f, "List1")->clear();
    c<QLineEdit>(f, "text4")->clear();
    auto* fornitori = c<QComboBox>(f, "combo1");
    // The box is editable, so its text is emptied as well as its index.
    fornitori->setCurrentIndex(-1);
    fornitori->setEditText(QString());
    fornitori->setFocus();
}
