// The general list of names over every condominium.

#include "condominio_prova.h"
#include "elenco_nominativi.h"

class ElencoNominativi : public CondominioTest {
protected:
    ElencoNominativi() : CondominioTest(condominio_semplice(10, false)) {}
};

TEST_F(ElencoNominativi, RowsPerUnitAndRoleOverTheLatestYears) {
    // 001 "Condominio Aurora", year 01: a simple condominium.
    cond.persona("ROSSI MARIO", "00051");
    cond.persona("BIANCHI LUCA", "00052");
    cond.persona("NESSUNA UNITA", "00053");
    Unita a = unita_di_prova("Appartamento", "A", "1", "3", "00051");
    a.nuovo_proprietario = "00051"; // owner and incoming owner: two rows
    cond.scrivi_unita("01001", a);
    Unita b = unita_di_prova("Box", "A", "1", "3", "00052", "00051");
    b.comproprietari[3] = "00052";
    cond.scrivi_unita("01002", b);

    // 002 "Borgo", years 01 to 05: listed from 05 only; a supercondominium.
    const QString borgo =
        crea_condominio_prova(dati_supercondominio_prova({{"Scala Sud", 1}, {"Scala Nord", 1}}, "Borgo"));
    ASSERT_EQ(borgo, "002");
    for (int g = 1; g <= 4; ++g) {
        scegli_condominio_prova(borgo, QString("0%1").arg(g));
        apri_gestione_successiva_prova();
    }
    scegli_condominio_prova(borgo, "04");
    registra_persona_prova("ROSSI MARIO");
    registra_unita_prova("02", {riga_unita_prova("Vecchio", "A", "1", "3", "ROSSI MARIO")});
    scegli_condominio_prova(borgo, "05");
    registra_persona_prova("ROSSI MARIO");
    registra_persona_prova("ALBA RE");
    registra_unita_prova("02", {riga_unita_prova("Negozio", "A", "1", "3", "ROSSI MARIO", "ALBA RE")});

    // 003: a free slot that once held a condominium whose files remain.
    const QString libero = crea_condominio_prova(dati_condominio_prova("Fantasma", 1));
    ASSERT_EQ(libero, "003");
    scegli_condominio_prova(libero);
    registra_persona_prova("FANTASMA");
    registra_unita_prova("01", {riga_unita_prova("X", "A", "1", "3", "FANTASMA")});
    // Released as the deletion of a condominium leaves the slot (no procedure deletes one yet).
    scrivi_record(nome_file_installazione("condo"), libero, Condominio{});
    scegli_condominio_prova(cond.codice());

    EXPECT_EQ(ultima_gestione("002"), "05");
    EXPECT_EQ(ultima_gestione("009"), "");

    const auto righe = elenco_nominativi();
    QStringList testo;
    for (const auto& r : righe)
        testo << QStringList(r.begin(), r.end()).join('|');
    // Rows with equal names keep the registry's name order, then units, then roles.
    const QStringList atteso{
        "ALBA RE|Borgo|Negozio|A|1|3|Scala Nord",
        "BIANCHI LUCA|Condominio Aurora|Box|A|1|3|",
        "BIANCHI LUCA|Condominio Aurora|Box|A|1|3|",
        "ROSSI MARIO|Borgo|Negozio|A|1|3|Scala Nord",
        "ROSSI MARIO|Condominio Aurora|Appartamento|A|1|3|",
        "ROSSI MARIO|Condominio Aurora|Appartamento|A|1|3|",
        "ROSSI MARIO|Condominio Aurora|Box|A|1|3|",
    };
    EXPECT_EQ(testo.join('\n').toStdString(), atteso.join('\n').toStdString());
    // The current condominium's record is left as it was.
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
}

TEST_F(ElencoNominativi, SortedByNameNumbersAsNumbersCaseAside) {
    const char* nomi[] = {"bianchi", "10", "Alba", "9", "BIANCHI"};
    for (int i = 0; i < 5; ++i) {
        const QString codice = QString("0005%1").arg(i);
        cond.persona(nomi[i], codice);
        cond.scrivi_unita(QString("0100%1").arg(i + 1),
                          unita_di_prova(QString("U%1").arg(i), "A", "1", "3", codice));
    }
    QStringList ordine;
    for (const auto& r : elenco_nominativi())
        ordine << r[0] + "/" + r[2];
    // Equal names apart from letter case keep the name index's order.
    EXPECT_EQ(ordine.join(' ').toStdString(), "9/U3 10/U1 Alba/U2 BIANCHI/U4 bianchi/U0");
}
