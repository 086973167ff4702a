#include "righe_rate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "date.h"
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
    QString t = Text200->text();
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

bool RigheRate::date_valide() {
    const int n = numero();
    for (int i = 1; i <= n && i <= 12; ++i) {
        QString d = Rata[i]->text();
        if (!data_valida(d)) {
            mostra_preventivo();
            Rata[i]->setFocus();
            return false;
        }
    }
    return true;
}

bool controlla_periodo_gestione(QLineEdit* descrizione, QLineEdit* inizio, QLineEdit* fine,
                                QTabWidget* schede, int pagina, bool pagina_per_descrizione) {
    if (descrizione->text().trimmed().isEmpty()) {
        messaggio("Non è stata inserita la descrizione della gestione ", 48, QString());
        if (pagina_per_descrizione) schede->setCurrentIndex(pagina);
        descrizione->setFocus();
        return false;
    }
    QString da = inizio->text(), a = fine->text();
    for (auto [testo, campo] : {std::pair{&da, inizio}, std::pair{&a, fine}})
        if (!data_valida(*testo)) {
            schede->setCurrentIndex(pagina);
            campo->setFocus();
            return false;
        }
    if (data_in_aaaammgg(a) <= data_in_aaaammgg(da)) {
        messaggio("La data di fine gestione è minore della data di inizio gestione ", 48, QString());
        return false;
    }
    return true;
}
