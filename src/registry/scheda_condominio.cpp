/*
 * Moves a condominium between its controls and a Condominio record, in a simple form or as a group
 * of buildings. mostra fills the controls, dati reads them back, and controlla has that result
 * verified and sends the focus to what was refused. text10 serves both forms, holding the units in
 * one and the number of buildings in the other, so the form must be chosen before the number is
 * written. Building rows are made when the focus leaves text10 or when a stored group is shown.
 */
#include "scheda_condominio.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "campo_numero.h"
#include "celle_senza_digitazione.h"
#include "chiusura_finestra.h"
#include "finestra.h"
#include "fuoco_rifiuti.h"
#include "ingresso_campo.h"
#include "registro_condomini.h"
#include "solo_cifre.h"
#include "utente.h"

namespace {
constexpr int TAB_GENERALITA = 0;
constexpr int TAB_EDIFICI = 1;
constexpr int COL_NOME = 1;
constexpr int COL_UNITA = 2;

// Editors of the building list: at most 20 characters for a name, three digits for a count.
class DelegatoEdifici : public DelegatoGriglia {
public:
    using DelegatoGriglia::DelegatoGriglia;
    DigitazioneCella digitazione(const QModelIndex& i) const override {
        return i.column() == COL_UNITA ? DigitazioneCella::cifre(3) : DigitazioneCella{20, {}};
    }
};
} // namespace

// The watched widget is also the parent, so the filter is destroyed with it and whoever creates
// one need not keep the pointer.
AlFocus::AlFocus(QWidget* w, bool in_entrata, std::function<void()> azione)
    : QObject(w), entrata_(in_entrata), azione_(std::move(azione)) {
    w->installEventFilter(this);
}

// Returns false on every path, so the widget still handles its own focus events. On entry the
// action runs at once, before the widget has seen the event; on leaving it is deferred.
bool AlFocus::eventFilter(QObject* o, QEvent* e) {
    if (entrata_) {
        if (e->type() == QEvent::FocusIn) azione_();
        return false;
    }
    if (e->type() != QEvent::FocusOut) return false;
    // Switching to another program, a menu or a message box is not leaving the field.
    if (fuoco_da_altra_finestra(static_cast<QFocusEvent*>(e))) return false;
    // Run once the focus has settled: a message opened halfway through a
    // change of tab would leave the tab strip and the page shown out of step.
    QTimer::singleShot(0, this, [this, campo = static_cast<QWidget*>(o)] {
        // The focus may have come back or the window may have closed in the meantime, and then
        // nothing runs. With `this` as the timer's context, the call is dropped if the filter is
        // destroyed first.
        if (!campo->hasFocus() && finestra_in_piedi(campo)) azione_();
    });
    return false;
}

