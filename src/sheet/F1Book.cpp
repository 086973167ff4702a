/*
 * Holds a spreadsheet and serves it to Qt views as a table model. Written cells are kept by row,
 * sorted by column, with an index into a shared table of styles whose entry 0 is the default; a
 * place not written takes no room. Rows and columns count from 1 here and from 0 in the model. The
 * setters change a cell, drop it when nothing is left of it, and report through cambiato, which
 * refreshes the whole sheet once formulas are in use. Formula values are computed at each reading.
 * Sorting, inserting and deleting lines rebuild all the rows through ricostruisci.
 */
#include "F1Book.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QDataStream>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QMimeData>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include "foglio_formula.h"
#include "formato.h"
#include "utente.h"

namespace {

// Clipboard format under which copia stores whole cells and incolla looks for them; the two must
// name it alike.
const char* const MIME_CELLE = "application/x-velmora-celle";

// The clipboard's binary form carries no field names: each >> below must read the same fields, in
// the same order and width, as its <<. A field added to one goes into the other at the same place.
QDataStream& operator<<(QDataStream& s, const FontCella& f) {
    return s << f.nome << f.dimensione << f.grassetto << f.corsivo << f.sottolineato << f.barrato << f.colore;
}
QDataStream& operator>>(QDataStream& s, FontCella& f) {
    return s >> f.nome >> f.dimensione >> f.grassetto >> f.corsivo >> f.sottolineato >> f.barrato >> f.colore;
}
QDataStream& operator<<(QDataStream& s, const BordoCella& b) {
    return s << qint32(b.stile) << b.colore;
}
QDataStream& operator>>(QDataStream& s, BordoCella& b) {
    qint32 st;
    s >> st >> b.colore;
    b.stile = st;
    return s;
}
QDataStream& operator<<(QDataStream& s, const StileCella& st) {
    return s << st.formato << st.font << qint32(st.orizzontale) << st.a_capo << qint32(st.verticale)
             << qint32(st.orientamento) << qint32(st.motivo) << st.colore_motivo << st.colore_fondo
             << st.sinistra << st.destra << st.alto << st.basso;
}
QDataStream& operator>>(QDataStream& s, StileCella& st) {
    // These go through qint32 because << wrote them so: the stream must take back as many bytes as
    // were put in.
    qint32 o, v, orient, m;
    s >> st.formato >> st.font >> o >> st.a_capo >> v >> orient >> m >> st.colore_motivo >> st.colore_fondo >>
        st.sinistra >> st.destra >> st.alto >> st.basso;
    st.orizzontale = o;
    st.verticale = v;
    st.orientamento = orient;
    st.motivo = m;
    return s;
}

// Puts the corners of a range in order and inside the sheet: rows 5 to 2 become 2 to 5, and a row
// 0 becomes 1. A range wholly outside shrinks onto the nearest edge instead of becoming empty, so
// the result has at least one cell.
Intervallo normale(Intervallo iv) {
    if (iv.r2 < iv.r1) std::swap(iv.r1, iv.r2);
    if (iv.c2 < iv.c1) std::swap(iv.c1, iv.c2);
    iv.r1 = std::clamp(iv.r1, 1, F1Book::MAX_RIGHE);
    iv.r2 = std::clamp(iv.r2, 1, F1Book::MAX_RIGHE);
    iv.c1 = std::clamp(iv.c1, 1, F1Book::MAX_COLONNE);
    iv.c2 = std::clamp(iv.c2, 1, F1Book::MAX_COLONNE);
    return iv;
}

// The setters of single cells ask this first, because prendi indexes the rows without checking.
bool valida(int r, int c) {
    return r >= 1 && c >= 1 && r <= F1Book::MAX_RIGHE && c <= F1Book::MAX_COLONNE;
}

// The key of a sort: numbers before texts before empty cells.
struct Chiave {
    int classe = 2; // 0 number, 1 text, 2 empty
    double numero = 0;
    QString testo;
};

} // namespace

F1Book::F1Book(QObject* parent) : QAbstractTableModel(parent) {}

// ------------------------------------------------------------------ cells

namespace {
// Mixes one more value into a hash so that order counts: the same border on the left or on the
// right normally gives different results.
std::size_t mescola(std::size_t h, std::size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}
// Equal colours give equal values; colours told apart only by their colour
// model share one and are still kept apart by the comparison.
std::size_t hash_colore(const QColor& c) {
    return c.isValid() ? std::size_t(c.rgba64()) : 0;
}
std::size_t hash_numero(double d) {
    // 0 and -0 compare equal, and equal styles must have equal hashes, so both give 0.
    return d == 0 ? 0 : std::hash<double>{}(d);
}
} // namespace

// Equal styles must hash alike. A field left out would only cost collisions, since the map still
// compares the styles themselves. The yes/no fields take one bit each: bold and wrapped is 1 + 16
// = 17.
std::size_t F1Book::HashStile::operator()(const StileCella& s) const {
    std::size_t h = qHash(s.formato);
    h = mescola(h, qHash(s.font.nome));
    h = mescola(h, hash_numero(s.font.dimensione));
    h = mescola(h, std::size_t(s.font.grassetto) | std::size_t(s.font.corsivo) << 1 |
                       std::size_t(s.font.sottolineato) << 2 | std::size_t(s.font.barrato) << 3 |
                       std::size_t(s.a_capo) << 4);
    h = mescola(h, hash_colore(s.font.colore));
    h = mescola(h, std::size_t(s.orizzontale) | std::size_t(s.verticale) << 8 | std::size_t(s.motivo) << 16);
    h = mescola(h, std::size_t(s.orientamento));
    h = mescola(h, hash_colore(s.colore_motivo));
    h = mescola(h, hash_colore(s.colore_fondo));
    for (const BordoCella* b : {&s.sinistra, &s.destra, &s.alto, &s.basso}) {
        h = mescola(h, std::size_t(b->stile));
        h = mescola(h, hash_colore(b->colore));
    }
    return h;
}

// Index of a style in the shared table, adding it when new. The default is answered before the map
// is asked, because it is not in the map. Entries are appended here and not altered, so the
// indices held by cells stay good: to restyle a cell, copy its entry, change the copy and ask for
// the index of that.
std::uint32_t F1Book::indice_stile(const StileCella& s) {
    if (s == stili_[0]) return 0;
    auto it = indici_stili_.find(s);
    if (it != indici_stili_.end()) return it->second;
    const auto i = std::uint32_t(stili_.size());
    stili_.push_back(s);
    indici_stili_.emplace(s, i);
    return i;
}

namespace {
// Order for the binary searches, which need each row sorted by column with no column twice; prendi
// and ricostruisci keep it so.
struct PerColonna {
    bool operator()(const auto& v, int c) const { return v.colonna < c; }
};
} // namespace

// The cell at a place, or null when nothing is written there, even if the row itself is not
// stored. The last cell of the row is tried before the binary search. The pointer is good only
// until a cell is next added to or removed from the row.
const F1Book::Voce* F1Book::voce(int r, int c) const {
    if (r < 1 || std::size_t(r) > righe_.size()) return nullptr;
    const Riga& riga = righe_[std::size_t(r - 1)];
    if (riga.empty()) return nullptr;
    if (riga.back().colonna == c) return &riga.back();
    auto it = std::lower_bound(riga.begin(), riga.end(), c, PerColonna{});
    return it != riga.end() && it->colonna == c ? &*it : nullptr;
}

// The cell at a valid place, created when absent. A new one holds nothing yet: the caller must
// fill it or call pulisci, or an empty cell stays stored and counted in scritte_. The reference
// lasts until the row next gains or loses a cell.
F1Book::Voce& F1Book::prendi(int r, int c) {
    assicura_righe(r);
    if (std::size_t(r) > righe_.size()) righe_.resize(std::size_t(r));
    Riga& riga = righe_[std::size_t(r - 1)];
    // Reports write each row left to right: the new cell usually goes last.
    if (riga.empty() || riga.back().colonna < c) {
        ++scritte_;
        Voce& v = riga.emplace_back();
        v.colonna = std::int16_t(c);
        return v;
    }
    if (riga.back().colonna == c) return riga.back();
    auto it = std::lower_bound(riga.begin(), riga.end(), c, PerColonna{});
    if (it != riga.end() && it->colonna == c) return *it;
    ++scritte_;
    it = riga.insert(it, Voce{});
    it->colonna = std::int16_t(c);
    return *it;
}

