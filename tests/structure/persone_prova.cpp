/*
 * Prepares an installation with one condominium and one management for each test, and reads or
 * writes its files directly, without going through the windows under test. The helpers for
 * persons, units and ledger entries open the file by name and close it again, while the counters
 * go through h_pr, which SetUp leaves open. The helpers are static and work on the program's
 * global handles and records, so they need SetUp to have run.
 */
#include "persone_prova.h"

#include "contatori.h"

// The order matters: the registry must be open before the condominium is written to it, and the
// files must exist before the counters are opened. VmxOpen's own result isn't used; its outcome is
// read from stato_archivi.
void PersoneProva::SetUp() {
    inst = std::make_unique<InstallazioneProva>(false);
    ASSERT_TRUE(inst->valida());
    apri_condo();
    ASSERT_EQ(stato_archivi, 0);
    scrivi_condominio("001", condominio_semplice("Condominio Aurora", 10));
    crea_gestione("001", "01");
    VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
    ASSERT_EQ(stato_archivi, 0);
    ASSERT_TRUE(scrivi_progressivi_nuovo_condominio(h_pr));
    imposta_attesa_progressivi(10000, 50);
}

// The write-fault setting is global, so it is zeroed before the installation goes and can't reach
// the next test.
void PersoneProva::TearDown() {
    vmx::VmxGuastoScrittura(0, 0);
    inst.reset();
}

void PersoneProva::crea_gestione(const QString& c, const QString& g) {
    ASSERT_EQ(crea_archivio<Persona>(nome_file(c, g, "pp")), 0);
    ASSERT_EQ(crea_archivio<Unita>(nome_file(c, g, "edi")), 0);
    ASSERT_EQ(crea_archivio<Scadenza>(nome_file(c, g, "sd")), 0);
    ASSERT_EQ(crea_archivio<Movimento>(nome_file(c, g, "mc")), 0);
    ASSERT_EQ(crea_archivio<Progressivo>(nome_file(c, g, "pr")), 0);
    ASSERT_EQ(crea_archivio<Gestione>(nome_file(c, g, "ges")), 0);
}

// rec_condo is the copy in memory of the current condominium. Writing another slot must leave it
// as it is.
void PersoneProva::scrivi_condominio(const QString& codice, const Condominio& c) {
    ASSERT_EQ(VmxPut(h_condo, codice, c, 0), 0);
    if (codice == codice_condominio) rec_condo = c;
}

Condominio PersoneProva::condominio_semplice(const QString& nome, int n) {
    Condominio c;
    c.descrizione = nome;
    c.indirizzo = "Via Roma 1";
    c.citta = "Milano";
    c.provincia = "MI";
    c.cap = "20100";
    c.usato = c.attivo = 1;
    c.numero_edifici = 1;
    c.unita_per_edificio[1] = std::int16_t(n);
    return c;
}

namespace {
// A failed open ends the function, as there is nothing to close. A failed write is only recorded,
// so that the handle is still closed.
template <class R> void scrivi(const QString& file, const QString& chiave, const R& r) {
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(file, 0, 3, h, password_archivi), 0);
    EXPECT_EQ(VmxPut(h, chiave, r, 0), 0);
    VmxClose(h);
}
} // namespace

void PersoneProva::aggiungi_persona(const QString& codice, const QString& nome, const QString& file) {
    Persona p;
    p.nominativo = nome;
    p.indirizzo = "Via " + nome;
    p.telefono = "02 " + codice;
    scrivi(file.isEmpty() ? nome_file_gestione("pp") : file, codice, p);
}

// Only the building is derived from the key. The sort key is written as it stands in u, so a test
// that depends on it must set it.
void PersoneProva::aggiungi_unita(const QString& chiave, const Unita& u, const QString& file) {
    Unita v = u;
    v.edificio = chiave.left(2);
    scrivi(file.isEmpty() ? nome_file_gestione("edi") : file, chiave, v);
}

Unita PersoneProva::unita(const QString& descrizione, const QString& proprietario, const QString& inquilino) {
    Unita u;
    u.descrizione = descrizione;
    u.scala = "A";
    u.piano = "1";
    u.interno = "3";
    u.proprietario = proprietario;
    u.inquilino = inquilino;
    return u;
}

// The joined fields are rebuilt from person, unit and date, and values the caller put there are
// overwritten.
void PersoneProva::aggiungi_scadenza(const QString& chiave, const Scadenza& s) {
    Scadenza v = s;
    v.persona_data = s.persona + s.data;
    v.unita_data = s.unita + s.data;
    scrivi(nome_file_gestione("sd"), chiave, v);
}

// Returns false both when the file can't be opened and when the code isn't there; p is meaningful
// only on true.
bool PersoneProva::persona(const QString& codice, Persona& p) {
    vmx::Handle h = 0;
    if (VmxOpen(nome_file_gestione("pp"), 0, 3, h, password_archivi)) return false;
    QString ci, cp;
    const bool ok = VmxGet(h, 0, 1, codice, ci, cp, p) == 0 && cp == codice;
    VmxClose(h);
    return ok;
}

QStringList PersoneProva::codici_persone() {
    QStringList v;
    vmx::Handle h = 0;
    if (VmxOpen(nome_file_gestione("pp"), 0, 3, h, password_archivi)) return v;
    QString ci, cp;
    Persona p;
    // Steps from record to record on a handle just opened, until a read returns a non-zero status.
    // An empty list can also mean that the file didn't open.
    while (VmxGet(h, 0, 2, QString(), ci, cp, p) == 0)
        v << cp;
    VmxClose(h);
    return v;
}

// Returns -1 when the counter is missing.
std::int32_t PersoneProva::conto() {
    QString ci, cp;
    Progressivo p;
    if (VmxGet(h_pr, 0, 1, "conto", ci, cp, p) != 0 || cp != "conto") return -1;
    return p.valore;
}

void PersoneProva::imposta_conto(std::int32_t v) {
    ASSERT_EQ(VmxPut(h_pr, "conto", Progressivo{v, ""}, 0), 0);
}
