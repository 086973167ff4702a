// The label window through its named controls: the sheet and its lengths in
// twips, the layout files, the runs it prints and what it refuses.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ETIC.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "campo_importo.h"
#include "codifica.h"
#include "fornitori_prova.h"
#include "prova_office.h"
#include "rtf.h"

namespace test_finestra_etic {

template <class T> T* x(QWidget& w, const char* nome) {
    T* t = w.findChild<T*>(nome);
    EXPECT_TRUE(t) << nome;
    return t;
}

void imposta(ETIC& w, const char* campo, double valore) {
    x<campo_importo>(w, campo)->imposta_valore(valore);
}

// 3 columns of 70,5 mm, 8 rows of 37 mm, margins 4,2 and 10 mm.
void griglia_3x8(ETIC& w) {
    imposta(w, "text1", 3);
    imposta(w, "text2", 8);
    imposta(w, "text3", 70.5);
    imposta(w, "text4", 37);
    imposta(w, "text5", 4.2);
    imposta(w, "text6", 10);
}

using FinestraEtic = OfficeTest;

// Each sheet choice gives its height in twips; the width stays the printer's;
// every length is millimetres × 56.7 twips, unrounded; the preview fills one
// sheet with the typed label, borders on.
TEST_F(FinestraEtic, FoglioEMisureInTwipNellAnteprima) {
    ETIC w;
    griglia_3x8(w);
    x<QLineEdit>(w, "testo1")->setText("Via Roma, 1");
    x<QLineEdit>(w, "testo3")->setText("Milano");
    struct Caso {
        const char* opzione;
        double altezza_personale;
        double altezza_twip;
    } casi[] = {{"Option8", 0, 16839.9},
                {"Option9", 0, 15840},
                {"Option10", 0, 17280},
                {"Option11", 123, 123 * 56.7}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.opzione);
        x<QRadioButton>(w, c.opzione)->click();
        EXPECT_EQ(x<campo_importo>(w, "text25")->isEnabled(), c.altezza_personale > 0);
        if (c.altezza_personale > 0) imposta(w, "text25", c.altezza_personale);
        x<QTabWidget>(w, "TabPro1")->setCurrentIndex(0);
        x<QTabWidget>(w, "TabPro1")->setCurrentIndex(2);
        const VSPrinter& p = w.VSPrinter1();
        // A4 is the printer's own A4 (16839.9 twips is 297.04 mm, A4 as meant).
        const double mm = c.altezza_twip == 16839.9 ? 297 : c.altezza_twip / 1440 * 25.4;
        EXPECT_NEAR(p.carta_mm().height(), mm, 1e-9);
        EXPECT_EQ(p.carta_mm().width(), 210);
        ASSERT_EQ(p.numero_pagine(), 1);
        const auto& celle = p.pagine()[0].celle;
        ASSERT_EQ(celle.size(), 24u);
        // Row 3, column 2 (the 8th cell), in points: twips / 20.
        const CellaStampa& k = celle[7];
        EXPECT_DOUBLE_EQ(k.rettangolo.left(), (4.2 + 70.5) * 56.7 / 20);
        EXPECT_DOUBLE_EQ(k.rettangolo.top(), (10 + 2 * 37.0) * 56.7 / 20);
        EXPECT_DOUBLE_EQ(k.rettangolo.width(), 70.5 * 56.7 / 20);
        EXPECT_DOUBLE_EQ(k.rettangolo.height(), 37 * 56.7 / 20);
        EXPECT_TRUE(k.bordo);
        EXPECT_EQ(k.allineamento, 6);
        EXPECT_EQ(k.testo, "Via Roma, 1\r\rMilano\r\r");
        EXPECT_EQ(k.carattere.family(), "Courier New");
    }
    // No rows: the preview shows no label and no message.
    imposta(w, "text2", 0);
    x<QTabWidget>(w, "TabPro1")->setCurrentIndex(0);
    x<QTabWidget>(w, "TabPro1")->setCurrentIndex(2);
    EXPECT_TRUE(w.VSPrinter1().pagine()[0].celle.empty());
    EXPECT_TRUE(u.messaggi.empty());
}

