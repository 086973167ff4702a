/*
 * Connects the controls of the income windows to the lookups and checks that come before a
 * payment; nothing here registers one. RiferimentoIncasso watches the reference field, looks the
 * entry up when the focus leaves it, hands the window an Incasso to register and takes the outcome
 * back in concludi. ScadenzeAperte lists one person's open entries and keeps persona_ and
 * importi_scadenze in step with the list, so that totals and the name check refer to the lines on
 * show. Names and codes sit in paired combo boxes matched by row, the codes hidden. An empty
 * optional tells the handler to stop.
 */
#include "incassi_finestre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "archivi.h"
#include "archivio_aperto.h"
#include "campi_persona.h"
#include "campo_data.h"
#include "campo_numero.h"
#include "contesto.h"
#include "conti_fondi.h"
#include "date.h"
#include "finestra_struttura.h"
#include "misure_finestra.h"
#include "utente.h"

namespace incassi_finestre_cpp {

QFont carattere_fisso() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

} // namespace incassi_finestre_cpp

void prepara_conti_incasso(QComboBox* nomi, QComboBox* codici) {
    codici->setVisible(false);
    // Text confirmed with Enter would otherwise be added to the names alone, giving a row with no
    // code beside it.
    nomi->setInsertPolicy(QComboBox::NoInsert);
    riempi_scelta_conti(nomi, codici);
}

std::optional<QString> conto_incasso(QComboBox* nomi, QComboBox* codici) {
    if (nomi->currentText().isEmpty()) return QString();
    const int i = voce_scelta(nomi);
    ContoCorrente letto;
    if (i < 0 || !leggi_conto(codici->itemText(i), letto)) {
        // The archive status is global: it is put back to OK so that a failed read, already
        // reported here, is not taken for a failure of a later operation.
        stato_archivi = vmx::VMX_OK;
        beep();
        messaggio(QStringLiteral("Il conto corrente non risulta registrato"), 48, QString());
        nomi->setFocus();
        return std::nullopt;
    }
    return codici->itemText(i);
}

void togli_scelta(QComboBox* lista) {
    lista->setCurrentIndex(-1);
    // With no row chosen the index is already -1 and the call above changes nothing; this one
    // removes a typed text that matches no row.
    lista->setEditText(QString());
}

void prepara_data_incasso(campo_data* campo) {
    campo->setText(oggi());
    campo->imposta_anno_all_ingresso(false);
}

bool data_incasso_valida(campo_data* campo, QString& data) {
    if (!campo->concludi_uscita()) return false;
    // `data` is filled before it is checked, so it can hold an invalid date when the result is
    // false: callers must go by the result.
    data = campo->testo();
    if (data_valida(data)) return true;
    campo->setFocus();
    return false;
}

// ------------------------------------------------------------ the reference part

RiferimentoIncasso::RiferimentoIncasso(QWidget* finestra, const Controlli& c) : QObject(finestra), c_(c) {
    prepara_campo_numero(c_.riferimento, 8);
    prepara_data_incasso(c_.data);
    if (rec_condo.supercondominio == 0) {
        c_.etichetta_edificio->hide();
        c_.edificio->hide();
    }
    prepara_conti_incasso(c_.conti, c_.codici_conti);
    c_.riferimento->installEventFilter(this);
}

bool RiferimentoIncasso::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == c_.riferimento) {
        // Coming back to the reference blanks what the last lookup showed, so that the labels do
        // not describe an entry other than the one being typed.
        if (evento->type() == QEvent::FocusIn) svuota();
        // Not when the window is being closed, nor when a message box or a
        // menu takes the focus for a moment, nor when a handler moves it to
        // the field its refusal names: the user did not leave the reference.
        if (evento->type() == QEvent::FocusOut) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            QWidget* verso = QApplication::focusWidget();
            // A button's access key presses it after the lookup as a click
            // does: a reference that names nothing (a beep, no message) does
            // not hold the press back.
            const bool pulsante = motivo == Qt::ShortcutFocusReason && qobject_cast<QAbstractButton*>(verso);
            // A plain setFocus() carries OtherFocusReason, so the focus moves made by the checks
            // below start no lookup. Tab or a mouse click leads to cerca(true), a button's access
            // key to cerca(false).
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
                motivo != Qt::OtherFocusReason)
                cerca(!pulsante);
        }
    }
    return QObject::eventFilter(oggetto, evento);
}

