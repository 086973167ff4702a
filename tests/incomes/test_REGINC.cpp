#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "REGINC.h"
#include "record_prova.h"
#include "scadenzario_prova.h"

namespace test_REGINC_cpp {

class FinestraREGINC : public ScadenzarioTest {
protected:
    template <class T> T* c(const char* nome) { return w.findChild<T*>(nome); }
    REGINC w;
};

// A reference looked up and paid from the window; the window is ready for the next.
TEST_F(FinestraREGINC, CercaERegistra) {
    const QString k = cond.k.rata_bianchi_1;
    c<QLineEdit>("text2")->setText(QString::number(k.toInt()));
    c<QLineEdit>("text1")->setText("20/08/2024");
    w.cerca();
    EXPECT_EQ(c<QLabel>("Label3")->text(), "BIANCHI ANNA");
    EXPECT_EQ(c<QLabel>("Label12")->text(), "120,00");
    c<QPushButton>("command1")->click();
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(record_di<Scadenza>(nome_file_gestione("sd"), k).saldata, 1);
    EXPECT_EQ(c<QLineEdit>("text2")->text(), "0");
    EXPECT_EQ(c<QLabel>("Label3")->text(), "");
    EXPECT_EQ(c<QLineEdit>("text1")->text(), "20/08/2024");
}

// A typed account that is not listed is refused; nothing is written.
TEST_F(FinestraREGINC, ContoNonInElenco) {
    const auto mc = chiavi_record(nome_file_gestione("mc"));
    c<QLineEdit>("text2")->setText(QString::number(cond.k.rata_bianchi_1.toInt()));
    w.cerca();
    c<QComboBox>("Combo4")->setEditText("Banca inventata");
    c<QPushButton>("command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Il conto corrente non risulta registrato"});
    EXPECT_EQ(chiavi_record(nome_file_gestione("mc")), mc);
}

// "&Registra" with a reference that names no entry to pay says so and writes
// nothing; one paid already says that.
TEST_F(FinestraREGINC, RiferimentoDaNonIncassare) {
    struct Caso {
        const char* nome;
        QString chiave;
        QString messaggio;
    } casi[] = {
        {"sconosciuto", "12345678", "La scadenza con riferimento 12345678 non è stata trovata"},
        {"credito", cond.k.credito_bianchi,
         "La scadenza con riferimento " + QString::number(cond.k.credito_bianchi.toInt()) +
             " non è stata trovata"},
        {"già pagata", cond.k.rata_rossi_1, "La scadenza risulta già pagata"},
    };
    const QStringList file = {"sd", "mc", "mca", "cas"};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        std::map<QString, QStringList> prima;
        for (const QString& f : file)
            prima[f] = chiavi_record(nome_file_gestione(f));
        const bool esiste = esiste_record(nome_file_gestione("sd"), caso.chiave);
        const Scadenza dovuta =
            esiste ? record_di<Scadenza>(nome_file_gestione("sd"), caso.chiave) : Scadenza{};
        c<QLineEdit>("text2")->setText(QString::number(caso.chiave.toInt()));
        w.cerca();
        u.messaggi.clear();
        c<QPushButton>("command1")->click();
        EXPECT_EQ(u.testi(), QStringList{caso.messaggio});
        for (const QString& f : file)
            EXPECT_EQ(chiavi_record(nome_file_gestione(f)), prima[f]) << f.toStdString();
        if (esiste) EXPECT_EQ(record_di<Scadenza>(nome_file_gestione("sd"), caso.chiave), dovuta);
    }
}

// Leaving a reference already paid for "&Annulla" looks nothing up: the
// window closes at the first click. Leaving it for another field tells once.
TEST_F(FinestraREGINC, AnnullaChiudeSenzaRipetereLaRicerca) {
    w.show();
    QApplication::setActiveWindow(&w);
    auto* riferimento = c<QLineEdit>("text2");
    riferimento->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(riferimento, QString::number(cond.k.rata_rossi_1.toInt()));
    c<QWidget>("text1")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(u.testi(), QStringList{"La scadenza risulta già pagata"});
    EXPECT_TRUE(riferimento->hasFocus());
    u.messaggi.clear();
    QTest::mouseClick(c<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
    EXPECT_FALSE(w.isVisible());
}

} // namespace test_REGINC_cpp