// The font dialog: a cancel keeps the font; OK takes it, and Label2 shows it.
TEST_F(FinestraEtic, FontAnnullatoLasciaQuelloDiPrima) {
    ETIC w;
    u.su_modale = [](QDialog& d) {
        static_cast<QFontDialog&>(d).setCurrentFont(QFont("Liberation Serif", 14));
        return int(QDialog::Rejected);
    };
    x<QPushButton>(w, "command1")->click();
    EXPECT_EQ(x<QLabel>(w, "Label2")->text(), "Courier New  10");
    EXPECT_EQ(w.layout().carattere, "Courier New");
    u.su_modale = [](QDialog& d) {
        QFont f("Liberation Serif", 14);
        f.setBold(true);
        static_cast<QFontDialog&>(d).setCurrentFont(f);
        return int(QDialog::Accepted);
    };
    x<QPushButton>(w, "command1")->click();
    EXPECT_EQ(x<QLabel>(w, "Label2")->text(), "Liberation Serif  14");
    EXPECT_EQ(x<QLabel>(w, "Label2")->font().family(), "Liberation Serif");
    EXPECT_TRUE(w.layout().grassetto);
}

// "Salva" writes exactly 20 CRLF lines in Windows-1252; "Apri" in a fresh
// window gives every field back, the typed lines with commas and quotes too.
TEST_F(FinestraEtic, SalvaEApriUnLayout) {
    QTemporaryDir dir;
    const QString file = dir.filePath("indirizzi.eti");
    LayoutEtichette salvato;
    {
        ETIC w;
        griglia_3x8(w);
        x<QRadioButton>(w, "Option11")->click();
        imposta(w, "text25", 300);
        x<QComboBox>(w, "combo1")->setCurrentIndex(8);
        const char* righe[] = {"Città, \"centro\"", "\"Scala B", "", "più", "fine"};
        for (int i = 0; i < 5; ++i)
            x<QLineEdit>(w, QString("testo%1").arg(i + 1).toLatin1())->setText(QString::fromUtf8(righe[i]));
        u.file_scelti.push_back(file);
        x<QPushButton>(w, "Command2")->click();
        salvato = w.layout();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    EXPECT_EQ(dati.count("\r\n"), 20);
    EXPECT_EQ(dati.count('\n'), 20);
    EXPECT_TRUE(dati.endsWith("fine\r\n"));
    EXPECT_TRUE(dati.contains("Citt\xe0, \"centro\"\r\n")); // "à" as one byte of code page 1252
    const QStringList righe = testo_1252(dati).split("\r\n");
    EXPECT_EQ(righe.mid(0, 10),
              QStringList({"4", " 300", "3", "8", " 705 ", " 370 ", " 42 ", " 100 ", "Courier New", " 10 "}));
    EXPECT_EQ(righe[14], " 8 ");
    EXPECT_EQ(u.titoli.last(), "Salva");

    ETIC w;
    u.file_scelti.push_back(file);
    x<QPushButton>(w, "Command3")->click();
    EXPECT_EQ(u.titoli.last(), "Apri");
    const LayoutEtichette l = w.layout();
    EXPECT_EQ(l.foglio, 4);
    EXPECT_TRUE(x<campo_importo>(w, "text25")->isEnabled());
    EXPECT_EQ(l.altezza_foglio, 300);
    EXPECT_EQ(l.larghezza, 70.5);
    EXPECT_EQ(l.margine_sinistro, 4.2);
    EXPECT_EQ(l.allineamento, 8);
    EXPECT_EQ(l.testo, salvato.testo);
    EXPECT_TRUE(u.messaggi.empty());
}

// A name typed without its extension takes ".eti"; a layout of that name is
// replaced only when the user says so.
TEST_F(FinestraEtic, LEstensioneAggiuntaNonSostituisceSenzaChiedere) {
    QTemporaryDir dir;
    const QString file = dir.filePath("indirizzi.eti");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vecchio\r\n");
    }
    ETIC w;
    griglia_3x8(w);
    for (const int risposta : {7, 6}) {
        u.messaggi.clear();
        u.risposte = {risposta};
        u.file_scelti.push_back(dir.filePath("indirizzi"));
        x<QPushButton>(w, "Command2")->click();
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_TRUE(u.messaggi.back().testo.endsWith(" esiste già.\nSostituirlo?"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().startsWith("vecchio"), risposta == 7) << risposta;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("indirizzi")));
}

