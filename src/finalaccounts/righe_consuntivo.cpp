/*
 * Builds the person rows of a unit from its stored accumulators and lays out the building headings
 * of a sheet. The rows copy the amounts, and the balance is worked out from them on request. For
 * the headings, inizia comes first and sets the starting row; prima_di is then called before each
 * unit and moves the caller's row down when the building changes.
 */
#include "righe_consuntivo.h"

#include "F1Book.h"
#include "stampa_preventivo.h"

#include "date.h"

Valuta RigaConsuntivo::saldo() const {
    // Each stored double becomes currency before the sum, so binary residues do not build up: 100
    // + 250.40 + 0 - 300 - 0 gives exactly 50.40.
    return saldo_precedente + Valuta::da_double(tabelle) + Valuta::da_double(individuali) -
           Valuta::da_double(pagato) - Valuta::da_double(accrediti);
}

std::vector<RigaConsuntivo> righe_unita(const Unita& u, const SaldoPrecedente& s, bool subentro,
                                        bool salta_inquilino_vuoto) {
    std::vector<RigaConsuntivo> righe;
    RigaConsuntivo p;
    p.ruolo = RuoloRiga::Proprietario;
    // The new person is shown whenever a takeover is registered, even with the option off; the
    // option governs only the mark on the name and the outgoing rows.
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
    // One amount other than 0 is enough to keep a row without a person, otherwise its money would
    // vanish from the statement.
    const bool vuota = i.persona.isEmpty() && i.saldo_precedente == Valuta() && i.tabelle == 0 &&
                       i.individuali == 0 && i.pagato == 0 && i.accrediti == 0;
    if (!(salta_inquilino_vuoto && vuota)) righe.push_back(i);

    if (subentro && u.subentro_proprietario == 1) {
        RigaConsuntivo r;
        r.ruolo = RuoloRiga::ProprietarioUscente;
        r.persona = u.proprietario;
        r.saldo_precedente = s.proprietario_uscente;
        r.tabelle = u.consuntivo_tabelle_prec_proprietario;
        // For an outgoing person the preventivo field holds the individual expenses and the
        // straordinario field the payments; saldi_chiusura reads them the same way.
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

QString nome_edificio(const Condominio& c, const QString& edificio) {
    const int b = edificio.toInt();
    // A code that is not a number converts to 0 and so falls outside the range, giving an empty
    // name; "07" gives the name at index 7.
    return b >= 1 && b <= 99 ? c.nomi_edifici[std::size_t(b)] : QString();
}

BlocchiEdificiFoglio::BlocchiEdificiFoglio(F1Book& f, const Condominio& c, bool super, int ultima_bordo,
                                           int ultima_grassetto, std::function<void(int)> intestazioni)
    : f_(f), condominio_(c), super_(super), ultima_bordo_(ultima_bordo), ultima_grassetto_(ultima_grassetto),
      intestazioni_(std::move(intestazioni)) {}

void BlocchiEdificiFoglio::linea(int riga) const {
    f_.imposta_bordi({riga, 1, riga, ultima_bordo_}, -1, -1, -1, 2, -1);
}

int BlocchiEdificiFoglio::inizia() {
    const FontCella grassetto = font_titolo_foglio();
    if (super_) {
        f_.imposta_testo(3, 1, condominio_.nomi_edifici[1]);
        intestazioni_(4);
        f_.imposta_font({1, 1, 5, ultima_grassetto_}, grassetto);
        linea(6);
        // The first building counts as already headed, so prima_di adds nothing for its units.
        edificio_ = QStringLiteral("01");
        return 5;
    }
    intestazioni_(3);
    f_.imposta_font({1, 1, 4, ultima_grassetto_}, grassetto);
    linea(5);
    return 4;
}

void BlocchiEdificiFoglio::prima_di(const Unita& u, int& riga) {
    // Only the last building headed is remembered, so units must come grouped by building; a
    // building met again later would get a second heading.
    if (!super_ || u.edificio == edificio_) return;
    // From row 10 the name goes on row 12 and the headings start at 13. The row becomes 14, rows
    // 12 to 14 turn bold and the line is drawn at 15. As with inizia, the caller is left on the
    // last heading row.
    riga += 2;
    f_.imposta_testo(riga, 1, nome_edificio(condominio_, u.edificio));
    intestazioni_(riga + 1);
    riga += 2;
    f_.imposta_font({riga - 2, 1, riga, ultima_grassetto_}, font_titolo_foglio());
    linea(riga + 1);
    edificio_ = u.edificio;
}
