/*
 * Keeps the twelve instalment rows in step with the chosen count and fills their dates from the
 * first one. Free functions hold the rules over arrays of widgets, and RigheRate applies them to
 * the controls found in its window. Rows sit at indexes 1 to 12 of 13-slot arrays, so slot 0 stays
 * null there. The count last applied is remembered, which lets an unchanged choice leave the typed
 * plan alone.
 */
#include "righe_rate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "campo_numero.h"
#include "date.h"
#include "fuoco_rifiuti.h"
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
        prepara_campo_numero(Perc[i], 2);
    }
    for (int i = 1; i <= 12; ++i)
        combo1->addItem(QString::number(i));
    Check1->setEnabled(false);
}

int RigheRate::numero() const {
    // Reads the item's text, not its index; text that is not a number gives 0, which leaves no row
    // available.
    return combo1->currentText().toInt();
}

void RigheRate::mostra_preventivo() {
    TabPro1->setCurrentWidget(Text200->parentWidget());
}

void imposta_righe_piano(const EtichetteRighe& etichette, const CampiRighe& date,
                         const CampiRighe& percentuali, int n, bool con_percentuali) {
    // With n = 3, rows 1 to 3 get their number and an enabled date, while rows 4 to 12 lose both
    // number and access.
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
    // Having nothing to plan counts as success, and the rows are left untouched even when `svuota`
    // is set.
    if (!prima_data_da_pianificare(t)) return true;
    if (svuota)
        for (int i = 1; i <= 12; ++i) {
            date[i]->clear();
            percentuali[i]->setText("0");
        }
    // The emptying has already happened, so with `svuota` an invalid date leaves no old plan
    // behind.
    if (!data_valida(t)) return false;
    const QStringList d = piano(t, n);
    // The plan counts from 0 and the rows from 1: d[0] goes to row 1, d[11] to row 12. The cap at
    // 12 keeps i + 1 inside the array.
    for (int i = 0; i < d.size() && i < 12; ++i)
        date[i + 1]->setText(d[i]);
    return true;
}

void RigheRate::imposta_righe(int n, bool percentuali) {
    imposta_righe_piano(Label, Rata, Perc, n, percentuali);
    righe_ = n;
}

void RigheRate::numero_scelto(bool percentuali) {
    // righe_ starts at 0, so the first count picked from 1 to 12 sets the rows up.
    if (numero() != righe_) imposta_righe(numero(), percentuali);
}

QString RigheRate::data_rata(int i) const {
    const QString t = Rata[std::size_t(i)]->displayText();
    // Only the wholly blank mask becomes empty; a half-typed date is returned with its
    // underscores.
    return t == QLatin1String("__/__/____") ? QString() : t;
}

void RigheRate::piano(bool svuota) {
    // The text as shown: a masked field's blanks are part of it.
    if (!pianifica_righe(Text200->displayText(), Rata, Perc, svuota, &piano_date_rate, numero())) {
        // The page comes forward first, so the field is visible when it takes the focus.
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
    QWidget* campo = nullptr;
    switch (r.campo) {
    case CampoGestione::Descrizione:
        campo = campi.descrizione;
        break;
    case CampoGestione::Inizio:
        campo = campi.inizio;
        break;
    case CampoGestione::Fine:
        campo = campi.fine;
        break;
    case CampoGestione::Saldo:
        campo = campi.saldo;
        break;
    case CampoGestione::NumeroRate:
        campo = rate.combo1;
        break;
    case CampoGestione::Rata:
        // A number outside 1 to 12 leaves `campo` null rather than reaching slot 0 or past the
        // array.
        if (r.rata >= 1 && r.rata <= 12) campo = rate.Rata[std::size_t(r.rata)];
        break;
    case CampoGestione::Percentuali:
        // A disabled field cannot take the focus, so with the percentages disabled no field is
        // passed on.
        if (rate.Perc[1]->isEnabled()) campo = rate.Perc[1];
        break;
    case CampoGestione::Nessuno:
        break;
    }
    fuoco_dopo_rifiuto(qobject_cast<QWidget*>(rate.parent()), r.messaggio, campo);
}
