#include "convenzioni.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <utility>

#include "fuoco_finestra.h"
#include "tasti_accesso.h"

namespace {

// Shorthands for the rows of the table.
ConvenzioniFinestra virgola() {
    return {true};
}
ConvenzioniFinestra senza_virgola() {
    return {false};
}
// A window given no key of its own: Delete keeps the choice too.
ConvenzioniFinestra senza_tasti_propri() {
    return {false, {"*"}};
}
// A window whose choice lists `nomi` always name one of their entries (a
// count, a number of copies, a size): Delete keeps the entry, since the work
// the window does with the list has no meaning without one.
ConvenzioniFinestra tiene(bool virgola_tastierino, QStringList nomi) {
    return {virgola_tastierino, std::move(nomi)};
}
// A window whose "OK" is the default button: Return presses it.
ConvenzioniFinestra invio_preme_ok(bool virgola_tastierino = false) {
    return {virgola_tastierino, {}, {"*"}};
}

} // namespace

const std::map<QString, ConvenzioniFinestra>& tabella_convenzioni() {
    static const std::map<QString, ConvenzioniFinestra> t = {
        // The shell: the information box and the message box answer Return with
        // their default button; the preview has no key of its own.
        {"ABOUT", invio_preme_ok()},
        {"MESSAGG", invio_preme_ok()},
        {"Parges", virgola()},
        {"ANTEP", senza_tasti_propri()},
        // The spreadsheet and its dialogs take the keypad's comma in every field.
        {"Foglio", virgola()},
        {"FOGLIO2", virgola()},
        {"fogliod1", virgola()},
        {"fogliod2", virgola()},
        {"fogliod3", virgola()},
        // Condominiums and management years: the choice and the password
        // prompt press "OK" on Return; the windows that create or change a
        // condominium have keys of their own without the comma. The password
        // is typed as it was set (PASSW below), so the prompt keeps the point.
        // A management's plan always has 1 to 12 instalments.
        {"SCELTA", invio_preme_ok()},
        {"PASS", invio_preme_ok()},
        {"APRICONDO", tiene(false, {"combo1"})},
        {"APRIGEST", virgola()},
        {"VARCONDO", senza_virgola()},
        {"VARGES", tiene(true, {"combo1"})},
        {"ELCOND", senza_virgola()},
        // Buildings, units, persons, tables and items: only the registry of
        // persons, the item registration and the values' grids take the comma;
        // the list of names has no key of its own. The view of a building and
        // the takeovers have none of their own either, and Delete clears
        // their choices as everywhere.
        {"VISUNITA", senza_virgola()},
        {"LISTAPC", senza_virgola()},
        {"VISEDIF", senza_virgola()},
        {"VISPROP", senza_virgola()},
        {"TROVA", senza_virgola()},
        {"REGEDIF", senza_virgola()},
        {"SUBPROP", senza_virgola()},
        {"SUBINQ", senza_virgola()},
        {"REGCOMP", senza_virgola()},
        {"REGPROP", virgola()},
        {"VARPROP", virgola()},
        {"ANNPROP", senza_virgola()},
        {"STAPROP", senza_virgola()},
        {"ELNOM", senza_tasti_propri()},
        {"VISTAB", senza_virgola()},
        {"VISSPESE", senza_virgola()},
        {"REGTAB", senza_tasti_propri()},
        {"ANNTAB", senza_virgola()},
        {"REGTED", virgola()},
        {"REGVAL", virgola()},
        {"COPIATAB", senza_virgola()},
        {"REGSPESE", virgola()},
        {"VARSPESE", senza_virgola()},
        {"COPIASPE", senza_virgola()},
        // The ordinary budget.
        {"REGPREV", virgola()},
        {"GENPREV", virgola()},
        {"STAPREV", virgola()},
        {"STAPREV2", virgola()},
        {"STAPREV3", virgola()},
        {"ANNPREV", virgola()},
        // The dues ledger: the list of unpaid dues is a view, and the netting
        // of carried credits has keys of its own without the comma.
        {"SITSCAD", senza_virgola()},
        {"REGSCAD", virgola()},
        {"REGSCAD2", virgola()},
        {"ANNSCAD", virgola()},
        {"REGMORA", virgola()},
        {"RAGSCAD1", senza_virgola()},
        {"STEC", virgola()},
        {"SOLL", virgola()},
        {"SITMOR", virgola()},
        {"SITMOR2", virgola()},
        // Slips, receipts and MAV: a template's row always has its font
        // size, and a print its 1 to 9 copies.
        {"REGMOD2", tiene(true, {"combo2"})},
        {"TRACMOD", virgola()},
        {"BOLL1", tiene(true, {"Combo3"})},
        {"BOLL2", tiene(true, {"Combo3"})},
        {"BOLL3", tiene(true, {"Combo3"})},
        {"BOLL4", tiene(true, {"Combo3"})},
        {"BOLL6", tiene(true, {"Combo3"})},
        {"BOLL7", tiene(true, {"Combo3"})},
        {"BOLL8", tiene(true, {"Combo3"})},
        {"MAV", virgola()},
        // Expenses and the journal: the views, where nothing is entered, keep
        // the point; the journal's print has no key of its own.
        {"VISSPE", senza_virgola()},
        {"VISSPES", senza_virgola()},
        {"SITECON", senza_virgola()},
        {"REGSPE", virgola()},
        {"REGSPEIN", virgola()},
        {"REGSPECO", virgola()},
        {"STASPE", virgola()},
        {"STAGIORN", senza_tasti_propri()},
        {"ANNSPE", virgola()},
        // Incomes and credits: the views keep the point, and the incomes by
        // reference and by person have keys of their own without the comma;
        // the advance and the credits take it. A receipt is printed in 1 to 9
        // copies.
        {"VISINC", senza_virgola()},
        {"VISACCR", senza_virgola()},
        {"REGINC", senza_virgola()},
        {"REGINCT", tiene(false, {"Combo3"})},
        {"REGINC2", senza_virgola()},
        {"REGINC2T", tiene(false, {"Combo3"})},
        {"REGINC3", virgola()},
        {"REGACCR", virgola()},
        {"REGACCR2", virgola()},
        {"STAACCR", virgola()},
        // Final accounts, consolidation and statistics: the balances carried
        // are always due in 1 to 12 instalments.
        {"STACONS1", virgola()},
        {"STACONS2", virgola()},
        {"CONSOL", tiene(true, {"combo1"})},
        {"RIPVIRT", virgola()},
        {"STAT1", virgola()},
        {"STAT2", virgola()},
        // Bank accounts, funds and cash: every window takes the comma but the
        // cash situation, which has no key of its own; in a fund movement,
        // Return in "Dare" goes on to the registration.
        {"VISCC", virgola()},
        {"VISMOVCC", virgola()},
        {"SITCC", virgola()},
        {"SITFON", virgola()},
        {"VISMOVFO", virgola()},
        {"ANNMOVFO", virgola()},
        {"VISMOVCA", virgola()},
        {"ANNMOVCA", virgola()},
        {"ANNMOVC", virgola()},
        {"REGCC", virgola()},
        {"VARCC", virgola()},
        {"ANNCC", virgola()},
        {"REGMOVCC", virgola()},
        {"STAMOVCC", virgola()},
        {"REGFON", virgola()},
        {"VARFON", virgola()},
        {"REGMOVFO", {true, {}, {"text3"}}},
        {"STAMOVFO", virgola()},
        {"VARCASSA", virgola()},
        {"SITCASSA", senza_tasti_propri()},
        {"STAMOVCA", virgola()},
        // Suppliers and withholding tax: every window takes the comma.
        {"VISFORN", virgola()},
        {"VISRA", virgola()},
        {"SITSCAFF", virgola()},
        {"REGFORN", virgola()},
        {"VARFORN", virgola()},
        {"ANNFORN", virgola()},
        {"STAFORN", virgola()},
        {"STAFORN2", virgola()},
        {"STECFF", virgola()},
        {"REGSCAFO", virgola()},
        {"REGSCAF2", virgola()},
        {"REGPAG", virgola()},
        {"REGPAG2", virgola()},
        {"ANNSCAFO", virgola()},
        {"ANNSCAFO2", virgola()},
        {"ANNSCAFO3", virgola()},
        {"COPIAFF", virgola()},
        {"REGRA", virgola()},
        {"ANNRA", virgola()},
        {"STARA", virgola()},
        {"STARA2", virgola()},
        // Extraordinary budgets and metered consumption: an extraordinary
        // budget is always due in 1 to 12 instalments.
        {"REGSTRA", virgola()},
        {"GENSTRA", tiene(true, {"combo1"})},
        {"STASTRA", virgola()},
        {"STASTRA2", virgola()},
        {"ANNSTRA", virgola()},
        {"REGCONT", virgola()},
        {"REGCONT5", virgola()},
        // Office tools: the address book has keys of its own without the
        // comma; in a document the zoom list always names a zoom, as a drive
        // list its drive, the font and size boxes apply what is typed in them
        // on Return, and the text's own search dialog finds the next on it
        // and keeps the point. A page always has its paper size, and the
        // labels' text its place on the label.
        {"AGENDA", virgola()},
        {"RUBRICA", senza_virgola()},
        {"VERB", virgola()},
        {"WRITE1", virgola()},
        {"dialogoCerca", invio_preme_ok()},
        {"VXWRITE", {true, {"combo1"}, {"carattereCombo", "dimensioneCombo"}}},
        {"WRITE5", virgola()},
        {"Write4", virgola()},
        {"frmPageDlg", tiene(true, {"cboPaperSize"})},
        {"ETIC", tiene(true, {"combo1"})},
        // Archive maintenance: the list of drives always names one, as the
        // folders beside it show. A password keeps the point, as its prompt
        // (PASS) reads it.
        {"BACK1", {true, {"Drive1"}}},
        {"BACK2", virgola()},
        {"SCANN2", {true, {"Drive1"}}},
        {"VALL2", virgola()},
        {"cancella", virgola()},
        {"DUPLICA", virgola()},
        {"PASSW", senza_virgola()},
    };
    return t;
}

