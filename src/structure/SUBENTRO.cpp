/*
 * Runs the takeover window shared by the owner's and the tenant's side, with lato_ choosing the
 * fields and texts. elenca_unita lists a building's units, mostra_unita shows a takeover already
 * on the chosen unit, and registra writes a new one and opens the second step, where cedi hands
 * over the selected instalments. The visible lists pair by position with hidden ones holding the
 * keys: combo1 with Combo100, combo2 with Combo200, Combo3 with Combo300. Each pair must be filled
 * and cleared together. The values registered in the first step are kept in members, and cedi
 * works from those.
 */
#include "SUBENTRO.h"
#include "popup.h"

#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "archivi.h"
#include "campi_persona.h"
#include "date.h"
#include "finestra_struttura.h"
#include "ingresso_campo.h"
#include "misure_finestra.h"
#include "riga_unita.h"
#include "ui_SUBENTRO.h"
#include "unita.h"
#include "utente.h"

SUBENTRO::SUBENTRO(LatoSubentro lato, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::SUBENTRO>()), lato_(lato) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Label3->setText(intestazione_riga_unita());
    allinea_intestazione(ui->Label3, ui->combo2);
    for (QWidget* w : {static_cast<QWidget*>(ui->Combo100), static_cast<QWidget*>(ui->Combo200),
                       static_cast<QWidget*>(ui->Combo300)})
        w->hide();
    // Only the tenant's side replaces the title and the explanation; the owner's side keeps those
    // of the form.
    if (lato == LatoSubentro::Inquilino) {
        setWindowTitle("Registrazione subentro inquilino");
        ui->Label5->setText(
            "Le rate del bilancio preventivo selezionate saranno cancellate dal vecchio inquilino "
            "ed imputate al nuovo subentro.");
    }
    // The first step only: the instalments appear with the second.
    for (QWidget* w : {static_cast<QWidget*>(ui->Label5), static_cast<QWidget*>(ui->List1),
                       static_cast<QWidget*>(ui->command4), static_cast<QWidget*>(ui->command5)})
        w->hide();
    resize(width(), twip_in_pixel(4365));
    // Text typed and confirmed with Enter must not become a new item, or the visible list would
    // fall out of step with its hidden list of keys.
    for (QComboBox* c : {ui->combo1, ui->combo2, ui->Combo3})
        c->setInsertPolicy(QComboBox::NoInsert);
    ui->text1->installEventFilter(this);
    ui->List1->setSelectionMode(QAbstractItemView::MultiSelection);

    riempi_scelta_persone(ui->Combo3, ui->Combo300);

    connect(ui->combo1, &QComboBox::activated, this, &SUBENTRO::elenca_unita);
    connect(ui->combo2, &QComboBox::activated, this, &SUBENTRO::mostra_unita);
    connect(ui->command1, &QPushButton::clicked, this, &SUBENTRO::registra);
    connect(ui->Command3, &QPushButton::clicked, this, &SUBENTRO::cancella);
    connect(ui->command4, &QPushButton::clicked, this, &SUBENTRO::cedi);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    connect(ui->command5, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    if (rec_condo.supercondominio == 1) {
        riempi_edifici(ui->combo1, ui->Combo100, CodiceEdificio::Codice);
        // setCurrentIndex does not emit activated, so the units of the first building are listed
        // by an explicit call.
        ui->combo1->setCurrentIndex(0);
        elenca_unita();
    } else {
        ui->Label1->hide();
        ui->combo1->hide();
        elenca_unita();
    }
}

SUBENTRO::~SUBENTRO() = default;

