/*
 * Lets the user pick the recipients of a circular letter and prints it to them. The group options
 * and the co-owners' tick refill both lists through scegli_destinatari. The sort button hides
 * List2, and stampa takes the selected codes from whichever list that leaves on view, handing them
 * one by one to the word processor.
 */
#include "WRITE5.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "VXWRITE.h"
#include "archivi.h"
#include "finestra.h"
#include "ui_WRITE5.h"
#include "utente.h"

WRITE5::WRITE5(VXWRITE* vxwrite, QWidget* padre)
    : QDialog(padre ? padre : vxwrite), ui(std::make_unique<Ui::WRITE5>()), vxwrite_(vxwrite) {
    ui->setupUi(this);
    // One line of one font each: the list measures one row, not every row.
    for (QListWidget* l : {ui->List1, ui->List2})
        l->setUniformItemSizes(true);
    prepara_finestra(this);
    nascondi_codici_destinatari({ui->List1, ui->List2});
    ui->Label1->setText(intestazione_destinatari(rec_condo.supercondominio == 1));
    for (QRadioButton* o : {ui->Option1, ui->Option2, ui->Option3})
        connect(o, &QRadioButton::clicked, this, &WRITE5::scegli_destinatari);
    connect(ui->Check1, &QCheckBox::clicked, this, &WRITE5::scegli_destinatari);
    connect(ui->command1, &QPushButton::clicked, this, &WRITE5::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Command3, &QPushButton::clicked, this, &WRITE5::ordina_per_nominativo);
    connect(ui->command4, &QPushButton::clicked, this, &WRITE5::elimina_nominativi_doppi);
    ui->Check1->setChecked(false);
    ui->Option3->setChecked(true);
    // setChecked does not emit the clicked signal connected above, so the first fill has to be
    // asked for here.
    scegli_destinatari();
}

WRITE5::~WRITE5() = default;

void WRITE5::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Placed as a function window is: centred across, one eighth of the free
    // height from the top.
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect s = schermo->availableGeometry();
        const QSize d = frameGeometry().size();
        // With 1040 pixels of free height and a 400 pixel frame, the top lands (1040 - 400) / 8 =
        // 80 below the area's edge; the max keeps a taller dialog from starting above it.
        move(s.x() + (s.width() - d.width()) / 2, s.y() + std::max(0, (s.height() - d.height()) / 8));
    }
}

GruppoDestinatari WRITE5::gruppo() const {
    if (ui->Option1->isChecked()) return GruppoDestinatari::Proprietari;
    if (ui->Option2->isChecked()) return GruppoDestinatari::Inquilini;
    return GruppoDestinatari::Entrambi;
}

void WRITE5::scegli_destinatari() {
    const GruppoDestinatari g = gruppo();
    // For tenants the tick is disabled but not cleared, so its value still reaches the call below
    // and counts again when another group is chosen.
    ui->Check1->setEnabled(g != GruppoDestinatari::Inquilini);
    carica_liste_destinatari(ui->List2, ui->List1, g, ui->Check1->isChecked());
}

void WRITE5::doppi(QListWidget* l) {
    ::elimina_nominativi_doppi(l);
}

void WRITE5::elimina_nominativi_doppi() {
    doppi(ui->List1);
    doppi(ui->List2);
}

void WRITE5::ordina_per_nominativo() {
    ui->List2->hide();
}

void WRITE5::stampa() {
    utente().clessidra(true);
    // The letters come out in the order of the list on view.
    QListWidget* lista = ui->List2->isHidden() ? ui->List1 : ui->List2;
    vxwrite_->inizia_circolari();
    for (const QString& codice : codici_selezionati(lista)) {
        // Circolare takes the person from Label1, so the code must be in place before each call.
        vxwrite_->Label1()->setText(codice);
        vxwrite_->Circolare();
    }
    utente().clessidra(false);
    vxwrite_->fine_circolari();
    accept();
}
