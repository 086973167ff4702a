/*
 * Prints the budget as a sheet with a value column and an amount column for each allocation table,
 * and can provide the previous management's balances. The print loads units and tables into one
 * Ripartizione, groups the budget lines by their item's table, lays out the unit rows, then
 * allocates one table at a time into a shared pair of unit fields and copies these to the sheet
 * before the next table clears them. Row totals are read back from the sheet, so they come after
 * the amounts and before empty tables lose their columns. Files are opened first, the work runs as
 * one atomic action, and the sheet is emptied if that does not conclude.
 */
#include "ripartizione_tabelle.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include "F1Book.h"
#include "Foglio.h"
#include "archivi.h"
#include "azione.h"
#include "date.h"
#include "formato.h"
#include "lettura.h"
#include "righe_preventivo.h"
#include "ripartizione.h"
#include "ripartizione_unita.h"
#include "stampa_preventivo.h"
#include "utente.h"

namespace ripartizione_tabelle_cpp {
// A budget line with its item, grouped under its item's table.
struct RigaDiTabella {
    // Held as currency, converted once from the line's double, because ripartisci_importo takes a
    // Valuta.
    Valuta importo;
    QString edificio;
    VoceSpesa voce;
};

// The sheet of one run: its layout follows the units and the listed tables.
class FoglioTabelle {
public:
    // Columns 1 to 4 describe the unit, and table j has its value at 2j + 3 and its amount at 2j +
    // 4. With two tables these are 5/6 and 7/8, the total is column 9 and the balance, when asked
    // for, column 11; column 10 stays free between them.
    FoglioTabelle(F1Book& f, int tabelle, bool saldo) : f_(f), n_(tabelle), saldo_(saldo) {
        ultima_intestazione_ = saldo_ ? 2 * n_ + 7 : 2 * n_ + 5;
    }
    int colonna_totale() const { return 2 * n_ + 5; }
    int colonna_saldo() const { return 2 * n_ + 7; }

    // Fills two header rows, riga and riga + 1. The font area starts one row higher to take in the
    // building's name, and the line goes above riga + 2, where the first unit begins.
    void intestazioni(int riga, const std::vector<TabellaElencata>& elenco) {
        f_.imposta_testo(riga, 1, QStringLiteral("Unità"));
        f_.imposta_testo(riga, 2, QStringLiteral("Scala"));
        f_.imposta_testo(riga, 3, QStringLiteral("Piano"));
        f_.imposta_testo(riga, 4, QStringLiteral("Interno"));
        for (int j = 1; j <= n_; ++j) {
            f_.imposta_testo(riga, 2 * j + 3, QStringLiteral("Tabella:"));
            f_.imposta_testo(riga, 2 * j + 4, elenco[std::size_t(j - 1)].descrizione);
        }
        f_.imposta_testo(riga, colonna_totale(), QStringLiteral("Totale"));
        if (saldo_) f_.imposta_testo(riga, colonna_saldo(), QStringLiteral("Saldo"));
        f_.imposta_testo(riga + 1, colonna_totale(), QStringLiteral("Spese"));
        if (saldo_) f_.imposta_testo(riga + 1, colonna_saldo(), QStringLiteral("Precedente"));
        f_.imposta_testo(riga + 1, 1, QStringLiteral("Proprietario/Inquilino"));
        f_.imposta_font({riga - 1, 1, riga + 1, ultima_intestazione_ + 1}, font_titolo_foglio());
        linea_sopra(riga + 2, ultima_intestazione_);
    }
    void linea_sopra(int riga, int ultima) { f_.imposta_bordi({riga, 1, riga, ultima}, -1, -1, -1, 2, -1); }

private:
    F1Book& f_;
    int n_;
    bool saldo_;
    int ultima_intestazione_;
};
} // namespace ripartizione_tabelle_cpp

using namespace ripartizione_tabelle_cpp;

namespace ripartizione_tabelle_cpp {
// The number a value cell shows: a persons table's persons, else the value at
// the number its table divides by (a mixed table's rest table, whatever its type).
double valore_mostrato(const Unita& u, const MisuraTabella& m) {
    // Unlike misura_unita, a measure of base Niente still shows the value stored at its number,
    // although nothing is divided by it. A number outside 0 to 900 shows 0, which also keeps the
    // index inside the array.
    if (m.base == MisuraTabella::Persone) return u.persone;
    return m.numero >= 0 && m.numero <= 900 ? u.valori_tabelle[std::size_t(m.numero)] : 0.0;
}
QString pattern_valore(const MisuraTabella& m) {
    return m.base == MisuraTabella::Persone ? QStringLiteral("##0") : QStringLiteral("##0.000");
}
} // namespace ripartizione_tabelle_cpp