// Removes a cell that has neither content nor a style of its own; one that still has a style
// stays. A reference got from prendi for this row must not be used afterwards.
void F1Book::pulisci(int r, int c) {
    if (r < 1 || std::size_t(r) > righe_.size()) return;
    Riga& riga = righe_[std::size_t(r - 1)];
    auto it = std::lower_bound(riga.begin(), riga.end(), c, PerColonna{});
    if (it != riga.end() && it->colonna == c && it->vuota()) {
        riga.erase(it);
        --scritte_;
    }
}

bool F1Book::scritta(int r, int c) const {
    return voce(r, c) != nullptr;
}

void F1Book::imposta_testo(int r, int c, const QString& testo) {
    if (!valida(r, c)) return;
    Voce& cl = prendi(r, c);
    // Empty text empties the cell but leaves its style, so pulisci removes it only when that style
    // is the default.
    cl.tipo = testo.isEmpty() ? Cella::Vuota : Cella::Testo;
    cl.testo = testo;
    cl.numero = 0;
    pulisci(r, c);
    cambiato(r, c, r, c);
}

void F1Book::imposta_numero(int r, int c, double valore) {
    if (!valida(r, c)) return;
    Voce& cl = prendi(r, c);
    cl.tipo = Cella::Numero;
    cl.testo.clear();
    cl.numero = valore;
    cambiato(r, c, r, c);
}

// Stores the formula without its "=", so "=A1+B1" and "A1+B1" are both kept as "A1+B1". The
// formula is tested before prendi, so a refused one leaves the cell as it was.
bool F1Book::imposta_formula(int r, int c, const QString& formula) {
    if (!valida(r, c)) return false;
    QString f = formula.trimmed();
    if (f.startsWith('=')) f.remove(0, 1);
    if (!formula_valida(f)) return false;
    Voce& cl = prendi(r, c);
    cl.tipo = Cella::Formula;
    cl.testo = f;
    cl.numero = 0;
    // Overwriting a formula does not lower this count. cambiato and cancella only ask whether it
    // is zero, and a count too high merely refreshes more than needed.
    ++formule_;
    cambiato(r, c, r, c);
    return true;
}

bool F1Book::imposta_digitato(int r, int c, const QString& testo) {
    if (!valida(r, c)) return false;
    // A lone "=" has no formula after it and is treated like any other typed text.
    if (testo.startsWith('=') && testo.size() > 1) {
        if (imposta_formula(r, c, testo.mid(1))) return true;
        imposta_testo(r, c, testo); // nothing the user typed is thrown away
        return false;
    }
    double v;
    if (leggi_numero_italiano(testo, v)) {
        imposta_numero(r, c, v);
        return true;
    }
    imposta_testo(r, c, testo);
    return true;
}

// Puts a whole cell, style included, in place of what was there, while the imposta_ methods for
// content keep the style. An empty cell erases the place; voce is asked first so that nothing is
// created just to be erased.
void F1Book::metti_cella(int r, int c, const Cella& cella) {
    if (!valida(r, c)) return;
    if (cella.vuota()) {
        if (voce(r, c)) {
            Voce& v = prendi(r, c);
            v = Voce{};
            // The fresh Voce has lost its column, and pulisci finds the cell by column, so it must
            // be set again first.
            v.colonna = std::int16_t(c);
            pulisci(r, c);
        }
    } else {
        const std::uint32_t st = indice_stile(cella.stile);
        Voce& v = prendi(r, c);
        v.tipo = std::uint8_t(cella.tipo);
        v.testo = cella.testo;
        v.numero = cella.numero;
        v.stile = st;
        if (cella.tipo == Cella::Formula) ++formule_;
    }
    cambiato(r, c, r, c);
}

// Replaces all cells and styles with the given ones, moving the texts out of the list and leaving
// it empty. Column widths, row heights and the selection stay as they are. One pass counts the
// cells of each row to reserve room, a second appends them, which keeps the rows in column order
// because the list is sorted.
void F1Book::sostituisci_celle(std::vector<CellaLetta>& celle, const std::vector<StileCella>& stili) {
    righe_.clear();
    scritte_ = 0;
    // Entry 0 must survive: it is the default style, and places not written read it too.
    stili_.resize(1);
    indici_stili_.clear();
    formule_ = 0;
    // Each style of the file hashed once, not once per cell.
    std::vector<std::uint32_t> indici(stili.size());
    for (std::size_t i = 0; i < stili.size(); ++i)
        indici[i] = indice_stile(stili[i]);
    const auto prima = [](const CellaLetta& a, const CellaLetta& b) {
        return std::pair(a.riga, a.colonna) < std::pair(b.riga, b.colonna);
    };
    // A file's cells come row by row, left to right: then they go straight
    // into their rows, each row sized once.
    if (!std::is_sorted(celle.begin(), celle.end(), prima))
        std::stable_sort(celle.begin(), celle.end(), prima);
    std::vector<std::uint32_t> per_riga;
    for (const CellaLetta& c : celle)
        if (valida(c.riga, c.colonna)) {
            if (std::size_t(c.riga) > per_riga.size()) per_riga.resize(std::size_t(c.riga));
            // Two cells for one place are both counted, so a row may reserve slightly more than it
            // fills.
            ++per_riga[std::size_t(c.riga - 1)];
        }
    righe_.resize(per_riga.size());
    for (std::size_t r = 0; r < per_riga.size(); ++r)
        righe_[r].reserve(per_riga[r]);
    for (std::size_t i = 0; i < celle.size(); ++i) {
        CellaLetta& c = celle[i];
        // Two cells for one place: the later one stays; one that holds
        // nothing, with no style of its own, leaves the place empty.
        if (!valida(c.riga, c.colonna) ||
            (i + 1 < celle.size() && celle[i + 1].riga == c.riga && celle[i + 1].colonna == c.colonna))
            continue;
        Voce v;
        v.tipo = std::uint8_t(c.tipo);
        v.testo = std::move(c.testo);
        v.numero = c.numero;
        // A style index beyond the given table falls back on the default.
        v.stile = c.stile < indici.size() ? indici[c.stile] : 0;
        v.colonna = std::int16_t(c.colonna);
        if (v.vuota()) continue;
        if (v.tipo == Cella::Formula) ++formule_;
        righe_[std::size_t(c.riga - 1)].push_back(std::move(v));
        ++scritte_;
    }
    celle.clear();
    assicura_righe(int(righe_.size()));
    cambiato_tutto();
}

Cella::Tipo F1Book::tipo(int r, int c) const {
    const Voce* cl = voce(r, c);
    return cl ? Cella::Tipo(cl->tipo) : Cella::Vuota;
}

// Computes formulas with a guard against cells that refer to themselves.
struct F1Book::Calcolo {
    const F1Book& b;
    std::set<std::pair<int, int>> in_corso;

    // in_corso holds the cells whose formulas are being worked out. With A1 = B1 and B1 = A1,
    // reading A1 marks it, then B1, whose formula asks for A1 again: the insert fails and that
    // reading is an error instead of an endless recursion. The mark is taken off once the formula
    // is done, so that A2 + A2 may read the same cell twice. Texts and empty cells are neither a
    // number nor an error.
    ValoreCella leggi(int r, int c) {
        const Voce* cl = b.voce(r, c);
        if (!cl) return {};
        if (cl->tipo == Cella::Numero) return {true, cl->numero, false};
        if (cl->tipo != Cella::Formula) return {};
        if (!in_corso.insert({r, c}).second) return {false, 0, true};
        auto ris = calcola_formula(cl->testo, [this](int rr, int cc) { return leggi(rr, cc); });
        in_corso.erase({r, c});
        if (!ris.ok) return {false, 0, true};
        return {true, ris.valore, false};
    }
};

