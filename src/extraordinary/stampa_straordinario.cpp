#include "stampa_straordinario.h"

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "contesto.h"
#include "date.h"
#include "formato.h"
#include "generazione_straordinaria.h"
#include "ordinades.h"
#include "stampa_report.h"
#include "utente.h"

namespace stampa_straordinario_cpp {
enum class OrdineStraordinario { Categoria, Tabella };

std::optional<std::vector<RigaStampaPreventivo>> carica(const QString& nome, OrdineStraordinario ordine) {
    const auto b = leggi_bilancio_straordinario(nome);
    if (!b) return std::nullopt;
    std::vector<RigaStampaPreventivo> v;
    apri_spe();
    apri_tab();
    for (std::size_t j = 0; j < POSTI_BILANCIO_STRAORDINARIO; ++j) {
        if (b->voci[j].isEmpty()) continue;
        RigaStampaPreventivo r;
        r.voce = b->voci[j];
        r.importo = b->importi[j];
        VoceSpesa s;
        if (VmxGetEsatto(h_spe, 0, r.voce, s) != vmx::VMX_OK) {
            // No other item's data stands for it: category and table stay empty.
            beep();
            messaggio("La spesa " + r.voce + " non risulta più registrata", 48, "Errore");
            v.push_back(r);
            continue;
        }
        r.categoria = s.categoria;
        Tabella t;
        if (VmxGetEsatto(h_tab, 0, QStringLiteral("%1").arg(s.tabella, 3, 10, QChar('0')), t) == vmx::VMX_OK) {
            r.tabella = t.descrizione;
        } else {
            beep();
            messaggio("Una tabella non risulta più registrata", 48, "Errore");
        }
        v.push_back(r);
    }
    chiudi_tab();
    chiudi_spe();
    stato_archivi = 0;
    if (ordine == OrdineStraordinario::Categoria)
        ordinades(v, [](const RigaStampaPreventivo& r) { return QStringList{r.categoria, r.voce, r.voce}; });
    else
        ordinades(v, [](const RigaStampaPreventivo& r) { return QStringList{r.tabella, r.voce}; });
    return v;
}

const RigaStampaPreventivo riga_assente{};
const RigaStampaPreventivo& prima(const std::vector<RigaStampaPreventivo>& v, std::size_t k) {
    return k == 0 ? riga_assente : v[k - 1];
}
const RigaStampaPreventivo& dopo(const std::vector<RigaStampaPreventivo>& v, std::size_t k) {
    return k + 1 < v.size() ? v[k + 1] : riga_assente;
}

QString bianchi(int n) {
    return QString(std::max(0, n), QChar(' '));
}

// `testo` followed by the amount in a 12-character field ending at column lunghezza + 12.
QString con_importo(const QString& testo, int lunghezza, double importo) {
    QString r = testo + bianchi(lunghezza - int(testo.size()));
    accoda_a_destra(r, testo_importo_stampa(importo), 12);
    return r;
}

QString periodo_gestione() {
    return ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(inizio_gestione)) + " al " +
           ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(fine_gestione));
}

// The pages of the printed report: the first heading with the management
// period, the body count from `inizio`, continuation pages from 7.
class PagineStraordinario {
public:
    PagineStraordinario(VSPrinter& s, const QString& intestazione, int inizio)
        : s_(s), intestazione_(riga_intestazione_preventivo(intestazione)) {
        s_.scrivi(rec_condo.descrizione);
        s_.scrivi(rec_condo.indirizzo);
        s_.scrivi(rec_condo.citta);
        s_.scrivi(QString());
        s_.scrivi("Gestione dal " + periodo_gestione());
        s_.scrivi(QString());
        grassetto(intestazione_);
        s_.scrivi(QString());
        contatore_ = inizio;
    }
    void grassetto(const QString& testo) {
        s_.imposta_grassetto(true);
        s_.scrivi(testo);
        s_.imposta_grassetto(false);
    }
    void riga(const QString& testo, int conta = 0) {
        s_.scrivi(testo);
        contatore_ += conta;
    }
    void controlla() {
        if (contatore_ <= righe_stampa) return;
        s_.nuova_pagina();
        s_.scrivi(rec_condo.descrizione);
        s_.scrivi(rec_condo.indirizzo);
        s_.scrivi(rec_condo.citta);
        s_.scrivi(QString());
        s_.scrivi(intestazione_);
        s_.scrivi(QString());
        contatore_ = 7;
    }

private:
    VSPrinter& s_;
    QString intestazione_;
    int contatore_ = 0;
};

