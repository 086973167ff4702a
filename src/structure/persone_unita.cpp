#include "persone_unita.h"

#include "archivi.h"
#include "utente.h"

namespace persone_unita_cpp {

// The person of that code into nome; false (with the message) when it cannot be read.
bool leggi_nominativo(const QString& codice, QString& nome) {
    Persona p;
    if (!codice.isEmpty() && VmxGetEsatto(h_pp, 0, codice, p) == vmx::VMX_OK) {
        nome = p.nominativo;
        return true;
    }
    stato_archivi = vmx::VMX_OK;
    nome.clear();
    beep();
    messaggio(QStringLiteral("Il nominativo non risulta più registrato"), 48, QStringLiteral("Errore"));
    return false;
}

} // namespace persone_unita_cpp

PersoneUnita persone_alla_data(const Unita& u, const QString& data) {
    using persone_unita_cpp::leggi_nominativo;
    PersoneUnita p;
    // Dates compare as "yyyymmdd" texts: the takeover day itself belongs to the incoming person.
    const QString proprietario = u.subentro_proprietario == 1 && u.data_subentro_proprietario <= data
                                     ? u.nuovo_proprietario
                                     : u.proprietario;
    const QString inquilino =
        u.subentro_inquilino == 1 && u.data_subentro_inquilino <= data ? u.nuovo_inquilino : u.inquilino;
    if (leggi_nominativo(proprietario, p.nome_proprietario))
        p.proprietario = proprietario;
    else
        p.mancante = true;
    if (!inquilino.isEmpty()) {
        if (leggi_nominativo(inquilino, p.nome_inquilino))
            p.inquilino = inquilino;
        else
            p.mancante = true;
    }
    return p;
}

PersoneUnita persone_alla_data(const QString& chiave_unita, const QString& data) {
    PersoneUnita p;
    apri_edi();
    apri_pp();
    Unita u;
    if (VmxGetEsatto(h_edi, 0, chiave_unita, u) == vmx::VMX_OK) p = persone_alla_data(u, data);
    stato_archivi = vmx::VMX_OK;
    chiudi_pp();
    chiudi_edi();
    return p;
}

QuoteAddebito quota_proprietario(Valuta importo, double percentuale, bool con_inquilino, int decimali) {
    if (!con_inquilino) return {importo, Valuta()};
    // Exact decimal, floored: a binary product would put 1,13 at 100 % a hair
    // below 1,13 and drop a cent to the tenant.
    const Valuta proprietario = importo.percentuale_per_difetto(percentuale, decimali);
    return {proprietario, importo - proprietario};
}
