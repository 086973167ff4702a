// Every window that saves or deletes, its write refused three ways: by an
// account that reads the data folder only, by a database another process
// holds open past the wait, by a full disk. Each refusal is one box that
// says why; the window keeps what was typed and chosen, does not close and
// does not move to a next step; and nothing is written.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "VXWRITE.h"
#include "bilanci_straordinari.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "cartelle.h"
#include "commit_interrotto.h"
#include "conti.h"
#include "disco_pieno.h"
#include "finestre_prova.h"
#include "fondi.h"
#include "moduli.h"
#include "postazione_prova.h"
#include "preventivo_prova.h"
#include "ritenute.h"
#include "scadenze_fornitori.h"
#include "spese.h"
#include "spese_prova.h"

namespace fs = std::filesystem;

namespace test_registrazioni_rifiutate_cpp {

// Plays each window's save or deletion from a script while the write is made to fail, then
// compares the window and its boxes before and after. casi() holds the scripts, which pick records
// supplied by the fixture's SetUp(), and prova() plays one and returns the differences as text,
// empty on success. The full disk is raised inside prova() around the press alone, while held
// databases and the reading account are arranged by their tests beforehand. prova() looks at the
// window only, so the tests compare the stored data themselves. One fixture serves a whole loop,
// and a script that did write would change what later ones find. The last test instead checks
// where a save dialog starts for an account that cannot write.
enum class Causa { Lettore, Occupato, DiscoPieno };

// One window's save or deletion: how the user fills it, the button pressed
// and the answers given to the questions asked before anything is written.
struct Caso {
    const char* nome;
    const char* chiave; // the window, by its menu key
    // Runs once the window is open. It may press buttons of the window that only stage data, but
    // it must raise no box, because prova() gives up on a case whose filling produced one.
    std::function<void(QWidget*)> prepara;
    // Object name of the button under test. Windows that save from one button and delete from
    // another appear twice in casi(), with the same key and a different name here.
    const char* pulsante = "command1";
    // Given to the scripted user just before the press, one for each question in order. {6, 6}
    // answers two questions, and an empty list goes with a button that asks nothing.
    std::vector<int> risposte = {};
};

template <class T> T* c(QWidget* w, const char* nome) {
    return finestre_prova::controllo<T>(w, nome);
}
void testo(QWidget* w, const char* campo, const QString& t) {
    c<QLineEdit>(w, campo)->setText(t);
}
// The amount goes in as a number through the field's own setter, so a case does not depend on how
// the field writes its decimals.
void importo(QWidget* w, const char* campo, double v) {
    c<campo_importo>(w, campo)->imposta_valore(v);
}
void scegli(QWidget* w, const char* lista, const QString& voce) {
    finestre_prova::scegli(c<QComboBox>(w, lista), voce);
}
// The entry of a list whose text begins with `inizio`, chosen as the user does.
void scegli_che_inizia(QWidget* w, const char* lista, const QString& inizio) {
    auto* l = c<QComboBox>(w, lista);
    // The first match wins, so the order of the list matters: "Appartamento 1" would also match an
    // "Appartamento 10" standing before it. With no match the test is marked as failed, but the
    // case goes on.
    for (int i = 0; i < l->count(); ++i)
        if (l->itemText(i).startsWith(inizio)) return finestre_prova::scegli(l, l->itemText(i));
    ADD_FAILURE() << lista << ": " << inizio.toStdString();
}
// The entry of a list whose hidden twin holds `codice` at the same place.
void scegli_per_codice(QWidget* w, const char* lista, const char* codici, const QString& codice) {
    auto* l = c<QComboBox>(w, lista);
    // Both lists must be filled in step, since the index found among the codes is used unchanged
    // on the visible list. A missing code gives -1, and the assertion then leaves this helper
    // only, not the script that called it.
    const int i = c<QComboBox>(w, codici)->findText(codice);
    ASSERT_GE(i, 0) << codici << ": " << codice.toStdString();
    l->setCurrentIndex(i);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand for windows that react to it.
    emit l->activated(i);
}
// The model of a grid (or of the first grid inside it).
QAbstractItemModel* griglia(QWidget* w, const char* nome) {
    // Looked up as a plain widget because the name may belong to a container rather than to the
    // view. The result is null when there is no view, or the view has no model, so callers assert
    // on it before writing.
    QWidget* g = c<QWidget>(w, nome);
    auto* v = qobject_cast<QAbstractItemView*>(g);
    if (!v) v = g->findChild<QAbstractItemView*>();
    return v ? v->model() : nullptr;
}
// Sets the text and nothing more. Where the field's check or the loss of focus matters, the case
// calls verifica() or lascia_campo() itself, before it touches what depends on the date.
void data(QWidget* w, const char* campo, const QString& d) {
    c<QLineEdit>(w, campo)->setText(d);
}
void riga(QWidget* w, const char* lista, int r) {
    auto* l = c<QListWidget>(w, lista);
    ASSERT_GT(l->count(), r) << lista;
    // The current row and the selection are separate states in Qt, so both are set. The individual
    // collective expense calls this for rows 0 and 1 and needs both rows selected at the end.
    l->setCurrentRow(r);
    l->item(r)->setSelected(true);
}

// What the window shows: each named control's content, and whether it is
// shown and may be used. A refusal changes none of it.
QStringList stato_finestra(QWidget* w) {
    QStringList s;
    // One line for each named control, in the order findChildren gives, because prova() compares
    // two snapshots position by position.
    for (QWidget* x : w->findChildren<QWidget*>()) {
        const QString n = x->objectName();
        // Unnamed widgets and those with Qt's own "qt_" names are inner parts of other controls,
        // and no script addresses them by name.
        if (n.isEmpty() || n.startsWith("qt_")) continue;
        // isVisibleTo(w) tells whether the control would show if the window were shown, so hiding
        // the window itself does not mark every control as changed. Closing is reported by
        // Chiusura instead.
        QString v = n + (x->isVisibleTo(w) ? " visibile" : " nascosto") + (x->isEnabled() ? "" : " spento");
        if (auto* e = qobject_cast<QLineEdit*>(x)) v += " = " + e->text();
        // Text, index and count are all kept, giving for example "combo1 visibile = Pulizia [2] di
        // 5". The count reveals a list that was refilled, and the index tells a chosen entry from
        // the same words typed into an editable list.
        if (auto* l = qobject_cast<QComboBox*>(x))
            v += QStringLiteral(" = %1 [%2] di %3")
                     .arg(l->currentText())
                     .arg(l->currentIndex())
                     .arg(l->count());
        if (auto* t = qobject_cast<QTextEdit*>(x)) v += " = " + t->toPlainText();
        // Only checkable buttons carry a state worth comparing; for an ordinary push button its
        // visibility and enabling, noted above, are enough.
        if (auto* b = qobject_cast<QAbstractButton*>(x); b && b->isCheckable())
            v += b->isChecked() ? " sì" : " no";
        if (auto* l = qobject_cast<QLabel*>(x)) v += " = " + l->text();
        if (auto* vista = qobject_cast<QAbstractItemView*>(x); vista && vista->model()) {
            const QAbstractItemModel* m = vista->model();
            // The displayed text of each top-level cell, so a row added, removed or rewritten by
            // the press changes the line.
            for (int r = 0; r < m->rowCount(); ++r)
                for (int k = 0; k < m->columnCount(); ++k)
                    v += " | " + m->index(r, k).data().toString();
            // Selected cells are added as "scelta row,column": a refusal that kept the rows but
            // dropped the user's choice would otherwise go unnoticed.
            if (vista->selectionModel())
                for (const QModelIndex& i : vista->selectionModel()->selectedIndexes())
                    v += QStringLiteral(" scelta %1,%2").arg(i.row()).arg(i.column());
        }
        s << v;
    }
    return s;
}

// Whether the window was asked to close, or ended as a dialog.
class Chiusura : public QObject {
public:
    // Created after the filling, so only what the press causes is counted. A dialog can also end
    // through accept() or reject(), which finished() reports. The connection has this object as
    // its context and ends with it, and in prova() it is destroyed before the window it watches.
    explicit Chiusura(QWidget* w) {
        w->installEventFilter(this);
        if (auto* d = qobject_cast<QDialog*>(w))
            connect(d, &QDialog::finished, this, [this] { chiusa = true; });
    }
    // The filter only observes: returning false lets every event go on to the window, which
    // behaves as it would without it.
    bool eventFilter(QObject*, QEvent* e) override {
        // The filter sees the event before the window does, so a close that the window then
        // ignores still counts. The flag is not reset afterwards.
        if (e->type() == QEvent::Close) chiusa = true;
        return false;
    }
    bool chiusa = false;
};

// Box styles that count as questions. prova() leaves these out before it looks for the single
// refusal, so a question shown in a style absent from this list would be taken for a second
// refusal and fail the case.
bool domanda(int stile) {
    return stile == 4 || stile == 36 || stile == 292 || stile == 308 || stile == 65;
}

// The one box a refusal of that cause shows.
bool riquadro_della_causa(Causa causa, const UtenteScriptato::Messaggio& m) {
    switch (causa) {
    case Causa::Lettore:
        // The title is repeated at the start of the text and the closing phrase must be present;
        // the reason written between the two is left free.
        return m.titolo == "Registrazione rifiutata" && m.testo.startsWith("Registrazione rifiutata: ") &&
               m.testo.contains("Nulla è stato registrato.");
    case Causa::Occupato:
        return m.titolo == "Archivio in uso" && m.testo.startsWith("Archivio in uso: ") &&
               m.testo.contains("Nulla è stato registrato.");
    // The title is not looked at for this cause, and either of two texts is accepted.
    case Causa::DiscoPieno:
        // The copy of a condominium's files names the file it could not make.
        return (m.testo.startsWith("Non è possibile scrivere ") &&
                m.testo.contains("Nulla è stato registrato.")) ||
               (m.testo.startsWith("La duplicazione non è stata effettuata (") &&
                m.testo.contains("il file supera la dimensione massima consentita"));
    }
    return false;
}

// Opens the case's window, fills it and presses its button under the cause:
// what went otherwise than it must, empty when nothing did.
QString prova(const Caso& caso, Causa causa, UtenteScriptato& u) {
    auto w = finestre_prova::apri<QWidget>(caso.chiave);
    if (!w) return "non aperta";
    caso.prepara(w.get());
    // Lets work queued by the filling finish before the snapshot; otherwise its effects would
    // appear after the press and be blamed on the refusal.
    QApplication::processEvents();
    if (!u.messaggi.empty()) return "preparata con: " + u.testi().join(" | ");
    auto* b = w->findChild<QAbstractButton*>(caso.pulsante);
    // Clicking a disabled button does nothing in Qt, so without this check the case would only
    // report a missing box and not the reason for it.
    if (!b || !b->isEnabled()) return QString("pulsante spento o mancante: ") + caso.pulsante;
    // Taken after the filling and before the press: what was typed, chosen or staged belongs to
    // the state that must survive.
    const QStringList prima = stato_finestra(w.get());
    Chiusura chiusura(w.get());
    const auto premi = [&] {
        // The answers are replaced here and not earlier, so that nothing asked during the opening
        // or the filling can use them up.
        u.risposte.assign(caso.risposte.begin(), caso.risposte.end());
        b->click();
        QApplication::processEvents();
    };
    // Only the press runs with the disk full. Opening the window, filling it and taking both
    // snapshots happen under normal conditions.
    if (causa == Causa::DiscoPieno)
        con_disco_pieno(u, premi);
    else
        premi();
    QStringList male;
    std::vector<UtenteScriptato::Messaggio> riquadri;
    // A deletion that asks for confirmation shows two boxes, the question and the refusal; after
    // this loop just the refusal is left.
    for (const auto& m : u.messaggi)
        if (!domanda(m.stile)) riquadri.push_back(m);
    // The size is tested first, so riquadri[0] is read only when there is exactly one box. Neither
    // silence nor a second box passes, even if one of them has the right text.
    if (riquadri.size() != 1 || !riquadro_della_causa(causa, riquadri[0]))
        male << "riquadri: " + u.testi().join(" | ") +
                    (riquadri.empty() ? QString() : " (titolo " + riquadri[0].titolo + ")");
    if (chiusura.chiusa) male << "chiusa";
    const QStringList dopo = stato_finestra(w.get());
    // Runs to the longer of the two lists. value(i) gives an empty string past the end, so with 12
    // controls before and 11 after, the last step compares a line with nothing and reports it
    // instead of reading out of range.
    for (int i = 0; i < std::max(prima.size(), dopo.size()); ++i)
        if (prima.value(i) != dopo.value(i)) male << "era " + prima.value(i) + ", ora " + dopo.value(i);
    // The next case treats any box already present as raised by its own filling, so the list must
    // be empty when it starts.
    u.messaggi.clear();
    return male.join("\n");
}

// Every window that saves or deletes, on the fixture below.
std::vector<Caso> casi() {
    // The names chosen below must exist in the fixture. NERI PAOLO is deleted in one entry and
    // chosen as new owner, tenant or co-owner in others, which works in a single loop only because
    // every entry is refused.
    return {
        {"Registrazione proprietario", "h1", [](QWidget* w) { testo(w, "text1", "VERDI LUCA"); }},
        {"Variazione proprietario", "h2",
         [](QWidget* w) {
             scegli(w, "combo1", "ROSSI MARIO");
             testo(w, "text7", "031 999");
         }},
        {"Annullamento nominativo",
         "h4",
         [](QWidget* w) { scegli(w, "combo1", "NERI PAOLO"); },
         "command1",
         {6}},
        {"Subentro proprietario", "b6",
         [](QWidget* w) {
             scegli_che_inizia(w, "combo2", "Appartamento 1");
             scegli(w, "Combo3", "NERI PAOLO");
             testo(w, "text1", "01/06/2024");
         }},
        {"Subentro inquilino", "b7",
         [](QWidget* w) {
             scegli_che_inizia(w, "combo2", "Appartamento 2");
             scegli(w, "Combo3", "NERI PAOLO");
             testo(w, "text1", "01/06/2024");
         }},
        {"Registrazione tabella", "c1",
         [](QWidget* w) {
             testo(w, "text1", "Scale");
             c<QRadioButton>(w, "Option1")->setChecked(true);
         }},
        {"Annullamento tabella", "c3", [](QWidget* w) { scegli(w, "combo1", "Ascensore"); }, "command1", {6}},
        {"Variazione voce di spesa", "c7",
         [](QWidget* w) {
             scegli(w, "Combo3", "Pulizia");
             importo(w, "text2", 60);
             importo(w, "text3", 40);
         }},
        {"Variazione voce di spesa, Elimina",
         "c7",
         [](QWidget* w) { scegli(w, "Combo3", "Giardino"); },
         "Command3",
         {6}},
        {"Variazione dati condominio", "b2", [](QWidget* w) { testo(w, "text2", "Via Nuova 1"); }},
        {"Variazione dati gestione", "b9", [](QWidget* w) { testo(w, "text600", "Gestione nuova"); }},
        {"Registrazione spesa", "aj2",
         [](QWidget* w) {
             data(w, "text1", "20/03/2024");
             scegli(w, "combo1", "Pulizia");
             testo(w, "text2", "Pulizia scale");
             importo(w, "text3", 150.25);
             scegli(w, "Combo3", "IDRAULICA SRL");
         }},
        {"Registrazione spesa individuale", "aj3",
         [](QWidget* w) {
             data(w, "text1", "20/03/2024");
             scegli_che_inizia(w, "combo5", "Appartamento 2");
             scegli(w, "combo1", "Riparazioni");
             testo(w, "text2", "Riparazione");
             importo(w, "text3", 80);
         }},
        {"Registrazione spesa individuale collettiva", "aj4",
         [](QWidget* w) {
             data(w, "text1", "20/03/2024");
             scegli(w, "combo1", "Riparazioni");
             testo(w, "text2", "Riparazione");
             importo(w, "text3", 10);
             riga(w, "List1", 0);
             riga(w, "List1", 1);
         }},
        {"Annullamento registrazione",
         "j3",
         [](QWidget* w) {
             auto* d = c<campo_data>(w, "text1");
             d->setText("01/01/2024");
             // The date's check is called directly because setText() does not stand for leaving
             // the field. The list is read only after it.
             d->verifica();
             auto* v = c<QAbstractItemView>(w, "List1");
             // Inside a script an assertion leaves the script only. The test is already marked as
             // failed, while prova() goes on to press the button.
             ASSERT_GT(v->model()->rowCount(), 0);
             v->setCurrentIndex(v->model()->index(0, 0));
             v->selectionModel()->select(v->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
         },
         "command1",
         {6}},
        {"Saldo precedente condòmino", "h8",
         [](QWidget* w) {
             data(w, "text1", "15/03/2024");
             testo(w, "text2", "Saldo precedente");
             scegli_per_codice(w, "combo1", "Combo100", "01001");
             importo(w, "text3", 45);
         }},
        {"Scadenza manuale", "h9",
         [](QWidget* w) {
             data(w, "text1", "15/03/2024");
             testo(w, "text2", "Conguaglio");
             scegli_per_codice(w, "combo1", "Combo100", "01001");
             importo(w, "text3", 45);
         }},
        {"Annullamento scadenza",
         "h10",
         [](QWidget* w) {
             scegli(w, "combo1", "ROSSI MARIO");
             riga(w, "List1", 0);
         },
         "command1",
         {6}},
        {"Scadenza fornitore", "e13",
         [](QWidget* w) {
             scegli(w, "combo1", "IDRAULICA SRL");
             data(w, "text1", "15/03/2024");
             testo(w, "text2", "Fattura 7");
             importo(w, "text3", 200);
         }},
        {"Saldo precedente fornitore", "e14",
         [](QWidget* w) {
             scegli(w, "combo1", "IDRAULICA SRL");
             data(w, "text1", "15/03/2024");
             testo(w, "text2", "Saldo");
             importo(w, "text3", 200);
         }},
        {"Annullamento scadenza fornitore",
         "e15",
         [](QWidget* w) {
             scegli(w, "combo1", "EDILIZIA BETA");
             riga(w, "List1", 0);
         },
         "command1",
         {6}},
        {"Pagamento fornitore", "e9",
         [](QWidget* w) {
             scegli(w, "combo1", "EDILIZIA BETA");
             riga(w, "List1", 0);
             data(w, "text1", "20/03/2024");
         }},
        {"Comproprietari", "b8",
         [](QWidget* w) {
             scegli_che_inizia(w, "combo2", "Appartamento 1");
             scegli(w, "Combo3", "NERI PAOLO");
             // Pressed as part of the filling: its effect is already in the first snapshot, and
             // the press under test is that of command1.
             c<QAbstractButton>(w, "command4")->click();
         }},
        {"Dati edificio", "b4",
         [](QWidget* w) {
             auto* m = griglia(w, "TDBGrid1");
             ASSERT_NE(m, nullptr);
             m->setData(m->index(0, 1), "Attico");
             // Where "Registra" puts the cell, to end an edit in progress.
             c<QAbstractItemView>(w, "TDBGrid1")->setCurrentIndex(m->index(0, 1));
         }},
        {"Valori delle unità", "c5",
         [](QWidget* w) {
             auto* m = griglia(w, "TDBGrid1");
             ASSERT_NE(m, nullptr);
             // Written through the model with the edit role, as an editor in the grid would hand
             // over its value, so no cell editor has to be opened.
             m->setData(m->index(0, 5), "7", Qt::EditRole);
         }},
        {"Registrazione voce di spesa", "c6",
         [](QWidget* w) {
             testo(w, "text1", "Portierato");
             scegli(w, "combo1", "Ordinarie");
             scegli(w, "combo2", "Generale");
         }},
        {"Registrazione modulo", "p1",
         [](QWidget* w) {
             // A name typed into the editable list rather than chosen from it: the fixture
             // registers only "Lettera", which the deletion case below selects.
             c<QComboBox>(w, "combo1")->setEditText("Avviso");
             testo(w, "text2", "80");
             testo(w, "text3", "10");
         }},
        {"Registrazione modulo, Elimina",
         "p1",
         [](QWidget* w) { scegli(w, "combo1", "Lettera"); },
         "command4",
         {6}},
        {"Bilancio preventivo", "amf1",
         [](QWidget* w) {
             testo(w, "text1", "Ascensore");
             scegli(w, "combo1", "Pulizia");
             importo(w, "text2", 300);
             // Puts the line into the budget before the snapshot, so the refused save has
             // something to write. The press under test is registraButton.
             c<QAbstractButton>(w, "inserisciButton")->click();
         },
         "registraButton"},
        {"Generazione preventivo",
         "amf2",
         [](QWidget* w) { c<QCheckBox>(w, "check2")->setChecked(true); },
         "okButton",
         {6, 6}},
        {"Bilancio straordinario", "bmf1",
         [](QWidget* w) {
             c<QComboBox>(w, "Combo3")->setEditText("Facciata");
             scegli(w, "combo1", "Pulizia");
             importo(w, "text2", 500);
             // Here command1, the default button of other cases, only stages the line during the
             // filling. The save under test is on Command3.
             c<QAbstractButton>(w, "command1")->click();
         },
         "Command3"},
        {"Annullamento bilancio straordinario",
         "bmf5",
         [](QWidget* w) { scegli(w, "combo2", "Tetto"); },
         "command1",
         {6}},
        {"Accredito", "bj2",
         [](QWidget* w) {
             data(w, "text1", "20/03/2024");
             scegli(w, "combo1", "Rimborso");
             testo(w, "text2", "Rimborso assicurazione");
             importo(w, "text3", 90);
         }},
        {"Accredito individuale", "bj3",
         [](QWidget* w) {
             data(w, "text1", "20/03/2024");
             scegli_che_inizia(w, "combo5", "Appartamento 2");
             scegli(w, "combo1", "Rimborso individuale");
             testo(w, "text2", "Rimborso");
             importo(w, "text3", 40);
         }},
        {"Pagamento parziale fornitore", "e10",
         [](QWidget* w) {
             scegli(w, "combo1", "EDILIZIA BETA");
             riga(w, "List1", 0);
             importo(w, "text2", 100);
             data(w, "text1", "20/03/2024");
         }},
        {"Ritenuta d'acconto", "fj1",
         [](QWidget* w) {
             data(w, "text1", "20/03/2024");
             scegli(w, "combo1", "IDRAULICA SRL");
             // 1000 at 20 per cent gives 200, and 1000 - 200 = 800. Both results are filled in
             // beforehand, because the press computes them, and fields that changed from blank to
             // a figure would be reported as altered by the refusal.
             importo(w, "text2", 1000);
             importo(w, "text4", 20);
             // The tax and the net as "Registra" works them out.
             importo(w, "text5", 200);
             importo(w, "text7", 800);
             testo(w, "text6", "Fattura 9");
         }},
        {"Annullamento ritenuta d'acconto",
         "fj5",
         [](QWidget* w) {
             data(w, "text1", "01/01/2024");
             // Leaving the field is simulated after the date is set, and only then is a row of the
             // list chosen; riga() asserts that the list holds one.
             finestre_prova::lascia_campo(c<QLineEdit>(w, "text1"));
             riga(w, "List1", 0);
         },
         "command1",
         {6}},
        {"Duplicazione condominio", "v9", [](QWidget* w) { testo(w, "text1", "Copia"); }, "command1", {6}},
        {"Apertura gestione successiva",
         "a3",
         [](QWidget* w) {
             testo(w, "text500", "Gestione 2025");
             data(w, "DataInizio", "01/01/2025");
             data(w, "DataFine", "31/12/2025");
         },
         "command1",
         {6}},
        {"Registrazione conto corrente", "o5", [](QWidget* w) { testo(w, "text1", "Banca Nuova"); }},
        {"Variazione conto corrente", "o7",
         [](QWidget* w) {
             scegli(w, "combo1", "Banca del Borgo");
             testo(w, "text2", "Via Roma 3");
         }},
        {"Annullamento conto corrente", "o8", [](QWidget* w) { scegli(w, "combo1", "Banca Vuota"); }},
        {"Registrazione fondo", "dj2",
         [](QWidget* w) {
             testo(w, "text1", "Fondo scale");
             importo(w, "text2", 100);
         }},
        {"Variazione fondo", "dj3",
         [](QWidget* w) {
             // The fixture opens this fund with 100, so 50 is a real change to save.
             scegli(w, "combo1", "Fondo lavori");
             importo(w, "text2", 50);
         }},
        {"Variazione fondo, Elimina",
         "dj3",
         [](QWidget* w) { scegli(w, "combo1", "Fondo vuoto"); },
         "Command3",
         {6}},
        {"Movimento conto corrente", "o1",
         [](QWidget* w) {
             scegli(w, "combo1", "Banca del Borgo");
             testo(w, "text1", "20/03/2024");
             importo(w, "text3", 30);
         }},
        {"Annullamento movimento conto corrente",
         "o4",
         [](QWidget* w) {
             scegli(w, "combo1", "Banca del Borgo");
             riga(w, "List1", 0);
         },
         "command1",
         {6}},
        {"Movimento fondo", "dj4",
         [](QWidget* w) {
             scegli(w, "combo1", "Fondo lavori");
             testo(w, "text1", "20/03/2024");
             testo(w, "text2", "Versamento");
             importo(w, "text3", 30);
         }},
        {"Annullamento movimento fondo",
         "dj7",
         [](QWidget* w) {
             scegli(w, "combo1", "Fondo lavori");
             riga(w, "List1", 0);
         },
         "command1",
         {6}},
        {"Annullamento movimento cassa", "ej5", [](QWidget* w) { riga(w, "List1", 0); }, "command1", {6}},
        {"Saldo precedente cassa", "ej3", [](QWidget* w) { importo(w, "text1", 700); }},
        {"Registrazione fornitore", "e2", [](QWidget* w) { testo(w, "text1", "ELETTRICA SRL"); }},
        {"Variazione fornitore", "e3",
         [](QWidget* w) {
             scegli(w, "combo1", "IDRAULICA SRL");
             testo(w, "text7", "02 1234");
         }},
        {"Annullamento fornitore",
         "e4",
         [](QWidget* w) { scegli(w, "combo1", "FALEGNAMERIA GAMMA"); },
         "command1",
         {6}},
    };
}

// The current year's counters, as the choice leaves them open, after every
// file was closed.
void riapri() {
    // The condominium's files are opened before the year's counters. In the child this runs under
    // the reading account: Unix checks permissions when a file is opened, so handles opened
    // earlier by root would not show what that account may do.
    apri_condo();
    VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
}

} // namespace test_registrazioni_rifiutate_cpp

// The layer of the expense registrations, and what the deletions need: a
// person, a table, an item, an account and a fund that nothing names; a
// bank, a fund and a cash movement to cancel.
class RegistrazioniRifiutate : public ::testing::Test {
protected:
    // A fatal assertion in SetUp() keeps the test body from running, so no loop starts on a
    // half-built fixture.
    void SetUp() override {
        ASSERT_FALSE(spese.persona("NERI PAOLO").isEmpty());
        ASSERT_FALSE(spese.tabella(3, "Ascensore", TABELLA_MILLESIMALE).isEmpty());
        spese.voce("Giardino", 1);
        spese.conto("00302", "Banca Vuota", 0);
        spese.fornitore("00203", "FALEGNAMERIA GAMMA");
        // The two funds serve different cases: "Fondo lavori" receives a movement below, for the
        // cancellation, while "Fondo vuoto" starts at zero and gets none, for the deletion of the
        // fund.
        ASSERT_EQ(registra_nuovo_fondo("Fondo lavori", 100), EsitoTesoreria::Fatto);
        ASSERT_EQ(registra_nuovo_fondo("Fondo vuoto", 0), EsitoTesoreria::Fatto);
        ASSERT_EQ(registra_movimento_cc("00301", {"15/03/2024", "Versamento", 50, 0}), EsitoTesoreria::Fatto);
        ASSERT_EQ(registra_movimento_fo("Fondo lavori", {"15/03/2024", "Versamento", 50, 0}),
                  EsitoTesoreria::Fatto);
        Spesa s;
        s.data = "15/03/2024";
        s.voce = "Pulizia";
        s.descrizione = "Pulizia scale";
        s.importo = Valuta::intero(120);
        // Paid in cash, so that this one registration also provides the cash movement to cancel.
        s.pagamento = Pagamento::Contanti;
        s.descrizione_pagamento = "Pagamento";
        ASSERT_TRUE(registra_spesa(s).registrata);
        spese.scrivi_scadenza("01001", "00051", "20240315", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 100);
        ASSERT_EQ(registra_scadenza_fornitore("00202", {"10/03/2024", "Fattura 3", 300}),
                  EsitoScadenza::Fatto);
        Modulo m;
        m.colonne = 80;
        m.righe = 2;
        // Every line of the template gets a single space, so none is registered as a null string.
        for (QString& t : m.testo)
            t = " ";
        ASSERT_TRUE(registra_modulo("Lettera", m));
        spese.voce("Rimborso", 1, VOCE_ACCREDITO);
        spese.voce("Rimborso individuale", 0, VOCE_ACCREDITO_INDIVIDUALE);
        registra_preventivo_prova({{"Scale e androne", "Pulizia", 1200}});
        LineaPreventivo tetto;
        tetto.voce = "Pulizia";
        tetto.importo = Valuta::intero(900);
        ASSERT_EQ(registra_bilancio_straordinario("Tetto", {tetto}), EsitoRegistroStraordinario::Registrato);
        ASSERT_EQ(registra_ritenuta("00201", {"15/03/2024", 1000, 0, 20, "Fattura 1"}), EsitoRitenuta::Fatto);
        // A box left over from the preparation would make the first case stop as if its own
        // filling had raised it.
        ASSERT_TRUE(u.messaggi.empty()) << u.testi().join(" | ").toStdString();
    }