void bordo_sopra(F1Book& f, int r, int c) {
    f.imposta_bordi({r, c, r, c}, -1, -1, -1, 2, -1);
}

void inizia_foglio(F1Book& f, const QString& intestazione) {
    f.imposta_testo(1, 1, rec_condo.descrizione + "  Gestione dal " + periodo_gestione());
    f.imposta_testo(2, 1, intestazione);
}

void chiudi_foglio(F1Book& f, int r, int colonna_totale) {
    f.imposta_font({r, 1, r, colonna_totale}, font_titolo_foglio());
    f.imposta_font({1, 1, 1, 1}, font_titolo_foglio());
    f.imposta_formato({1, 1, r + 1, 4}, formato_foglio_preventivo());
    f.adatta_colonne({2, 1, r, 3});
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}
} // namespace stampa_straordinario_cpp

using namespace stampa_straordinario_cpp;

namespace straordinari {

std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_categoria(const QString& nome) {
    return carica(nome, OrdineStraordinario::Categoria);
}

std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_tabella(const QString& nome) {
    return carica(nome, OrdineStraordinario::Tabella);
}

QString intestazione_straordinario(const QString& nome) {
    return "Bilancio straordinario: " + nome;
}

void stampa_per_categoria(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                          const QString& intestazione) {
    PagineStraordinario p(stampa, intestazione, 9);
    double totale = 0, gruppo = 0, gruppo_bis = 0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& r = righe[k];
        if (r.categoria != prima(righe, k).categoria) {
            p.grassetto(r.categoria);
            p.riga(QString());
        }
        p.riga(con_importo(" " + r.voce, 31, r.importo), 1);
        totale += r.importo;
        gruppo += r.importo;
        gruppo_bis += r.importo;
        if (r.categoria != dopo(righe, k).categoria) {
            p.riga(bianchi(32) + "------------  ------------");
            QString subtotali = con_importo(QString(), 31, gruppo) + "  ";
            accoda_a_destra(subtotali, testo_importo_stampa(gruppo_bis), 12);
            p.riga(subtotali);
            p.riga(QString(), 2);
            gruppo = gruppo_bis = 0;
        }
        p.controlla();
    }
    p.grassetto(con_importo(bianchi(39) + "Totale", 45, totale));
}

void stampa_per_tabella(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                        const QString& intestazione) {
    PagineStraordinario p(stampa, intestazione, 7);
    double totale = 0, gruppo = 0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& r = righe[k];
        if (r.tabella != prima(righe, k).tabella) {
            p.grassetto(r.tabella);
            p.riga(QString());
        }
        p.riga(con_importo(r.voce, 31, r.importo), 1);
        totale += r.importo;
        gruppo += r.importo;
        if (r.tabella != dopo(righe, k).tabella) {
            p.riga(bianchi(32) + "------------");
            p.riga(con_importo(QString(), 31, gruppo));
            p.riga(QString(), 2);
            gruppo = 0;
        }
        p.controlla();
    }
    p.grassetto(con_importo(bianchi(25) + "Totale", 31, totale));
}

void foglio_per_categoria(F1Book& f, const std::vector<RigaStampaPreventivo>& righe,
                          const QString& intestazione) {
    inizia_foglio(f, intestazione);
    double totale = 0, gruppo = 0, gruppo_bis = 0;
    int r = 3;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& x = righe[k];
        if (x.categoria != prima(righe, k).categoria) {
            f.imposta_testo(++r, 1, x.categoria);
            f.imposta_font({r, 1, r, 1}, font_titolo_foglio());
        }
        ++r;
        f.imposta_testo(r, 1, x.voce);
        f.imposta_numero(r, 2, x.importo);
        totale += x.importo;
        gruppo += x.importo;
        gruppo_bis += x.importo;
        if (x.categoria != dopo(righe, k).categoria) {
            ++r;
            f.imposta_numero(r, 2, gruppo);
            f.imposta_numero(r, 3, gruppo_bis);
            bordo_sopra(f, r, 2);
            bordo_sopra(f, r, 3);
            gruppo = gruppo_bis = 0;
            ++r;
        }
    }
    ++r;
    f.imposta_testo(r, 1, QStringLiteral("Totale"));
    f.imposta_numero(r, 3, totale);
    bordo_sopra(f, r, 3);
    chiudi_foglio(f, r, 3);
}

