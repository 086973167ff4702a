/*
 * Builds treasury data for tests through the program's own procedures and measures whether stored
 * balances agree with stored movements. The TesoreriaProva constructor runs the helpers in a fixed
 * order on the current year: currency, cash carried in, accounts, then funds. A refused helper
 * call is recorded as a test failure without stopping the test. scarti_dei_saldi only reads the
 * files, so its result can be taken before and after an operation and compared.
 */
#include "tesoreria_prova.h"

#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "conti.h"
#include "contatori.h"
#include "fondi.h"
#include "libro_cassa.h"
#include "record_prova.h"

QString registra_conto_prova(const QString& nome, double saldo_precedente) {
    ContoCorrente c;
    c.descrizione = nome;
    c.saldo_precedente = saldo_precedente;
    QString codice;
    // ASSERT needs a function returning void, so a refusal is only recorded here and the code is
    // returned in either case.
    EXPECT_EQ(registra_conto(c, &codice), EsitoTesoreria::Fatto) << nome.toStdString();
    return codice;
}

void registra_fondo_prova(const QString& nome, double saldo_precedente) {
    EXPECT_EQ(registra_nuovo_fondo(nome, saldo_precedente), EsitoTesoreria::Fatto) << nome.toStdString();
}

std::map<QString, Valuta> scarti_dei_saldi() {
    // Each side becomes a Valuta before the subtraction, so the arithmetic is done on money values
    // and not on raw doubles.
    const auto netto = [](double dare, double avere) {
        return Valuta::da_double(dare) - Valuta::da_double(avere);
    };
    std::map<QString, Valuta> s;
    s["cassa"] = Valuta::da_double(record_di<Cassa>(nome_file_gestione("cas"), "1").saldo);
    for (const QString& k : chiavi_record(nome_file_gestione("mca"))) {
        const auto m = record_di<MovimentoCassa>(nome_file_gestione("mca"), k);
        // The balance goes in first and each net is taken off it: a balance of 120 with movements
        // of 150 in and 30 out ends at 0.
        s["cassa"] -= netto(m.dare, m.avere);
    }
    for (const QString& k : chiavi_record(nome_file_gestione("cc")))
        s["conto " + k] = Valuta::da_double(record_di<ContoCorrente>(nome_file_gestione("cc"), k).saldo);
    for (const QString& k : chiavi_record(nome_file_gestione("mcc"))) {
        const auto m = record_di<MovimentoConto>(nome_file_gestione("mcc"), k);
        // A movement naming an account without a record creates its own entry here, so it shows up
        // as an extra key.
        s["conto " + m.conto] -= netto(m.dare, m.avere);
    }
    for (const QString& k : chiavi_record(nome_file_gestione("fon")))
        s["fondo " + k] = Valuta::da_double(record_di<Fondo>(nome_file_gestione("fon"), k).saldo);
    for (const QString& k : chiavi_record(nome_file_gestione("mfo"))) {
        const auto m = record_di<MovimentoFondo>(nome_file_gestione("mfo"), k);
        s["fondo " + m.fondo] -= netto(m.dare, m.avere);
    }
    return s;
}

void saldo_cassa_prova(double saldo_precedente) {
    EXPECT_EQ(varia_saldo_cassa(saldo_precedente), EsitoTesoreria::Fatto);
}

QString posta_cassa_prova(const QString& data, const QString& descrizione, double dare, double avere,
                          const QString& conto) {
    // Declared before the action, the files are destroyed after it, so they are still open when it
    // ends.
    ArchivioAperto cas(h_cas, apri_cas, chiudi_cas), mca(h_mca, apri_mca, chiudi_mca);
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc), mcc(h_mcc, apri_mcc, chiudi_mcc);
    AzioneAtomica azione;
    const QString k_mca = prossimo_numero("mca", 1);
    // Without an account no "mcc" number is taken, and registra_cassa gets an empty key along with
    // the empty account.
    const QString k_mcc = conto.isEmpty() ? QString() : prossimo_numero("mcc", 1);
    EXPECT_TRUE(registra_cassa(data, descrizione, dare, avere, conto, k_mca, k_mcc)) << descrizione.toStdString();
    EXPECT_TRUE(azione.concludi());
    return k_mca;
}

DatiTesoreriaProva tesoreria_in_lire() {
    DatiTesoreriaProva d;
    d.lire = true;
    return d;
}

TesoreriaProva::TesoreriaProva(const DatiTesoreriaProva& dati) : CondominioProva(dati.condominio) {
    if (codice().isEmpty()) return;
    if (dati.lire) {
        // The currency is changed on file and the condominium chosen again before any amount is
        // registered, so the steps below work on a year in lire.
        Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
        g.euro = VALUTA_LIRE;
        scrivi_record(nome_file_gestione("ges"), "1", g);
        scegli_condominio_prova(codice());
    }
    if (dati.saldo_cassa_precedente != 0) saldo_cassa_prova(dati.saldo_cassa_precedente);
    for (const ContoTesoreriaProva& c : dati.conti)
        codici_conti << registra_conto_prova(c.nome, c.saldo_precedente);
    for (const FondoTesoreriaProva& f : dati.fondi)
        registra_fondo_prova(f.nome, f.saldo_precedente);
}
