#include "finestre_moduli.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>

#include "archivi.h"
#include "moduli.h"

void riempi_moduli(QComboBox* lista) {
    lista->clear();
    lista->addItems(nomi_moduli());
    lista->setCurrentIndex(-1);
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
    VmxBOF(h_bs, 1);
    while (VmxGet(h_bs, 1, 2, QString(), ik, pk, b) == vmx::VMX_OK)
        lista->addItem(b.nome);
    chiudi_bs();
    lista->setCurrentIndex(-1);
}

void gruppo_opzioni(QWidget* padre, std::initializer_list<QAbstractButton*> pulsanti) {
    auto* g = new QButtonGroup(padre);
    g->setExclusive(true);
    for (QAbstractButton* p : pulsanti) {
        p->setAutoExclusive(false);
        g->addButton(p);
    }
}

QString testo_scelto(const QComboBox* lista) {
    return lista->isEditable() || lista->currentIndex() >= 0 ? lista->currentText() : QString();
}
