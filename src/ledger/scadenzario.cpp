/*
 * Gives the dues lists their line layout and the ledger its ways of being read: whole in index
 * order, with entries raw, in place or decoded, or one person at a time. The passes leave their
 * last status in the shared stato_archivi, where callers look for it. SommeRiferite and UnitaLette
 * keep what a run has read, so that payments and units are not read again for each due. Unit
 * lookups go through h_edi, which the caller must have open.
 */
#include "scadenzario.h"

#include <cstring>

#include "date.h"
#include "formato.h"
#include "riga_unita.h"
#include "testa_unita.h"
#include "utente.h"

QString formato_valuta(const char* lire, const char* euro) {
    return QString::fromLatin1(flag_euro == VALUTA_EURO ? euro : lire);
}

QString didascalia_unita() {
    return intestazione_riga_unita(rec_condo.supercondominio == 1);
}

QString intestazione_elenco_scadenze() {
    const QString base =
        " Data       Descrizione                                 Importo Scala Piano Interno ";
    return rec_condo.supercondominio == 1 ? base + " Edificio" : base;
}

QString riga_elenco_scadenze(const Scadenza& s, const TestaUnita* unita, Valuta importo, const QString& chiave) {
    // The order and widths must match intestazione_elenco_scadenze, and the key must stay last,
    // since chiave_di_riga takes it from the end. With a date of 10 characters the amount ends at
    // column 62.
    QString riga = aaaammgg_in_data(s.data) + ' ' + riempi(s.descrizione, 40);
    accoda_a_destra(riga, formatta(importo, formato_valuta("###,###,###", "#,###,##0.00")), 11);
    riga += ' ';
    if (unita) {
        riga += riempi(unita->scala, 6) + riempi(unita->piano, 6) + riempi(unita->interno, 8);
    } else {
        // The 20 blanks equal 6 + 6 + 8, the three location columns.
        riga += QString(20, QLatin1Char(' '));
    }
    riga += ' ';
    if (rec_condo.supercondominio == 1 && unita) riga += nome_edificio(*unita);
    return riga + QString(30, QLatin1Char(' ')) + chiave;
}

bool SommeRiferite::impacca(std::string_view persona, std::string_view riferimento, Coppia& c) {
    // Zero-padded: a text holding a zero byte goes with the long ones.
    const auto numero = [](std::string_view t, quint64& n) {
        // The size is in bytes, not characters: an accented letter takes two in UTF-8. Without the
        // zero-byte test, "AB" and "AB" followed by a zero byte would pack into the same number.
        if (t.size() > 8 || t.find('\0') != std::string_view::npos) return false;
        n = 0;
        std::memcpy(&n, t.data(), t.size());
        return true;
    };
    // Both codes must fit; if either is too long, the pair goes to the text table.
    return numero(persona, c.persona) && numero(riferimento, c.riferimento);
}

std::string SommeRiferite::chiave_lunga(std::string_view persona, std::string_view riferimento) {
    std::string k;
    k.reserve(persona.size() + 1 + riferimento.size());
    // The separator keeps pairs such as "AB" with "C" and "A" with "BC" apart.
    k.append(persona).append(1, '\x1f').append(riferimento);
    return k;
}

void SommeRiferite::aggiungi(std::string_view persona, std::string_view riferimento, Valuta importo) {
    Coppia c;
    // somma makes the same choice through impacca, so it looks in the table that was written here.
    if (impacca(persona, riferimento, c))
        corte_[c] += importo;
    else
        lunghe_[chiave_lunga(persona, riferimento)] += importo;
}

Valuta SommeRiferite::somma(std::string_view persona, std::string_view chiave) const {
    Coppia c;
    // A pair never added gives zero, as in the long table below.
    if (impacca(persona, chiave, c)) return corte_.value(c);
    const auto it = lunghe_.find(chiave_lunga(persona, chiave));
    return it == lunghe_.end() ? Valuta() : it->second;
}

void SommeRiferite::aggiungi(const QString& persona, const QString& riferimento, Valuta importo) {
    aggiungi(persona.toStdString(), riferimento.toStdString(), importo);
}

Valuta SommeRiferite::somma(const QString& persona, const QString& chiave) const {
    return somma(persona.toStdString(), chiave.toStdString());
}

