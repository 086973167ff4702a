#include "misure_finestra.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "finestra.h"
#include "fuoco_finestra.h"

namespace {

constexpr const char* DIMENSIONI_PROPRIE = "dimensioniProprie";
constexpr const char* COLONNE_SEGUITE = "colonneSeguite";
constexpr const char* SEGUITA = "misureSeguite";
// Set on a window once its first showing has fitted it to its views.
constexpr const char* APERTA = "misureAperta";
constexpr const char* COMPARSA_SEGUITA = "comparsaSeguita";

bool ha_dimensioni_proprie(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->property(DIMENSIONI_PROPRIE).toBool()) return true;
    return false;
}

// A grid whose columns are fitted: a table with its heading shown. Tables
// without one are parts of other controls (a calendar) or footers whose
// columns follow their grid's.
QTableView* griglia(QAbstractItemView* v) {
    auto* t = qobject_cast<QTableView*>(v);
    return t && !t->horizontalHeader()->isHidden() ? t : nullptr;
}

// The views that count for a window's width: its grids, lists and trees, not
// the lists of its drop-down boxes (each a window of its own).
QList<QAbstractItemView*> viste(QWidget* finestra) {
    QList<QAbstractItemView*> l;
    for (QAbstractItemView* v : finestra->findChildren<QAbstractItemView*>()) {
        if (v->window() != finestra->window()) continue;
        if (qobject_cast<QTableView*>(v) && !griglia(v)) continue;
        if (ha_dimensioni_proprie(v)) continue;
        l << v;
    }
    return l;
}

// Widths of texts in one font. Shaping every text of a long list would take
// long: each text is first estimated as the sum of its characters' widths,
// and only the widest estimates are measured whole (kerning moves a text's
// width by far less than the margin between them and the rest). Widths are
// fractional, as the delegate lays its text out: rounded down, a text a
// fraction of a pixel wider than its cell is cut short.
class Misura {
public:
    explicit Misura(const QFont& font) : fm_(font) { latini_.fill(-1); }

    // Each line of the text on its own; one reading of its characters.
    void aggiungi(const QString& testo) {
        const QChar* c = testo.constData();
        const qsizetype n = testo.size();
        qsizetype inizio = 0;
        qreal stima = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (c[i] != QLatin1Char('\n')) {
                stima += carattere(c[i].unicode());
                continue;
            }
            tieni(stima, testo, inizio, i);
            inizio = i + 1;
            stima = 0;
        }
        tieni(stima, testo, inizio, n);
    }

    int massima() {
        // The heap holds the widest estimates, narrowest first.
        std::sort_heap(stime_.begin(), stime_.end(), piu_larga);
        qreal massimo = 0;
        const std::size_t n = std::min(misurate, stime_.size());
        for (std::size_t i = 0; i < n; ++i)
            massimo = std::max(massimo, fm_.horizontalAdvance(stime_[i].second));
        // Beyond the measured ones, what is left is narrower than its estimate by at most a few pixels.
        if (stime_.size() > n) massimo = std::max(massimo, stime_[n].first);
        return int(std::ceil(massimo));
    }

private:
    // The widest estimates kept: those measured whole and the next one.
    static constexpr std::size_t misurate = 16;
    static bool piu_larga(const std::pair<qreal, QString>& a, const std::pair<qreal, QString>& b) {
        return a.first > b.first;
    }

    qreal carattere(char16_t c) {
        if (c < latini_.size()) {
            if (latini_[c] < 0) latini_[c] = fm_.horizontalAdvance(QChar(c));
            return latini_[c];
        }
        auto it = caratteri_.find(c);
        if (it == caratteri_.end()) it = caratteri_.insert(c, fm_.horizontalAdvance(QChar(c)));
        return *it;
    }

    // The line da..a of the text, estimated; its text is made only when kept.
    void tieni(qreal stima, const QString& testo, qsizetype da, qsizetype a) {
        if (stima <= 0) return;
        // A long list keeps only its widest few: the rest could never be the widest.
        const bool piena = stime_.size() > misurate;
        if (piena && stima <= stime_.front().first) return;
        QString riga = da == 0 && a == testo.size() ? testo : testo.mid(da, a - da);
        if (piena) {
            std::pop_heap(stime_.begin(), stime_.end(), piu_larga);
            stime_.back() = {stima, std::move(riga)};
        } else {
            stime_.emplace_back(stima, std::move(riga));
        }
        std::push_heap(stime_.begin(), stime_.end(), piu_larga);
    }

    QFontMetricsF fm_;
    std::array<qreal, 256> latini_;
    QHash<char16_t, qreal> caratteri_;
    std::vector<std::pair<qreal, QString>> stime_;
};

