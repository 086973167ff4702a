/*
 * Keeps a list of budget lines and the grid that shows it in step, for the windows built on it.
 * linee_ is the source: a change made here edits the vector, then mostra_linee rebuilds the grid's
 * texts and the total from it. A derived window calls prepara_linee first, since that stores the
 * controls and creates the model the other methods use; its inserisci can then go through
 * nuova_linea, its own check and aggiungi_linea, as REGPREV does.
 */
#include "RegistroLinee.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "ModelloTesti.h"
#include "archivi.h"
#include "campo_importo.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre_bilancio.h"
#include "misure_importi.h"
#include "uscita_campo.h"

RegistroLinee::RegistroLinee(QWidget* padre) : QWidget(padre) {}

void RegistroLinee::prepara_linee(const Controlli& c, const Colonne& colonne) {
    c_ = c;
    prepara_finestra(this);
    applica_misure_importi(this);
    // Read once here: the hiding below, scelta_voce and nuova_linea all rely on it.
    super_ = rec_condo.supercondominio != 0;

    c_.voce->addItems(voci_ordinarie());
    c_.voce->setCurrentIndex(-1);
    c_.voce->completer()->setCompletionMode(QCompleter::InlineCompletion);

    modello_ = new ModelloTesti(colonne.intestazioni, this);
    modello_->allinea_a_destra({colonne.importo});
    prepara_griglia_linee(c_.griglia, modello_, colonne.larghezze);
    if (!super_) {
        for (QWidget* w :
             {static_cast<QWidget*>(c_.edificio), static_cast<QWidget*>(c_.etichetta_edificio),
              static_cast<QWidget*>(c_.etichetta_ripartizione), static_cast<QWidget*>(c_.ripartizione)})
            w->hide();
        for (int colonna : colonne.del_supercondominio)
            c_.griglia->setColumnHidden(colonna, true);
    }

    connect(c_.voce, &QComboBox::activated, this, &RegistroLinee::scelta_voce);
    // The item can be typed as well as picked from the list, so leaving the field must also
    // refresh the table shown beside it.
    all_uscita(c_.voce, [this] { scelta_voce(); });
    connect(c_.inserisci, &QAbstractButton::clicked, this, [this] { inserisci(); });
    connect(c_.elimina_riga, &QAbstractButton::clicked, this, &RegistroLinee::elimina_riga);
    connect(c_.annulla, &QAbstractButton::clicked, this, [this] { chiudi_finestra(this); });
}

void RegistroLinee::mostra_linee(int riga_corrente) {
    std::vector<QStringList> testi;
    testi.reserve(linee_.size());
    for (const auto& l : linee_)
        testi.push_back(testi_linea(l));
    mostra_griglia_linee(c_.griglia, modello_, std::move(testi), riga_corrente);
    if (c_.totale) c_.totale->setText(testo_importo_preventivo(totale_preventivo(linee_)));
}

void RegistroLinee::scelta_voce() {
    mostra_voce_linea(c_.voce->currentText(), voce_mostrata_,
                      {c_.tabella, c_.ripartizione, c_.edificio, c_.etichetta_edificio, super_});
}

NuovaLinea RegistroLinee::nuova_linea() const {
    NuovaLinea n;
    n.voce = c_.voce->currentText();
    n.importo = c_.importo->valore();
    // A building is required only in a supercondominium, and there only while its choice is
    // enabled.
    n.edificio_richiesto = super_ && c_.edificio->isEnabled();
    n.nome_edificio = c_.edificio->currentText();
    n.totale = totale_preventivo(linee_);
    return n;
}

bool RegistroLinee::aggiungi_linea(const NuovaLinea& n, const std::optional<RifiutoLinea>& rifiuto) {
    if (rifiuto) {
        mostra_rifiuto_linea(*rifiuto);
        QWidget* campo = nullptr;
        switch (rifiuto->campo) {
        case CampoLinea::Descrizione:
            campo = c_.descrizione;
            break;
        case CampoLinea::Voce:
            campo = c_.voce;
            break;
        case CampoLinea::Importo:
            campo = c_.importo;
            break;
        case CampoLinea::Edificio:
            campo = c_.edificio;
            break;
        case CampoLinea::Nessuno:
            break;
        }
        // Null for Nessuno, and for Descrizione in a window without that field; the refusal is
        // then shown without moving the focus.
        if (campo) campo->setFocus();
        return false;
    }
    linee_.push_back(componi_linea(n));
    // Selects the line just added: when it is the fourth, that is row 3.
    mostra_linee(int(linee_.size()) - 1);
    c_.importo->imposta_valore(Valuta());
    return true;
}

void RegistroLinee::elimina_riga() {
    const int riga = riga_scelta_griglia(c_.griglia, linee_.size());
    if (riga < 0) return;
    linee_.erase(linee_.begin() + riga);
    // Called after the erase and before the redraw, so an override finds linee_ already shortened
    // and can still change what will be shown.
    riga_eliminata();
    mostra_linee();
    c_.griglia->setFocus();
}
