// Every data file is created from its record type's template, keeps a record
// with every field set, and orders each secondary index by its field.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "archivi.h"
#include "records/Scadenza.h"
#include "installazione_prova.h"
#include "utente.h"

namespace {

// Gives every field a distinct value; an indexed text gets a value that fits
// its index width.
struct Riempi {
    // A reference to the parsed template, so the vector must outlive the visitor; prova passes a
    // temporary and keeps the vector for its whole run.
    const std::vector<vmx::Campo>& campi;
    // Counts values, while k counts fields: an array of ten numbers moves n by ten and k by one.
    int n = 0;
    std::size_t k = 0;

    // The visitor gets no field width from the record, so it finds it by position: the k-th field
    // visited is taken to be the k-th of the template. That holds because prova has already
    // asserted that both have the same number of fields.
    template <class T> void operator()(const char*, T& f) {
        valore(f, campi.at(k).larghezza_indice);
        ++k;
    }
    void valore(QString& s, int larghezza) {
        ++n;
        // An indexed text is a number of at most two digits, for example n = 100 gives "3", cut
        // further if the index is narrower. The others carry accented letters, so a round trip
        // that mishandles characters outside ASCII shows up.
        s = larghezza ? QString::number(n % 97).left(larghezza) : QString("testo %1 àè").arg(n);
    }
    void valore(std::int16_t& v, int) { v = std::int16_t(-(++n)); }
    // Starts at 100001, beyond what 16 bits hold, so a field narrowed on the way to the file would
    // not compare equal.
    void valore(std::int32_t& v, int) { v = 100000 + ++n; }
    // A quarter is exact in binary, so the value read back can be compared with == and no
    // tolerance.
    void valore(double& v, int) { v = ++n + 0.25; }
    // Each element goes back through the overload for its own type. k is left alone here, since
    // operator() advances it once for the whole array.
    template <class T, std::size_t N> void valore(std::array<T, N>& a, int w) {
        for (auto& e : a)
            valore(e, w);
    }
};

// Sets text field number `quale` (0-based) to `testo`.
struct Imposta {
    // A position among fields of every type, because k advances on numbers too. If it falls on a
    // field that is not text, nothing is set.
    std::size_t quale;
    QString testo;
    std::size_t k = 0;
    template <class T> void operator()(const char*, T& f) {
        // Decided at compile time: the visitor is also instantiated for numbers and arrays, to
        // which a QString could not be assigned.
        if constexpr (std::is_same_v<T, QString>)
            if (k == quale) f = testo;
        ++k;
    }
};

// One row of expectations, written out by hand so that the record's own description is checked
// against something independent of it.
struct CasoRecord {
    const char* base;
    int archivio;
    int lunghezza_chiave;
    int terzo;
    // An array counts as one field: "ted" has 3, its long run of numbers and the two that follow.
    int numero_campi;
    std::vector<std::pair<std::string, int>> indici; // field name, key width, in index order
    // Points to the instantiation of prova for the row's record type, which lets rows for
    // different types share one vector.
    void (*prova)(const CasoRecord&, const QString& cartella);
};

// Builds the path by plain concatenation, so cartella must end with a slash. With "/tmp/x/" and
// base "b", the three scopes give "/tmp/x/b", "/tmp/x/007b" and "/tmp/x/00703b". The name is empty
// if the catalogue has no such base.
QString nome_di_prova(const QString& cartella, const records::InfoFile& info) {
    for (const auto& v : records::catalogo)
        if (std::string_view(v.info.base) == info.base) switch (v.ambito) {
            case records::Ambito::Installazione:
                return cartella + info.base;
            case records::Ambito::Condominio:
                return cartella + "007" + info.base;
            case records::Ambito::Gestione:
                return cartella + "00703" + info.base;
            }
    return {};
}

// Checks one record type from its description to its indexes. A failed ASSERT leaves only this
// function, so the calling loop still goes on to the next type.
template <class R> void prova(const CasoRecord& c, const QString& cartella) {
    const auto& info = R::info;
    EXPECT_STREQ(info.base, c.base);
    EXPECT_EQ(info.archivio, c.archivio);
    EXPECT_EQ(info.lunghezza_chiave, c.lunghezza_chiave);
    EXPECT_EQ(info.terzo, c.terzo);

    // The struct and the template literal describe the same fields.
    std::vector<vmx::Campo> campi;
    ASSERT_TRUE(vmx::analizza_template(info.tmpl, campi));
    const auto descr = records::descrivi<R>();
    ASSERT_EQ(int(campi.size()), c.numero_campi);
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(descr.size(), campi.size());
    std::vector<std::pair<std::string, int>> indici;
    std::vector<std::size_t> posizioni;
    for (std::size_t i = 0; i < campi.size(); ++i) {
        SCOPED_TRACE(descr[i].nome);
        EXPECT_EQ(descr[i].tipo, campi[i].tipo);
        EXPECT_EQ(descr[i].elementi, campi[i].elementi);
        // A width other than zero marks an indexed field. indici and posizioni grow together, so
        // entry i of both describes secondary index i + 1.
        if (campi[i].larghezza_indice) {
            indici.emplace_back(descr[i].nome, campi[i].larghezza_indice);
            posizioni.push_back(i);
        }
    }
    EXPECT_EQ(indici, c.indici);

    // Created from its creation data, the file keeps every field.
    const QString nome = nome_di_prova(cartella, info);
    ASSERT_EQ(crea_archivio<R>(nome), 0);
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, password_archivi), 0);
    R pieno{};
    pieno.campi(Riempi{campi});
    ASSERT_EQ(VmxPut(h, "9", pieno, 1), 0);
    R letto{};
    QString ci, cp;
    ASSERT_EQ(VmxGet(h, 0, 1, "9", ci, cp, letto), 0);
    EXPECT_EQ(cp, "9");
    // Compares the whole record: since the values differ from field to field, swapped fields are
    // caught as well as lost ones.
    EXPECT_TRUE(letto == pieno);
    // Removed so that the index scans below meet only keys 1, 2 and 3.
    ASSERT_EQ(VmxDelete(h, "9"), 0);

    // Each secondary index yields the records in the order of its field.
    for (std::size_t i = 0; i < posizioni.size(); ++i) {
        SCOPED_TRACE(indici[i].first);
        // Stored out of order on purpose: key 1 gets "c", key 2 "a", key 3 "b". Index order is
        // then 2, 3, 1, which neither insertion order nor primary key order could produce.
        const QString valori[] = {"c", "a", "b"};
        for (int j = 0; j < 3; ++j) {
            // Starting again from pieno leaves every other field equal in the three records, so
            // only the field under test can order them. Later rounds write over the same three
            // keys, and an index entry left from an earlier round would appear as an extra row.
            R r = pieno;
            r.campi(Imposta{posizioni[i], valori[j]});
            ASSERT_EQ(VmxPut(h, QString::number(j + 1), r, 0), 0);
        }
        ASSERT_EQ(VmxBOF(h, int(i) + 1), 0);
        QStringList chiavi, primarie;
        ci.clear();
        cp.clear();
        // Stops at any result other than 0, an error included; comparing the complete lists
        // afterwards is what exposes a scan that ended early.
        while (VmxGet(h, int(i) + 1, 2, "", ci, cp, letto) == 0) {
            chiavi << ci;
            primarie << cp;
        }
        EXPECT_EQ(chiavi, QStringList({"a", "b", "c"}));
        EXPECT_EQ(primarie, QStringList({"2", "3", "1"}));
    }
    EXPECT_EQ(VmxClose(h), 0);
}