void foglio_per_tabella(F1Book& f, const std::vector<RigaStampaPreventivo>& righe, const QString& intestazione) {
    inizia_foglio(f, intestazione);
    double totale = 0, gruppo = 0;
    int r = 3;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const auto& x = righe[k];
        if (x.tabella != prima(righe, k).tabella) {
            f.imposta_testo(++r, 1, x.tabella);
            f.imposta_font({r, 1, r, 1}, font_titolo_foglio());
        }
        ++r;
        f.imposta_testo(r, 1, x.voce);
        f.imposta_numero(r, 2, x.importo);
        totale += x.importo;
        gruppo += x.importo;
        if (x.tabella != dopo(righe, k).tabella) {
            ++r;
            f.imposta_numero(r, 2, gruppo);
            bordo_sopra(f, r, 2);
            gruppo = 0;
            ++r;
        }
    }
    ++r;
    f.imposta_testo(r, 1, QStringLiteral("Totale"));
    f.imposta_numero(r, 2, totale);
    bordo_sopra(f, r, 2);
    chiudi_foglio(f, r, 2);
}

void stampa_bilancio_straordinario(const QString& nome, bool per_categoria, bool anteprima, bool foglio,
                                   const QString& intestazione) {
    if (nome.trimmed().isEmpty()) {
        beep();
        messaggio("Nessun bilancio straordinario selezionato", 48, QString());
        return;
    }
    utente().clessidra(true);
    const auto righe = per_categoria ? carica_righe_per_categoria(nome) : carica_righe_per_tabella(nome);
    utente().clessidra(false);
    if (!righe) return;
    if (foglio) {
        utente().clessidra(true);
        if (F1Book* f = inizia_foglio_report()) {
            if (per_categoria)
                straordinari::foglio_per_categoria(*f, *righe, intestazione);
            else
                straordinari::foglio_per_tabella(*f, *righe, intestazione);
            concludi_foglio_report();
        }
        utente().clessidra(false);
        return;
    }
    VSPrinter& stampa = inizia_stampa(anteprima);
    if (per_categoria)
        straordinari::stampa_per_categoria(stampa, *righe, intestazione);
    else
        straordinari::stampa_per_tabella(stampa, *righe, intestazione);
    concludi_stampa(anteprima);
}

SchemaRipartizioneUnita schema_ripartizione_straordinaria(const BilancioStraordinario& b, const QString& nome) {
    SchemaRipartizioneUnita s;
    s.titolo = rec_condo.descrizione + "   Bilancio straordinario: " + nome + "    gestione dal " +
               periodo_gestione();
    s.quote = ACCUMULATORI_STRAORDINARIO;
    s.numero_rate = b.numero_rate;
    const int n = b.numero_rate;
    const double arrotondamento = b.arrotondamento;
    const bool uguali = b.rate_uguali == 1;
    s.rata = [n, arrotondamento, uguali](double quota) {
        if (!uguali || n == 0) return Valuta();
        return arrotonda_rata(quoziente_valuta(quota, n), arrotondamento, flag_euro);
    };
    s.subentranti = true;
    return s;
}

void stampa_ripartizione_straordinaria(const QString& nome, const ColonneRipartizione& colonne) {
    if (nome.trimmed().isEmpty()) return;
    const auto b = leggi_bilancio_straordinario(nome);
    if (!b) return;
    utente().clessidra(true);
    const auto unita = ripartisci_bilancio_straordinario(*b);
    if (unita) {
        // The names after the units are written: their messages wait for no lock.
        const std::map<QString, QString> nomi = nominativi();
        if (F1Book* f = inizia_foglio_report()) {
            foglio_ripartizione(*f, *unita, schema_ripartizione_straordinaria(*b, b->nome), colonne, nomi);
            concludi_foglio_report();
        }
    }
    utente().clessidra(false);
}

} // namespace straordinari
