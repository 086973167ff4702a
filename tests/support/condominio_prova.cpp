/*
 * Builds the test data for a condominium in layers, running the program's own creation, choice and
 * registration procedures rather than writing finished files. The dati_ functions only fill
 * records in memory; the crea_, scegli_ and registra_ functions hand them to those procedures and
 * turn a refusal into a test failure. They share the program's global working context (rec_condo,
 * codice_gestione, inizio_gestione), so a condominium must be created and chosen before persons or
 * units are registered. CondominioProva runs these steps in that order and resets part of the
 * global state at its end.
 */
#include "condominio_prova.h"

#include "contatori.h"
#include "contesto.h"
#include "creazione_condominio.h"
#include "gestioni.h"
#include "persone.h"
#include "registro_condomini.h"

namespace {
// Pads with zeros on the left: 7 in width 3 gives "007". A number wider than the width is not cut.
QString cifre_condominio(int n, int larghezza) {
    return QStringLiteral("%1").arg(n, larghezza, 10, QChar('0'));
}

// A unit's record and a row of the unit grid name its location and persons alike.
template <class R>
R con_luogo(const QString& descrizione, const QString& scala, const QString& piano, const QString& interno,
            const QString& proprietario, const QString& inquilino) {
    // Works for any type with these six members; the others keep the defaults of the type.
    R r;
    r.descrizione = descrizione;
    r.scala = scala;
    r.piano = piano;
    r.interno = interno;
    r.proprietario = proprietario;
    r.inquilino = inquilino;
    return r;
}

Condominio anagrafica(const QString& nome) {
    Condominio c;
    c.descrizione = nome;
    c.indirizzo = "Via Roma 1";
    c.citta = "Milano";
    c.provincia = "MI";
    c.cap = "20100";
    return c;
}
} // namespace

Condominio dati_condominio_prova(const QString& nome, int unita) {
    Condominio c = anagrafica(nome);
    imposta_edifici_semplice(c, unita);
    return c;
}

Condominio dati_supercondominio_prova(const std::vector<std::pair<QString, int>>& edifici,
                                      const QString& nome) {
    Condominio c = anagrafica(nome);
    imposta_edifici_super(c, edifici);
    return c;
}

Condominio dati_supercondominio_prova(const std::vector<int>& unita, const QString& nome) {
    std::vector<std::pair<QString, int>> edifici;
    // The vector counts from 0 but the names from 1: {2, 4} gives "Edificio 1" with 2 units and
    // "Edificio 2" with 4.
    for (std::size_t b = 0; b < unita.size(); ++b)
        edifici.push_back({QStringLiteral("Edificio %1").arg(b + 1), unita[b]});
    return dati_supercondominio_prova(edifici, nome);
}

Gestione dati_gestione_prova(const QString& descrizione, int anno) {
    Gestione g;
    g.descrizione = descrizione;
    const QString a = QString::number(anno);
    // The period is written year first ("20250101"), the instalment dates below day first with
    // slashes ("31/01/2025").
    g.data_inizio = a + "0101";
    g.data_fine = a + "1231";
    g.numero_rate = 4;
    // Instalments are numbered from 1; element 0 is left as it was.
    g.date_rate[1] = "31/01/" + a;
    g.date_rate[2] = "30/04/" + a;
    g.date_rate[3] = "31/07/" + a;
    g.date_rate[4] = "31/10/" + a;
    return g;
}

Persona dati_persona_prova(const QString& nome, const QString& telefono) {
    Persona p;
    p.nominativo = nome;
    p.telefono = telefono;
    return p;
}

RigaUnita riga_unita_prova(const QString& descrizione, const QString& scala, const QString& piano,
                           const QString& interno, const QString& proprietario, const QString& inquilino,
                           const QString& persone) {
    RigaUnita r = con_luogo<RigaUnita>(descrizione, scala, piano, interno, proprietario, inquilino);
    r.persone = persone;
    return r;
}

