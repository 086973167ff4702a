// A list that a window builds again when a person, a supplier or a date is
// chosen keeps no line chosen, whichever was chosen before; but for a line
// clicked in the list that is what leaves the date: the click and the
// rebuild are one gesture, and that line stays chosen.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "finestre.h"
#include "finestre_prova.h"
#include "fornitori_prova.h"
#include "scadenzario_prova.h"
#include "spese.h"
#include "spese_prova.h"

namespace test_liste_ricostruite {

using finestre_prova::controllo;
using Dati = std::function<std::unique_ptr<CondominioProva>()>;

struct Lista {
    const char* chiave; // the menu key of the window
    const char* lista;  // the list built again
    Dati dati;
    // The choice that builds the list: a name of `scelta`, or a date typed into `data`.
    const char* scelta;
    const char* voce;
    const char* data = nullptr;
    const char* giorno = nullptr; // the date typed there
};

std::unique_ptr<CondominioProva> scadenzario() {
    return std::make_unique<ScadenzarioProva>();
}
// Two dues owed to "ALFA SRL".
std::unique_ptr<CondominioProva> fornitori() {
    auto f = std::make_unique<FornitoriProva>();
    scadenza_fornitore_prova(f->codici_fornitori[0], 100, "10/01/2024");
    scadenza_fornitore_prova(f->codici_fornitori[0], 200, "20/01/2024");
    return f;
}
// Three expenses registered in March.
std::unique_ptr<CondominioProva> giornale() {
    auto s = std::make_unique<SpeseProva>();
    for (const char* data : {"01/03/2024", "10/03/2024", "20/03/2024"}) {
        Spesa p;
        p.data = data;
        p.voce = "Pulizia";
        p.descrizione = QStringLiteral("Spesa del %1").arg(data);
        p.importo = Valuta::intero(10);
        EXPECT_TRUE(registra_spesa(p).registrata) << data;
    }
    return s;
}

const std::vector<Lista>& liste() {
    static const std::vector<Lista> l = {
        // The interest's dues, by person and up to the list date.
        {"h12", "List1", scadenzario, "combo1", "ROSSI MARIO", "text5", "31/12/2024"},
        // The journal's movements from a date.
        {"j3", "List1", giornale, nullptr, nullptr, "text1", "01/01/2024"},
        // A person's dues to cancel, to print a slip of.
        {"h10", "List1", scadenzario, "combo1", "ROSSI MARIO"},
        {"g2", "List1", scadenzario, "combo1", "ROSSI MARIO"},
        // A supplier's dues to pay, to cancel.
        {"e9", "List1", fornitori, "combo1", "ALFA SRL"},
        {"e15", "List1", fornitori, "combo1", "ALFA SRL"},
    };
    return l;
}

std::vector<int> righe_scelte(QAbstractItemView* v) {
    std::vector<int> r;
    if (!v->selectionModel()) return r;
    for (const QModelIndex& i : v->selectionModel()->selectedRows())
        r.push_back(i.row());
    std::sort(r.begin(), r.end());
    return r;
}

void clic_sulla_riga(QAbstractItemView* v, int riga) {
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(riga, 0)).center());
    QApplication::processEvents();
}

enum class Gesto { StessaScelta, Tab, ClicSullaRiga };

} // namespace test_liste_ricostruite

using namespace test_liste_ricostruite;

TEST(ListeRicostruite, NessunaRigaScelta_TranneQuellaCliccataLasciandoLaData) {
    for (const Lista& l : liste()) {
        std::vector<Gesto> gesti = {l.data ? Gesto::Tab : Gesto::StessaScelta};
        if (l.data) gesti.push_back(Gesto::ClicSullaRiga);
        for (Gesto gesto : gesti) {
            SCOPED_TRACE(std::string(l.chiave) + " " + std::to_string(int(gesto)));
            const std::unique_ptr<CondominioProva> dati = l.dati();
            QPointer<QWidget> w = finestre_registrate().at(l.chiave)(nullptr);
            w->show();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            auto* lista = controllo<QAbstractItemView>(w, l.lista);
            // The choice, and the list date typed and left.
            auto scegli = [&](bool nome) {
                if (nome && l.scelta) finestre_prova::scegli(controllo<QComboBox>(w, l.scelta), l.voce);
                if (!l.data) return;
                auto* data = controllo<QLineEdit>(w, l.data);
                data->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                data->setText(l.giorno);
                if (gesto == Gesto::ClicSullaRiga) {
                    clic_sulla_riga(lista, 0);
                } else {
                    QTest::keyClick(data, Qt::Key_Tab);
                    QApplication::processEvents();
                }
            };
            scegli(true);
            ASSERT_GE(lista->model()->rowCount(), 2);
            clic_sulla_riga(lista, 1);
            ASSERT_EQ(righe_scelte(lista), std::vector<int>{1});
            // Built again by the same choice: the date alone where there is one.
            scegli(!l.data);
            ASSERT_GE(lista->model()->rowCount(), 2);
            EXPECT_EQ(righe_scelte(lista),
                      gesto == Gesto::ClicSullaRiga ? std::vector<int>{0} : std::vector<int>{});
            delete w.data();
        }
    }
}