// The widest text of a column over rows da..a, as the view's delegate shows it.
int larghezza_testi(const QAbstractItemView* v, int colonna, int da, int a) {
    const QAbstractItemModel* m = v->model();
    if (!m) return 0;
    const QModelIndex radice = v->rootIndex();
    Misura misura(v->font());
    int massimo = 0;
    // Rows that share one text (a day's date, a person's name, a unit's
    // staircase) are measured about once: the texts last measured are held
    // by where they are kept, and one held again is not measured again.
    std::array<QString, 512> misurati;
    const auto misura_testo = [&](const QString& testo) {
        if (testo.isEmpty()) return;
        QString& posto = misurati[(quintptr(testo.constData()) >> 4) % misurati.size()];
        if (testo.isSharedWith(posto)) return;
        posto = testo;
        misura.aggiungi(testo);
    };
    if (const auto* testi = dynamic_cast<const TestiCelle*>(m); testi && !radice.isValid()) {
        const int prima = std::max(0, da), ultima = std::min(a, m->rowCount() - 1);
        if (int minima = -1, massima = -1; testi->righe_estreme(colonna, prima, ultima, minima, massima)) {
            for (int r : {minima, massima})
                if (r >= prima && r <= ultima) misura_testo(testi->testo_cella(r, colonna));
        } else if (!testi->testi_colonna(colonna, prima, ultima, misura_testo)) {
            for (int r = prima; r <= ultima; ++r)
                misura_testo(testi->testo_cella(r, colonna));
        }
    } else {
        for (int r = std::max(0, da); r <= a; ++r) {
            const QModelIndex i = m->index(r, colonna, radice);
            if (!i.isValid()) continue;
            const QVariant valore = i.data(Qt::DisplayRole);
            if (!valore.isValid()) continue;
            QString testo;
            if (valore.typeId() == QMetaType::QString)
                testo = valore.toString();
            else if (auto* d = qobject_cast<QStyledItemDelegate*>(v->itemDelegateForIndex(i)))
                testo = d->displayText(valore, v->locale());
            else
                testo = valore.toString();
            if (testo.isEmpty()) continue;
            // A cell in a font of its own (a bold total) is measured whole.
            if (const QVariant font = i.data(Qt::FontRole); font.isValid()) {
                const QFontMetricsF fm(font.value<QFont>());
                for (const QString& riga : testo.split('\n'))
                    massimo = std::max(massimo, int(std::ceil(fm.horizontalAdvance(riga))));
            } else {
                misura_testo(testo);
            }
        }
    }
    massimo = std::max(massimo, misura.massima());
    if (massimo == 0) return 0;
    // The delegate's margin either side, the grid line, and a pixel for the
    // text's own rounding when drawn.
    return massimo + margini_testo_cella(v) + 2;
}

// Widens the grid's columns to their texts over rows da..a (all with a = -1).
// True when a column grew.
bool allarga_colonne(QTableView* t, int da, int a) {
    const QAbstractItemModel* m = t->model();
    if (!m) return false;
    QHeaderView* h = t->horizontalHeader();
    if (a < 0) a = m->rowCount(t->rootIndex()) - 1;
    bool cresciuta = false;
    for (int c = 0; c < m->columnCount(t->rootIndex()); ++c) {
        if (t->isColumnHidden(c)) continue;
        const auto modo = h->sectionResizeMode(c);
        if (modo == QHeaderView::Stretch || modo == QHeaderView::ResizeToContents) continue;
        int w = larghezza_testi(t, c, da, a);
        if (da <= 0) w = std::max(w, h->sectionSizeHint(c));
        if (w > t->columnWidth(c)) {
            t->setColumnWidth(c, w);
            cresciuta = true;
        }
    }
    return cresciuta;
}

