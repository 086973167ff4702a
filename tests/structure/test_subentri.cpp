/*
 * Exercises the passage of a unit from one owner or tenant to another: the takeover is recorded or
 * cancelled on the unit record, the outgoing person's open instalments are listed, and the chosen
 * ones are handed over. Tests write instalments through the fixture, keep the returned keys, and
 * compare them with what is offered and what is transferred. Outcomes are judged mostly by reading
 * the records back, so a call that reports success without writing would still fail. The listing
 * comes before the transfer, and the transfer checks the instalments again.
 */
#include <gtest/gtest.h>

#include "condominio_prova.h"
#include "contesto.h"
#include "subentri.h"

namespace {
// Built as a local object inside a test, so each test using it starts from its own building of two
// units. People are registered before the units, because the unit rows refer to them by name. Unit
// 1 has both an owner and a tenant, which lets both sides of a takeover be tried on it; unit 2 has
// just the owner.
struct SubentroProva : CondominioProva {
    SubentroProva() : CondominioProva(condominio_semplice(2, false)) {
        rossi = persona("ROSSI MARIO");
        verdi = persona("VERDI LUCA");
        bianchi = persona("BIANCHI ANNA");
        unita("01", {riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO", "BIANCHI ANNA"),
                     riga_unita_prova("APP", "A", "1", "2", "ROSSI MARIO")});
    }
    QString rossi, verdi, bianchi;
};

// Keeps the order of the offer, so comparing the result with a list checks the sorting as well as
// the selection.
QStringList chiavi(const std::vector<RataOfferta>& rate) {
    QStringList k;
    for (const auto& r : rate)
        k << r.chiave;
    return k;
}
} // namespace

TEST(Subentri, RegistraECancellaICampiDellUnita) {
    SubentroProva c;
    // Full copy taken before any takeover, compared with the whole record at the end to show that
    // nothing else moved.
    Unita prima = c.leggi_unita("01001");
    QString uscente;
    ASSERT_EQ(registra_subentro(LatoSubentro::Proprietario, "01001", c.verdi, "20240315", uscente),
              EsitoSubentro::Registrato);
    EXPECT_EQ(uscente, c.rossi);
    Unita u = c.leggi_unita("01001");
    EXPECT_EQ(u.subentro_proprietario, 1);
    EXPECT_EQ(u.data_subentro_proprietario, "20240315");
    EXPECT_EQ(u.nuovo_proprietario, c.verdi);
    EXPECT_EQ(u.proprietario, c.rossi); // never changed by a takeover
    EXPECT_EQ(u.subentro_inquilino, 0);

    // ROSSI is the outgoing owner and here becomes the incoming tenant: the two sides use separate
    // fields, so recording one must leave the other as it was.
    ASSERT_EQ(registra_subentro(LatoSubentro::Inquilino, "01001", c.rossi, "20240401", uscente),
              EsitoSubentro::Registrato);
    EXPECT_EQ(uscente, c.bianchi);
    u = c.leggi_unita("01001");
    EXPECT_EQ(u.nuovo_inquilino, c.rossi);
    EXPECT_EQ(u.nuovo_proprietario, c.verdi);

    // Cancelling clears the flag, the date and the incoming code of the given side; the tenant's
    // takeover has to survive it.
    ASSERT_TRUE(cancella_subentro(LatoSubentro::Proprietario, "01001"));
    u = c.leggi_unita("01001");
    EXPECT_EQ(u.subentro_proprietario, 0);
    EXPECT_EQ(u.data_subentro_proprietario, "");
    EXPECT_EQ(u.nuovo_proprietario, "");
    EXPECT_EQ(u.subentro_inquilino, 1);
    // The tenant's takeover is undone by hand, so the comparison below can differ only through
    // what the owner's cancellation left behind.
    u.subentro_inquilino = prima.subentro_inquilino;
    u.data_subentro_inquilino = prima.data_subentro_inquilino;
    u.nuovo_inquilino = prima.nuovo_inquilino;
    EXPECT_EQ(u, prima);
}

TEST(Subentri, UnitaIlleggibileNessunUscente) {
    SubentroProva c;
    // Starts with a value so that the test can tell a cleared result from one never assigned.
    QString uscente = "x";
    EXPECT_EQ(registra_subentro(LatoSubentro::Proprietario, "01009", c.verdi, "20240315", uscente),
              EsitoSubentro::NonScritto);
    EXPECT_EQ(uscente, "");
    EXPECT_FALSE(c.esiste_unita("01009"));
    EXPECT_TRUE(rate_da_cedere(LatoSubentro::Proprietario, "01009", uscente, "20240315").empty());
}