    // The data folder given to its owner, every file of it 0644: another
    // account reads it and writes none of it. Every file is closed first.
    void al_titolare() {
        // cartella_dati ends with a separator, as the file names appended to it elsewhere show;
        // chopped(1) removes it to give the path of the folder itself.
        const fs::path dati = cartella_dati.chopped(1).toStdString();
        chiudi_archivi_di_prova();
        // The iterator visits what lies inside the folder but not the folder itself, which is why
        // that one is handled after the loop.
        for (const auto& e : fs::recursive_directory_iterator(dati)) {
            // lchown changes a symbolic link itself rather than the file it points to.
            ASSERT_EQ(::lchown(e.path().c_str(), TITOLARE, NOGROUP), 0);
            // Directories also need the execute bit, without which the reader could not reach the
            // files inside them.
            ASSERT_EQ(::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644), 0);
        }
        ASSERT_EQ(::chown(dati.c_str(), TITOLARE, NOGROUP), 0);
        ASSERT_EQ(::chmod(dati.c_str(), 0755), 0);
    }

    // The reader is neither root, which passes over permission bits, nor the owner. It shares the
    // files' group, to which modes 0644 and 0755 give no right to write.
    static constexpr unsigned TITOLARE = 54321, LETTORE = 65534, NOGROUP = 65534;
    SpeseProva spese;
    // A reference into spese, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    UtenteDiProva& u = spese.utente;
};