// Rows must stand in the order of records::catalogo, because the test pairs the two by position. A
// new record type needs its row at the matching place.
const std::vector<CasoRecord> casi = {
    {"condo", 3, 3, 0, 23, {{"descrizione", 40}}, &prova<Condominio>},
    {"param", 22, 1, 0, 98, {}, &prova<Parametri>},
    {"param2", 29, 1, 0, 65, {}, &prova<ParametriAcqua>},
    {"modulo", 23, 40, 0, 16, {}, &prova<Modulo>},
    {"gg", 21, 30, 0, 2, {}, &prova<NotaAgenda>},
    {"tab", 6, 3, 0, 10, {{"descrizione", 30}}, &prova<Tabella>},
    {"ted", 9, 2, 0, 3, {}, &prova<RipartizioneEdificio>},
    {"spe",
     11,
     30,
     0,
     12,
     {{"descrizione", 30}, {"categoria", 30}, {"categoria_descrizione", 60}},
     &prova<VoceSpesa>},
    {"mra", 28, 8, 0, 12, {{"data", 8}, {"fornitore", 5}, {"fornitore_data", 13}}, &prova<Ritenuta>},
    {"ges", 5, 3, 0, 17, {}, &prova<Gestione>},
    {"pr", 4, 10, 0, 2, {}, &prova<Progressivo>},
    {"edi", 8, 5, 8192, 41, {{"edificio", 2}, {"chiave_ordinamento", 20}}, &prova<Unita>},
    {"pp", 7, 5, 0, 22, {{"nominativo", 30}}, &prova<Persona>},
    {"ff", 10, 5, 0, 26, {{"nominativo", 30}}, &prova<Fornitore>},
    {"cc", 15, 5, 0, 17, {{"descrizione", 30}}, &prova<ContoCorrente>},
    {"fon", 19, 30, 0, 5, {{"nome", 30}}, &prova<Fondo>},
    {"bp", 12, 5, 0, 6, {}, &prova<RigaPreventivo>},
    {"bs", 13, 30, 0, 12, {{"nome", 30}}, &prova<BilancioStraordinario>},
    {"sd",
     14,
     8,
     0,
     23,
     {{"data", 8}, {"persona", 5}, {"persona_data", 13}, {"unita", 5}, {"unita_data", 13}},
     &prova<Scadenza>},
    {"mc",
     27,
     8,
     0,
     24,
     {{"data", 8}, {"voce", 30}, {"voce_data", 38}, {"persona", 5}, {"fornitore", 5}, {"unita", 20}},
     &prova<Movimento>},
    {"sf", 26, 8, 0, 14, {{"data", 8}, {"fornitore", 5}, {"fornitore_data", 13}}, &prova<ScadenzaFornitore>},
    {"mca", 18, 8, 0, 8, {{"data", 8}}, &prova<MovimentoCassa>},
    {"cas", 17, 1, 0, 3, {}, &prova<Cassa>},
    {"mcc", 16, 8, 0, 11, {{"conto", 5}, {"data", 8}, {"conto_data", 13}}, &prova<MovimentoConto>},
    {"mfo", 20, 8, 0, 8, {{"fondo", 30}, {"data", 8}, {"fondo_data", 38}}, &prova<MovimentoFondo>},
};

