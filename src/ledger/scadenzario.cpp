#include "scadenzario.h"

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

QString riga_elenco_scadenze(const Scadenza& s, const Unita* unita, Valuta importo, const QString& chiave) {
    QString riga = aaaammgg_in_data(s.data) + ' ' + riempi(s.descrizione, 40);
    accoda_a_destra(riga, formatta(importo, formato_valuta("###,###,###", "#,###,##0.00")), 11);
    riga += ' ';
    if (unita) {
        riga += riempi(unita->scala, 6) + riempi(unita->piano, 6) + riempi(unita->interno, 8);
    } else {
        riga += QString(20, QLatin1Char(' '));
    }
    riga += ' ';
    if (rec_condo.supercondominio == 1 && unita) riga += nome_edificio(*unita);
    return riga + QString(30, QLatin1Char(' ')) + chiave;
}

void SommeRiferite::aggiungi(const QString& persona, const QString& riferimento, Valuta importo) {
    somme_[persona + QChar(0x1f) + riferimento] += importo;
}

Valuta SommeRiferite::somma(const QString& persona, const QString& chiave) const {
    return somme_.value(persona + QChar(0x1f) + chiave);
}

std::int16_t scorri_scadenzario(vmx::Handle h, int indice,
                                const std::function<bool(const Scadenza&, const QString& chiave)>& visita,
                                std::uint64_t campi) {
    // The keys stay the library's own between reads: only the record's key is
    // made a text for the visitor.
    std::string ci, cp;
    vmx::Record letto;
    Scadenza s;
    std::int16_t st;
    while ((st = vmx::VmxGet(h, indice, 2, std::string(), ci, cp, letto)) == vmx::VMX_OK) {
        if (!records::da_record_in_parte(letto, s, campi)) {
            st = vmx::VMX_RECORD_NON_VALIDO;
            break;
        }
        stato_archivi = st;
        if (!visita(s, QString::fromStdString(cp))) return vmx::VMX_OK;
    }
    return stato_archivi = st;
}

void scorri_persona(vmx::Handle h, const QString& persona,
                    const std::function<bool(const Scadenza&, const QString& chiave)>& visita) {
    QString ci, cp;
    Scadenza s;
    VmxGet(h, 3, 0, persona, ci, cp, s);
    while (stato_archivi == vmx::VMX_OK && s.persona == persona) {
        if (!visita(s, cp)) return;
        VmxGet(h, 3, 2, QString(), ci, cp, s);
    }
}

const Unita* unita_della_riga(UnitaLette& unita, const QString& chiave) {
    const Unita* u = unita.unita(chiave);
    if (!u) {
        beep();
        messaggio("Non è stato trovato il riferimento all'unità immobiliare", 48, "");
    }
    return u;
}

const Unita* UnitaLette::unita(const QString& chiave) {
    auto it = lette_.constFind(chiave);
    if (it == lette_.constEnd() && tutte_) return nullptr;
    if (it == lette_.constEnd()) {
        auto u = std::make_shared<Unita>();
        it = lette_.insert(chiave, leggi_testa_unita(h_edi, chiave, *u) == vmx::VMX_OK ? std::move(u) : nullptr);
    }
    return it->get();
}

void UnitaLette::leggi_tutte() {
    lette_.clear();
    scorri_teste_unita(h_edi, [&](const QString& chiave, const Unita& u) {
        lette_.insert(chiave, std::make_shared<const Unita>(u));
    });
    // A pass cut short by a failure leaves the rest to lookups.
    tutte_ = stato_archivi == vmx::VMX_NON_TROVATO;
    stato_archivi = vmx::VMX_OK;
}

QString nome_edificio(const Unita& u) {
    const int b = u.edificio.toInt();
    return b >= 1 && b <= 99 ? rec_condo.nomi_edifici[size_t(b)] : QString();
}
