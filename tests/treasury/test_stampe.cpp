// The movement prints and sheets: STAMOVCC, STAMOVCA, STAMOVFO.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "ANTEP.h"
#include "F1Book.h"
#include "Foglio.h"
#include "STAMOVCA.h"
#include "STAMOVCC.h"
#include "STAMOVFO.h"
#include "VSPrinter.h"
#include "aiuti_tesoreria.h"
#include "campo_data.h"
#include "contesto.h"
#include "conti.h"
#include "date.h"
#include "fondi.h"
#include "stampa_prova.h"
#include "stampe_tesoreria.h"

namespace {
QStringList testi(const PaginaStampa& p) {
    QStringList t;
    for (const auto& r : p.righe)
        t << r.testo;
    return t;
}

// The lines of a pdftotext page without the blank ones, each without trailing blanks.
QStringList righe_piene(const QString& pagina) {
    QStringList r;
    for (const QString& l : pagina.split('\n'))
        if (!l.trimmed().isEmpty()) r << l.trimmed();
    return r;
}

} // namespace

class StampeTesoreria : public TesoreriaTest {
protected:
    StampeTesoreria() : TesoreriaTest(tesoreria_in_lire()) {}
};

// 59 lines a page at righe_stampa 65 (58 under the carried balance), the heading
// again on each page, a heading-only last page when the lines fill the page.
TEST_F(StampeTesoreria, PagineDelGiornaleEDeiMovimentiConto) {
    struct CasoPagine {
        int movimenti;
        bool apertura;
        std::vector<int> righe_per_pagina;
    } casi[] = {
        {59, false, {7 + 59, 7}},
        {60, false, {7 + 59, 7 + 1}},
        {58, true, {7 + 1 + 58, 7}},
        {57, true, {7 + 1 + 57}},
        {0, false, {7}},
    };
    for (const auto& k : casi) {
        std::vector<RigaMovimento> righe;
        if (k.apertura)
            righe.push_back({{},
                             "20240101",
                             "Saldo precedente gestione",
                             Valuta::intero(5),
                             {},
                             Valuta::intero(5),
                             true});
        for (int i = 0; i < k.movimenti; ++i)
            righe.push_back({"0000000" + QString::number(i % 10),
                             "20240102",
                             "Movimento",
                             Valuta::intero(1),
                             {},
                             Valuta::intero(i + 1),
                             false});
        for (bool cassa : {false, true}) {
            VSPrinter s;
            prepara_documento(s);
            if (cassa)
                scrivi_giornale_cassa(s, righe);
            else
                scrivi_movimenti_conto(s, "Banca Sella", righe);
            SCOPED_TRACE(std::to_string(k.movimenti) + (cassa ? " cassa" : " conto"));
            ASSERT_EQ(s.numero_pagine(), int(k.righe_per_pagina.size()));
            for (int p = 0; p < s.numero_pagine(); ++p) {
                const QStringList t = testi(s.pagine()[std::size_t(p)]);
                EXPECT_EQ(t.size(), k.righe_per_pagina[std::size_t(p)]) << p;
                EXPECT_EQ(t.mid(0, 4), QStringList({"Condominio Aurora", "Via Roma 1", "Milano", ""}));
                EXPECT_EQ(t[6], intestazione_colonne_stampa);
                if (!cassa)
                    EXPECT_EQ(t[4], "MOVIMENTI CONTO CORRENTE: Banca Sella");
                else if (p == 0)
                    EXPECT_EQ(t[4], QString(30, ' ') + "    GIORNALE CASSA      ");
                else
                    EXPECT_EQ(t[4], QString(20, ' ') + "MOVIMENTI CASSA CONTANTE ");
            }
        }
    }
}

