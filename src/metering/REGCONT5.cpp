/*
 * Prices the water consumption of the units with a tariff, then posts, prints or copies the rows.
 * Tables pair tariff fields with controls by name, and parametri and mostra_parametri walk them to
 * read and fill the form. The rows live in the model of FinestraContatori; calcola and inserisci
 * have the amounts written there and keep the tariff used. registra compares that tariff with the
 * form, so that stale amounts are not posted, and after a success refuses to run until an item is
 * chosen again.
 */
#include "REGCONT5.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QRadioButton>

#include "FinestraContatori.h"
#include "ModelloContatori.h"
#include "bollette.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "chiusura_finestra.h"
#include "contesto.h"
#include "date.h"
#include "esportazioni_contatori.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "ingresso_campo.h"
#include "misure_importi.h"
#include "tariffa_acqua.h"
#include "ui_REGCONT5.h"
#include "utente.h"

REGISTRA_FINESTRA("aj6", REGCONT5);

namespace regcont5_cpp {

// Each tariff field and the control that shows it.
struct CampoNumero {
    double ParametriAcqua::*campo;
    const char* controllo;
    int decimali; // -1: the management's currency (the prices and amounts)
};
// Each name must be the object name of a campo_importo on the form: findChild looks it up at run
// time and the loops use the result directly. A new numeric field needs only a row here to be set
// up, read and shown.
constexpr CampoNumero numeri[] = {
    {&ParametriAcqua::limite_fascia1, "text101", 0},
    {&ParametriAcqua::inizio_fascia2, "text102", 0},
    {&ParametriAcqua::inizio_fascia3, "text103", 0},
    {&ParametriAcqua::inizio_fascia4, "text104", 0},
    {&ParametriAcqua::inizio_fascia5, "text105", 0},
    {&ParametriAcqua::inizio_fascia6, "text106", 0},
    {&ParametriAcqua::limite_fascia2, "text112", 0},
    {&ParametriAcqua::limite_fascia3, "text113", 0},
    {&ParametriAcqua::limite_fascia4, "text114", 0},
    {&ParametriAcqua::limite_fascia5, "text115", 0},
    {&ParametriAcqua::prezzo_fascia1, "text121", -1},
    {&ParametriAcqua::prezzo_fascia2, "text122", -1},
    {&ParametriAcqua::prezzo_fascia3, "text123", -1},
    {&ParametriAcqua::prezzo_fascia4, "text124", -1},
    {&ParametriAcqua::prezzo_fascia5, "text125", -1},
    {&ParametriAcqua::prezzo_fascia6, "text126", -1},
    {&ParametriAcqua::consumo_minimo, "text150", 0},
    {&ParametriAcqua::importo_unitario, "text160", -1},
    {&ParametriAcqua::accessorie1_valori_1, "text201", 2},
    {&ParametriAcqua::accessorie1_valori_2, "text202", 2},
    {&ParametriAcqua::accessorie1_valori_3, "text203", -1},
    {&ParametriAcqua::accessorie1_valori_4, "text204", -1},
    {&ParametriAcqua::accessorie1_valori_5, "text205", -1},
    {&ParametriAcqua::accessorie2_valori_1, "text301", 2},
    {&ParametriAcqua::accessorie2_valori_2, "text302", 2},
    {&ParametriAcqua::accessorie2_valori_3, "text303", -1},
    {&ParametriAcqua::accessorie2_valori_4, "text304", -1},
    {&ParametriAcqua::accessorie2_valori_5, "text305", -1},
    {&ParametriAcqua::aliquota_iva, "text400", 2},
};

// Ticks are stored as numbers in the tariff: parametri writes 1.0 or 0.0 and mostra_parametri
// reads them back through flag_attivo.
struct CampoSpunta {
    double ParametriAcqua::*campo;
    const char* controllo;
};
constexpr CampoSpunta spunte[] = {
    {&ParametriAcqua::consumo_minimo_attivo, "Check1"},
    {&ParametriAcqua::importo_unitario_attivo, "Check9"},
    {&ParametriAcqua::accessorie1_attive, "check2"},
    {&ParametriAcqua::accessorie1_minimo_attivo, "Check3"},
    {&ParametriAcqua::accessorie1_fisso_attivo, "Check4"},
    {&ParametriAcqua::accessorie2_attive, "Check7"},
    {&ParametriAcqua::accessorie2_minimo_attivo, "Check6"},
    {&ParametriAcqua::accessorie2_fisso_attivo, "Check5"},
    {&ParametriAcqua::iva_attiva, "Check8"},
};

// A mode field: 1.0 the first option of the pair, 2.0 the second.
struct CampoModo {
    double ParametriAcqua::*campo;
    const char* primo;
    const char* secondo;
};
// The position in the row decides the stored value, not the number in the control's name: in the
// last pair Option9 stands for 1.0 and Option8 for 2.0.
constexpr CampoModo modi[] = {
    {&ParametriAcqua::modo_calcolo, "Option4", "option5"},
    {&ParametriAcqua::accessorie1_modo, "Option6", "Option7"},
    {&ParametriAcqua::accessorie2_modo, "Option9", "Option8"},
};

struct CampoTesto {
    QString ParametriAcqua::*campo;
    const char* controllo;
};
// This table also decides what tariffa_dei_prezzi blanks, so a text field added here can change
// after a calculation without making the amounts stale.
const CampoTesto testi[] = {
    {&ParametriAcqua::nome_accessorie1, "text10"},
    {&ParametriAcqua::nome_accessorie2, "text20"},
    {&ParametriAcqua::note1, "note1"},
    {&ParametriAcqua::note2, "note2"},
    {&ParametriAcqua::note3, "note3"},
    {&ParametriAcqua::note4, "note4"},
    {&ParametriAcqua::note5, "note5"},
};

// What prices the rows: the tariff without the names and the notes.
ParametriAcqua tariffa_dei_prezzi(ParametriAcqua t) {
    // The parameter is a copy, so the caller's tariff keeps its names and notes.
    for (const auto& c : testi)
        (t.*c.campo).clear();
    return t;
}

void rifiuta(const QString& testo) {
    beep();
    messaggio(testo, 48, QStringLiteral("Errore"));
}

} // namespace regcont5_cpp

