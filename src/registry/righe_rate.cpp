#include "righe_rate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "date.h"
#include "gestioni.h"
#include "piano_date_rate.h"
#include "utente.h"

RigheRate::RigheRate(QWidget* f) : QObject(f) {
    TabPro1 = f->findChild<QTabWidget*>("TabPro1");
    Text200 = f->findChild<QLineEdit*>("Text200");
    combo1 = f->findChild<QComboBox*>("combo1");
    Check1 = f->findChild<QCheckBox*>("Check1");
    for (int i = 1; i <= 12; ++i) {
        Label[i] = f->findChild<QLabel*>(QStringLiteral("Label_%1").arg(i));
        Rata[i] = f->findChild<QLineEdit*>(QStringLiteral("Rata_%1").arg(i));
        Perc[i] = f->findChild<QLineEdit*>(QStringLiteral("Perc_%1").arg(i));
        Perc[i]->setValidator(new QIntValidator(0, 99, Perc[i]));
    }
    for (int i = 1; i <= 12; ++i)
        combo1->addItem(QString::number(i));
    Check1->setEnabled(false);
}

int RigheRate::numero() const {
    return combo1->currentText().toInt();
}

void RigheRate::mostra_preventivo() {
    TabPro1->setCurrentWidget(Text200->parentWidget());
}

void RigheRate::imposta_righe(int n, bool percentuali) {
    for (int i = 1; i <= 12; ++i) {
        const bool attiva = i <= n;
        Label[i]->setText(attiva ? QString::number(i) : QString());
        Rata[i]->clear();
        Rata[i]->setEnabled(attiva);
        Perc[i]->setText("0");
        Perc[i]->setEnabled(attiva && percentuali);
    }
}

void RigheRate::piano(bool svuota) {
    // The text as shown: a masked field's blanks are part of it.
    QString t = Text200->displayText();
    if (!prima_data_da_pianificare(t)) return;
    if (svuota)
        for (int i = 1; i <= 12; ++i) {
            Rata[i]->clear();
            Perc[i]->setText("0");
        }
    if (!data_valida(t)) {
        mostra_preventivo();
        Text200->setFocus();
        return;
    }
    const QStringList date = piano_date_rate(t, numero());
    for (int i = 0; i < date.size(); ++i)
        Rata[i + 1]->setText(date[i]);
}

void mostra_rifiuto_gestione(const RifiutoGestione& r, const CampiGestione& campi, RigheRate& rate) {
    QTabWidget* schede = rate.TabPro1;
    switch (r.campo) {
    case CampoGestione::Descrizione:
        if (campi.pagina_per_descrizione) schede->setCurrentIndex(campi.pagina);
        campi.descrizione->setFocus();
        break;
    case CampoGestione::Inizio:
    case CampoGestione::Fine:
        schede->setCurrentIndex(campi.pagina);
        (r.campo == CampoGestione::Inizio ? campi.inizio : campi.fine)->setFocus();
        break;
    case CampoGestione::Saldo:
        schede->setCurrentIndex(campi.pagina);
        if (campi.saldo) campi.saldo->setFocus();
        break;
    case CampoGestione::NumeroRate:
        rate.mostra_preventivo();
        rate.combo1->setFocus();
        break;
    case CampoGestione::Rata:
        rate.mostra_preventivo();
        if (r.rata >= 1 && r.rata <= 12) rate.Rata[std::size_t(r.rata)]->setFocus();
        break;
    case CampoGestione::Nessuno:
    case CampoGestione::Percentuali:
        break;
    }
}
