/*
 * Lists, opens, checks, saves and creates the management years of a condominium. applica_scelta
 * tests a year and then makes it the current one by setting shared variables such as
 * codice_gestione, rec_ges and h_pr; the saving and the opening of the next year work on that
 * current year. The next year is built in one AzioneAtomica: empty files first, then the counters,
 * then the records carried over through the small *_successiva and *_successivo functions.
 * Failures pass through the shared stato_archivi, so it has to be tested or saved before another
 * file call.
 */
#include "gestioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

#include "azione.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "piano_date_rate.h"
#include "principale.h"
#include "registro_condomini.h"
#include "utente.h"
#include "vmx_ufficio.h"

namespace {

// Pads to two digits, the form used in file names: 7 gives "07", 12 gives "12".
QString codice_gestione_n(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
}

bool leggi_gestione(vmx::Handle h, Gestione& rec) {
    QString ik, pk;
    VmxGet(h, 0, 1, "1", ik, pk, rec);
    return stato_archivi == 0;
}

// The account that made the regular file `st` of the data folder when it
// is outside the folder's office (the library names such a database and
// never opens it); empty when the office made it.
QString autore_estraneo(const struct stat& st) {
    const vmx::Ufficio u = vmx::ufficio_della_cartella(QFile::encodeName(cartella_dati).toStdString());
    // The result is also empty when dal_registro is false: without a known office no file is
    // called another account's.
    return u.dal_registro && !u.ha_fatto(st) ? QString::fromStdString(vmx::nome_utente(st.st_uid))
                                             : QString();
}

// What a database that does not open is, for the message that names it.
QString cosa_e_il_database(const QString& database) {
    struct stat st {};
    if (vmx::tipo_voce(QFile::encodeName(database).toStdString(), &st) == vmx::TipoVoce::Regolare) {
        // Another account's file, which the library named already: said as it was, not as damaged.
        if (const QString chi = autore_estraneo(st); !chi.isEmpty())
            return "è un archivio dell'utente " + chi +
                   ", che non scrive gli archivi di questa cartella: il programma non lo apre";
        return QStringLiteral("è danneggiato o non è un archivio del programma");
    }
    return "non è un archivio ma " + QString::fromUtf8(vmx::natura_voce(st)) + ", che il programma non usa";
}

// A year that cannot be read, as the choice lists it: another account's
// database is said as such, never as one the office could mend.
VoceGestione voce_illeggibile(const QString& codice, const QString& database, std::int16_t stato) {
    // The list shows the file name alone; the folder is the same for all the entries.
    const QString nome = QFileInfo(database).fileName();
    struct stat st {};
    if (vmx::tipo_voce(QFile::encodeName(database).toStdString(), &st) == vmx::TipoVoce::Regolare)
        if (const QString chi = autore_estraneo(st); !chi.isEmpty())
            return {codice, "Archivio " + nome + " non usato: è dell'utente " + chi, stato, true};
    return {codice, "Archivio " + nome + " non leggibile", stato};
}

// A stored date as the messages show it: a text that is no date, between quotes.
QString data_mostrata(const QString& aaaammgg) {
    // Looks at the form only, not the calendar: "20230231" is still converted as a date, while
    // "2023-1-1", also eight characters long, is shown between quotes.
    const bool cifre = aaaammgg.size() == 8 && std::all_of(aaaammgg.begin(), aaaammgg.end(),
                                                           [](QChar c) { return c >= '0' && c <= '9'; });
    return cifre ? aaaammgg_in_data(aaaammgg) : "\"" + aaaammgg + "\"";
}

// Hourglass for the life of the object, so each early return of the function that holds it
// switches it off.
struct Pointer {
    Pointer() { utente().clessidra(true); }
    ~Pointer() { utente().clessidra(false); }
};

// Copies every record of an open current-year file into the new file of the
// same name, under the same key, through `trasforma`.
template <class R, class F>
bool copia_archivio(vmx::Handle da, const QString& nome_nuovo, std::int16_t archivio, std::int16_t posizione,
                    F trasforma) {
    // The new file is opened and closed here, while `da` stays open and belongs to the caller.
    vmx::Handle h = 0;
    VmxOpen(nome_nuovo, 0, 3, h, password_archivi);
    errore_archivi(2, archivio, 1318);
    if (stato_archivi) return false;
    QString ik, pk;
    R letto;
    bool ok = true;
    // No key is passed, so the walk depends on the position kept for `da`; `trasforma` must not
    // read through that handle.
    while (VmxGet(da, 1, 2, QString(), ik, pk, letto) == vmx::VMX_OK) {
        VmxPut(h, pk, trasforma(letto), 1);
        errore_archivi(4, archivio, posizione);
        if (stato_archivi) {
            // A failed write clears ok, which keeps its status from being judged below as the end
            // of the reading.
            ok = false;
            break;
        }
    }
    // Only the end of the index ends a copy: any other status would leave it short.
    if (ok && stato_archivi != vmx::VMX_NON_TROVATO) {
        // With ok still true the last file call was the read that ended the loop, so the status
        // reported is that of the read.
        errore_archivi(5, archivio, posizione);
        ok = false;
    }
    VmxClose(h);
    return ok;
}

// One file of a year: its base name, the function that creates it and the two numbers its creation
// is reported with.
struct FileGestione {
    QString base;
    std::int16_t (*crea)(const QString&);
    std::int16_t archivio;
    std::int16_t posizione;
};

} // namespace

