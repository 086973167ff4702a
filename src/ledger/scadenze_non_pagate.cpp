#include "scadenze_non_pagate.h"

#include <algorithm>
#include <tuple>

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "date.h"
#include "formato.h"
#include "riga_unita.h"
#include "stampa_report.h"
#include "utente.h"

void PagamentiScadenze::considera(const Scadenza& s) {
    if (s.tipo == TIPO_PAGAMENTO && s.avere > 0)
        pagati_.aggiungi(s.persona, s.riferimento, Valuta::da_double(s.avere));
}

Valuta PagamentiScadenze::importo_pagato_scadenza(const QString& persona, const QString& chiave) const {
    return pagati_.somma(persona, chiave);
}

Valuta residuo_scadenza(const Scadenza& s, const QString& chiave, const PagamentiScadenze& pagamenti) {
    return Valuta::da_double(s.dare) - pagamenti.importo_pagato_scadenza(s.persona, chiave);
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

ScadenzeNonPagate scadenze_non_pagate(const QString& dal, const QString& al) {
    ScadenzeNonPagate elenco;
    apri_sd();
    apri_edi();
    apri_pp();
    // One pass in key order, the file's own order (through the date index every
    // record is a seek): the candidates, with their names looked up while the
    // pass still reads, and every payment, which may come after its due. Their
    // units after it: many are read in one pass of their own.
    struct Candidata {
        Scadenza s;
        QString chiave;
        QString nominativo;
        const Unita* unita = nullptr;
    };
    std::vector<Candidata> candidate;
    PagamentiScadenze pagamenti;
    UnitaLette unita;
    QHash<QString, QString> nomi;
    // Only what the rows, the payments and the choice of dues read.
    static const std::uint64_t campi = records::campi_scelti<Scadenza>(
        {"data", "persona", "unita", "descrizione", "tipo", "dare", "avere", "saldata", "riferimento"});
    scorri_scadenzario(h_sd, 0, [&](const Scadenza& s, const QString& chiave) {
        pagamenti.considera(s);
        if (!(s.data >= dal && s.data <= al && s.tipo <= 8 && s.dare != 0 && s.saldata == 0)) return true;
        auto nome = nomi.constFind(s.persona);
        if (nome == nomi.constEnd()) {
            Persona p;
            nome = nomi.insert(s.persona,
                               VmxGetEsatto(h_pp, 0, s.persona, p) == vmx::VMX_OK ? p.nominativo : QString());
        }
        candidate.push_back({s, chiave, *nome});
        return true;
    }, campi);
    if (candidate.size() > unita_da_leggere_insieme) unita.leggi_tutte();
    for (Candidata& c : candidate)
        c.unita = unita.unita(c.s.unita);
    // The date index's order: its eight characters, then the key. Sorted as
    // numbers packed from those characters, the candidates themselves not moved.
    struct Ordine {
        quint64 alta, bassa;
        qsizetype lunghezza;
        std::size_t candidata;
    };
    std::vector<Ordine> ordine;
    ordine.reserve(candidate.size());
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        const QStringView d = QStringView(candidate[i].s.data).left(8);
        quint64 parti[2] = {0, 0};
        for (qsizetype k = 0; k < d.size(); ++k)
            parti[k / 4] |= quint64(d[k].unicode()) << (16 * (3 - k % 4));
        ordine.push_back({parti[0], parti[1], d.size(), i});
    }
    std::stable_sort(ordine.begin(), ordine.end(), [](const Ordine& a, const Ordine& b) {
        return std::tie(a.alta, a.bassa, a.lunghezza) < std::tie(b.alta, b.bassa, b.lunghezza);
    });
    elenco.righe.reserve(candidate.size());
    QString data_letta, data_mostrata;
    for (const Ordine& o : ordine) {
        const Candidata& c = candidate[o.candidata];
        const Scadenza& s = c.s;
        const Valuta residuo = residuo_scadenza(s, c.chiave, pagamenti);
        if (residuo == Valuta()) continue;
        RigaScadenzaNonPagata r;
        // Rows of one day share its text.
        if (s.data != data_letta) {
            data_letta = s.data;
            data_mostrata = aaaammgg_in_data(s.data);
        }
        r.data = data_mostrata;
        r.nominativo = c.nominativo;
        r.residuo = residuo;
        r.descrizione = s.descrizione;
        if (const Unita* u = c.unita) {
            r.unita_trovata = true;
            r.unita = u->descrizione;
            r.scala = u->scala;
            r.piano = u->piano;
            r.interno = u->interno;
            if (rec_condo.supercondominio == 1) r.edificio = nome_edificio(*u);
        }
        elenco.totale += residuo;
        elenco.righe.push_back(std::move(r));
    }
    stato_archivi = vmx::VMX_OK;
    chiudi_pp();
    chiudi_edi();
    chiudi_sd();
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
