#include "righe_consuntivo.h"

#include "date.h"

Valuta RigaConsuntivo::saldo() const {
    return saldo_precedente + Valuta::da_double(tabelle) + Valuta::da_double(individuali) -
           Valuta::da_double(pagato) - Valuta::da_double(accrediti);
}

std::vector<RigaConsuntivo> righe_unita(const Unita& u, const SaldoPrecedente& s, bool subentro,
                                        bool salta_inquilino_vuoto) {
    std::vector<RigaConsuntivo> righe;
    RigaConsuntivo p;
    p.ruolo = RuoloRiga::Proprietario;
    p.persona = u.subentro_proprietario == 1 ? u.nuovo_proprietario : u.proprietario;
    p.subentrato = subentro && u.subentro_proprietario == 1;
    p.data_subentro = u.data_subentro_proprietario;
    p.saldo_precedente = s.proprietario;
    p.tabelle = u.consuntivo_tabelle_proprietario;
    p.individuali = u.consuntivo_individuali_proprietario;
    p.pagato = u.consuntivo_pagato_proprietario;
    p.accrediti = u.consuntivo_accrediti_proprietario;
    p.campo_tabelle = &Unita::consuntivo_tabelle_proprietario;
    righe.push_back(p);

    RigaConsuntivo i;
    i.ruolo = RuoloRiga::Inquilino;
    i.persona = u.subentro_inquilino == 1 ? u.nuovo_inquilino : u.inquilino;
    i.subentrato = subentro && u.subentro_inquilino == 1;
    i.data_subentro = u.data_subentro_inquilino;
    i.saldo_precedente = s.inquilino;
    i.tabelle = u.consuntivo_tabelle_inquilino;
    i.individuali = u.consuntivo_individuali_inquilino;
    i.pagato = u.consuntivo_pagato_inquilino;
    i.accrediti = u.consuntivo_accrediti_inquilino;
    i.campo_tabelle = &Unita::consuntivo_tabelle_inquilino;
    const bool vuota = i.persona.isEmpty() && i.saldo_precedente == Valuta() && i.tabelle == 0 &&
                       i.individuali == 0 && i.pagato == 0 && i.accrediti == 0;
    if (!(salta_inquilino_vuoto && vuota)) righe.push_back(i);

    if (subentro && u.subentro_proprietario == 1) {
        RigaConsuntivo r;
        r.ruolo = RuoloRiga::ProprietarioUscente;
        r.persona = u.proprietario;
        r.saldo_precedente = s.proprietario_uscente;
        r.tabelle = u.consuntivo_tabelle_prec_proprietario;
        r.individuali = u.preventivo_proprietario;
        r.pagato = u.straordinario_proprietario;
        r.accrediti = u.consuntivo_accrediti_prec_proprietario;
        r.campo_tabelle = &Unita::consuntivo_tabelle_prec_proprietario;
        righe.push_back(r);
    }
    if (subentro && u.subentro_inquilino == 1) {
        RigaConsuntivo r;
        r.ruolo = RuoloRiga::InquilinoUscente;
        r.persona = u.inquilino;
        r.saldo_precedente = s.inquilino_uscente;
        r.tabelle = u.consuntivo_tabelle_prec_inquilino;
        r.individuali = u.preventivo_inquilino;
        r.pagato = u.straordinario_inquilino;
        r.accrediti = u.consuntivo_accrediti_prec_inquilino;
        r.campo_tabelle = &Unita::consuntivo_tabelle_prec_inquilino;
        righe.push_back(r);
    }
    return righe;
}

QString suffisso_foglio(const RigaConsuntivo& r) {
    switch (r.ruolo) {
    case RuoloRiga::Proprietario:
    case RuoloRiga::Inquilino:
        return r.subentrato ? " (subentro " + ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(r.data_subentro)) + ")"
                            : QString();
    case RuoloRiga::ProprietarioUscente:
        return QStringLiteral(" (precedente prop.)");
    case RuoloRiga::InquilinoUscente:
        return QStringLiteral(" (precedente inq.)");
    }
    return {};
}
