#include "VERB.h"

#include <QDir>
#include <QMdiSubWindow>
#include <algorithm>

#include "VXWRITE.h"
#include "apri_voce.h"
#include "contesto.h"
#include "documenti.h"
#include "finestra.h"
#include "finestre.h"
#include "ui_VERB.h"

REGISTRA_FINESTRA("v6", VERB);

VERB::VERB(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VERB>()) {
    ui->setupUi(this);
    ui->File1->hide();
    prepara_finestra(this);
    chiudi_con_esc(this);
    connect(ui->command1, &QPushButton::clicked, this, &VERB::conferma);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    connect(ui->List1, &QListWidget::itemDoubleClicked, this, &VERB::conferma);
    riempi();
}

VERB::~VERB() = default;

void VERB::riempi() {
    const QString scelto = ui->List1->currentItem() ? ui->List1->currentItem()->text() : QString();
    ui->File1->clear();
    ui->List1->clear();
    // "*.ver" in any case; the list in alphabetical order of the names, not of
    // the file names ("a-b.ver" sorts before "a.ver", "a" before "a-b").
    const QString minute = cartella_minute();
    if (minute.isEmpty()) return; // no folder of minutes the program may use: said already
    const QDir cartella(minute);
    QStringList file;
    for (const QString& f : cartella.entryList({"*.ver"}, QDir::Files | QDir::Readable, QDir::NoSort))
        if (f.right(4).toUpper() == ".VER") file << f;
    std::sort(file.begin(), file.end(), [](const QString& a, const QString& b) {
        return a.chopped(4).compare(b.chopped(4), Qt::CaseInsensitive) < 0;
    });
    for (const QString& f : file) {
        ui->File1->addItem(f);
        auto* voce = new QListWidgetItem(f.chopped(4), ui->List1);
        voce->setData(Qt::UserRole, f);
    }
    // The choice survives a refresh when its minute is still there.
    const auto trovati = ui->List1->findItems(scelto, Qt::MatchExactly);
    if (!scelto.isEmpty() && !trovati.isEmpty()) ui->List1->setCurrentItem(trovati.front());
}

void VERB::conferma() {
    QListWidgetItem* voce = ui->List1->currentItem();
    if (!voce || !voce->isSelected()) return;
    // The file's own name: its extension may be in capitals.
    const QString minute = cartella_minute();
    if (minute.isEmpty()) return;
    percorso_verbale = minute + voce->data(Qt::UserRole).toString();
    flag_verbale = 1;
    if (!VXWRITE::aperto() && !apri_voce_menu("v2")) mostra_finestra_funzione(new VXWRITE);
    if (VXWRITE* w = VXWRITE::aperto()) w->CSCmdBtn2_Click();
}

bool VERB::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) riempi();
    return QWidget::event(e);
}

void VERB::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Inside the main window, becoming the active window is its frame's business.
    if (seguita_) return;
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        seguita_ = true;
        connect(sotto, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates prima, Qt::WindowStates ora) {
                    if (!(prima & Qt::WindowActive) && (ora & Qt::WindowActive)) riempi();
                });
    }
}