std::vector<VoceGestione> elenca_gestioni(const QString& condominio, bool anche_illeggibili) {
    std::vector<VoceGestione> v;
    // All the codes are tried rather than stopping at the first absent one, so a gap is allowed:
    // with 01 and 03 present, both are listed, in ascending order.
    for (int n = 1; n <= 99; ++n) {
        const QString codice = codice_gestione_n(n);
        const QString nome = nome_file(condominio, codice, "ges");
        // Most codes are absent: the database's absence answers without opening anything.
        if (!database_presente(cartella_dati + condominio + codice + ".ISD")) continue;
        vmx::Handle h = 0;
        if (const std::int16_t st = VmxOpen(nome, 0, 3, h, password_archivi); st != vmx::VMX_OK) {
            // Without this flag a year that does not open is left out silently; with it the entry
            // carries the status of the opening.
            if (anche_illeggibili)
                v.push_back(voce_illeggibile(codice, cartella_dati + condominio + codice + ".ISD", st));
            continue;
        }
        Gestione g;
        leggi_gestione(h, g);
        v.push_back({codice, g.descrizione});
        VmxClose(h);
    }
    return v;
}

// Makes a year the current one. The registry record, the opening of the files and the period are
// looked at first, and the shared variables are assigned after the last refusal, so a refused
// choice leaves the previous codes and records in place.
EsitoScelta applica_scelta(const QString& condominio, const QString& gestione, Gestione& letta) {
    Condominio rec;
    // A registry slot can exist without a name; it is treated like a condominium that is not
    // there.
    if (!leggi_condominio(condominio, rec) || rec.descrizione.isEmpty()) {
        messaggio("Archivi azienda non aperti", 48, "Errore");
        return EsitoScelta::CondominioNonTrovato;
    }
    // Every data file of the condominium and of the year must open: a damaged
    // database, another program's in its place, or one without all its files,
    // is named once here, not by a data-file error in every window after.
    for (const auto& v : records::catalogo) {
        // Files of the whole installation do not depend on the choice, so they are not tried here.
        if (v.ambito == records::Ambito::Installazione) continue;
        const QString base = QString::fromLatin1(v.info.base);
        // Files of the condominium share one database and files of the year another: for
        // condominium X and year 02 they are X.ISD and X02.ISD.
        const QString database = cartella_dati + condominio +
                                 (v.ambito == records::Ambito::Gestione ? gestione : QString()) + ".ISD";
        // A file missing at the opening that appears afterwards (a restore
        // another workstation was settling) is no damaged file.
        const bool cera = database_presente(database);
        vmx::Handle h = 0;
        const std::int16_t st = apri_archivio(base, condominio, gestione, h);
        // Opened only to prove that it can be; the handle is closed at once and the next file is
        // tried.
        if (st == vmx::VMX_OK) {
            VmxClose(h);
            continue;
        }
        // The database is named when it is damaged, or when it lacks a file although it was there
        // before the opening; in both cases it must still be there now. Everything else gets the
        // general message.
        if ((st == vmx::VMX_FILE_DANNEGGIATO || (st == vmx::VMX_FILE_MANCANTE && cera)) &&
            database_presente(database)) {
            messaggio("Errore: " + QString::number(st) + QChar(13) + "L'archivio " +
                          QDir::toNativeSeparators(database) + " " + cosa_e_il_database(database),
                      48, "Errore");
        } else {
            messaggio("Archivi non aperti", 48, "Errore");
        }
        // Leaving at the first failure keeps it to one message, even when several files of the
        // same database would fail.
        return EsitoScelta::GestioneNonAperta;
    }
    // The year's own record, read before anything changes: a period that is
    // no span of days (an end that does not exist, an end before the start,
    // a start of zeros) would refuse every date, or take any, without a word.
    vmx::Handle h = 0;
    apri_archivio(QStringLiteral("ges"), condominio, gestione, h, 1310);
    Gestione g;
    bool letto = false;
    if (h) {
        letto = leggi_gestione(h, g);
        errore_archivi(5, 5, 85);
        VmxClose(h);
    }
    // Tested only on a record that was really read. Equal dates are refused as well, because
    // periodo_valido wants the start strictly before the end.
    if (letto && !periodo_valido(g.data_inizio, g.data_fine)) {
        beep();
        messaggio("L'archivio " + QDir::toNativeSeparators(cartella_dati + condominio + gestione + ".ISD") +
                      " è danneggiato: il periodo della gestione (dal " + data_mostrata(g.data_inizio) +
                      " al " + data_mostrata(g.data_fine) + ") non è valido. La gestione non è stata aperta.",
                  48, "Errore");
        return EsitoScelta::GestioneNonAperta;
    }
    // The codes come first: nome_file_gestione below is given only a base name, so it depends on
    // the current choice.
    codice_condominio = condominio;
    codice_gestione = gestione;
    rec_condo = rec;
    rec_ges = g;
    letta = rec_ges;
    // The currency is stored as a double and kept here as a whole number: 1.0 becomes 1.
    flag_euro = std::int16_t(qRound(letta.euro));
    inizio_gestione = letta.data_inizio;
    fine_gestione = letta.data_fine;
    mostra_stato_condominio(testo_stato(letta.descrizione));
    abilita_ripartizione_supercondominio(rec_condo.supercondominio != 0);
    // The handle of the previous choice is closed before the variable is used again. The new one
    // stays open after the return, and apri_gestione_successiva reads the counters through it. A
    // failed opening is reported but does not undo the choice.
    if (h_pr) VmxClose(h_pr);
    VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
    errore_archivi(2, 4, 10);
    return EsitoScelta::Fatta;
}