// A bad line stops the loading there without a message; a first line of "5"
// keeps the sheet chosen; the lines before the bad one stay applied.
TEST_F(FinestraEtic, RigaIllegibileFermaIlCaricamento) {
    QTemporaryDir dir;
    const QString file = dir.filePath("rotto.eti");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(in_cp1252(
        QStringList({"5",    " 0",    "2",     "7",     " 800 ", " 360 ", " 0 ", " 0 ", "Arial", " dieci ",
                     "True", "False", "False", "False", " 1 ",   "a",     "b",   "c",   "d",     "e"})
            .join("\r\n") +
        "\r\n"));
    f.close();
    ETIC w;
    x<QRadioButton>(w, "Option10")->click();
    x<QLineEdit>(w, "testo1")->setText("resta");
    u.file_scelti.push_back(file);
    x<QPushButton>(w, "Command3")->click();
    const LayoutEtichette l = w.layout();
    EXPECT_TRUE(x<QRadioButton>(w, "Option10")->isChecked());
    EXPECT_EQ(l.colonne, 2);
    EXPECT_EQ(l.righe, 7);
    EXPECT_EQ(l.larghezza, 80);
    EXPECT_EQ(l.carattere, "Arial");
    // Line 10 is no number: the size, styles, alignment, typed lines and Label2 stay.
    EXPECT_EQ(l.dimensione, 10);
    EXPECT_FALSE(l.grassetto);
    EXPECT_EQ(l.allineamento, 6);
    EXPECT_EQ(l.testo.first(), "resta");
    EXPECT_EQ(x<QLabel>(w, "Label2")->text(), "Courier New  10");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(u.beep_suonati, 0);
}

// A typed run of 50 on 3 × 8 goes to the PDF printer: three sheets, the third
// with two labels in the first row.
TEST_F(FinestraEtic, StampaManualeSuTreFogli) {
    ETIC w;
    griglia_3x8(w);
    imposta(w, "text5", 0);
    imposta(w, "text6", 0);
    imposta(w, "text3", 70);
    x<QLineEdit>(w, "testo1")->setText("ETICHETTA");
    imposta(w, "text7", 50);
    // The print dialog cancelled: nothing is printed.
    x<QPushButton>(w, "command4")->click();
    EXPECT_TRUE(u.pdf().isEmpty());
    u.stampanti.push_back(true);
    x<QPushButton>(w, "command4")->click();
    const VSPrinter& p = w.VSPrinter1();
    ASSERT_EQ(p.numero_pagine(), 3);
    const auto& ultime = p.pagine()[2].celle;
    ASSERT_EQ(ultime.size(), 2u);
    EXPECT_FALSE(ultime[0].bordo);
    EXPECT_EQ(ultime[1].rettangolo.topLeft(), QPointF(70 * 56.7 / 20, 0));
    ASSERT_EQ(u.pdf().size(), 1);
    EXPECT_TRUE(info_pdf(u.pdf()[0]).contains(QRegularExpression("Pages:\\s+3\\b")));
    EXPECT_EQ(testo_pdf(u.pdf()[0]).count("ETICHETTA"), 50);
}

// Three units owned by VERDI, ROSSI and BIANCHI, in that key order.
class EticTreUnita : public OfficeTest {
protected:
    EticTreUnita() {
        const QString verdi = cond.persona(persona_completa("VERDI LUCA", "Via Verdi 3"));
        cond.scrivi_unita("01001", unita_di_prova("Appartamento 1", "A", "1", "1", verdi));
        cond.scrivi_unita("01002", unita_di_prova("Appartamento 2", "A", "2", "2", rossi));
        cond.scrivi_unita("01003", unita_di_prova("Appartamento 3", "A", "3", "3", bianchi));
    }
    // The names on the first sheet printed, label by label.
    static QStringList nomi_stampati(ETIC& w) {
        QStringList nomi;
        for (const CellaStampa& c : w.VSPrinter1().pagine()[0].celle)
            nomi << c.testo.section('\r', 0, 0);
        return nomi;
    }
};

// Two names chosen, three labels each: six labels, each name's three in a
// row, in the order of the list on view.
TEST_F(EticTreUnita, DueNominativiPerTre) {
    ETIC w;
    auto* l2 = x<QListWidget>(w, "List2");
    ASSERT_EQ(l2->count(), 3);
    EXPECT_EQ(l2->selectedItems().size(), 3);
    x<QRadioButton>(w, "Option2")->click();
    EXPECT_EQ(x<campo_importo>(w, "text7")->valore_double(), 1);
    griglia_3x8(w);
    imposta(w, "text7", 3);
    l2->item(2)->setSelected(false); // BIANCHI out
    u.stampanti.push_back(true);
    x<QPushButton>(w, "command4")->click();
    EXPECT_EQ(nomi_stampati(w), QStringList({"VERDI LUCA", "VERDI LUCA", "VERDI LUCA", "ROSSI MARIO",
                                             "ROSSI MARIO", "ROSSI MARIO"}));
    EXPECT_EQ(w.VSPrinter1().pagine()[0].celle[3].testo, "ROSSI MARIO\rVia Roma 1\r20100 Milano MI");
    // By name after "&Ordina per nominativo" (every row selected there).
    x<QPushButton>(w, "command6")->click();
    imposta(w, "text7", 1);
    u.stampanti.push_back(true);
    x<QPushButton>(w, "command4")->click();
    EXPECT_EQ(nomi_stampati(w), QStringList({"BIANCHI ANNA", "ROSSI MARIO", "VERDI LUCA"}));
}

