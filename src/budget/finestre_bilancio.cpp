/*
 * Common behaviour of the budget windows, kept as free functions that work on the widgets handed
 * to them. The grid functions go in order: prepara_griglia_linee attaches the model,
 * mostra_griglia_linee fills it, riga_scelta_griglia reads the choice back. mostra_voce_linea
 * keeps no state of its own: the caller holds the text last shown.
 */
#include "finestre_bilancio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <algorithm>

#include "ModelloTesti.h"
#include "archivi.h"
#include "finestra.h"
#include "righe_preventivo.h"
#include "utente.h"

std::vector<QString> aggiungi_edifici(QComboBox* combo) {
    std::vector<QString> codici;
    // The names are read from index 1 and the codes have two digits, hence the limit of 99.
    // Building 7 gives the code "07"; codici[0] belongs to building 1.
    const int edifici = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    for (int b = 1; b <= edifici; ++b) {
        combo->addItem(rec_condo.nomi_edifici[std::size_t(b)]);
        codici.push_back(QStringLiteral("%1").arg(b, 2, 10, QChar('0')));
    }
    return codici;
}

void prepara_griglia_linee(QTableView* griglia, ModelloTesti* modello, const std::vector<int>& larghezze) {
    griglia->setModel(modello);
    griglia->verticalHeader()->hide();
    for (std::size_t c = 0; c < larghezze.size(); ++c)
        griglia->setColumnWidth(int(c), twip_in_pixel(larghezze[c]));
}

void mostra_griglia_linee(QTableView* griglia, ModelloTesti* modello, std::vector<QStringList> testi,
                          int riga_corrente) {
    modello->imposta_righe(std::move(testi));
    if (riga_corrente >= 0) {
        griglia->selectRow(riga_corrente);
        griglia->scrollTo(modello->index(riga_corrente, 0));
    }
}

int riga_scelta_griglia(const QTableView* griglia, std::size_t righe) {
    // The view has a selection model only once a model is set, so prepara_griglia_linee must have
    // run before.
    const QModelIndexList scelte = griglia->selectionModel()->selectedRows();
    if (scelte.isEmpty()) return -1;
    const int riga = scelte.first().row();
    return riga >= 0 && riga < int(righe) ? riga : -1;
}

void mostra_voce_linea(const QString& voce, QString& mostrata, const CampiVoceLinea& campi) {
    if (voce == mostrata) return;
    // Noted before the lookup, so a missing item or table is looked up and reported once, not
    // again at each signal carrying the same text.
    mostrata = voce;
    campi.tabella->clear();
    campi.ripartizione->clear();
    if (voce.isEmpty()) {
        // No item (Delete cleared it): the building's list usable as at opening.
        campi.edificio->setEnabled(true);
        campi.etichetta_edificio->setEnabled(true);
        return;
    }
    const DatiVoceLinea d = dati_voce_linea(voce);
    if (!d.trovata) return;
    if (!d.tabella_trovata) {
        beep();
        messaggio("La tabella corrispondente non risulta più registrata", 48, "Errore");
    }
    campi.tabella->setText(d.tabella);
    if (!campi.supercondominio) return;
    campi.ripartizione->setText(d.ripartizione);
    const bool edificio = d.voce.ambito == AMBITO_EDIFICIO;
    campi.edificio->setEnabled(edificio);
    campi.etichetta_edificio->setEnabled(edificio);
    // Drops a building chosen for the previous item, which would otherwise stay selected in a
    // disabled list.
    if (!edificio) campi.edificio->setCurrentIndex(-1);
}

void escludi_anteprima_e_foglio(QCheckBox* anteprima, QCheckBox* foglio) {
    // clicked comes from the user's click and not from setChecked, so the two handlers cannot set
    // each other off. For the same reason, a state set by code does not adjust the other box.
    QObject::connect(anteprima, &QCheckBox::clicked, foglio, [foglio](bool spuntata) {
        if (spuntata) foglio->setChecked(false);
        foglio->setEnabled(!spuntata);
    });
    QObject::connect(foglio, &QCheckBox::clicked, anteprima, [anteprima](bool spuntata) {
        if (spuntata) anteprima->setChecked(false);
        anteprima->setEnabled(!spuntata);
    });
}