// The carried-balance line only when the report starts on the first day of the
// management; earlier movements in the first balance; a zero balance left blank.
TEST_F(StampeTesoreria, IlSaldoPrecedenteEIlPeriodo) {
    const QString codice = registra_conto_prova("Banca Sella", -300);
    ASSERT_EQ(registra_movimento_cc(codice, {"10/01/2024", "Versamento", 100, 0}), EsitoTesoreria::Fatto);
    ASSERT_EQ(registra_movimento_cc(codice, {"15/02/2024", "Versamento assegno", 200, 0}),
              EsitoTesoreria::Fatto);
    ASSERT_EQ(registra_movimento_cc(codice, {"20/03/2024", "Prelevamento", 0, 50}), EsitoTesoreria::Fatto);

    const auto tutto = righe_conto(codice, {"20240101", "20241231"});
    ASSERT_TRUE(tutto);
    VSPrinter s;
    prepara_documento(s);
    scrivi_movimenti_conto(s, "Banca Sella", *tutto);
    if (qEnvironmentVariableIsSet("VELMORA_PDF_TESORERIA"))
        s.esporta_pdf(qEnvironmentVariable("VELMORA_PDF_TESORERIA"));
    const QStringList pagine = pagine_pdf(s);
    ASSERT_EQ(pagine.size(), 1);
    // The 94 columns on one line of paper each.
    EXPECT_TRUE(righe_intere(s));
    const QStringList r = righe_piene(pagine[0]);
    ASSERT_EQ(r.size(), 9);
    EXPECT_EQ(r[3], "MOVIMENTI CONTO CORRENTE: Banca Sella");
    // A negative carried balance under "Avere", signed under "Saldo".
    EXPECT_EQ(r[5].simplified(), "01/01/2024 Saldo precedente gestione 300 -300");
    EXPECT_EQ(r[6].simplified(), "10/01/2024 Versamento 100 -200");
    // The balance that reaches zero is left blank on paper.
    EXPECT_EQ(r[7].simplified(), "15/02/2024 Versamento assegno 200");
    EXPECT_EQ(r[8].simplified(), "20/03/2024 Prelevamento 50 -50");

    // One day later: no carried-balance line, yet the first balance starts from it.
    const auto dal_due = righe_conto(codice, {"20240102", "20241231"});
    ASSERT_EQ(dal_due->size(), 3u);
    EXPECT_EQ((*dal_due)[0].saldo, Valuta::intero(-200));
    // A later start: no carried-balance line, the first line carries what came before.
    const auto da_febbraio = righe_conto(codice, {"20240201", "20240315"});
    ASSERT_EQ(da_febbraio->size(), 1u);
    EXPECT_EQ((*da_febbraio)[0].descrizione, "Versamento assegno");
    EXPECT_EQ((*da_febbraio)[0].saldo, Valuta());
    // From later than to: nothing but the carried balance on the first day.
    EXPECT_EQ(righe_conto(codice, {"20240101", "20231231"})->size(), 1u);
    EXPECT_TRUE(righe_conto(codice, {"20240201", "20240131"})->empty());
}

TEST_F(StampeTesoreria, IlFoglioDeiMovimentiConto) {
    flag_euro = VALUTA_EURO;
    const QString codice = registra_conto_prova("Banca Sella", -300.5);
    ASSERT_EQ(registra_movimento_cc(codice, {"10/01/2024", "Versamento", 1000.25, 0}), EsitoTesoreria::Fatto);
    F1Book b;
    riempi_foglio_movimenti_conto(b, "Banca Sella", *righe_conto(codice, {"20240101", "20241231"}));
    const auto c = celle_xlsx(b);
    EXPECT_EQ(c.at("A1").valore.toString(), "MOVIMENTI CONTO CORRENTE: Banca Sella");
    EXPECT_TRUE(c.at("A1").grassetto);
    for (const char* k : {"A3", "B3", "C3", "D3", "E3"}) {
        EXPECT_TRUE(c.at(k).grassetto) << k;
        EXPECT_EQ(c.at(k).font.toUpper(), "ARIAL") << k;
        EXPECT_EQ(c.at(k).dimensione, 10) << k;
    }
    EXPECT_EQ(c.at("E3").valore.toString(), "Saldo");
    EXPECT_EQ(c.at("E3").allineamento, "right");
    // The carried balance on its own side only; a movement's zero is written.
    EXPECT_EQ(c.at("A4").valore.toString(), "01/01/2024");
    EXPECT_EQ(c.count("C4"), 0u);
    EXPECT_DOUBLE_EQ(c.at("D4").valore.toDouble(), 300.5);
    EXPECT_DOUBLE_EQ(c.at("E4").valore.toDouble(), -300.5);
    EXPECT_DOUBLE_EQ(c.at("C5").valore.toDouble(), 1000.25);
    EXPECT_DOUBLE_EQ(c.at("D5").valore.toDouble(), 0);
    EXPECT_DOUBLE_EQ(c.at("E5").valore.toDouble(), 699.75);
    EXPECT_EQ(c.at("E5").formato, "#,##0.00");
    EXPECT_EQ(b.riga_attiva(), 1);
    EXPECT_EQ(b.selezione(), (Intervallo{1, 1, 1, 1}));
}