// TearDown runs before the members are destroyed, so its cleanup happens while the temporary
// folder still exists.
class Catalogo : public ::testing::Test {
protected:
    void SetUp() override {
        chiudi_archivi_di_prova();
        inizializza_archivi();
        ASSERT_TRUE(dir.isValid());
        cartella = dir.path() + "/";
    }
    void TearDown() override { chiudi_archivi_di_prova(); }
    QTemporaryDir dir;
    QString cartella;
    UtenteDiProva u;
};

} // namespace

TEST_F(Catalogo, OgniFileSiCreaConservaIRecordEOrdinaGliIndici) {
    // Fatal, since the loop uses the same index on both lists.
    ASSERT_EQ(casi.size(), records::catalogo.size());
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].base);
        EXPECT_STREQ(records::catalogo[i].info.base, casi[i].base);
        casi[i].prova(casi[i], cartella);
    }
    EXPECT_TRUE(u.messaggi.empty());
}

// A text is stored as its length and its UTF-8 bytes, whatever its length
// (one byte of length below 128, more from 128) and its characters.
TEST(CodificaRecord, TestiComeUtf8) {
    // The lengths sit around the 128 limit, counted in bytes: 126 letters plus "é" are 127
    // characters but 128 bytes, and 300 euro signs take 900 bytes.
    const QString casi[] = {QString(),
                            QString(""),
                            QString("A"),
                            QString(127, 'a'),
                            QString(128, 'a'),
                            QString(126, 'a') + QString::fromUtf8("é"),
                            QString::fromUtf8("città"),
                            QString::fromUtf8("€ 100"),
                            QString(127, QChar(0x7f)),
                            QString(300, QChar(0x20ac))};
    for (const QString& t : casi) {
        vmx::Record atteso, ottenuto;
        atteso.testo(t.toUtf8().toStdString());
        records::detail::scrivi(ottenuto, t);
        EXPECT_EQ(ottenuto.dati(), atteso.dati()) << t.size();
        QString letto;
        vmx::Record::Lettore l(ottenuto);
        records::detail::leggi(l, letto);
        // Qt treats a null and an empty string as equal, so this does not tell the first two cases
        // apart.
        EXPECT_EQ(letto, t);
    }
}

