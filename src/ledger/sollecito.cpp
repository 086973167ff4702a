/*
 * Builds payment reminder letters from one pass over the ledger and prints them. The
 * ScadenzarioSolleciti constructor fills two hashes, dues by person and partial credits by person
 * and due; dovuti() nets one against the other and formats the lines, which righe_lettera() sets
 * into a letter. stampa_lettere() then sends the finished letters out as one document, so the
 * archives are closed before printing begins.
 */
#include "sollecito.h"

#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "formato.h"
#include "parametri.h"
#include "riga_unita.h"
#include "scadenzario.h"
#include "stampa_report.h"
#include "utente.h"

namespace sollecito_cpp {

// The separator keeps pairs apart: person "1" with reference "23" and person "12" with reference
// "3" would both give "123" if simply joined.
QString chiave_acconto(const QString& persona, const QString& riferimento) {
    return persona + QChar(0x1f) + riferimento;
}

QString formato_sollecito() {
    return formato_valuta("###,###,##0", "###,##0.00");
}

// The left margin shared by the text, the rules, the due lines and the total; changing it in one
// place only would break the columns.
const QString rientro(10, QLatin1Char(' '));

} // namespace sollecito_cpp

using namespace sollecito_cpp;

ScadenzarioSolleciti::ScadenzarioSolleciti(const QString& limite, bool con_riferimento) {
    apri_sd();
    apri_edi();
    UnitaLette unita;
    // Credits and dues are only collected here, since a credit may be met before the due it refers
    // to; the subtraction waits for dovuti().
    scorri_scadenzario(h_sd, 1, [&](const Scadenza& s, const QString& chiave) {
        // Several partial payments on one due add up under one key. The limit is not applied to
        // them: a payment dated after it still lowers the due.
        if (s.acconto == 1) acconti_[chiave_acconto(s.persona, s.riferimento)] += Valuta::da_double(s.avere);
        // Dates are compared as "yyyymmdd" text, whose alphabetical order is the order of time:
        // "20240131" comes before "20240201".
        if (s.dare != 0 && s.saldata == 0 && s.data <= limite) {
            Dovuto d{s.data, s.descrizione, chiave, {}, Valuta::da_double(s.dare)};
            if (con_riferimento)
                if (const TestaUnita* u = unita.unita(s.unita)) d.riferimento = riferimento_unita(*u);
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
        // A due without partial payments finds no entry and keeps its whole debit; one of 100.00
        // with credits of 30.00 and 20.00 leaves 50.00.
        const Valuta resto = d.dare - acconti_.value(chiave_acconto(persona, d.chiave));
        r.totale += resto;
        // Counted and added before the skip: with 250 dues, 200 lines are made, while numero is
        // 250 and the total covers them all.
        if (++r.numero > massimo_righe_sollecito) continue;
        QString riga = rientro + aaaammgg_in_data(d.data);
        accoda_a_destra(riga, formatta(resto, formato_sollecito()), 12);
        riga += ' ' + riempi(d.descrizione, 41) + d.riferimento;
        r.righe << riga;
    }
    return r;
}

QStringList righe_lettera(const Persona& p, const SceltaSollecito& scelta, const DovutiSollecito& d) {
    QStringList l;
    l << "  " + rec_condo.descrizione << "  " + rec_condo.indirizzo << "  " + rec_condo.citta;
    for (int i = 0; i < 6; ++i)
        l << QString();
    l << "  Data:" + scelta.data_lettera;
    const QString margine(50, QLatin1Char(' '));
    l << margine + "Spett." << margine + p.nominativo << margine + p.indirizzo
      << margine + p.cap + ' ' + p.citta + "  " + p.provincia;
    for (int i = 0; i < 5; ++i)
        l << QString();
    for (const QString& t : scelta.testo)
        l << rientro + t;
    l << QString();
    const QString separatore = rientro + QString(scelta.riferimento_unita ? 84 : 61, QLatin1Char('-'));
    l << separatore;
    l << rientro +
             (scelta.riferimento_unita
                  ? "Data           Importo Descrizione                              Scala Piano Interno"
                  : "Data           Importo Descrizione");
    l << d.righe << separatore;
    // The label is padded to ten characters, the room of the date in a due line, so that the total
    // falls under the amounts.
    QString totale = rientro + "Totale:   ";
    accoda_a_destra(totale, formatta(d.totale, formato_sollecito()), 12);
    l << totale;
    return l;
}

namespace sollecito_cpp {

// The letters of a run as one document, each from a page of its own, in a
// font that keeps the widest line of them all on one line of paper.
bool stampa_lettere(const std::vector<QStringList>& lettere, bool anteprima) {
    QStringList tutte;
    for (const QStringList& l : lettere)
        tutte << l;
    VSPrinter& stampa = inizia_stampa(anteprima);
    adatta_dimensione_a_righe(stampa, tutte);
    for (std::size_t i = 0; i < lettere.size(); ++i) {
        // Asked for between letters only, so the document neither starts nor ends with a blank
        // page.
        if (i > 0) stampa.azione(VSPrinter::NUOVA_PAGINA);
        for (const QString& r : lettere[i])
            stampa.scrivi(r);
    }
    return concludi_stampa(anteprima);
}

} // namespace sollecito_cpp

bool stampa_sollecito(const QString& persona, const QString& limite, const SceltaSollecito& scelta) {
    utente().clessidra(true);
    const ScadenzarioSolleciti scadenzario(limite, scelta.riferimento_unita);
    apri_pp();
    Persona p;
    VmxGetEsatto(h_pp, 0, persona, p);
    chiudi_pp();
    utente().clessidra(false);
    return stampa_lettere({righe_lettera(p, scelta, scadenzario.dovuti(persona))}, scelta.anteprima);
}

bool stampa_solleciti_generale(const QString& limite, const SceltaSollecito& scelta) {
    utente().clessidra(true);
    const ScadenzarioSolleciti scadenzario(limite, scelta.riferimento_unita);
    // Every letter made before the document starts: no read waits on the preview.
    std::vector<QStringList> lettere;
    apri_pp();
    {
        QString ci, cp;
        Persona p;
        while (VmxGet(h_pp, 1, 2, QString(), ci, cp, p) == vmx::VMX_OK) {
            const DovutiSollecito d = scadenzario.dovuti(cp);
            if (d.numero > 0) lettere.push_back(righe_lettera(p, scelta, d));
        }
    }
    chiudi_pp();
    utente().clessidra(false);
    if (lettere.empty()) {
        beep();
        messaggio("Non ci sono dati da stampare", 64, "");
        return false;
    }
    // One run, one document: one preview, or one print with one message of where it went.
    stampa_lettere(lettere, scelta.anteprima);
    // Tells that letters were made, not how the printing ended: the result of stampa_lettere() is
    // not passed on.
    return true;
}

// All the lines are checked before the record is touched, so one refused line leaves the stored
// text whole.
void salva_testo_sollecito(const std::array<QString, 12>& testo) {
    for (const QString& riga : testo)
        if (!verifica_testo(riga)) return;
    // Read afresh, so that the other parameters are written back as they stand on file.
    leggi_parametri(1310, 2401, 1313);
    copia_rec_param();
    // The record's lines are used from index 1: testo[0] goes to element 1 and testo[11] to
    // element 12.
    for (int i = 0; i < 12; ++i)
        rec_param_w.testo_sollecito[size_t(i + 1)] = testo[size_t(i)];
    scrivi_parametri(2402, 2404);
}
