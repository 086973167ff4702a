#include "FinestraContatori.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "GrigliaCongelata.h"
#include "ListaRicaricata.h"
#include "ModelloContatori.h"
#include "archivi.h"
#include "campi_spesa.h"
#include "campo_data.h"
#include "contesto.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "fuoco_rifiuti.h"
#include "modello_piede.h"
#include "uscita_campo.h"
#include "utente.h"
#include "voci.h"

namespace finestra_contatori_cpp {

// Column widths in twips: 0 to 10, then the water window's 11 to 17.
constexpr int larghezze[18] = {1300, 2200, 750,  750,  1100, 1300, 1100, 1100, 1100,
                               0,    0,    1450, 1450, 1450, 1450, 1450, 1450, 1450};

// Fills a picker through its filler (each entry keeping its code) and the
// hidden list with the codes at the same places.
void riempi_con_codici(QComboBox* lista, QComboBox* codici, void (*riempi)(QComboBox*)) {
    const QString scelta = chiave_scelta(lista);
    riempi(lista);
    codici->clear();
    for (int i = 0; i < lista->count(); ++i)
        codici->addItem(lista->itemData(i).toString());
    scegli_chiave(lista, scelta);
}

// The code of the entry whose name the picker shows, empty when it shows none.
QString codice_scelto(const QComboBox* lista, const QComboBox* codici) {
    const int i = voce_scelta(lista);
    return i < 0 || i >= codici->count() ? QString() : codici->itemText(i);
}

// A picker accepts only its entries: a text that names none is taken back.
void solo_voci_elencate(QComboBox* lista) {
    lista->setInsertPolicy(QComboBox::NoInsert);
    if (!lista->lineEdit()) return;
    all_uscita(lista, [lista] {
        if (lista->currentText().isEmpty() || voce_scelta(lista) >= 0) return;
        beep();
        lista->setCurrentIndex(-1);
        lista->setEditText(QString());
    });
}

// The readings' editor: Esc is a key like the others outside the digits,
// refused with a beep, and what the cell holds so far stays typed.
class DelegatoLetture : public DelegatoCella {
public:
    using DelegatoCella::DelegatoCella;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            beep();
            return true;
        }
        return DelegatoCella::eventFilter(o, e);
    }
};

} // namespace finestra_contatori_cpp

FinestraContatori::FinestraContatori(const Controlli& c, bool acqua, QWidget* finestra)
    : QObject(finestra), c_(c), finestra_(finestra), modello_(new ModelloContatori(acqua, this)),
      modello_piede_(new ModelloPiede(modello_, this)),
      delegato_(new finestra_contatori_cpp::DelegatoLetture(this)) {
    using namespace finestra_contatori_cpp;
    c_.codici_fornitori->hide();
    c_.codici_conti->hide();
    for (QComboBox* l : {c_.voce, c_.fornitori, c_.conti})
        solo_voci_elencate(l);

    // The grid: digits only, the edited row and the footer redrawn alone.
    delegato_->imposta_caratteri(
        [](const QString&, QChar ch) { return ModelloContatori::tasto_ammesso(ch); });
    // Only what is typed in a reading's editor is a reading: one opened and
    // left untouched commits nothing.
    delegato_->imposta_solo_testi_digitati(true);
    c_.griglia->setModel(modello_);
    c_.griglia->setItemDelegate(delegato_);
    c_.griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    c_.griglia->verticalHeader()->hide();
    c_.griglia->verticalHeader()->setDefaultSectionSize(c_.griglia->fontMetrics().height() + 6);
    c_.piede->setModel(modello_piede_);
    // The footer follows the grid, each total shown whole.
    lega_piede(c_.griglia, c_.piede);
    for (int col = 0; col < modello_->columnCount(); ++col) {
        const bool nascosta = col == 9 || col == 10 || (col == 0 && rec_condo.supercondominio != 1);
        for (QTableView* v : {c_.griglia, c_.piede})
            v->setColumnHidden(col, nascosta);
        if (!nascosta) c_.griglia->setColumnWidth(col, twip_in_pixel(larghezze[col]));
    }

    pagamento_ = new OpzioniPagamento(
        {c_.non_pagato, c_.contanti, c_.conto_corrente, c_.descrizione_pagamento,
         c_.etichetta_descrizione_pagamento, c_.conti, c_.etichetta_conti},
        [this] {
            const QString fornitore = c_.fornitori->currentText();
            return fornitore.isEmpty() ? c_.descrizione->text().trimmed() : fornitore;
        },
        this);

    connect(c_.voce, &QComboBox::activated, this, &FinestraContatori::scegli_voce);
    // A listed item typed and left is chosen as well.
    if (c_.voce->lineEdit())
        all_uscita(c_.voce, [this] {
            if (voce_scelta(c_.voce) >= 0 && c_.voce->currentText() != voce_) scegli_voce();
        });
    if (auto* l = qobject_cast<ListaRicaricata*>(c_.fornitori))
        connect(l, &ListaRicaricata::apertura, this, &FinestraContatori::riempi_fornitori);
}

