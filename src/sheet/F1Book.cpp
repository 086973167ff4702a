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

const char* const MIME_CELLE = "application/x-velmora-celle";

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
    qint32 o, v, orient, m;
    s >> st.formato >> st.font >> o >> st.a_capo >> v >> orient >> m >> st.colore_motivo >> st.colore_fondo >>
        st.sinistra >> st.destra >> st.alto >> st.basso;
    st.orizzontale = o;
    st.verticale = v;
    st.orientamento = orient;
    st.motivo = m;
    return s;
}

Intervallo normale(Intervallo iv) {
    if (iv.r2 < iv.r1) std::swap(iv.r1, iv.r2);
    if (iv.c2 < iv.c1) std::swap(iv.c1, iv.c2);
    iv.r1 = std::clamp(iv.r1, 1, F1Book::MAX_RIGHE);
    iv.r2 = std::clamp(iv.r2, 1, F1Book::MAX_RIGHE);
    iv.c1 = std::clamp(iv.c1, 1, F1Book::MAX_COLONNE);
    iv.c2 = std::clamp(iv.c2, 1, F1Book::MAX_COLONNE);
    return iv;
}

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

Cella& F1Book::prendi(int r, int c) {
    assicura_righe(r);
    // Reports write their cells row by row, each after the last: tried at the end first.
    return celle_.try_emplace(celle_.end(), std::pair{r, c})->second;
}

void F1Book::pulisci(int r, int c) {
    auto it = celle_.find({r, c});
    if (it != celle_.end() && it->second.vuota()) celle_.erase(it);
}

const Cella* F1Book::cella(int r, int c) const {
    auto it = celle_.find({r, c});
    return it == celle_.end() ? nullptr : &it->second;
}

void F1Book::imposta_testo(int r, int c, const QString& testo) {
    if (!valida(r, c)) return;
    Cella& cl = prendi(r, c);
    cl.tipo = testo.isEmpty() ? Cella::Vuota : Cella::Testo;
    cl.testo = testo;
    cl.numero = 0;
    if (testo.isEmpty()) pulisci(r, c);
    cambiato(r, c, r, c);
}

void F1Book::imposta_numero(int r, int c, double valore) {
    if (!valida(r, c)) return;
    Cella& cl = prendi(r, c);
    cl.tipo = Cella::Numero;
    cl.testo.clear();
    cl.numero = valore;
    cambiato(r, c, r, c);
}

bool F1Book::imposta_formula(int r, int c, const QString& formula) {
    if (!valida(r, c)) return false;
    QString f = formula.trimmed();
    if (f.startsWith('=')) f.remove(0, 1);
    if (!formula_valida(f)) return false;
    Cella& cl = prendi(r, c);
    cl.tipo = Cella::Formula;
    cl.testo = f;
    cl.numero = 0;
    ++formule_;
    cambiato(r, c, r, c);
    return true;
}

