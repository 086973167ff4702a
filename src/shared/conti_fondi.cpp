/*
 * Reads accounts and funds into lists, single records and combo boxes. Each reader holds its file
 * through a local ArchivioAperto and returns an empty list or false when that is not ok. The fill
 * functions build on the list readers, so they then leave the boxes empty.
 */
#include "conti_fondi.h"

#include <QComboBox>

#include "archivi.h"
#include "archivio_aperto.h"

namespace {
// Exactly this key; an empty one names nothing.
template <class R> bool per_chiave(vmx::Handle h, const QString& chiave, R& rec) {
    // No read happens for an empty key, so the status is set by hand; otherwise stato_archivi
    // would still tell of an earlier operation.
    if (chiave.isEmpty()) {
        stato_archivi = vmx::VMX_NON_TROVATO;
        return false;
    }
    return VmxGetEsatto(h, 0, chiave, rec) == vmx::VMX_OK;
}
} // namespace

QVector<VoceConto> elenco_conti() {
    QVector<VoceConto> elenco;
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    if (!cc.ok()) return elenco;
    QString ci, cp;
    ContoCorrente c;
    // The name comes from ci and the code from cp; the record c is not used.
    while (VmxGet(h_cc, 1, 2, QString(), ci, cp, c) == vmx::VMX_OK)
        elenco.push_back({ci, cp});
    return elenco;
}

bool leggi_conto(const QString& codice, ContoCorrente& conto) {
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    if (!cc.ok()) return false;
    return per_chiave(h_cc, codice, conto);
}

QStringList elenco_fondi() {
    QStringList elenco;
    ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
    if (!fon.ok()) return elenco;
    QString ci, cp;
    Fondo f;
    while (VmxGet(h_fon, 1, 2, QString(), ci, cp, f) == vmx::VMX_OK)
        elenco << f.nome;
    return elenco;
}

bool leggi_fondo(const QString& nome, Fondo& fondo) {
    ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
    if (!fon.ok()) return false;
    return per_chiave(h_fon, nome, fondo);
}

void riempi_scelta_conti(QComboBox* nomi, QComboBox* codici) {
    nomi->clear();
    codici->clear();
    for (const VoceConto& v : elenco_conti()) {
        nomi->addItem(v.descrizione);
        codici->addItem(v.codice);
    }
    // Qt selects the first entry added to an empty box, so the choice is cleared after filling.
    nomi->setCurrentIndex(-1);
}

void riempi_scelta_fondi(QComboBox* nomi) {
    nomi->clear();
    nomi->addItems(elenco_fondi());
    nomi->setCurrentIndex(-1);
}
