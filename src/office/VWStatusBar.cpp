/*
 * Shows the caret's position in three sunken labels, read afresh from the attached text control
 * each time it signals stato_cambiato. Without a control each panel shows 1.
 */
#include "VWStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "TestoDocumento.h"

VWStatusBar::VWStatusBar(QWidget* padre) : QFrame(padre) {
    setFrameShape(QFrame::StyledPanel);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 1, 4, 1);
    auto pannello = [&](const char* nome) {
        auto* e = new QLabel(this);
        e->setObjectName(nome);
        e->setFrameShape(QFrame::Panel);
        e->setFrameShadow(QFrame::Sunken);
        e->setMinimumWidth(90);
        l->addWidget(e);
        return e;
    };
    pagina_ = pannello("paginaPannello");
    riga_ = pannello("rigaPannello");
    colonna_ = pannello("colonnaPannello");
    l->addStretch();
    // Must follow the creation of the three labels, whose pointers have no initial value and are
    // used by aggiorna.
    aggiorna();
}

void VWStatusBar::collega(TestoDocumento* testo) {
    testo_ = testo;
    connect(testo_, &TestoDocumento::stato_cambiato, this, &VWStatusBar::aggiorna);
    // The signal reports only later changes, so the present position is read at once.
    aggiorna();
}

void VWStatusBar::aggiorna() {
    const int p = testo_ ? testo_->pagina_cursore() : 1;
    const int r = testo_ ? testo_->riga_cursore() : 1;
    const int c = testo_ ? testo_->colonna_cursore() : 1;
    pagina_->setText("Pag. " + QString::number(p));
    riga_->setText("Riga " + QString::number(r));
    colonna_->setText("Colonna " + QString::number(c));
}