// What a view needs to show its columns (or its lines) whole, frame and
// vertical scroll bar included; 0 when it cannot be widened.
int larghezza_necessaria(QAbstractItemView* v) {
    if (v->minimumWidth() == v->maximumWidth()) return 0;
    int w = 2 * v->frameWidth();
    if (auto* t = qobject_cast<QTableView*>(v)) {
        w += t->horizontalHeader()->length();
        if (!t->verticalHeader()->isHidden())
            w += std::max(t->verticalHeader()->width(), t->verticalHeader()->sizeHint().width());
    } else if (auto* a = qobject_cast<QTreeView*>(v)) {
        w += a->header()->isHidden() ? static_cast<QAbstractItemView*>(a)->sizeHintForColumn(0)
                                     : a->header()->length();
    } else if (auto* l = qobject_cast<QListView*>(v)) {
        if (l->viewMode() != QListView::ListMode || l->isWrapping()) return 0;
        w += larghezza_testi(l, l->modelColumn(), 0,
                             l->model() ? l->model()->rowCount(l->rootIndex()) - 1 : -1);
    } else {
        return 0;
    }
    if (v->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        w += v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v->verticalScrollBar());
    return w;
}

// A widget that belongs to the inner make of a control rather than to the
// form: a list's scroll-bar holder (its layout must let the bar span the list),
// anything of a scroll area but what its viewport shows.
bool parte_di_controllo(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        if (area && w != area->viewport()) return true;
    }
    return false;
}

// A child whose geometry its parent sets (a layout, a tab strip's pages).
bool sistemato_dal_padre(QWidget* w) {
    QWidget* p = w->parentWidget();
    if (!p) return true;
    if (p->layout() && p->layout()->indexOf(w) >= 0) return true;
    return qobject_cast<QTabWidget*>(p) || qobject_cast<QSplitter*>(p) ||
           qobject_cast<QAbstractScrollArea*>(p->parentWidget());
}

// Widens a control placed by hand; the controls beyond its right edge, and
// those under or over its right two thirds, keep their place from that edge.
void allarga_a_mano(QWidget* w, int d) {
    const QRect g = w->geometry();
    const int destra = g.x() + g.width();
    for (QWidget* s : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (s == w || s->isWindow()) continue;
        const QRect r = s->geometry();
        const bool accanto = r.y() < g.y() + g.height() && r.y() + r.height() > g.y();
        if (r.x() >= destra - 2 || (!accanto && r.x() >= g.x() + g.width() / 3)) s->move(r.x() + d, r.y());
    }
    w->resize(g.width() + d, g.height());
}

// The most any view of the window lacks to show its columns, and each view's lack.
int mancanza(QWidget* finestra, QList<QPair<QAbstractItemView*, int>>* mancanti = nullptr) {
    int d = 0;
    for (QAbstractItemView* v : viste(finestra)) {
        if (!v->isVisibleTo(finestra)) continue;
        const int manca = larghezza_necessaria(v) - v->width();
        if (manca > 0 && mancanti) *mancanti << qMakePair(v, manca);
        d = std::max(d, manca);
    }
    return d;
}

// Widens what holds the views of a window so that their columns fit, by at
// most `spazio` pixels, growing the window through `allarga`; the width added.
int allarga_per_viste(QWidget* finestra, int spazio, const std::function<void(int)>& allarga) {
    int aggiunta = 0;
    for (int giro = 0; giro < 3 && spazio - aggiunta > 0; ++giro) {
        if (finestra->layout()) finestra->layout()->activate();
        QList<QPair<QAbstractItemView*, int>> mancanti;
        const int prima = mancanza(finestra, &mancanti);
        const int d = std::min(prima, spazio - aggiunta);
        if (d <= 0) break;
        for (const auto& [v, manca] : mancanti)
            for (QWidget* w = v; w && w != finestra; w = w->parentWidget())
                if (!sistemato_dal_padre(w)) allarga_a_mano(w, std::min(manca, d));
        allarga(d);
        aggiunta += d;
        // A layout that gives the grids none of the new width: the window stays as it was.
        if (mancanza(finestra) >= prima) {
            allarga(-d);
            aggiunta -= d;
            break;
        }
    }
    return aggiunta;
}

QSize cornice_in_piu(QMdiSubWindow* sotto) {
    const QMargins m = sotto->contentsMargins();
    const QMargins l = sotto->layout() ? sotto->layout()->contentsMargins() : QMargins();
    return {m.left() + m.right() + l.left() + l.right(), m.top() + m.bottom() + l.top() + l.bottom()};
}

bool cornice_libera(QWidget* cornice) {
    auto* sotto = qobject_cast<QMdiSubWindow*>(cornice);
    return !cornice->isMinimized() && !cornice->isMaximized() && !cornice->isFullScreen() &&
           !(sotto && sotto->isShaded());
}

