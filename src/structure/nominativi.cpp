#include "nominativi.h"

#include "archivi.h"
#include "nomi_persone.h"

NominativoDigitato nominativo_digitato(const QString& nome) {
    NominativoDigitato esito;
    if (nome.isEmpty()) return esito;
    QString ik, pk, iniziato;
    Persona p;
    // Names sort by their first 30 characters, the index's: those that begin
    // with the text follow one another, a name that is exactly it first when
    // the text is shorter than that; past 30 the exact name may lie anywhere
    // among those of the same first 30.
    const QString prefisso = nome.left(30);
    std::int16_t st = VmxGet(h_pp, 1, 0, nome, ik, pk, p);
    while (st == 0 && ik.startsWith(prefisso)) {
        if (p.nominativo == nome) {
            esito = {pk, false};
            break;
        }
        if (p.nominativo.startsWith(nome)) {
            if (esito.codice.isEmpty() && !esito.piu_nomi) {
                esito.codice = pk;
                iniziato = p.nominativo;
            } else if (p.nominativo != iniziato) {
                esito = {QString(), true};
                if (nome.size() < 30) break;
            }
        }
        st = VmxGet(h_pp, 1, 2, QString(), ik, pk, p);
    }
    stato_archivi = 0;
    return esito;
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
