#include "finestra_annullamento.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include "finestra_tesoreria.h"
#include "fornitori.h"
#include "utente.h"

namespace finestra_annullamento_cpp {
QString fornitore_della_finestra(QDialog* w) {
    return codice_scelto(w->findChild<QComboBox*>("combo1"), w->findChild<QComboBox*>("Combo100"));
}
} // namespace finestra_annullamento_cpp

void prepara_annullamento(QDialog* w, const AnnullamentoFornitore& come) {
    auto* combo1 = w->findChild<QComboBox*>("combo1");
    w->findChild<QComboBox*>("Combo100")->setVisible(false);
    prepara_tesoreria(w);
    riempi_scelta_fornitori(combo1, w->findChild<QComboBox*>("Combo100"));
    // Every choice of a supplier builds the list again, of the same one too.
    QObject::connect(combo1, &QComboBox::activated, w, [w, come] { elenca_annullabili(w, come); });
    QObject::connect(w->findChild<QPushButton*>("command1"), &QPushButton::clicked, w,
                     [w, come] { annulla_selezionato(w, come); });
    QObject::connect(w->findChild<QPushButton*>("Command2"), &QPushButton::clicked, w, &QDialog::reject);
}

void elenca_annullabili(QDialog* w, const AnnullamentoFornitore& come) {
    const QString fornitore = finestra_annullamento_cpp::fornitore_della_finestra(w);
    auto* lista = w->findChild<QListWidget*>("List1");
    // No supplier (Delete cleared it): none of another's records stays listed.
    lista->clear();
    if (fornitore.isEmpty()) return;
    utente().clessidra(true);
    lista->addItems(come.elenca(fornitore));
    utente().clessidra(false);
}

void annulla_selezionato(QDialog* w, const AnnullamentoFornitore& come) {
    auto* lista = w->findChild<QListWidget*>("List1");
    if (finestra_annullamento_cpp::fornitore_della_finestra(w).isEmpty() || !lista->currentItem() ||
        !lista->currentItem()->isSelected())
        return;
    if (messaggio(come.domanda, 292, "Attenzione") != 6) return;
    // Not cancelled (the user has been told): the list and its choice stay as they were.
    if (come.annulla(chiave_di_riga(lista->currentItem()->text())) == EsitoAnnullamentoFornitore::Fallito)
        return;
    // Cancelled, or gone meanwhile: the list shows the file again.
    elenca_annullabili(w, come);
    w->findChild<QPushButton*>("Command2")->setFocus();
}
