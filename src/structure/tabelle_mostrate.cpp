/*
 * Reads the table file from start to end and gives a grid the tables that the caller's test
 * accepts, along with their column widths.
 */
#include "tabelle_mostrate.h"

#include "archivi.h"

bool tabella_con_valori(std::int16_t tipo) {
    return tipo >= TABELLA_MILLESIMALE && tipo <= TABELLA_METRI_QUADRATI;
}

std::vector<TabellaMostrata> tabelle_mostrate(bool (*mostra)(std::int16_t tipo)) {
    std::vector<TabellaMostrata> tabelle;
    apri_tab();
    if (stato_archivi != 0) return tabelle;
    QString ik, pk;
    Tabella t;
    while (VmxGet(h_tab, 0, 2, QString(), ik, pk, t) == 0) {
        // A key that is not a number converts to 0, which the range check below drops.
        const int numero = pk.toInt();
        if (mostra(t.tipo) && numero >= 1 && numero <= 900) tabelle.push_back({numero, t.descrizione});
    }
    chiudi_tab();
    return tabelle;
}

int larghezza_colonna_tabella(const QString& descrizione) {
    return 140 * int(descrizione.trimmed().size());
}