std::int16_t scorri_record_scadenzario(vmx::Handle h, int indice,
                                       const std::function<bool(const vmx::Record&, const std::string& chiave)>& visita) {
    // The keys stay the library's own; the file is read in one pass.
    Scadenza forma;
    const std::int16_t st = vmx::VmxScorri(h, indice, [&](const std::string&, const std::string& cp, const vmx::Record& letto) {
        // Each visit starts from an OK status, whatever an earlier visit or report left there.
        stato_archivi = vmx::VMX_OK;
        if (visita(letto, cp)) return true;
        // Checked only where a visitor stops: an entry it could not read is
        // passed over, reported, and the list goes on.
        if (records::record_valido(letto, forma)) return false;
        segnala_record_illeggibile(h, cp);
        return true;
    });
    return stato_archivi = st;
}

std::int16_t scorri_scadenzario_in_posto(vmx::Handle h, int indice,
                                         const std::function<bool(std::string_view record, const std::string& chiave)>& visita) {
    const std::int16_t st =
        vmx::VmxScorriInPosto(h, indice, [&](const std::string&, const std::string& cp, std::string_view letto) {
            stato_archivi = vmx::VMX_OK;
            if (!visita(letto, cp)) segnala_record_illeggibile(h, cp);
            // This pass cannot be stopped early: false from the visitor only reports the entry.
            return true;
        });
    return stato_archivi = st;
}

std::int16_t scorri_scadenzario(vmx::Handle h, int indice,
                                const std::function<bool(const Scadenza&, const QString& chiave)>& visita,
                                std::uint64_t campi) {
    // Only the record's key is made a text for the visitor.
    Scadenza s;
    return scorri_record_scadenzario(h, indice, [&](const vmx::Record& letto, const std::string& cp) {
        // A failed decoding and a visitor's stop both come out as false here;
        // scorri_record_scadenzario tells them apart.
        return records::da_record_in_parte(letto, s, campi) && visita(s, QString::fromStdString(cp));
    });
}

void scorri_persona(vmx::Handle h, const QString& persona,
                    const std::function<bool(const Scadenza&, const QString& chiave)>& visita) {
    QString ci, cp;
    Scadenza s;
    VmxGet(h, 3, 0, persona, ci, cp, s);
    // The index runs on into the next person's entries, so a change of person ends the loop as
    // well as a bad status. An unknown person gives no visit.
    while (stato_archivi == vmx::VMX_OK && s.persona == persona) {
        if (!visita(s, cp)) return;
        // This read sets the status again after the visit, so a visitor may read other files, such
        // as the units, without ending the walk.
        VmxGet(h, 3, 2, QString(), ci, cp, s);
    }
}

const TestaUnita* unita_della_riga(UnitaLette& unita, const QString& chiave) {
    const TestaUnita* u = unita.unita(chiave);
    if (!u) {
        beep();
        messaggio("Non è stato trovato il riferimento all'unità immobiliare", 48, "");
    }
    return u;
}

const TestaUnita* UnitaLette::unita(const QString& chiave) {
    auto it = lette_.constFind(chiave);
    // After a complete leggi_tutte, a key not in the table has no unit, so the file is not asked.
    if (it == lette_.constEnd() && tutte_) return nullptr;
    if (it == lette_.constEnd()) {
        Unita u;
        // A failed read is stored as null as well, so the same key is not looked up twice.
        it = lette_.insert(chiave, leggi_testa_unita(h_edi, chiave, u) == vmx::VMX_OK
                                       ? std::make_shared<const TestaUnita>(testa_di(u))
                                       : nullptr);
    }
    return it->get();
}

void UnitaLette::leggi_tutte() {
    // Drops the units held so far: pointers handed out by unita() before this call must not be
    // used after it.
    lette_.clear();
    scorri_teste_unita(h_edi, [&](const QString& chiave, const Unita& u) {
        lette_.insert(chiave, std::make_shared<const TestaUnita>(testa_di(u)));
    });
    // A pass cut short by a failure leaves the rest to lookups.
    tutte_ = stato_archivi == vmx::VMX_NON_TROVATO;
    stato_archivi = vmx::VMX_OK;
}

namespace {
QString nome_del_codice(const QString& edificio) {
    const int b = edificio.toInt();
    // Text that is not a number converts to 0 and gives an empty name, as does anything above 99;
    // "07" gives the name at place 7.
    return b >= 1 && b <= 99 ? rec_condo.nomi_edifici[size_t(b)] : QString();
}
} // namespace

QString nome_edificio(const Unita& u) {
    return nome_del_codice(u.edificio);
}

QString nome_edificio(const TestaUnita& u) {
    return nome_del_codice(u.edificio);
}