// Keeps a frame inside its area after it grew.
void tieni_dentro(QMdiSubWindow* sotto) {
    if (!sotto->mdiArea()) return;
    const QSize area = sotto->mdiArea()->viewport()->size();
    const QRect g = sotto->geometry();
    const int x = std::max(0, std::min(g.x(), area.width() - g.width()));
    const int y = std::max(0, std::min(g.y(), area.height() - g.height()));
    if (x != g.x() || y != g.y()) sotto->move(x, y);
}

// A shown window that its grids' columns no longer fit grows, its frame with
// it, within the main window's area or the screen; true when it grew.
bool allarga_finestra_aperta(QWidget* finestra) {
    if (!finestra || !finestra->isVisible()) return false;
    auto* sotto = qobject_cast<QMdiSubWindow*>(finestra->parentWidget());
    QWidget* cornice = sotto ? static_cast<QWidget*>(sotto) : finestra;
    if (!cornice_libera(cornice) || cornice->minimumWidth() == cornice->maximumWidth()) return false;
    int limite = 0;
    if (sotto && sotto->mdiArea())
        limite = sotto->mdiArea()->viewport()->width();
    else if (QScreen* s = finestra->screen())
        limite = s->availableGeometry().width();
    const int spazio = limite - cornice->frameGeometry().width();
    const int aggiunta = allarga_per_viste(finestra, spazio, [&](int d) {
        cornice->resize(cornice->width() + d, cornice->height());
        if (finestra->layout()) finestra->layout()->activate();
    });
    if (sotto) tieni_dentro(sotto);
    return aggiunta > 0;
}

void segui_modello(QAbstractItemView* v) {
    QAbstractItemModel* m = v->model();
    if (!m || v->property(COLONNE_SEGUITE).value<QObject*>() == m) return;
    v->setProperty(COLONNE_SEGUITE, QVariant::fromValue<QObject*>(m));
    // Held as a plain object: a view being destroyed is no longer a view
    // (its model may still signal), and the cast below then says so.
    QPointer<QObject> oggetto(v);
    // Only the rows that changed are measured: a list filled a line at a
    // time is not read again for each line.
    auto rifai = [oggetto, m](int da, int a) {
        QAbstractItemView* vista = qobject_cast<QAbstractItemView*>(oggetto.data());
        if (!vista || vista->model() != m) return;
        bool cresciuta = false;
        if (QTableView* t = griglia(vista))
            cresciuta = allarga_colonne(t, da, a);
        else if (auto* l = qobject_cast<QListView*>(vista))
            cresciuta = larghezza_testi(l, l->modelColumn(), da,
                                        a < 0 ? m->rowCount(l->rootIndex()) - 1 : a) > l->viewport()->width();
        else
            cresciuta = true;
        if (cresciuta) allarga_finestra_aperta(finestra_di(vista));
    };
    QObject::connect(m, &QAbstractItemModel::modelReset, v, [rifai] { rifai(0, -1); });
    QObject::connect(m, &QAbstractItemModel::columnsInserted, v, [rifai] { rifai(0, -1); });
    QObject::connect(m, &QAbstractItemModel::rowsInserted, v, [rifai](const QModelIndex& p, int da, int a) {
        if (!p.isValid()) rifai(da, a);
    });
    QObject::connect(m, &QAbstractItemModel::dataChanged, v,
                     [rifai](const QModelIndex& alto, const QModelIndex& basso) {
                         if (!alto.parent().isValid()) rifai(alto.row(), basso.row());
                     });
    // A tree shows longer lines as its branches open.
    if (auto* albero = qobject_cast<QTreeView*>(v))
        QObject::connect(albero, &QTreeView::expanded, v,
                         [albero] { allarga_finestra_aperta(finestra_di(albero)); });
}

// A view hidden when its window opened (on a tab not chosen) counts once it
// shows: the window grows then for the columns it could not see before.
class SegueComparsa : public QObject {
public:
    explicit SegueComparsa(QAbstractItemView* v) : QObject(v) { v->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            // The window's own first showing fits what shows with it.
            QWidget* finestra = finestra_di(static_cast<QWidget*>(o));
            if (finestra && finestra->property(APERTA).toBool()) allarga_finestra_aperta(finestra);
        }
        return QObject::eventFilter(o, e);
    }
};

void segui_comparsa(QAbstractItemView* v) {
    if (v->property(COMPARSA_SEGUITA).toBool()) return;
    v->setProperty(COMPARSA_SEGUITA, true);
    new SegueComparsa(v);
}

