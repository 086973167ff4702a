/*
 * Builds a small condominium on disk and in the program's global records, and gives tests short
 * calls to add and read back records. The constructor creates the files for units, persons, ledger
 * and tables and fills rec_condo and the management dates. Each helper then opens its file, does
 * one operation and closes it, so no file stays open between calls. Persons and ledger entries get
 * their keys from counters and return them, and tests pass these codes on to later calls.
 */
#include "condominio_prova.h"

#include <gtest/gtest.h>

#include "contesto.h"
#include "unita.h"

namespace {
// The handle is a reference because apri() sets it: its value counts only after that call. The
// function returns void since ASSERT_EQ can't be used in one that returns a value.
template <class R>
void scrivi(vmx::Handle& h, void (*apri)(), void (*chiudi)(), const QString& chiave, const R& r) {
    apri();
    ASSERT_EQ(VmxPut(h, chiave, r, 0), 0);
    chiudi();
}
} // namespace

// The installazione member is built before this body runs, so the files are created inside the
// fresh installation. The checks are EXPECT because GoogleTest doesn't allow ASSERT in a
// constructor.
CondominioProva::CondominioProva(int unita) {
    EXPECT_EQ(crea_archivio<Unita>(nome_file_gestione("edi")), 0);
    EXPECT_EQ(crea_archivio<Persona>(nome_file_gestione("pp")), 0);
    EXPECT_EQ(crea_archivio<Scadenza>(nome_file_gestione("sd")), 0);
    EXPECT_EQ(crea_archivio<Tabella>(nome_file_condominio("tab")), 0);
    rec_condo = Condominio{};
    rec_condo.descrizione = "CONDOMINIO DEI TIGLI";
    rec_condo.numero_edifici = 1;
    // Buildings are numbered from 1, matching the "01" that starts a unit's key; slot 0 isn't
    // filled.
    rec_condo.nomi_edifici[1] = "EDIFICIO UNICO";
    rec_condo.unita_per_edificio[1] = std::int16_t(unita);
    rec_param = Parametri{};
    inizio_gestione = "20240101";
    fine_gestione = "20241231";
    flag_euro = VALUTA_EURO;
}

// rec_condo is global and outlives the object, so it is emptied to keep one test's buildings out
// of the next.
CondominioProva::~CondominioProva() {
    rec_condo = Condominio{};
}

void CondominioProva::super(std::initializer_list<std::pair<QString, int>> edifici) {
    rec_condo.supercondominio = 1;
    rec_condo.numero_edifici = std::int16_t(edifici.size());
    int b = 1;
    for (const auto& [nome, n] : edifici) {
        rec_condo.nomi_edifici[b] = nome;
        rec_condo.unita_per_edificio[b] = std::int16_t(n);
        ++b;
    }
}

// Codes follow the order of the calls: the first person is "00001", the second "00002".
QString CondominioProva::persona(const QString& nome, const QString& telefono) {
    const QString codice = QStringLiteral("%1").arg(++persone_, 5, 10, QChar('0'));
    Persona p;
    p.nominativo = nome;
    p.telefono = telefono;
    scrivi(h_pp, apri_pp, chiudi_pp, codice, p);
    return codice;
}

// The building comes from the key, whatever u says: "01002" gives "01". It must be set before the
// sort key, which is computed from it.
void CondominioProva::unita(const QString& chiave, const Unita& u) {
    Unita r = u;
    r.edificio = chiave.left(2);
    r.chiave_ordinamento = chiave_ordinamento(r.edificio, r.scala, r.piano, r.interno);
    scrivi(h_edi, apri_edi, chiudi_edi, chiave, r);
}

Unita CondominioProva::leggi_unita(const QString& chiave) {
    apri_edi();
    QString ik, pk;
    Unita u;
    EXPECT_EQ(VmxGet(h_edi, 0, 1, chiave, ik, pk, u), 0) << chiave.toStdString();
    chiudi_edi();
    return u;
}

bool CondominioProva::esiste_unita(const QString& chiave) {
    apri_edi();
    QString ik, pk;
    Unita u;
    // A status of 0 isn't enough: the key returned must also be the one asked for.
    const bool c = VmxGet(h_edi, 0, 1, chiave, ik, pk, u) == 0 && pk == chiave;
    chiudi_edi();
    return c;
}

QString CondominioProva::scadenza(const QString& chiave_unita, const QString& persona, const QString& data,
                                  std::int16_t tipo, std::int16_t ruolo, double dare, double avere,
                                  std::int16_t saldata) {
    const QString chiave = QStringLiteral("%1").arg(++scadenze_, 8, 10, QChar('0'));
    Scadenza s;
    s.data = data;
    s.persona = persona;
    // The two joined fields must agree with their parts: person "00001" and date "20240131" give
    // "0000120240131".
    s.persona_data = persona + data;
    s.unita = chiave_unita;
    s.unita_data = chiave_unita + data;
    s.descrizione = "RATA " + data;
    s.tipo = tipo;
    s.ruolo = ruolo;
    s.dare = dare;
    s.avere = avere;
    s.saldata = saldata;
    scrivi(h_sd, apri_sd, chiudi_sd, chiave, s);
    return chiave;
}

Scadenza CondominioProva::leggi_scadenza(const QString& chiave) {
    apri_sd();
    QString ik, pk;
    Scadenza s;
    EXPECT_EQ(VmxGet(h_sd, 0, 1, chiave, ik, pk, s), 0);
    chiudi_sd();
    return s;
}

void CondominioProva::tabella(int numero, const QString& descrizione, std::int16_t tipo) {
    Tabella t;
    t.descrizione = descrizione;
    t.tipo = tipo;
    scrivi(h_tab, apri_tab, chiudi_tab, QStringLiteral("%1").arg(numero, 3, 10, QChar('0')), t);
}

// Leaves the building and the sort key unset; CondominioProva::unita fills them from the key when
// it writes the record.
Unita unita_di_prova(const QString& descrizione, const QString& scala, const QString& piano,
                     const QString& interno, const QString& proprietario, const QString& inquilino) {
    Unita u;
    u.descrizione = descrizione;
    u.scala = scala;
    u.piano = piano;
    u.interno = interno;
    u.proprietario = proprietario;
    u.inquilino = inquilino;
    return u;
}