// Uses a handle and a record of its own, so h_ges and rec_ges are left as they are; a file that
// does not open gives an empty text, with no message from here.
QString descrizione_gestione_corrente() {
    vmx::Handle h = 0;
    if (VmxOpen(nome_file_gestione("ges"), 0, 3, h, password_archivi) != vmx::VMX_OK) return {};
    Gestione g;
    leggi_gestione(h, g);
    VmxClose(h);
    return g.descrizione;
}

namespace {
// Builds the refusal and shows its text, if there is one. With an empty text nothing is shown from
// here, but the caller still learns the field and, for an instalment date, its row.
std::optional<RifiutoGestione> rifiuto_gestione(CampoGestione campo, const QString& testo = {},
                                                const QString& titolo = {}, int rata = 0) {
    if (!testo.isEmpty()) messaggio(testo, 48, titolo);
    return RifiutoGestione{campo, rata, testo};
}
} // namespace

// Both dates are in the stored year-month-day form of fixed width, so comparing them as text
// orders them in time: "20231231" comes before "20240101".
bool periodo_valido(const QString& inizio, const QString& fine) {
    return data_memorizzata_corretta(inizio) && data_memorizzata_corretta(fine) && inizio < fine;
}

// An empty optional means accepted, so a caller that tests the result as a condition is testing
// for a refusal. The checks stop at the first failure, and the dates are compared only once both
// have passed on their own.
std::optional<RifiutoGestione> verifica_periodo_gestione(const QString& descrizione, const QString& inizio,
                                                         const QString& fine) {
    if (descrizione.trimmed().isEmpty())
        return rifiuto_gestione(CampoGestione::Descrizione,
                                "Non è stata inserita la descrizione della gestione ");
    if (!verifica_testo(descrizione)) return rifiuto_gestione(CampoGestione::Descrizione);
    if (!data_memorizzata_valida(inizio)) return rifiuto_gestione(CampoGestione::Inizio);
    if (!data_memorizzata_valida(fine)) return rifiuto_gestione(CampoGestione::Fine);
    // Equal dates are refused too: a year must end at least one day after it starts.
    if (fine <= inizio)
        return rifiuto_gestione(CampoGestione::Fine,
                                "La data di fine gestione è minore della data di inizio gestione ");
    return std::nullopt;
}

