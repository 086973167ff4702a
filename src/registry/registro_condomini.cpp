/*
 * Lists, finds, checks and rewrites the condominium records held in the registry. The look-ups
 * fill local records, while salva_condominio works on the shared rec_condo and its write copy
 * rec_condo_w: it verifies the typed data, refuses a name already taken, normalizes the buildings,
 * writes the record and reloads it. Building rows are numbered from 1 throughout, row 0 being kept
 * blank. codice_condominio must already name the condominium being saved.
 */
#include "registro_condomini.h"

#include <QFile>

#include "controlli_ingresso.h"
#include "utente.h"

namespace {

// Zero-padded, 7 giving "007", because leggi_condominio refuses a code that is not three
// characters long.
QString chiave_slot(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
}

bool file_presenti(const QString& codice) {
    // Either the condominium's own database or that of its year 01 is enough to make the slot
    // count as occupied.
    return database_presente(cartella_dati + codice + ".ISD") ||
           database_presente(cartella_dati + codice + "01.ISD");
}

// Reads every slot in key order and gives the first that `libero` accepts.
template <class F> QString primo_slot(F libero) {
    for (int n = 1; n <= 999; ++n) {
        Condominio r;
        if (!leggi_condominio(chiave_slot(n), r)) continue;
        // The disk is probed only for slots the test accepts; a slot that cannot be read is never
        // offered.
        if (libero(r) && !file_presenti(chiave_slot(n))) return chiave_slot(n);
    }
    return {};
}

} // namespace

std::vector<VoceCondominio> elenca_condomini() {
    std::vector<VoceCondominio> v;
    QString ik, pk;
    Condominio r;
    while (VmxGet(h_condo, 1, 2, QString(), ik, pk, r) == vmx::VMX_OK) {
        // The code comes from pk, the primary key given back while the walk follows the name
        // index.
        if (!r.descrizione.isEmpty()) v.push_back({pk, r.descrizione});
    }
    return v;
}

bool leggi_condominio(const QString& codice, Condominio& rec) {
    if (codice.size() != 3) return false;
    return VmxGetEsatto(h_condo, 0, codice, rec) == vmx::VMX_OK;
}