// Gives 0 for texts, empty cells and formulas in error alike; mostra_numero and errore tell them
// apart. Nothing is cached: the formulas it depends on are computed again at each call.
double F1Book::numero(int r, int c) const {
    Calcolo k{*this, {}};
    ValoreCella v = k.leggi(r, c);
    return v.numero ? v.valore : 0;
}

bool F1Book::mostra_numero(int r, int c) const {
    const Cella::Tipo t = tipo(r, c);
    return t == Cella::Numero || (t == Cella::Formula && !errore(r, c));
}

bool F1Book::errore(int r, int c) const {
    const Voce* cl = voce(r, c);
    if (!cl || cl->tipo != Cella::Formula) return false;
    Calcolo k{*this, {}};
    return k.leggi(r, c).errore;
}

QString F1Book::formula(int r, int c) const {
    const Voce* cl = voce(r, c);
    return cl && cl->tipo == Cella::Formula ? cl->testo : QString();
}

QString F1Book::testo(int r, int c) const {
    const Voce* cl = voce(r, c);
    if (!cl) return {};
    switch (cl->tipo) {
    case Cella::Vuota:
        return {};
    case Cella::Testo:
        return cl->testo;
    case Cella::Numero:
        return formatta(cl->numero, stili_[cl->stile].formato);
    case Cella::Formula: {
        // Computed here and not through leggi, which reports that there is an error but not the
        // text to show for it. The cell marks itself first, as leggi would, so that a formula
        // leading back to it is caught.
        Calcolo k{*this, {}};
        if (!k.in_corso.insert({r, c}).second) return "#RIF!";
        auto ris = calcola_formula(cl->testo, [&k](int rr, int cc) { return k.leggi(rr, cc); });
        if (!ris.ok) return ris.errore;
        return formatta(ris.valore, stili_[cl->stile].formato);
    }
    }
    return {};
}

// Text for the editor. A formula gets back the "=" that imposta_formula took off, without which it
// would return as plain text; a number leaves the cell's own format aside.
QString F1Book::testo_modifica(int r, int c) const {
    const Voce* cl = voce(r, c);
    if (!cl) return {};
    switch (cl->tipo) {
    case Cella::Vuota:
        return {};
    case Cella::Testo:
        return cl->testo;
    case Cella::Numero:
        return formatta(cl->numero, FORMATO_GENERALE);
    case Cella::Formula:
        return "=" + cl->testo;
    }
    return {};
}

// Last row with content, 0 when there is none. Cells stored only for their style do not count, so
// a formatted but empty row is passed over.
int F1Book::ultima_riga() const {
    for (std::size_t r = righe_.size(); r > 0; --r)
        for (const Voce& v : righe_[r - 1])
            if (v.tipo != Cella::Vuota) return int(r);
    return 0;
}

// Each row is walked from its right end, and only down to the best column so far: with u at 5, a
// row ending at column 3 is left at once.
int F1Book::ultima_colonna() const {
    int u = 0;
    for (const Riga& riga : righe_)
        for (auto it = riga.rbegin(); it != riga.rend() && it->colonna > u; ++it)
            if (it->tipo != Cella::Vuota) {
                u = it->colonna;
                break;
            }
    return u;
}

// ------------------------------------------------------------------ formats

template <class F, class K> void F1Book::per_ogni_stile(const Intervallo& iv0, F f, K classe) {
    // Applies f to the style of every place in the range. f gets a copy of the table's entry,
    // since other cells share it, and runs once per starting style and class. Its result may
    // therefore depend on r and c only as far as classe tells them apart.
    const Intervallo iv = normale(iv0);
    // Each starting style (and class of cell) is worked out once for the range.
    std::unordered_map<std::uint64_t, std::uint32_t> fatti;
    auto nuovo = [&](std::uint32_t vecchio, int r, int c) {
        // classe must stay below 256 or it would run into the style's index: style 3 with class 5
        // gives 3 × 256 + 5 = 773.
        const std::uint64_t k = std::uint64_t(vecchio) << 8 | std::uint64_t(classe(r, c));
        auto it = fatti.find(k);
        if (it != fatti.end()) return it->second;
        StileCella s = stili_[vecchio];
        f(s, r, c);
        const std::uint32_t n = indice_stile(s);
        fatti.emplace(k, n);
        return n;
    };
    Riga nuova;
    for (int r = iv.r1; r <= iv.r2; ++r) {
        assicura_righe(r);
        // Cells already written change in place; the empty ones are written
        // only when they get a style other than the default.
        Riga* riga = std::size_t(r) <= righe_.size() ? &righe_[std::size_t(r - 1)] : nullptr;
        // The first pass restyles the cells already there and finds out whether any missing one
        // must be written. Missing cells are not inserted one at a time, which would shift the
        // rest of the row at each insertion.
        bool mancanti = false, svuotate = false;
        auto it = riga ? std::lower_bound(riga->begin(), riga->end(), iv.c1, PerColonna{}) : Riga::iterator{};
        for (int c = iv.c1; c <= iv.c2; ++c) {
            if (riga && it != riga->end() && it->colonna == c) {
                it->stile = nuovo(it->stile, r, c);
                svuotate |= it->vuota();
                ++it;
            } else if (!mancanti && nuovo(0, r, c) != 0) {
                mancanti = true;
            }
        }
        if (mancanti) {
            // The resize may move the rows, which is why riga is taken anew at the end of this
            // block.
            if (std::size_t(r) > righe_.size()) righe_.resize(std::size_t(r));
            Riga& vecchia = righe_[std::size_t(r - 1)];
            nuova.clear();
            nuova.reserve(vecchia.size() + std::size_t(iv.c2 - iv.c1 + 1));
            auto v = vecchia.begin();
            for (; v != vecchia.end() && v->colonna < iv.c1; ++v)
                nuova.push_back(std::move(*v));
            // The second pass merges old and new cells in column order. The old ones already got
            // their new style in the first pass and are moved as they are, so that f is not
            // applied to them twice.
            for (int c = iv.c1; c <= iv.c2; ++c) {
                if (v != vecchia.end() && v->colonna == c) {
                    nuova.push_back(std::move(*v));
                    ++v;
                } else if (const std::uint32_t s = nuovo(0, r, c); s != 0) {
                    Voce& n = nuova.emplace_back();
                    n.colonna = std::int16_t(c);
                    n.stile = s;
                    ++scritte_;
                }
            }
            for (; v != vecchia.end(); ++v)
                nuova.push_back(std::move(*v));
            // The swap leaves the old row's buffer in nuova, where the next row can use it again.
            std::swap(vecchia, nuova);
            riga = &vecchia;
        }
        // A cell stored only for its style becomes empty when that style goes back to the default,
        // and must not stay in the row.
        if (svuotate) {
            const auto prima = riga->size();
            riga->erase(std::remove_if(riga->begin(), riga->end(), [](const Voce& v) { return v.vuota(); }),
                        riga->end());
            scritte_ -= prima - riga->size();
        }
    }
    cambiato(iv.r1, iv.c1, iv.r2, iv.c2);
}

namespace {
constexpr auto una_classe = [](int, int) { return 0; };
}

void F1Book::imposta_formato(const Intervallo& iv, const QString& formato) {
    // The general format, in upper or lower case, is stored as no format, so that it does not make
    // a style distinct from the default; formato gives its name back on reading.
    const QString f = formato.trimmed().compare("general", Qt::CaseInsensitive) == 0 ? QString() : formato;
    per_ogni_stile(
        iv, [&](StileCella& st, int, int) { st.formato = f; }, una_classe);
}

QString F1Book::formato(int r, int c) const {
    const Voce* cl = voce(r, c);
    return !cl || stili_[cl->stile].formato.isEmpty() ? FORMATO_GENERALE : stili_[cl->stile].formato;
}

