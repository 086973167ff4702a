// The merge of a person into the merge fields, printing with the person
// merged, and the circular letters with their recipients window.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include "WRITE5.h"
#include "cartelle.h"
#include "contesto.h"
#include "popup.h"
#include "prova_office.h"
#include "unione.h"

namespace {

// The letter of the tests: every placeholder, and three look-alikes that are no placeholder.
void lettera(QTextDocument& d) {
    scrivi(d, "Gentile ", "[Cognome nome]");
    scrivi(d, " abitante in ", "[Indirizzo]");
    scrivi(d, " ", "[Cap]");
    scrivi(d, " ", "[Città]");
    scrivi(d, " (", "[Prov.]");
    scrivi(d, ") tel. ", "[Telefono 1]");
    scrivi(d, " cell. ", "[Telefono 2]");
    scrivi(d, " fax ", "[Fax]");
    scrivi(d, " cf ", "[Codice fiscale]");
    scrivi(d, " / ", "[Cognome nome] ");
    scrivi(d, " / ", "[cognome nome]");
    scrivi(d, " / [Cap]"); // typed, no field
}

const QStringList SEGNAPOSTI_LETTERA = {"[Cognome nome]",   "[Indirizzo]",     "[Cap]",         "[Città]",
                                        "[Prov.]",          "[Telefono 1]",    "[Telefono 2]",  "[Fax]",
                                        "[Codice fiscale]", "[Cognome nome] ", "[cognome nome]"};

TEST(Unione, ICampiSiUnisconoESiRipristinano) {
    QTextDocument d;
    lettera(d);
    const Persona p = persona_completa("ROSSI MARIO", "Via Roma 1");
    const CampiSalvati s = unisci_persona(d, p);
    EXPECT_EQ(testi_campi(d),
              (QStringList{"ROSSI MARIO", "Via Roma 1", "20100", "Milano", "MI", "02 1234", "333 5678", "",
                           "RSSMRA70A01F205X", "[Cognome nome] ", "[cognome nome]"}));
    EXPECT_TRUE(d.toPlainText().endsWith(" / [Cap]"));
    // An empty value keeps its field, and its number, until the placeholder comes back.
    EXPECT_EQ(int(campi_documento(d).size()), 11);
    ripristina_campi(d, s);
    EXPECT_EQ(testi_campi(d), SEGNAPOSTI_LETTERA);
    EXPECT_EQ(senza_campi_vuoti(d.toPlainText()).count("[Fax]"), 1);
}

TEST(Unione, ICampiOltreIlCinquecentesimoNonContano) {
    QTextDocument d;
    for (int i = 0; i < 500; ++i)
        scrivi(d, " ", "x");
    scrivi(d, " ", "[Cap]");
    EXPECT_EQ(conta_campi_unione(d), 500);
    unisci_persona(d, persona_completa("ROSSI MARIO", "Via Roma 1"));
    EXPECT_EQ(testi_campi(d).last(), "[Cap]");
}

TEST(Unione, CampiVicinoRestanoDistintiEIlTestoAccantoNonSiUnisce) {
    TestoDocumento t;
    t.inserisci_campo("[Cap]");
    t.inserisci_campo("[Città]"); // right after the first: two fields
    QTextDocument& d = *t.documento();
    EXPECT_EQ(testi_campi(d), (QStringList{"[Cap]", "[Città]"}));
    // Typed at the end of a field, or at its start, the text is plain text.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    t.dai_fuoco();
    QApplication::sendEvent(&t, &a);
    QTextCursor c(&d);
    t.imposta_cursore(c); // at the start of the first field
    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QApplication::sendEvent(&t, &b);
    EXPECT_EQ(d.toPlainText(), "b[Cap][Città]a");
    EXPECT_EQ(testi_campi(d), (QStringList{"[Cap]", "[Città]"}));
    // Typed inside a field, it is the field's text.
    c.setPosition(3);
    t.imposta_cursore(c);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&t, &x);
    EXPECT_EQ(testi_campi(d), (QStringList{"[Cxap]", "[Città]"}));
}

class Stampa : public OfficeTest {
protected:
    // Prints into a file of the test instead of the PDF printer's own one.
    void stampa_in(const QString& file, int da = 0, int a = 0, int copie = 1) {
        u.su_stampante = [=](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            if (da > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(da, a);
            }
            p.setCopyCount(copie);
            return true;
        };
    }
    static int pagine_pdf(const QString& f) {
        const QString info = info_pdf(f);
        const int i = int(info.indexOf("Pages:"));
        return i < 0 ? -1 : info.mid(i + 6).section('\n', 0, 0).trimmed().toInt();
    }
    static void scegli(VXWRITE& w, const QString& codice) {
        auto* c = w.findChild<QComboBox*>("combo2");
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).endsWith(codice)) c->setCurrentIndex(i);
    }
    QTemporaryDir dir;
};

