/*
 * Runs the window that closes a management year and carries its balances into the next. The
 * constructor links the numbered fields, sets the default options and loads the suppliers,
 * accounts and funds into hidden lists. PrimaDataRate fills the plan from the first date, and the
 * count and the equal-instalments option decide which rows can be used. On "OK" conferma goes
 * through its checks and questions in a fixed order, and any refusal leaves before the run. Only
 * then does it gather the options and call consolida_gestione, which reports its progress back to
 * the bar.
 */
#include "CONSOL.h"

#include <cmath>

#include "archivi.h"
#include "campo_importo.h"
#include "campo_numero.h"
#include "consolidamento.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "piano_date_rate.h"
#include "prima_data_rate.h"
#include "righe_rate.h"
#include "ui_CONSOL.h"
#include "utente.h"

REGISTRA_FINESTRA("b10", CONSOL);

CONSOL::CONSOL(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::CONSOL>()) {
    ui->setupUi(this);
    // The arrays have 13 places so that the index equals the number in the field's name; place 0
    // stays null. The fields exist only after setupUi, and the form must hold all twelve of each,
    // since the pointers are used at once.
    for (int i = 1; i <= 12; ++i) {
        Label[i] = findChild<QLabel*>(QStringLiteral("Label_%1").arg(i));
        Rata[i] = findChild<campo_data*>(QStringLiteral("Rata_%1").arg(i));
        Perc[i] = findChild<QLineEdit*>(QStringLiteral("Perc_%1").arg(i));
        // Leaving a date field does not check it, so the user can move freely between rows;
        // conferma checks dates 1 to N.
        Rata[i]->imposta_verifica_in_uscita(false);
        // A percentage with up to four decimals, after a comma or a point.
        prepara_campo_numero(Perc[i], 3, 4, true);
    }
    ui->Text200->imposta_verifica_in_uscita(false);
    prepara_finestra(this);
    ui->Check10->setText(flag_euro == VALUTA_EURO ? "Arrotonda importi ad 1 Euro"
                                                  : "Arrotonda importi alle 1000 Lire");
    ui->Check4->setVisible(flag_euro != VALUTA_EURO);
    ui->check2->setChecked(true);
    ui->Check1->setChecked(true);
    // Ticked before conta_rate is first called, because conta_rate reads it to decide on the
    // percentage fields.
    ui->Check3->setChecked(true);
    for (int i = 1; i <= 12; ++i)
        ui->combo1->addItem(QString::number(i));
    ui->combo1->setCurrentIndex(0);
    // Called by hand because the count's signal is connected further down, so setting the index
    // above does not trigger it.
    conta_rate(1);
    // These three lists are never shown. They only hold the entries until conferma reads them, so
    // they are as of the opening of the window.
    ui->combo2->addItems(voci_fornitori_consolidamento());
    ui->Combo3->addItems(voci_conti_consolidamento());
    ui->Combo4->addItems(voci_fondi_consolidamento());
    for (QWidget* w : {static_cast<QWidget*>(ui->combo2), static_cast<QWidget*>(ui->Combo3),
                       static_cast<QWidget*>(ui->Combo4)})
        w->setVisible(false);
    ui->ProgressBar1->setValue(0);
    ui->text1->setText("Saldo precedente gestione");

    connect(ui->combo1, &QComboBox::currentIndexChanged, this, [this] { conta_rate(numero()); });
    // The clicked signal comes only from the user, not from setChecked, so the defaults set above
    // do not pass through here.
    connect(ui->Check3, &QCheckBox::clicked, this, [this](bool c) { rate_uguali(c); });
    connect(ui->Check4, &QCheckBox::clicked, this, [this](bool c) {
        ui->Check10->setText(c ? "Arrotonda importi ad 1 Euro" : "Arrotonda importi alle 1000 Lire");
    });
    // The count is passed as a function, so a plan made later uses the number chosen at that
    // moment and not the one at opening.
    prima_data_ = new PrimaDataRate(this, ui->Text200, campi_righe(Rata), Perc, [this] { return numero(); });
    connect(ui->command1, &QPushButton::clicked, this, [this] { conferma(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// Defined here, where Ui::CONSOL is a complete type. The header only declares it, and unique_ptr
// could not delete it there.
CONSOL::~CONSOL() = default;

int CONSOL::numero() const {
    // Text that is not a number gives 0, which conferma refuses.
    return ui->combo1->currentText().toInt();
}

void CONSOL::conta_rate(int n) {
    imposta_righe_piano(Label, campi_righe(Rata), Perc, n, !ui->Check3->isChecked());
}

void CONSOL::rate_uguali(bool uguali) {
    // Only the percentage fields are passed, so switching this option leaves the typed dates in
    // place.
    righe_uguali(Perc, uguali, numero());
}

bool CONSOL::piano_date() {
    return prima_data_->pianifica();
}

namespace consol_cpp {
double percentuale(const QLineEdit* e) {
    return valore_campo_numero(e);
}
} // namespace consol_cpp

void CONSOL::conferma() {
    // "OK" clicked straight after the first date: its plan comes first.
    if (!prima_data_->concludi()) return;
    const int n = numero();
    // 1. A year already consolidated.
    {
        // The archive is closed again before the question is asked, so it is not held open while
        // the user decides. A year already consolidated is not refused outright: the user may
        // confirm and go on.
        apri_ges();
        Gestione g;
        VmxGetEsatto(h_ges, 0, QStringLiteral("1"), g);
        errore_archivi(5, 5, 85);
        chiudi_ges();
        if (g.consolidata == 1.0) {
            beep();
            if (messaggio("La gestione è stata già consolidata. L'operazione può essere ripetuta solo se gli "
                          "archivi della gestione successiva sono stati cancellati e riaperti nuovamente. "
                          "Confermare solo in questo caso.",
                          292, "ATTENZIONE") != 6)
                return;
        }
    }
    // 2. The next year.
    const auto nuova = gestione_successiva_consolidamento();
    if (!nuova) {
        beep();
        messaggio("Gli archivi della gestione successiva non sono stati aperti.", 48, "Errore");
        return;
    }
    // Rounded rather than cut, so that a stored 0.9999 would count as 1 and not 0 when compared
    // with the currency constants.
    const std::int16_t euro_nuova_gestione = std::int16_t(std::lround(nuova->euro));
    // 3.
    if (ui->Check4->isChecked() && euro_nuova_gestione == VALUTA_LIRE) {
        const QString m =
            "La gestione successiva non è in Euro. Gli importi non possono essere convertiti in Euro";
        messaggio(m, 48, "Errore");
        fuoco_dopo_rifiuto(this, m, ui->Check4);
        return;
    }
    // 4. The count, then the dates.
    if (n < 1 || n > 12) {
        const QString m = QStringLiteral("Il numero delle rate deve essere compreso fra 1 e 12");
        beep();
        messaggio(m, 48, "Errore");
        fuoco_dopo_rifiuto(this, m, ui->combo1);
        return;
    }
    PianoRateSaldo piano;
    for (int i = 1; i <= n; ++i) {
        QString data = Rata[i]->testo();
        if (!data_valida(data)) {
            fuoco_dopo_rifiuto(this, QStringLiteral("La data inserita non è valida"), Rata[i]);
            return;
        }
        // This plan starts at index 0: instalment 1 goes to place 0. The plan of the extraordinary
        // budgets starts at 1, so the two cannot be exchanged. Percentages are collected even for
        // equal instalments, but checked only when that option is off.
        piano.date << Rata[i]->testo();
        piano.percentuali.push_back(consol_cpp::percentuale(Perc[i]));
    }
    // 5. The percentages.
    if (!ui->Check3->isChecked() && !verifica_percentuali_rate(piano.percentuali)) {
        const QString m = rifiuto_percentuali_rate(piano.percentuali);
        messaggio(m, 48, "");
        fuoco_dopo_rifiuto(this, m, Perc[1]);
        return;
    }
    // 6 to 9.
    if (messaggio("Il consolidamento può essere effettuato una sola volta. Confermare l'operazione.", 292,
                  "Attenzione") != 6)
        return;
    if (!ui->check2->isChecked() &&
        messaggio("E' stato scelto di NON generare le scadenze. Le scadenze non potranno più essere generate "
                  "automaticamente. Confermare l'operazione.",
                  292, "Attenzione") != 6)
        return;
    // A lire year carried into a euro year is always converted: unconverted, every amount would be 1936.27
    // times too large. The user is told so, not asked to confirm a choice they did not make.
    const bool scelta = ui->Check4->isChecked();
    // From lire to euro this is true even with the option unticked. With the same currency on both
    // sides and the option unticked it is false, and no question is asked. The option ticked
    // towards a lire year was already refused in step 3.
    const bool converti = scelta || (flag_euro == VALUTA_LIRE && euro_nuova_gestione == VALUTA_EURO);
    if (converti && messaggio(scelta ? "E' stato scelto di convertire gli importi trasferiti nella gestione "
                                       "successiva in Euro. Confermare l'operazione."
                                     : "La gestione successiva è in Euro: gli importi trasferiti saranno "
                                       "convertiti in Euro. Confermare l'operazione.",
                              292, "Attenzione") != 6)
        return;
    // The last way out: any answer but the confirmation leaves the window open and the run not
    // started.
    if (messaggio("Sono state effettuate le copie di backup?", 292, "Attenzione") != 6) return;

    OpzioniConsolidamento o;
    o.genera_scadenze = ui->check2->isChecked();
    o.subentro = ui->Check1->isChecked();
    piano.numero_rate = n;
    piano.rate_uguali = ui->Check3->isChecked();
    piano.arrotonda = ui->Check10->isChecked();
    piano.converti = converti;
    piano.descrizione = ui->text1->text();
    piano.euro_nuova_gestione = euro_nuova_gestione;
    piano.inizio_nuova_gestione = nuova->data_inizio;
    o.piano = piano;
    // The code is the last five characters of each entry: "Acquedotto 00012" gives "00012". The
    // entries for suppliers and accounts must keep ending that way, while the funds are passed as
    // their whole text.
    for (int i = 0; i < ui->combo2->count(); ++i)
        o.fornitori << ui->combo2->itemText(i).right(5);
    for (int i = 0; i < ui->Combo3->count(); ++i)
        o.conti << ui->Combo3->itemText(i).right(5);
    for (int i = 0; i < ui->Combo4->count(); ++i)
        o.fondi << ui->Combo4->itemText(i);
    const bool fatto = consolida_gestione(o, [this](int v, int m) {
        // The maximum is kept at 1 or more because Qt shows a bar from 0 to 0 as a busy indicator.
        // The value is capped too: step 7 of 5 shows as 5.
        ui->ProgressBar1->setMaximum(std::max(m, 1));
        ui->ProgressBar1->setValue(std::min(v, std::max(m, 1)));
    });
    // After a failed run the window stays open with its plan as typed.
    if (!fatto) return;
    // Fills the bar even if the last progress report stopped short of the end.
    ui->ProgressBar1->setValue(ui->ProgressBar1->maximum());
    messaggio("Operazione effettuata", 64, "");
    accept();
}
