#include "nominativi.h"

#include "archivi.h"
#include "nomi_persone.h"

QString codice_nominativo(const QString& nome) {
    if (nome.isEmpty()) return {};
    QString ik, pk;
    Persona p;
    // Equal names sort together and the exact one before any longer name that
    // begins with it; the index keeps only the first 30 characters, so go on
    // while the index key still matches.
    std::int16_t st = VmxGet(h_pp, 1, 0, nome, ik, pk, p);
    const QString prefisso = nome.left(30);
    while (st == 0 && ik.startsWith(prefisso)) {
        if (p.nominativo == nome) return pk;
        if (ik != prefisso) break;
        st = VmxGet(h_pp, 1, 2, QString(), ik, pk, p);
    }
    stato_archivi = 0;
    return {};
}

QString NomiPersone::nome(const QString& codice) {
    if (codice.isEmpty()) return {};
    auto it = letti_.find(codice);
    if (it != letti_.end()) return it->second;
    if (tutti_) return {};
    Persona p;
    QString nome;
    if (VmxGetEsatto(h_pp, 0, codice, p) == 0) nome = p.nominativo;
    letti_.emplace(codice, nome);
    return nome;
}

void NomiPersone::leggi_tutti() {
    const std::int16_t fine = scorri_nomi_persone(
        h_pp, [&](const std::string& codice, const std::string_view* nome, const vmx::Record&) {
            // A record that does not match its layout has no name, as its lookup finds none.
            letti_.insert_or_assign(QString::fromStdString(codice),
                                    nome ? QString::fromUtf8(nome->data(), qsizetype(nome->size()))
                                         : QString());
            return true;
        });
    tutti_ = fine == vmx::VMX_NON_TROVATO;
    stato_archivi = vmx::VMX_OK;
}
