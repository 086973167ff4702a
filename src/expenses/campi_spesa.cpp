/*
 * Fills the choice lists of the expense windows and keeps the labels and controls that hang on a
 * choice in step with it. Accounts, suppliers and items go through one template that opens a file,
 * scans it and closes it, while the buildings come from rec_condo in memory. Entries carry their
 * key as item data; chiave_scelta reads it back and scegli_chiave looks it up, so a choice
 * outlives a refill by key and not by position. OpzioniPagamento works on controls handed to it
 * and routes both clicks and its own reset through scelto.
 */
#include "campi_spesa.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "archivi.h"
#include "campo_data.h"
#include "contesto.h"
#include "date.h"
#include "formato.h"
#include "lettura.h"
#include "unita.h"
#include "utente.h"
#include "voci.h"

namespace campi_spesa_cpp {

// Reads a whole file by its first index (the name) into the list.
template <class R>
void riempi_da(QComboBox* lista, void (*apri)(), void (*chiudi)(), vmx::Handle& h, R& buffer,
               const std::function<bool(const R&)>& ammesso, const std::function<QString(const R&)>& testo) {
    lista->clear();
    apri();
    // A file that did not open leaves the list empty; the status reset, the close and the
    // deselection below still run.
    if (stato_archivi == vmx::VMX_OK)
        scorri_archivio(h, 1, buffer, [&](const R& r, const QString& chiave) {
            if (ammesso(r)) lista->addItem(testo(r), chiave);
        });
    // The scan leaves its closing status in the shared variable; it is put back so that later code
    // does not take it for an error.
    stato_archivi = vmx::VMX_OK;
    chiudi();
    // Qt selects the first entry added to an empty combo box, so the choice has to be removed
    // after filling, not before.
    lista->setCurrentIndex(-1);
}

} // namespace campi_spesa_cpp

void prepara_data_registrazione(campo_data* data) {
    data->imposta_controllo_gestione(true);
}

void mostra_percentuali(const QString& voce, QLabel* proprietario, QLabel* inquilino) {
    proprietario->clear();
    inquilino->clear();
    // Both labels are already blank here, so no item and an unreadable item end with the same
    // empty display.
    if (voce.isEmpty()) return;
    if (const auto v = leggi_voce(voce)) {
        proprietario->setText(formatta(v->percentuale_proprietario, "##0.00"));
        inquilino->setText(formatta(v->percentuale_inquilino, "##0.00"));
    }
}

bool fuoco_al_campo(CampoSpesa campo, std::initializer_list<std::pair<CampoSpesa, QWidget*>> controlli) {
    for (const auto& [c, w] : controlli)
        if (c == campo) {
            w->setFocus();
            return true;
        }
    // Reached when no pair names the field; the focus then stays where it was. If a field is
    // listed twice, the first pair wins.
    return false;
}

void riempi_conti(QComboBox* lista) {
    campi_spesa_cpp::riempi_da<ContoCorrente>(
        lista, apri_cc, chiudi_cc, h_cc, rec_cc, [](const ContoCorrente&) { return true; },
        [](const ContoCorrente& c) { return c.descrizione; });
}

void riempi_fornitori(QComboBox* lista) {
    campi_spesa_cpp::riempi_da<Fornitore>(
        lista, apri_ff, chiudi_ff, h_ff, rec_ff, [](const Fornitore&) { return true; },
        [](const Fornitore& f) { return f.nominativo; });
}

void riempi_voci(QComboBox* lista, std::int16_t tipo) {
    campi_spesa_cpp::riempi_da<VoceSpesa>(
        lista, apri_spe, chiudi_spe, h_spe, rec_spe, [tipo](const VoceSpesa& v) { return v.tipo == tipo; },
        [](const VoceSpesa& v) { return v.descrizione; });
}

void riempi_edifici_spesa(QComboBox* lista) {
    lista->clear();
    // The count is limited before it is used as an index: -1 gives no entries and 120 gives 99.
    // Building names start at index 1, not 0.
    const int n = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    for (int b = 1; b <= n; ++b)
        lista->addItem(rec_condo.nomi_edifici[b], codice_edificio(b));
    lista->setCurrentIndex(-1);
}