REGCONT5::REGCONT5(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGCONT5>()) {
    using namespace regcont5_cpp;
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);
    colloca_in_alto_a_sinistra(this);
    // The date is neither prefilled on entry nor checked on leaving: the
    // registration takes an empty one as today and checks it.
    ui->text1->imposta_anno_all_ingresso(false);
    ui->text1->imposta_verifica_in_uscita(false);
    // Every number field starts empty: only a stored tariff fills them.
    for (const auto& c : numeri) {
        auto* campo = findChild<campo_importo*>(c.controllo);
        campo->imposta_negativi(false);
        // With -1 the call is skipped and the field keeps the decimals it already has.
        if (c.decimali >= 0) campo->imposta_decimali(c.decimali);
    }

    contatori_ = new FinestraContatori(FinestraContatori::di(*ui), true, this);
    contatori_->carica();
    // The stored tariff comes before nomi_accessorie, which reads the two name fields it fills.
    if (const auto p = carica_parametri_acqua()) mostra_parametri(*p);
    nomi_accessorie(0);
    // Both groups open unticked, whatever the last save ticked.
    for (QCheckBox* c : {ui->check2, ui->Check7}) {
        // QCheckBox emits toggled only on a real change, so ticking first makes sure that the
        // unticking is one, whatever state the stored tariff left. The handlers of this window are
        // connected further down and do not see either step.
        c->setChecked(true);
        c->setChecked(false);
    }

    // Another item makes the amounts stale and lifts the block that registra sets after a success.
    connect(contatori_, &FinestraContatori::voceScelta, this, [this] {
        calcolati_ = false;
        registrata_ = false;
        ui->TDBGrid1->setFocus();
    });
    connect(contatori_->modello(), &ModelloContatori::letturaModificata, this,
            [this] { calcolati_ = false; });
    connect(ui->check2, &QCheckBox::toggled, this, [this] { abilita_gruppo(1); });
    connect(ui->Check7, &QCheckBox::toggled, this, [this] { abilita_gruppo(2); });
    // The ticks were set before the connections above, so the initial state of both groups has to
    // be applied by hand.
    abilita_gruppo(1);
    abilita_gruppo(2);
    // Leaving a name, changed or not, names its column and its tick.
    ui->text10->installEventFilter(this);
    ui->text20->installEventFilter(this);
    connect(ui->Command10, &QPushButton::clicked, this, &REGCONT5::calcola);
    connect(ui->command5, &QPushButton::clicked, this, &REGCONT5::inserisci);
    connect(ui->command1, &QPushButton::clicked, this, &REGCONT5::registra);
    connect(ui->command6, &QPushButton::clicked, this, &REGCONT5::copia);
    connect(ui->command7, &QPushButton::clicked, this, &REGCONT5::stampa);
    connect(ui->command4, &QPushButton::clicked, contatori_, &FinestraContatori::commuta_precedente);
    connect(ui->Command3, &QPushButton::clicked, this, &REGCONT5::azzera_precedenti);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    ui->text1->setText(oggi());
    ui->text1->setFocus();
}