// The checks go from the period to the instalments and then to the balance, and the first refusal
// is returned. `euro` matters to the balance alone.
std::optional<RifiutoGestione> verifica_gestione(const Gestione& g, bool euro) {
    if (auto r = verifica_periodo_gestione(g.descrizione, g.data_inizio, g.data_fine)) return r;
    const int n = g.numero_rate;
    if (n < 1 || n > 12)
        return rifiuto_gestione(CampoGestione::NumeroRate,
                                "Il numero delle rate deve essere compreso fra 1 e 12", "Errore");
    // Rows are counted from 1, and only the dates of the instalments in use are checked: with 4
    // instalments, rows 5 to 12 may hold anything.
    for (int i = 1; i <= n; ++i) {
        QString d = g.date_rate[std::size_t(i)];
        if (!data_valida(d)) return rifiuto_gestione(CampoGestione::Rata, {}, {}, i);
    }
    // All twelve percentages are checked, beyond numero_rate too, because salva_gestione stores
    // all twelve.
    for (int i = 1; i <= 12; ++i)
        if (!numero_ammesso(g.percentuali_rate[std::size_t(i)], 0, 99, 0))
            return rifiuto_gestione(CampoGestione::Percentuali,
                                    "Le percentuali delle rate devono essere numeri interi da 0 a 99",
                                    "Errore");
    // Whole numbers: their sum is their rounded running total, and the refusal always its own text.
    const std::vector<double> perc(g.percentuali_rate.begin() + 1, g.percentuali_rate.begin() + 1 + n);
    // The sum counts only for manual instalments and only over the first n: with n at 3, the
    // values 33, 33 and 34 reach 100 whatever row 4 holds.
    if (g.rate_manuali != 0 && !verifica_percentuali_rate(perc))
        return rifiuto_gestione(
            CampoGestione::Percentuali,
            rifiuto_percentuali_rate(perc, "La somma delle percentuali delle rate dei preventivi inserite "
                                           "manualmente non è uguale a 100%"));
    // In euro the balance may have two decimals, in the other currency it must be whole: 1234.50
    // passes the first test and not the second.
    const bool saldo_ammesso = euro ? numero_ammesso(g.saldo_precedente, -999999.99, 999999.99, 2)
                                    : numero_ammesso(g.saldo_precedente, -999999999, 999999999, 0);
    if (!saldo_ammesso)
        return rifiuto_gestione(CampoGestione::Saldo, "Il saldo della gestione precedente non è valido",
                                "Errore");
    return std::nullopt;
}

