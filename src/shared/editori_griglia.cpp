#include "editori_griglia.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QValidator>
#include <vector>

#include "celle_senza_digitazione.h"
#include "convenzioni.h"
#include "fuoco_finestra.h"
#include "utente.h"

namespace editori_griglia_cpp {

// The grids of the program, each with what opens the editors of its columns
// where its form says so; a row without columns covers the grid's other
// columns. A grid is named by its view or by the widget holding its views.
struct Riga {
    const char* finestra; // the window's class
    const char* griglia;
    std::vector<int> colonne;
    Aperture aperture;
};

const std::vector<Riga>& tabella() {
    static const std::vector<Riga> righe = {
        // The buildings of a supercondominium: name and unit count are typed.
        {"APRICONDO", "TDBGrid1", {}, APERTURA_CONVENZIONE},
        {"VARCONDO", "TDBGrid1", {}, APERTURA_CONVENZIONE},
        // The units of a building: every cell is typed, a description, owner
        // or tenant too, into the drop-down its key opens.
        {"REGEDIF", "TDBGrid1", {}, APERTURA_CONVENZIONE},
        // The units' values and the buildings' weights per table.
        {"REGVAL", "TDBGrid1", {}, APERTURA_CONVENZIONE},
        {"REGTED", "TDBGrid1", {}, APERTURA_CONVENZIONE},
        // The meter readings.
        {"REGCONT", "TDBGrid1", {}, APERTURA_CONVENZIONE},
        {"REGCONT5", "TDBGrid1", {}, APERTURA_CONVENZIONE},
        // The spreadsheet: typing and F2 start an edit; Tab and Return take
        // the typing and move on without opening the next cell, as
        // spreadsheets do.
        {"Foglio", "F1Book1", {}, Apertura::Digitazione | Apertura::F2},
    };
    return righe;
}

// Whether `nome` names the grid: the view, or a widget holding it inside its window.
bool chiamata(const QWidget* griglia, const QWidget* finestra, const char* nome) {
    for (const QWidget* w = griglia; w && w != finestra; w = w->parentWidget())
        if (w->objectName() == QLatin1String(nome)) return true;
    return false;
}

// The rows of the table for the grid's window and name.
std::vector<const Riga*> righe_di(const QAbstractItemView* g) {
    std::vector<const Riga*> trovate;
    const QWidget* f = finestra_di(const_cast<QAbstractItemView*>(g));
    if (!f) return trovate;
    const char* classe = f->metaObject()->className();
    for (const Riga& r : tabella())
        if (qstrcmp(r.finestra, classe) == 0 && chiamata(g, f, r.griglia)) trovate.push_back(&r);
    return trovate;
}

// The key triggers are the filter's: the grid keeps only the mouse's, and
// its double click opens a cell that takes typing.
constexpr QAbstractItemView::EditTriggers TRIGGER_TASTI =
    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::CurrentChanged;

void prendi_tasti(QAbstractItemView* g) {
    const auto t = g->editTriggers();
    if (t == QAbstractItemView::NoEditTriggers || !(t & TRIGGER_TASTI)) return;
    g->setEditTriggers((t & ~TRIGGER_TASTI) | QAbstractItemView::DoubleClicked);
}

// Marks a grid whose Tab runs from cell to cell and then on to the next control.
const char* const TAB_OLTRE = "velmora_tab_oltre_la_griglia";

// The first (last) cell the current cell may stand on, in the order Tab
// visits them; invalid when there is none.
QModelIndex cella_estrema(const QTableView* g, bool ultima) {
    const QAbstractItemModel* m = g->model();
    const QHeaderView* righe = g->verticalHeader();
    const QHeaderView* colonne = g->horizontalHeader();
    const int nr = righe->count(), nc = colonne->count();
    for (int vr = 0; vr < nr; ++vr) {
        const int r = righe->logicalIndex(ultima ? nr - 1 - vr : vr);
        if (g->isRowHidden(r)) continue;
        for (int vc = 0; vc < nc; ++vc) {
            const QModelIndex i =
                m->index(r, colonne->logicalIndex(ultima ? nc - 1 - vc : vc), g->rootIndex());
            if (cella_raggiungibile(g, i)) return i;
        }
    }
    return {};
}

// Whether Tab (Shift+Tab) from the current cell leaves the grid: it stands on
// the last (first) cell that can hold the focus, or there is none.
bool al_bordo(const QTableView* g, bool avanti) {
    const QAbstractItemModel* m = g->model();
    const QModelIndex i = g->currentIndex();
    if (!m || m->rowCount(g->rootIndex()) == 0 || m->columnCount(g->rootIndex()) == 0) return true;
    if (!i.isValid()) return !avanti;
    const QModelIndex estrema = cella_estrema(g, avanti);
    return !estrema.isValid() || estrema == i;
}

bool modificabile(const QModelIndex& i) {
    return i.isValid() && (i.flags() & Qt::ItemIsEditable) && (i.flags() & Qt::ItemIsEnabled);
}

// A key that types into a cell: a printable character, or Backspace.
bool carattere_digitato(const QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    return k->key() == Qt::Key_Backspace || (!t.isEmpty() && t[0].isPrint());
}

// The text field of a cell's editor: the editor, or its drop-down's text.
QLineEdit* campo_di(QWidget* editor) {
    if (auto* e = qobject_cast<QLineEdit*>(editor)) return e;
    if (auto* c = qobject_cast<QComboBox*>(editor)) return c->lineEdit();
    return nullptr;
}

// Whether `dopo` is `prima` with one stretch taken out: a deletion brings in
// nothing typing could not.
bool solo_tolto(const QString& prima, const QString& dopo) {
    if (dopo.size() >= prima.size()) return false;
    qsizetype p = 0;
    while (p < dopo.size() && dopo[p] == prima[p])
        ++p;
    qsizetype s = 0;
    while (s < dopo.size() - p && dopo[dopo.size() - 1 - s] == prima[prima.size() - 1 - s])
        ++s;
    return p + s == dopo.size();
}

// Refuses whole any change of a cell's text that typing could not have made;
// the field then keeps what it held, and the refusal beeps. What the cell
// held already (an entry chosen from its list beyond the typing limit) and
// what deleting leaves of it stand.
class ValidatoreCella : public QValidator {
public:
    ValidatoreCella(QLineEdit* campo, DigitazioneCella regola)
        : QValidator(campo), regola_(std::move(regola)), prima_(campo->text()) {
        connect(campo, &QLineEdit::textChanged, this, [this](const QString& t) { prima_ = t; });
        connect(campo, &QLineEdit::inputRejected, this, [] { beep(); });
    }
    State validate(QString& testo, int&) const override {
        return testo == prima_ || solo_tolto(prima_, testo) || regola_.ammette(testo) ? Acceptable : Invalid;
    }
    const DigitazioneCella& regola() const { return regola_; }

private:
    DigitazioneCella regola_;
    QString prima_;
};

// The grid that `w` is, or whose cell editor `w` is part of (`editor` then
// names the editor itself).
QTableView* griglia_di(QWidget* w, QWidget*& editor) {
    if (auto* g = qobject_cast<QTableView*>(w)) return g;
    for (QWidget* figlio = w; figlio && !figlio->isWindow(); figlio = figlio->parentWidget()) {
        QWidget* padre = figlio->parentWidget();
        auto* g = padre ? qobject_cast<QTableView*>(padre->parentWidget()) : nullptr;
        if (g && g->viewport() == padre) {
            editor = figlio;
            return g;
        }
    }
    return nullptr;
}

// The cell an editor of the grid stands on.
QModelIndex cella_di(const QTableView* g, const QWidget* editor) {
    const QModelIndex i = g->currentIndex();
    if (g->indexWidget(i) == editor) return i;
    return g->indexAt(editor->geometry().center());
}

const ValidatoreCella* validatore_di(QWidget* editor) {
    QLineEdit* campo = campo_di(editor);
    return campo ? dynamic_cast<const ValidatoreCella*>(campo->validator()) : nullptr;
}

class EditoriGriglia : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        QWidget* editor = nullptr;
        QTableView* g = griglia_di(static_cast<QWidget*>(o), editor);
        if (!g) return false;
        const bool avanti = k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier;
        if (avanti || k->key() == Qt::Key_Backtab) return tab(g, editor, avanti);
        if (editor) return digitato_nell_editore(editor, k);
        return tasto_sulla_cella(g, k);
    }