REGCONT5::~REGCONT5() = default;

ParametriAcqua REGCONT5::parametri() const {
    using namespace regcont5_cpp;
    ParametriAcqua p;
    // Values come straight from the controls, so edits not yet saved count too.
    for (const auto& c : numeri)
        p.*c.campo = findChild<campo_importo*>(c.controllo)->valore_double();
    for (const auto& c : spunte)
        p.*c.campo = findChild<QCheckBox*>(c.controllo)->isChecked() ? 1.0 : 0.0;
    // Only the second option is tested: a pair with neither chosen reads as 1.0.
    for (const auto& c : modi)
        p.*c.campo = findChild<QRadioButton*>(c.secondo)->isChecked() ? 2.0 : 1.0;
    for (const auto& c : testi)
        p.*c.campo = findChild<QLineEdit*>(c.controllo)->text();
    return p;
}

void REGCONT5::mostra_parametri(const ParametriAcqua& p) {
    using namespace regcont5_cpp;
    for (const auto& c : numeri)
        findChild<campo_importo*>(c.controllo)->imposta_valore(p.*c.campo);
    for (const auto& c : spunte)
        findChild<QCheckBox*>(c.controllo)->setChecked(flag_attivo(p.*c.campo));
    // A stored value other than 1.0 or 2.0 leaves the pair as it stands on the form.
    for (const auto& c : modi) {
        if (p.*c.campo == 1.0) findChild<QRadioButton*>(c.primo)->setChecked(true);
        if (p.*c.campo == 2.0) findChild<QRadioButton*>(c.secondo)->setChecked(true);
    }
    for (const auto& c : testi)
        findChild<QLineEdit*>(c.controllo)->setText(p.*c.campo);
}

void REGCONT5::nomi_accessorie(int gruppo) {
    // Both names go to the model whichever field was left; gruppo only limits which tick is
    // renamed. For example, 1 renames Check14 alone and 0 renames both. The bills later take their
    // labels from these ticks.
    contatori_->modello()->imposta_nomi_accessorie(ui->text10->text(), ui->text20->text());
    // A name left empty shows on its tick only at the opening.
    auto didascalia = [gruppo](const QString& nome) {
        return nome.isEmpty() && gruppo == 0 ? QStringLiteral("(spese accessorie)") : nome;
    };
    if (gruppo != 2) ui->Check14->setText(didascalia(ui->text10->text()));
    if (gruppo != 1) ui->Check13->setText(didascalia(ui->text20->text()));
}

bool REGCONT5::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && (oggetto == ui->text10 || oggetto == ui->text20)) {
        // Another window or a pop-up menu taking the focus does not leave the field.
        if (!fuoco_da_altra_finestra(static_cast<QFocusEvent*>(evento)) && finestra_in_piedi(this))
            nomi_accessorie(oggetto == ui->text10 ? 1 : 2);
    }
    // The event is passed on in every case, so the field still does its own work on losing the
    // focus.
    return QWidget::eventFilter(oggetto, evento);
}

void REGCONT5::abilita_gruppo(int gruppo) {
    QCheckBox* spunta = gruppo == 1 ? ui->check2 : ui->Check7;
    QWidget* riquadro = gruppo == 1 ? ui->accessorie1 : ui->accessorie2;
    // Direct children are enough, because Qt disables whatever lies inside a disabled widget. The
    // tick itself is left out, or an unticked group could not be ticked again.
    for (QWidget* w : riquadro->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != spunta) w->setEnabled(spunta->isChecked());
}

// Common end of calcola and inserisci, to be called only once the rows hold the new amounts. It
// keeps the tariff without names and notes as the yardstick for importi_aggiornati, then marks and
// refreshes the model.
void REGCONT5::importi_calcolati() {
    calcolati_ = true;
    tariffa_calcolata_ = regcont5_cpp::tariffa_dei_prezzi(parametri());
    contatori_->modello()->segna_importi_calcolati();
    contatori_->modello()->aggiorna_tutto();
    ui->TDBGrid1->setFocus();
}

void REGCONT5::calcola() {
    contatori_->concludi_modifica();
    RifiutoTariffa rifiuto;
    // On a refusal rifiuto brings the message and the name of the control to go to. calcolati_ and
    // tariffa_calcolata_ stay as they were, so a later check still compares with the last tariff
    // accepted.
    if (calcola_tariffa_acqua(contatori_->modello()->righe(), parametri(), flag_euro == VALUTA_EURO,
                              &rifiuto))
        importi_calcolati();
    else
        fuoco_dopo_rifiuto(this, rifiuto.messaggio, findChild<QWidget*>(rifiuto.campo));
}