bool F1Book::imposta_digitato(int r, int c, const QString& testo) {
    if (!valida(r, c)) return false;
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

void F1Book::metti_cella(int r, int c, const Cella& cella) {
    if (!valida(r, c)) return;
    if (cella.vuota()) {
        celle_.erase({r, c});
    } else {
        prendi(r, c) = cella;
        if (cella.tipo == Cella::Formula) ++formule_;
    }
    cambiato(r, c, r, c);
}

Cella::Tipo F1Book::tipo(int r, int c) const {
    const Cella* cl = cella(r, c);
    return cl ? cl->tipo : Cella::Vuota;
}

namespace {
// Computes formulas with a guard against cells that refer to themselves.
struct Calcolo {
    const F1Book& b;
    std::set<std::pair<int, int>> in_corso;

    ValoreCella leggi(int r, int c) {
        const Cella* cl = b.cella(r, c);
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
} // namespace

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
    const Cella* cl = cella(r, c);
    if (!cl || cl->tipo != Cella::Formula) return false;
    Calcolo k{*this, {}};
    return k.leggi(r, c).errore;
}

QString F1Book::formula(int r, int c) const {
    const Cella* cl = cella(r, c);
    return cl && cl->tipo == Cella::Formula ? cl->testo : QString();
}

QString F1Book::testo(int r, int c) const {
    const Cella* cl = cella(r, c);
    if (!cl) return {};
    switch (cl->tipo) {
    case Cella::Vuota:
        return {};
    case Cella::Testo:
        return cl->testo;
    case Cella::Numero:
        return formatta(cl->numero, cl->stile.formato);
    case Cella::Formula: {
        Calcolo k{*this, {}};
        if (!k.in_corso.insert({r, c}).second) return "#RIF!";
        auto ris = calcola_formula(cl->testo, [&k](int rr, int cc) { return k.leggi(rr, cc); });
        if (!ris.ok) return ris.errore;
        return formatta(ris.valore, cl->stile.formato);
    }
    }
    return {};
}

QString F1Book::testo_modifica(int r, int c) const {
    const Cella* cl = cella(r, c);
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

int F1Book::ultima_riga() const {
    int u = 0;
    for (const auto& [pos, cl] : celle_)
        if (cl.tipo != Cella::Vuota) u = std::max(u, pos.first);
    return u;
}

int F1Book::ultima_colonna() const {
    int u = 0;
    for (const auto& [pos, cl] : celle_)
        if (cl.tipo != Cella::Vuota) u = std::max(u, pos.second);
    return u;
}

// ------------------------------------------------------------------ formats

template <class F> void F1Book::per_ogni_cella(const Intervallo& iv0, F f) {
    const Intervallo iv = normale(iv0);
    // Row by row, each cell found or made right after the one before: a range
    // of a long report costs no search per cell.
    auto dopo = celle_.lower_bound({iv.r1, iv.c1});
    for (int r = iv.r1; r <= iv.r2; ++r) {
        assicura_righe(r);
        for (int c = iv.c1; c <= iv.c2; ++c) {
            const auto it = celle_.try_emplace(dopo, std::pair{r, c});
            f(it->second, r, c);
            dopo = std::next(it);
            // A cell left holding nothing is dropped.
            if (it->second.vuota()) celle_.erase(it);
        }
    }
    cambiato(iv.r1, iv.c1, iv.r2, iv.c2);
}

void F1Book::imposta_formato(const Intervallo& iv, const QString& formato) {
    const QString f = formato.trimmed().compare("general", Qt::CaseInsensitive) == 0 ? QString() : formato;
    per_ogni_cella(iv, [&](Cella& cl, int, int) { cl.stile.formato = f; });
}

QString F1Book::formato(int r, int c) const {
    const Cella* cl = cella(r, c);
    return !cl || cl->stile.formato.isEmpty() ? FORMATO_GENERALE : cl->stile.formato;
}

void F1Book::imposta_font(const Intervallo& iv, const FontCella& font) {
    FontCella f = font;
    if (f.nome.compare(font_predefinito, Qt::CaseInsensitive) == 0) f.nome.clear();
    if (f.dimensione == dimensione_predefinita) f.dimensione = 0;
    per_ogni_cella(iv, [&](Cella& cl, int, int) { cl.stile.font = f; });
}

void F1Book::imposta_grassetto(const Intervallo& iv, bool grassetto) {
    per_ogni_cella(iv, [&](Cella& cl, int, int) { cl.stile.font.grassetto = grassetto; });
}

FontCella F1Book::font(int r, int c) const {
    return font_della_cella(cella(r, c));
}

FontCella F1Book::font_della_cella(const Cella* cl) const {
    FontCella f = cl ? cl->stile.font : FontCella{};
    if (f.nome.isEmpty()) f.nome = font_predefinito;
    if (f.dimensione <= 0) f.dimensione = dimensione_predefinita;
    return f;
}

void F1Book::imposta_bordi(const Intervallo& iv0, int contorno, int sinistra, int destra, int alto, int basso,
                           int, QColor c_contorno, QColor c_sinistra, QColor c_destra, QColor c_alto,
                           QColor c_basso) {
    const Intervallo iv = normale(iv0);
    auto metti = [](BordoCella& b, int stile, const QColor& colore) {
        if (stile >= 0) b.stile = stile;
        if (colore.isValid()) b.colore = colore;
    };
    per_ogni_cella(iv, [&](Cella& cl, int r, int c) {
        metti(cl.stile.sinistra, sinistra, c_sinistra);
        metti(cl.stile.destra, destra, c_destra);
        metti(cl.stile.alto, alto, c_alto);
        metti(cl.stile.basso, basso, c_basso);
        if (c == iv.c1) metti(cl.stile.sinistra, contorno, c_contorno);
        if (c == iv.c2) metti(cl.stile.destra, contorno, c_contorno);
        if (r == iv.r1) metti(cl.stile.alto, contorno, c_contorno);
        if (r == iv.r2) metti(cl.stile.basso, contorno, c_contorno);
    });
}

void F1Book::imposta_allineamento(const Intervallo& iv, int orizzontale, bool a_capo, int verticale,
                                  int orientamento) {
    per_ogni_cella(iv, [&](Cella& cl, int, int) {
        if (orizzontale > 0) cl.stile.orizzontale = orizzontale;
        cl.stile.a_capo = a_capo;
        if (verticale > 0) cl.stile.verticale = verticale;
        cl.stile.orientamento = orientamento;
    });
}

void F1Book::imposta_riempimento(const Intervallo& iv, int motivo, QColor primo_piano, QColor fondo) {
    per_ogni_cella(iv, [&](Cella& cl, int, int) {
        cl.stile.motivo = motivo;
        cl.stile.colore_motivo = motivo ? primo_piano : QColor();
        cl.stile.colore_fondo = motivo ? fondo : QColor();
    });
}

StileCella F1Book::stile(int r, int c) const {
    const Cella* cl = cella(r, c);
    return cl ? cl->stile : StileCella{};
}

int F1Book::colonne_fra_celle(int r, int c) const {
    const Cella* cl = cella(r, c);
    if (!cl || cl->tipo == Cella::Vuota || cl->stile.orizzontale != ALLINEA_FRA_CELLE) return 1;
    int n = 1;
    for (const Cella* v = cella(r, c + n);
         c + n <= MAX_COLONNE && v && v->tipo == Cella::Vuota && v->stile.orizzontale == ALLINEA_FRA_CELLE;
         v = cella(r, c + n))
        ++n;
    return n;
}

// ------------------------------------------------------------------ sizes

int F1Book::larghezza_colonna(int c) const {
    auto it = larghezze_.find(c);
    return it == larghezze_.end() ? LARGHEZZA_PREDEFINITA : it->second;
}

void F1Book::imposta_larghezza_colonne(int c1, int c2, int larghezza) {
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
    return std::max(1, QFontMetrics(f).horizontalAdvance('0'));
}

int F1Book::pixel_colonna(int c) const {
    return int(std::lround(larghezza_colonna(c) * larghezza_cifra(font_predefinito, dimensione_predefinita) /
                           256.0));
}

int F1Book::pixel_riga(int r) const {
    return int(std::lround(altezza_riga(r) / 15.0));
}

void F1Book::adatta_colonne(const Intervallo& iv0) {
    const Intervallo iv = normale(iv0);
    const double cifra = larghezza_cifra(font_predefinito, dimensione_predefinita);
    std::map<int, int> massimo;
    // Each font measures each distinct text once: a column of a long report
    // repeats its dates, names and amounts thousands of times. Cells mostly
    // share one font, so the last font's table is tried first.
    std::vector<std::pair<FontCella, QHash<QString, int>>> misurati;
    std::size_t ultimo = 0;
    auto larghezza = [&misurati, &ultimo](const FontCella& f, const QString& t) {
        if (ultimo >= misurati.size() || !(misurati[ultimo].first == f)) {
            auto it = std::find_if(misurati.begin(), misurati.end(), [&f](const auto& m) { return m.first == f; });
            if (it == misurati.end()) it = misurati.insert(misurati.end(), {f, {}});
            ultimo = std::size_t(it - misurati.begin());
        }
        QHash<QString, int>& tabella = misurati[ultimo].second;
        auto px = tabella.constFind(t);
        if (px == tabella.cend()) px = tabella.insert(t, QFontMetrics(font_qt(f)).horizontalAdvance(t));
        return *px;
    };
    // Amounts repeat too: each value formatted once per format (by its bits,
    // so that -0 keeps its own text).
    QString formato_numeri;
    QHash<quint64, QString> numeri;
    auto testo_della_cella = [&](const Cella& cl, int r, int c) -> QString {
        if (cl.tipo == Cella::Testo) return cl.testo;
        if (cl.tipo != Cella::Numero) return testo(r, c);
        if (cl.stile.formato != formato_numeri) {
            formato_numeri = cl.stile.formato;
            numeri.clear();
        }
        const quint64 bit = std::bit_cast<quint64>(cl.numero);
        auto it = numeri.constFind(bit);
        if (it == numeri.cend()) it = numeri.insert(bit, formatta(cl.numero, cl.stile.formato));
        return *it;
    };
    // The cells are kept in row order: only the rows of the range are visited.
    for (auto it = celle_.lower_bound({iv.r1, 0}); it != celle_.end() && it->first.first <= iv.r2; ++it) {
        const auto& [pos, cl] = *it;
        if (pos.second < iv.c1 || pos.second > iv.c2 || cl.tipo == Cella::Vuota) continue;
        // Text centred across cells spreads over them: it does not widen its own column.
        if (cl.stile.orizzontale == ALLINEA_FRA_CELLE) continue;
        const int px = larghezza(font_della_cella(&cl), testo_della_cella(cl, pos.first, pos.second));
        int& m = massimo[pos.second];
        m = std::max(m, px);
    }
    for (const auto& [c, px] : massimo)
        larghezze_[c] = std::min(65535, int(std::ceil((px + 8) * 256.0 / cifra)));
    emit dimensioniCambiate();
}

// ------------------------------------------------------------------ selection

void F1Book::seleziona(int r1, int c1, int r2, int c2) {
    selezioni_ = {normale({r1, c1, r2, c2})};
    emit selezioneCambiata();
}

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
    assicura_righe(r);
    emit selezioneCambiata();
}

// ------------------------------------------------------------------ editing

bool F1Book::ordina(const Intervallo& iv0, bool per_righe, int chiave) {
    const Intervallo iv = normale(iv0);
    const int k = std::abs(chiave);
    const bool discendente = chiave < 0;
    if (k == 0 || (per_righe ? (k < iv.c1 || k > iv.c2) : (k < iv.r1 || k > iv.r2))) return false;

    const int n = per_righe ? iv.r2 - iv.r1 + 1 : iv.c2 - iv.c1 + 1;
    std::vector<Chiave> chiavi(n);
    for (int i = 0; i < n; ++i) {
        const int r = per_righe ? iv.r1 + i : k, c = per_righe ? k : iv.c1 + i;
        const Cella* cl = cella(r, c);
        Chiave& ch = chiavi[i];
        if (!cl || cl->tipo == Cella::Vuota) continue;
        if (cl->tipo == Cella::Testo) {
            ch.classe = 1;
            ch.testo = cl->testo;
        } else {
            ch.classe = 0;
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

    // Take the range's cells out, then put them back in their new lines.
    std::map<std::pair<int, int>, Cella> fuori;
    for (auto it = celle_.begin(); it != celle_.end();) {
        if (iv.contiene(it->first.first, it->first.second)) {
            fuori.insert(*it);
            it = celle_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [pos, cl] : fuori) {
        int i = per_righe ? pos.first - iv.r1 : pos.second - iv.c1;
        int nuovo = int(std::find(ordine.begin(), ordine.end(), i) - ordine.begin());
        std::pair<int, int> dove =
            per_righe ? std::pair{iv.r1 + nuovo, pos.second} : std::pair{pos.first, iv.c1 + nuovo};
        celle_[dove] = cl;
    }
    cambiato_tutto();
    return true;
}

void F1Book::cancella_tutto() {
    celle_.clear();
    larghezze_.clear();
    altezze_.clear();
    formule_ = 0;
    cambiato_tutto();
    emit dimensioniCambiate();
}

void F1Book::cancella(const Intervallo& iv0, bool anche_formati) {
    const Intervallo iv = normale(iv0);
    for (auto it = celle_.begin(); it != celle_.end();) {
        if (iv.contiene(it->first.first, it->first.second)) {
            it->second.tipo = Cella::Vuota;
            it->second.testo.clear();
            it->second.numero = 0;
            if (anche_formati) it->second.stile = StileCella{};
            if (it->second.vuota()) {
                it = celle_.erase(it);
                continue;
            }
        }
        ++it;
    }
    cambiato(iv.r1, iv.c1, iv.r2, iv.c2);
    if (formule_) cambiato_tutto();
}

void F1Book::sposta_celle(const std::function<std::optional<std::pair<int, int>>(int, int)>& dove,
                          const SpostaRiferimento& riferimenti) {
    std::map<std::pair<int, int>, Cella> nuove;
    for (auto& [pos, cl] : celle_) {
        auto d = dove(pos.first, pos.second);
        if (d) nuove[*d] = std::move(cl);
    }
    celle_ = std::move(nuove);
    formule_ = 0;
    for (auto& [pos, cl] : celle_)
        if (cl.tipo == Cella::Formula) {
            cl.testo = trasforma_riferimenti(cl.testo, riferimenti);
            ++formule_;
        }
    cambiato_tutto();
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
    if (modo < SPOSTA_ORIZZONTALE || modo > COLONNE_INTERE) return false;
    for (const auto& [pos, cl] : celle_) {
        auto [r, c] = sposta(pos.first, pos.second);
        if (!valida(r, c)) return false;
    }
    sposta_celle([&](int r, int c) { return std::optional(sposta(r, c)); },
                 [&](int r, int c, Angolo) {
                     auto d = sposta(r, c);
                     return valida(d.first, d.second) ? std::optional(d) : std::nullopt;
                 });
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
    qint32 quante = 0;
    for (const auto& [pos, cl] : celle_)
        if (iv.contiene(pos.first, pos.second)) ++quante;
    s << quante;
    for (const auto& [pos, cl] : celle_)
        if (iv.contiene(pos.first, pos.second))
            s << qint32(pos.first) << qint32(pos.second) << qint32(cl.tipo) << cl.testo << cl.numero
              << cl.stile;
    auto* mime = new QMimeData;
    mime->setText(righe.join('\n') + '\n');
    mime->setData(MIME_CELLE, dati);
    QApplication::clipboard()->setMimeData(mime);
}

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
        const int dr = r0 - r1, dc = c0 - c1;
        // The target range is replaced as a whole: cells that were empty at the source become empty.
        Intervallo dest{r0, c0, std::min(MAX_RIGHE, r2 + dr), std::min(MAX_COLONNE, c2 + dc)};
        std::vector<std::pair<std::pair<int, int>, Cella>> nuove;
        for (qint32 i = 0; i < quante; ++i) {
            qint32 r, c, t;
            Cella cl;
            s >> r >> c >> t >> cl.testo >> cl.numero >> cl.stile;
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
    if (t.endsWith('\n')) t.chop(1);
    const QStringList righe = t.split('\n');
    for (int i = 0; i < righe.size(); ++i) {
        const QStringList colonne = righe[i].split('\t');
        for (int j = 0; j < colonne.size(); ++j)
            imposta_digitato(r0 + i, c0 + j, colonne[j]);
    }
    return true;
}

// ------------------------------------------------------------------ model

void F1Book::assicura_righe(int r) {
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
    r2 = std::min(r2, righe_mostrate_);
    if (r1 > r2) return;
    emit dataChanged(index(r1 - 1, c1 - 1), index(r2 - 1, c2 - 1));
}

void F1Book::cambiato_tutto() {
    emit dataChanged(index(0, 0), index(righe_mostrate_ - 1, MAX_COLONNE - 1));
}

int F1Book::rowCount(const QModelIndex& parent) const {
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
    const Cella* cl = cella(r, c);
    switch (role) {
    case Qt::DisplayRole:
        return cl ? QVariant(testo(r, c)) : QVariant();
    case Qt::EditRole:
        return testo_modifica(r, c);
    case Qt::FontRole:
        return font_qt(font(r, c));
    case Qt::ForegroundRole:
        if (cl && cl->stile.font.colore.isValid()) return QBrush(cl->stile.font.colore);
        return {};
    case Qt::BackgroundRole:
        if (cl && cl->stile.motivo > 0 && cl->stile.colore_motivo.isValid())
            return QBrush(cl->stile.colore_motivo);
        return {};
    case Qt::TextAlignmentRole: {
        const StileCella st = cl ? cl->stile : StileCella{};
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
            a = cl && cl->tipo != Cella::Testo ? Qt::AlignRight : Qt::AlignLeft;
        }
        a |= st.verticale == ALLINEA_ALTO    ? Qt::AlignTop
             : st.verticale == ALLINEA_MEZZO ? Qt::AlignVCenter
                                             : Qt::AlignBottom;
        return QVariant::fromValue(a);
    }
    case RuoloBordi: {
        if (!cl) return {};
        const StileCella& st = cl->stile;
        QVariantList l;
        for (const BordoCella* b : {&st.sinistra, &st.alto, &st.destra, &st.basso})
            l << QVariant(QVariantList{b->stile, b->colore});
        return l;
    }
    default:
        return {};
    }
}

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
