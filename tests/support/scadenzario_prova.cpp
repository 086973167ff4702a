/*
 * Builds a small, fixed year of ledger entries on top of the tables layer, for tests to read or
 * extend. The constructor writes the dues first, then the payments that refer to them, then hands
 * two instalments over to a new owner, all within one atomic action. Dues and payments both end in
 * nuova_chiave, which numbers, stores and counts each entry, so keys follow the order of the
 * calls. A test that needs further entries calls scadenza and pagamento itself.
 */
#include "scadenzario_prova.h"

#include "azione.h"
#include "contatori.h"
#include "date.h"
#include "subentri.h"

ScadenzarioProva::ScadenzarioProva(const DatiScadenzarioProva& dati) : TabelleProva(dati.tabelle) {
    if (codice().isEmpty() || !dati.tabelle.condominio.unita) return;
    rossi = "00051";
    bianchi = "00052";
    verdi = persona("VERDI LUCA");
    if (!dati.scadenze) return;

    // One commit for the whole year, as the generators write theirs.
    AzioneAtomica azione;

    // The eleven dues take numbers 1 to 11 and the two payments below 12 and 13, so inserting an
    // entry shifts the keys of those after it.
    k.rata_rossi_1 = scadenza("01001", rossi, "20240131", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 300);
    k.rata_rossi_2 = scadenza("01001", rossi, "20240430", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 300);
    k.rata_rossi_3 = scadenza("01001", rossi, "20240731", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 300);
    k.rata_bianchi_1 = scadenza("01002", bianchi, "20240131", TIPO_RATA_PREVENTIVO, RUOLO_INQUILINO, 120);
    k.rata_bianchi_2 = scadenza("01002", bianchi, "20240430", TIPO_RATA_PREVENTIVO, RUOLO_INQUILINO, 120);
    k.manuale = scadenza("01003", rossi, "20240315", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 80.5, 0,
                         "Spese legali");
    k.saldo_rossi = scadenza("01001", rossi, "20240101", TIPO_SALDO_PREC_PROPRIETARIO, RUOLO_PROPRIETARIO,
                             150, 0, "Saldo precedente gestione");
    // Debts stand in dare and credits in avere; this entry and the absorbed one below pass 0 as
    // dare for that reason.
    k.credito_bianchi = scadenza("01002", bianchi, "20240101", TIPO_SALDO_PREC_INQUILINO, RUOLO_INQUILINO, 0,
                                 40, "Saldo precedente gestione");
    // The absorbed mark is added to the kind instead of replacing it: 7 becomes 17, as the header
    // lists them.
    k.assorbito = scadenza("01003", rossi, "20240101", TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO,
                           RUOLO_PROPRIETARIO, 0, 60, "Saldo precedente gestione");
    // Charged to rossi at first, despite the name: the takeover below needs instalments that still
    // belong to the leaving owner.
    k.rata_verdi_1 = scadenza("01003", rossi, "20240731", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 200);
    k.rata_verdi_2 = scadenza("01003", rossi, "20241031", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 200);
    // pagamento reads its due back by key, so the dues must be written before this point, although
    // the action is still open.
    k.pagamento_1 = pagamento(k.rata_rossi_1, 300, "20240205", false);
    k.acconto_2 = pagamento(k.rata_rossi_2, 100, "20240510", true);

    // VERDI LUCA takes 01003 over from 01/07: the instalments from then on are his.
    QString uscente;
    // uscente goes in empty and is then handed to cedi_rate as the leaving owner, so the takeover
    // has to be registered first. Both instalments fall after 01/07 and are expected to move. The
    // manual due of 15/03 on the same unit is not in the list.
    EXPECT_EQ(registra_subentro(LatoSubentro::Proprietario, "01003", verdi, "20240701", uscente),
              EsitoSubentro::Registrato);
    const auto cedute = cedi_rate(LatoSubentro::Proprietario, "01003", uscente, "20240701", verdi,
                                  {k.rata_verdi_1, k.rata_verdi_2});
    EXPECT_EQ(cedute.cedute, 2);
    EXPECT_TRUE(azione.concludi());
}

// The number comes from ultima_, not from the stored counter, so it follows on only from entries
// made through this object. The stored counter is then set to the same number, so that it agrees
// with the last key written here.
QString ScadenzarioProva::nuova_chiave(const Scadenza& s) {
    const QString chiave = chiave_progressivo("sd", ++ultima_);
    scrivi_scadenza(s, chiave);
    imposta_contatore("sd", ultima_);
    return chiave;
}

QString ScadenzarioProva::scadenza(const QString& unita, const QString& persona, const QString& data,
                                   std::int16_t tipo, std::int16_t ruolo, double dare, double avere,
                                   const QString& descrizione) {
    Scadenza s;
    s.data = data;
    s.persona = persona;
    s.unita = unita;
    s.descrizione = descrizione.isEmpty() ? "Rata " + aaaammgg_in_data(data) : descrizione;
    s.tipo = tipo;
    s.ruolo = ruolo;
    s.dare = dare;
    s.avere = avere;
    s.data_riferimento = data;
    return nuova_chiave(s);
}

QString ScadenzarioProva::pagamento(const QString& chiave_dovuta, double importo, const QString& data,
                                    bool acconto, const QString& persona) {
    // The payment copies unit, role and, unless one is given, person from the due, so it stays
    // consistent with whatever the due holds at that moment.
    Scadenza dovuta = leggi_scadenza(chiave_dovuta);
    Scadenza p;
    p.data = data;
    p.persona = persona.isEmpty() ? dovuta.persona : persona;
    p.unita = dovuta.unita;
    p.descrizione = (acconto ? "Acconto " : "Pagamento ") + dovuta.descrizione;
    p.tipo = TIPO_PAGAMENTO;
    p.ruolo = dovuta.ruolo;
    p.avere = importo;
    p.riferimento = chiave_dovuta;
    p.acconto = acconto ? 1 : 0;
    p.data_pagamento = data;
    const QString chiave = nuova_chiave(p);
    // The flag decides, not the amount: importo is never compared with the due. The advance of 100
    // on the instalment of 300 leaves that due unsettled and unchanged, while a full payment
    // rewrites the due under its old key, using no new number.
    if (!acconto) {
        dovuta.saldata = 1;
        dovuta.data_pagamento = data;
        scrivi_scadenza(dovuta, chiave_dovuta);
    }
    return chiave;
}