SchedaCondominio::SchedaCondominio(QWidget* f) : QObject(f) {
    TabPro1 = f->findChild<QTabWidget*>("TabPro1");
    text1 = f->findChild<QLineEdit*>("text1");
    text2 = f->findChild<QLineEdit*>("text2");
    text3 = f->findChild<QLineEdit*>("text3");
    text4 = f->findChild<QLineEdit*>("text4");
    text5 = f->findChild<QLineEdit*>("text5");
    text6 = f->findChild<QLineEdit*>("text6");
    text10 = f->findChild<QLineEdit*>("text10");
    Option1 = f->findChild<QRadioButton*>("Option1");
    Option2 = f->findChild<QRadioButton*>("Option2");
    Label7 = f->findChild<QLabel*>("Label7");
    Label8 = f->findChild<QLabel*>("Label8");
    TDBGrid1 = f->findChild<QTableWidget*>("TDBGrid1");

    accetta_solo_cifre(text5);
    prepara_campo_numero(text10, 3);
    TDBGrid1->setColumnCount(3);
    TDBGrid1->setHorizontalHeaderLabels({"", "Descrizione", "N. unità"});
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setColumnWidth(0, twip_in_pixel(600));
    TDBGrid1->setColumnWidth(COL_NOME, twip_in_pixel(2500));
    TDBGrid1->setColumnWidth(COL_UNITA, twip_in_pixel(1130));
    TDBGrid1->setItemDelegate(new DelegatoEdifici(TDBGrid1));
    // clicked comes from the user's click and not from setChecked, so the setChecked inside the
    // two handlers does not call them again.
    connect(Option1, &QRadioButton::clicked, this, [this] { scegli_semplice(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { scegli_super(); });
    new AlFocus(text10, false, [this] { numero_lasciato(); });
    edifici_disponibili(false);
}

void SchedaCondominio::edifici_disponibili(bool si) {
    TabPro1->setTabEnabled(TAB_EDIFICI, si);
}

// Resets the number to 0, so a caller with a value to show must write it afterwards, as mostra
// does. Building rows already in the list stay there; pulisci removes them itself.
void SchedaCondominio::scegli_semplice() {
    Option1->setChecked(true);
    Label7->setText("Numero");
    Label8->setText("Unità immobiliari:");
    text10->setMaxLength(3);
    text10->setText("0");
    edifici_disponibili(false);
}

// Does not open the buildings page: that waits for numero_lasciato to find a count above 1, or for
// mostra to load a record.
void SchedaCondominio::scegli_super() {
    Option2->setChecked(true);
    Label7->setText("");
    Label8->setText("Numero edifici:");
    text10->setMaxLength(2);
    text10->setText("0");
}

void SchedaCondominio::numero_lasciato() {
    const int n = text10->text().toInt();
    // Empty text reads as 0. A count of 0 or 1 returns here with the page and the rows as they
    // were, while 3 opens the page and gives three rows.
    if (!Option2->isChecked() || n <= 1) return;
    edifici_disponibili(true);
    righe_edifici(n);
}

// Going from 5 rows to 3 discards the last two with their contents; going back to 5 adds them
// empty.
void SchedaCondominio::righe_edifici(int n) {
    // The rows that remain keep what was typed in them.
    TDBGrid1->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        // The building's number takes no typing: Tab and the arrows pass it over.
        auto* numero = new QTableWidgetItem(QString::number(r + 1));
        senza_digitazione(numero);
        TDBGrid1->setItem(r, 0, numero);
        // Created only when missing, so a count already typed survives. mostra relies on this item
        // existing in each row when it writes the units.
        if (!TDBGrid1->item(r, COL_UNITA)) {
            auto* unita = new QTableWidgetItem();
            unita->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            TDBGrid1->setItem(r, COL_UNITA, unita);
        }
    }
}

void SchedaCondominio::pulisci() {
    for (QLineEdit* e : {text1, text2, text3, text4, text5, text6})
        e->clear();
    // Also puts 0 in text10 and closes the buildings page, so neither is reset separately here.
    scegli_semplice();
    TDBGrid1->setRowCount(0);
    TabPro1->setCurrentIndex(TAB_GENERALITA);
}

void SchedaCondominio::mostra(const Condominio& c) {
    text1->setText(c.descrizione);
    text2->setText(c.indirizzo);
    text3->setText(c.citta);
    text4->setText(c.provincia);
    text5->setText(c.cap);
    text6->setText(c.codice_fiscale);
    if (c.supercondominio == 0) {
        scegli_semplice();
        // A simple condominium keeps its units in slot 1, as if it were building 1.
        text10->setText(QString::number(c.unita_per_edificio[1]));
        return;
    }
    scegli_super();
    text10->setText(QString::number(c.numero_edifici));
    edifici_disponibili(true);
    righe_edifici(c.numero_edifici);
    // Buildings count from 1 in the record and rows from 0 in the list: building 1 goes to row 0.
    // The second test stops at the end of the stored names.
    for (int i = 1; i <= c.numero_edifici && i < int(c.nomi_edifici.size()); ++i) {
        // righe_edifici makes no item for the name, so one is created here unless the row already
        // has it.
        TDBGrid1->item(i - 1, COL_NOME)
            ? TDBGrid1->item(i - 1, COL_NOME)->setText(c.nomi_edifici[std::size_t(i)])
            : TDBGrid1->setItem(i - 1, COL_NOME, new QTableWidgetItem(c.nomi_edifici[std::size_t(i)]));
        TDBGrid1->item(i - 1, COL_UNITA)->setText(QString::number(c.unita_per_edificio[std::size_t(i)]));
    }
}

// A cell without an item, or a row beyond the list, reads as empty text.
QString SchedaCondominio::cella(int riga, int colonna) const {
    const QTableWidgetItem* it = TDBGrid1->item(riga, colonna);
    return it ? it->text() : QString();
}

bool SchedaCondominio::controlla(bool lista_prima) {
    // A name or count still being typed is taken first; the new condominium's
    // list takes the focus before the checks, the change's only after those of
    // its first page.
    const bool righe = TDBGrid1->rowCount() > 0;
    if (righe) {
        TDBGrid1->setCurrentCell(0, COL_NOME);
        if (lista_prima) TDBGrid1->setFocus();
    }
    const auto rifiuto = verifica_condominio(dati());
    // True when the refusal concerns the first page. The list then does not take the focus below;
    // it does when nothing was refused or the buildings were.
    const bool pagina = rifiuto && rifiuto->campo != CampoCondominio::Edifici;
    if (righe && !lista_prima && !pagina) TDBGrid1->setFocus();
    if (!rifiuto) return true;
    // The field the message speaks of takes the focus, its page in front; a
    // refusal of the page alone brings it forward and leaves the focus.
    QWidget* campo = rifiuto->campo == CampoCondominio::Edifici       ? static_cast<QWidget*>(TDBGrid1)
                     : rifiuto->campo == CampoCondominio::Descrizione ? text1
                     : rifiuto->campo == CampoCondominio::Numero      ? text10
                                                                      : nullptr;
    // Without a field to focus, the page has to be brought forward here.
    if (!campo) TabPro1->setCurrentIndex(TAB_GENERALITA);
    fuoco_dopo_rifiuto(qobject_cast<QWidget*>(parent()), rifiuto->messaggio, campo);
    return false;
}

Condominio SchedaCondominio::dati() const {
    Condominio c;
    c.descrizione = text1->text();
    c.indirizzo = text2->text();
    c.citta = text3->text();
    c.provincia = text4->text();
    c.cap = text5->text();
    c.codice_fiscale = text6->text();
    const int n = text10->text().toInt();
    if (Option1->isChecked()) {
        imposta_edifici_semplice(c, n);
        return c;
    }
    std::vector<std::pair<QString, int>> edifici;
    // The number field, not the list's row count, decides how many buildings are read. With 5
    // typed and 3 rows present, the last two come out with an empty name and 0 units.
    for (int r = 0; r < n; ++r)
        edifici.emplace_back(cella(r, COL_NOME), cella(r, COL_UNITA).toInt());
    imposta_edifici_super(c, edifici);
    return c;
}