void F1Book::imposta_font(const Intervallo& iv, const FontCella& font) {
    // The default name and size are stored as blank and 0, and font fills them in on reading, so
    // these cells follow a later change of the default font. The rest of the font is replaced too,
    // colour included.
    FontCella f = font;
    if (f.nome.compare(font_predefinito, Qt::CaseInsensitive) == 0) f.nome.clear();
    if (f.dimensione == dimensione_predefinita) f.dimensione = 0;
    per_ogni_stile(
        iv, [&](StileCella& st, int, int) { st.font = f; }, una_classe);
}

void F1Book::imposta_grassetto(const Intervallo& iv, bool grassetto) {
    per_ogni_stile(
        iv, [&](StileCella& st, int, int) { st.font.grassetto = grassetto; }, una_classe);
}

FontCella F1Book::font(int r, int c) const {
    const Voce* cl = voce(r, c);
    FontCella f = cl ? stili_[cl->stile].font : FontCella{};
    if (f.nome.isEmpty()) f.nome = font_predefinito;
    if (f.dimensione <= 0) f.dimensione = dimensione_predefinita;
    return f;
}

// A negative style or an invalid colour leaves that part of the border as it is. The four sides
// are set on every cell of the range, then the outline on the cells at its edges, so there the
// outline wins.
void F1Book::imposta_bordi(const Intervallo& iv0, int contorno, int sinistra, int destra, int alto, int basso,
                           int, QColor c_contorno, QColor c_sinistra, QColor c_destra, QColor c_alto,
                           QColor c_basso) {
    const Intervallo iv = normale(iv0);
    auto metti = [](BordoCella& b, int stile, const QColor& colore) {
        if (stile >= 0) b.stile = stile;
        if (colore.isValid()) b.colore = colore;
    };
    per_ogni_stile(
        iv,
        [&](StileCella& st, int r, int c) {
            metti(st.sinistra, sinistra, c_sinistra);
            metti(st.destra, destra, c_destra);
            metti(st.alto, alto, c_alto);
            metti(st.basso, basso, c_basso);
            if (c == iv.c1) metti(st.sinistra, contorno, c_contorno);
            if (c == iv.c2) metti(st.destra, contorno, c_contorno);
            if (r == iv.r1) metti(st.alto, contorno, c_contorno);
            if (r == iv.r2) metti(st.basso, contorno, c_contorno);
        },
        [&](int r, int c) {
            // One bit per edge touched, so cells with the same edges share one result: the top
            // left corner of a larger range is 1 + 4 = 5, a range of one cell is 15. Another
            // condition on r or c in the function above would need its own bit here.
            return int(c == iv.c1) | int(c == iv.c2) << 1 | int(r == iv.r1) << 2 | int(r == iv.r2) << 3;
        });
}

void F1Book::imposta_allineamento(const Intervallo& iv, int orizzontale, bool a_capo, int verticale,
                                  int orientamento) {
    per_ogni_stile(
        iv,
        [&](StileCella& st, int, int) {
            // 0 or less keeps the present alignment, while wrapping and orientation are replaced
            // at every call.
            if (orizzontale > 0) st.orizzontale = orizzontale;
            st.a_capo = a_capo;
            if (verticale > 0) st.verticale = verticale;
            st.orientamento = orientamento;
        },
        una_classe);
}

void F1Book::imposta_riempimento(const Intervallo& iv, int motivo, QColor primo_piano, QColor fondo) {
    per_ogni_stile(
        iv,
        [&](StileCella& st, int, int) {
            st.motivo = motivo;
            // Without a pattern the colours are dropped, so cells that differ only in unused fill
            // colours share one style.
            st.colore_motivo = motivo ? primo_piano : QColor();
            st.colore_fondo = motivo ? fondo : QColor();
        },
        una_classe);
}

StileCella F1Book::stile(int r, int c) const {
    return stile_cella(r, c);
}

// The reference points into the shared table: read it at once and do not keep it across changes,
// since cancella_tutto and sostituisci_celle discard the entries after the first.
const StileCella& F1Book::stile_cella(int r, int c) const {
    const Voce* cl = voce(r, c);
    return stili_[cl ? cl->stile : 0];
}

Qt::Alignment F1Book::allineamento(int r, int c) const {
    const Voce* cl = voce(r, c);
    const StileCella& st = stili_[cl ? cl->stile : 0];
    Qt::Alignment a;
    switch (st.orizzontale) {
    case ALLINEA_SINISTRA:
        a = Qt::AlignLeft;
        break;
    case ALLINEA_CENTRO:
    case ALLINEA_FRA_CELLE:
        a = Qt::AlignHCenter;
        break;
    case ALLINEA_DESTRA:
        a = Qt::AlignRight;
        break;
    default:
        // With no horizontal alignment of its own, text goes left and a number or formula goes
        // right, even a formula in error. A place not written goes left.
        a = cl && cl->tipo != Cella::Testo ? Qt::AlignRight : Qt::AlignLeft;
    }
    a |= st.verticale == ALLINEA_ALTO    ? Qt::AlignTop
         : st.verticale == ALLINEA_MEZZO ? Qt::AlignVCenter
                                         : Qt::AlignBottom;
    return a;
}

// Number of columns a content centred across cells spreads over: its own, plus the cells right
// after it that are stored without content and have the same alignment. Content in column 2 with
// such cells in 3 and 4 gives 3. A place not written ends the run. Cells without content or with
// another alignment give 1.
int F1Book::colonne_fra_celle(int r, int c) const {
    const Voce* cl = voce(r, c);
    if (!cl || cl->tipo == Cella::Vuota || stili_[cl->stile].orizzontale != ALLINEA_FRA_CELLE) return 1;
    int n = 1;
    for (const Voce* v = voce(r, c + n); c + n <= MAX_COLONNE && v && v->tipo == Cella::Vuota &&
                                         stili_[v->stile].orizzontale == ALLINEA_FRA_CELLE;
         v = voce(r, c + n))
        ++n;
    return n;
}

// First and last column over which a cell's content is drawn, with the spill kept between primo
// and ultimo. Apart from centring across cells, only text that does not wrap leaves its column,
// and only over neighbours without content: numbers and formulas stay in theirs. serve and the
// widths must be in the same unit.
std::pair<int, int> F1Book::colonne_testo(int r, int c, double serve,
                                          const std::function<double(int)>& larghezza, int primo,
                                          int ultimo) const {
    const Voce* cl = voce(r, c);
    if (!cl || cl->tipo == Cella::Vuota) return {c, c};
    const StileCella& st = stili_[cl->stile];
    if (st.orizzontale == ALLINEA_FRA_CELLE) return {c, std::min(ultimo, c + colonne_fra_celle(r, c) - 1)};
    if (cl->tipo != Cella::Testo || st.a_capo) return {c, c};
    const double manca = serve - larghezza(c);
    if (manca <= 0) return {c, c};
    auto libera = [this, r](int k) {
        const Voce* v = voce(r, k);
        return !v || v->tipo == Cella::Vuota;
    };
    // A centred text needs half of what is missing on each side.
    const bool centro = st.orizzontale == ALLINEA_CENTRO;
    const bool a_destra = st.orizzontale == ALLINEA_DESTRA;
    // A text needing 100 in a column of 60 lacks 40. Aligned left, with free neighbours 30 wide,
    // it takes two on the right (30, then 60); centred, it needs 20 a side and takes one on each.
    // What a blocked side cannot give is not sought on the other.
    const double per_lato = centro ? manca / 2 : manca;
    int c1 = c, c2 = c;
    double preso = 0;
    if (centro || a_destra)
        while (preso < per_lato && c1 > primo && libera(c1 - 1))
            preso += larghezza(--c1);
    preso = 0;
    if (!a_destra)
        while (preso < per_lato && c2 < ultimo && libera(c2 + 1))
            preso += larghezza(++c2);
    return {c1, c2};
}