void FinestraContatori::carica() {
    modello_->imposta_righe(carica_righe_contatore());
    riempi_conti();
    c_.voce->clear();
    c_.voce->addItems(voci_contatore());
    c_.voce->setCurrentIndex(-1);
    riempi_fornitori();
    pagamento_->azzera();
}

void FinestraContatori::riempi_fornitori() {
    finestra_contatori_cpp::riempi_con_codici(c_.fornitori, c_.codici_fornitori, ::riempi_fornitori);
}

void FinestraContatori::riempi_conti() {
    finestra_contatori_cpp::riempi_con_codici(c_.conti, c_.codici_conti, ::riempi_conti);
}

void FinestraContatori::scegli_voce() {
    if (voce_scelta(c_.voce) < 0) {
        // No item (Delete cleared it): no readings, as at opening.
        if (!c_.voce->currentText().isEmpty()) return;
        concludi_modifica();
        voce_.clear();
        togli_voce_contatore(modello_->righe());
        modello_->aggiorna_tutto();
        return;
    }
    const QString voce = c_.voce->currentText();
    const auto v = leggi_voce(voce);
    concludi_modifica();
    voce_ = voce;
    scegli_voce_contatore(modello_->righe(), v ? v->tabella : 0);
    modello_->aggiorna_tutto();
    emit voceScelta();
}

void FinestraContatori::commuta_precedente() {
    modello_->sblocca_precedente(!modello_->precedente_sbloccata());
}

void FinestraContatori::concludi_modifica() {
    delegato_->concludi_modifica();
}

SpesaContatore FinestraContatori::spesa() const {
    using namespace finestra_contatori_cpp;
    SpesaContatore s;
    s.data = c_.data->testo();
    s.voce = voce_scelta(c_.voce) >= 0 && c_.voce->currentText() == voce_ ? voce_ : QString();
    s.descrizione = c_.descrizione->text();
    s.fornitore = codice_scelto(c_.fornitori, c_.codici_fornitori);
    s.pagamento = pagamento_->scelta();
    s.descrizione_pagamento = c_.descrizione_pagamento->text();
    if (s.pagamento == Pagamento::ContoCorrente) s.conto = codice_scelto(c_.conti, c_.codici_conti);
    return s;
}

bool FinestraContatori::mostra_esito(const EsitoSpesa& esito, const SpesaContatore& s) {
    if (s.data != c_.data->testo()) c_.data->setText(s.data);
    const std::pair<CampoSpesa, QWidget*> campi[] = {
        {CampoSpesa::Data, c_.data},
        {CampoSpesa::Importo, c_.griglia},
        {CampoSpesa::Voce, c_.voce},
        {CampoSpesa::Conto, c_.conti},
        {CampoSpesa::Fornitore, c_.fornitori},
        {CampoSpesa::Descrizione, c_.descrizione},
        {CampoSpesa::DescrizionePagamento, c_.descrizione_pagamento}};
    for (const auto& [campo, w] : campi)
        if (campo == esito.campo) {
            fuoco_dopo_rifiuto(finestra_, esito.rifiuto, w);
            return true;
        }
    return false;
}
