/*
 * Gives the treasury tests a second look at what the program stored, printed or displayed. Records
 * are read from the year's archives and balances are recomputed from their movements; prints and
 * workbooks are exported to a temporary folder, read back by outside tools and returned as plain
 * data. The window helpers act on Qt controls by object name. Problems are reported as googletest
 * failures inside the helpers, so callers get no status to test.
 */
#include "aiuti_tesoreria.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "contatori.h"
#include "contesto.h"
#include "conti.h"
#include "finestre.h"
#include "foglio_xlsx.h"
#include "fondi.h"
#include "lettori_file.h"

Cassa cassa_su_file() {
    return record_di<Cassa>(nome_file_gestione("cas"), "1");
}

ContoCorrente conto_su_file(const QString& codice) {
    return record_di<ContoCorrente>(nome_file_gestione("cc"), codice);
}

Fondo fondo_su_file(const QString& nome) {
    return record_di<Fondo>(nome_file_gestione("fon"), nome);
}

std::int64_t conta_in(const QString& base) {
    return conta_record(nome_file_gestione(base));
}

QString scrivi_conto(const QString& nome) {
    // The counter holds the last code issued: at 50 the account gets 51. It is stored before the
    // record is written, so a second call cannot draw the same code.
    const QString codice = chiave_progressivo("conto", valore_contatore("conto") + 1);
    imposta_contatore("conto", codice.toInt());
    ContoCorrente c;
    c.descrizione = nome;
    scrivi_record(nome_file_gestione("cc"), codice, c);
    return codice;
}

void versa(const QString& codice, double importo, const QString& data) {
    EXPECT_EQ(registra_movimento_cc(codice, {data, "Versamento", importo, 0}), EsitoTesoreria::Fatto);
}

void muovi_fondo(const QString& nome, double dare, double avere, const QString& data) {
    EXPECT_EQ(registra_movimento_fo(nome, {data, "Movimento", dare, avere}), EsitoTesoreria::Fatto);
}

namespace {
// Reads on with operation 2 until the first nonzero status. The records are copied out, so the
// list stays valid after f closes the archive.
template <class R>
std::vector<std::pair<QString, R>> tutti(vmx::Handle& h, void (*apri)(), void (*chiudi)()) {
    ArchivioAperto f(h, apri, chiudi);
    std::vector<std::pair<QString, R>> v;
    QString ci, cp;
    R r;
    while (VmxGet(h, 0, 2, QString(), ci, cp, r) == 0)
        v.emplace_back(cp, r);
    return v;
}

// Each amount becomes a Valuta before the subtraction, so totals are not summed as doubles, where
// 0.1 + 0.2 differs from 0.3.
Valuta netto(double dare, double avere) {
    return Valuta::da_double(dare) - Valuta::da_double(avere);
}
} // namespace

// The stored balance covers the year's movements without the carried amount. With 100 carried, 50
// in and 20 out, saldo must be 30 and the last running balance 130. An empty list counts as zero,
// so it agrees only if carried and stored balances add up to zero.
void verifica_saldi() {
    const Cassa c = cassa_su_file();
    Valuta movimenti;
    for (const auto& [k, m] : tutti<MovimentoCassa>(h_mca, apri_mca, chiudi_mca))
        movimenti += netto(m.dare, m.avere);
    EXPECT_EQ(Valuta::da_double(c.saldo), movimenti) << "cash";
    const auto righe = righe_cassa({}, 0);
    const Valuta mostrato = Valuta::da_double(c.saldo_precedente) + Valuta::da_double(c.saldo);
    EXPECT_EQ(righe.empty() ? Valuta() : righe.back().saldo, mostrato) << "cash book";

    const auto movimenti_conto = tutti<MovimentoConto>(h_mcc, apri_mcc, chiudi_mcc);
    for (const auto& [codice, cc] : tutti<ContoCorrente>(h_cc, apri_cc, chiudi_cc)) {
        Valuta n;
        for (const auto& [k, m] : movimenti_conto)
            if (m.conto == codice) n += netto(m.dare, m.avere);
        EXPECT_EQ(Valuta::da_double(cc.saldo), n) << codice.toStdString();
        const auto r = righe_conto(codice, {});
        // Protects the reads of r below; a failure leaves the whole function, so later accounts
        // and the funds go unchecked.
        ASSERT_TRUE(r);
        const Valuta atteso = Valuta::da_double(cc.saldo_precedente) + Valuta::da_double(cc.saldo);
        EXPECT_EQ(r->empty() ? Valuta() : r->back().saldo, atteso) << codice.toStdString();
    }

    const auto movimenti_fondo = tutti<MovimentoFondo>(h_mfo, apri_mfo, chiudi_mfo);
    for (const auto& [nome, f] : tutti<Fondo>(h_fon, apri_fon, chiudi_fon)) {
        Valuta n;
        for (const auto& [k, m] : movimenti_fondo)
            if (m.fondo == nome) n += netto(m.dare, m.avere);
        EXPECT_EQ(Valuta::da_double(f.saldo), n) << nome.toStdString();
        const auto r = righe_fondo(nome);
        ASSERT_TRUE(r);
        const Valuta atteso = Valuta::da_double(f.saldo_precedente) + Valuta::da_double(f.saldo);
        EXPECT_EQ(r->empty() ? Valuta() : r->back().saldo, atteso) << nome.toStdString();
    }
}

