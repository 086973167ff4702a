#include "fogliod2.h"

#include "F1Book.h"
#include "FoglioVista.h"
#include "ui_fogliod2.h"

fogliod2::fogliod2(F1Book& libro, QWidget* parent) : QDialog(parent), ui(new Ui::fogliod2), libro_(libro) {
    ui->setupUi(this);
    const Intervallo s = libro.selezione();
    ui->text1->setText(libro.formato(s.r1, s.c1));
    ui->List1->addItems({"general", "#", "0,0", "0,00", "0,000", "#.###", "#.##0,0", "#.##0,00"});
    prepara_campo_foglio(ui->text1);
    connect(ui->List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
        if (i) ui->text1->setText(i->text());
    });
    connect(ui->command1, &QPushButton::clicked, this, &fogliod2::ok);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

fogliod2::~fogliod2() = default;

void fogliod2::ok() {
    for (const Intervallo& iv : libro_.selezioni())
        libro_.imposta_formato(iv, ui->text1->text());
    accept();
}
