/*
 * Puts in a sheet the suppliers whose turnover for a year passes a threshold, summing the current
 * management and, if chosen, a second one of the same condominium. esegui checks the inputs, then
 * that the second management can be read and has the same currency, and only then gathers the
 * turnover. Each refusal leaves before a sheet is started.
 */
#include "STAFORN2.h"

#include <QCompleter>
#include <QKeyEvent>

#include "F1Book.h"
#include "Foglio.h"
#include "archivi.h"
#include "contesto.h"
#include "date.h"
#include "elenchi_fornitori.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "solo_cifre.h"
#include "ui_STAFORN2.h"
#include "utente.h"

REGISTRA_FINESTRA("e7", STAFORN2);

STAFORN2::STAFORN2(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STAFORN2>()) {
    ui->setupUi(this);
    ui->Combo200->setVisible(false);
    prepara_tesoreria(this);
    accetta_solo_cifre(ui->text1);
    prepara_importo(ui->text2, false);
    // The threshold opens with no value; an empty one asks for nothing.
    ui->text2->clear();
    ui->combo2->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ui->combo2->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // The current management would count twice: it is not offered as the second one.
    for (const VoceGestione& g : gestioni_del_condominio(codice_gestione)) {
        // Description and code are added in pairs: the row chosen in combo2 is the row of its code
        // in the hidden Combo200.
        ui->combo2->addItem(g.descrizione);
        ui->Combo200->addItem(g.codice);
    }
    // No second management is chosen at opening; adding the first entry may have selected it.
    ui->combo2->setCurrentIndex(-1);
    ui->combo2->setEditText(QString());
    ui->text1->setText(QString::number(data_di_oggi().year()));
    connect(ui->command1, &QPushButton::clicked, this, &STAFORN2::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAFORN2::~STAFORN2() = default;

void STAFORN2::esegui() {
    if (!importi_validi({ui->text2})) return;
    const QString anno = ui->text1->text();
    // An empty year or a threshold of zero ends here without a message.
    if (anno.isEmpty() || ui->text2->valore() == Valuta()) return;
    QString altra;
    if (!ui->combo2->currentText().isEmpty()) {
        // Negative when the text matches no entry; letta then stays false and the operation is
        // refused.
        const int i = voce_scelta(ui->combo2);
        Gestione g;
        vmx::Handle h = 0;
        bool letta = false;
        if (i >= 0) {
            altra = ui->Combo200->itemText(i);
            if (apri_archivio("ges", codice_condominio, altra, h) == vmx::VMX_OK) {
                letta = VmxGetEsatto(h, 0, "1", g) == vmx::VMX_OK;
                // Closed whether or not the record was found, since only the opening has succeeded
                // for certain.
                VmxClose(h);
            }
        }
        if (!letta) {
            // An unreadable second management would be summed unchecked, or not at all.
            rifiuta(
                "La gestione scelta non si può leggere. Non è possibile effettuare l'operazione richiesta.");
            return;
        }
        // Amounts in two currencies cannot be added together, so the flags must be equal.
        if (g.euro != flag_euro) {
            rifiuta("La valuta della gestione precedente è diversa dall'attuale. Non è possibile effettuare "
                    "l'operazione richiesta.");
            return;
        }
    }
    QMap<QString, Valuta> fatturato;
    // altra is empty when no second management was chosen. A failure stops here, so a partial sum
    // never reaches the sheet.
    if (!fatturato_per_fornitore(anno, altra, fatturato)) {
        rifiuta("La gestione scelta non si può leggere. Non è possibile effettuare l'operazione richiesta.");
        return;
    }
    utente().clessidra(true);
    // The threshold is applied to the summed turnover of a supplier: 600 in one management and 500
    // in the other count as 1100.
    const auto righe = fornitori_oltre_soglia(fatturato, ui->text2->valore());
    if (F1Book* b = inizia_foglio_report()) {
        riempi_foglio_fatturato(*b, righe);
        concludi_foglio_report();
    }
    utente().clessidra(false);
}