// A run of numbers is stored element by element; a record cut inside it or
// after it, or longer than its fields, is refused by the check and the decode alike.
TEST(CodificaRecord, SerieDiNumeri) {
    RipartizioneEdificio r;
    for (std::size_t i = 0; i < r.quote.size(); ++i)
        r.quote[i] = double(i) * 0.5 - 3;
    r.riserva_1 = "x";
    r.riserva_2 = 7;
    vmx::Record atteso, ottenuto;
    for (double q : r.quote)
        atteso.dbl(q);
    atteso.testo("x");
    atteso.dbl(7);
    records::in_record(r, ottenuto);
    EXPECT_EQ(ottenuto.dati(), atteso.dati());
    RipartizioneEdificio letta;
    EXPECT_TRUE(records::record_valido(ottenuto, letta));
    ASSERT_TRUE(records::da_record(ottenuto, letta));
    EXPECT_EQ(letta, r);
    const std::size_t intero = ottenuto.dati().size();
    // The lengths are an empty record, one of 100 bytes, which is not a multiple of 8, one of 901
    // * 8, one lacking its last byte and one with a byte too many.
    for (std::size_t n : {std::size_t(0), std::size_t(100), std::size_t(901 * 8), intero - 1, intero + 1}) {
        vmx::Record tagliato;
        tagliato.dati() = ottenuto.dati();
        // Shortens the data or, for intero + 1, pads it with a zero byte: even a zero at the end
        // must be refused.
        tagliato.dati().resize(n, '\0');
        RipartizioneEdificio x;
        EXPECT_FALSE(records::record_valido(tagliato, x)) << n;
        EXPECT_FALSE(records::da_record(tagliato, x)) << n;
    }
}

// A decode of some fields: those named as whole, the others as they were;
// a record that does not match refused as by the whole decode.
TEST(CodificaRecord, SoloICampiScelti) {
    Scadenza s;
    s.data = "20250314";
    s.persona = "00012";
    s.descrizione = QString::fromUtf8("Rata n. 3 – città");
    s.tipo = 4;
    s.dare = 120.5;
    s.avere = 7.25;
    s.riferimento = "chiave";
    s.acconto = 3;
    vmx::Record r;
    records::in_record(s, r);
    const std::uint64_t campi = records::campi_scelti<Scadenza>({"descrizione", "avere", "riferimento"});
    Scadenza letta;
    // A marker in a field that is not chosen: the record holds "20250314" there, so both
    // overwriting and clearing would be noticed.
    letta.data = "prima";
    ASSERT_TRUE(records::da_record_in_parte(r, letta, campi));
    EXPECT_EQ(letta.descrizione, s.descrizione);
    EXPECT_EQ(letta.avere, 7.25);
    EXPECT_EQ(letta.riferimento, "chiave");
    EXPECT_EQ(letta.data, "prima");
    EXPECT_TRUE(letta.persona.isEmpty());
    EXPECT_EQ(letta.tipo, 0);
    EXPECT_EQ(letta.acconto, 0);
    // One missing byte must be enough for a refusal, though only three fields are asked for.
    vmx::Record tagliato;
    tagliato.dati() = r.dati().substr(0, r.dati().size() - 1);
    EXPECT_FALSE(records::da_record_in_parte(tagliato, letta, campi));

    // Read in place: the chosen fields at their places, texts as stored (UTF-8), the rest untouched.
    std::array<records::CampoGrezzo, 23> f{};
    f[0].testo = "prima";
    const std::uint64_t grezzi = records::campi_scelti<Scadenza>({"descrizione", "tipo", "avere", "riferimento"});
    ASSERT_TRUE(records::campi_grezzi<Scadenza>(r, grezzi, f));
    const int descrizione = records::posizione_campo<Scadenza>("descrizione");
    EXPECT_EQ(descrizione, 5);
    EXPECT_EQ(f[std::size_t(descrizione)].testo, s.descrizione.toStdString());
    // An integer field and a double both arrive in numero. The cast would turn the -1 of an
    // unknown name into a huge index, so the names used here must exist.
    EXPECT_EQ(f[std::size_t(records::posizione_campo<Scadenza>("tipo"))].numero, 4);
    EXPECT_EQ(f[std::size_t(records::posizione_campo<Scadenza>("avere"))].numero, 7.25);
    EXPECT_EQ(f[std::size_t(records::posizione_campo<Scadenza>("riferimento"))].testo, "chiave");
    EXPECT_EQ(f[0].testo, "prima");
    EXPECT_EQ(f[std::size_t(records::posizione_campo<Scadenza>("dare"))].numero, 0);
    EXPECT_EQ(records::posizione_campo<Scadenza>("nessuno"), -1);
    EXPECT_FALSE(records::campi_grezzi<Scadenza>(tagliato, grezzi, f));
}