qint64 RiferimentoIncasso::riferimento() const {
    // An empty or non-numeric text converts to 0, which cerca and incasso both treat as no
    // reference.
    return c_.riferimento->text().toLongLong();
}

void RiferimentoIncasso::svuota() {
    for (QLabel* l : {c_.nominativo, c_.unita, c_.edificio, c_.descrizione, c_.importo})
        l->clear();
}

void RiferimentoIncasso::cerca(bool fuoco_al_riferimento) {
    const Riferimento r = incassi::cerca_riferimento(riferimento());
    if (r.esito == EsitoRiferimento::Nessuno) return;
    if (r.esito != EsitoRiferimento::Trovato) {
        // During a button press only NonTrovato leaves the focus alone; an entry already paid or
        // unreadable takes it back to the reference in either case.
        if (fuoco_al_riferimento || r.esito != EsitoRiferimento::NonTrovato) c_.riferimento->setFocus();
        return;
    }
    c_.nominativo->setText(r.nominativo);
    c_.unita->setText(r.unita);
    c_.edificio->setText(r.edificio);
    c_.descrizione->setText(r.scadenza.descrizione);
    c_.importo->setText(r.importo);
}

// Checks reference, date and account in that order and stops at the first refusal. `tipo` and
// `importo` keep their defaults, so the entry is paid in full with the amount read at
// registration, not the one shown in the label.
std::optional<Incasso> RiferimentoIncasso::incasso() {
    if (riferimento() == 0) return std::nullopt;
    Incasso in;
    if (!data_incasso_valida(c_.data, in.data)) return std::nullopt;
    const auto conto = conto_incasso(c_.conti, c_.codici_conti);
    // This tests for a refusal, not for an empty code: an empty string is a valid answer and means
    // cash only.
    if (!conto) return std::nullopt;
    in.conto = *conto;
    in.chiave = chiave_riferimento(riferimento());
    in.descrizione = QStringLiteral("Incasso ") + c_.nominativo->text().trimmed();
    return in;
}

// Fallito changes nothing: the input stays as typed, so the user can correct it and press again.
void RiferimentoIncasso::concludi(EsitoIncasso esito) {
    if (esito == EsitoIncasso::Registrato || esito == EsitoIncasso::GiaPagata)
        azzera();
    else if (esito == EsitoIncasso::NonTrovata)
        c_.riferimento->setFocus();
}

void RiferimentoIncasso::azzera() {
    c_.riferimento->setText(QStringLiteral("0"));
    // Called explicitly because setFocus() below sends no FocusIn, and so clears nothing, when the
    // reference already has the focus.
    svuota();
    togli_scelta(c_.conti);
    c_.riferimento->setFocus();
}

// ------------------------------------------------------------ a person's open entries

ScadenzeAperte::ScadenzeAperte(QWidget* finestra, const Controlli& c, int rientro, bool piu_righe)
    : QObject(finestra), c_(c) {
    c_.codici->setVisible(false);
    c_.nomi->setInsertPolicy(QComboBox::NoInsert);
    riempi_scelta_persone(c_.nomi, c_.codici);
    const QFont fisso = incassi_finestre_cpp::carattere_fisso();
    c_.lista->setFont(fisso);
    // A line's text takes 84 columns and, in a supercondominium, a building's
    // name of up to 20 more; its key, 30 blanks further on, stays out of sight.
    mostra_righe_senza_chiave(c_.lista, rec_condo.supercondominio == 1 ? 105 : 85);
    c_.intestazione->setFont(fisso);
    c_.intestazione->setText(intestazione_incassi(rec_condo.supercondominio == 1, rientro));
    c_.lista->setSelectionMode(piu_righe ? QAbstractItemView::MultiSelection
                                         : QAbstractItemView::SingleSelection);
    // `activated` fires on the user's choice and not on a change of index made by code, so azzera
    // can clear the name without starting a load.
    connect(c_.nomi, &QComboBox::activated, this, &ScadenzeAperte::carica);
    if (c_.selezionato) connect(c_.lista, &QListWidget::itemSelectionChanged, this, &ScadenzeAperte::somma);
}