QString valore_in_tabella(const Unita& u, int numero, const Tabella& t) {
    const MisuraTabella m = misura_tabella(numero, t);
    return formatta(ripartizione_tabelle_cpp::valore_mostrato(u, m),
                    ripartizione_tabelle_cpp::pattern_valore(m));
}

// Formats each distinct number once and then returns the stored text. Persons and values have
// separate maps because the same number is written differently: 3 has no decimals as persons and
// three decimals as a value.
const QString& TestiValoriTabelle::testo(const Unita& u, int numero, const Tabella& t) {
    const MisuraTabella m = misura_tabella(numero, t);
    const double v = ripartizione_tabelle_cpp::valore_mostrato(u, m);
    auto& testi = m.base == MisuraTabella::Persone ? persone_ : valori_;
    // The key is the double's bit pattern, so only identical numbers share a text; 0.0 and -0.0
    // get an entry each.
    auto [it, nuovo] = testi.try_emplace(std::bit_cast<std::uint64_t>(v));
    if (nuovo) it->second = formatta(v, ripartizione_tabelle_cpp::pattern_valore(m));
    return it->second;
}

// Formats only the cells present in the sheet, not the whole area. Neighbours on a row are joined
// to save calls: cells 1, 2, 3 and 5 of row 4 become the ranges 1 to 3 and 5 to 5. Joining relies
// on meeting cells by row and then column; in another order the ranges are merely shorter.
void formato_celle_scritte(F1Book& f, const Intervallo& area, const QString& formato) {
    std::vector<Intervallo> tratti;
    for (const auto& [pos, cella] : f.celle()) {
        if (!area.contiene(pos.first, pos.second)) continue;
        if (!tratti.empty() && tratti.back().r1 == pos.first && tratti.back().c2 + 1 == pos.second)
            ++tratti.back().c2;
        else
            tratti.push_back({pos.first, pos.second, pos.first, pos.second});
    }
    // Formats are set only after the walk over celle() has ended, so no call can alter the cells
    // while they are being iterated.
    for (const Intervallo& t : tratti)
        f.imposta_formato(t, formato);
}

namespace ripartizione_tabelle_cpp {
// A record's numbers, its texts skipped: false when it does not match the struct.
inline void leggi_numero(vmx::Record::Lettore& l, QString&) {
    // The text is read and dropped: the reader has to move past it to reach the next field, but no
    // QString is built.
    l.testo();
}
template <class T> void leggi_numero(vmx::Record::Lettore& l, T& v) {
    records::detail::leggi(l, v);
}
template <class T, std::size_t N> void leggi_numero(vmx::Record::Lettore& l, std::array<T, N>& a) {
    for (auto& e : a)
        leggi_numero(l, e);
}
// Visits the fields in the order of campi(), which must be the stored order. Text fields of rec
// keep whatever they held before, so only its numbers may be used afterwards.
template <class R> bool numeri_da_record(const vmx::Record& in, R& rec) {
    vmx::Record::Lettore l(in);
    rec.campi([&](const char*, auto& f) { leggi_numero(l, f); });
    // Both tests are needed: ok() for a field that could not be read, finito() for data left over
    // after the last field.
    return l.ok() && l.finito();
}

// Must accept the same four kinds as conta in saldi_precedenti. A kind added only there would be
// counted by the index scan but dropped by the read in key order.
bool tipo_saldo_precedente(std::int16_t tipo) {
    return tipo == TIPO_SALDO_PREC_PROPRIETARIO || tipo == TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO ||
           tipo == TIPO_SALDO_PREC_INQUILINO || tipo == TIPO_SALDO_PREC_INQUILINO + TIPO_ASSORBITO;
}
} // namespace ripartizione_tabelle_cpp