void riempi_di_nuovo(QComboBox* lista, const std::function<void(QComboBox*)>& riempi) {
    // The key must be taken before the refill, which clears the list. The row number would not do,
    // as entries may have moved.
    const QString scelta = chiave_scelta(lista);
    riempi(lista);
    scegli_chiave(lista, scelta);
}

QString chiave_scelta(const QComboBox* lista) {
    return lista->currentIndex() < 0 ? QString() : lista->currentData().toString();
}

void scegli_chiave(QComboBox* lista, const QString& chiave) {
    // An empty key is answered without a search, so it cannot match an entry whose data is empty.
    // findData gives -1 for an unknown key, which also means no choice.
    lista->setCurrentIndex(chiave.isEmpty() ? -1 : lista->findData(chiave));
}

OpzioniPagamento::OpzioniPagamento(const Controlli& c, std::function<QString()> testo_pagamento,
                                   QObject* padre)
    : QObject(padre), c_(c), testo_pagamento_(std::move(testo_pagamento)) {
    // Only a click of the user's (or a choice made in code) fills the description, not a toggle off.
    connect(c_.non_pagato, &QRadioButton::clicked, this, [this] { scelto(Pagamento::NonPagato); });
    connect(c_.contanti, &QRadioButton::clicked, this, [this] { scelto(Pagamento::Contanti); });
    connect(c_.conto_corrente, &QRadioButton::clicked, this, [this] { scelto(Pagamento::ContoCorrente); });
    // Brings the controls to a known state at once. This does not call testo_pagamento_, since
    // "Non pagato" needs no description.
    azzera();
}

Pagamento OpzioniPagamento::scelta() const {
    if (c_.contanti->isChecked()) return Pagamento::Contanti;
    if (c_.conto_corrente->isChecked()) return Pagamento::ContoCorrente;
    // Also the answer when none of the three buttons is checked.
    return Pagamento::NonPagato;
}

void OpzioniPagamento::azzera() {
    c_.non_pagato->setChecked(true);
    // setChecked does not emit clicked, so the connections above do not fire and the dependent
    // controls must be updated here.
    scelto(Pagamento::NonPagato);
}

void OpzioniPagamento::scelto(Pagamento p) {
    const bool pagato = p != Pagamento::NonPagato;
    const bool conto = p == Pagamento::ContoCorrente;
    c_.descrizione->setEnabled(pagato);
    c_.etichetta_descrizione->setEnabled(pagato);
    // The text is asked for at the moment of the click, and each click writes it afresh, replacing
    // whatever the user had typed.
    c_.descrizione->setText(pagato ? QStringLiteral("Pagamento ") + testo_pagamento_() : QString());
    // The account stays chosen only while the bank option is.
    if (!conto) c_.conti->setCurrentIndex(-1);
    c_.conti->setEnabled(conto);
    c_.etichetta_conti->setEnabled(conto);
}

void mostra_voce_scelta(const QString& nome_voce, QLabel* tabella, QLabel* ripartizione, QComboBox* edifici,
                        QWidget* etichetta_edifici) {
    tabella->clear();
    ripartizione->clear();
    if (nome_voce.isEmpty()) {
        edifici->setEnabled(true);
        etichetta_edifici->setEnabled(true);
        return;
    }
    const auto voce = leggi_voce(nome_voce);
    QString descrizione;
    // The short circuit matters: the table can be looked up only through an item that was read.
    if (!voce || !leggi_descrizione_tabella(voce->tabella, descrizione)) {
        beep();
        messaggio("La tabella corrispondente non risulta più registrata", 48, "Errore");
    }
    tabella->setText(descrizione);
    // Outside a supercondominium, or without a readable item, the building list stays as it was.
    if (rec_condo.supercondominio != 1 || !voce) return;
    ripartizione->setText(testo_ripartizione(voce->ambito));
    const bool edificio = voce->ambito == AMBITO_EDIFICIO;
    edifici->setEnabled(edificio);
    etichetta_edifici->setEnabled(edificio);
    if (!edificio) edifici->setCurrentIndex(-1);
}