// Rebuilds combo2 and Combo200 for the chosen building, leaving no unit selected. Without a choice
// of buildings it uses building 01 and its unit count.
void SUBENTRO::elenca_unita() {
    QString edificio = "01";
    int n = rec_condo.unita_per_edificio[1];
    if (ui->combo1->isVisibleTo(this)) {
        const int i = voce_scelta(ui->combo1);
        if (i < 0) {
            // No building (Delete cleared it): no unit to choose, nor a takeover shown.
            ui->combo2->clear();
            ui->Combo200->clear();
            mostra_unita();
            return;
        }
        edificio = ui->Combo100->itemText(i);
        // The code serves as index: "07" reads entry 7. Text that is not a number gives 0, and the
        // clamp keeps the index within 0 to 99.
        n = rec_condo.unita_per_edificio[std::clamp(edificio.toInt(), 0, 99)];
    }
    ui->combo2->clear();
    ui->Combo200->clear();
    for (const auto& v : voci_unita_edificio(edificio, n)) {
        ui->combo2->addItem(v.testo);
        ui->Combo200->addItem(v.chiave);
    }
    ui->combo2->setCurrentIndex(-1);
}

// Returns an empty string when no unit is chosen; the callers test for that rather than for an
// index.
QString SUBENTRO::chiave_scelta() const {
    const int i = voce_scelta(ui->combo2);
    return i < 0 ? QString() : ui->Combo200->itemText(i);
}

QString SUBENTRO::persona_scelta() const {
    const int i = voce_scelta(ui->Combo3);
    return i < 0 ? QString() : ui->Combo300->itemText(i);
}

void SUBENTRO::mostra_unita() {
    const QString chiave = chiave_scelta();
    if (chiave.isEmpty()) {
        // No unit (Delete cleared it): no takeover shown.
        svuota_subentro();
        return;
    }
    Unita u;
    leggi_unita(chiave, u);
    // A tenant can only be taken over from if the unit has one; the owner's side has no such test.
    if (lato_ == LatoSubentro::Inquilino && u.inquilino.isEmpty()) {
        beep();
        messaggio("Non esiste un inquilino al quale subentrare", 48, "Errore");
        return;
    }
    const bool registrato =
        (lato_ == LatoSubentro::Proprietario ? u.subentro_proprietario : u.subentro_inquilino) == 1;
    if (registrato) {
        const QString nuovo = lato_ == LatoSubentro::Proprietario ? u.nuovo_proprietario : u.nuovo_inquilino;
        // The unit stores the person's key, so it is looked up in Combo300, and the position found
        // selects the name in Combo3. Letter case counts in the match.
        const int i = ui->Combo300->findText(nuovo, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) ui->Combo3->setCurrentIndex(i);
        ui->text1->setText(aaaammgg_in_data(lato_ == LatoSubentro::Proprietario ? u.data_subentro_proprietario
                                                                                : u.data_subentro_inquilino));
    } else {
        svuota_subentro();
    }
}

void SUBENTRO::svuota_subentro() {
    ui->Combo3->setCurrentIndex(-1);
    ui->Combo3->setEditText(QString());
    ui->text1->clear();
}

bool SUBENTRO::controlla_data() {
    QString data = ui->text1->displayText();
    // The test against the gestione is made only on a date that data_valida has accepted.
    if (!data_valida(data) || !data_in_gestione(data)) {
        // The refused date stays, to be mended.
        ui->text1->setFocus();
        return false;
    }
    return true;
}