// Columns of the nearest cells with content on either side of c, 0 where there is none. The search
// lands on c itself or on the first cell after it: the walk to the right must therefore skip c,
// while the walk to the left starts before it.
std::pair<int, int> F1Book::vicine_scritte(int r, int c) const {
    if (r < 1 || std::size_t(r) > righe_.size()) return {0, 0};
    const Riga& riga = righe_[std::size_t(r - 1)];
    int sinistra = 0, destra = 0;
    auto it = std::lower_bound(riga.begin(), riga.end(), c, PerColonna{});
    for (auto d = it; d != riga.end(); ++d)
        if (d->colonna > c && d->tipo != Cella::Vuota) {
            destra = d->colonna;
            break;
        }
    for (auto s = it; s != riga.begin();)
        if ((--s)->tipo != Cella::Vuota) {
            sinistra = s->colonna;
            break;
        }
    return {sinistra, destra};
}

// ------------------------------------------------------------------ sizes

int F1Book::larghezza_colonna(int c) const {
    auto it = larghezze_.find(c);
    return it == larghezze_.end() ? LARGHEZZA_PREDEFINITA : it->second;
}

void F1Book::imposta_larghezza_colonne(int c1, int c2, int larghezza) {
    // Columns outside the sheet are skipped, not refused, and the signal is sent once for the
    // whole range.
    if (c2 < c1) std::swap(c1, c2);
    larghezza = std::clamp(larghezza, 0, 65535);
    for (int c = std::max(1, c1); c <= std::min(c2, MAX_COLONNE); ++c)
        larghezze_[c] = larghezza;
    emit dimensioniCambiate();
}

int F1Book::altezza_riga(int r) const {
    auto it = altezze_.find(r);
    return it == altezze_.end() ? ALTEZZA_PREDEFINITA : it->second;
}

void F1Book::imposta_altezza_righe(int r1, int r2, int altezza) {
    if (r2 < r1) std::swap(r1, r2);
    altezza = std::clamp(altezza, 0, 32767);
    for (int r = std::max(1, r1); r <= std::min(r2, MAX_RIGHE); ++r)
        altezze_[r] = altezza;
    emit dimensioniCambiate();
}

namespace {
QFont font_qt(const FontCella& f) {
    QFont q(f.nome);
    q.setPointSizeF(f.dimensione);
    q.setBold(f.grassetto);
    q.setItalic(f.corsivo);
    q.setUnderline(f.sottolineato);
    q.setStrikeOut(f.barrato);
    return q;
}
} // namespace

static double larghezza_cifra(const QString& nome, double dimensione) {
    QFont f(nome);
    f.setPointSizeF(dimensione);
    // At least 1, because adatta_colonne divides by it.
    return std::max(1, QFontMetrics(f).horizontalAdvance('0'));
}

// Widths are counted in 256ths of a digit of the default font: 2560, with a digit of 7 pixels, is
// 70 pixels.
static int pixel_di_larghezza(int larghezza, double cifra) {
    return int(std::lround(larghezza * cifra / 256.0));
}

int F1Book::pixel_colonna(int c) const {
    return pixel_di_larghezza(larghezza_colonna(c),
                              larghezza_cifra(font_predefinito, dimensione_predefinita));
}

std::vector<int> F1Book::pixel_colonne(int c1, int c2) const {
    const double cifra = larghezza_cifra(font_predefinito, dimensione_predefinita);
    std::vector<int> out;
    // With c2 before c1 the count would be negative and turn into an enormous size; the max makes
    // it 0 and the list comes out empty.
    out.reserve(std::size_t(std::max(0, c2 - c1 + 1)));
    for (int c = c1; c <= c2; ++c)
        out.push_back(pixel_di_larghezza(larghezza_colonna(c), cifra));
    return out;
}

int F1Book::pixel_riga(int r) const {
    // Heights go 15 to the pixel: 300 gives 20.
    return int(std::lround(altezza_riga(r) / 15.0));
}

// Fits each column to its widest shown text among the rows of the range, making it wider or
// narrower. A column where nothing was measured keeps its width. The tables below refer to one
// another by index and not by pointer, because they grow while in use.
void F1Book::adatta_colonne(const Intervallo& iv0) {
    const Intervallo iv = normale(iv0);
    const double cifra = larghezza_cifra(font_predefinito, dimensione_predefinita);
    // Each font measures each distinct text once: a column of a long report
    // repeats its dates, names and amounts thousands of times. Styles share
    // fonts, so each style finds its font's table once.
    struct MisureFont {
        FontCella font;
        QFontMetrics fm;
        QHash<QString, int> testi;
    };
    std::vector<MisureFont> fonts;
    // Amounts repeat too: each value formatted once per format, and measured
    // once per font and format (by its bits, so that -0 keeps its own text).
    struct TestiImporti {
        QString formato;
        QHash<quint64, QString> testi;
    };
    std::vector<TestiImporti> formati;
    struct MisureImporti {
        int font, formato;
        QHash<quint64, int> larghezze;
    };
    std::vector<MisureImporti> importi;
    struct PerStile {
        int font = -1, importi = -1;
    };
    // One entry per style, found by the style's index. Nothing in this method adds styles, so the
    // size stays right to the end.
    std::vector<PerStile> per_stile(stili_.size());
    auto font_di = [&](const StileCella& st) {
        FontCella f = st.font;
        if (f.nome.isEmpty()) f.nome = font_predefinito;
        if (f.dimensione <= 0) f.dimensione = dimensione_predefinita;
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i].font == f) return int(i);
        // Built before the push_back, whose list moves f away.
        const QFontMetrics fm(font_qt(f));
        fonts.push_back({std::move(f), fm, {}});
        return int(fonts.size() - 1);
    };
    auto importi_di = [&](int font, const QString& formato) {
        // A formatted text depends on the format alone, its width on the font as well: the same
        // amounts in plain and in bold are formatted once and measured twice.
        auto f =
            std::find_if(formati.begin(), formati.end(), [&](const auto& x) { return x.formato == formato; });
        if (f == formati.end()) f = formati.insert(formati.end(), {formato, {}});
        const int nf = int(f - formati.begin());
        for (std::size_t i = 0; i < importi.size(); ++i)
            if (importi[i].font == font && importi[i].formato == nf) return int(i);
        importi.push_back({font, nf, {}});
        return int(importi.size() - 1);
    };
    auto larghezza = [&fonts](int font, const QString& t) {
        MisureFont& m = fonts[std::size_t(font)];
        auto px = m.testi.constFind(t);
        if (px == m.testi.cend()) px = m.testi.insert(t, m.fm.horizontalAdvance(t));
        return *px;
    };
    std::vector<int> massimo(std::size_t(iv.c2) + 1, -1); // -1: no cell in the column
    // Rows past the stored ones hold nothing, so a range of whole columns costs no more than the
    // rows written.
    const std::size_t fine = std::min(righe_.size(), std::size_t(iv.r2));
    for (std::size_t ri = std::size_t(iv.r1 - 1); ri < fine; ++ri) {
        const Riga& riga = righe_[ri];
        for (auto v = std::lower_bound(riga.begin(), riga.end(), iv.c1, PerColonna{});
             v != riga.end() && v->colonna <= iv.c2; ++v) {
            if (v->tipo == Cella::Vuota) continue;
            const StileCella& st = stili_[v->stile];
            // Text centred across cells spreads over them: it does not widen its own column.
            if (st.orizzontale == ALLINEA_FRA_CELLE) continue;
            PerStile& ps = per_stile[v->stile];
            if (ps.font < 0) ps.font = font_di(st);
            int px;
            if (v->tipo == Cella::Testo) {
                px = larghezza(ps.font, v->testo);
            } else if (v->tipo == Cella::Numero) {
                if (ps.importi < 0) ps.importi = importi_di(ps.font, st.formato);
                MisureImporti& mi = importi[std::size_t(ps.importi)];
                const quint64 bit = std::bit_cast<quint64>(v->numero);
                auto it = mi.larghezze.constFind(bit);
                if (it == mi.larghezze.cend()) {
                    QHash<quint64, QString>& testi = formati[std::size_t(mi.formato)].testi;
                    auto t = testi.constFind(bit);
                    if (t == testi.cend()) t = testi.insert(bit, formatta(v->numero, st.formato));
                    it = mi.larghezze.insert(bit, larghezza(ps.font, *t));
                }
                px = *it;
            } else {
                // A formula is worked out every time, since its text depends on other cells and
                // not only on what this one stores.
                px = larghezza(ps.font, testo(int(ri) + 1, v->colonna));
            }
            int& m = massimo[std::size_t(v->colonna)];
            // The 0 marks the column as having a cell even if its text has no width.
            m = std::max({m, 0, px});
        }
    }
    // Adds 8 pixels of margin and rounds up, so that the way back to pixels does not cut the text:
    // 92 pixels with a digit of 7 give 100 × 256 / 7 = 3657,1, kept as 3658, which pixel_colonna
    // turns into 100 again.
    for (int c = iv.c1; c <= iv.c2; ++c)
        if (massimo[std::size_t(c)] >= 0)
            larghezze_[c] = std::min(65535, int(std::ceil((massimo[std::size_t(c)] + 8) * 256.0 / cifra)));
    emit dimensioniCambiate();
}