// Choosing a group after "&Ordina per nominativo" shows the units' order
// again and prints in it; "Anche comproprietari" is off for the tenants; every
// list opens with every row selected and the first one current.
TEST_F(EticTreUnita, UnGruppoRimetteLOrdineDelleUnita) {
    ETIC w;
    auto* l1 = x<QListWidget>(w, "List1");
    auto* l2 = x<QListWidget>(w, "List2");
    x<QRadioButton>(w, "Option2")->click();
    x<QPushButton>(w, "command6")->click();
    ASSERT_TRUE(l2->isHidden());
    x<QRadioButton>(w, "Option4")->click();
    EXPECT_FALSE(l2->isHidden());
    EXPECT_FALSE(x<QCheckBox>(w, "check2")->isEnabled());
    x<QRadioButton>(w, "Option3")->click();
    EXPECT_TRUE(x<QCheckBox>(w, "check2")->isEnabled());
    for (QListWidget* l : {l1, l2}) {
        EXPECT_EQ(l->currentRow(), 0) << l->objectName().toStdString();
        EXPECT_EQ(l->selectedItems().size(), 3);
    }
    x<QPushButton>(w, "command6")->click();
    x<QRadioButton>(w, "Option3")->click();
    griglia_3x8(w);
    u.stampanti.push_back(true);
    x<QPushButton>(w, "command4")->click();
    EXPECT_EQ(nomi_stampati(w), QStringList({"VERDI LUCA", "ROSSI MARIO", "BIANCHI ANNA"}));
}

class EticFornitori : public FornitoriTest {
protected:
    EticFornitori() : FornitoriTest(dati()) { imposta_stampante_corrente(STAMPANTE_PDF); }
    static DatiFornitoriProva dati() {
        DatiFornitoriProva d;
        d.fornitori.clear();
        for (int i = 1; i <= 21; ++i)
            d.fornitori << QString("FORNITORE %1").arg(i, 2, 10, QChar('0'));
        return d;
    }
};

// Over 20,000 labels a run is refused with a message before the print
// dialog, and nothing is printed; a supplier's long fields are cut so that
// its code stays the last five characters of its row.
TEST_F(EticFornitori, OltreVentimilaEtichetteERigheTagliate) {
    Fornitore lungo;
    lungo.nominativo = QString(40, 'N');
    lungo.indirizzo = QString(45, 'I');
    lungo.citta = QString(60, 'C');
    lungo.cap = "10100";
    // Written past the registration, as an older file may hold it.
    const QString codice = registra_fornitore_prova("LUNGO");
    apri_ff();
    ASSERT_EQ(VmxPut(h_ff, codice, lungo, 0), 0);
    chiudi_ff();
    ETIC w;
    u.messaggi.clear();
    griglia_3x8(w);
    x<QRadioButton>(w, "option12")->click();
    auto* l3 = x<QListWidget>(w, "List3");
    ASSERT_EQ(l3->count(), 22);
    EXPECT_EQ(l3->selectedItems().size(), 22);
    EXPECT_EQ(x<QLabel>(w, "Label7")->text(), "  Fornitore");
    const QString riga = l3->item(21)->text(); // "NNN…" sorts after "FORNITORE …"
    EXPECT_EQ(riga.size(), 31 + 31 + 50 + 5);
    EXPECT_TRUE(riga.endsWith(codice));
    EXPECT_TRUE(riga.startsWith(QString(30, 'N') + " " + QString(30, 'I') + " "));

    imposta(w, "text7", 999); // 22 × 999 labels
    u.stampanti.push_back(true);
    x<QPushButton>(w, "command4")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_TRUE(u.messaggi[0].testo.contains("20000")) << u.messaggi[0].testo.toStdString();
    EXPECT_EQ(u.stampanti.size(), 1u); // no print dialog
    EXPECT_EQ(w.VSPrinter1().numero_pagine(), 0);

    // Deselected suppliers stay out; the long one prints its whole fields.
    for (int i = 1; i < 21; ++i)
        l3->item(i)->setSelected(false);
    imposta(w, "text7", 1);
    x<QPushButton>(w, "command4")->click();
    const auto& celle = w.VSPrinter1().pagine()[0].celle;
    ASSERT_EQ(celle.size(), 2u);
    EXPECT_EQ(celle[0].testo.section('\r', 0, 0), "FORNITORE 01");
    EXPECT_EQ(celle[1].testo,
              QString(40, 'N') + "\r" + QString(45, 'I') + "\r10100 " + QString(60, 'C') + " ");
}

} // namespace test_finestra_etic