TEST(Subentri, RateOfferteDalGiornoDelSubentro) {
    SubentroProva c;
    // Dated on the day of the takeover itself, which counts as the newcomer's: 15 March is
    // offered, 14 March is not.
    const QString dal_giorno =
        c.scrivi_scadenza("01001", c.rossi, "20240315", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    c.scrivi_scadenza("01001", c.rossi, "20240314", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    // From here to the tenant's instalment, each record misses the offer for a reason of its own:
    // the trailing arguments, the type, the unit, or the person and role.
    c.scrivi_scadenza("01001", c.rossi, "20240601", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100, 0, 1);
    c.scrivi_scadenza("01001", c.rossi, "20240601", TIPO_RATA_STRAORDINARIO, RUOLO_PROPRIETARIO, 100);
    c.scrivi_scadenza("01001", c.rossi, "20240601", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 100);
    c.scrivi_scadenza("01002", c.rossi, "20240601", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    c.scrivi_scadenza("01001", c.bianchi, "20240601", TIPO_RATA_PREVENTIVO, RUOLO_INQUILINO, 100);
    const QString dopo =
        c.scrivi_scadenza("01001", c.rossi, "20240901", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 250.5);
    // Written after the September one but dated July, so the expected order follows the dates and
    // not the keys. Its zero amount does not exclude it from the offer.
    const QString prima_di_dopo =
        c.scrivi_scadenza("01001", c.rossi, "20240701", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 0);

    auto rate = rate_da_cedere(LatoSubentro::Proprietario, "01001", c.rossi, "20240315");
    EXPECT_EQ(chiavi(rate), QStringList({dal_giorno, prima_di_dopo, dopo}));
    flag_euro = VALUTA_EURO;
    // The amount fills 12 characters, right-aligned: six blanks and "250,50". A zero amount leaves
    // the 12 characters blank.
    EXPECT_EQ(riga_rata(rate[2]), "01/09/2024" + QString("      250,50") + "     " + dopo);
    flag_euro = VALUTA_LIRE;
    EXPECT_EQ(riga_rata(rate[1]), "01/07/2024" + QString(12, ' ') + "     " + prima_di_dopo);

    auto inq = rate_da_cedere(LatoSubentro::Inquilino, "01001", c.bianchi, "20240315");
    EXPECT_EQ(inq.size(), 1u);
}

TEST(Subentri, CessioneDelleRateSceltePerIlNuovo) {
    SubentroProva c;
    const QString a =
        c.scrivi_scadenza("01001", c.rossi, "20240401", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    const QString b =
        c.scrivi_scadenza("01001", c.rossi, "20240501", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    const Scadenza prima = c.leggi_scadenza(a);
    // Both instalments qualify, but just the first is passed: those not chosen stay with the
    // outgoing person.
    auto esito = cedi_rate(LatoSubentro::Proprietario, "01001", c.rossi, "20240315", c.verdi, {a});
    ASSERT_TRUE(esito.registrato);
    EXPECT_EQ(esito.cedute, 1);
    EXPECT_TRUE(esito.cambiate.isEmpty());
    Scadenza s = c.leggi_scadenza(a);
    EXPECT_EQ(s.persona, c.verdi);
    // This field joins person and due date, so it has to be rewritten together with the person or
    // the two would disagree.
    EXPECT_EQ(s.persona_data, c.verdi + "20240401");
    EXPECT_EQ(s.ruolo, RUOLO_NUOVO_PROPRIETARIO);
    s.persona = prima.persona;
    s.persona_data = prima.persona_data;
    s.ruolo = prima.ruolo;
    EXPECT_EQ(s, prima); // nothing else changes
    EXPECT_EQ(c.leggi_scadenza(b).persona, c.rossi);
    // handed over once, never offered again
    EXPECT_EQ(chiavi(rate_da_cedere(LatoSubentro::Proprietario, "01001", c.rossi, "20240315")),
              QStringList{b});
}

TEST(Subentri, RateCambiateNelFrattempoRestano) {
    SubentroProva c;
    const QString a =
        c.scrivi_scadenza("01001", c.rossi, "20240401", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    const QString b =
        c.scrivi_scadenza("01001", c.rossi, "20240501", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    ASSERT_EQ(rate_da_cedere(LatoSubentro::Proprietario, "01001", c.rossi, "20240315").size(), 2u);
    // settled meanwhile at another workstation
    Scadenza pagata = c.leggi_scadenza(b);
    // Written straight to the file after the offer was read, so the list the user chose from is
    // now out of date.
    pagata.saldata = 1;
    apri_sd();
    ASSERT_EQ(VmxPut(h_sd, b, pagata, 0), 0);
    chiudi_sd();
    auto esito =
        cedi_rate(LatoSubentro::Proprietario, "01001", c.rossi, "20240315", c.verdi, {a, b, "00000099"});
    // Stale keys do not stop the transfer. Of the three requested, the first moves, the second is
    // now settled and the third has no record; the last two come back in the order they were
    // passed.
    ASSERT_TRUE(esito.registrato);
    EXPECT_EQ(esito.cedute, 1);
    EXPECT_EQ(esito.cambiate, QStringList({b, "00000099"}));
    EXPECT_EQ(c.leggi_scadenza(b).persona, c.rossi);
    EXPECT_EQ(c.leggi_scadenza(a).persona, c.verdi);
}

TEST(Subentri, CessioneTuttaONiente) {
    SubentroProva c;
    const QString a =
        c.scrivi_scadenza("01001", c.bianchi, "20240401", TIPO_RATA_PREVENTIVO, RUOLO_INQUILINO, 100);
    const QString b =
        c.scrivi_scadenza("01001", c.bianchi, "20240501", TIPO_RATA_PREVENTIVO, RUOLO_INQUILINO, 100);
    // Makes the second write fail, once the transfer has already written something. The first
    // instalment must then return to the old tenant and role.
    vmx::VmxGuastoScrittura(2, vmx::VMX_DISCO_PIENO);
    auto esito = cedi_rate(LatoSubentro::Inquilino, "01001", c.bianchi, "20240315", c.verdi, {a, b});
    // The fault is switched off before the records are read back, so that it cannot reach later
    // operations.
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_FALSE(esito.registrato);
    EXPECT_EQ(esito.cedute, 0);
    EXPECT_EQ(c.leggi_scadenza(a).persona, c.bianchi);
    EXPECT_EQ(c.leggi_scadenza(a).ruolo, RUOLO_INQUILINO);
    EXPECT_FALSE(c.utente.messaggi.empty());
}
