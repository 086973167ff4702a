/*
 * Prepares a condominium for tests of expense registration and reads back what those registrations
 * leave. The constructor settles the year's currency first, then adds individual items, suppliers,
 * accounts and the cash balance over the tables made by the base class. Suppliers, accounts and
 * cash are stored directly as records, whereas items go through registration where their split
 * allows it. The reading methods look records up by key in the current year's files, so tests
 * compare stored results.
 */
#include "spese_prova.h"

DatiSpeseProva spese_supercondominio(const std::vector<int>& unita) {
    DatiSpeseProva d;
    d.tabelle.condominio = supercondominio(unita);
    return d;
}

SpeseProva::SpeseProva(const DatiSpeseProva& dati) : TabelleProva(dati.tabelle) {
    if (codice().isEmpty()) return;
    if (!dati.euro) {
        // A year kept in lire: no window creates one any more, it comes from older data.
        Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
        // The record is changed before the condominium is chosen again, so whatever that choice
        // reads from the file is already the year in lire. This also comes before any item or
        // account is made.
        g.euro = 0;
        scrivi_record(nome_file_gestione("ges"), "1", g);
        scegli_condominio_prova(codice(), codice_gestione);
    }
    // The item window takes only 100 % to one side; a split comes from older years.
    for (const auto& v : dati.voci_individuali)
        if (v.proprietario == 0 || v.proprietario == 100)
            registra_voce_prova(v.descrizione, 0, VOCE_INDIVIDUALE, "Ordinarie", v.proprietario);
        else
            scrivi_voce_prova(v.descrizione, 0, VOCE_INDIVIDUALE, v.proprietario);
    for (const auto& f : dati.fornitori)
        fornitore(f.codice, f.nominativo);
    for (const auto& c : dati.conti)
        conto(c.codice, c.descrizione, c.saldo);
    imposta_saldo_cassa(dati.saldo_cassa);
}

void SpeseProva::fornitore(const QString& codice, const QString& nominativo) const {
    Fornitore f;
    f.nominativo = nominativo;
    scrivi_record(nome_file_gestione("ff"), codice, f);
}

// The account number is derived from the code, so "00301" gives "IT00301". Opening and current
// balance start equal, because no movement is written to explain a difference.
void SpeseProva::conto(const QString& codice, const QString& descrizione, double saldo) const {
    ContoCorrente c;
    c.descrizione = descrizione;
    c.numero_conto = "IT" + codice;
    c.saldo = saldo;
    c.saldo_precedente = saldo;
    scrivi_record(nome_file_gestione("cc"), codice, c);
}

void SpeseProva::imposta_saldo_cassa(double saldo) const {
    // The cash is a single record under key "1", replaced whole: calling this again in a test
    // discards the effect of earlier cash movements on the balance.
    scrivi_record(nome_file_gestione("cas"), "1", Cassa{saldo, saldo, 0});
}

// The owner bears 100 per cent, and the last argument gives the item its wider scope. The
// condominium must be a supercondominium.
void SpeseProva::voce_supercondominio(const QString& descrizione, int tabella) const {
    registra_voce_prova(descrizione, tabella, VOCE_ORDINARIA, "Ordinarie", 100, true);
}

double SpeseProva::saldo_cassa() const {
    return record_di<Cassa>(nome_file_gestione("cas"), "1").saldo;
}

double SpeseProva::saldo_conto(const QString& codice) const {
    return record_di<ContoCorrente>(nome_file_gestione("cc"), codice).saldo;
}

Movimento SpeseProva::movimento(const QString& chiave) const {
    return record_di<Movimento>(nome_file_gestione("mc"), chiave);
}

ScadenzaFornitore SpeseProva::scadenza_fornitore(const QString& chiave) const {
    return record_di<ScadenzaFornitore>(nome_file_gestione("sf"), chiave);
}

MovimentoCassa SpeseProva::movimento_cassa(const QString& chiave) const {
    return record_di<MovimentoCassa>(nome_file_gestione("mca"), chiave);
}

MovimentoConto SpeseProva::movimento_conto(const QString& chiave) const {
    return record_di<MovimentoConto>(nome_file_gestione("mcc"), chiave);
}

QStringList SpeseProva::chiavi(const QString& file) const {
    // file is the short name, such as "mc"; nome_file_gestione turns it into the current year's
    // file, so other years are not listed.
    return chiavi_record(nome_file_gestione(file));
}