private:
    // A character typed into a cell's editor: one the cell refuses beeps and
    // is dropped; one past the limit is dropped, as a full field takes no more.
    static bool digitato_nell_editore(QWidget* editor, const QKeyEvent* k) {
        const ValidatoreCella* v = validatore_di(editor);
        if (!v || !carattere_digitato(k) || k->key() == Qt::Key_Backspace) return false;
        QLineEdit* campo = campo_di(editor);
        const DigitazioneCella& regola = v->regola();
        // The keypad's decimal key types a comma in these grids.
        const QString t = tasto_decimale_del_tastierino(k) ? QStringLiteral(",") : k->text();
        QString resto = campo->text();
        if (campo->hasSelectedText()) resto.remove(campo->selectionStart(), campo->selectedText().size());
        for (QChar c : t) {
            if (regola.carattere && !regola.carattere(resto, c)) {
                beep();
                return true;
            }
            resto += c;
        }
        return regola.limite > 0 && resto.size() > regola.limite;
    }

    // A key on a cell not being typed in opens its editor as its column allows.
    static bool tasto_sulla_cella(QTableView* g, QKeyEvent* k) {
        const QModelIndex i = g->currentIndex();
        if (!griglia_digitabile(g) || !modificabile(i) || g->indexWidget(i)) return false;
        prendi_tasti(g);
        const Aperture a = aperture_cella(g, i.column());
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_F2 && m == Qt::NoModifier) {
            if (a & Apertura::F2) g->edit(i);
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m == Qt::NoModifier) {
            // Return keeps whatever meaning the grid gives it.
            if (!(a & Apertura::Invio)) return false;
            g->edit(i);
            return true;
        }
        if (!carattere_digitato(k)) return false;
        if (a & Apertura::Digitazione) {
            g->edit(i);
            if (QWidget* editor = g->indexWidget(i)) {
                QWidget* dove = editor->focusProxy() ? editor->focusProxy() : editor;
                QCoreApplication::sendEvent(dove, k);
            }
        }
        return true;
    }

    static bool tab(QTableView* g, QWidget* editor, bool avanti) {
        const bool da_se = g->property(TAB_TRA_LE_CELLE).toBool();
        if (!editor) {
            if (da_se || !g->property(TAB_OLTRE).toBool() || !al_bordo(g, avanti)) return false;
            tab_fuori_dalla_griglia(g, avanti);
            return true;
        }
        // The cell's typing is taken and its editor closed; Tab then moves as
        // from a cell not being typed in, and the cell it reaches opens only
        // where its column lets the typing go on.
        if (QAbstractItemDelegate* d = g->itemDelegateForIndex(cella_di(g, editor))) {
            emit d->commitData(editor);
            emit d->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        QKeyEvent tab(QEvent::KeyPress, avanti ? Qt::Key_Tab : Qt::Key_Backtab,
                      avanti ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(g, &tab);
        // The focus of the grid's window, shown or not: a pane of the same grid, or elsewhere.
        auto* v = qobject_cast<QTableView*>(g->window()->focusWidget());
        if (!v || v->model() != g->model()) return true;
        const QModelIndex i = v->currentIndex();
        if (modificabile(i) && !v->indexWidget(i) && (aperture_cella(v, i.column()) & Apertura::Tab))
            v->edit(i);
        return true;
    }
};

void installa_editori_griglia() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new EditoriGriglia(app));
}

} // namespace editori_griglia_cpp