// ------------------------------------------------------------------ selection

void F1Book::seleziona(int r1, int c1, int r2, int c2) {
    selezioni_ = {normale({r1, c1, r2, c2})};
    emit selezioneCambiata();
}

// An empty list falls back on the active cell, so that some range stays selected. Setting the same
// list again sends no signal, so a listener that hands the selection back does not start another
// round. seleziona, instead, signals at every call.
void F1Book::imposta_selezioni(const QVector<Intervallo>& sel) {
    QVector<Intervallo> n;
    for (const auto& iv : sel)
        n << normale(iv);
    if (n.isEmpty()) n << Intervallo{riga_attiva_, colonna_attiva_, riga_attiva_, colonna_attiva_};
    if (n == selezioni_) return;
    selezioni_ = n;
    emit selezioneCambiata();
}

Intervallo F1Book::selezione(int n) const {
    // An index out of range gives the first range.
    return n >= 0 && n < selezioni_.size() ? selezioni_[n] : selezioni_.value(0);
}

QString F1Book::riferimento_selezione() const {
    QStringList parti;
    for (const auto& iv : selezioni_) {
        QString a = riferimento_cella(iv.r1, iv.c1);
        parti << (iv.r1 == iv.r2 && iv.c1 == iv.c2 ? a : a + ":" + riferimento_cella(iv.r2, iv.c2));
    }
    return parti.join(',');
}

void F1Book::imposta_cella_attiva(int r, int c) {
    if (!valida(r, c)) return;
    riga_attiva_ = r;
    colonna_attiva_ = c;
    // The model must have the row before listeners are told that it is active.
    assicura_righe(r);
    emit selezioneCambiata();
}

// ------------------------------------------------------------------ editing

bool F1Book::ordina(const Intervallo& iv0, bool per_righe, int chiave) {
    // chiave is a column of the sheet when rows are sorted and a row when columns are; a negative
    // one means descending, so -3 with rows sorts by column 3 from the largest. A key outside the
    // range is refused with nothing changed. Lines with equal keys keep their order. Formulas move
    // with their text as it stands.
    const Intervallo iv = normale(iv0);
    const int k = std::abs(chiave);
    const bool discendente = chiave < 0;
    if (k == 0 || (per_righe ? (k < iv.c1 || k > iv.c2) : (k < iv.r1 || k > iv.r2))) return false;

    const int n = per_righe ? iv.r2 - iv.r1 + 1 : iv.c2 - iv.c1 + 1;
    std::vector<Chiave> chiavi(n);
    for (int i = 0; i < n; ++i) {
        const int r = per_righe ? iv.r1 + i : k, c = per_righe ? k : iv.c1 + i;
        const Voce* cl = voce(r, c);
        Chiave& ch = chiavi[i];
        if (!cl || cl->tipo == Cella::Vuota) continue;
        if (cl->tipo == Cella::Testo) {
            ch.classe = 1;
            ch.testo = cl->testo;
        } else {
            ch.classe = 0;
            // A formula is sorted by its value, worked out now, before any cell moves; one in
            // error counts as 0.
            ch.numero = numero(r, c);
        }
    }
    std::vector<int> ordine(n);
    for (int i = 0; i < n; ++i)
        ordine[i] = i;
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        const Chiave &x = chiavi[a], &y = chiavi[b];
        if (x.classe == 2 || y.classe == 2) return x.classe < y.classe; // empty always last
        if (x.classe != y.classe) return discendente ? x.classe > y.classe : x.classe < y.classe;
        int cmp = x.classe == 0 ? (x.numero < y.numero   ? -1
                                   : x.numero > y.numero ? 1
                                                         : 0)
                                : QString::compare(x.testo, y.testo, Qt::CaseInsensitive);
        return discendente ? cmp > 0 : cmp < 0;
    });

    // The range's cells go to their new lines, the others stay.
    std::vector<int> posto(n);
    for (int i = 0; i < n; ++i)
        posto[ordine[i]] = i;
    std::vector<std::pair<std::pair<int, int>, Voce>> tutte;
    tutte.reserve(scritte_);
    for (std::size_t ri = 0; ri < righe_.size(); ++ri)
        for (Voce& v : righe_[ri]) {
            std::pair<int, int> dove{int(ri) + 1, v.colonna};
            if (iv.contiene(dove.first, dove.second)) {
                const int nuovo = posto[per_righe ? dove.first - iv.r1 : dove.second - iv.c1];
                dove =
                    per_righe ? std::pair{iv.r1 + nuovo, dove.second} : std::pair{dove.first, iv.c1 + nuovo};
            }
            // The cells are moved out, so righe_ must not be read again until ricostruisci has
            // refilled it.
            tutte.push_back({dove, std::move(v)});
        }
    ricostruisci(tutte);
    cambiato_tutto();
    return true;
}

// Goes back to no cells, the default style alone and default sizes. The selection and the number
// of rows shown stay as they are.
void F1Book::cancella_tutto() {
    righe_.clear();
    scritte_ = 0;
    stili_.resize(1);
    indici_stili_.clear();
    larghezze_.clear();
    altezze_.clear();
    formule_ = 0;
    cambiato_tutto();
    emit dimensioniCambiate();
}

// Empties the cells of the range, keeping their styles unless anche_formati is set. Cells left
// with the default style are removed; the others stay stored for their style.
void F1Book::cancella(const Intervallo& iv0, bool anche_formati) {
    const Intervallo iv = normale(iv0);
    for (int r = iv.r1; r <= iv.r2 && std::size_t(r) <= righe_.size(); ++r) {
        Riga& riga = righe_[std::size_t(r - 1)];
        auto da = std::lower_bound(riga.begin(), riga.end(), iv.c1, PerColonna{});
        auto a = std::lower_bound(da, riga.end(), iv.c2 + 1, PerColonna{});
        for (auto it = da; it != a; ++it) {
            it->tipo = Cella::Vuota;
            it->testo.clear();
            it->numero = 0;
            if (anche_formati) it->stile = 0;
        }
        auto resto = std::remove_if(da, a, [](const Voce& v) { return v.vuota(); });
        // Counted before the erase, after which these iterators are no longer good.
        scritte_ -= std::size_t(a - resto);
        riga.erase(resto, a);
    }
    cambiato(iv.r1, iv.c1, iv.r2, iv.c2);
    if (formule_) cambiato_tutto();
}

