#include "scadenze_non_pagate.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <unordered_map>

#include <QHash>

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "date.h"
#include "formato.h"
#include "nomi_persone.h"
#include "riga_unita.h"
#include "stampa_report.h"
#include "utente.h"

void PagamentiScadenze::considera(const Scadenza& s) {
    if (s.tipo == TIPO_PAGAMENTO && s.avere > 0)
        pagati_.aggiungi(s.persona, s.riferimento, Valuta::da_double(s.avere));
}

void PagamentiScadenze::considera(std::int16_t tipo, double avere, std::string_view persona,
                                  std::string_view riferimento) {
    if (tipo == TIPO_PAGAMENTO && avere > 0) pagati_.aggiungi(persona, riferimento, Valuta::da_double(avere));
}

Valuta PagamentiScadenze::importo_pagato_scadenza(const QString& persona, const QString& chiave) const {
    return pagati_.somma(persona, chiave);
}

Valuta PagamentiScadenze::importo_pagato_scadenza(std::string_view persona, std::string_view chiave) const {
    return pagati_.somma(persona, chiave);
}

Valuta residuo_scadenza(double dare, std::string_view persona, std::string_view chiave,
                        const PagamentiScadenze& pagamenti) {
    return Valuta::da_double(dare) - pagamenti.importo_pagato_scadenza(persona, chiave);
}

QStringList intestazioni_scadenze() {
    QStringList t{"Data", "Nominativo", "Importo", "Descrizione", "Unità", "Scala", "Piano", "Interno"};
    if (rec_condo.supercondominio == 1) t << "Edificio";
    return t;
}

QString formato_residuo() {
    return formato_valuta("###,###,###", "###,##0.00");
}

QString formato_totale_scadenze() {
    return formato_valuta("###,###,##0", "###,##0.00");
}

