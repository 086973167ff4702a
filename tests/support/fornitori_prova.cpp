/*
 * Thin wrappers turn a refused registration into a test failure and hand back the code or key, and
 * the fixture's constructor uses them to add its suppliers on top of the treasury layer.
 */
#include "fornitori_prova.h"

#include "fornitori.h"
#include "scadenze_fornitori.h"

QString registra_fornitore_prova(const Fornitore& dati) {
    // EXPECT does not stop the test, so after a refusal the caller still gets this string.
    QString codice;
    EXPECT_EQ(registra_fornitore(dati, &codice), EsitoFornitore::Fatto) << dati.nominativo.toStdString();
    return codice;
}

QString registra_fornitore_prova(const QString& nome) {
    Fornitore f;
    f.nominativo = nome;
    return registra_fornitore_prova(f);
}

QString scadenza_fornitore_prova(const QString& fornitore, double importo, const QString& data,
                                 const QString& descrizione) {
    QString chiave;
    EXPECT_EQ(registra_scadenza_fornitore(fornitore, {data, descrizione, importo}, &chiave),
              EsitoScadenza::Fatto)
        << descrizione.toStdString();
    return chiave;
}

FornitoriProva::FornitoriProva(const DatiFornitoriProva& dati) : TesoreriaProva(dati.tesoreria) {
    // Without a condominium code codici_fornitori stays empty.
    if (codice().isEmpty()) return;
    for (const QString& n : dati.fornitori)
        codici_fornitori << registra_fornitore_prova(n);
}