TEST_F(StampeTesoreria, IMovimentiDelFondo) {
    registra_fondo_prova("Fondo riserva", 50);
    ASSERT_EQ(registra_movimento_fo("Fondo riserva", {"10/01/2024", "Quota", 100, 0}), EsitoTesoreria::Fatto);
    ASSERT_EQ(registra_movimento_fo("Fondo riserva", {"11/01/2024", "Spesa", 0, 150}), EsitoTesoreria::Fatto);
    VSPrinter s;
    prepara_documento(s);
    scrivi_movimenti_fondo(s, "Fondo riserva", *righe_fondo("Fondo riserva"));
    const QStringList t = testi(s.pagine()[0]);
    EXPECT_EQ(t[4], "MOVIMENTI FONDO: Fondo riserva");
    EXPECT_EQ(t[6], "Data       Descrizione                                      Dare       Avere");
    EXPECT_EQ(t[7].left(36), "01/01/2024 Saldo precedente gestione");
    // In lire a zero balance prints nothing after "Saldo: ".
    EXPECT_EQ(t.mid(t.size() - 2), QStringList({"", "Saldo: "}));
    flag_euro = VALUTA_EURO;
    VSPrinter e;
    prepara_documento(e);
    scrivi_movimenti_fondo(e, "Fondo riserva", *righe_fondo("Fondo riserva"));
    EXPECT_EQ(testi(e.pagine()[0]).back(), "Saldo: 0,00");

    // righe_stampa 60, no carried balance: 54 rows under the heading, the 55th on a new page;
    // when the row that passes the limit is the last, the last page holds the heading and "Saldo: ".
    righe_stampa = 60;
    for (int n : {55, 54}) {
        std::vector<RigaMovimento> righe(std::size_t(n),
                                         {"00000001", "20240110", "Quota", Valuta::intero(1), {}, {}, false});
        VSPrinter p;
        prepara_documento(p);
        scrivi_movimenti_fondo(p, "Fondo riserva", righe);
        ASSERT_EQ(p.numero_pagine(), 2) << n;
        EXPECT_EQ(p.pagine()[0].righe.size(), 7u + 54u);
        EXPECT_EQ(testi(p.pagine()[1]).size(), 7 + (n - 54) + 2) << n;
    }

    F1Book b;
    riempi_foglio_movimenti_fondo(b, "Fondo riserva", *righe_fondo("Fondo riserva"));
    EXPECT_EQ(b.testo(3, 4), "Avere");
    EXPECT_EQ(b.tipo(3, 5), Cella::Vuota);
    EXPECT_DOUBLE_EQ(b.numero(4, 3), 50);
    EXPECT_DOUBLE_EQ(b.numero(5, 3), 100);
    EXPECT_DOUBLE_EQ(b.numero(6, 4), 150);
    EXPECT_EQ(b.ultima_riga(), 6);
}