bool descrizione_registrata(const QString& descrizione, const QString& escluso) {
    const QString cercata = descrizione.trimmed();
    // A blank name never counts as taken; verifica_condominio is what refuses it.
    if (cercata.isEmpty()) return false;
    for (const auto& c : elenca_condomini())
        if (c.codice != escluso && c.descrizione.trimmed().compare(cercata, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString trova_slot_libero() {
    QString s = primo_slot([](const Condominio& r) { return r.usato == 0; });
    // The second pass starts again from slot 1 and runs only when the first found nothing, so
    // released slots are reused last.
    if (s.isEmpty()) s = primo_slot([](const Condominio& r) { return r.attivo == 0; });
    return s;
}

void imposta_edifici_semplice(Condominio& rec, int unita) {
    rec.supercondominio = 0;
    rec.numero_edifici = 1;
    // Every row is cleared first, so that buildings of an earlier supercondominium do not survive
    // in the record.
    for (std::size_t i = 0; i < rec.nomi_edifici.size(); ++i) {
        rec.nomi_edifici[i].clear();
        rec.unita_per_edificio[i] = 0;
    }
    rec.nomi_edifici[1] = "Edificio unico";
    rec.unita_per_edificio[1] = std::int16_t(unita);
}

void imposta_edifici_super(Condominio& rec, const std::vector<std::pair<QString, int>>& edifici) {
    rec.supercondominio = 1;
    rec.numero_edifici = std::int16_t(edifici.size());
    for (std::size_t i = 0; i < rec.nomi_edifici.size(); ++i) {
        rec.nomi_edifici[i].clear();
        rec.unita_per_edificio[i] = 0;
    }
    // Building 0 of the list goes to row 1; the second condition stops the copy at the end of the
    // array.
    for (std::size_t i = 0; i < edifici.size() && i + 1 < rec.nomi_edifici.size(); ++i) {
        rec.nomi_edifici[i + 1] = edifici[i].first;
        rec.unita_per_edificio[i + 1] = std::int16_t(edifici[i].second);
    }
}

void normalizza_edifici(const Condominio& dati, Condominio& rec) {
    if (dati.supercondominio == 0) {
        // The count is passed by value and, below, the rows are copied out before `rec` is
        // touched, so `dati` and `rec` may be the same record.
        imposta_edifici_semplice(rec, dati.unita_per_edificio[1]);
        return;
    }
    std::vector<std::pair<QString, int>> edifici;
    // numero_edifici is used as an index limit here, so it must have passed verifica_condominio,
    // which holds it to 2..99.
    for (int i = 1; i <= dati.numero_edifici; ++i)
        edifici.emplace_back(dati.nomi_edifici[std::size_t(i)], dati.unita_per_edificio[std::size_t(i)]);
    imposta_edifici_super(rec, edifici);
}

std::optional<RifiutoCondominio> verifica_condominio(const Condominio& dati) {
    auto rifiuta = [](CampoCondominio campo, bool suono, const QString& testo) {
        if (suono) beep();
        messaggio(testo, 48, QString());
        return std::optional<RifiutoCondominio>(RifiutoCondominio{campo, testo});
    };
    // A missing name brings its page forward and leaves the focus where it was.
    if (dati.descrizione.trimmed().isEmpty())
        return rifiuta(CampoCondominio::Generalita, true, "Non è stata inserita la descrizione");
    if (!testi_ammessi(dati)) return rifiuta(CampoCondominio::Descrizione, true, TESTO_NON_VALIDO);
    if (dati.supercondominio == 0) {
        const int unita = dati.unita_per_edificio[1];
        if (unita < 1 || unita > 999)
            return rifiuta(CampoCondominio::Numero, false,
                           "Non è stato inserito il numero delle unità immobiliari");
        return std::nullopt;
    }
    const int n = dati.numero_edifici;
    // This has to come before the row loops, which index the building arrays up to n.
    if (n < 1 || n > 99)
        return rifiuta(CampoCondominio::Numero, false, "Non è stato inserito il numero degli edifici");
    if (n == 1)
        return rifiuta(CampoCondominio::Generalita, false,
                       "Un supercondominio con un solo edificio deve essere considerato come un condominio "
                       "semplice ");
    // Each test runs over every row before the next one starts.
    for (int i = 1; i <= n; ++i)
        if (dati.nomi_edifici[std::size_t(i)].trimmed().isEmpty())
            return rifiuta(CampoCondominio::Edifici, true,
                           "Non è stata inserita la descrizione di tutti gli edifici ");
    for (int i = 1; i <= n; ++i)
        if (dati.nomi_edifici[std::size_t(i)].size() > 15)
            return rifiuta(CampoCondominio::Edifici, true,
                           "La descrizione degli edifici deve essere di massimo 15 caratteri ");
    for (int i = 1; i <= n; ++i) {
        const int unita = dati.unita_per_edificio[std::size_t(i)];
        if (unita < 1 || unita > 999)
            return rifiuta(CampoCondominio::Edifici, true,
                           "Non è stato inserito il numero delle unità immobiliari di tutti gli edifici ");
    }
    return std::nullopt;
}

EsitoSalvataggio salva_condominio(const Condominio& dati) {
    if (verifica_condominio(dati)) return EsitoSalvataggio::Rifiutato;
    // Two condominiums under one name could no longer be told apart.
    if (descrizione_registrata(dati.descrizione, codice_condominio)) {
        beep();
        messaggio("Descrizione già registrata", 48, "Errore");
        return EsitoSalvataggio::Rifiutato;
    }
    Condominio edifici;
    normalizza_edifici(dati, edifici);
    // The copy must precede the assignments: fields not assigned below, the password among them,
    // are written as it leaves them.
    copia_rec_condo();
    rec_condo_w.descrizione = dati.descrizione.trimmed();
    rec_condo_w.indirizzo = dati.indirizzo;
    rec_condo_w.citta = dati.citta;
    rec_condo_w.provincia = dati.provincia;
    rec_condo_w.cap = dati.cap;
    rec_condo_w.codice_fiscale = dati.codice_fiscale;
    rec_condo_w.supercondominio = edifici.supercondominio;
    rec_condo_w.numero_edifici = edifici.numero_edifici;
    for (std::size_t i = 1; i < rec_condo_w.nomi_edifici.size(); ++i) {
        rec_condo_w.nomi_edifici[i] = edifici.nomi_edifici[i];
        rec_condo_w.unita_per_edificio[i] = edifici.unita_per_edificio[i];
    }
    // With both flags set, neither pass of trova_slot_libero can offer this slot.
    rec_condo_w.usato = 1;
    rec_condo_w.attivo = 1;
    VmxPut(h_condo, codice_condominio, rec_condo_w, 2);
    errore_archivi(4, 3, 772);
    // Noted before the record is read back, so the result speaks of the write alone.
    const bool scritto = stato_archivi == 0;
    Condominio letto;
    // Read into a record apart, so a failed read leaves rec_condo as it was; after a failed write,
    // rec_condo still shows what is stored and not what was typed.
    if (leggi_condominio(codice_condominio, letto)) rec_condo = letto;
    return scritto ? EsitoSalvataggio::Salvato : EsitoSalvataggio::NonScritto;
}

QString testo_stato(const QString& descrizione_gestione) {
    // The name comes from rec_condo, so a renamed condominium shows its new name only once
    // salva_condominio has reloaded it.
    return rec_condo.descrizione + " - " + descrizione_gestione;
}
