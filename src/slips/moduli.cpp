/*
 * Keeps the print templates in their data file and defines the field codes a template row may
 * contain. Each archive function opens the file, does one job and closes it again; where the
 * outcome matters, the status is saved before closing and put back in the global afterwards. The
 * code list is turned into editor entries whose fixed columns are read back when one is inserted.
 */
#include "moduli.h"

#include "archivi.h"
#include "controlli_ingresso.h"

// Widths must stay within two digits, since voce_codice writes them and inserimento_codice reads
// them as two columns.
const std::vector<CodiceModulo>& codici_modulo() {
    static const std::vector<CodiceModulo> codici = {
        {"01", "Cognome e nome (condòmino)", 30},
        {"02", "Indirizzo (condòmino)", 30},
        {"03", "C.a.p (condòmino)", 5},
        {"04", "Città (condòmino)", 25},
        {"05", "Provincia (condòmino)", 4},
        {"06", "Codice fiscale (condòmino)", 16},
        {"07", "Telefono 1 (condòmino)", 15},
        {"08", "Telefono 2 (condòmino)", 15},
        {"09", "Fax (condòmino)", 15},
        {"10", "Edificio", 20},
        {"11", "Descrizione unità", 15},
        {"12", "Scala", 5},
        {"13", "Piano", 5},
        {"14", "Interno", 8},
        {"15", "Data pagamento", 10},
        {"16", "Riferimento", 7},
        {"17", "Importo formato nnn.nnn.nnn", 11},
        {"18", "Importo formato nnn.nn0.00", 10},
        {"19", "Descrizione della causale del pagamento", 40},
        {"20", "Data di emissione", 10},
        {"21", "Descrizione condominio", 40},
        {"22", "Indirizzo condominio", 30},
        {"23", "Cap condominio", 5},
        {"24", "Città condominio", 25},
        {"25", "Provincia condominio", 4},
        {"26", "Codice fiscale condominio", 16},
        {"27", "Importo in lettere (senza decimali)", 80},
        {"28", "Importo in lettere (con decimali)", 80},
        {"50", "Riga dati per nominativi con più scadenze", 99},
        {"51", "Totale importi (solo per codice 50)", 10},
    };
    return codici;
}

QString voce_codice(const CodiceModulo& c) {
    return QString::fromUtf8(c.etichetta).leftJustified(45, ' ', true) + " [" + c.codice + "] (" +
           QString::number(c.larghezza).rightJustified(2, '0') + ")";
}

QString inserimento_codice(const QString& voce) {
    const QString codice = voce.mid(46, 4);
    const int larghezza = voce.mid(52, 2).toInt();
    // "[01]" with width 30 gets 26 blanks, so the code holds the columns its value will fill; an
    // unreadable width counts as 0 and adds none.
    return codice + QString(std::max(0, larghezza - 4), ' ');
}

QStringList nomi_moduli() {
    QStringList nomi;
    apri_modulo();
    QString ik, pk;
    vmx::Record r;
    VmxBOF(h_modulo, 0);
    // Any status other than OK ends the list, a read error as well as the end of the file.
    while (VmxGet(h_modulo, 0, 2, QString(), ik, pk, r) == vmx::VMX_OK)
        nomi << pk;
    chiudi_modulo();
    return nomi;
}

bool leggi_modulo(const QString& nome, Modulo& rec) {
    if (nome.isEmpty()) return false;
    apri_modulo();
    const bool trovato = VmxGetEsatto(h_modulo, 0, nome, rec) == vmx::VMX_OK;
    const std::int16_t stato = stato_archivi;
    chiudi_modulo();
    stato_archivi = stato;
    return trovato;
}

bool registra_modulo(const QString& nome, const Modulo& rec) {
    if (!verifica_testo(nome) || !verifica_testi(rec)) return false;
    apri_modulo();
    VmxPut(h_modulo, nome.left(40), rec, 0);
    // Taken before the report and the close, so that neither can alter the result handed back.
    const std::int16_t stato = stato_archivi;
    errore_archivi(4, 23, 1480);
    chiudi_modulo();
    stato_archivi = stato;
    return stato == vmx::VMX_OK;
}

std::int16_t elimina_modulo(const QString& nome) {
    apri_modulo();
    const std::int16_t stato = VmxDelete(h_modulo, nome.left(40));
    chiudi_modulo();
    stato_archivi = stato;
    return stato;
}

bool modulo_con_elenco(const Modulo& m) {
    // Rows are numbered from 1; a stored count above RIGHE_MODULO is held to it, so the loop stays
    // inside the editor's bounds.
    for (int r = 1; r <= std::min<int>(m.righe, RIGHE_MODULO); ++r)
        if (m.testo[r].contains("[50]")) return true;
    return false;
}
