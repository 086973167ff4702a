/*
 * Decides what a context-menu request does in a field, from two tables keyed by window name and
 * field name. An event filter on the application object catches the request, turns the widget that
 * received it into the field it belongs to, and climbs the parents to a window that the table
 * names. The table of fields without a menu is asked first and swallows the event; the other table
 * leads to the focus and the edit menu. What neither table claims goes on to the widget. The
 * filter installs itself when the application object is constructed, so no window has to call
 * anything here.
 */
#include "menu_campi.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>

#include "popup.h"

// Built on the first call and shared by reference afterwards. Both window and field names are
// compared with their case: "Text200" under APRICONDO does not match a field called "text200", so
// an entry must be spelt exactly like the widget's objectName.
const std::map<QString, std::vector<QString>>& tabella_menu_campi() {
    static const std::map<QString, std::vector<QString>> t = {
        {"AGENDA", {"RichTextBox1", "text1"}},
        {"ANNRA", {"text1"}},
        {"ANNSPE", {"text1"}},
        {"APRICONDO",
         {"DataFine", "DataInizio", "Rata_*", "Text200", "text1", "text10", "text2", "text3", "text4",
          "text5", "text500", "text6"}},
        {"APRIGEST", {"DataFine", "DataInizio", "text500"}},
        {"BACK1", {"text1", "text90"}},
        {"BACK2", {"text2"}},
        {"BOLL1", {"text1", "text2", "text3", "text4", "text5", "text6"}},
        {"BOLL2", {"text6"}},
        {"BOLL3", {"text2", "text6"}},
        {"BOLL4", {"text1", "text2", "text6"}},
        {"BOLL6", {"text6"}},
        {"BOLL7", {"text6"}},
        {"BOLL8", {"text1", "text2", "text6"}},
        {"CONSOL", {"Rata_*", "Perc_*"}},
        {"dialogoCerca", {"trovaTesto", "sostituisciTesto"}},
        {"DUPLICA", {"text1"}},
        {"ETIC", {"testo*", "text1", "text2", "text3", "text4", "text5", "text6", "text7", "text25"}},
        {"Foglio", {"text1"}},
        {"FOGLIO2", {"text1", "text2"}},
        {"fogliod1", {"text1"}},
        {"fogliod2", {"text1"}},
        {"frmPageDlg",
         {"txtLeftMargin", "txtTopMargin", "txtRightMargin", "txtBottomMargin", "txtPaperHeight",
          "txtPaperWidth"}},
        {"GENSTRA", {"Text200", "Rata_*", "Perc_*"}},
        {"MAV", {"text1", "text100", "text2", "text4", "text5", "text55", "text6", "text7"}},
        {"Parges", {"text200", "text201", "text400", "text401", "text402", "text403", "text50", "text51"}},
        {"PASS", {"text1"}},
        {"PASSW", {"text1", "text2", "text3"}},
        {"RAGSCAD1", {"text1", "text2"}},
        {"REGACCR", {"text1", "text2", "text3"}},
        {"REGACCR2", {"text1", "text2", "text3"}},
        {"REGCC",
         {"text1", "text10", "text2", "text3", "text4", "text5", "text6", "text7", "text8", "text9"}},
        {"REGCONT", {"text1", "text2", "text3", "text4"}},
        {"REGCONT5", {"text1",   "text10",  "text101", "text112", "text113", "text114", "text115", "text121",
                      "text122", "text123", "text124", "text125", "text126", "text150", "text160", "text2",
                      "text20",  "text201", "text202", "text203", "text204", "text205", "text301", "text302",
                      "text303", "text304", "text305", "text4",   "text400", "text500"}},
        {"REGFON", {"text1", "text2"}},
        {"REGFORN",
         {"text1", "text10", "text2", "text201", "text202", "text203", "text3", "text4", "text5", "text6",
          "text7", "text8", "text9"}},
        {"REGINC", {"text1", "text2"}},
        {"REGINC2", {"text1"}},
        {"REGINC2T", {"text1"}},
        {"REGINC3", {"text1", "text2", "text3"}},
        {"REGINCT", {"text1", "text2"}},
        {"REGMOD2", {"RTESTA", "text1", "text2", "text3"}},
        {"REGMORA", {"text1", "text2", "text3", "text4", "text5"}},
        {"REGMOVCC", {"text1", "text2", "text3", "text4"}},
        {"REGMOVFO", {"text1", "text2", "text3", "text4"}},
        {"REGPAG", {"text1", "text4"}},
        {"REGPAG2", {"text1", "text2", "text4"}},
        {"REGPREV", {"text1", "text2"}},
        {"REGPROP", {"text1", "text2", "text3", "text4", "text5", "text6", "text7", "text8", "text9"}},
        {"REGRA", {"text1", "text2", "text3", "text4", "text5", "text6"}},
        {"REGSCAD", {"text1", "text2", "text3"}},
        {"REGSCAD2", {"text1", "text2", "text3"}},
        {"REGSCAF2", {"text1", "text2", "text3"}},
        {"REGSCAFO", {"text1", "text2", "text3"}},
        {"REGSPE", {"text1", "text2", "text3", "text4"}},
        {"REGSPECO", {"text1", "text2", "text3"}},
        {"REGSPEIN", {"text1", "text2", "text3", "text4"}},
        {"REGSPESE", {"text1", "text2", "text3"}},
        {"REGSTRA", {"text2"}},
        {"REGTAB", {"text1", "text2"}},
        {"RIPVIRT", {"text3"}},
        {"SITMOR", {"text1"}},
        {"SITMOR2", {"text1"}},
        {"SITSCAD", {"text1", "text2"}},
        {"SITSCAFF", {"text1", "text2"}},
        {"SOLL", {"Testo_*", "text2", "text3"}},
        {"STACONS1", {"text1"}},
        {"STAFORN2", {"text1", "text2"}},
        {"STAGIORN", {"text1", "text2"}},
        {"STAMOVCA", {"text1", "text2"}},
        {"STAMOVCC", {"text1", "text2"}},
        {"STAPREV", {"text1"}},
        {"STARA", {"text1"}},
        {"STARA2", {"text1", "text2_*"}},
        {"STASPE", {"text1"}},
        {"STASTRA2", {"text1"}},
        {"STEC", {"text2"}},
        {"STECFF", {"text2"}},
        {"SUBINQ", {"text1"}},
        {"SUBPROP", {"text1"}},
        {"TRACMOD", {"Text1", "text2"}},
        {"VARCASSA", {"text1"}},
        {"VARCC",
         {"text1", "text10", "text2", "text3", "text4", "text5", "text6", "text7", "text8", "text9"}},
        {"VARCONDO", {"text1", "text10", "text2", "text3", "text4", "text5", "text6"}},
        {"VARFON", {"text2"}},
        {"VARFORN",
         {"text1", "text10", "text2", "text201", "text202", "text203", "text3", "text4", "text5", "text6",
          "text7", "text8", "text9"}},
        {"VARGES", {"Perc_*", "Rata_*", "Text200", "text1", "text2", "text3"}},
        {"VARPROP", {"text1", "text2", "text3", "text4", "text5", "text6", "text7", "text8", "text9"}},
        {"VARSPESE", {"text2", "text3"}},
        {"VISRA", {"text1"}},
        {"VISSPE", {"text1"}},
    };
    return t;
}