// Moves every cell to where dove says and drops those it gives no place. The places must be valid,
// since ricostruisci does not check them. References are rewritten in all remaining formulas,
// moved or not, because one that stays may point at cells that moved.
void F1Book::sposta_celle(const std::function<std::optional<std::pair<int, int>>(int, int)>& dove,
                          const SpostaRiferimento& riferimenti) {
    std::vector<std::pair<std::pair<int, int>, Voce>> nuove;
    nuove.reserve(scritte_);
    for (std::size_t r = 0; r < righe_.size(); ++r)
        for (Voce& v : righe_[r])
            if (auto d = dove(int(r) + 1, v.colonna)) nuove.push_back({*d, std::move(v)});
    ricostruisci(nuove);
    // Some of the dropped cells may have been formulas, so the count starts again from the cells
    // that remain.
    formule_ = 0;
    for (Riga& riga : righe_)
        for (Voce& v : riga)
            if (v.tipo == Cella::Formula) {
                v.testo = trasforma_riferimenti(v.testo, riferimenti);
                ++formule_;
            }
    cambiato_tutto();
}

// Refills the rows from a list of cells with their new places, using the list up. Sorting by row
// and then by column lets each cell be appended and keeps the rows in column order; being stable,
// it leaves the later of two cells for one place last. Views are not told here: the callers do it
// through cambiato_tutto.
void F1Book::ricostruisci(std::vector<std::pair<std::pair<int, int>, Voce>>& tutte) {
    std::stable_sort(tutte.begin(), tutte.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    righe_.clear();
    scritte_ = 0;
    for (std::size_t i = 0; i < tutte.size(); ++i) {
        // Two cells for one place: the later one stays, as a map assignment would leave it.
        if (i + 1 < tutte.size() && tutte[i + 1].first == tutte[i].first) continue;
        auto& [pos, v] = tutte[i];
        if (std::size_t(pos.first) > righe_.size()) righe_.resize(std::size_t(pos.first));
        v.colonna = std::int16_t(pos.second);
        righe_[std::size_t(pos.first - 1)].push_back(std::move(v));
        ++scritte_;
    }
}

namespace {
// Where a line (row or column number) goes when n lines are inserted at `da`.
int dopo_inserimento(int x, int da, int n) {
    return x >= da ? x + n : x;
}
// When lines da..a are deleted: nothing for a cell inside them.
std::optional<int> dopo_eliminazione(int x, int da, int a) {
    if (x < da) return x;
    if (x > a) return x - (a - da + 1);
    return std::nullopt;
}
// A reference corner in deleted lines: a range shrinks, a single reference is gone.
std::optional<int> riferimento_dopo_eliminazione(int x, int da, int a, Angolo angolo) {
    if (auto v = dopo_eliminazione(x, da, a)) return v;
    if (angolo == Angolo::Inizio) return da;
    if (angolo == Angolo::Fine && da > 1) return da - 1;
    return std::nullopt;
}
} // namespace

// Opens a gap as large as the range by pushing cells right or down: the two SPOSTA_ modes push
// only the range's own rows or columns, the other two whole lines. Returns false for an unknown
// mode or when a cell would leave the sheet; all cells are tried before the first one moves, so a
// refusal changes nothing.
bool F1Book::inserisci_celle(const Intervallo& iv0, int modo) {
    const Intervallo iv = normale(iv0);
    const int n = iv.r2 - iv.r1 + 1, m = iv.c2 - iv.c1 + 1;
    // Which cells move, and where; refuse when written cells would fall off the sheet.
    auto sposta = [&](int r, int c) -> std::pair<int, int> {
        switch (modo) {
        case SPOSTA_ORIZZONTALE:
            return r >= iv.r1 && r <= iv.r2 ? std::pair{r, dopo_inserimento(c, iv.c1, m)} : std::pair{r, c};
        case SPOSTA_VERTICALE:
            return c >= iv.c1 && c <= iv.c2 ? std::pair{dopo_inserimento(r, iv.r1, n), c} : std::pair{r, c};
        case RIGHE_INTERE:
            return {dopo_inserimento(r, iv.r1, n), c};
        default:
            return {r, dopo_inserimento(c, iv.c1, m)};
        }
    };
    // Must come before the first call of sposta, whose default case takes every other mode as
    // COLONNE_INTERE.
    if (modo < SPOSTA_ORIZZONTALE || modo > COLONNE_INTERE) return false;
    for (const auto& [pos, cl] : celle()) {
        auto [r, c] = sposta(pos.first, pos.second);
        if (!valida(r, c)) return false;
    }
    sposta_celle([&](int r, int c) { return std::optional(sposta(r, c)); },
                 [&](int r, int c, Angolo) {
                     // The loop above tried the written cells, but a reference may point at an
                     // empty place that is pushed off the sheet: it then has no target.
                     auto d = sposta(r, c);
                     return valida(d.first, d.second) ? std::optional(d) : std::nullopt;
                 });
    // Sizes move only with whole lines. The inserted lines have no entry and so take the default
    // size; entries pushed off the sheet are dropped.
    if (modo == RIGHE_INTERE) {
        std::map<int, int> h;
        for (auto [r, v] : altezze_)
            if (dopo_inserimento(r, iv.r1, n) <= MAX_RIGHE) h[dopo_inserimento(r, iv.r1, n)] = v;
        altezze_ = h;
        emit dimensioniCambiate();
    } else if (modo == COLONNE_INTERE) {
        std::map<int, int> w;
        for (auto [c, v] : larghezze_)
            if (dopo_inserimento(c, iv.c1, m) <= MAX_COLONNE) w[dopo_inserimento(c, iv.c1, m)] = v;
        larghezze_ = w;
        emit dimensioniCambiate();
    }
    return true;
}

// Removes the range and closes the gap from the right or from below; only an unknown mode is
// refused. A cell inside the gap is dropped, while a reference into it may survive as the corner
// of a range: hence dopo_eliminazione for the cells and riferimento_dopo_eliminazione for the
// references.
bool F1Book::elimina_celle(const Intervallo& iv0, int modo) {
    const Intervallo iv = normale(iv0);
    if (modo < SPOSTA_ORIZZONTALE || modo > COLONNE_INTERE) return false;
    const bool orizz = modo == SPOSTA_ORIZZONTALE || modo == COLONNE_INTERE;
    // Is this cell in the band that moves (the selected rows or columns, or all)?
    auto nella_fascia = [&](int r, int c) {
        if (modo == SPOSTA_ORIZZONTALE) return r >= iv.r1 && r <= iv.r2;
        if (modo == SPOSTA_VERTICALE) return c >= iv.c1 && c <= iv.c2;
        return true;
    };
    sposta_celle(
        [&](int r, int c) -> std::optional<std::pair<int, int>> {
            if (!nella_fascia(r, c)) return std::pair{r, c};
            if (orizz) {
                auto nc = dopo_eliminazione(c, iv.c1, iv.c2);
                return nc ? std::optional(std::pair{r, *nc}) : std::nullopt;
            }
            auto nr = dopo_eliminazione(r, iv.r1, iv.r2);
            return nr ? std::optional(std::pair{*nr, c}) : std::nullopt;
        },
        [&](int r, int c, Angolo angolo) -> std::optional<std::pair<int, int>> {
            if (!nella_fascia(r, c)) return std::pair{r, c};
            if (orizz) {
                auto nc = riferimento_dopo_eliminazione(c, iv.c1, iv.c2, angolo);
                return nc ? std::optional(std::pair{r, *nc}) : std::nullopt;
            }
            auto nr = riferimento_dopo_eliminazione(r, iv.r1, iv.r2, angolo);
            return nr ? std::optional(std::pair{*nr, c}) : std::nullopt;
        });
    // The sizes of the deleted lines go with them, and those of later lines follow their line to
    // its new number.
    if (modo == RIGHE_INTERE) {
        std::map<int, int> h;
        for (auto [r, v] : altezze_)
            if (auto nr = dopo_eliminazione(r, iv.r1, iv.r2)) h[*nr] = v;
        altezze_ = h;
        emit dimensioniCambiate();
    } else if (modo == COLONNE_INTERE) {
        std::map<int, int> w;
        for (auto [c, v] : larghezze_)
            if (auto nc = dopo_eliminazione(c, iv.c1, iv.c2)) w[*nc] = v;
        larghezze_ = w;
        emit dimensioniCambiate();
    }
    return true;
}

// ------------------------------------------------------------------ clipboard

void F1Book::copia(const Intervallo& iv0) const {
    // Puts two forms on the clipboard: the texts as shown, with tabs between columns, and the
    // stored cells with formulas and styles, which incolla prefers. The second holds the range,
    // the number of cells, then for each its row, column, type, text, number and style; incolla
    // reads them in this order.
    const Intervallo iv = normale(iv0);
    QByteArray dati;
    QDataStream s(&dati, QIODevice::WriteOnly);
    s << qint32(iv.r1) << qint32(iv.c1) << qint32(iv.r2) << qint32(iv.c2);
    QStringList righe;
    for (int r = iv.r1; r <= iv.r2; ++r) {
        QStringList colonne;
        for (int c = iv.c1; c <= iv.c2; ++c)
            colonne << testo(r, c);
        righe << colonne.join('\t');
    }
    // Counted in a pass of its own, because the number stands before the cells in the stream and
    // tells the reader when to stop.
    qint32 quante = 0;
    for (const auto& [pos, cl] : celle())
        if (iv.contiene(pos.first, pos.second)) ++quante;
    s << quante;
    for (const auto& [pos, cl] : celle())
        if (iv.contiene(pos.first, pos.second))
            s << qint32(pos.first) << qint32(pos.second) << qint32(cl.tipo) << cl.testo << cl.numero
              << cl.stile;
    auto* mime = new QMimeData;
    mime->setText(righe.join('\n') + '\n');
    mime->setData(MIME_CELLE, dati);
    // The clipboard takes ownership of mime, which must not be deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

// The copy must come first, since it reads the cells that cancella then empties, styles included.
void F1Book::taglia(const Intervallo& iv) {
    copia(iv);
    cancella(iv, true);
}

bool F1Book::incolla(int r0, int c0) {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime || !valida(r0, c0)) return false;
    if (mime->hasFormat(MIME_CELLE)) {
        QDataStream s(mime->data(MIME_CELLE));
        qint32 r1, c1, r2, c2, quante;
        s >> r1 >> c1 >> r2 >> c2 >> quante;
        if (s.status() != QDataStream::Ok) return false;
        // From row 2, column 1 to row 5, column 3, dr is 3 and dc is 2: they are added to the
        // place of each cell and passed on to shift the references in its formulas.
        const int dr = r0 - r1, dc = c0 - c1;
        // The target range is replaced as a whole: cells that were empty at the source become empty.
        Intervallo dest{r0, c0, std::min(MAX_RIGHE, r2 + dr), std::min(MAX_COLONNE, c2 + dc)};
        std::vector<std::pair<std::pair<int, int>, Cella>> nuove;
        for (qint32 i = 0; i < quante; ++i) {
            qint32 r, c, t;
            Cella cl;
            s >> r >> c >> t >> cl.testo >> cl.numero >> cl.stile;
            // All cells are read before anything is cleared, so a stream that breaks off leaves
            // the sheet as it was.
            if (s.status() != QDataStream::Ok) return false;
            cl.tipo = Cella::Tipo(t);
            if (cl.tipo == Cella::Formula) cl.testo = sposta_formula(cl.testo, dr, dc);
            nuove.push_back({{r + dr, c + dc}, cl});
        }
        cancella(dest, true);
        for (auto& [pos, cl] : nuove)
            if (valida(pos.first, pos.second)) metti_cella(pos.first, pos.second, cl);
        cambiato_tutto();
        return true;
    }
    if (!mime->hasText()) return false;
    QString t = mime->text();
    t.replace("\r\n", "\n");
    // copia ends the last row with a newline too; if kept, the split would give one more, empty
    // row and touch the cell below the pasted block.
    if (t.endsWith('\n')) t.chop(1);
    const QStringList righe = t.split('\n');
    for (int i = 0; i < righe.size(); ++i) {
        // Each field goes in as if typed, so numbers and formulas are recognised and a formula
        // that is not valid stays as text. Fields that fall off the sheet are skipped by
        // imposta_digitato.
        const QStringList colonne = righe[i].split('\t');
        for (int j = 0; j < colonne.size(); ++j)
            imposta_digitato(r0 + i, c0 + j, colonne[j]);
    }
    return true;
}

// ------------------------------------------------------------------ model

void F1Book::assicura_righe(int r) {
    // The model shows only part of the sheet and grows when a row further down is needed, by 100
    // rows past it: asking for 250 when 200 are shown brings 350. Qt wants the new rows numbered
    // from 0 and announced before the count changes.
    if (r <= righe_mostrate_ || righe_mostrate_ >= MAX_RIGHE) return;
    const int nuove = std::min(MAX_RIGHE, r + 100);
    beginInsertRows({}, righe_mostrate_, nuove - 1);
    righe_mostrate_ = nuove;
    endInsertRows();
}

void F1Book::cambiato(int r1, int c1, int r2, int c2) {
    if (formule_) { // a formula elsewhere may show a new value
        cambiato_tutto();
        return;
    }
    // Rows not shown yet have no index in the model, so the range stops at the last one shown.
    r2 = std::min(r2, righe_mostrate_);
    if (r1 > r2) return;
    emit dataChanged(index(r1 - 1, c1 - 1), index(r2 - 1, c2 - 1));
}

void F1Book::cambiato_tutto() {
    emit dataChanged(index(0, 0), index(righe_mostrate_ - 1, MAX_COLONNE - 1));
}

int F1Book::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so Qt expects 0 under any valid parent; the same holds for
    // the columns.
    return parent.isValid() ? 0 : righe_mostrate_;
}
int F1Book::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : MAX_COLONNE;
}

