#include "stampa_preventivo.h"

#include <cmath>

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "date.h"
#include "formato.h"
#include "ordinades.h"
#include "righe_preventivo.h"
#include "stampa_report.h"
#include "utente.h"

namespace stampa_preventivo_cpp {
enum class OrdineStampa { Categoria, Tabella };

std::optional<std::vector<RigaStampaPreventivo>> carica_stampa(OrdineStampa ordine) {
    apri_bp();
    const std::vector<RigaPreventivo> righe = leggi_righe_preventivo(h_bp, MASSIMO_RIGHE_PREVENTIVO);
    chiudi_bp();
    stato_archivi = 0;
    if (righe.empty()) {
        beep();
        messaggio("Nessun bilancio preventivo registrato", 48, QString());
        return std::nullopt;
    }
    std::vector<RigaStampaPreventivo> v;
    apri_spe();
    apri_tab();
    for (const RigaPreventivo& r : righe) {
        RigaStampaPreventivo s;
        s.descrizione = r.descrizione;
        s.importo = r.importo;
        s.voce = r.voce;
        if (VmxGetEsatto(h_spe, 0, r.voce, rec_spe) != vmx::VMX_OK) {
            // Listed with blank category and table: no other item's data stands for it.
            beep();
            messaggio("La spesa " + r.voce + " non risulta più registrata", 48, "Errore");
            v.push_back(s);
            continue;
        }
        s.categoria = rec_spe.categoria;
        // An item without a table (0) names none: "000" is no table's key.
        const QString chiave = QStringLiteral("%1").arg(rec_spe.tabella, 3, 10, QChar('0'));
        if (VmxGetEsatto(h_tab, 0, chiave, rec_tab) == vmx::VMX_OK) {
            s.tabella = rec_tab.descrizione;
        } else {
            beep();
            messaggio("Una tabella non risulta più registrata", 48, "Errore");
        }
        v.push_back(s);
    }
    chiudi_tab();
    chiudi_spe();
    stato_archivi = 0;
    if (ordine == OrdineStampa::Categoria)
        ordinades(v, [](const RigaStampaPreventivo& r) {
            return QStringList{r.categoria, r.voce, r.descrizione};
        });
    else
        ordinades(v, [](const RigaStampaPreventivo& r) { return QStringList{r.tabella, r.descrizione}; });
    return v;
}

const RigaStampaPreventivo riga_vuota{};

// The row before and after k; the rows before the first and after the last are empty.
const RigaStampaPreventivo& riga_precedente(const std::vector<RigaStampaPreventivo>& v, std::size_t k) {
    return k == 0 ? riga_vuota : v[k - 1];
}
const RigaStampaPreventivo& riga_seguente(const std::vector<RigaStampaPreventivo>& v, std::size_t k) {
    return k + 1 < v.size() ? v[k + 1] : riga_vuota;
}

QString spazi(int n) {
    return QString(std::max(0, n), QChar(' '));
}

// A line of blanks with an amount in columns inizio+1 .. inizio+12.
QString riga_importo(int inizio, double importo) {
    QString r = spazi(inizio);
    accoda_a_destra(r, testo_importo_stampa(importo), 12);
    return r;
}

class Pagine {
public:
    Pagine(VSPrinter& s, const QString& intestazione)
        : s_(s), intestazione_(riga_intestazione_preventivo(intestazione)) {
        testata(true);
    }
    void grassetto(const QString& testo) {
        s_.imposta_grassetto(true);
        s_.scrivi(testo);
        s_.imposta_grassetto(false);
    }
    void riga(const QString& testo, int conta) {
        s_.scrivi(testo);
        contatore_ += conta;
    }
    void riga(const QString& testo) { s_.scrivi(testo); }
    // The count of the body lines against righe_stampa, after each row.
    void controlla() {
        if (contatore_ <= righe_stampa) return;
        s_.nuova_pagina();
        testata(false);
    }

private:
    void testata(bool grassetto_intestazione) {
        s_.scrivi(rec_condo.descrizione);
        s_.scrivi(rec_condo.indirizzo);
        s_.scrivi(rec_condo.citta);
        s_.scrivi(QString());
        s_.imposta_grassetto(grassetto_intestazione);
        s_.scrivi(intestazione_);
        s_.imposta_grassetto(false);
        s_.scrivi(QString());
        contatore_ = 7;
    }