// A window may stand in both tables, as VARGES does: its "text600" opens nothing while its "text1"
// has the edit menu. A field listed in both would open nothing, since the filter asks this table
// first.
const std::map<QString, std::vector<QString>>& tabella_senza_menu() {
    static const std::map<QString, std::vector<QString>> t = {
        {"STAACCR", {"text1"}},
        {"VARGES", {"text600"}},
    };
    return t;
}

namespace {
bool nominato(const std::map<QString, std::vector<QString>>& t, const QString& finestra,
              const QString& campo) {
    const auto it = t.find(finestra);
    // A field without an objectName never matches, nor does a window the table lacks.
    if (it == t.end() || campo.isEmpty()) return false;
    for (const QString& n : it->second) {
        // The star needs at least one character after the prefix: for "Rata_*" the prefix has 5
        // characters, so "Rata_1" (6) matches and "Rata_" (5) does not. What follows is not
        // checked to be a number, so "Rata_x" would match too. Without a star the whole name must
        // be equal.
        if (n.endsWith('*') ? campo.startsWith(n.chopped(1)) && campo.size() > n.size() - 1 : campo == n)
            return true;
    }
    return false;
}
} // namespace

bool ha_menu_modifica(const QString& finestra, const QString& campo) {
    return nominato(tabella_menu_campi(), finestra, campo);
}

