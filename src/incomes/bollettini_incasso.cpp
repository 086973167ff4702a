#include "bollettini_incasso.h"

#include "moduli.h"
#include "ricevute.h"
#include "utente.h"

bool modulo_incasso_valido(const QString& nome) {
    if (nome.isEmpty()) {
        beep();
        messaggio(QStringLiteral("Non è stato inserito il modulo di stampa"), 48, QString());
        return false;
    }
    Modulo m;
    if (!leggi_modulo(nome, m)) {
        beep();
        messaggio(QStringLiteral("Il modulo di stampa non risulta registrato"), 48, QString());
        return false;
    }
    return true;
}

void stampa_bollettino_incasso(StatoModulo& s, const QString& chiave, const QString& data) {
    utente().clessidra(true);
    s.pausa = false;
    s.data_emissione = data;
    s.scadenze_selezionate = {chiave};
    stampa_modulo(s, 8200);
    utente().clessidra(false);
}

void stampa_ricevuta_incasso(StatoModulo& s, const QString& persona, double importo, const QString& descrizione,
                             const QString& data) {
    utente().clessidra(true);
    s.pausa = false;
    const RicevutaManuale r{persona, Valuta::da_double(importo), descrizione};
    stampa_modulo_persone(s, {persona}, [&r, &data](StatoModulo& st) {
        if (st.codice_campo == QLatin1String("20")) {
            accoda_testo(st, data_emissione_stampata(data), 10);
            return 10;
        }
        return campi_modulo_manuale(st, r);
    });
    utente().clessidra(false);
}