// Saves the edited fields over the stored record of the current year, which is read again first so
// that its other fields come from the file and not from `dati`.
EsitoSalvataggio salva_gestione(const Gestione& dati) {
    QString ik, pk;
    apri_ges();
    VmxGet(h_ges, 0, 1, "1", ik, pk, rec_ges);
    errore_archivi(5, 5, 85);
    // Writing over a record that could not be read would lose its flags.
    const bool letto = stato_archivi == 0;
    // The currency is the stored one: the balance's digits follow it.
    if (letto && verifica_gestione(dati, qRound(rec_ges.euro) == VALUTA_EURO)) {
        // Nothing has been written yet, but the file was opened above and has to be closed on this
        // way out too.
        chiudi_ges();
        return EsitoSalvataggio::Rifiutato;
    }
    bool scritto = false;
    if (letto) {
        // The fields not assigned below keep what this call put into rec_ges_w.
        copia_rec_ges();
        rec_ges_w.descrizione = dati.descrizione;
        rec_ges_w.data_inizio = dati.data_inizio;
        rec_ges_w.data_fine = dati.data_fine;
        rec_ges_w.numero_rate = dati.numero_rate;
        rec_ges_w.rate_manuali = dati.rate_manuali;
        // All twelve rows are stored, including those past numero_rate.
        for (int i = 1; i <= 12; ++i) {
            rec_ges_w.date_rate[std::size_t(i)] = dati.date_rate[std::size_t(i)];
            rec_ges_w.percentuali_rate[std::size_t(i)] = dati.percentuali_rate[std::size_t(i)];
        }
        rec_ges_w.saldo_precedente = dati.saldo_precedente;
        // Taken from the stored record: the value of euro in `dati` is ignored, in step with the
        // check above.
        rec_ges_w.euro = rec_ges.euro;
        VmxPut(h_ges, "1", rec_ges_w, 0);
        errore_archivi(4, 5, 780);
        // Saved now, because the calls that follow set the status again.
        scritto = stato_archivi == 0;
    }
    chiudi_ges();
    // The record is read back whether or not the write succeeded, so the shared dates and the
    // status text follow the file and not the typed data. The result still tells only how the
    // write went.
    apri_ges();
    VmxGet(h_ges, 0, 1, "1", ik, pk, rec_ges);
    errore_archivi(5, 5, 85);
    chiudi_ges();
    inizio_gestione = rec_ges.data_inizio;
    fine_gestione = rec_ges.data_fine;
    mostra_stato_condominio(testo_stato(rec_ges.descrizione));
    return scritto ? EsitoSalvataggio::Salvato : EsitoSalvataggio::NonScritto;
}

// Starts from a new record: only the number of instalments, their dates and percentages and the
// manual flag come from the current year, while the other fields, the previous balance among them,
// keep their initial values.
Gestione gestione_successiva(const Gestione& attuale, const QString& descrizione, const QString& data_inizio,
                             const QString& data_fine) {
    Gestione g;
    g.descrizione = descrizione;
    g.data_inizio = data_inizio;
    g.data_fine = data_fine;
    g.numero_rate = attuale.numero_rate;
    g.rate_manuali = attuale.rate_manuali;
    for (int i = 1; i <= 12; ++i) {
        // The date is text ending in a four-digit year, of which only the year changes:
        // "31/01/2024" keeps "31/01/" and gets 2024 + 1, giving "31/01/2025".
        const QString& d = attuale.date_rate[std::size_t(i)];
        // An empty row stays empty: it has no year to move.
        if (d.trimmed().isEmpty())
            g.date_rate[std::size_t(i)] = d;
        else
            g.date_rate[std::size_t(i)] =
                d.left(6) + QStringLiteral("%1").arg(d.right(4).toInt() + 1, 4, 10, QChar('0'));
        g.percentuali_rate[std::size_t(i)] = attuale.percentuali_rate[std::size_t(i)];
    }
    // The new year is in euro whatever the currency of the current one.
    g.euro = 1.0;
    return g;
}