bool senza_menu(const QString& finestra, const QString& campo) {
    return nominato(tabella_senza_menu(), finestra, campo);
}

namespace {
// The field a right click on `w` is for: a choice list's or a number box's
// own line, a text box's viewport stand for the control that holds them.
QWidget* campo_di(QWidget* w) {
    QWidget* p = w->parentWidget();
    if (p && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))) return p;
    // Only the viewport stands for its scroll area; another direct child of the area is taken as a
    // field in its own right.
    if (auto* area = p ? qobject_cast<QAbstractScrollArea*>(p) : nullptr; area && area->viewport() == w)
        return p;
    return w;
}

// The window a table names for the field: the nearest holder it names (a
// function window sits inside the main window's frame, a page inside its tab
// control).
QString finestra_nella_tabella(const QWidget* campo, const std::map<QString, std::vector<QString>>& t) {
    // The climb starts at the parent, so a field's own name is never taken for a window's. It
    // stops at the first holder named in `t`, even if that entry does not list the field: a window
    // further out is then not tried.
    for (QWidget* f = campo->parentWidget(); f; f = f->parentWidget())
        if (t.count(f->objectName())) return f->objectName();
    // With no named holder the result is an empty name, which is no key of either table, so the
    // lookup that follows answers false.
    return {};
}
} // namespace

QWidget* campo_con_menu_modifica(QWidget* w) {
    if (!w) return nullptr;
    QWidget* campo = campo_di(w);
    // The name looked up is that of the resolved control, not of `w`: a click on a combo box's
    // inner line is judged by the combo box's objectName.
    return ha_menu_modifica(finestra_nella_tabella(campo, tabella_menu_campi()), campo->objectName())
               ? campo
               : nullptr;
}

// Resolves the field as campo_con_menu_modifica does, but climbs by the second table's windows, so
// the two searches may stop at different holders.
QWidget* campo_senza_menu(QWidget* w) {
    if (!w) return nullptr;
    QWidget* campo = campo_di(w);
    return senza_menu(finestra_nella_tabella(campo, tabella_senza_menu()), campo->objectName()) ? campo
                                                                                                : nullptr;
}

namespace {
// Installed on the application, it sees the events of its objects before they do, so the event
// type is tested first and the table lookups run only for menu requests. Returning true ends the
// event there; returning false leaves it to the widget.
class MenuCampi : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        // Objects that are not widgets pass through here too, and the static casts below rely on
        // this test. The ContextMenu type also covers the keyboard's menu key, not just the right
        // button.
        if (e->type() != QEvent::ContextMenu || !o->isWidgetType()) return false;
        // A field that has no menu at all opens none, not even the toolkit's.
        if (campo_senza_menu(static_cast<QWidget*>(o))) return true;
        QWidget* campo = campo_con_menu_modifica(static_cast<QWidget*>(o));
        // A disabled field is left to the toolkit: it could not take the focus set below.
        if (!campo || !campo->isEnabled()) return false;
        // mostra_menu_modifica is not told which field was clicked, so the focus moves there
        // before the menu is shown. With the mouse as reason, IngressoCampo::entrata counts this
        // as entering the field.
        campo->setFocus(Qt::MouseFocusReason);
        mostra_menu_modifica();
        return true;
    }
};

void installa_menu_campi() {
    QCoreApplication* app = QCoreApplication::instance();
    // The application object is the filter's parent and deletes it at the end.
    app->installEventFilter(new MenuCampi(app));
}
} // namespace

// Qt calls the function from the QCoreApplication constructor, so instance() is already set when
// it runs.
Q_COREAPP_STARTUP_FUNCTION(installa_menu_campi)