    VSPrinter& s_;
    QString intestazione_;
    int contatore_ = 7;
};

void titolo_foglio(F1Book& f, const QString& intestazione) {
    f.imposta_testo(1, 1, rec_condo.descrizione + "   " + intestazione);
}

void chiudi_foglio_preventivo(F1Book& f, int r, int colonne_totale) {
    f.imposta_font({r, 1, r, colonne_totale}, font_titolo_foglio());
    f.imposta_font({1, 1, 1, 1}, font_titolo_foglio());
    f.imposta_formato({1, 1, r + 1, 4}, formato_foglio_preventivo());
    f.adatta_colonne({2, 1, r, 3});
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}

void bordo_alto(F1Book& f, int r, int c) {
    f.imposta_bordi({r, c, r, c}, -1, -1, -1, 2, -1);
}
} // namespace stampa_preventivo_cpp

using namespace stampa_preventivo_cpp;

std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_categoria() {
    return carica_stampa(OrdineStampa::Categoria);
}

std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_tabella() {
    return carica_stampa(OrdineStampa::Tabella);
}

QString intestazione_preventivo(const Gestione& g) {
    return "Bilancio preventivo dal " + ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(g.data_inizio)) + " al " +
           ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(g.data_fine));
}

QString riga_intestazione_preventivo(const QString& testo) {
    // 40 − L/2 to the nearest whole number, halves to the even one.
    const double n = 40.0 - double(testo.trimmed().size()) / 2.0;
    const double giu = std::floor(n);
    double scelto = n - giu > 0.5   ? giu + 1
                    : n - giu < 0.5 ? giu
                                    : (std::fmod(giu, 2.0) == 0 ? giu : giu + 1);
    return spazi(int(scelto)) + testo;
}

QString testo_importo_stampa(double importo) {
    return formatta(importo,
                    flag_euro == VALUTA_EURO ? QStringLiteral("####,##0.00") : QStringLiteral("###,###,##0"));
}

FontCella font_titolo_foglio() {
    FontCella f;
    f.nome = QStringLiteral("ARIAL");
    f.dimensione = 10;
    f.grassetto = true;
    return f;
}

QString formato_foglio_preventivo() {
    return flag_euro == VALUTA_EURO ? QStringLiteral("#.##0,00") : QStringLiteral("#.##0");
}

void stampa_per_categoria(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                          const QString& intestazione) {
    Pagine p(stampa, intestazione);
    double totale_voce = 0, totale_gruppo = 0, totale_generale = 0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& r = righe[k];
        const auto& prima = riga_precedente(righe, k);
        const auto& dopo = riga_seguente(righe, k);
        if (r.categoria != prima.categoria) {
            p.grassetto(r.categoria);
            p.riga(QString());
        }
        if (r.voce != prima.voce) p.grassetto(r.voce);
        QString dettaglio = " " + r.descrizione + spazi(30 - int(r.descrizione.size()));
        accoda_a_destra(dettaglio, testo_importo_stampa(r.importo), 12);
        p.riga(dettaglio, 1);
        totale_voce += r.importo;
        totale_gruppo += r.importo;
        totale_generale += r.importo;
        if (r.voce != dopo.voce && r.categoria == dopo.categoria) {
            p.riga(spazi(32) + "------------");
            p.riga(riga_importo(31, totale_voce));
            p.riga(QString(), 2);
            totale_voce = 0;
        }
        if (r.categoria != dopo.categoria) {
            p.riga(spazi(32) + "------------  ------------");
            QString totali = riga_importo(31, totale_voce) + "  ";
            accoda_a_destra(totali, testo_importo_stampa(totale_gruppo), 12);
            p.riga(totali);
            p.riga(QString(), 2);
            totale_voce = totale_gruppo = 0;
        }
        p.controlla();
    }
    QString totale = "Totale" + spazi(39);
    accoda_a_destra(totale, testo_importo_stampa(totale_generale), 12);
    p.grassetto(totale);
}

void stampa_per_tabella(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                        const QString& intestazione) {
    Pagine p(stampa, intestazione);
    double totale_gruppo = 0, totale_generale = 0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& r = righe[k];
        if (r.tabella != riga_precedente(righe, k).tabella) {
            p.grassetto(r.tabella);
            p.riga(QString());
        }
        QString dettaglio = r.descrizione + spazi(31 - int(r.descrizione.size()));
        accoda_a_destra(dettaglio, testo_importo_stampa(r.importo), 12);
        p.riga(dettaglio, 1);
        totale_gruppo += r.importo;
        totale_generale += r.importo;
        if (r.tabella != riga_seguente(righe, k).tabella) {
            p.riga(spazi(32) + "------------");
            p.riga(riga_importo(31, totale_gruppo));
            p.riga(QString(), 2);
            totale_gruppo = 0;
        }
        p.controlla();
    }
    QString totale = "Totale" + spazi(25);
    accoda_a_destra(totale, testo_importo_stampa(totale_generale), 12);
    p.grassetto(totale);
}