namespace {
// The fields of a ledger entry the list reads, by their place in its field list.
struct CampiLetti {
    int data = records::posizione_campo<Scadenza>("data");
    int persona = records::posizione_campo<Scadenza>("persona");
    int unita = records::posizione_campo<Scadenza>("unita");
    int descrizione = records::posizione_campo<Scadenza>("descrizione");
    int tipo = records::posizione_campo<Scadenza>("tipo");
    int dare = records::posizione_campo<Scadenza>("dare");
    int avere = records::posizione_campo<Scadenza>("avere");
    int saldata = records::posizione_campo<Scadenza>("saldata");
    int riferimento = records::posizione_campo<Scadenza>("riferimento");
    std::uint64_t maschera = 0;
    CampiLetti() {
        for (int p : {data, persona, unita, descrizione, tipo, dare, avere, saldata, riferimento})
            maschera |= std::uint64_t(1) << p;
    }
};

// The entry's fields in place, its whole walk made one piece of code: the
// pass reads tens of thousands of entries, and a call for each of their
// fields was most of its cost.
[[gnu::flatten]] bool leggi_campi(std::string_view r, std::uint64_t maschera,
                                  std::array<records::CampoGrezzo, 23>& f) {
    return records::campi_grezzi<Scadenza>(r, maschera, f);
}

QString testo(std::string_view t) {
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// Texts that many dues share (their units, the kinds of due) made once each:
// one text in memory for all of them, and no text made twice. Each has a
// number, in the order first met.
class TestiComuni {
public:
    std::uint32_t numero(std::string_view t) {
        // Entries next to each other often share theirs (the kind of due).
        if (ultimo_ && ultimo_->first == t) return ultimo_->second;
        auto it = numeri_.find(t);
        if (it == numeri_.end()) {
            it = numeri_.emplace(std::string(t), std::uint32_t(testi_.size())).first;
            testi_.push_back(::testo(t));
        }
        ultimo_ = &*it;
        return it->second;
    }
    const QString& testo(std::uint32_t n) const { return testi_[n]; }
    std::size_t quanti() const { return testi_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> numeri_;
    std::vector<QString> testi_;
    // Elements of the map stay where they are as it grows.
    const std::pair<const std::string, std::uint32_t>* ultimo_ = nullptr;
};

// A due of the period, as the pass finds it.
struct Candidata {
    std::string chiave, persona, data;
    std::uint32_t unita_chiave = 0, descrizione = 0; // numbers in their TestiComuni
    double dare = 0;
    std::uint32_t persona_letta = 0; // its person's place among dai_nomi's names
};

// The candidates' names: many persons are read in one pass over "pp" open,
// alongside the candidates sorted by person (both in code order); a few, or
// those a pass cut short did not reach, a lookup each. A person without a
// readable record has no name. The names by the persons' places, each
// candidate given its person's.
std::vector<QString> dai_nomi(std::vector<Candidata>& candidate) {
    std::vector<std::size_t> per_persona(candidate.size());
    std::iota(per_persona.begin(), per_persona.end(), std::size_t(0));
    // Codes of up to eight characters (all that the program makes) are sorted
    // as numbers packed from their bytes: tens of thousands of dues compared
    // as texts took long.
    const bool corti = std::all_of(candidate.begin(), candidate.end(), [](const Candidata& k) { return k.persona.size() <= 8; });
    if (corti) {
        struct Chiave {
            quint64 codice;
            std::size_t lunghezza, candidata;
        };
        std::vector<Chiave> chiavi;
        chiavi.reserve(candidate.size());
        for (std::size_t i = 0; i < candidate.size(); ++i) {
            quint64 k = 0;
            const std::string& c = candidate[i].persona;
            for (std::size_t j = 0; j < c.size(); ++j)
                k |= quint64(static_cast<unsigned char>(c[j])) << (8 * (7 - j));
            chiavi.push_back({k, c.size(), i});
        }
        std::sort(chiavi.begin(), chiavi.end(), [](const Chiave& x, const Chiave& y) {
            return std::tie(x.codice, x.lunghezza) < std::tie(y.codice, y.lunghezza);
        });
        for (std::size_t i = 0; i < chiavi.size(); ++i)
            per_persona[i] = chiavi[i].candidata;
    } else {
        std::sort(per_persona.begin(), per_persona.end(),
                  [&](std::size_t x, std::size_t y) { return candidate[x].persona < candidate[y].persona; });
    }
    // Each person's run of candidates, [inizio, fine) in per_persona.
    std::vector<std::pair<std::size_t, std::size_t>> persone;
    for (std::size_t i = 0; i < per_persona.size(); ++i)
        if (i == 0 || candidate[per_persona[i]].persona != candidate[per_persona[i - 1]].persona)
            persone.push_back({i, i + 1});
        else
            persone.back().second = i + 1;
    for (std::size_t p = 0; p < persone.size(); ++p)
        for (std::size_t i = persone[p].first; i < persone[p].second; ++i)
            candidate[per_persona[i]].persona_letta = std::uint32_t(p);
    std::vector<QString> nomi(persone.size());
    const auto codice = [&](std::size_t p) -> const std::string& {
        return candidate[per_persona[persone[p].first]].persona;
    };
    const auto nomina = [&](std::size_t p, const QString& nome) { nomi[p] = nome; };
    std::size_t p = 0;
    if (persone.size() > persone_da_leggere_insieme) {
        const std::int16_t fine =
            scorri_nomi_persone(h_pp, [&](const std::string& letto, const std::string_view* nome, const vmx::Record&) {
                while (p < persone.size() && codice(p) < letto)
                    ++p;
                if (p == persone.size()) return false;
                if (codice(p) == letto) {
                    if (nome) nomina(p, testo(*nome));
                    ++p;
                }
                return true;
            });
        // The whole file read: the persons left have no record.
        if (fine == vmx::VMX_OK || fine == vmx::VMX_NON_TROVATO) return nomi;
    }
    for (; p < persone.size(); ++p) {
        Persona letta;
        if (VmxGetEsatto(h_pp, 0, testo(codice(p)), letta) == vmx::VMX_OK) nomina(p, letta.nominativo);
    }
    return nomi;
}

} // namespace

RigaScadenzaNonPagata TestiScadenzeNonPagate::riga(std::size_t i) const {
    const Riga& r = righe[i];
    RigaScadenzaNonPagata x;
    x.data = date[r.data];
    x.nominativo = nominativi[r.nominativo];
    x.residuo = r.residuo;
    x.descrizione = descrizioni[r.descrizione];
    if (const Unita* u = unita_della_riga(i)) {
        x.unita_trovata = true;
        x.unita = u->unita;
        x.scala = u->scala;
        x.piano = u->piano;
        x.interno = u->interno;
        x.edificio = u->edificio;
    }
    return x;
}

const TestiScadenzeNonPagate::Unita* TestiScadenzeNonPagate::unita_della_riga(std::size_t i) const {
    const std::int32_t u = unita_di_chiave[righe[i].chiave_unita];
    return u >= 0 ? &unita[std::size_t(u)] : nullptr;
}

void TestiScadenzeNonPagate::leggi_unita(std::size_t da, std::size_t a) {
    std::vector<std::uint32_t> chiavi;
    for (std::size_t i = da; i <= a && i < righe.size(); ++i) {
        const std::uint32_t k = righe[i].chiave_unita;
        if (unita_di_chiave[k] != da_leggere) continue;
        unita_di_chiave[k] = -1;
        chiavi.push_back(k);
    }
    if (chiavi.empty() || nome_file_gestione("edi") != file_unita) return;
    const auto comune = [&](const QString& t) -> QString {
        // A copy, not a reference: the next insertion may move the table's texts.
        auto it = testi_uguali.constFind(t);
        if (it == testi_uguali.constEnd()) it = testi_uguali.insert(t, t);
        return *it;
    };
    apri_edi();
    UnitaLette lette;
    if (chiavi.size() > unita_da_leggere_insieme) lette.leggi_tutte();
    for (const std::uint32_t k : chiavi) {
        const TestaUnita* u = lette.unita(chiavi_unita[k]);
        if (!u) continue;
        Unita m{comune(u->descrizione), comune(u->scala), comune(u->piano), comune(u->interno), QString()};
        if (rec_condo.supercondominio == 1) m.edificio = comune(nome_edificio(*u));
        unita_di_chiave[k] = std::int32_t(unita.size());
        unita.push_back(std::move(m));
    }
    stato_archivi = vmx::VMX_OK;
    chiudi_edi();
}

ScadenzeNonPagate scadenze_non_pagate(const QString& dal, const QString& al) {
    const TestiScadenzeNonPagate testi = testi_scadenze_non_pagate(dal, al);
    ScadenzeNonPagate elenco;
    elenco.totale = testi.totale;
    elenco.righe.reserve(testi.righe.size());
    for (std::size_t i = 0; i < testi.righe.size(); ++i)
        elenco.righe.push_back(testi.riga(i));
    return elenco;
}

TestiScadenzeNonPagate testi_scadenze_non_pagate(const QString& dal, const QString& al, bool con_unita) {
    TestiScadenzeNonPagate elenco;
    elenco.file_unita = nome_file_gestione("edi");
    apri_sd();
    apri_pp();
    // One pass in key order, the file's own order (through the date index every
    // record is a seek): the candidates and every payment, which may come after
    // its due. The entries are read in place: only the candidates' fields are
    // made texts. Their names and units after it: many are read in one pass
    // of their own.
    std::vector<Candidata> candidate;
    PagamentiScadenze pagamenti;
    static const CampiLetti c;
    // A place for each of the entry's 23 fields.
    std::array<records::CampoGrezzo, 23> f{};
    const std::string da = dal.toStdString(), a = al.toStdString();
    TestiComuni unita_comuni, descrizioni_comuni;
    scorri_scadenzario_in_posto(h_sd, 0, [&](std::string_view r, const std::string& chiave) {
        // An entry that does not match the file's layout is passed over, reported.
        if (!leggi_campi(r, c.maschera, f)) return false;
        const auto tipo = std::int16_t(f[c.tipo].numero);
        const std::string_view data = f[c.data].testo, persona = f[c.persona].testo;
        pagamenti.considera(tipo, f[c.avere].numero, persona, f[c.riferimento].testo);
        if (data >= da && data <= a && tipo <= 8 && f[c.dare].numero != 0 && f[c.saldata].numero == 0)
            candidate.push_back({chiave, std::string(persona), std::string(data),
                                 unita_comuni.numero(f[c.unita].testo),
                                 descrizioni_comuni.numero(f[c.descrizione].testo), f[c.dare].numero});
        return true;
    });
    const std::vector<QString> nomi = dai_nomi(candidate);
    const std::vector<std::size_t> ordine = in_ordine_di_data(
        candidate.size(), [&](std::size_t i) { return std::string_view(candidate[i].data); });
    elenco.righe.reserve(candidate.size());
    // Each text's place in the list's tables, once a row shows it (-1 before).
    std::vector<std::int32_t> nome_mostrato(nomi.size(), -1), descrizione_mostrata(descrizioni_comuni.quanti(), -1),
        chiave_mostrata(unita_comuni.quanti(), -1);
    const auto posto = [](std::int32_t& n, std::vector<QString>& tabella, const QString& t) {
        if (n < 0) {
            n = std::int32_t(tabella.size());
            tabella.push_back(t);
        }
        return std::uint32_t(n);
    };
    std::string data_letta;
    for (const std::size_t i : ordine) {
        const Candidata& k = candidate[i];
        const Valuta residuo = residuo_scadenza(k.dare, k.persona, k.chiave, pagamenti);
        if (residuo == Valuta()) continue;
        TestiScadenzeNonPagate::Riga r;
        r.residuo = residuo;
        // Rows come in date order: rows of one day share its text.
        if (elenco.date.empty() || k.data != data_letta) {
            data_letta = k.data;
            elenco.date.push_back(aaaammgg_in_data(testo(k.data)));
        }
        r.data = std::uint32_t(elenco.date.size() - 1);
        r.nominativo = posto(nome_mostrato[k.persona_letta], elenco.nominativi, nomi[k.persona_letta]);
        r.descrizione = posto(descrizione_mostrata[k.descrizione], elenco.descrizioni,
                              descrizioni_comuni.testo(k.descrizione));
        r.chiave_unita =
            posto(chiave_mostrata[k.unita_chiave], elenco.chiavi_unita, unita_comuni.testo(k.unita_chiave));
        elenco.totale += residuo;
        elenco.righe.push_back(r);
    }
    elenco.unita_di_chiave.assign(elenco.chiavi_unita.size(), TestiScadenzeNonPagate::da_leggere);
    stato_archivi = vmx::VMX_OK;
    chiudi_pp();
    chiudi_sd();
    if (con_unita && !elenco.righe.empty()) elenco.leggi_unita(0, elenco.righe.size() - 1);
    return elenco;
}

namespace scadenze_non_pagate_cpp {

// The line of the single-day print; the period print puts the date in front.
QString riga_giorno(const RigaScadenzaNonPagata& r) {
    QString riga = riempi(r.nominativo, 31);
    if (r.unita_trovata)
        riga += riempi(r.scala, 6) + ' ' + riempi(r.piano, 6) + ' ' + riempi(r.interno, 9);
    else
        riga += QString(23, QLatin1Char(' '));
    accoda_a_destra(riga, formatta(r.residuo, formato_residuo()), 11);
    return riga;
}

void scrivi_intestazione(VSPrinter& p, const QString& titolo, const QString& colonne) {
    p.scrivi(rec_condo.descrizione);
    p.scrivi(rec_condo.indirizzo);
    p.scrivi(rec_condo.citta);
    p.scrivi(QString());
    p.scrivi(QString(20, QLatin1Char(' ')) + titolo);
    p.scrivi(QString());
    p.scrivi(colonne);
}

const QString titolo_periodo = QStringLiteral("    ELENCO SCADENZE CONDOMINI");
const QString colonne_periodo =
    QStringLiteral("Data       Nominativo                     Scala  Piano  Interno      Importo");
const QString colonne_giorno =
    QStringLiteral("Nominativo                     Scala  Piano  Interno      Importo");

bool stampa_righe(const QStringList& righe, const QString& titolo, const QString& colonne, Valuta totale,
                  bool anteprima) {
    VSPrinter& p = inizia_stampa(anteprima);
    adatta_dimensione_a_righe(p,
                              QStringList(righe)
                                  << rec_condo.descrizione << rec_condo.indirizzo << rec_condo.citta
                                  << QString(20, QLatin1Char(' ')) + titolo << colonne,
                              righe_pagina_report());
    scrivi_intestazione(p, titolo, colonne);
    int contatore = 7;
    for (const QString& r : righe)
        if (scrivi_riga_contata(p, r, contatore, 7)) scrivi_intestazione(p, titolo_periodo, colonne);
    p.scrivi(QString());
    p.scrivi("Totale: " + formatta(totale.assoluto(), formato_totale_scadenze()));
    return concludi_stampa(anteprima);
}

} // namespace scadenze_non_pagate_cpp

using namespace scadenze_non_pagate_cpp;

bool stampa_scadenze_periodo(const QString& dal, const QString& al, bool anteprima) {
    utente().clessidra(true);
    const ScadenzeNonPagate elenco = scadenze_non_pagate(dal, al);
    QStringList righe;
    for (const auto& r : elenco.righe)
        righe << r.data + ' ' + riga_giorno(r);
    utente().clessidra(false);
    return stampa_righe(righe, titolo_periodo, colonne_periodo, elenco.totale, anteprima);
}

bool stampa_scadenze_giorno(const QString& giorno, bool anteprima) {
    utente().clessidra(true);
    const QString data = data_in_aaaammgg(giorno);
    const ScadenzeNonPagate elenco = scadenze_non_pagate(data, data);
    QStringList righe;
    for (const auto& r : elenco.righe)
        righe << riga_giorno(r);
    // As a sorted list box keeps them: by the whole line, letter case aside.
    std::stable_sort(righe.begin(), righe.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    utente().clessidra(false);
    return stampa_righe(righe, "ELENCO SCADENZE CONDOMINI DEL " + giorno, colonne_giorno, elenco.totale,
                        anteprima);
}

void scrivi_foglio_scadenze(F1Book& b, const ScadenzeNonPagate& elenco) {
    const bool super = rec_condo.supercondominio == 1;
    b.imposta_testo(1, 1, "Scadenze non pagate");
    const QStringList intestazioni = intestazioni_scadenze();
    for (int c = 0; c < intestazioni.size(); ++c)
        b.imposta_testo(3, c + 1, intestazioni[c]);
    FontCella font;
    font.nome = "ARIAL";
    font.dimensione = 10;
    font.grassetto = true;
    b.imposta_font({1, 1, 3, 9}, font);
    b.imposta_allineamento({3, 3, 3, 3}, ALLINEA_DESTRA, false, ALLINEA_MEZZO);
    int r = 3;
    for (const auto& riga : elenco.righe) {
        ++r;
        b.imposta_testo(r, 1, riga.data);
        b.imposta_testo(r, 2, riga.nominativo);
        b.imposta_numero(r, 3, riga.residuo.in_double());
        b.imposta_testo(r, 4, riga.descrizione);
        if (riga.unita_trovata) {
            b.imposta_testo(r, 5, riga.unita);
            b.imposta_testo(r, 6, riga.scala);
            b.imposta_testo(r, 7, riga.piano);
            b.imposta_testo(r, 8, riga.interno);
            if (super) b.imposta_testo(r, 9, riga.edificio);
        }
    }
    const int totale = r + 1;
    b.imposta_numero(totale, 3, elenco.totale.in_double());
    b.imposta_bordi({totale, 3, totale, 3}, -1, -1, -1, 1, -1);
    b.imposta_formato({1, 1, totale + 1, 9}, formato_valuta("#.##0", "#.##0,00"));
    b.adatta_colonne({2, 1, totale, 9});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

bool carica_foglio_scadenze(const QString& dal, const QString& al) {
    utente().clessidra(true);
    F1Book* b = inizia_foglio_report();
    if (!b) {
        utente().clessidra(false);
        return false;
    }
    scrivi_foglio_scadenze(*b, scadenze_non_pagate(dal, al));
    concludi_foglio_report();
    utente().clessidra(false);
    return true;
}
