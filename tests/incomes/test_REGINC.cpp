#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

} // namespace test_REGINC_cpp