void ScadenzeAperte::carica() {
    c_.lista->clear();
    importi_scadenze.clear();
    persona_.clear();
    if (c_.totale) c_.totale->clear();
    if (c_.selezionato) c_.selezionato->clear();
    // No name (Delete cleared it), or a typed name that is no listed person, lists nothing.
    const int i = voce_scelta(c_.nomi);
    if (i < 0) return;
    // Set only for a listed person; left empty otherwise, which makes nominativo see the list as
    // belonging to nobody.
    persona_ = c_.codici->itemText(i);
    Valuta totale;
    for (const ScadenzaIncassabile& s : carica_scadenze_aperte(persona_)) {
        c_.lista->addItem(s.riga);
        importi_scadenze.push_back(s.importo);
        totale += s.importo;
    }
    if (c_.totale) c_.totale->setText(totale_incassi(totale));
}

void ScadenzeAperte::somma() {
    if (!c_.selezionato) return;
    Valuta totale;
    // Row i of the list goes with importi_scadenze[i]. The second bound matters because carica
    // adds the line before its amount and empties the list before the amounts. With amounts 100,
    // 250 and 50 and the first and third lines selected, the total is 150.
    for (int i = 0; i < c_.lista->count() && std::size_t(i) < importi_scadenze.size(); ++i)
        if (c_.lista->item(i)->isSelected()) totale += importi_scadenze[std::size_t(i)];
    c_.selezionato->setText(totale_incassi(totale));
}

QStringList ScadenzeAperte::chiavi_selezionate() const {
    QStringList chiavi;
    // The key is cut from the end of the line's text, so lines must stay in the list exactly as
    // they were loaded.
    for (int i = 0; i < c_.lista->count(); ++i)
        if (c_.lista->item(i)->isSelected()) chiavi << chiave_riga_incasso(c_.lista->item(i)->text());
    return chiavi;
}

std::optional<QString> ScadenzeAperte::nominativo() {
    const QString nome = c_.nomi->currentText();
    if (nome.isEmpty()) return std::nullopt;
    const int i = voce_scelta(c_.nomi);
    if (i < 0) {
        beep();
        messaggio(QStringLiteral("Il nominativo inserito non risulta registrato"), 48,
                  QStringLiteral("Errore"));
        c_.nomi->setFocus();
        return std::nullopt;
    }
    // A name can be typed without `activated` firing, leaving another person's entries on show.
    // They are replaced and this press ends, so nothing is registered from lines the user has not
    // yet seen.
    if (c_.codici->itemText(i) != persona_) {
        carica();
        return std::nullopt;
    }
    ArchivioAperto pp(h_pp, apri_pp, chiudi_pp);
    Persona p;
    // The record is read only to prove that the person still exists; its contents are not used.
    if (!pp.ok() || VmxGetEsatto(h_pp, 0, persona_, p) != vmx::VMX_OK) {
        stato_archivi = vmx::VMX_OK;
        beep();
        messaggio(QStringLiteral("Il nominativo non risulta più registrato"), 48, QStringLiteral("Errore"));
        c_.nomi->setFocus();
        return std::nullopt;
    }
    return nome;
}

void ScadenzeAperte::azzera() {
    c_.lista->clear();
    importi_scadenze.clear();
    // With no person remembered, the next name accepted by nominativo loads its list before
    // anything can be registered.
    persona_.clear();
    togli_scelta(c_.nomi);
    if (c_.totale) c_.totale->clear();
    if (c_.selezionato) c_.selezionato->clear();
    c_.nomi->setFocus();
}