TEST_F(Stampa, StampaConLaPersonaSceltaEPoiRipristina) {
    VXWRITE w;
    QTextDocument& d = *w.VisualWriter1()->documento();
    lettera(d);
    const QStringList prima = testi_campi(d);
    scegli(w, rossi);
    const QString f = dir.filePath("lettera.pdf");
    stampa_in(f);
    w.CSCmdBtn4_Click();
    const QString t = testo_pdf(f);
    EXPECT_TRUE(t.contains("Gentile ROSSI MARIO abitante in Via Roma 1 20100 Milano (MI)"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("fax 02 9999"));
    EXPECT_TRUE(t.contains("[Cognome nome]")); // the look-alike with a blank
    EXPECT_EQ(testi_campi(d), prima);
    EXPECT_EQ(testi_campi(w.copia_per_stampa()), prima);
    EXPECT_EQ(u.pdf(), QStringList{f});
    // Printing changes nothing to save.
    EXPECT_EQ(w.testo_variato, 1);
}

TEST_F(Stampa, UnCodiceCheNonENessunoNonUnisceNiente) {
    VXWRITE w;
    lettera(*w.VisualWriter1()->documento());
    struct CasoScelta {
        const char* testo; // the box's text
        bool stampa;
    } casi[] = {{"Nominativo", true}, {"qualcosa 99999", true}, {"", true}};
    for (const CasoScelta& c : casi) {
        SCOPED_TRACE(c.testo);
        w.findChild<QComboBox*>("combo2")->setEditText(c.testo);
        const QString f = dir.filePath(QString("nessuno%1.pdf").arg(c.testo[0] ? int(c.testo[0]) : 0));
        stampa_in(f);
        w.CSCmdBtn4_Click();
        const QString t = testo_pdf(f);
        EXPECT_TRUE(t.contains("Gentile [Cognome nome] abitante in [Indirizzo]")) << t.toStdString();
        // "Inserisce dati nei campi" does nothing either.
        w.CSCmdBtn14_Click();
        EXPECT_EQ(testi_campi(*w.VisualWriter1()->documento()), SEGNAPOSTI_LETTERA);
    }
    EXPECT_TRUE(u.testi().filter("risulta").isEmpty());
}

TEST_F(Stampa, LePagineScelteEOgniCopiaSulSuoFoglio) {
    VXWRITE w;
    riempi_pagine(*w.VisualWriter1()->documento(), 5);
    ASSERT_EQ(w.VisualWriter1()->numero_pagine(), 5);
    struct CasoPagine {
        int da, a, copie, pagine;
        QStringList prime; // the first line of each page printed
    } casi[] = {{2, 3, 1, 2, {"Pagina 2", "Pagina 3"}},
                {0, 0, 1, 5, {"Pagina 1", "Pagina 2", "Pagina 3", "Pagina 4", "Pagina 5"}},
                {4, 5, 2, 4, {"Pagina 4", "Pagina 5", "Pagina 4", "Pagina 5"}}};
    int n = 0;
    for (const CasoPagine& c : casi) {
        SCOPED_TRACE(c.da * 100 + c.copie);
        const QString f = dir.filePath(QString("pagine%1.pdf").arg(n++));
        stampa_in(f, c.da, c.a, c.copie);
        w.CSCmdBtn4_Click();
        ASSERT_EQ(pagine_pdf(f), c.pagine);
        for (int i = 0; i < c.pagine; ++i)
            EXPECT_EQ(testo_pdf(f, i + 1).trimmed(), c.prime[i]);
    }
    // A cancelled printer dialog prints nothing.
    u.su_stampante = [](QPrinter&) { return false; };
    u.aperti_esterni.clear();
    w.CSCmdBtn4_Click();
    EXPECT_TRUE(u.pdf().isEmpty());
}

// The PDF printer's file is made once the dialog is confirmed: the dialog
// meets no file of that name (it would ask whether to replace it), and a
// cancel leaves none behind in Temp.
TEST_F(Stampa, IlFileDellaStampantePdfNasceDopoIlDialogo) {
    VXWRITE w;
    lettera(*w.VisualWriter1()->documento());
    const QStringList prima = QDir(cartella_temp()).entryList(QDir::Files);
    QString proposto;
    bool esisteva = true;
    u.su_stampante = [&](QPrinter& p) {
        proposto = p.outputFileName();
        esisteva = QFileInfo::exists(proposto);
        return false;
    };
    w.CSCmdBtn4_Click();
    EXPECT_TRUE(proposto.startsWith(cartella_temp() + "Stampa_")) << proposto.toStdString();
    EXPECT_FALSE(esisteva);
    EXPECT_EQ(QDir(cartella_temp()).entryList(QDir::Files), prima);
    EXPECT_TRUE(u.testi().isEmpty());
    // Confirmed as proposed: the print goes into a new file of Temp.
    u.su_stampante = [&](QPrinter& p) {
        esisteva = QFileInfo::exists(p.outputFileName());
        return true;
    };
    w.CSCmdBtn4_Click();
    EXPECT_FALSE(esisteva);
    ASSERT_EQ(u.pdf().size(), 1);
    EXPECT_TRUE(u.pdf()[0].startsWith(cartella_temp() + "Stampa_"));
    EXPECT_TRUE(testo_pdf(u.pdf()[0]).contains("Gentile [Cognome nome]"));
}

TEST_F(Stampa, InserisceDatiNeiCampiPerSempre) {
    VXWRITE w;
    QTextDocument& d = *w.VisualWriter1()->documento();
    lettera(d);
    scegli(w, rossi);
    w.CSCmdBtn14_Click();
    EXPECT_EQ(testi_campi(d).mid(0, 3), (QStringList{"ROSSI MARIO", "Via Roma 1", "20100"}));
    // Another person changes nothing: no placeholder is left.
    scegli(w, bianchi);
    w.CSCmdBtn14_Click();
    EXPECT_EQ(testi_campi(d).first(), "ROSSI MARIO");
    // One step of undo takes the merge back.
    w.VisualWriter1()->annulla();
    EXPECT_EQ(testi_campi(d), SEGNAPOSTI_LETTERA);
}

TEST_F(Stampa, LaCircolarePerOgniDestinatario) {
    VXWRITE w;
    QTextDocument& d = *w.VisualWriter1()->documento();
    lettera(d);
    w.inizia_circolari();
    // Each letter merges over the one before: the empty fax field takes a value again.
    for (const QString& codice : {rossi, QString("09999"), bianchi, rossi, QString()}) {
        w.Label1()->setText(codice);
        w.Circolare();
    }
    w.fine_circolari();
    // The person gone meanwhile is left out, with the message.
    EXPECT_EQ(u.testi(), (QStringList{"Il nominativo non risulta più registrato",
                                      "Il documento è stato scritto nel file " + u.pdf().value(0)}));
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_EQ(u.messaggi[0].titolo, "Errore");
    ASSERT_EQ(u.pdf().size(), 1);
    const QString f = u.pdf()[0];
    EXPECT_EQ(pagine_pdf(f), 4);
    EXPECT_TRUE(testo_pdf(f, 1).contains("Gentile ROSSI MARIO"));
    EXPECT_TRUE(testo_pdf(f, 1).contains("fax 02 9999 cf"));
    EXPECT_TRUE(testo_pdf(f, 2).contains("Gentile BIANCHI ANNA"));
    // No fax: the field prints empty.
    EXPECT_TRUE(testo_pdf(f, 2).contains(QRegularExpression("fax +cf"))) << testo_pdf(f, 2).toStdString();
    EXPECT_FALSE(testo_pdf(f, 2).contains("[Fax]"));
    EXPECT_TRUE(testo_pdf(f, 3).contains("Gentile ROSSI MARIO"));
    EXPECT_TRUE(testo_pdf(f, 3).contains("fax 02 9999 cf"));
    EXPECT_TRUE(testo_pdf(f, 4).contains("Gentile [Cognome nome]")); // an empty label: unmerged
    EXPECT_TRUE(testo_pdf(f, 4).contains("[Fax]"));
    EXPECT_EQ(testi_campi(d), SEGNAPOSTI_LETTERA);
    EXPECT_EQ(testi_campi(w.copia_per_stampa()), SEGNAPOSTI_LETTERA);
    EXPECT_EQ(w.Label1()->text(), "");
}

TEST_F(Stampa, ICampiTornanoAncheQuandoLaStampaFallisce) {
    VXWRITE w;
    lettera(*w.VisualWriter1()->documento());
    // A PDF that cannot be written: a file where the Temp folder should be.
    w.Label1()->setText(rossi);
    QDir(cartella_temp()).removeRecursively();
    QFile blocco(cartella_dati + "Temp");
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
    blocco.close();
    w.inizia_circolari();
    w.Circolare();
    w.fine_circolari();
    // What stands at the folder's name is named, then the print not made.
    ASSERT_EQ(u.testi().size(), 2) << u.testi().join('|').toStdString();
    EXPECT_TRUE(
        u.testi()[0].startsWith("File non usato" + QString(QChar(13)) + "File: " + cartella_dati + "Temp"))
        << u.testi()[0].toStdString();
    EXPECT_TRUE(u.testi()[1].startsWith("Impossibile stampare il documento")) << u.testi()[1].toStdString();
    EXPECT_EQ(testi_campi(w.copia_per_stampa()), SEGNAPOSTI_LETTERA);
    QFile::remove(cartella_dati + "Temp");
}

class Selezione : public Stampa {
protected:
    Selezione() {
        verdi = cond.persona(persona_completa("VERDI LUCA", "Via Verdi 3"));
        cond.scrivi_unita("01001", unita_di_prova("Appartamento 1", "A", "1", "1", verdi, rossi));
        cond.scrivi_unita("01002", unita_di_prova("Appartamento 2", "A", "2", "2", bianchi));
        cond.scrivi_unita("01003", unita_di_prova("Appartamento 3", "A", "3", "3", verdi));
        scrivi(*w.VisualWriter1()->documento(), "Gentile ", "[Cognome nome]");
    }
    template <class T> T* c(QWidget* f, const char* nome) {
        T* x = f->findChild<T*>(nome);
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }
    // The names the letters were printed for, in order.
    QStringList stampate() const {
        QStringList n;
        if (u.pdf().isEmpty()) return n;
        const QString t = testo_pdf(u.pdf().last());
        for (const QString& r : t.split('\n'))
            if (r.trimmed().startsWith("Gentile ")) n << r.trimmed().mid(8);
        return n;
    }
    QString verdi;
    VXWRITE w;
};

TEST_F(Selezione, LaListaInVistaDecideOrdineEScelta) {
    WRITE5 s(&w);
    EXPECT_EQ(s.windowTitle(), "Selezione");
    // Centred across, one eighth of the free height from the top.
    s.show();
    QApplication::processEvents();
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect f = s.frameGeometry();
    EXPECT_EQ(f.x(), schermo.x() + (schermo.width() - f.width()) / 2);
    EXPECT_EQ(f.y(), schermo.y() + std::max(0, (schermo.height() - f.height()) / 8));
    s.hide();
    auto* l1 = c<QListWidget>(&s, "List1");
    auto* l2 = c<QListWidget>(&s, "List2");
    EXPECT_TRUE(c<QRadioButton>(&s, "Option3")->isChecked());
    EXPECT_FALSE(c<QCheckBox>(&s, "Check1")->isChecked());
    ASSERT_EQ(l2->count(), 4); // by unit: VERDI, ROSSI, BIANCHI, VERDI
    EXPECT_EQ(l2->item(1)->text().left(11), "ROSSI MARIO");
    EXPECT_EQ(l1->item(0)->text().left(12), "BIANCHI ANNA");
    EXPECT_EQ(l2->selectedItems().size(), 4);
    // By name, with its own selection: ROSSI deselected there only.
    c<QPushButton>(&s, "Command3")->click();
    EXPECT_TRUE(l2->isHidden());
    l1->item(1)->setSelected(false);
    c<QPushButton>(&s, "command1")->click();
    EXPECT_EQ(stampate(), (QStringList{"BIANCHI ANNA", "VERDI LUCA", "VERDI LUCA"}));
    EXPECT_EQ(s.result(), QDialog::Accepted);
}

TEST_F(Selezione, IGruppiEIDoppi) {
    WRITE5 s(&w);
    auto* l2 = c<QListWidget>(&s, "List2");
    auto* check = c<QCheckBox>(&s, "Check1");
    c<QPushButton>(&s, "Command3")->click();
    c<QRadioButton>(&s, "Option2")->click();
    EXPECT_FALSE(l2->isHidden()); // a group chosen shows the unit list again
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(l2->count(), 3); // ROSSI, BIANCHI, VERDI
    c<QRadioButton>(&s, "Option1")->click();
    EXPECT_TRUE(check->isEnabled());
    c<QPushButton>(&s, "command4")->click();
    EXPECT_EQ(l2->selectedItems().size(), 2); // the second VERDI deselected
    EXPECT_FALSE(l2->item(2)->isSelected());
    c<QPushButton>(&s, "command1")->click();
    EXPECT_EQ(stampate(), (QStringList{"VERDI LUCA", "BIANCHI ANNA"}));
}

// Nothing chosen: nothing printed, and no file left in Temp for it.
TEST_F(Selezione, NessunaSceltaNonStampaNiente) {
    WRITE5 s(&w);
    const QStringList prima = QDir(cartella_temp()).entryList(QDir::Files);
    c<QListWidget>(&s, "List2")->clearSelection();
    c<QPushButton>(&s, "command1")->click();
    EXPECT_TRUE(u.pdf().isEmpty());
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(QDir(cartella_temp()).entryList(QDir::Files), prima);
}

TEST_F(Selezione, InviaADalMenuDelDocumento) {
    // "Invia a" shows the recipients window modally from the word processor's menu.
    u.su_modale = [](QDialog& d) {
        d.findChild<QPushButton*>("Command2")->click();
        return int(QDialog::Rejected);
    };
    ASSERT_EQ(documento_popup(), &w);
    documento_popup()->invia_a();
    EXPECT_EQ(u.modali, QStringList{"WRITE5"});
}

} // namespace