namespace {

const ConvenzioniFinestra* convenzioni_di(const QWidget* finestra) {
    if (!finestra) return nullptr;
    const auto& t = tabella_convenzioni();
    auto it = t.find(finestra->objectName());
    return it == t.end() ? nullptr : &it->second;
}

bool nomina(const QStringList& nomi, const QWidget* controllo) {
    if (nomi.contains("*")) return true;
    // A control stands for its parts: a choice list's line, a number box's text.
    for (const QWidget* w = controllo; w && !w->isWindow(); w = w->parentWidget())
        if (!w->objectName().isEmpty() && nomi.contains(w->objectName())) return true;
    return false;
}

// The toolkit's own dialogs keep the toolkit's keys.
bool finestra_del_toolkit(const QWidget* w) {
    for (const char* classe :
         {"QFileDialog", "QColorDialog", "QFontDialog", "QInputDialog", "QMessageBox", "QProgressDialog",
          "QPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog", "QErrorMessage", "QWizard"})
        if (w->inherits(classe)) return true;
    return false;
}

// A control of a grid (a cell's editor) follows the grid's own rules.
bool in_una_griglia(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w)) return true;
    return false;
}

QComboBox* lista_di(QObject* o) {
    if (auto* c = qobject_cast<QComboBox*>(o)) return c;
    if (auto* e = qobject_cast<QLineEdit*>(o)) return qobject_cast<QComboBox*>(e->parentWidget());
    return nullptr;
}