// Returns one entry per unit that has at least one such balance; a unit without any is absent from
// the map, so callers must treat a missing key as zero. The optional callback decides, entry by
// entry, whether the amount belongs to the outgoing person; its second argument is true for the
// owner and false for the tenant.
std::map<QString, SaldoPrecedente> saldi_precedenti(const SaldoDelPrecedente& del_precedente) {
    std::map<QString, SaldoPrecedente> saldi;
    auto conta = [&](const Scadenza& s) {
        Valuta* v = nullptr;
        if (s.tipo == TIPO_SALDO_PREC_PROPRIETARIO || s.tipo == TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO) {
            SaldoPrecedente& u = saldi[s.unita];
            v = del_precedente && del_precedente(s, true) ? &u.proprietario_uscente : &u.proprietario;
        } else if (s.tipo == TIPO_SALDO_PREC_INQUILINO || s.tipo == TIPO_SALDO_PREC_INQUILINO + TIPO_ASSORBITO) {
            SaldoPrecedente& u = saldi[s.unita];
            v = del_precedente && del_precedente(s, false) ? &u.inquilino_uscente : &u.inquilino;
        }
        // Rounding to four decimals happens at each entry, not at the end, so both the steps and
        // their order count. Three entries of 0.00004 leave 0 each time, while their plain sum
        // would give 0.0001.
        if (v) *v = Valuta::da_double(v->in_double() + (s.dare - s.avere));
    };
    // Each sum is taken as currency entry by entry, in the order of index 5
    // (unit and date, then key). A scan by that index seeks every entry apart,
    // most of the cost of a statement; the file is read in key order instead,
    // only the kinds are looked at, and the few balances are put in index order.
    static const std::vector<vmx::Campo> campi = [] {
        std::vector<vmx::Campo> c;
        vmx::analizza_template(Scadenza::info.tmpl, c);
        return c;
    }();
    // Keeps the index 5 key and the primary key beside the decoded entry, so that the sort can
    // reproduce the order of the index.
    struct SaldoLetto {
        std::string indice, chiave;
        Scadenza s;
    };
    std::vector<SaldoLetto> letti;
    std::vector<std::string> chiavi;
    std::string ci, cp;
    vmx::Record letto;
    Scadenza numeri;
    bool leggibili = true, letto_uno = false;
    VmxBOF(h_sd, 0);
    std::int16_t st;
    for (;;) {
        st = vmx::VmxGet(h_sd, 0, 2, std::string(), ci, cp, letto);
        if (st != vmx::VMX_OK) break;
        letto_uno = true;
        // The cheap decoding comes first, on each entry, because only tipo is needed to discard
        // most of the work; numeri is reused and its texts are not valid.
        if (!numeri_da_record(letto, numeri)) {
            leggibili = false;
            break;
        }
        if (tipo_saldo_precedente(numeri.tipo)) {
            // Derives the entry's index keys from the record itself. They come in index order
            // starting from index 1, so index 5 is chiavi[4], and any other count than five means
            // the record cannot be sorted reliably.
            if (!vmx::VmxChiaviRecord(campi, letto, chiavi) || chiavi.size() != 5) {
                leggibili = false;
                break;
            }
            SaldoLetto& x = letti.emplace_back(SaldoLetto{chiavi[4], cp, {}});
            // A full decoding this time, since conta needs the unit's key, a text that
            // numeri_da_record skips.
            records::da_record(letto, x.s);
        }
    }
    // Not found is the normal end of the file; any other status is a failed read. Nothing has been
    // passed to conta yet, so the fallback starts from an empty map and counts no entry twice.
    if (st != vmx::VMX_NON_TROVATO || !leggibili) {
        // A failed read or an entry that is not one: the scan by index, which stops where it does.
        scorri_archivio(h_sd, 5, rec_sd, [&](const Scadenza& s, const QString&) { conta(s); });
        stato_archivi = 0;
        return saldi;
    }
    std::sort(letti.begin(), letti.end(), [](const SaldoLetto& a, const SaldoLetto& b) {
        // The primary key breaks ties between entries with the same unit and date, as in the
        // index.
        return std::tie(a.indice, a.chiave) < std::tie(b.indice, b.chiave);
    });
    for (const SaldoLetto& x : letti)
        conta(x.s);
    // The buffer and the handle as that scan leaves them: on the last entry in index order.
    if (letto_uno) {
        QString ci_ultimo, cp_ultimo;
        VmxGet(h_sd, 5, 4, QString(), ci_ultimo, cp_ultimo, rec_sd);
    }
    stato_archivi = 0;
    return saldi;
}