bool SUBENTRO::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == ui->text1) {
        if (ev->type() == QEvent::FocusIn) {
            const auto r = static_cast<QFocusEvent*>(ev)->reason();
            // Coming back from a message box is not entering the field again.
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::OtherFocusReason)
                prepara_data_all_ingresso(ui->text1, true);
        } else if (ev->type() == QEvent::FocusOut) {
            const auto r = static_cast<QFocusEvent*>(ev)->reason();
            // Opening a popup or switching window is not leaving the field. Once the second step
            // has begun the date is already registered, so it is not checked again.
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && !secondo_passo_)
                controlla_data();
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void SUBENTRO::registra() {
    const QString chiave = chiave_scelta();
    const QString nuovo = persona_scelta();
    const QString data = data_in_aaaammgg(ui->text1->displayText());
    // An empty result means the input is accepted; otherwise it names the field at fault and
    // nothing is registered.
    if (const auto campo = verifica_subentro(lato_, chiave, nuovo, data)) {
        // The field the refusal names takes the focus.
        if (*campo == CampoSubentro::Data)
            ui->text1->setFocus();
        else
            (*campo == CampoSubentro::Unita ? ui->combo2 : ui->Combo3)->setFocus();
        return;
    }
    // Kept for the second step: cedi uses these values, not the fields. uscente_, the outgoing
    // person, is filled in by registra_subentro.
    unita_ = chiave;
    nuovo_ = nuovo;
    data_ = data;
    // Refused meanwhile (the person deleted at another workstation, say), or
    // not written (the user has been told): still the first step.
    if (registra_subentro(lato_, unita_, nuovo_, data_, uscente_) != EsitoSubentro::Registrato) return;

    // Second step: the takeover stands on the unit.
    secondo_passo_ = true;
    // secondo_passo_ must already be true here: disabling text1 while it has the focus makes it
    // lose it, and eventFilter would otherwise check the date again.
    for (QWidget* w : {static_cast<QWidget*>(ui->combo1), static_cast<QWidget*>(ui->combo2),
                       static_cast<QWidget*>(ui->Combo3), static_cast<QWidget*>(ui->text1),
                       static_cast<QWidget*>(ui->command1), static_cast<QWidget*>(ui->Command2),
                       static_cast<QWidget*>(ui->Command3)})
        w->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(ui->Label5), static_cast<QWidget*>(ui->List1),
                       static_cast<QWidget*>(ui->command4), static_cast<QWidget*>(ui->command5)}) {
        w->show();
        w->setEnabled(true);
    }
    resize(width(), twip_in_pixel(7000));
    // Its frame has followed: placed again by the rule for the new size.
    colloca_finestra_funzione(qobject_cast<QMdiSubWindow*>(parentWidget()));
    ui->List1->clear();
    for (const auto& r : rate_da_cedere(lato_, unita_, uscente_, data_))
        ui->List1->addItem(riga_rata(r));
    // All instalments start selected, and the user deselects those to leave with the outgoing
    // person.
    ui->List1->selectAll();
    // NoUpdate makes the first row current without disturbing the selection just made.
    if (ui->List1->count()) ui->List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void SUBENTRO::cedi() {
    QStringList chiavi;
    // The last eight characters of a row are the instalment's key, so any change to the text made
    // by riga_rata must keep them at the end.
    for (int i = 0; i < ui->List1->count(); ++i)
        if (ui->List1->item(i)->isSelected()) chiavi << ui->List1->item(i)->text().right(8);
    const auto esito = cedi_rate(lato_, unita_, uscente_, data_, nuovo_, chiavi);
    if (!esito.registrato) return; // nothing handed over; the user has been told
    // The handover has gone through; these instalments were left out of it, and the user is told
    // which before the window closes.
    if (!esito.cambiate.isEmpty())
        messaggio("Le rate seguenti sono state modificate nel frattempo e non sono state imputate al nuovo "
                  "subentro: " +
                      esito.cambiate.join(", "),
                  48, "Attenzione");
    chiudi_finestra(this);
}

void SUBENTRO::cancella() {
    // With no person shown there is no takeover to clear, so no question is asked.
    if (persona_scelta().isEmpty()) return;
    if (messaggio(
            "Viene solo cancellato il subentro registrato. Non vengono aggiornati i movimenti contabili. "
            "Cancellare il subentro registrato?",
            292, "Attenzione") != 6)
        return;
    // With no unit chosen nothing is cleared in the archive, and only the fields are emptied.
    const QString chiave = chiave_scelta();
    // Not cleared (the user has been told): the takeover stays shown.
    if (!chiave.isEmpty() && !cancella_subentro(lato_, chiave)) return;
    // Changing the index from code does not emit activated, so mostra_unita does not run and the
    // takeover fields are emptied directly.
    ui->combo2->setCurrentIndex(-1);
    ui->combo2->setEditText(QString());
    svuota_subentro();
    ui->Command2->setFocus();
}