// Grows a window for its grids when it is first shown, its layouts done
// (a hidden tab strip lays out its pages only then), and places it again for
// its new size; for a function window, the frame follows the window's own
// changes of size from then on.
class SegueFinestra : public QObject {
public:
    SegueFinestra(QWidget* finestra, QMdiSubWindow* sotto) : QObject(finestra), sotto_(sotto) {
        finestra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* finestra = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Show && !mostrata_) {
            mostrata_ = true;
            if (allarga_finestra_aperta(finestra)) colloca_di_nuovo(finestra);
            finestra->setProperty(APERTA, true);
        } else if (e->type() == QEvent::Resize && sotto_ && sotto_->widget() == o && cornice_libera(sotto_)) {
            const QSize voluta = finestra->size() + cornice_in_piu(sotto_);
            QSize c = voluta;
            if (QMdiArea* a = sotto_->mdiArea()) c = c.boundedTo(a->viewport()->size());
            if (c != sotto_->size()) {
                sotto_->resize(c);
                tieni_dentro(sotto_);
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    void colloca_di_nuovo(QWidget* finestra) {
        if (sotto_) {
            // A window kept at the top left corner stays there.
            if (sotto_->pos() != QPoint(0, 0)) colloca_finestra_funzione(sotto_);
        } else if (QScreen* schermo = finestra->screen()) {
            const QRect s = schermo->availableGeometry();
            const QSize d = finestra->frameGeometry().size();
            finestra->move(s.x() + (s.width() - d.width()) / 2, s.y() + (s.height() - d.height()) / 2);
        }
    }

    QPointer<QMdiSubWindow> sotto_;
    bool mostrata_ = false;
};

// Where the text of a list's lines starts, in the list's own coordinates.
int inizio_testo(QWidget* lista) {
    if (auto* c = qobject_cast<QComboBox*>(lista)) {
        if (QLineEdit* e = c->lineEdit())
            // A line edit draws its text two pixels inside its margins.
            return e->geometry().x() + e->contentsMargins().left() + e->textMargins().left() + 2;
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.frame = c->hasFrame();
        o.subControls = QStyle::SC_All;
        return c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).x() + 1;
    }
    if (auto* v = qobject_cast<QAbstractItemView*>(lista))
        return v->viewport()->geometry().x() +
               v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    return 0;
}

class IntestazioneAllineata : public QObject {
public:
    IntestazioneAllineata(QLabel* intestazione, QWidget* lista)
        : QObject(intestazione), intestazione_(intestazione), lista_(lista) {
        intestazione->setFont(lista->font());
        intestazione->setWordWrap(false);
        for (QWidget* w : {static_cast<QWidget*>(intestazione), lista})
            w->installEventFilter(this);
        if (auto* c = qobject_cast<QComboBox*>(lista); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
        allinea();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) allinea();
        return QObject::eventFilter(o, e);
    }

private:
    void allinea() {
        if (!lista_ || !intestazione_->parentWidget()) return;
        const int x = lista_->mapTo(intestazione_->window(), QPoint(inizio_testo(lista_), 0)).x() -
                      intestazione_->mapTo(intestazione_->window(), QPoint(0, 0)).x();
        const int rientro = std::max(0, x - intestazione_->contentsRect().x() - intestazione_->margin());
        if (rientro != intestazione_->indent()) intestazione_->setIndent(rientro);
    }

    QLabel* intestazione_;
    QPointer<QWidget> lista_;
};

// Beyond this many entries a list is sized by characters.
constexpr int voci_di_una_scelta_lunga = 200;

} // namespace

int margini_testo_cella(const QAbstractItemView* vista) {
    return 2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1);
}

void misura_scelte_lunghe(QWidget* finestra) {
    for (QComboBox* c : finestra->findChildren<QComboBox*>()) {
        if (c->count() <= voci_di_una_scelta_lunga || c->isHidden() ||
            c->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon)
            continue;
        // A list that keeps a least length of its own could be that narrow:
        // it still can (its least size is had without measuring an entry).
        if (c->minimumContentsLength() > 0 && c->minimumWidth() == 0)
            c->setMinimumWidth(c->minimumSizeHint().width());
        int caratteri = c->minimumContentsLength();
        for (int i = 0; i < c->count(); ++i)
            caratteri = std::max(caratteri, int(c->itemText(i).size()));
        // No entry has a picture: no room is kept for one.
        c->setIconSize(QSize(0, 0));
        c->setMinimumContentsLength(caratteri);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
}

void allinea_intestazione(QLabel* intestazione, QWidget* lista) {
    new IntestazioneAllineata(intestazione, lista);
}

int larghezza_titolo(const QWidget* w, const QString& titolo) {
    QStyleOptionTitleBar o;
    o.initFrom(w);
    o.text = titolo;
    o.icon = w->windowIcon();
    o.titleBarFlags = w->windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    o.titleBarState = int(w->windowState());
    o.subControls = QStyle::SC_All;
    o.activeSubControls = QStyle::SC_None;
    const int alto = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, w);
    constexpr int prova = 2000;
    o.rect = QRect(0, 0, prova, alto);
    const QRect etichetta = w->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, w);
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    // Beyond the style's own parts, room for a window manager's wider ones.
    const int margine = w->isWindow() ? 48 : 12;
    return QFontMetrics(f).horizontalAdvance(titolo) + (prova - etichetta.width()) + margine;
}