void foglio_per_categoria(F1Book& f, const std::vector<RigaStampaPreventivo>& righe,
                          const QString& intestazione) {
    titolo_foglio(f, intestazione);
    double totale_voce = 0, totale_gruppo = 0, totale_generale = 0;
    int r = 2;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& x = righe[k];
        const auto& prima = riga_precedente(righe, k);
        const auto& dopo = riga_seguente(righe, k);
        if (x.categoria != prima.categoria) {
            ++r;
            f.imposta_testo(r, 1, x.categoria);
            f.imposta_font({r, 1, r, 1}, font_titolo_foglio());
        }
        if (x.voce != prima.voce) f.imposta_testo(++r, 1, x.voce);
        ++r;
        f.imposta_testo(r, 1, x.descrizione);
        f.imposta_numero(r, 2, x.importo);
        totale_voce += x.importo;
        totale_gruppo += x.importo;
        totale_generale += x.importo;
        if (x.voce != dopo.voce && x.categoria == dopo.categoria) {
            ++r;
            f.imposta_numero(r, 2, totale_voce);
            bordo_alto(f, r, 2);
            totale_voce = 0;
            ++r;
        }
        if (x.categoria != dopo.categoria) {
            ++r;
            f.imposta_numero(r, 2, totale_voce);
            f.imposta_numero(r, 3, totale_gruppo);
            bordo_alto(f, r, 2);
            bordo_alto(f, r, 3);
            totale_voce = totale_gruppo = 0;
            ++r;
        }
    }
    ++r;
    f.imposta_numero(r, 3, totale_generale);
    bordo_alto(f, r, 3);
    f.imposta_testo(r, 1, QStringLiteral("Totale"));
    chiudi_foglio_preventivo(f, r, 3);
}

void foglio_per_tabella(F1Book& f, const std::vector<RigaStampaPreventivo>& righe,
                        const QString& intestazione) {
    titolo_foglio(f, intestazione);
    double totale_gruppo = 0, totale_generale = 0;
    int r = 2;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& x = righe[k];
        if (x.tabella != riga_precedente(righe, k).tabella) {
            ++r;
            f.imposta_testo(r, 1, x.tabella);
            f.imposta_font({r, 1, r, 1}, font_titolo_foglio());
        }
        ++r;
        f.imposta_testo(r, 1, x.descrizione);
        f.imposta_numero(r, 2, x.importo);
        totale_gruppo += x.importo;
        totale_generale += x.importo;
        if (x.tabella != riga_seguente(righe, k).tabella) {
            ++r;
            f.imposta_numero(r, 2, totale_gruppo);
            bordo_alto(f, r, 2);
            totale_gruppo = 0;
            ++r;
        }
    }
    ++r;
    f.imposta_numero(r, 2, totale_generale);
    bordo_alto(f, r, 2);
    f.imposta_testo(r, 1, QStringLiteral("Totale"));
    chiudi_foglio_preventivo(f, r, 2);
}

void stampa_bilancio_preventivo(bool per_categoria, bool anteprima, bool foglio,
                                const QString& intestazione) {
    if (!preventivo_registrato()) {
        beep();
        messaggio("Nessun bilancio preventivo registrato", 48, QString());
        return;
    }
    utente().clessidra(true);
    const auto righe = per_categoria ? carica_righe_per_categoria() : carica_righe_per_tabella();
    utente().clessidra(false);
    if (!righe) return;
    if (foglio) {
        utente().clessidra(true);
        if (F1Book* f = inizia_foglio_report()) {
            if (per_categoria)
                foglio_per_categoria(*f, *righe, intestazione);
            else
                foglio_per_tabella(*f, *righe, intestazione);
            concludi_foglio_report();
        }
        utente().clessidra(false);
        return;
    }
    VSPrinter& stampa = inizia_stampa(anteprima);
    if (per_categoria)
        stampa_per_categoria(stampa, *righe, intestazione);
    else
        stampa_per_tabella(stampa, *righe, intestazione);
    concludi_stampa(anteprima);
}