bool tasto_invio(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A field that would take Return: a line of text, a choice list, a number box.
bool campo_di_una_riga(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

constexpr const char* VIRGOLA = "velmora_virgola_tastierino";

bool campo_con_virgola(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->property(VIRGOLA).toBool()) return true;
    return false;
}

class Convenzioni : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return tasto(o, static_cast<QKeyEvent*>(e));
        case QEvent::Shortcut:
            return tasto_di_accesso(o, static_cast<QShortcutEvent*>(e));
        case QEvent::Polish:
            // A button of a dialog is its default, pressed by Return, only where the table says.
            if (auto* b = qobject_cast<QPushButton*>(o); b && invio_senza_significato(b)) {
                b->setAutoDefault(false);
                b->setDefault(false);
            }
            return false;
        default:
            return false;
        }
    }

private:
    static bool tasto(QObject* o, QKeyEvent* k) {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (tasto_decimale_del_tastierino(k)) {
            if (!campo_con_virgola(w) && !virgola_del_tastierino(w)) return false;
            QKeyEvent virgola(k->type(), Qt::Key_Comma, k->modifiers(), ",", k->isAutoRepeat(), k->count());
            QApplication::sendEvent(o, &virgola);
            return true;
        }
        if (k->type() != QEvent::KeyPress) return false;
        if (k->key() == Qt::Key_Delete && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QComboBox* lista = lista_di(o);
            if (!lista || !cancella_svuota_la_scelta(lista)) return false;
            svuota_scelta(lista);
            return true;
        }
        if (tasto_invio(k) && campo_di_una_riga(w) && invio_senza_significato(w)) return true;
        return false;
    }

    static bool tasto_di_accesso(QObject* o, QShortcutEvent* e) {
        auto* b = qobject_cast<QAbstractButton*>(o);
        if (!b || !b->isEnabled() || e->isAmbiguous() || !finestra_delle_convenzioni(b)) return false;
        // The click comes once the field left has run its checks; a refusal
        // took the focus back and drops it, as a mouse press is dropped by the
        // message box that opened meanwhile.
        const QPointer<QAbstractButton> pulsante = b;
        if (fuoco_prima_del_clic(b) && pulsante) pulsante->click();
        return true;
    }
};

} // namespace

