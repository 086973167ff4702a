/*
 * Shared behaviour of the treasury windows. On opening, a window takes its look, its amount fields
 * and its choice lists from here; before a registration or a report its fields are checked in
 * turn, the first bad one ending the check; for a cancellation the keys are read back out of the
 * selected lines. No state is kept here: what lasts sits in the widgets, as settings or as
 * handlers connected to their signals.
 */
#include "finestra_tesoreria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>

#include "campo_data.h"
#include "campo_importo.h"
#include "date.h"
#include "finestra.h"
#include "fuoco_rifiuti.h"
#include "ingresso_campo.h"
#include "misure_importi.h"
#include "movimenti_tesoreria.h"
#include "popup.h"
#include "righe_tesoreria.h"
#include "sfondo.h"
#include "uscita_campo.h"
#include "utente.h"

void prepara_tesoreria(QWidget* finestra) {
    prepara_finestra(finestra);
    // The tab control's pages take the background too.
    if (auto* tab = finestra->findChild<QTabWidget*>("TabPro1"); tab && stile_sfondo_parametri() > 0)
        for (int i = 0; i < tab->count(); ++i)
            applica_sfondo(tab->widget(i), stile_sfondo_parametri());
    applica_misure_importi(finestra);
}

void rifiuta(const QString& testo, const QString& titolo) {
    beep();
    messaggio(testo, 48, titolo);
}

void rifiuta_campo(QWidget* finestra, const QString& testo, QWidget* campo, const QString& titolo) {
    rifiuta(testo, titolo);
    fuoco_dopo_rifiuto(finestra, testo, campo);
}

void prepara_importo(campo_importo* campo, bool negativi) {
    campo->imposta_negativi(negativi);
    campo->imposta_valore(Valuta());
    // A text that is no amount stays as typed, for the field's own check to refuse.
    all_uscita(campo, [campo] {
        if (campo->valido()) campo->imposta_valore(campo->valore());
    });
}

bool importi_validi(std::initializer_list<campo_importo*> campi) {
    // Stops at the first field refused, so one faulty amount gives one message and the fields
    // after it are not checked yet.
    for (campo_importo* c : campi)
        if (!c->verifica()) return false;
    return true;
}

void escludi_a_vicenda(QCheckBox* a, QCheckBox* b) {
    // Both boxes get the same handler, each acting on the other. Unticking a ticked partner fires
    // its own toggled(false), which only enables this box again; the chain ends there, since an
    // unticked box clears nothing.
    for (auto [uno, altro] : {std::pair{a, b}, std::pair{b, a}})
        QObject::connect(uno, &QCheckBox::toggled, altro, [altro = altro](bool spuntata) {
            if (spuntata) altro->setChecked(false);
            altro->setEnabled(!spuntata);
        });
}

void etichette_come_campi(QWidget* finestra) {
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (!l->autoFillBackground()) continue; // captions
        l->setBackgroundRole(QPalette::Base);
        l->setForegroundRole(QPalette::Text);
    }
}

QStringList righe_della_lista(const QListWidget* lista) {
    QStringList righe;
    for (int i = 0; i < lista->count(); ++i)
        righe << lista->item(i)->text();
    return righe;
}

void nascondi_chiavi(QListWidget* lista, int caratteri) {
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cut where the list ends, as the line's blanks would show it: no ellipsis hinting at the key.
    lista->setTextElideMode(Qt::ElideNone);
    // One digit's width stands for any character because the font is fixed-pitch. The scroll bar's
    // width is added even while it is hidden, otherwise it would take room from the last
    // characters once the list grows.
    lista->setFixedWidth(lista->fontMetrics().horizontalAdvance(QString(caratteri, '0')) +
                         2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width());
}

QStringList chiavi_selezionate(const QListWidget* lista) {
    QStringList chiavi;
    // Goes by row, so the keys come in list order whatever order the lines were clicked in.
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->isSelected()) chiavi << chiave_della_riga(lista->item(i)->text());
    return chiavi;
}

void prepara_date_stampa(campo_data* dal, campo_data* al) {
    for (campo_data* d : {dal, al})
        d->imposta_solo_oggi(true);
}

bool periodo_stampa(campo_data* dal, campo_data* al, Periodo& periodo) {
    // `periodo` is filled as the loop goes: with a good first date and a bad second one, `dal` is
    // already written when false comes back, so use it only after true.
    for (auto [campo, data] : {std::pair{dal, &periodo.dal}, std::pair{al, &periodo.al}}) {
        campo->concludi_uscita();
        QString testo = campo->testo();
        if (!data_valida(testo)) {
            campo->setFocus();
            return false;
        }
        *data = data_in_aaaammgg(testo);
    }
    return true;
}