// Applies the changes of owner and tenant recorded during the year, then clears them. With owner
// "00051", new owner "00060" and the flag at 1, the new year starts with "00060" and the flag at
// 0. Amounts restart from 0, and fields not named here are carried over.
Unita unita_successiva(const Unita& u) {
    Unita n = u;
    if (u.subentro_proprietario == 1) n.proprietario = u.nuovo_proprietario;
    if (u.subentro_inquilino == 1) n.inquilino = u.nuovo_inquilino;
    n.riserva_1.clear();
    n.riserva_2.clear();
    n.subentro_proprietario = n.subentro_inquilino = 0;
    n.data_subentro_proprietario.clear();
    n.data_subentro_inquilino.clear();
    n.nuovo_proprietario.clear();
    n.nuovo_inquilino.clear();
    n.preventivo_proprietario = n.preventivo_inquilino = n.preventivo_inquilino_copia = 0;
    n.straordinario_proprietario = n.straordinario_inquilino = 0;
    n.consuntivo_tabelle_proprietario = n.consuntivo_tabelle_inquilino = 0;
    n.consuntivo_individuali_proprietario = n.consuntivo_individuali_inquilino = 0;
    n.consuntivo_accrediti_proprietario = n.consuntivo_accrediti_inquilino = 0;
    n.consuntivo_pagato_proprietario = n.consuntivo_pagato_inquilino = 0;
    n.consuntivo_tabelle_prec_proprietario = n.consuntivo_tabelle_prec_inquilino = 0;
    n.consuntivo_accrediti_prec_proprietario = n.consuntivo_accrediti_prec_inquilino = 0;
    return n;
}

// Works on a copy, so a field added to Persona later would be carried into the new year unless it
// is zeroed here.
Persona persona_successiva(const Persona& p) {
    Persona n = p;
    n.saldo_precedente = n.riserva_1 = n.riserva_2 = n.riserva_3 = 0;
    return n;
}

// The supplier's details stay, while the balances and both running totals restart from 0.
Fornitore fornitore_successivo(const Fornitore& f) {
    Fornitore n = f;
    n.saldo_precedente = n.progressivo_dare = n.progressivo_avere = n.saldo = 0;
    return n;
}

ContoCorrente conto_successivo(const ContoCorrente& c) {
    ContoCorrente n = c;
    n.saldo = n.saldo_precedente = 0;
    return n;
}

// Unlike the functions above it starts from an empty record: a field not copied here is lost in
// the new year, so one added to Fondo must be added here if it has to survive.
Fondo fondo_successivo(const Fondo& f) {
    Fondo n;
    n.nome = f.nome;
    n.riserva_1 = f.riserva_1;
    n.riserva_2 = f.riserva_2;
    return n;
}

// Answers whether the year after the current one can still be created, showing why when it already
// exists or would pass 99. From 98 the year 99 is still allowed.
bool gestione_successiva_apribile() {
    // The choice lists the codes 01 to 99 only: a year 100 could never be chosen.
    if (codice_gestione.toInt() >= 99) {
        beep();
        messaggio("Non è possibile aprire una gestione successiva alla 99.", 48, "Errore");
        return false;
    }
    vmx::Handle h = 0;
    // The opening is only a probe: success here is the refusal, as it proves that the next year
    // exists.
    VmxOpen(nome_file_nuova_gestione("ges"), 0, 3, h, password_archivi);
    if (stato_archivi == vmx::VMX_OK) {
        VmxClose(h);
        beep();
        messaggio("Gli archivi della gestione successiva sono stati già aperti.", 48, "Errore");
        return false;
    }
    // Only a missing file means the year is absent; anything else may hide an existing year.
    if (stato_archivi != vmx::VMX_FILE_MANCANTE) {
        errore_archivi(2, 5, 1310);
        return false;
    }
    return true;
}

