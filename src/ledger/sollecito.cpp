#include "sollecito.h"

#include "VSPrinter.h"
#include "date.h"
#include "formato.h"
#include "parametri.h"
#include "riga_unita.h"
#include "scadenzario.h"
#include "stampa_report.h"
#include "utente.h"

namespace sollecito_cpp {

QString chiave_acconto(const QString& persona, const QString& riferimento) {
    return persona + QChar(0x1f) + riferimento;
}

QString formato_sollecito() {
    return formato_valuta("###,###,##0", "###,##0.00");
}

const QString rientro(10, QLatin1Char(' '));

} // namespace sollecito_cpp

using namespace sollecito_cpp;

ScadenzarioSolleciti::ScadenzarioSolleciti(const QString& limite, bool con_riferimento) {
    apri_sd();
    apri_edi();
    UnitaLette unita;
    scorri_scadenzario(h_sd, 1, [&](const Scadenza& s, const QString& chiave) {
        if (s.acconto == 1) acconti_[chiave_acconto(s.persona, s.riferimento)] += Valuta::da_double(s.avere);
        if (s.dare != 0 && s.saldata == 0 && s.data <= limite) {
            Dovuto d{s.data, s.descrizione, chiave, {}, Valuta::da_double(s.dare)};
            if (con_riferimento)
                if (const Unita* u = unita.unita(s.unita)) d.riferimento = riferimento_unita(*u);
            dovuti_[s.persona].push_back(std::move(d));
        }
        return true;
    });
    chiudi_edi();
    chiudi_sd();
}

DovutiSollecito ScadenzarioSolleciti::dovuti(const QString& persona) const {
    DovutiSollecito r;
    const auto it = dovuti_.constFind(persona);
    if (it == dovuti_.constEnd()) return r;
    for (const Dovuto& d : *it) {
        const Valuta resto = d.dare - acconti_.value(chiave_acconto(persona, d.chiave));
        r.totale += resto;
        if (++r.numero > massimo_righe_sollecito) continue;
        QString riga = rientro + aaaammgg_in_data(d.data);
        accoda_a_destra(riga, formatta(resto, formato_sollecito()), 12);
        riga += ' ' + riempi(d.descrizione, 41) + d.riferimento;
        r.righe << riga;
    }
    return r;
}

void scrivi_lettera(VSPrinter& stampa, const Persona& p, const SceltaSollecito& scelta,
                    const DovutiSollecito& d) {
    stampa.scrivi("  " + rec_condo.descrizione);
    stampa.scrivi("  " + rec_condo.indirizzo);
    stampa.scrivi("  " + rec_condo.citta);
    for (int i = 0; i < 6; ++i)
        stampa.scrivi(QString());
    stampa.scrivi("  Data:" + scelta.data_lettera);
    const QString margine(50, QLatin1Char(' '));
    stampa.scrivi(margine + "Spett.");
    stampa.scrivi(margine + p.nominativo);
    stampa.scrivi(margine + p.indirizzo);
    stampa.scrivi(margine + p.cap + ' ' + p.citta + "  " + p.provincia);
    for (int i = 0; i < 5; ++i)
        stampa.scrivi(QString());
    for (const QString& t : scelta.testo)
        stampa.scrivi(rientro + t);
    stampa.scrivi(QString());
    const QString separatore = rientro + QString(scelta.riferimento_unita ? 84 : 61, QLatin1Char('-'));
    stampa.scrivi(separatore);
    stampa.scrivi(rientro +
                  (scelta.riferimento_unita
                       ? "Data           Importo Descrizione                              Scala Piano Interno"
                       : "Data           Importo Descrizione"));
    for (const QString& r : d.righe)
        stampa.scrivi(r);
    stampa.scrivi(separatore);
    QString totale = rientro + "Totale:   ";
    accoda_a_destra(totale, formatta(d.totale, formato_sollecito()), 12);
    stampa.scrivi(totale);
}

bool stampa_sollecito(const QString& persona, const QString& limite, const SceltaSollecito& scelta) {
    utente().clessidra(true);
    const ScadenzarioSolleciti scadenzario(limite, scelta.riferimento_unita);
    apri_pp();
    Persona p;
    VmxGetEsatto(h_pp, 0, persona, p);
    chiudi_pp();
    utente().clessidra(false);
    VSPrinter& stampa = inizia_stampa(scelta.anteprima);
    scrivi_lettera(stampa, p, scelta, scadenzario.dovuti(persona));
    return concludi_stampa(scelta.anteprima);
}

bool stampa_solleciti_generale(const QString& limite, const SceltaSollecito& scelta) {
    utente().clessidra(true);
    const ScadenzarioSolleciti scadenzario(limite, scelta.riferimento_unita);
    // Every recipient read before the first letter: no read waits on a preview.
    std::vector<std::pair<Persona, QString>> persone;
    apri_pp();
    {
        QString ci, cp;
        Persona p;
        while (VmxGet(h_pp, 1, 2, QString(), ci, cp, p) == vmx::VMX_OK)
            persone.emplace_back(p, cp);
    }
    chiudi_pp();
    utente().clessidra(false);
    bool inviata = false;
    for (const auto& [p, codice] : persone) {
        const DovutiSollecito d = scadenzario.dovuti(codice);
        if (d.numero == 0) continue;
        inviata = true;
        VSPrinter& stampa = inizia_stampa(scelta.anteprima);
        scrivi_lettera(stampa, p, scelta, d);
        concludi_stampa(scelta.anteprima);
    }
    if (!inviata) {
        beep();
        messaggio("Non ci sono dati da stampare", 64, "");
    }
    return inviata;
}

void salva_testo_sollecito(const std::array<QString, 12>& testo) {
    // Read afresh, so that the other parameters are written back as they stand on file.
    leggi_parametri(1310, 2401, 1313);
    copia_rec_param();
    for (int i = 0; i < 12; ++i)
        rec_param_w.testo_sollecito[size_t(i + 1)] = testo[size_t(i)];
    scrivi_parametri(2402, 2404);
}