// Returns true only when the action was concluded; otherwise the sheet is left empty. Progress is
// reported as a value and a maximum, and the callback may be empty.
bool ripartizione_per_tabelle(F1Book& f, bool saldo, const AvanzamentoRipartizione& avanzamento) {
    std::int32_t righe_bp = 0;
    {
        Progressivo p;
        // The "bp" counter only sizes the progress bar before the lines are read; the allocation
        // does not depend on it.
        if (VmxGetEsatto(h_pr, 0, QStringLiteral("bp"), p) == vmx::VMX_OK) righe_bp = p.valore;
        stato_archivi = 0;
    }
    int valore = 0, massimo = 10;
    if (avanzamento) avanzamento(valore, massimo);
    Gestione g;
    leggi_gestione(g, 86);
    const std::map<QString, QString> nomi = nominativi();

    const bool aperti = apri_tutti({&apri_edi, &apri_spe, &apri_tab, &apri_ted, &apri_bp, &apri_sd});
    bool ok = false;
    if (aperti) {
        // Declared inside this block so that the action ends before the files are closed below.
        AzioneAtomica azione;
        if (azione.iniziata()) {
            Ripartizione r;
            r.carica(8900);
            // The tables in ascending number, which fixes their columns. Meter tables are left
            // out, so lines of their items are grouped below but never allocated or totalled here.
            std::vector<TabellaElencata> elenco;
            for (const auto& [numero, t] : r.tabelle())
                if (t.tipo != TABELLA_CONTATORE)
                    elenco.push_back({QStringLiteral("%1").arg(numero, 3, 10, QChar('0')), t.descrizione});
            const int n = int(elenco.size());
            // One step per line and table plus ten: 4 tables and a counter of 120 give 490. The
            // product is taken in 64 bits and capped at 2^30 so that it fits an int.
            massimo = int(std::min<std::int64_t>(std::int64_t(n) * righe_bp + 10, 1 << 30));
            if (avanzamento) avanzamento(valore, massimo);

            // The lines, grouped once by their item's table; a line whose item is missing is left out.
            int numero_righe = 0;
            std::map<int, std::vector<RigaDiTabella>> per_tabella;
            // Items already looked up, an empty optional marking one that was not found, so that
            // each code is searched once however many lines use it.
            std::map<QString, std::optional<VoceSpesa>> voci;
            std::vector<RigaPreventivo> righe;
            scorri_archivio(h_bp, 0, rec_bp,
                            [&](const RigaPreventivo& riga, const QString&) { righe.push_back(riga); });
            for (const RigaPreventivo& riga : righe) {
                ++numero_righe;
                auto it = voci.find(riga.voce);
                if (it == voci.end()) {
                    std::optional<VoceSpesa> v;
                    // The item is copied out of rec_spe, because the next lookup reads into the
                    // same buffer.
                    if (VmxGetEsatto(h_spe, 0, riga.voce, rec_spe) == vmx::VMX_OK) v = rec_spe;
                    it = voci.emplace(riga.voce, v).first;
                }
                if (it->second)
                    per_tabella[it->second->tabella].push_back(
                        {Valuta::da_double(riga.importo), riga.edificio, *it->second});
            }
            const std::map<QString, SaldoPrecedente> saldi =
                saldo ? saldi_precedenti() : std::map<QString, SaldoPrecedente>{};
            stato_archivi = 0;

            r.azzera_quote_unita(
                {&Unita::consuntivo_tabelle_proprietario, &Unita::consuntivo_tabelle_inquilino,
                 &Unita::consuntivo_individuali_proprietario, &Unita::consuntivo_individuali_inquilino,
                 &Unita::consuntivo_accrediti_proprietario, &Unita::consuntivo_accrediti_inquilino,
                 &Unita::consuntivo_pagato_proprietario, &Unita::consuntivo_pagato_inquilino});
            // Each table's total at the index of its amount column.
            std::vector<Valuta> totali_colonne(std::size_t(2 * n + 8));

            FoglioTabelle foglio(f, n, saldo);
            const bool super = r.condominio().supercondominio != 0;
            f.imposta_testo(1, 1, rec_condo.descrizione + "   " + intestazione_preventivo(g));
            f.imposta_font({1, 1, 1, 1}, font_titolo_foglio());
            int riga = 3;
            if (super) {
                f.imposta_testo(3, 1, rec_condo.nomi_edifici[1]);
                riga = 4;
            }
            foglio.intestazioni(riga, elenco);
            // From here riga is the last row written, and a unit takes the three rows after it:
            // description, owner, tenant. Without a supercondominium the headers are rows 3 and 4
            // and the first unit 5 to 7; with one, everything is a row lower.
            const int prima_riga_unita = riga + 1; // the second header row
            riga = prima_riga_unita;
            const int ultima = saldo ? foglio.colonna_saldo() : foglio.colonna_totale();
            auto nome = [&](const QString& codice) {
                auto it = nomi.find(codice);
                return it == nomi.end() ? QString() : it->second;
            };
            // The first block's name and headers are already written, so only a change of building
            // adds them. This works because units come in key order, with a building's units
            // together.
            QString blocco = QStringLiteral("01");
            for (const auto& [chiave, u] : r.unita()) {
                if (super && u.edificio != blocco) {
                    blocco = u.edificio;
                    const int b = blocco.toInt();
                    f.imposta_testo(riga + 2, 1,
                                    b >= 1 && b <= 99 ? rec_condo.nomi_edifici[std::size_t(b)] : QString());
                    foglio.intestazioni(riga + 3, elenco);
                    // A blank row, the building's name and two header rows. If the last tenant is
                    // on row 11, the name goes on 13, the headers on 14 and 15, and the next unit
                    // starts at 16. The two later walks over the units must add the same 4 rows,
                    // or amounts land beside the wrong unit.
                    riga += 4;
                }
                f.imposta_testo(riga + 1, 1, u.descrizione);
                f.imposta_testo(riga + 1, 2, u.scala);
                f.imposta_testo(riga + 1, 3, u.piano);
                f.imposta_testo(riga + 1, 4, u.interno);
                // Once a takeover is registered the incoming person is shown, for the tenant as
                // for the owner.
                f.imposta_testo(riga + 2, 1,
                                nome(u.subentro_proprietario == 1 ? u.nuovo_proprietario : u.proprietario));
                f.imposta_testo(riga + 3, 1,
                                nome(u.subentro_inquilino == 1 ? u.nuovo_inquilino : u.inquilino));
                if (saldo) {
                    auto it = saldi.find(chiave);
                    const SaldoPrecedente s = it == saldi.end() ? SaldoPrecedente{} : it->second;
                    f.imposta_numero(riga + 2, foglio.colonna_saldo(), s.proprietario.in_double());
                    f.imposta_numero(riga + 3, foglio.colonna_saldo(), s.inquilino.in_double());
                }
                foglio.linea_sopra(riga + 4, ultima);
                riga += 3;
            }
            const int riga_totali = riga + 2;
            f.imposta_testo(riga_totali, 1, QStringLiteral("Totali"));

            // One table at a time: its lines allocated into fields 30 and 31, then its two columns.
            for (int j = 1; j <= n; ++j) {
                const TabellaElencata& t = elenco[std::size_t(j - 1)];
                const int numero = t.chiave.toInt();
                // The pair is cleared for each table, otherwise its columns would include the
                // tables before it. After the loop the units therefore hold the last listed
                // table's amounts, and scrivi_unita stores those.
                r.azzera_quote_unita(
                    {&Unita::consuntivo_tabelle_proprietario, &Unita::consuntivo_tabelle_inquilino});
                // Capped because the number of lines really read may exceed the counter that set
                // the maximum.
                valore = std::min(massimo, valore + numero_righe);
                if (avanzamento) avanzamento(valore, massimo);
                auto gruppo = per_tabella.find(numero);
                if (gruppo != per_tabella.end())
                    for (const RigaDiTabella& l : gruppo->second)
                        r.ripartisci_importo(l.importo, l.voce, l.edificio, ACCUMULATORI_TABELLE);
                const Tabella& tab = *r.tabella(numero);
                const int c = 2 * j + 3;
                int rr = prima_riga_unita;
                Valuta totale;
                QString b = QStringLiteral("01");
                for (const auto& [chiave, u] : r.unita()) {
                    if (super && u.edificio != b) {
                        b = u.edificio;
                        rr += 4;
                    }
                    // Skips the description row: the table's value and the owner's part share the
                    // owner row, and the tenant's part goes on the next.
                    rr += 2;
                    f.imposta_testo(rr, c, valore_in_tabella(u, numero, tab));
                    f.imposta_numero(rr, c + 1, u.consuntivo_tabelle_proprietario);
                    rr += 1;
                    f.imposta_numero(rr, c + 1, u.consuntivo_tabelle_inquilino);
                    // Each part is taken as currency before adding, so the total is exact to four
                    // decimals and can be compared with zero below.
                    totale += Valuta::da_double(u.consuntivo_tabelle_proprietario) +
                              Valuta::da_double(u.consuntivo_tabelle_inquilino);
                }
                f.imposta_numero(riga_totali, c + 1, totale.in_double());
                totali_colonne[std::size_t(c + 1)] = totale;
            }

            // "Totale" from the amount cells of each owner and tenant row.
            {
                int rr = prima_riga_unita;
                Valuta complessivo;
                QString b = QStringLiteral("01");
                auto somma_riga = [&](int riga_unita) {
                    Valuta s;
                    // Amount columns are the even ones from 6 to 2n + 4; with no table listed the
                    // loop does not run and the total is 0.
                    for (int c = 6; c <= 2 * n + 4; c += 2)
                        s += Valuta::da_double(f.numero(riga_unita, c));
                    f.imposta_numero(riga_unita, foglio.colonna_totale(), s.in_double());
                    complessivo += s;
                };
                for (const auto& [chiave, u] : r.unita()) {
                    if (super && u.edificio != b) {
                        b = u.edificio;
                        rr += 4;
                    }
                    rr += 2;
                    somma_riga(rr);
                    rr += 1;
                    somma_riga(rr);
                }
                f.imposta_numero(riga_totali, foglio.colonna_totale(), complessivo.in_double());
            }

            // Vertical lines from row 3 to the totals, set while the columns still have their
            // original numbers; the deletion below comes last for the same reason.
            auto linea_destra = [&](int c) { f.imposta_bordi({3, c, riga_totali, c}, -1, -1, 2, -1, -1); };
            linea_destra(4);
            for (int j = 1; j <= n; ++j)
                linea_destra(2 * j + 4);
            linea_destra(foglio.colonna_totale());
            formato_celle_scritte(f, {1, 1, riga_totali + 3, 2 * n + 18}, formato_foglio_preventivo());
            f.imposta_font({3, foglio.colonna_totale(), riga_totali, foglio.colonna_totale()},
                           font_titolo_foglio());
            f.adatta_colonne({2, 1, riga_totali, 2 * n + 13});
            // From the right, so the columns of the tables still to examine keep their places.
            for (int i = 2 * n + 4; i >= 6; i -= 2)
                if (totali_colonne[std::size_t(i)] == Valuta()) {
                    // The same column is deleted twice: once the value column is gone, the amount
                    // column has moved into its place. With two tables and the first at zero,
                    // column 5 goes twice and the second table moves from 7/8 to 5/6. The test is
                    // on the total, so a table whose amounts cancel out is removed too.
                    f.elimina_celle({1, i - 1, riga_totali, i - 1}, COLONNE_INTERE);
                    f.elimina_celle({1, i - 1, riga_totali, i - 1}, COLONNE_INTERE);
                }
            f.imposta_cella_attiva(1, 1);
            f.seleziona(1, 1, 1, 1);

            r.scrivi_unita(8901);
            ok = azione.concludi();
        }
    }
    chiudi_sd();
    chiudi_bp();
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_edi();
    // Covers files that did not open and an action that did not start or conclude, so no
    // half-filled sheet remains.
    if (!ok) f.cancella_tutto();
    if (avanzamento) avanzamento(massimo, massimo);
    return ok;
}

void stampa_ripartizione_tabelle(bool saldo, const AvanzamentoRipartizione& avanzamento) {
    utente().clessidra(true);
    // Without a sheet nothing is allocated, and the report is concluded only after a successful
    // run; the hourglass is taken off on each of these paths.
    if (F1Book* f = inizia_foglio_report()) {
        if (ripartizione_per_tabelle(*f, saldo, avanzamento)) concludi_foglio_report();
    }
    utente().clessidra(false);
}
