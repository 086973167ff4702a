#include "campo_data.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "chiusura_finestra.h"
#include "date.h"
#include "ingresso_campo.h"

namespace {
const QString MASCHERA_VUOTA = "__/__/____";
// The field that is taking the focus back after a refused date: the field the
// user had moved to meanwhile must not turn its prefill into today's date.
campo_data* richiamo_in_corso = nullptr;
} // namespace

campo_data::campo_data(QWidget* parent) : QLineEdit(parent) {
    setInputMask("99/99/9999;_");
}

QString campo_data::aaaammgg() const {
    return data_in_aaaammgg(testo());
}

void campo_data::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Coming back from another window is not entering the field anew, unless
    // the field had never been entered (the first field of a window opening).
    bool ritorno = fuoco_da_altra_finestra(e);
    if (!ritorno || testo() == MASCHERA_VUOTA) testo_all_ingresso_ = testo();
    prepara_data_all_ingresso(this, anno_all_ingresso_);
    if (ingresso_.entrata(e)) seleziona();
}

void campo_data::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (ingresso_.clic(e)) seleziona();
}

void campo_data::keyPressEvent(QKeyEvent* e) {
    ingresso_.tasto(this, e);
    QLineEdit::keyPressEvent(e);
}

void campo_data::seleziona() {
    seleziona_data(this);
}

void campo_data::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    ingresso_.uscita(e);
    // Switching to another program or opening a menu is not leaving the field.
    if (fuoco_da_altra_finestra(e)) return;
    // A window's own check that refused the date while the focus was leaving
    // has already called it back: the date stays selected, to be mended.
    if (hasFocus()) {
        seleziona();
        return;
    }
    if (!verifica_in_uscita_) return;
    if (richiamo_in_corso && richiamo_in_corso != this) {
        if (testo() == maschera_anno()) setText(testo_all_ingresso_);
        return;
    }
    // Checked once the focus has settled, so that the message box never opens
    // in the middle of a focus change.
    uscita_in_sospeso_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!uscita_in_sospeso_) return;
        uscita_in_sospeso_ = false;
        // A window that began closing meanwhile hears nothing more.
        if (!hasFocus() && finestra_in_piedi(this)) verifica();
    });
}

bool campo_data::concludi_uscita() {
    if (!uscita_in_sospeso_) return true;
    uscita_in_sospeso_ = false;
    return hasFocus() || verifica();
}

bool campo_data::verifica() {
    QString t = testo();
    if (t == MASCHERA_VUOTA || t == maschera_anno()) {
        t = oggi();
        setText(t);
    }
    if (solo_oggi_) return true;
    bool ok = data_valida(t);
    if (t != testo()) setText(t);
    if (ok && controllo_gestione_) ok = data_in_gestione(t);
    if (!ok) {
        richiamo_in_corso = this;
        setFocus(Qt::OtherFocusReason);
        testo_all_ingresso_ = testo();
        richiamo_in_corso = nullptr;
        emit data_rifiutata();
    } else {
        emit data_accettata();
    }
    return ok;
}