void REGCONT5::inserisci() {
    contatori_->concludi_modifica();
    const ParametriAcqua t = parametri();
    // With a unit amount of 0 nothing is inserted, and the state of the last calculation is kept.
    if (t.importo_unitario == 0) return;
    inserisci_quota_fissa(contatori_->modello()->righe(), t, flag_euro == VALUTA_EURO);
    importi_calcolati();
}

void REGCONT5::azzera_precedenti() {
    contatori_->concludi_modifica();
    // Any answer but 6 leaves the readings and calcolati_ untouched; the cell edit has been
    // concluded by then all the same.
    if (messaggio(QStringLiteral("Confermare l'operazione?"), 292, QStringLiteral("Attenzione")) != 6) return;
    contatori_->modello()->azzera_precedenti();
    calcolati_ = false;
}

bool REGCONT5::importi_aggiornati() const {
    // Say text121 is changed from 1.50 to 1.60 after "&Calcola": the tariffs differ and the
    // registration is refused. If only note1 changes, both sides have it blank and the amounts
    // still count as current.
    if (calcolati_) return regcont5_cpp::tariffa_dei_prezzi(parametri()) == tariffa_calcolata_;
    // Nothing priced and nothing read: there is nothing the amounts could miss.
    for (const auto& r : contatori_->modello()->righe())
        if (r.letta || r.totale) return false;
    return true;
}

void REGCONT5::registra() {
    // The edit is concluded before the checks because a changed reading clears calcolati_, which
    // importi_aggiornati then looks at.
    contatori_->concludi_modifica();
    if (registrata_) {
        regcont5_cpp::rifiuta(
            QStringLiteral("La spesa è già stata registrata: scegliere di nuovo la voce di spesa"));
        ui->combo1->setFocus();
        return;
    }
    if (!importi_aggiornati()) {
        regcont5_cpp::rifiuta(QStringLiteral("Ricalcolare gli importi prima della registrazione"));
        ui->Command10->setFocus();
        return;
    }
    SpesaContatore s = contatori_->spesa();
    // The tariff is handed over as a callback for the registration to run; it reads the controls
    // when called, names and notes included, not the blanked copy in tariffa_calcolata_.
    OpzioniRegistrazioneContatore o{true, [this] { salva_parametri_acqua(parametri()); }};
    const EsitoSpesa esito = registra_spesa_contatore(s, contatori_->modello()->righe(), o);
    if (contatori_->mostra_esito(esito, s)) return;
    // The window stays open, so this flag is what keeps a second click from posting the same
    // expense twice.
    if (esito.registrata) registrata_ = true;
}

OpzioniBollette REGCONT5::opzioni_bollette() const {
    OpzioniBollette o;
    o.intestazione = ui->text500->text();
    o.intestazione_condominio = ui->Check20->isChecked();
    o.lettura_precedente = ui->Check19->isChecked();
    o.lettura_attuale = ui->Check18->isChecked();
    o.consumo = ui->Check17->isChecked();
    o.importo_consumo = ui->Check16->isChecked();
    o.quota_fissa = ui->Check15->isChecked();
    o.accessorie_1 = ui->Check14->isChecked();
    // The label is the tick's caption as nomi_accessorie last set it, so a name empty since the
    // opening gives "(spese accessorie)" here.
    o.nome_accessorie_1 = ui->Check14->text();
    o.accessorie_2 = ui->Check13->isChecked();
    o.nome_accessorie_2 = ui->Check13->text();
    o.totale_importi = ui->Check12->isChecked();
    o.iva = ui->Check10->isChecked();
    o.totale = ui->Check11->isChecked();
    for (QLineEdit* nota : {ui->note1, ui->note2, ui->note3, ui->note4, ui->note5})
        o.note << nota->text();
    o.anteprima = ui->Check21->isChecked();
    return o;
}

void REGCONT5::stampa() {
    contatori_->concludi_modifica();
    // A reference to the model's own rows: the bills show the amounts as they are, with no check
    // that they match the tariff on the form.
    const auto& righe = contatori_->modello()->righe();
    if (ui->Check22->isChecked())
        stampa_bollette_due_per_foglio(righe, opzioni_bollette());
    else
        stampa_bollette(righe, opzioni_bollette());
}

void REGCONT5::copia() {
    contatori_->concludi_modifica();
    // The names come from the text fields and not from the ticks, so the sheet gets an empty
    // heading where a tick would show the placeholder.
    esporta_consumi(contatori_->modello()->righe(), ui->text10->text(), ui->text20->text());
}
