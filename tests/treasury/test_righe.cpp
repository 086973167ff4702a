// The fixed-width lines of the treasury's lists and prints.

#include <gtest/gtest.h>

#include "contesto.h"
#include "righe_tesoreria.h"

namespace {
Valuta eur(double v) {
    return Valuta::da_double(v);
}

class ValutaDiRighe {
public:
    explicit ValutaDiRighe(std::int16_t f) : prima_(flag_euro) { flag_euro = f; }
    ~ValutaDiRighe() { flag_euro = prima_; }

private:
    std::int16_t prima_;
};

// The text that ends at 1-based column `fine` after the last blank before it.
std::string fino_a(const QString& riga, int fine) {
    const QString parte = riga.left(fine);
    if (parte.endsWith(' ')) return {};
    return parte.mid(parte.lastIndexOf(' ') + 1).toStdString();
}
} // namespace

TEST(RigheTesoreria, OgniImportoFinisceNellaSuaColonnaAncheSeNonCi) {
    struct CasoRiga {
        std::int16_t valuta;
        double dare, avere, saldo;
        const char* testo_dare; // "" for a blank field
        const char* testo_avere;
        const char* testo_saldo;
    } casi[] = {
        {VALUTA_LIRE, 100000, 0, 0, "100.000", "", ""},
        {VALUTA_EURO, 0, 1234.5, -1234.5, "", "1.234,50", "-1.234,50"},
        // A zero balance is left blank on paper also in euro.
        {VALUTA_EURO, 10, 10, 0, "10,00", "10,00", ""},
        // Longer than their 12- and 14-character fields: whole, still ending in the column.
        {VALUTA_EURO, 12345678.9, 0, 112345678.9, "12.345.678,90", "", "112.345.678,90"},
        {VALUTA_LIRE, 123456789012, 0, 0, "123.456.789.012", "", ""},
    };
    for (const auto& c : casi) {
        ValutaDiRighe v(c.valuta);
        const QString scelta = riga_scelta("20240315", "Versamento", eur(c.dare), eur(c.avere), "00000042");
        SCOPED_TRACE(scelta.toStdString());
        EXPECT_TRUE(scelta.startsWith("15/03/2024 Versamento "));
        EXPECT_EQ(fino_a(scelta, 64), c.testo_dare);
        EXPECT_EQ(fino_a(scelta, 76), c.testo_avere);
        EXPECT_EQ(scelta.right(16).toStdString(), "        00000042");
        EXPECT_EQ(chiave_della_riga(scelta), "00000042");

        const QString stampa = riga_stampa("20240315", "Versamento", eur(c.dare), eur(c.avere), eur(c.saldo));
        SCOPED_TRACE(stampa.toStdString());
        EXPECT_EQ(fino_a(stampa, 66), c.testo_dare);
        EXPECT_EQ(fino_a(stampa, 80), c.testo_avere);
        EXPECT_EQ(fino_a(stampa, 94), c.testo_saldo);
        EXPECT_GE(stampa.size(), 94);
    }
}

TEST(RigheTesoreria, LarghezzeEDescrizioni) {
    ValutaDiRighe lire(VALUTA_LIRE);
    // 76 characters before the blanks, 92 in all.
    EXPECT_EQ(riga_movimento("20240315", "x", eur(1), eur(0)).size(), 76);
    EXPECT_EQ(riga_scelta("20240315", "x", eur(1), eur(0), "00000001").size(), 92);
    EXPECT_EQ(riga_stampa("20240315", "x", eur(1), eur(2), eur(-1)).size(), 94);
    // A description longer than 41 characters is cut; the key stays last.
    const QString lunga = "Rimborso spese anticipate dall'amministratore";
    const QString scelta = riga_scelta("20240315", lunga, eur(10), eur(0), "00000007");
    EXPECT_EQ(scelta.mid(11, 41), lunga.left(41));
    EXPECT_EQ(scelta.size(), 92);
    EXPECT_EQ(chiave_della_riga(scelta), "00000007");
    // A 40-character description leaves exactly one blank before the "Dare" field.
    const QString quaranta(40, 'd');
    EXPECT_EQ(riga_stampa("20240315", quaranta, eur(0), eur(0), eur(0)).mid(11, 42), quaranta + "  ");
    // "Dare", "Avere" and "Saldo" end over the last character of their fields.
    EXPECT_EQ(intestazione_colonne_stampa.size(), 94);
    EXPECT_EQ(intestazione_colonne_stampa.indexOf("Dare") + 4, 66);
    EXPECT_EQ(intestazione_colonne_stampa.indexOf("Avere") + 5, 80);
    EXPECT_EQ(intestazione_colonne_stampa.indexOf("Saldo") + 5, 94);
}
