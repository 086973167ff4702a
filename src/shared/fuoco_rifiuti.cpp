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
        // A period that ends before it starts, and manual percentages that do
        // not make 100, leave the focus where it was.
        {"APRICONDO", "La data di fine gestione è minore della data di inizio gestione ", RESTA},
        {"VARGES", "La data di fine gestione è minore della data di inizio gestione ", RESTA},
        {"VARGES",
         "La somma delle percentuali delle rate dei preventivi inserite manualmente non è uguale a 100%",
         RESTA},
        {"APRIGEST", "La data di fine gestione è minore della data di inizio gestione ", RESTA},
        // The save takes the building list's typing first, so its refusals
        // leave the focus in the list; a name already registered takes it back
        // to the name.
        {"APRICONDO", "Non è stata inserita la descrizione di tutti gli edifici ", "TDBGrid1"},
        {"APRICONDO", "La descrizione degli edifici deve essere di massimo 15 caratteri ", "TDBGrid1"},
        {"APRICONDO", "Non è stato inserito il numero delle unità immobiliari di tutti gli edifici ",
         "TDBGrid1"},
        {"APRICONDO", "Descrizione già registrata", "text1"},
        {"VARCONDO", "Non è stata inserita la descrizione di tutti gli edifici ", "TDBGrid1"},
        {"VARCONDO", "La descrizione degli edifici deve essere di massimo 15 caratteri ", "TDBGrid1"},
        {"VARCONDO", "Non è stato inserito il numero delle unità immobiliari di tutti gli edifici ",
         "TDBGrid1"},
        {"VARCONDO", "Descrizione già registrata", "text1"},

        // Buildings, units, owners and tenants.
        // An empty name, or no person chosen to change, leaves the focus where it was.
        {"REGPROP", "Non è stata inserito il nominativo", RESTA},
        {"VARPROP", "Non è stata inserito il nominativo", RESTA},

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
        // The template editor: a continuous form without its length takes the
        // focus to the length; answering NO to overwriting leaves it where it was.
        {"REGMOD2", "Non è stata inserita la lunghezza del modulo", "text1"},
        {"REGMOD2", "Il modulo risulta già registrato con lo stesso nome. Vuoi sovrascrivere?", RESTA},
        // The MAV file without a name takes the focus to the name.
        {"MAV", "Non è stato inserito il nome del file", "text100"},

        // Expenses and the journal.

        // Incomes and credits.

        // Final accounts, consolidation, statistics.

        // Cash book, bank accounts and funds.
        // A bank movement refused for its account, description or amounts
        // leaves the focus where it was; a registered name takes it back to
        // the name (the date's refusals are the date field's own).
        {"REGMOVCC", "Non è stato inserito nessun conto corrente", RESTA},
        {"REGMOVCC", "Non è stata inserita nessuna descrizione", RESTA},
        {"REGMOVCC", "Non è stato inserito nessun importo", RESTA},
        {"REGMOVCC", "E' stato inserito sia un importo in dare che in avere", RESTA},
        {"REGCC", "Conto corrente già registrato", "text1"},
        {"VARCC", "Conto corrente già registrato", "text1"},
        {"REGFON", "Fondo già registrato", "text1"},

        // Suppliers, their dues and payments, withholding tax.
        // A registered name takes the focus back to the name; a due or a
        // payment without description to the description; a payment through
        // a bank account with none chosen to the account list.
        {"REGFORN", "Nominativo già registrato", "text1"},
        {"VARFORN", "Nominativo già registrato", "text1"},
        {"REGSCAFO", "Non è stata inserita la descrizione", "text2"},
        {"REGPAG", "Non è stato inserito il conto corrente", "Combo4"},
        {"REGPAG", "Non è stata inserita la descrizione del pagamento", "text4"},
        {"REGPAG2", "Non è stato inserito il conto corrente", "Combo4"},
        {"REGPAG2", "Non è stata inserita la descrizione del pagamento", "text4"},

        // Extraordinary budgets.

        // Metered consumption and water bills.
        // The meter registration: a negative amount leaves the focus in the
        // grid, which took it to commit the reading being typed; each missing
        // field takes it to that field.
        {"REGCONT", "Non possono essere registrati importi negativi", "TDBGrid1"},
        {"REGCONT", "Non è stato inserito il conto corrente", "Combo4"},
        {"REGCONT", "Non è stata inserita la descrizione", "text2"},
        {"REGCONT", "Non è stata inserita la descrizione del pagamento", "text4"},
        {"REGCONT", "Non è stata inserita la voce di spesa", "combo1"},

        // Documents and office tools.

        // Archive maintenance.
        // A forbidden character takes the focus back to the archive's name; a
        // name already registered or none, back to the new condominium's name;
        // a confirmation that differs, to the new password.
        {"BACK1",
         "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \"",
         "text1"},
        {"DUPLICA", "Descrizione già registrata", "text1"},
        {"DUPLICA", "Non è stata inserita la descrizione", "text1"},
        {"PASSW", "La nuova password e la conferma password non sono uguali", "text2"},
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