QString crea_condominio_prova(const Condominio& dati, const Gestione& gestione, const QString& slot) {
    if (!h_condo) apri_condo();
    // Slots before the one asked for are held as in use while the creation runs.
    std::vector<QString> tenuti;
    // With slot "003" this tries 001 and 002. An empty slot, or one that is not a number, holds
    // nothing.
    for (int n = 1; !slot.isEmpty() && n < slot.toInt(); ++n) {
        Condominio r;
        // Only slots found free are taken and remembered, so releasing them later cannot blank a
        // condominium that was already there.
        if (leggi_condominio(cifre_condominio(n, 3), r) && r.usato == 0) {
            r.usato = r.attivo = 1;
            scrivi_record(nome_file_installazione("condo"), cifre_condominio(n, 3), r);
            tenuti.push_back(cifre_condominio(n, 3));
        }
    }
    QString codice;
    const EsitoCreazione esito = crea_condominio(dati, gestione, &codice);
    // Released before the checks and whatever the outcome, so that a refused creation leaves no
    // slot held.
    for (const QString& t : tenuti)
        scrivi_record(nome_file_installazione("condo"), t, Condominio{});
    EXPECT_EQ(esito, EsitoCreazione::Creato) << dati.descrizione.toStdString();
    // A different slot fails the test but does not stop it: the code returned is still the one
    // really assigned.
    if (!slot.isEmpty()) {
        EXPECT_EQ(codice, slot);
    }
    return esito == EsitoCreazione::Creato ? codice : QString();
}

bool scegli_condominio_prova(const QString& codice, const QString& gestione) {
    if (!h_condo) apri_condo();
    Gestione letta;
    const bool fatta = applica_scelta(codice, gestione, letta) == EsitoScelta::Fatta;
    EXPECT_TRUE(fatta) << codice.toStdString() << gestione.toStdString();
    return fatta;
}

QString apri_gestione_successiva_prova() {
    // The year is the first four characters of the current period's start: "20240101" gives 2025.
    const int anno = inizio_gestione.left(4).toInt() + 1;
    const QString a = QString::number(anno);
    EXPECT_TRUE(apri_gestione_successiva("Gestione " + a, a + "0101", a + "1231")) << anno;
    // Worked out, not read back: one after the current year's code, "01" giving "02". It holds
    // because the working context has not moved to the new year.
    return cifre_condominio(codice_gestione.toInt() + 1, 2);
}

QString registra_persona_prova(const QString& nome, const QString& codice) {
    return registra_persona_prova(dati_persona_prova(nome), codice);
}

QString registra_persona_prova(const Persona& dati, const QString& codice) {
    // The next number handed out is the counter plus one, so asking for "00060" sets it to 59.
    if (!codice.isEmpty()) imposta_contatore("conto", codice.toInt() - 1);
    // The code is needed before the registration, because the default telephone contains it.
    // Without a requested code it is foreseen from the counter, which is only read here.
    const QString atteso =
        codice.isEmpty() ? chiave_progressivo("conto", valore_contatore("conto") + 1) : codice;
    Persona p = dati;
    if (p.indirizzo.isEmpty()) p.indirizzo = "Via " + p.nominativo;
    if (p.telefono.isEmpty()) p.telefono = "02 " + atteso;
    QString dato;
    EXPECT_EQ(registra_persona(p, &dato), EsitoPersona::Fatto) << dati.nominativo.toStdString();
    if (!codice.isEmpty()) {
        EXPECT_EQ(dato, codice) << dati.nominativo.toStdString();
    }
    return dato;
}

void registra_unita_prova(const QString& edificio, const std::vector<RigaUnita>& righe) {
    EXPECT_TRUE(registra_unita_edificio(edificio, righe).registrato) << edificio.toStdString();
}

DatiCondominioProva condominio_semplice(int unita, bool con_unita, const QString& nome) {
    DatiCondominioProva d;
    d.condominio = dati_condominio_prova(nome, unita);
    d.unita = con_unita;
    return d;
}

DatiCondominioProva supercondominio(const std::vector<std::pair<QString, int>>& edifici, bool con_unita,
                                    const QString& nome) {
    DatiCondominioProva d;
    d.condominio = dati_supercondominio_prova(edifici, nome);
    d.unita = con_unita;
    return d;
}

DatiCondominioProva supercondominio(const std::vector<int>& unita, bool con_unita, const QString& nome) {
    DatiCondominioProva d;
    d.condominio = dati_supercondominio_prova(unita, nome);
    d.unita = con_unita;
    return d;
}