QSize dimensione_voluta(QWidget* finestra, QSize massima) {
    misura_scelte_lunghe(finestra);
    finestra->ensurePolished();
    QSize s;
    // A form with a size of its own (Designer's geometry, or one the window set).
    if (finestra->testAttribute(Qt::WA_Resized)) s = finestra->size();
    const QSize hint = finestra->sizeHint();
    if (hint.isValid()) s = s.expandedTo(hint);
    // Room that no control of a layout wants stays below its controls
    // instead of spreading them apart.
    QList<QWidget*> contenitori = finestra->findChildren<QWidget*>();
    contenitori << finestra;
    for (QWidget* w : contenitori)
        if (QLayout* l = w->layout(); l && w->window() == finestra->window() && !parte_di_controllo(w) &&
                                      !(l->alignment() & Qt::AlignVertical_Mask))
            l->setAlignment(l->alignment() | Qt::AlignTop);
    if (s.isEmpty()) {
        finestra->adjustSize();
        s = finestra->size();
    }
    s = s.expandedTo(finestra->minimumSize()).boundedTo(finestra->maximumSize());
    if (massima.isValid()) s = s.boundedTo(massima.expandedTo(finestra->minimumSize()));
    for (QAbstractItemView* v : viste(finestra))
        adatta_colonne(v);
    return s;
}

void dimensiona_cornice(QMdiSubWindow* sotto) {
    QWidget* finestra = sotto->widget();
    if (!finestra) return;
    if (ha_dimensioni_proprie(finestra)) {
        finestra->adjustSize();
        sotto->adjustSize();
        return;
    }
    const QSize in_piu = cornice_in_piu(sotto);
    QSize massima;
    if (QMdiArea* a = sotto->mdiArea()) massima = a->viewport()->size() - in_piu;
    QSize c = dimensione_voluta(finestra, massima) + in_piu;
    c.setWidth(std::max(c.width(), larghezza_titolo(sotto, sotto->windowTitle())));
    if (QMdiArea* a = sotto->mdiArea()) c = c.boundedTo(a->viewport()->size());
    sotto->resize(c);
    new SegueFinestra(finestra, sotto);
}

void dimensiona_dialogo(QWidget* dialogo) {
    QSize massima;
    if (QScreen* schermo = dialogo->screen() ? dialogo->screen() : QGuiApplication::primaryScreen())
        // Room for the window manager's frame.
        massima = schermo->availableGeometry().size() - QSize(16, 48);
    QSize s = dimensione_voluta(dialogo, massima);
    int titolo = larghezza_titolo(dialogo, dialogo->windowTitle());
    if (massima.isValid()) titolo = std::min(titolo, massima.width());
    s.setWidth(std::max(s.width(), titolo));
    dialogo->resize(s);
    // Shown again later, a dialog keeps what it has.
    if (!dialogo->property(SEGUITA).toBool()) {
        dialogo->setProperty(SEGUITA, true);
        new SegueFinestra(dialogo, nullptr);
    }
}

void dimensioni_proprie(QWidget* finestra) {
    finestra->setProperty(DIMENSIONI_PROPRIE, true);
}

void adatta_colonne(QAbstractItemView* vista) {
    if (ha_dimensioni_proprie(vista)) return;
    if (QTableView* t = griglia(vista)) allarga_colonne(t, 0, -1);
    segui_modello(vista);
    segui_comparsa(vista);
}

void mostra_righe_senza_chiave(QAbstractItemView* lista, int caratteri) {
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista->setTextElideMode(Qt::ElideNone);
    lista->setFixedWidth(
        lista->fontMetrics().horizontalAdvance(QString(caratteri, QLatin1Char('0'))) +
        2 * lista->frameWidth() +
        lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista->verticalScrollBar()));
}