using namespace editori_griglia_cpp;

Q_COREAPP_STARTUP_FUNCTION(installa_editori_griglia)

Aperture aperture_cella(const QAbstractItemView* griglia, int colonna) {
    Aperture a = APERTURA_CONVENZIONE;
    bool della_colonna = false;
    for (const Riga* r : righe_di(griglia)) {
        if (r->colonne.empty()) {
            if (!della_colonna) a = r->aperture;
        } else if (std::find(r->colonne.begin(), r->colonne.end(), colonna) != r->colonne.end()) {
            a = r->aperture;
            della_colonna = true;
        }
    }
    return a;
}

bool griglia_in_tabella(const QAbstractItemView* griglia) {
    return !righe_di(griglia).empty();
}

bool griglia_digitabile(const QAbstractItemView* griglia) {
    return griglia->editTriggers() != QAbstractItemView::NoEditTriggers;
}

void limita_editore(QWidget* editor, DigitazioneCella regola) {
    QLineEdit* campo = campo_di(editor);
    if (!campo || !regola.vincolata() || validatore_di(editor)) return;
    campo->setValidator(new ValidatoreCella(campo, std::move(regola)));
}

DigitazioneCella DigitazioneCella::cifre(int limite) {
    return {limite, [](const QString&, QChar c) { return c >= '0' && c <= '9'; }};
}

bool DigitazioneCella::ammette(const QString& testo) const {
    if (limite > 0 && testo.size() > limite) return false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (!testo[i].isPrint()) return false;
        if (carattere && !carattere(QString(testo).remove(i, 1), testo[i])) return false;
    }
    return true;
}

void tab_fuori_dalla_griglia(QAbstractItemView* griglia, bool avanti) {
    // Qt's own Tab, without the moves between cells.
    const bool tra_celle = griglia->tabKeyNavigation();
    griglia->setTabKeyNavigation(false);
    QKeyEvent tab(QEvent::KeyPress, avanti ? Qt::Key_Tab : Qt::Key_Backtab,
                  avanti ? Qt::NoModifier : Qt::ShiftModifier);
    // Straight to the grid, past the filters that brought the key here.
    static_cast<QObject*>(griglia)->event(&tab);
    griglia->setTabKeyNavigation(tra_celle);
}

void tab_oltre_le_griglie(QWidget* finestra) {
    for (QTableView* g : finestra->findChildren<QTableView*>()) {
        prendi_tasti(g);
        if (!g->tabKeyNavigation() || g->property(TAB_TRA_LE_CELLE).toBool()) continue;
        if (griglia_digitabile(g))
            g->setProperty(TAB_OLTRE, true);
        else
            g->setTabKeyNavigation(false);
    }
}