CondominioProva::CondominioProva(const DatiCondominioProva& dati) {
    // Each step needs the one before, so the constructor stops at the first that fails. An object
    // can therefore exist with an empty code; the failure has been reported by the layer function,
    // not thrown.
    if (!installazione.valida()) return;
    // This global outlives a test, so it is cleared before the creation can see values from an
    // earlier one.
    rec_param = Parametri{};
    codice_ = crea_condominio_prova(dati.condominio, dati.gestione, dati.slot);
    if (codice_.isEmpty() || !scegli_condominio_prova(codice_)) return;
    if (!dati.unita) return;
    // Persons come before units, since the unit rows below refer to them by name.
    registra_persona_prova("ROSSI MARIO");
    registra_persona_prova("BIANCHI ANNA");
    // The choice above has filled rec_condo. Buildings and their unit counts are indexed from 1.
    for (int b = 1; b <= rec_condo.numero_edifici; ++b) {
        std::vector<RigaUnita> righe;
        for (int n = 1; n <= rec_condo.unita_per_edificio[std::size_t(b)]; ++n) {
            const QString numero = QString::number(n);
            // Even-numbered units get the tenant: of three units, only the second.
            righe.push_back(riga_unita_prova("Appartamento " + numero, "A", numero, numero, "ROSSI MARIO",
                                             n % 2 == 0 ? "BIANCHI ANNA" : QString()));
        }
        if (!righe.empty()) registra_unita_prova(codice_edificio(b), righe);
    }
}

CondominioProva::~CondominioProva() {
    // These settings belong to the process, not to this object, and would carry over into the next
    // test. The members, the installation included, are destroyed only after this body.
    vmx::VmxGuastoScrittura(0, 0);
    imposta_attesa_progressivi(10000, 50);
    rec_condo = Condominio{};
    rec_param = Parametri{};
}

QString CondominioProva::altro_condominio(const QString& nome, const QString& slot, int unita) {
    // Only created, never chosen, which is why the working context does not change. Its year is
    // the default 2025, while this layer's own default is 2024.
    return crea_condominio_prova(dati_condominio_prova(nome, unita), dati_gestione_prova(), slot);
}

Condominio CondominioProva::condominio_su_file(const QString& codice) const {
    // Read from the registry file rather than rec_condo, so a test sees what was really stored.
    return record_di<Condominio>(nome_file_installazione("condo"), codice.isEmpty() ? codice_ : codice);
}

void CondominioProva::scrivi_unita(const QString& chiave, const Unita& u) const {
    Unita r = u;
    // The first two characters of the key decide the building, replacing any value in `u`. This
    // must precede the sort key, which is computed from it.
    r.edificio = chiave.left(2);
    r.chiave_ordinamento = chiave_ordinamento(r.edificio, r.scala, r.piano, r.interno);
    scrivi_record(nome_file_gestione("edi"), chiave, r);
}

QString CondominioProva::scrivi_scadenza(const Scadenza& s, const QString& chiave_data) {
    // The counter advances only when no key is given, and does not look at keys the test chose
    // itself.
    const QString chiave = chiave_data.isEmpty() ? cifre_condominio(++scadenze_, 8) : chiave_data;
    Scadenza r = s;
    // Rebuilt from the entry's own fields, replacing whatever the caller put there: person "00051"
    // is followed directly by the date.
    r.persona_data = s.persona + s.data;
    r.unita_data = s.unita + s.data;
    scrivi_record(nome_file_gestione("sd"), chiave, r);
    return chiave;
}

QString CondominioProva::scrivi_scadenza(const QString& chiave_unita, const QString& persona,
                                         const QString& data, std::int16_t tipo, std::int16_t ruolo,
                                         double dare, double avere, std::int16_t saldata) {
    Scadenza s;
    s.data = data;
    s.persona = persona;
    s.unita = chiave_unita;
    s.descrizione = "RATA " + data;
    s.tipo = tipo;
    s.ruolo = ruolo;
    s.dare = dare;
    s.avere = avere;
    s.saldata = saldata;
    return scrivi_scadenza(s);
}

Unita unita_di_prova(const QString& descrizione, const QString& scala, const QString& piano,
                     const QString& interno, const QString& proprietario, const QString& inquilino) {
    // Persons go in as given, with no lookup: a unit record holds codes where a grid row holds
    // names.
    return con_luogo<Unita>(descrizione, scala, piano, interno, proprietario, inquilino);
}
