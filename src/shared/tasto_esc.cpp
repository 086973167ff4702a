#include "tasto_esc.h"

namespace {
constexpr bool CHIUDE = true;
constexpr bool NIENTE = false;
} // namespace

const std::map<QString, bool>& tabella_esc() {
    static const std::map<QString, bool> t = {
        // The shell: the information box's "OK" is its cancel button too.
        {"ABOUT", CHIUDE},
        {"Parges", NIENTE},
        // The print preview keeps no key of its own; the spreadsheet and its
        // dialogs are typed in.
        {"ANTEP", NIENTE},
        {"Foglio", NIENTE},
        {"fogliod1", NIENTE},
        {"fogliod2", NIENTE},
        {"fogliod3", NIENTE},
        {"FOGLIO2", NIENTE},
        // Condominiums and management years. The choice and the password
        // prompt end the program when the user closes them.
        {"SCELTA", NIENTE},
        {"PASS", NIENTE},
        {"APRICONDO", NIENTE},
        {"APRIGEST", NIENTE},
        {"VARCONDO", NIENTE},
        {"VARGES", NIENTE},
        {"ELCOND", NIENTE},
        // Buildings, units, owners and tenants: the views close, the lists
        // and prints with buttons do not.
        {"VISUNITA", CHIUDE},
        {"LISTAPC", CHIUDE},
        {"VISEDIF", CHIUDE},
        {"VISPROP", CHIUDE},
        {"TROVA", CHIUDE},
        {"REGEDIF", NIENTE},
        {"SUBPROP", NIENTE},
        {"SUBINQ", NIENTE},
        {"REGCOMP", NIENTE},
        {"REGPROP", NIENTE},
        {"VARPROP", NIENTE},
        {"ANNPROP", NIENTE},
        {"STAPROP", NIENTE},
        {"ELNOM", NIENTE},
        // Allocation tables and expense items.
        {"VISTAB", CHIUDE},
        {"VISSPESE", CHIUDE},
        {"REGTAB", NIENTE},
        {"ANNTAB", NIENTE},
        {"REGTED", NIENTE},
        {"REGVAL", NIENTE},
        {"COPIATAB", NIENTE},
        {"REGSPESE", NIENTE},
        {"VARSPESE", NIENTE},
        {"COPIASPE", NIENTE},
        // The ordinary budget.
        {"REGPREV", NIENTE},
        {"GENPREV", NIENTE},
        {"STAPREV", NIENTE},
        {"STAPREV2", NIENTE},
        {"STAPREV3", NIENTE},
        {"ANNPREV", NIENTE},
        // The dues ledger: of its lists only the unpaid dues close on Esc.
        {"SITSCAD", CHIUDE},
        {"REGSCAD", NIENTE},
        {"REGSCAD2", NIENTE},
        {"ANNSCAD", NIENTE},
        {"REGMORA", NIENTE},
        {"RAGSCAD1", NIENTE},
        {"STEC", NIENTE},
        {"SOLL", NIENTE},
        {"SITMOR", NIENTE},
        {"SITMOR2", NIENTE},
        // Slips, receipts and MAV.
        {"REGMOD2", NIENTE},
        {"TRACMOD", NIENTE},
        {"BOLL1", NIENTE},
        {"BOLL2", NIENTE},
        {"BOLL3", NIENTE},
        {"BOLL4", NIENTE},
        {"BOLL6", NIENTE},
        {"BOLL7", NIENTE},
        {"BOLL8", NIENTE},
        {"MAV", NIENTE},
        // Expenses and the journal.
        {"VISSPE", CHIUDE},
        {"VISSPES", CHIUDE},
        {"SITECON", CHIUDE},
        {"REGSPE", NIENTE},
        {"REGSPEIN", NIENTE},
        {"REGSPECO", NIENTE},
        {"STASPE", NIENTE},
        {"STAGIORN", NIENTE},
        {"ANNSPE", NIENTE},
        // Incomes and credits.
        {"VISINC", CHIUDE},
        {"VISACCR", CHIUDE},
        {"REGINC", NIENTE},
        {"REGINCT", NIENTE},
        {"REGINC2", NIENTE},
        {"REGINC2T", NIENTE},
        {"REGINC3", NIENTE},
        {"REGACCR", NIENTE},
        {"REGACCR2", NIENTE},
        {"STAACCR", NIENTE},
        // Final accounts, consolidation and statistics.
        {"STACONS1", NIENTE},
        {"STACONS2", NIENTE},
        {"CONSOL", NIENTE},
        {"RIPVIRT", NIENTE},
        {"STAT1", NIENTE},
        {"STAT2", NIENTE},
        // Bank accounts, funds and cash: the views, the balances of accounts
        // and funds, and the cancellations of movements close on Esc.
        {"VISCC", CHIUDE},
        {"VISMOVCC", CHIUDE},
        {"SITCC", CHIUDE},
        {"SITFON", CHIUDE},
        {"VISMOVFO", CHIUDE},
        {"ANNMOVFO", CHIUDE},
        {"VISMOVCA", CHIUDE},
        {"ANNMOVCA", CHIUDE},
        {"ANNMOVC", CHIUDE},
        {"REGCC", NIENTE},
        {"VARCC", NIENTE},
        {"ANNCC", NIENTE},
        {"REGMOVCC", NIENTE},
        {"STAMOVCC", NIENTE},
        {"REGFON", NIENTE},
        {"VARFON", NIENTE},
        {"REGMOVFO", NIENTE},
        {"STAMOVFO", NIENTE},
        {"VARCASSA", NIENTE},
        {"SITCASSA", NIENTE},
        {"STAMOVCA", NIENTE},
        // Suppliers and withholding tax.
        {"VISFORN", CHIUDE},
        {"VISRA", CHIUDE},
        {"SITSCAFF", CHIUDE},
        {"REGFORN", NIENTE},
        {"VARFORN", NIENTE},
        {"ANNFORN", NIENTE},
        {"STAFORN", NIENTE},
        {"STAFORN2", NIENTE},
        {"STECFF", NIENTE},
        {"REGSCAFO", NIENTE},
        {"REGSCAF2", NIENTE},
        {"REGPAG", NIENTE},
        {"REGPAG2", NIENTE},
        {"ANNSCAFO", NIENTE},
        {"ANNSCAFO2", NIENTE},
        {"ANNSCAFO3", NIENTE},
        {"COPIAFF", NIENTE},
        {"REGRA", NIENTE},
        {"ANNRA", NIENTE},
        {"STARA", NIENTE},
        {"STARA2", NIENTE},
        // Extraordinary budgets and metered consumption.
        {"REGSTRA", NIENTE},
        {"GENSTRA", NIENTE},
        {"STASTRA", NIENTE},
        {"STASTRA2", NIENTE},
        {"ANNSTRA", NIENTE},
        {"REGCONT", NIENTE},
        {"REGCONT5", NIENTE},
        // Office tools: the agenda, the address book, the list of minutes and
        // the page preview close on Esc, as does the search dialog; the
        // documents, the labels and the other dialogs are typed in.
        {"AGENDA", CHIUDE},
        {"RUBRICA", CHIUDE},
        {"VERB", CHIUDE},
        {"WRITE1", CHIUDE},
        {"dialogoCerca", CHIUDE},
        {"VXWRITE", NIENTE},
        {"WRITE5", NIENTE},
        {"Write4", NIENTE},
        {"frmPageDlg", NIENTE},
        {"ETIC", NIENTE},
        // Archive maintenance.
        {"BACK1", NIENTE},
        {"BACK2", NIENTE},
        {"SCANN2", NIENTE},
        {"VALL2", NIENTE},
        {"cancella", NIENTE},
        {"DUPLICA", NIENTE},
        {"PASSW", NIENTE},
        // The system's font and colour dialogs cancel on Esc, as everywhere.
        {"CommonDialog1", CHIUDE},
        {"dialogoFont", CHIUDE},
        {"dialogoColore", CHIUDE},
        {"coloreDialog", CHIUDE},
    };
    return t;
}

bool esc_chiude(const QString& finestra) {
    const auto& t = tabella_esc();
    auto it = t.find(finestra);
    return it != t.end() && it->second;
}