// Margins and preview mode are set before the document starts, font and size after. The values
// come from the print globals, which the test must have set already.
void prepara_documento(VSPrinter& stampa) {
    stampa.imposta_margine_alto(QString::number(margine_alto_mm) + "mm");
    stampa.imposta_margine_sinistro(QString::number(margine_sinistro_mm) + "mm");
    stampa.imposta_anteprima(true);
    stampa.inizia_documento();
    stampa.imposta_carattere(font_stampa);
    stampa.imposta_dimensione(dimensione_font);
}

QStringList pagine_pdf(const VSPrinter& stampa) {
    QTemporaryDir dir;
    const QString file = dir.filePath("stampa.pdf");
    EXPECT_TRUE(stampa.esporta_pdf(file));
    QStringList pagine = testo_pdf(file).split('\f');
    // A form feed closes each page, so two pages split into three pieces, the last one empty. That
    // piece alone is dropped; a blank page in the middle still counts.
    if (!pagine.isEmpty() && pagine.back().trimmed().isEmpty()) pagine.removeLast();
    return pagine;
}

std::map<QString, CellaLetta> celle_xlsx(const F1Book& libro) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Foglio1.xlsx");
    QString errore;
    EXPECT_TRUE(scrivi_xlsx(libro, file, &errore)) << errore.toStdString();
    const QJsonObject o = leggi_xlsx(file, R"(
out = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.font.b: continue
        out[c.coordinate] = [c.value, c.number_format, bool(c.font.b), c.font.name, c.font.sz,
                             c.alignment.horizontal]
)")
                              .toObject();
    std::map<QString, CellaLetta> celle;
    for (auto it = o.begin(); it != o.end(); ++it) {
        // Positions follow the list built in the script, so the two must change together. A cell
        // without alignment arrives as null and becomes an empty text.
        const QJsonArray a = it.value().toArray();
        celle[it.key()] = {a[0].toVariant(), a[1].toString(), a[2].toBool(),
                           a[3].toString(),  a[4].toDouble(), a[5].toString()};
    }
    return celle;
}

void scegli_voce(QComboBox* combo, int posizione) {
    ASSERT_LT(posizione, combo->count());
    combo->setCurrentIndex(posizione);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so handlers tied to it
    // need this explicit signal.
    emit combo->activated(posizione);
}

void digita_voce(QComboBox* combo, const QString& testo) {
    // Clearing the choice also empties the edit field, so the text has to be set afterwards.
    combo->setCurrentIndex(-1);
    combo->setEditText(testo);
}

QStringList voci(const QComboBox* combo) {
    QStringList v;
    for (int i = 0; i < combo->count(); ++i)
        v << combo->itemText(i);
    return v;
}

void esci_da(QWidget* campo) {
    // Delivers the event directly: the field's handler runs before the return, but the window's
    // focus widget does not change.
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &e);
}

void premi(QWidget* finestra, const char* nome) {
    auto* b = figlio<QAbstractButton>(finestra, nome);
    if (!b) return;
    // click() does not move the focus by itself; without this line the field being left would not
    // get its focus-out handling before the button acts.
    b->setFocus(Qt::MouseFocusReason);
    b->click();
    QApplication::processEvents();
}

void verifica_fuoco_dopo_rifiuti(UtenteDiProva& u, const std::vector<RifiutoProvocato>& casi) {
    for (const RifiutoProvocato& c : casi) {
        SCOPED_TRACE(std::string(c.chiave) + " " + c.messaggio);
        const std::unique_ptr<QWidget> w(finestre_registrate().at(c.chiave)(nullptr));
        // The unique_ptr owns the window, so closing it must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        u.messaggi.clear();
        c.provoca(w.get());
        const QStringList attesi = *c.messaggio ? QStringList{QString::fromUtf8(c.messaggio)} : QStringList{};
        EXPECT_EQ(u.testi(), attesi);
        QWidget* ora = w->focusWidget();
        ASSERT_NE(ora, nullptr);
        EXPECT_EQ(ora->objectName(), c.fuoco);
        // A control on a tab page that is not in front can hold the focus without being visible.
        EXPECT_TRUE(ora->isVisible());
    }
}