Qt::ItemFlags F1Book::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant F1Book::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    return o == Qt::Horizontal ? QVariant(nome_colonna(section + 1)) : QVariant(section + 1);
}

QVariant F1Book::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= righe_mostrate_ || index.column() >= MAX_COLONNE) return {};
    const int r = index.row() + 1, c = index.column() + 1;
    const Voce* cl = voce(r, c);
    switch (role) {
    case Qt::DisplayRole:
        return cl ? QVariant(testo(r, c)) : QVariant();
    case Qt::EditRole:
        return testo_modifica(r, c);
    case Qt::FontRole:
        return font_qt(font(r, c));
    case Qt::ForegroundRole:
        if (cl && stili_[cl->stile].font.colore.isValid()) return QBrush(stili_[cl->stile].font.colore);
        return {};
    case Qt::BackgroundRole:
        if (cl && stili_[cl->stile].motivo > 0 && stili_[cl->stile].colore_motivo.isValid())
            return QBrush(stili_[cl->stile].colore_motivo);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(allineamento(r, c));
    case RuoloBordi: {
        if (!cl) return {};
        const StileCella& st = stili_[cl->stile];
        QVariantList l;
        // The reader of this role gets left, top, right, bottom, each as a pair of style and
        // colour. The clipboard stream has another order (left, right, top, bottom), so the two
        // must not be confused.
        for (const BordoCella* b : {&st.sinistra, &st.alto, &st.destra, &st.basso})
            l << QVariant(QVariantList{b->stile, b->colore});
        return l;
    }
    default:
        return {};
    }
}

// Takes what the user typed in a view. modificatoDallUtente is sent here and not by the imposta_
// methods, so a change made through those does not count as the user's. A formula that is not
// valid still returns true, because its text has been stored.
bool F1Book::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const QString digitato = value.toString();
    const bool letto = imposta_digitato(index.row() + 1, index.column() + 1, digitato);
    emit modificatoDallUtente();
    // Told once the editor has closed, so the message box never opens in the
    // middle of the view's commit.
    if (!letto)
        QTimer::singleShot(0, this, [digitato] {
            beep();
            messaggio("La formula " + digitato + " non è valida: resta nella cella come testo", 48, "Errore");
        });
    return true;
}