TEST_F(RegistrazioniRifiutate, ConIlDiscoPieno) {
    using namespace test_registrazioni_rifiutate_cpp;
    const fs::path dati = cartella_dati.chopped(1).toStdString();
    for (const Caso& caso : casi()) {
        SCOPED_TRACE(caso.nome);
        // Taken again for every case, so a case that wrote is the one named, and the following
        // ones are not blamed for it.
        const auto prima = contenuto_database(dati);
        EXPECT_EQ(prova(caso, Causa::DiscoPieno, u).toStdString(), "") << caso.nome;
        // Comparing inside EXPECT_TRUE keeps a failure to one line instead of printing the whole
        // content of the databases.
        EXPECT_TRUE(contenuto_database(dati) == prima) << caso.nome << ": scritto";
    }
}

// Another process holds a read open on every database (an account outside
// the office that may read them): each write waits the bound, then is refused.
TEST_F(RegistrazioniRifiutate, ConGliArchiviTenutiAperti) {
    using namespace test_registrazioni_rifiutate_cpp;
    const fs::path dati = cartella_dati.chopped(1).toStdString();
    // Taken before the reads open and compared once after they end, so a failure here tells that
    // something was written, but not by which case.
    const auto prima = contenuto_database(dati);
    std::vector<sqlite3*> letture;
    for (const auto& e : fs::directory_iterator(dati)) {
        if (e.path().extension() != ".ISD") continue;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(e.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // In SQLite a plain BEGIN takes no lock. The SELECT starts the read, and the open
        // transaction keeps its shared lock until the ROLLBACK below.
        ASSERT_EQ(sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        letture.push_back(db);
    }
    // Every refusal lasts as long as the wait, so the bound is cut for the loop. The longer one is
    // set again afterwards, so that later tests do not give up after 100.
    vmx::VmxImpostaAttesa(100);
    for (const Caso& caso : casi()) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(prova(caso, Causa::Occupato, u).toStdString(), "") << caso.nome;
    }
    vmx::VmxImpostaAttesa(10000);
    // The reads are ended before the final comparison, so that it runs on databases no longer
    // held.
    for (sqlite3* db : letture) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_TRUE(contenuto_database(dati) == prima) << "scritto";
}

// An account that reads the office's folder and may write none of it: each
// window in a process of that account.
TEST_F(RegistrazioniRifiutate, DaChiLeggeSoltanto) {
    using namespace test_registrazioni_rifiutate_cpp;
    // Giving files to another owner and running a process as another account both need root.
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the tests to run as root";
    const fs::path dati = cartella_dati.chopped(1).toStdString();
    // An assertion inside al_titolare() leaves that function only; this wrapper stops the test
    // too, instead of going on with a folder only partly handed over.
    ASSERT_NO_FATAL_FAILURE(al_titolare());
    // Taken after the change of owner and modes, so that change is not mistaken for a write by a
    // window.
    const auto prima = file_della_cartella(dati);
    for (const Caso& caso : casi()) {
        SCOPED_TRACE(caso.nome);
        // Test failures recorded in the child do not reach the parent, so the outcome travels as
        // the return value and the details go to standard error. The alarm ends a child that
        // hangs, by the default action of its signal, so the loop cannot stall on one window.
        const int esito = in_figlio_come(LETTORE, NOGROUP, {NOGROUP}, [&] {
            ::alarm(60);
            riapri();
            // Drops boxes already recorded, including any raised while reopening, so that prova()
            // starts from an empty list.
            u.messaggi.clear();
            const QString male = prova(caso, Causa::Lettore, u);
            if (!male.isEmpty()) std::fprintf(stderr, "%s: %s\n", caso.nome, qPrintable(male));
            return male.isEmpty() ? 0 : 1;
        });
        EXPECT_EQ(esito, 0) << caso.nome;
        // One snapshot serves all cases, since the folder must stay the same from the first to the
        // last.
        EXPECT_TRUE(file_della_cartella(dati) == prima) << caso.nome << ": scritto";
    }
}

// A save dialog of one who reads only does not open in the office's folder,
// where every save of its would be refused, but in its own home folder, the
// name proposed kept; a folder it cannot write is not offered either. A file
// the system will not let it write is refused naming the file and why. The
// office's own saves start where they always did.
TEST_F(RegistrazioniRifiutate, IlSalvataggioDiChiLeggeSoltantoParteDallaSuaCartella) {
    using namespace test_registrazioni_rifiutate_cpp;
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the tests to run as root";
    // The office's own case, checked before the folder changes hands: an account that may write
    // gets its proposal back unchanged, whether it names a file or only the folder.
    EXPECT_EQ(proposta_salvataggio(cartella_dati + "Prospetto.xlsx"), cartella_dati + "Prospetto.xlsx");
    EXPECT_EQ(proposta_salvataggio(cartella_dati), cartella_dati);
    QTemporaryDir altrove;
    // QTemporaryDir creates a folder that only its owner may enter; the reader must pass through
    // it to reach its home.
    ASSERT_EQ(::chmod(QFile::encodeName(altrove.path()).constData(), 0755), 0);
    const QString casa = altrove.path() + "/casa", chiusa = altrove.path() + "/chiusa";
    ASSERT_TRUE(QDir().mkpath(casa) && QDir().mkpath(chiusa));
    // Only casa goes to the reader. chiusa stays with root, so the reader has one folder it can
    // write and one it cannot.
    ASSERT_EQ(::chown(QFile::encodeName(casa).constData(), LETTORE, NOGROUP), 0);
    ASSERT_NO_FATAL_FAILURE(al_titolare());
    const int esito = in_figlio_come(LETTORE, NOGROUP, {NOGROUP}, [&] {
        ::alarm(60);
        // Set in the child alone and before the first proposal is asked for, since Qt takes the
        // home folder from HOME on Unix.
        qputenv("HOME", QFile::encodeName(casa));
        riapri();
        u.messaggi.clear();
        int male = 0;
        // A mismatch is printed and counted but does not stop the run, so one execution shows
        // every wrong proposal. The count becomes the child's result, and 0 means success.
        const auto atteso = [&](const QString& proposta, const QString& dove) {
            const QString p = proposta_salvataggio(proposta);
            if (p == dove) return;
            std::fprintf(stderr, "%s -> %s, non %s\n", qPrintable(proposta), qPrintable(p), qPrintable(dove));
            ++male;
        };
        atteso(cartella_dati + "Prospetto.xlsx", casa + "/Prospetto.xlsx");
        // Only the file name moves to the home folder: the subfolder "Verbali" is dropped. A
        // proposal that is just the folder, as in the next check, becomes the home folder without
        // a final separator.
        atteso(cartella_dati + "Verbali/assemblea.ver", casa + "/assemblea.ver");
        atteso(cartella_dati, casa);
        atteso(chiusa + "/lettera.kdz", casa + "/lettera.kdz");
        // The control case: the proposal already lies in a folder the reader can write, so it must
        // come back untouched.
        atteso(casa + "/lettera.kdz", casa + "/lettera.kdz");
        VXWRITE w;
        w.VisualWriter1()->documento()->setPlainText("Lettera");
        // The scripted user picks the closed folder although the dialog proposes the home, so the
        // write itself meets the system's refusal.
        u.file_scelti = {chiusa + "/lettera.kdz"};
        w.findChild<QToolButton*>("CSCmdBtn3")->click();
        // Exactly one dialog must have opened, and for this unsaved document it proposes the
        // folder alone, with no file name.
        if (u.proposte_salvataggio != QStringList{casa}) {
            std::fprintf(stderr, "proposta: %s\n", qPrintable(u.proposte_salvataggio.join(" | ")));
            ++male;
        }
        const QStringList detti = u.testi();
        // The message must begin with the full path and the reason; whatever follows "permesso
        // negato" is left free.
        if (detti.size() != 1 || !detti[0].startsWith("Impossibile scrivere il file " + chiusa +
                                                      "/lettera.kdz (permesso negato")) {
            std::fprintf(stderr, "detto: %s\n", qPrintable(u.testi().join(" | ")));
            ++male;
        }
        return male;
    });
    EXPECT_EQ(esito, 0);
    // Checked from the parent, which runs as root and would see the file even where the reader
    // could not, so an empty file left by the refused save would be caught.
    EXPECT_FALSE(QFileInfo::exists(chiusa + "/lettera.kdz"));
}