QWidget* finestra_delle_convenzioni(const QWidget* controllo) {
    QWidget* w = finestra_di(const_cast<QWidget*>(controllo));
    return w && !finestra_del_toolkit(w) ? w : nullptr;
}

bool virgola_del_tastierino(const QWidget* controllo) {
    const ConvenzioniFinestra* c = convenzioni_di(finestra_delle_convenzioni(controllo));
    return c && c->virgola_tastierino;
}

bool cancella_svuota_la_scelta(const QComboBox* lista) {
    const QWidget* f = finestra_delle_convenzioni(lista);
    if (!f || in_una_griglia(lista)) return false;
    const ConvenzioniFinestra* c = convenzioni_di(f);
    return !c || !nomina(c->cancella_tiene, lista);
}

bool invio_senza_significato(const QWidget* controllo) {
    const QWidget* f = finestra_delle_convenzioni(controllo);
    if (!f || in_una_griglia(controllo)) return false;
    const ConvenzioniFinestra* c = convenzioni_di(f);
    return !c || !nomina(c->invio_proprio, controllo);
}

bool tasto_decimale_del_tastierino(const QKeyEvent* k) {
    // The comma it is turned into is no decimal key any more.
    return (k->modifiers() & Qt::KeypadModifier) &&
           (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma) && k->text() != ",";
}

void applica_virgola_tastierino(QWidget* campo) {
    campo->setProperty(VIRGOLA, true);
}

void svuota_scelta(QComboBox* lista) {
    const bool scelta = lista->currentIndex() >= 0 || !lista->currentText().isEmpty();
    lista->setCurrentIndex(-1);
    if (lista->isEditable()) lista->clearEditText();
    if (scelta) emit lista->activated(-1);
}

void installa_convenzioni() {
    // Runs at the start of every application, the headless ones too, which
    // have no keys to filter (and are no QApplication to cast to).
    static QObject* filtro = nullptr;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (filtro || !app) return;
    filtro = new Convenzioni(app);
    app->installEventFilter(filtro);
}
