#include "righe_rate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "date.h"
#include "gestioni.h"
#include "ingresso_campo.h"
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

void imposta_righe_piano(const EtichetteRighe& etichette, const CampiRighe& date, const CampiRighe& percentuali,
                         int n, bool con_percentuali) {
    for (int i = 1; i <= 12; ++i) {
        const bool attiva = i <= n;
        etichette[i]->setText(attiva ? QString::number(i) : QString());
        date[i]->clear();
        date[i]->setEnabled(attiva);
        percentuali[i]->setText("0");
        percentuali[i]->setEnabled(attiva && con_percentuali);
    }
}

void righe_uguali(const CampiRighe& percentuali, bool uguali, int n) {
    for (int i = 1; i <= 12; ++i) {
        if (uguali) percentuali[i]->setText("0");
        percentuali[i]->setEnabled(!uguali && i <= n);
    }
}

bool pianifica_righe(const QString& testo, const CampiRighe& date, const CampiRighe& percentuali, bool svuota,
                     QStringList (*piano)(const QString&, int), int n) {
    QString t = testo;
    if (!prima_data_da_pianificare(t)) return true;
    if (svuota)
        for (int i = 1; i <= 12; ++i) {
            date[i]->clear();
            percentuali[i]->setText("0");
        }
    if (!data_valida(t)) return false;
    const QStringList d = piano(t, n);
    for (int i = 0; i < d.size() && i < 12; ++i)
        date[i + 1]->setText(d[i]);
    return true;
}

void RigheRate::imposta_righe(int n, bool percentuali) {
    imposta_righe_piano(Label, Rata, Perc, n, percentuali);
    righe_ = n;
}

void RigheRate::numero_scelto(bool percentuali) {
    if (numero() != righe_) imposta_righe(numero(), percentuali);
}

QString RigheRate::data_rata(int i) const {
    const QString t = Rata[std::size_t(i)]->displayText();
    return t == QLatin1String("__/__/____") ? QString() : t;
}

void RigheRate::piano(bool svuota) {
    // The text as shown: a masked field's blanks are part of it.
    if (!pianifica_righe(Text200->displayText(), Rata, Perc, svuota, &piano_date_rate, numero())) {
        mostra_preventivo();
        Text200->setFocus();
        return;
    }
    // The plan runs once the focus has settled: a row just entered holds its
    // new date selected, as entering it would have left it.
    for (int i = 1; i <= 12; ++i)
        if (Rata[std::size_t(i)]->hasFocus()) seleziona_data(Rata[std::size_t(i)]);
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
    case CampoGestione::Percentuali:
        rate.mostra_preventivo();
        if (rate.Perc[1]->isEnabled()) rate.Perc[1]->setFocus();
        break;
    case CampoGestione::Nessuno:
        break;
    }
}