// Creates the year after the current one and copies into it units, people, suppliers, bank
// accounts and funds; the movement, due-date and estimate files start empty. The current year
// stays the chosen one. The question of gestione_successiva_apribile is not asked again here.
bool apri_gestione_successiva(const QString& descrizione, const QString& data_inizio,
                              const QString& data_fine) {
    if (verifica_periodo_gestione(descrizione, data_inizio, data_fine)) return false;
    Pointer pointer;
    QString ik, pk;
    apri_ges();
    VmxGet(h_ges, 0, 1, "1", ik, pk, rec_ges);
    errore_archivi(5, 5, 85);
    // Saved before the close, so that the decision rests on the reading alone.
    const bool ges_letta = stato_archivi == 0;
    chiudi_ges();
    if (!ges_letta) return false;
    const Gestione nuova = gestione_successiva(rec_ges, descrizione, data_inizio, data_fine);

    // The current counters are read without a lock from the counters file of
    // the choice when open, otherwise from one of our own.
    vmx::Handle h_pr_attuale = h_pr;
    if (!h_pr_attuale) {
        VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr_attuale, password_archivi);
        errore_archivi(2, 4, 10);
        if (stato_archivi) return false;
    }

    // The current files are opened, and the new year's database attached,
    // before the action: nothing can be attached inside it.
    apri_pp();
    apri_edi();
    apri_ff();
    apri_cc();
    apri_fon();
    // Each handle is tested because this also runs when some of the five files did not open.
    auto chiudi_attuali = [] {
        if (h_pp) chiudi_pp();
        if (h_edi) chiudi_edi();
        if (h_ff) chiudi_ff();
        if (h_cc) chiudi_cc();
        if (h_fon) chiudi_fon();
    };
    auto chiudi_tutti = [&] {
        chiudi_attuali();
        // Only a counters handle opened by this function is closed; the shared h_pr has to stay
        // open for the current choice.
        if (h_pr_attuale != h_pr) VmxClose(h_pr_attuale);
    };
    // The five files are the sources of the copies below, so one missing stops the work before
    // anything is created.
    if (!h_pp || !h_edi || !h_ff || !h_cc || !h_fon) {
        chiudi_tutti();
        return false;
    }
    // The files of a year share one database, so the name of "ges" is enough to attach it for all
    // of them.
    const std::string database = nome_file_nuova_gestione("ges").toStdString();
    stato_archivi = vmx::VmxPreparaDatabase(database);
    errore_archivi(1, 5, 663);
    if (stato_archivi) {
        chiudi_tutti();
        return false;
    }

    // Declared outside the block, so the result outlives the action, which must end before the
    // files are closed and the database released.
    bool fatto = false;
    {
        AzioneAtomica azione;
        auto crea = [](const FileGestione& f) {
            f.crea(nome_file_nuova_gestione(f.base));
            errore_archivi(1, f.archivio, f.posizione);
            return stato_archivi == 0;
        };
        // Writes the single record, under key "1", of a file just created. The write is skipped if
        // the opening failed, and the outcome is taken before the close.
        auto scrivi_unico = [](const QString& base, const auto& rec, std::int16_t archivio,
                               std::int16_t posizione) {
            vmx::Handle h = 0;
            VmxOpen(nome_file_nuova_gestione(base), 0, 3, h, password_archivi);
            if (base == "ges") errore_archivi(2, 5, 1310);
            if (stato_archivi == 0) VmxPut(h, "1", rec, 0);
            errore_archivi(4, archivio, posizione);
            const bool ok = stato_archivi == 0;
            VmxClose(h);
            return ok;
        };
        // Two lists because the cash record is written between them, as soon as "cas" exists.
        // Together with "ges" they make the sixteen files of a year; those of the condominium,
        // such as "tab", are not created again.
        const std::vector<FileGestione> prima = {{"edi", &crea_archivio<Unita>, 8, 667},
                                                 {"pp", &crea_archivio<Persona>, 7, 670},
                                                 {"ff", &crea_archivio<Fornitore>, 10, 671},
                                                 {"bp", &crea_archivio<RigaPreventivo>, 12, 672},
                                                 {"bs", &crea_archivio<BilancioStraordinario>, 13, 673},
                                                 {"mc", &crea_archivio<Movimento>, 27, 674},
                                                 {"sd", &crea_archivio<Scadenza>, 14, 675},
                                                 {"sf", &crea_archivio<ScadenzaFornitore>, 26, 676},
                                                 {"cc", &crea_archivio<ContoCorrente>, 15, 678},
                                                 {"mcc", &crea_archivio<MovimentoConto>, 16, 679},
                                                 {"cas", &crea_archivio<Cassa>, 17, 680}};
        const std::vector<FileGestione> dopo = {{"mca", &crea_archivio<MovimentoCassa>, 18, 682},
                                                {"fon", &crea_archivio<Fondo>, 19, 683},
                                                {"mfo", &crea_archivio<MovimentoFondo>, 20, 684},
                                                {"pr", &crea_archivio<Progressivo>, 4, 706}};
        // From here on ok only goes from true to false: each step is joined with &&, so after the
        // first failure no further file is created or written.
        bool ok = azione.iniziata() && crea({"ges", &crea_archivio<Gestione>, 5, 663}) &&
                  scrivi_unico("ges", nuova, 5, 780);
        for (const auto& f : prima)
            ok = ok && crea(f);
        ok = ok && scrivi_unico("cas", Cassa{}, 17, 681);
        for (const auto& f : dopo)
            ok = ok && crea(f);
        if (ok) {
            vmx::Handle h = 0;
            VmxOpen(nome_file_nuova_gestione("pr"), 0, 3, h, password_archivi);
            errore_archivi(2, 4, 707);
            // Reads the counters of the current year from the first handle and writes the starting
            // ones through the second: a current "conto" of 73 starts the new year at 173.
            ok = stato_archivi == 0 && scrivi_progressivi_nuova_gestione(h_pr_attuale, h);
            if (h) {
                VmxClose(h);
                errore_archivi(3, 4, 769);
            }
        }
        // The copies come last, when their target files exist. Each pairs an open current file
        // with the function that prepares its records for the new year, and a copy that fails
        // stops those after it.
        ok =
            ok && copia_archivio<Persona>(h_pp, nome_file_nuova_gestione("pp"), 7, 952, persona_successiva) &&
            copia_archivio<Unita>(h_edi, nome_file_nuova_gestione("edi"), 8, 1959, unita_successiva) &&
            copia_archivio<Fornitore>(h_ff, nome_file_nuova_gestione("ff"), 10, 1952, fornitore_successivo) &&
            copia_archivio<ContoCorrente>(h_cc, nome_file_nuova_gestione("cc"), 15, 1953, conto_successivo) &&
            copia_archivio<Fondo>(h_fon, nome_file_nuova_gestione("fon"), 19, 1954, fondo_successivo);
        // The action is concluded only if every step succeeded, and the year counts as created
        // only if concludi succeeds too.
        fatto = ok && azione.concludi();
    }
    chiudi_tutti();
    // After the action: a rolled-back year leaves no empty database behind.
    vmx::VmxRilasciaDatabase(database);
    return fatto;
}
