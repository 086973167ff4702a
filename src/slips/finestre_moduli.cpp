/*
 * Fills the combo boxes of the template windows and reads back what was chosen in them. The lists
 * of templates and of balances start with no entry current, and testo_scelto turns that state into
 * an empty string, which rifiuta_senza_modulo relies on to refuse a run.
 */
#include "finestre_moduli.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>

#include "archivi.h"
#include "fuoco_finestra.h"
#include "moduli.h"
#include "utente.h"

const char* const NESSUN_MODULO = "Non esiste ancora nessun modulo di stampa: si crea con "
                                  "\"Registrazione modulo\" del menu \"Moduli\"";

void riempi_moduli(QComboBox* lista) {
    lista->clear();
    lista->addItems(nomi_moduli());
    lista->setCurrentIndex(-1);
    // A new installation has no template: the templates are the user's own.
    const QString invito =
        lista->count() ? QString() : QStringLiteral("Nessun modulo: crearlo da Moduli, Registrazione modulo");
    if (lista->isEditable())
        lista->lineEdit()->setPlaceholderText(invito);
    else
        lista->setPlaceholderText(invito);
    lista->setToolTip(lista->count() ? QString() : QString::fromUtf8(NESSUN_MODULO));
}

// True means refused: the message has been shown and the focus is back on the list.
bool rifiuta_senza_modulo(QComboBox* lista, const QString& testo, const QString& titolo) {
    if (!testo_scelto(lista).isEmpty()) return false;
    beep();
    messaggio(testo, 48, titolo);
    metti_fuoco(lista);
    return true;
}

void riempi_copie(QComboBox* lista) {
    lista->clear();
    for (int i = 1; i <= 9; ++i)
        lista->addItem(QString::number(i));
    lista->setCurrentIndex(0);
}

void riempi_bilanci(QComboBox* lista) {
    lista->clear();
    apri_bs();
    BilancioStraordinario b;
    QString ik, pk;
    // Starts index 1 from its beginning; the loop then adds names in that index's order.
    VmxBOF(h_bs, 1);
    while (VmxGet(h_bs, 1, 2, QString(), ik, pk, b) == vmx::VMX_OK)
        lista->addItem(b.nome);
    chiudi_bs();
    lista->setCurrentIndex(-1);
}

// Exclusivity comes from the group, not from the shared parent, so several groups can live under
// one padre, which also owns and deletes them.
void gruppo_opzioni(QWidget* padre, std::initializer_list<QAbstractButton*> pulsanti) {
    auto* g = new QButtonGroup(padre);
    g->setExclusive(true);
    for (QAbstractButton* p : pulsanti) {
        p->setAutoExclusive(false);
        g->addButton(p);
    }
}

QString testo_scelto(const QComboBox* lista) {
    // An editable box may hold typed text while its index is -1, so its text counts regardless of
    // the index.
    return lista->isEditable() || lista->currentIndex() >= 0 ? lista->currentText() : QString();
}
