/*
 * Shows the card of one unit: its persons with their telephones, takeover dates, co-owners and two
 * statements of account. A choice in combo1 runs mostra_unita, which takes the unit's key from
 * Combo100 at the same position, stores it in chiave_, fills the labels and then has
 * riempi_estratti use that key for both grids. A blank choice goes to svuota instead. Releasing
 * the mouse on a telephone label dials its number through eventFilter.
 */
#include "VISUNITA.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "archivi.h"
#include "componi_numero.h"
#include "contesto.h"
#include "date.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "misure_finestra.h"
#include "riga_unita.h"
#include "scheda_unita.h"
#include "sfondo.h"
#include "ui_VISUNITA.h"
#include "utente.h"

REGISTRA_FINESTRA("b1", VISUNITA);

namespace {
// Serves at opening, when the card is emptied and before each fill, so it sets up everything from
// scratch and leaves headings with no rows.
void prepara_griglia(QTableWidget* g) {
    // QTableWidget::clear() removes cells and headings but keeps the table's size, hence the
    // explicit row count of 0 and the headings set again.
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(4);
    g->setHorizontalHeaderLabels({"Data", "Descrizione", "Dare", "Avere"});
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setFont(QFont("Courier New"));
    const int larghezze[] = {1350, 4900, 1400, 1400};
    for (int c = 0; c < 4; ++c)
        g->setColumnWidth(c, twip_in_pixel(larghezze[c]));
}

void riempi_griglia(QTableWidget* g, const EstrattoUnita& e) {
    prepara_griglia(g);
    // The rows must exist before setItem can place cells in them.
    g->setRowCount(int(e.righe.size()));
    for (int r = 0; r < int(e.righe.size()); ++r) {
        const RigaEstrattoUnita& riga = e.righe[r];
        const QString celle[] = {riga.data, riga.descrizione, riga.dare, riga.avere};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(celle[c]);
            // Columns 2 and 3, Dare and Avere, hold amounts and are aligned to the right.
            item->setTextAlignment((c >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
    }
}
} // namespace

VISUNITA::VISUNITA(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::VISUNITA>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    chiudi_con_esc(this);
    ui->Combo100->hide();
    if (rec_param.stile_sfondo > 0) {
        QPalette p = ui->TabPro1->palette();
        p.setColor(QPalette::Window, colore_sfondo(rec_param.stile_sfondo));
        ui->TabPro1->setPalette(p);
    }
    const bool super = rec_condo.supercondominio == 1;
    ui->Label13->setText(intestazione_riga_unita(super));
    allinea_intestazione(ui->Label13, ui->combo1);
    // A supercondominium gets the wider list, in step with the heading chosen by the same flag
    // above.
    ui->combo1->setFixedWidth(twip_in_pixel(super ? 7215 : 4695));
    nascondi_codice_in_coda(ui->List1, 5); // each co-owner's line ends with the person's code
    riempi_scelta_unita(ui->combo1, ui->Combo100);
    prepara_griglia(ui->Grid1);
    prepara_griglia(ui->Grid2);
    // Two telephone labels for each of the four persons. A plain QLabel has no click signal, so
    // this window watches their mouse events itself.
    for (QLabel* l : {ui->Label51, ui->Label52, ui->Label61, ui->Label62, ui->Label71, ui->Label72,
                      ui->Label81, ui->Label82})
        l->installEventFilter(this);
    connect(ui->combo1, &QComboBox::activated, this, &VISUNITA::mostra_unita);
}

VISUNITA::~VISUNITA() = default;

// The constructor installs this filter on the telephone labels, so a QLabel arriving here is taken
// to show a number. A label added to that loop would be dialled too. Returning true keeps the
// event from the label; other events go on to QWidget.
bool VISUNITA::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::MouseButtonRelease)
        if (auto* l = qobject_cast<QLabel*>(obj)) {
            numero_telefono = l->text();
            componi_numero(numero_telefono);
            return true;
        }
    return QWidget::eventFilter(obj, ev);
}

void VISUNITA::mostra_unita() {
    const int i = ui->combo1->currentIndex();
    if (i < 0 || ui->combo1->currentText().isEmpty()) {
        svuota();
        return;
    }
    chiave_ = ui->Combo100->itemText(i);
    const SchedaUnita s = leggi_scheda_unita(chiave_);
    // Ties three labels to one person of the card. p is a reference into s, so s has to outlive
    // the loop.
    struct Righe {
        QLabel *nome, *tel, *tel2;
        const PersonaScheda& p;
    };
    for (const Righe& r : {Righe{ui->Label50, ui->Label51, ui->Label52, s.proprietario},
                           Righe{ui->Label60, ui->Label61, ui->Label62, s.inquilino},
                           Righe{ui->Label70, ui->Label71, ui->Label72, s.nuovo_proprietario},
                           Righe{ui->Label80, ui->Label81, ui->Label82, s.nuovo_inquilino}}) {
        r.nome->setText(r.p.nome);
        r.tel->setText(r.p.telefono);
        r.tel2->setText(r.p.telefono2);
    }
    ui->Label73->setText(s.data_subentro_proprietario);
    ui->Label83->setText(s.data_subentro_inquilino);
    // One beep and one message for each person not found: two missing persons give two messages in
    // a row.
    for (int n = 0; n < s.non_trovati; ++n) {
        beep();
        messaggio("Il nominativo non risulta più registrato", 48, "Errore");
    }
    ui->List1->clear();
    ui->List1->addItems(s.comproprietari);
    // The test is on the unit's own tenant field, not on the name shown, so a tenant who is no
    // longer registered still counts as one.
    riempi_estratti(!s.unita.inquilino.isEmpty());
}

// Has to cover each label and list that mostra_unita and riempi_estratti fill; a new one left out
// here would keep showing the previous unit's data.
void VISUNITA::svuota() {
    // No unit (Delete cleared it): nothing of one, as at opening.
    chiave_.clear();
    for (QLabel* l : {ui->Label50, ui->Label51, ui->Label52, ui->Label60, ui->Label61, ui->Label62,
                      ui->Label70, ui->Label71, ui->Label72, ui->Label80, ui->Label81, ui->Label82,
                      ui->Label73, ui->Label83, ui->Label20, ui->Label200})
        l->clear();
    ui->Label30->setText(didascalia_totale(Valuta()));
    ui->Label2->setText(didascalia_totale(Valuta()));
    ui->List1->clear();
    prepara_griglia(ui->Grid1);
    prepara_griglia(ui->Grid2);
}

// Needs chiave_ already set by mostra_unita. The first statement goes to Grid1 with Label20 and
// Label30, the second to Grid2 with Label200 and Label2. Both sets are rewritten at each call, so
// nothing of the previous unit's tenant remains.
void VISUNITA::riempi_estratti(bool con_inquilino) {
    utente().clessidra(true);
    EstrattoUnita prop, inq;
    estratti_conto(chiave_, con_inquilino, oggi_aaaammgg(), prop, inq);
    riempi_griglia(ui->Grid1, prop);
    riempi_griglia(ui->Grid2, inq);
    ui->Label20->setText(testo_totale(prop.totale, flag_euro));
    ui->Label30->setText(didascalia_totale(prop.totale));
    ui->Label200->setText(testo_totale(inq.totale, flag_euro));
    ui->Label2->setText(didascalia_totale(inq.totale));
    utente().clessidra(false);
}
