// The general list of names over every condominium.

#include "elenco_nominativi.h"
#include "persone_prova.h"

class ElencoNominativi : public PersoneProva {};

TEST_F(ElencoNominativi, RowsPerUnitAndRoleOverTheLatestYears) {
    // 001 "Condominio Aurora", year 01: a simple condominium.
    aggiungi_persona("00051", "ROSSI MARIO");
    aggiungi_persona("00052", "BIANCHI LUCA");
    aggiungi_persona("00053", "NESSUNA UNITA");
    Unita a = unita("Appartamento", "00051");
    a.nuovo_proprietario = "00051"; // owner and incoming owner: two rows
    aggiungi_unita("01001", a);
    Unita b = unita("Box", "00052", "00051");
    b.comproprietari[3] = "00052";
    aggiungi_unita("01002", b);

    // 002 "Borgo", years 01 to 05: listed from 05 only; a supercondominium.
    Condominio borgo = condominio_semplice("Borgo", 0);
    borgo.supercondominio = 1;
    borgo.numero_edifici = 2;
    borgo.nomi_edifici[2] = "Scala Nord";
    borgo.unita_per_edificio[1] = 1;
    borgo.unita_per_edificio[2] = 1;
    scrivi_condominio("002", borgo);
    for (int g = 1; g <= 5; ++g)
        crea_gestione("002", QString("0%1").arg(g));
    aggiungi_persona("00051", "ROSSI MARIO", nome_file("002", "04", "pp"));
    aggiungi_unita("02001", unita("Vecchio", "00051"), nome_file("002", "04", "edi"));
    aggiungi_persona("00070", "ROSSI MARIO", nome_file("002", "05", "pp"));
    aggiungi_persona("00071", "ALBA RE", nome_file("002", "05", "pp"));
    aggiungi_unita("02001", unita("Negozio", "00070", "00071"), nome_file("002", "05", "edi"));

    // 003: a free slot that once held a condominium whose files remain.
    Condominio libero;
    scrivi_condominio("003", libero);
    crea_gestione("003", "01");
    aggiungi_persona("00051", "FANTASMA", nome_file("003", "01", "pp"));
    aggiungi_unita("01001", unita("X", "00051"), nome_file("003", "01", "edi"));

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
        aggiungi_persona(codice, nomi[i]);
        aggiungi_unita(QString("0100%1").arg(i + 1), unita(QString("U%1").arg(i), codice));
    }
    QStringList ordine;
    for (const auto& r : elenco_nominativi())
        ordine << r[0] + "/" + r[2];
    // Equal names apart from letter case keep the name index's order.
    EXPECT_EQ(ordine.join(' ').toStdString(), "9/U3 10/U1 Alba/U2 BIANCHI/U4 bianchi/U0");
}
