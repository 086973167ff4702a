#include "fuoco_rifiuti.h"

#include <QWidget>

#include "fuoco_finestra.h"

namespace {
const QString RESTA;
} // namespace

const std::vector<RigaFuocoRifiuto>& tabella_fuoco_rifiuti() {
    static const std::vector<RigaFuocoRifiuto> t = {
        // Shared services: the spreadsheet and its dialogs, the message box, the preview.

        // The shell: start-up, the parameters.

        // Condominiums and management years.

        // Buildings, units, owners and tenants.

        // Allocation tables and expense items.
        // The table registration's two refusals leave the focus where it was;
        // a description already registered takes it back to the description.
        {"REGTAB", "Non è stata inserita la descrizione della tabella", RESTA},
        {"REGTAB", "Non sono stati inseriti i dati della tabella mista", RESTA},
        {"REGTAB", "Tabella già registrata", "text1"},

        // The ordinary budget.

        // The dues ledger.
        // Interest: no due chosen, a due without an amount and no item leave
        // the focus where it was.
        {"REGMORA", "Non è stata selezionata nessuna scadenza", RESTA},
        {"REGMORA", "Non è stato inserito l'importo", RESTA},
        {"REGMORA", "Non è stata inserita la voce di spesa", RESTA},
        // Credit netting: instalment dates in the wrong order leave it where it was.
        {"RAGSCAD1", "La data della prima rata è minore della data della seconda rata", RESTA},

        // Slips, receipts and MAV.

        // Expenses and the journal.

        // Incomes and credits.

        // Final accounts, consolidation, statistics.

        // Cash book, bank accounts and funds.

        // Suppliers, their dues and payments, withholding tax.

        // Extraordinary budgets.

        // Metered consumption and water bills.

        // Documents and office tools.

        // Archive maintenance.
    };
    return t;
}

const RigaFuocoRifiuto* fuoco_del_rifiuto(const QString& finestra, const QString& messaggio) {
    for (const RigaFuocoRifiuto& r : tabella_fuoco_rifiuti()) {
        if (r.finestra != finestra) continue;
        if (r.messaggio.endsWith('*') ? messaggio.startsWith(r.messaggio.chopped(1))
                                      : messaggio == r.messaggio)
            return &r;
    }
    return nullptr;
}

void fuoco_dopo_rifiuto(QWidget* finestra, const QString& messaggio, QWidget* campo) {
    if (!finestra) return;
    if (const RigaFuocoRifiuto* r = fuoco_del_rifiuto(finestra->objectName(), messaggio)) {
        if (!r->fuoco.isEmpty()) metti_fuoco(finestra->findChild<QWidget*>(r->fuoco));
        return;
    }
    metti_fuoco(campo);
}