// The windows: dates checked by "OK", the two check boxes exclusive, a listed account only.
TEST_F(StampeTesoreria, LeFinestreDiStampa) {
    registra_conto_prova("Banca Sella", 100);
    posta_cassa_prova("05/01/2024", "Incasso", 10, 0);
    STAMOVCC f;
    auto* anteprima = figlio<QCheckBox>(&f, "Check1");
    auto* foglio_el = figlio<QCheckBox>(&f, "Check3");
    anteprima->setChecked(true);
    EXPECT_FALSE(foglio_el->isEnabled());
    anteprima->setChecked(false);
    EXPECT_TRUE(foglio_el->isEnabled());

    scegli_voce(figlio<QComboBox>(&f, "combo1"), 0);
    figlio<campo_data>(&f, "text1")->setText("01/01/2024");
    figlio<QPushButton>(&f, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(u.messaggi.back().titolo, "Errore");

    u.messaggi.clear();
    figlio<campo_data>(&f, "text2")->setText("31/12/2024");
    anteprima->setChecked(true);
    QStringList viste;
    u.su_modale = [&](QDialog& d) {
        if (auto* a = qobject_cast<ANTEP*>(&d)) viste = pagine_pdf(a->componente());
        return 0;
    };
    figlio<QPushButton>(&f, "command1")->click();
    ASSERT_EQ(viste.size(), 1);
    EXPECT_TRUE(viste[0].contains("Saldo precedente gestione")) << viste[0].toStdString();
    EXPECT_TRUE(u.messaggi.empty());

    digita_voce(figlio<QComboBox>(&f, "combo1"), "Banca");
    figlio<QPushButton>(&f, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito nessun conto corrente"});

    // The cash journal into the spreadsheet window.
    STAMOVCA g;
    figlio<campo_data>(&g, "text1")->setText("01/01/2024");
    figlio<campo_data>(&g, "text2")->setText("31/01/2024");
    figlio<QCheckBox>(&g, "Check3")->setChecked(true);
    figlio<QPushButton>(&g, "command1")->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_EQ(foglio_aperto()->libro().testo(1, 1), "GIORNALE CASSA");
    EXPECT_EQ(foglio_aperto()->libro().testo(4, 2), "Incasso");
    chiudi_foglio();
}

// The dates of the two reports: entering one starts it afresh with the current
// year whatever it held; leaving it untouched or as the bare mask gives today;
// any other text stays as typed, unchecked until "OK".
TEST_F(StampeTesoreria, LeDateDelleStampeEntrandoEUscendo) {
    const QString anno = "__/__/" + QString::number(data_di_oggi().year());
    const struct {
        QString prima;        // what the field holds when entered
        QString all_ingresso; // what entering leaves in it
        const char* digitato; // nullptr: left as the entry made it
        QString dopo;
    } casi[] = {
        {"__/__/____", anno, nullptr, oggi()},
        {"10/10/2020", "10/10/2020", nullptr, "10/10/2020"},
        {"10/10/2020", "10/10/2020", "__/__/____", oggi()},
        {"10/10/2020", "10/10/2020", "31/02/2024", "31/02/2024"},
        {"__/__/____", anno, "15/03/2024", "15/03/2024"},
    };
    std::unique_ptr<QWidget> finestre[] = {std::make_unique<STAMOVCC>(), std::make_unique<STAMOVCA>()};
    for (auto& w : finestre) {
        for (const char* nome : {"text1", "text2"})
            for (const auto& k : casi) {
                SCOPED_TRACE(w->metaObject()->className() + std::string(" ") + nome + " " +
                             k.prima.toStdString() + " " + (k.digitato ? k.digitato : "-"));
                auto* d = figlio<campo_data>(w.get(), nome);
                d->setText(k.prima);
                QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
                QApplication::sendEvent(d, &entra);
                EXPECT_EQ(d->testo(), k.all_ingresso);
                if (k.digitato) d->setText(k.digitato);
                esci_da(d);
                QApplication::processEvents();
                EXPECT_EQ(d->testo(), k.dopo);
                EXPECT_TRUE(u.messaggi.empty());
            }
    }
}
