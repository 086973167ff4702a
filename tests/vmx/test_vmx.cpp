#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "commit_interrotto.h"
#include "postazione_prova.h"
#include "vmx.h"

using namespace vmx;
namespace fs = std::filesystem;

namespace {

// Names "dir/GROUP_table" live in the database "dir/GROUP.ISD", so tests can put
// several files in one database as the program does per scope.
Posizione risolutore_prova(const std::string& nome) {
    auto slash = nome.find_last_of('/');
    auto us = nome.find('_', slash + 1);
    if (us == std::string::npos) return {nome + ".ISD", "dati"};
    return {nome.substr(0, us) + ".ISD", nome.substr(us + 1)};
}

Record rec_sd(const std::string& data, const std::string& persona, double dare, const std::string& descr = "x") {
    // A small template: "x8$,x5$,$,#,%"
    Record r;
    r.testo(data);
    r.testo(persona);
    r.testo(descr);
    r.dbl(dare);
    r.int16(1);
    return r;
}
const char* TMPL = "x8$,x5$,$,#,%";

std::string contenuto_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void danneggia(const fs::path& file, long offset, const std::string& byte) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(byte.data(), std::streamsize(byte.size()));
}

// A place in the page in the middle of a database file: `offset` into it, or
// with -1 the start of its cells (the b-tree page header says where).
long posizione_a_meta(const fs::path& file, long offset) {
    const std::string dati = contenuto_file(file);
    const long pagina =
        (long(static_cast<unsigned char>(dati[16])) << 8) | static_cast<unsigned char>(dati[17]);
    const long inizio = long(dati.size()) / pagina / 2 * pagina;
    if (offset >= 0) return inizio + offset;
    return inizio + ((long(static_cast<unsigned char>(dati[size_t(inizio + 5)])) << 8) |
                     static_cast<unsigned char>(dati[size_t(inizio + 6)]));
}

std::string descr_di(const Record& r) {
    Record::Lettore l(r);
    l.testo();
    l.testo();
    return std::string(l.testo());
}

class Vmx : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_prova);
        VmxImpostaAttesa(10000);
        char tmpl[] = "/tmp/vmxtestXXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        VmxChiudiTutto();
        VmxImpostaRisolutore(nullptr);
        fs::remove_all(dir);
    }
    std::string nome(const std::string& n) const { return (dir / n).string(); }
    Handle crea_apri(const std::string& n, const char* t = TMPL, int kl = 8) {
        EXPECT_EQ(VmxCreate(nome(n), kl, 0, 0, 0, t), VMX_OK);
        Handle h = 0;
        EXPECT_EQ(VmxOpen(nome(n), 0, 3, h, "QX75RAPODLE5027046K"), VMX_OK);
        return h;
    }
    std::vector<std::string> chiavi(Handle h, int indice) {
        std::vector<std::string> v;
        std::string ik, pk;
        Record r;
        VmxBOF(h, indice);
        while (VmxGet(h, indice, 2, "", ik, pk, r) == VMX_OK) v.push_back(pk);
        return v;
    }
};

} // namespace

// A field no field may hold is found wherever it lies: a refused byte at
// every place of a text (the check reads eight bytes at a time), a refused
// number at every place of a run (two at a time), read at any alignment.
TEST(VmxLettore, UnValoreRifiutatoOvunqueStia) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    for (const char rifiutato : {'\x01', '\x1f', '\x00', '\xff', '\xc3'}) {
        for (std::size_t lunghezza = 1; lunghezza <= 20; ++lunghezza) {
            for (std::size_t posto = 0; posto < lunghezza; ++posto) {
                std::string t(lunghezza, 'a');
                t[posto] = rifiutato;
                Record r;
                r.testo(t);
                Record::Lettore l(r);
                EXPECT_TRUE(l.testo().empty());
                EXPECT_FALSE(l.ok()) << int(rifiutato) << " " << lunghezza << " " << posto;
            }
        }
    }
    for (const char* buono :
         {"abcdefgh", "riga uno\r\nriga\tdue\x7f ~", "Societ\xc3\xa0 \xc2\xabPer\xc3\xb2\xc2\xbb ok"}) {
        Record r;
        r.testo(buono);
        Record::Lettore l(r);
        EXPECT_EQ(l.testo(), buono);
        EXPECT_TRUE(l.ok());
    }
    struct CasoLimite {
        double limite; // 0: none but finiteness
        std::vector<double> rifiutati;
        double buono;
    } limiti[] = {{0, {nan, -nan, inf, -inf}, std::numeric_limits<double>::max()},
                  {9e14, {nan, inf, 9.1e14, -9.1e14}, -9e14}};
    for (const auto& c : limiti) {
        VmxImpostaLimiteNumeri(c.limite);
        for (const double rifiutato : c.rifiutati) {
            for (std::size_t quanti = 1; quanti <= 7; ++quanti) {
                for (std::size_t posto = 0; posto < quanti; ++posto) {
                    for (bool salta : {true, false}) {
                        // One byte ahead of the numbers: never aligned for a double.
                        Record r;
                        r.dati().push_back('\x00');
                        for (std::size_t i = 0; i < quanti; ++i)
                            r.dbl(i == posto ? rifiutato : c.buono / 2 - double(i));
                        Record::Lettore l(std::string_view(r.dati()).substr(1));
                        std::vector<double> letti(quanti);
                        EXPECT_FALSE(salta ? l.salta_numeri(quanti) : l.copia_numeri(letti.data(), quanti));
                        EXPECT_FALSE(l.ok()) << rifiutato << " " << quanti << " " << posto;
                        EXPECT_TRUE(l.finito());
                    }
                }
            }
        }
        Record r;
        for (const double v : {0.0, -0.0, 1.5, -c.buono, c.buono})
            r.dbl(v);
        Record::Lettore l(r);
        double letti[5];
        EXPECT_TRUE(l.copia_numeri(letti, 5));
        EXPECT_TRUE(l.ok());
        EXPECT_EQ(letti[4], c.buono);
    }
    VmxImpostaLimiteNumeri(0);
}

TEST(VmxTemplate, ContaCampiETipi) {
    struct Caso {
        const char* tmpl;
        size_t campi;
        int indici;
        bool valido;
    };
    const Caso casi[] = {
        {",X30$,%,#,$,%,#,$,$,#,#,", 10, 1, true},
        {",X30$,x30$,x60$,%,%,%,#,#,#,#,$,$", 12, 3, true},
        {"#####################################################$$$$$$$$$$$$", 65, 0, true},
        {"x40$,$,$,$,$,%,%,%,%,A100$,A100%,$,$,$,$,$,%,%,%,#,#,#,#", 23, 1, true},
        {"A901#,$,#", 3, 0, true},
        {"$,$", 2, 0, true},
        {"x8$,x5$,x13$,$,#,#,$,%,%,$,$,#,#,#", 14, 3, true},
        {"x8#", 0, 0, false},
        {"A$", 0, 0, false},
        {"?,$", 0, 0, false},
        {"x0$", 0, 0, false},
        {"A12", 0, 0, false},
        {"", 0, 0, false},
        {",,", 0, 0, false},
    };
    for (const auto& c : casi) {
        std::vector<Campo> campi;
        EXPECT_EQ(analizza_template(c.tmpl, campi), c.valido) << c.tmpl;
        EXPECT_EQ(campi.size(), c.campi) << c.tmpl;
        int n = 0;
        for (auto& f : campi) n += f.larghezza_indice ? 1 : 0;
        EXPECT_EQ(n, c.indici) << c.tmpl;
    }
    std::vector<Campo> campi;
    ASSERT_TRUE(analizza_template("#####################################################$$$$$$$$$$$$", campi));
    EXPECT_EQ(campi[52].tipo, Tipo::Double);
    EXPECT_EQ(campi[53].tipo, Tipo::Testo);
    ASSERT_TRUE(analizza_template("x40$,A100%", campi));
    EXPECT_EQ(campi[0].larghezza_indice, 40);
    EXPECT_EQ(campi[1].elementi, 100);
    EXPECT_EQ(campi[1].tipo, Tipo::Int16);
}

TEST_F(Vmx, ApriCreaEStatiDiFile) {
    Handle h = 0;
    EXPECT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_FILE_MANCANTE);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(fs::exists(dir / "A.ISD")) << "a failed open must not leave a database behind";
    EXPECT_EQ(VmxCreate(nome("A_sd"), 8, 0, 0, 0, "x8#"), VMX_ARGOMENTO_NON_VALIDO);
    EXPECT_EQ(VmxCreate(nome("A_sd"), 8, 0, 0, 0, TMPL), VMX_OK);
    EXPECT_EQ(VmxCreate(nome("A_sd"), 8, 0, 0, 0, TMPL), VMX_FILE_ESISTENTE);
    EXPECT_EQ(VmxOpen(nome("A_mc"), 0, 3, h, ""), VMX_FILE_MANCANTE) << "another file of the same database";
    EXPECT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
    EXPECT_TRUE(VmxEsiste(nome("A_sd")));
    EXPECT_EQ(VmxClose(h), VMX_OK);
    EXPECT_EQ(VmxClose(h), VMX_HANDLE_NON_VALIDO);
    Record r;
    std::string ik, pk;
    EXPECT_EQ(VmxGet(12345, 0, 1, "1", ik, pk, r), VMX_HANDLE_NON_VALIDO);
    EXPECT_EQ(VmxPut(-1, "1", r, 0), VMX_HANDLE_NON_VALIDO);
    EXPECT_EQ(VmxDelete(0, "1"), VMX_HANDLE_NON_VALIDO);

    // A file that is not ours: a status, and the file is left as it was.
    {
        std::ofstream f(dir / "B.ISD");
        f << "this is not a database at all, just some text that sits in the folder\n";
    }
    auto prima = fs::file_size(dir / "B.ISD");
    EXPECT_EQ(VmxOpen(nome("B_sd"), 0, 3, h, ""), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxCreate(nome("B_sd"), 8, 0, 0, 0, TMPL), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(fs::file_size(dir / "B.ISD"), prima);
}

// A damaged file answers a status, and is never deleted or written over: not
// by the open, the reads, a write, a creation into it, nor by closing it.
// Damage inside a page of records is found by the check of the whole file
// when it is first opened, before a lookup could merely miss its record.
TEST_F(Vmx, FileDanneggiatoRestaComEra) {
    struct Danno {
        const char* nome;
        long offset; // in the file; with `a_meta`, in the page in the middle of the file (-1: its first cell)
        std::string byte;
        std::int16_t apertura;      // status of the open
        std::int16_t lettura;       // status that ends a scan when the open succeeds
        bool a_meta = false;
    };
    const Danno danni[] = {
        // The count of the schema's entries: the schema reads as empty.
        {"schema vuoto", 103, std::string(2, '\0'), VMX_FILE_DANNEGGIATO, VMX_OK},
        {"intestazione", 0, std::string(16, '\0'), VMX_FILE_DANNEGGIATO, VMX_OK},
        {"tipo della prima pagina", 100, std::string(1, '\0'), VMX_FILE_DANNEGGIATO, VMX_OK},
        {"pagine dei record", 40960, std::string(40000, '\xA5'), VMX_FILE_DANNEGGIATO, VMX_OK},
        {"una pagina azzerata", 0, std::string(4096, '\0'), VMX_FILE_DANNEGGIATO, VMX_OK, true},
        {"64 byte delle prime celle", -1, std::string(64, '\0'), VMX_FILE_DANNEGGIATO, VMX_OK, true},
        {"64 byte dei puntatori alle celle", 8, std::string(64, '\0'), VMX_FILE_DANNEGGIATO, VMX_OK, true},
    };
    for (const auto& d : danni) {
        SCOPED_TRACE(d.nome);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Handle h = crea_apri("A_sd");
        {
            Azione az;
            for (int i = 0; i < 5000; ++i)
                ASSERT_EQ(VmxPut(h, std::to_string(10000000 + i), rec_sd("20240101", "00051", i, std::string(100, 'x')), 1),
                          VMX_OK);
            ASSERT_EQ(az.fine(), VMX_OK);
        }
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_prova);
        danneggia(dir / "A.ISD", d.a_meta ? posizione_a_meta(dir / "A.ISD", d.offset) : d.offset, d.byte);
        auto leggi_file = [&] {
            std::ifstream f(dir / "A.ISD", std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(f), {});
        };
        const std::string prima = leggi_file();

        Handle h2 = 0;
        EXPECT_EQ(VmxOpen(nome("A_sd"), 0, 3, h2, ""), d.apertura);
        if (d.apertura == VMX_OK) {
            std::string ik, pk;
            Record r;
            std::int16_t st;
            int letti = 0;
            while ((st = VmxGet(h2, 1, 2, "", ik, pk, r)) == VMX_OK) ++letti;
            EXPECT_EQ(st, d.lettura);
            EXPECT_LT(letti, 5000);
            // Once a read has met the damage, nothing more goes into the file.
            EXPECT_EQ(VmxPut(h2, "99999999", rec_sd("20240101", "00051", 1), 1), VMX_FILE_DANNEGGIATO);
            EXPECT_EQ(VmxDelete(h2, "10000000"), VMX_FILE_DANNEGGIATO);
            EXPECT_EQ(VmxCreate(nome("A_mc"), 8, 0, 0, 0, TMPL), VMX_FILE_DANNEGGIATO);
            EXPECT_EQ(VmxClose(h2), VMX_OK);
        } else {
            EXPECT_EQ(h2, 0);
            EXPECT_EQ(VmxCreate(nome("A_mc"), 8, 0, 0, 0, TMPL), VMX_FILE_DANNEGGIATO) << "nothing is written into it";
            EXPECT_FALSE(VmxEsiste(nome("A_sd")));
        }
        VmxChiudiTutto();
        ASSERT_TRUE(fs::exists(dir / "A.ISD"));
        EXPECT_TRUE(leggi_file() == prima) << "the file is left as it was";
        EXPECT_FALSE(fs::exists(dir / "A.ISD-journal"));
    }
}

// Damage that comes after the file was checked (another writer's bad commit)
// is met by the read that reaches it: the action it happens in lands nothing,
// and for as long as the file stays as it is nothing is written into it and it
// no longer opens.
TEST_F(Vmx, DannoIncontratoDaUnaLettura) {
    Handle h = crea_apri("A_sd");
    {
        Azione az;
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(VmxPut(h, std::to_string(10000000 + i),
                             rec_sd("20240101", "00051", i, std::string(100, 'x')), 1),
                      VMX_OK);
        ASSERT_EQ(az.fine(), VMX_OK);
    }
    Handle hb = crea_apri("B_sd");
    // The page zeroed and the change counter moved, as a commit would: the
    // library's cached pages are dropped and the next read sees the damage.
    danneggia(dir / "A.ISD", posizione_a_meta(dir / "A.ISD", 0), std::string(4096, '\0'));
    std::string testa = contenuto_file(dir / "A.ISD").substr(24, 4);
    testa[3] = char(testa[3] + 1);
    danneggia(dir / "A.ISD", 24, testa);
    const std::string prima = contenuto_file(dir / "A.ISD");
    {
        Azione az;
        ASSERT_EQ(VmxPut(hb, "00000001", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        std::string ik, pk;
        Record r;
        std::int16_t st = VMX_OK;
        for (int indice = 0; indice <= 2 && st != VMX_FILE_DANNEGGIATO; ++indice) {
            VmxBOF(h, indice);
            while ((st = VmxGet(h, indice, 2, "", ik, pk, r)) == VMX_OK) {
            }
        }
        EXPECT_EQ(st, VMX_FILE_DANNEGGIATO);
        EXPECT_EQ(az.fine(), VMX_AZIONE_FALLITA);
    }
    std::int64_t n = -1;
    EXPECT_EQ(VmxConta(hb, n), VMX_OK);
    EXPECT_EQ(n, 0) << "the action's write into a sound file went with it";
    EXPECT_EQ(VmxPut(h, "99999999", rec_sd("20240101", "00051", 1), 1), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxDelete(h, "10000000"), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxClose(h), VMX_OK);
    EXPECT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxKill(nome("A_sd")), VMX_FILE_DANNEGGIATO);
    VmxChiudiTutto();
    EXPECT_TRUE(contenuto_file(dir / "A.ISD") == prima);
}

namespace {
void sql_diretto(const fs::path& db, const std::string& sql) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &c), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(c);
}
} // namespace

// Another program's database is no data file of ours: refused, and our
// catalogue is never written into it.
TEST_F(Vmx, DatabaseEstraneoRifiutato) {
    sql_diretto(dir / "F.ISD", "CREATE TABLE clienti(id INTEGER PRIMARY KEY, nome TEXT);"
                               "INSERT INTO clienti(nome) VALUES('Rossi');");
    const std::string prima = contenuto_file(dir / "F.ISD");
    Handle h = 0;
    EXPECT_EQ(VmxCreate(nome("F_sd"), 8, 0, 0, 0, TMPL), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxOpen(nome("F_sd"), 0, 3, h, ""), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxKill(nome("F_sd")), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxPreparaDatabase(nome("F_sd")), VMX_OK);
    {
        Azione az;
        EXPECT_EQ(VmxCreate(nome("F_sd"), 8, 0, 0, 0, TMPL), VMX_FILE_DANNEGGIATO);
    }
    VmxRilasciaDatabase(nome("F_sd"));
    VmxChiudiTutto();
    EXPECT_TRUE(contenuto_file(dir / "F.ISD") == prima);
}

// A catalogue row that no creation could have written makes the file damaged.
TEST_F(Vmx, CatalogoDanneggiatoRifiutato) {
    const std::pair<const char*, const char*> casi[] = {
        {"chiave negativa", "UPDATE vmx_file SET chiave = -8"},
        {"chiave zero", "UPDATE vmx_file SET chiave = 0"},
        {"chiave non numerica", "UPDATE vmx_file SET chiave = 'otto'"},
        {"chiave enorme", "UPDATE vmx_file SET chiave = 4000000000"},
        {"modello illeggibile", "UPDATE vmx_file SET tmpl = 'x8#'"},
        {"modello mancante", "UPDATE vmx_file SET tmpl = NULL"},
    };
    for (const auto& [caso, sql] : casi) {
        SCOPED_TRACE(caso);
        Handle h = crea_apri("G_sd");
        ASSERT_EQ(VmxPut(h, "00000001", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_prova);
        sql_diretto(dir / "G.ISD", sql);
        const std::string prima = contenuto_file(dir / "G.ISD");
        EXPECT_EQ(VmxOpen(nome("G_sd"), 0, 3, h, ""), VMX_FILE_DANNEGGIATO);
        EXPECT_EQ(h, 0);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_prova);
        EXPECT_TRUE(contenuto_file(dir / "G.ISD") == prima);
        fs::remove(dir / "G.ISD");
    }
}

TEST_F(Vmx, ModiDiScrittura) {
    Handle h = crea_apri("A_sd");
    Record r;
    std::string ik, pk;
    struct Caso {
        const char* chiave;
        const char* descr;
        int modo;
        std::int16_t atteso;
        const char* descr_dopo; // what the key holds afterwards ("" = absent)
    };
    const Caso casi[] = {
        {"00000001", "primo", 1, VMX_OK, "primo"},
        {"00000001", "doppio", 1, VMX_CHIAVE_ESISTENTE, "primo"},
        {"00000001", "sostituito", 0, VMX_OK, "sostituito"},
        {"00000002", "nuovo per modo 0", 0, VMX_OK, "nuovo per modo 0"},
        {"00000001", "riscritto", 2, VMX_OK, "riscritto"},
        {"00000003", "non esiste", 2, VMX_NON_TROVATO, ""},
        {"000000001", "troppo lunga", 1, VMX_CHIAVE_NON_VALIDA, ""},
        {"", "vuota", 0, VMX_CHIAVE_NON_VALIDA, ""},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(VmxPut(h, c.chiave, rec_sd("20240101", "00051", 1, c.descr), c.modo), c.atteso) << c.chiave << " " << c.descr;
        if (std::string(c.chiave).size() == 8) {
            std::int16_t st = VmxGet(h, 0, 1, c.chiave, ik, pk, r);
            if (*c.descr_dopo) {
                ASSERT_EQ(st, VMX_OK) << c.chiave;
                EXPECT_EQ(descr_di(r), c.descr_dopo);
            } else {
                EXPECT_EQ(st, VMX_NON_TROVATO) << c.chiave;
            }
        }
    }
    Record cattivo;
    cattivo.testo("20240101");
    EXPECT_EQ(VmxPut(h, "00000009", cattivo, 1), VMX_RECORD_NON_VALIDO);
    EXPECT_EQ(VmxPut(h, "00000009", rec_sd("20240101", "00051", 1), 3), VMX_ARGOMENTO_NON_VALIDO);
    // Mode 2 with no key rewrites the record just read.
    ASSERT_EQ(VmxGet(h, 0, 1, "00000002", ik, pk, r), VMX_OK);
    EXPECT_EQ(VmxPut(h, "", rec_sd("20240101", "00051", 1, "dal cursore"), 2), VMX_OK);
    ASSERT_EQ(VmxGet(h, 0, 1, "00000002", ik, pk, r), VMX_OK);
    EXPECT_EQ(descr_di(r), "dal cursore");
    EXPECT_EQ(VmxDelete(h, "00000002"), VMX_OK);
    EXPECT_EQ(VmxDelete(h, "00000002"), VMX_NON_TROVATO);
    std::int64_t n = 0;
    EXPECT_EQ(VmxConta(h, n), VMX_OK);
    EXPECT_EQ(n, 1);
}

// A record whose bytes no longer match the template (damage inside a record,
// which SQLite's checks do not see) is handed back as stored, for the caller
// to decode; nothing writes over it or deletes it, in an action or alone, and
// the action that tried lands nothing.
TEST_F(Vmx, RecordIllegibileNonSiScriveNeSiCancella) {
    Handle h = crea_apri("A_sd");
    for (const char* k : {"00000001", "00000002", "00000003"})
        ASSERT_EQ(VmxPut(h, k, rec_sd("20240101", "00051", 1, k), 1), VMX_OK);
    ASSERT_EQ(VmxClose(h), VMX_OK);
    VmxChiudiTutto();
    VmxImpostaRisolutore(risolutore_prova);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "A.ISD").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE sd SET r = substr(r, 1, 5) WHERE k = '00000002'", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string prima = contenuto_file(dir / "A.ISD");
    ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
    EXPECT_EQ(chiavi(h, 0), (std::vector<std::string>{"00000001", "00000002", "00000003"}));

    EXPECT_EQ(VmxPut(h, "00000002", rec_sd("20240101", "00051", 1, "sopra"), 0), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxPut(h, "00000002", rec_sd("20240101", "00051", 1, "sopra"), 2), VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxPut(h, "00000002", rec_sd("20240101", "00051", 1, "sopra"), 1), VMX_CHIAVE_ESISTENTE);
    EXPECT_EQ(VmxDelete(h, "00000002"), VMX_FILE_DANNEGGIATO);
    {
        Azione az;
        EXPECT_EQ(VmxPut(h, "00000004", rec_sd("20240101", "00051", 1, "prima"), 1), VMX_OK);
        EXPECT_EQ(VmxDelete(h, "00000002"), VMX_FILE_DANNEGGIATO);
        EXPECT_TRUE(VmxAzioneFallita());
        EXPECT_NE(az.fine(), VMX_OK);
    }
    EXPECT_EQ(chiavi(h, 0), (std::vector<std::string>{"00000001", "00000002", "00000003"}));
    EXPECT_EQ(VmxClose(h), VMX_OK);
    VmxChiudiTutto();
    EXPECT_TRUE(contenuto_file(dir / "A.ISD") == prima) << "the file is left as it was";

    // The other records stay writable: only the damaged one is guarded.
    VmxImpostaRisolutore(risolutore_prova);
    ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
    EXPECT_EQ(VmxPut(h, "00000001", rec_sd("20240101", "00051", 1, "riscritto"), 2), VMX_OK);
    EXPECT_EQ(VmxDelete(h, "00000003"), VMX_OK);
}

TEST_F(Vmx, LettureEIndici) {
    Handle h = crea_apri("A_sd");
    // key, date (index 1), person (index 2)
    const char* righe[][3] = {
        {"00000005", "20240301", "00052"}, {"00000001", "20240115", "00051"}, {"00000003", "20240115", "00053"},
        {"00000002", "20231231", "00051"}, {"00000004", "20240301", "00051"},
    };
    for (auto& r : righe) ASSERT_EQ(VmxPut(h, r[0], rec_sd(r[1], r[2], 1), 1), VMX_OK);

    EXPECT_EQ(chiavi(h, 0), (std::vector<std::string>{"00000001", "00000002", "00000003", "00000004", "00000005"}));
    // Index 1: by date, ties by primary key.
    EXPECT_EQ(chiavi(h, 1), (std::vector<std::string>{"00000002", "00000001", "00000003", "00000004", "00000005"}));
    EXPECT_EQ(chiavi(h, 2), (std::vector<std::string>{"00000001", "00000002", "00000004", "00000005", "00000003"}));

    Record r;
    std::string ik, pk;
    struct Caso {
        int indice, op;
        const char* valore;
        std::int16_t atteso;
        const char* pk_atteso;
        const char* ik_atteso;
    };
    const Caso casi[] = {
        {0, 1, "00000003", VMX_OK, "00000003", "00000003"},
        {0, 1, "0000000", VMX_OK, "00000001", "00000001"},      // prefix: first key beginning with it
        {0, 1, "00000009", VMX_NON_TROVATO, "", ""},
        {0, 1, "1", VMX_NON_TROVATO, "", ""},
        {0, 0, "00000003x", VMX_CHIAVE_NON_VALIDA, "", ""},
        {0, 0, "00000004", VMX_OK, "00000004", "00000004"},
        {0, 0, "000000035", VMX_CHIAVE_NON_VALIDA, "", ""},
        {0, 0, "0000000", VMX_OK, "00000001", "00000001"},
        {0, 0, "00000006", VMX_NON_TROVATO, "", ""},
        {1, 1, "20240301", VMX_OK, "00000004", "20240301"},       // duplicates: the first of them
        {1, 1, "2024", VMX_OK, "00000001", "20240115"},
        {1, 1, "2025", VMX_NON_TROVATO, "", ""},
        {1, 0, "20240116", VMX_OK, "00000004", "20240301"},
        {2, 1, "00053", VMX_OK, "00000003", "00053"},
        {3, 1, "x", VMX_ARGOMENTO_NON_VALIDO, "", ""},
        {-1, 1, "x", VMX_ARGOMENTO_NON_VALIDO, "", ""},
        {0, 3, "x", VMX_ARGOMENTO_NON_VALIDO, "", ""},
    };
    for (const auto& c : casi) {
        ik.clear();
        pk.clear();
        std::int16_t st = VmxGet(h, c.indice, c.op, c.valore, ik, pk, r);
        EXPECT_EQ(st, c.atteso) << c.indice << "/" << c.op << "/" << c.valore;
        if (st == VMX_OK) {
            EXPECT_EQ(pk, c.pk_atteso) << c.valore;
            EXPECT_EQ(ik, c.ik_atteso) << c.valore;
        }
    }
    // The exact read: a key that only begins with the value is another record.
    struct CasoEsatto {
        int indice;
        const char* valore;
        std::int16_t atteso;
        const char* pk_atteso;
    };
    const CasoEsatto esatti[] = {
        {0, "00000003", VMX_OK, "00000003"},
        {0, "0000000", VMX_NON_TROVATO, ""},
        {0, "", VMX_NON_TROVATO, ""},
        {0, "000000031", VMX_CHIAVE_NON_VALIDA, ""},
        {1, "20240301", VMX_OK, "00000004"},     // duplicates: the first of them
        {1, "20240301-altro", VMX_OK, "00000004"}, // cut to the index's width, as stored
        {1, "2024", VMX_NON_TROVATO, ""},
        {2, "00053", VMX_OK, "00000003"},
        {2, "0005", VMX_NON_TROVATO, ""},
        {3, "x", VMX_ARGOMENTO_NON_VALIDO, ""},
    };
    for (const auto& c : esatti) {
        ik.clear();
        pk.clear();
        EXPECT_EQ(VmxGetEsatto(h, c.indice, c.valore, ik, pk, r), c.atteso) << c.indice << "/" << c.valore;
        EXPECT_EQ(pk, c.pk_atteso) << c.indice << "/" << c.valore;
    }
    EXPECT_EQ(VmxGet(h, 0, -1, "00000003", ik, pk, r), VMX_ARGOMENTO_NON_VALIDO);

    // Operation 2 from a given position, operation 4 backwards.
    ik = "20240115";
    pk = "00000001";
    ASSERT_EQ(VmxGet(h, 1, 2, "", ik, pk, r), VMX_OK);
    EXPECT_EQ(pk, "00000003");
    ASSERT_EQ(VmxGet(h, 1, 4, "", ik, pk, r), VMX_OK);
    EXPECT_EQ(pk, "00000001");
    ASSERT_EQ(VmxGet(h, 1, 4, "", ik, pk, r), VMX_OK);
    EXPECT_EQ(pk, "00000002");
    EXPECT_EQ(VmxGet(h, 1, 4, "", ik, pk, r), VMX_NON_TROVATO);
    ik.clear();
    pk.clear();
    ASSERT_EQ(VmxGet(h, 0, 4, "", ik, pk, r), VMX_OK);
    EXPECT_EQ(pk, "00000005");
}

TEST_F(Vmx, ScansioneConScrittureInMezzo) {
    // A scan that rewrites and deletes as it goes still visits each record once.
    Handle h = crea_apri("A_sd");
    for (int i = 1; i <= 50; ++i)
        ASSERT_EQ(VmxPut(h, std::to_string(10000000 + i), rec_sd("2024" + std::to_string(1000 + i), "00051", i), 1),
                  VMX_OK);
    std::string ik, pk;
    Record r;
    int visti = 0;
    while (VmxGet(h, 1, 2, "", ik, pk, r) == VMX_OK) {
        ++visti;
        if (visti % 3 == 0) ASSERT_EQ(VmxDelete(h, pk), VMX_OK);
        else ASSERT_EQ(VmxPut(h, pk, rec_sd(ik, "00052", 0, "toccato"), 2), VMX_OK);
    }
    EXPECT_EQ(visti, 50);
    std::int64_t n = 0;
    VmxConta(h, n);
    EXPECT_EQ(n, 34);
}

// The pass in one call reads what a loop of operation 2 reads, index by
// index; it ends at the end of the file (1) or where the visitor stops (0).
TEST_F(Vmx, ScorriComeLOperazioneDue) {
    Handle h = crea_apri("A_sd");
    for (int i = 1; i <= 40; ++i)
        ASSERT_EQ(VmxPut(h, std::to_string(10000000 + i * 7 % 41),
                         rec_sd("2024" + std::to_string(1000 + i % 9), "000" + std::to_string(10 + i % 5), i,
                                "r" + std::to_string(i)),
                         1),
                  VMX_OK);
    for (int indice = 0; indice <= 2; ++indice) {
        std::vector<std::string> visti, descrizioni, attese;
        EXPECT_EQ(VmxScorri(h, indice,
                            [&](const std::string&, const std::string& pk, const Record& r) {
                                visti.push_back(pk);
                                descrizioni.push_back(descr_di(r));
                                return true;
                            }),
                  VMX_NON_TROVATO);
        EXPECT_EQ(visti, chiavi(h, indice)) << indice;
        std::string ik, pk;
        Record r;
        for (const std::string& k : visti) {
            ASSERT_EQ(VmxGetEsatto(h, 0, k, ik, pk, r), VMX_OK);
            attese.push_back(descr_di(r));
        }
        EXPECT_EQ(descrizioni, attese) << indice;
    }
    int visti = 0;
    EXPECT_EQ(VmxScorri(h, 1, [&](const std::string&, const std::string&, const Record&) { return ++visti < 3; }),
              VMX_OK);
    EXPECT_EQ(visti, 3);
    const auto nessuno = [](const std::string&, const std::string&, const Record&) { return true; };
    EXPECT_EQ(VmxScorri(h, 3, nessuno), VMX_ARGOMENTO_NON_VALIDO);
    EXPECT_EQ(VmxScorri(0, 0, nessuno), VMX_HANDLE_NON_VALIDO);
}

// What a visitor does meanwhile: rewrites and deletions (each record still
// visited once), the program letting its reads go while it waits for the
// user, a file of another database opened; closing the handle ends the pass.
TEST_F(Vmx, ScorriConLavoroInMezzo) {
    Handle h = crea_apri("A_sd");
    for (int i = 1; i <= 50; ++i)
        ASSERT_EQ(VmxPut(h, std::to_string(10000000 + i), rec_sd("2024" + std::to_string(1000 + i), "00051", i), 1),
                  VMX_OK);
    std::vector<std::string> visti;
    Handle altro = 0;
    EXPECT_EQ(VmxScorri(h, 1,
                        [&](const std::string& ik, const std::string& pk, const Record&) {
                            visti.push_back(pk);
                            const std::size_t n = visti.size();
                            if (n % 3 == 0)
                                EXPECT_EQ(VmxDelete(h, pk), VMX_OK);
                            else if (n % 3 == 1)
                                EXPECT_EQ(VmxPut(h, pk, rec_sd(ik, "00052", 0, "toccato"), 2), VMX_OK);
                            if (n % 10 == 5) VmxRilasciaLetture();
                            if (n == 20) altro = crea_apri("B_sd");
                            return true;
                        }),
              VMX_NON_TROVATO);
    std::vector<std::string> attesi;
    for (int i = 1; i <= 50; ++i)
        attesi.push_back(std::to_string(10000000 + i));
    EXPECT_EQ(visti, attesi);
    EXPECT_NE(altro, 0);
    std::int64_t n = 0;
    VmxConta(h, n);
    EXPECT_EQ(n, 34);
    int dopo_chiusura = 0;
    EXPECT_EQ(VmxScorri(h, 0,
                        [&](const std::string&, const std::string&, const Record&) {
                            ++dopo_chiusura;
                            VmxClose(h);
                            return true;
                        }),
              VMX_OK);
    EXPECT_EQ(dopo_chiusura, 1);
}

TEST_F(Vmx, DueHandleVedonoLeStesseScrittureEInAzione) {
    Handle a = crea_apri("A_sd");
    Handle b = 0;
    ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, b, ""), VMX_OK);
    Record r;
    std::string ik, pk;
    {
        Azione az;
        ASSERT_EQ(VmxPut(a, "00000001", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        EXPECT_EQ(VmxGet(b, 0, 1, "00000001", ik, pk, r), VMX_OK) << "uncommitted writes are seen by the same process";
        EXPECT_EQ(az.fine(), VMX_OK);
    }
    EXPECT_EQ(VmxGet(b, 0, 1, "00000001", ik, pk, r), VMX_OK);
}

TEST_F(Vmx, AzioneSuTreFileTuttoONiente) {
    Handle sd = crea_apri("G_sd"), mc = crea_apri("G_mc"), tab = crea_apri("C_tab");
    // An action whose fifth write fails leaves nothing.
    {
        Azione az;
        ASSERT_EQ(az.stato_inizio(), VMX_OK);
        VmxGuastoScrittura(5, VMX_DISCO_PIENO);
        EXPECT_EQ(VmxPut(sd, "00000001", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        EXPECT_EQ(VmxPut(mc, "00000001", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        EXPECT_EQ(VmxPut(tab, "00000001", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        EXPECT_EQ(VmxPut(sd, "00000002", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        EXPECT_EQ(VmxPut(mc, "00000002", rec_sd("20240101", "00051", 1), 1), VMX_DISCO_PIENO);
        EXPECT_TRUE(VmxAzioneFallita());
        EXPECT_EQ(VmxPut(tab, "00000002", rec_sd("20240101", "00051", 1), 1), VMX_AZIONE_FALLITA)
            << "nothing is written after the failure";
        EXPECT_NE(az.fine(), VMX_OK);
    }
    for (Handle h : {sd, mc, tab}) {
        std::int64_t n = -1;
        EXPECT_EQ(VmxConta(h, n), VMX_OK);
        EXPECT_EQ(n, 0);
    }
    // Nested actions commit at the outermost end; one that is dropped undoes all.
    {
        Azione esterna;
        {
            Azione interna;
            EXPECT_EQ(VmxPut(sd, "00000010", rec_sd("20240101", "00051", 1), 1), VMX_OK);
            EXPECT_EQ(interna.fine(), VMX_OK);
        }
        EXPECT_EQ(VmxPut(mc, "00000010", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        EXPECT_EQ(esterna.fine(), VMX_OK);
    }
    {
        Azione az;
        EXPECT_EQ(VmxPut(sd, "00000011", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        // left without fine(): rolled back
    }
    std::int64_t n = 0;
    VmxConta(sd, n);
    EXPECT_EQ(n, 1);
    VmxConta(mc, n);
    EXPECT_EQ(n, 1);
    // A refused add (key exists) is an answer, not a failure of the action.
    {
        Azione az;
        EXPECT_EQ(VmxPut(sd, "00000010", rec_sd("20240101", "00051", 1), 1), VMX_CHIAVE_ESISTENTE);
        EXPECT_EQ(VmxPut(sd, "00000012", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        EXPECT_EQ(az.fine(), VMX_OK);
    }
    VmxConta(sd, n);
    EXPECT_EQ(n, 2);
}

TEST_F(Vmx, CreazioneDentroAzioneAnnullataNonLasciaFile) {
    ASSERT_EQ(VmxPreparaDatabase(nome("N_sd")), VMX_OK);
    {
        Azione az;
        EXPECT_EQ(VmxCreate(nome("N_sd"), 8, 0, 0, 0, TMPL), VMX_OK);
        EXPECT_EQ(VmxCreate(nome("N_mc"), 8, 0, 0, 0, TMPL), VMX_OK);
        // dropped: rolled back
    }
    VmxRilasciaDatabase(nome("N_sd"));
    EXPECT_FALSE(VmxEsiste(nome("N_sd")));
    EXPECT_FALSE(fs::exists(dir / "N.ISD")) << "an empty database is not left behind";
    // Opening a database not yet attached inside an action is refused clearly.
    crea_apri("P_sd");
    VmxChiudiTutto();
    Handle h = 0;
    {
        Handle g = crea_apri("Q_sd");
        Azione az;
        EXPECT_EQ(VmxOpen(nome("P_sd"), 0, 3, h, ""), VMX_AZIONE_IN_CORSO);
        EXPECT_EQ(VmxOpen(nome("Q_sd"), 0, 3, h, ""), VMX_OK) << "an attached database is fine";
        az.fine();
        VmxClose(g);
    }
}

TEST_F(Vmx, KillTogliePoiIlDatabaseVuoto) {
    Handle a = crea_apri("K_sd");
    crea_apri("K_mc");
    VmxChiudiTutto();
    (void)a;
    EXPECT_EQ(VmxKill(nome("K_sd")), VMX_OK);
    EXPECT_FALSE(VmxEsiste(nome("K_sd")));
    EXPECT_TRUE(VmxEsiste(nome("K_mc")));
    EXPECT_EQ(VmxKill(nome("K_sd")), VMX_FILE_MANCANTE);
    EXPECT_EQ(VmxKill(nome("K_mc")), VMX_OK);
    EXPECT_FALSE(fs::exists(dir / "K.ISD"));
}

TEST_F(Vmx, BlocchiNelProcesso) {
    Handle a = crea_apri("A_pr", "$,&", 10);
    Handle b = 0;
    ASSERT_EQ(VmxOpen(nome("A_pr"), 0, 3, b, ""), VMX_OK);
    EXPECT_EQ(VmxLock(a, "sd"), VMX_OK);
    EXPECT_EQ(VmxLock(a, "sd"), VMX_OK);
    EXPECT_EQ(VmxLock(b, "sd"), VMX_RECORD_BLOCCATO);
    EXPECT_EQ(VmxLock(b, "mc"), VMX_OK);
    EXPECT_EQ(VmxUnlock(a, "sd"), VMX_OK);
    EXPECT_EQ(VmxLock(b, "sd"), VMX_RECORD_BLOCCATO) << "taken twice: one unlock keeps it";
    EXPECT_EQ(VmxUnlock(a, "sd"), VMX_OK);
    EXPECT_EQ(VmxUnlock(a, "sd"), VMX_NON_TROVATO) << "no more than it was taken";
    EXPECT_EQ(VmxLock(b, "sd"), VMX_OK);
    EXPECT_EQ(VmxClose(b), VMX_OK);
    EXPECT_EQ(VmxLock(a, "sd"), VMX_OK) << "closing a handle frees its locks";
    EXPECT_EQ(VmxLock(a, "chiave-troppo-lunga"), VMX_CHIAVE_NON_VALIDA);
}

TEST_F(Vmx, BloccoContesoDaDueProcessiELiberatoAllaMorte) {
    crea_apri("A_pr", "$,&", 10);
    AltraPostazione altra([&] {
        VmxImpostaRisolutore(risolutore_prova);
        Handle h = 0;
        return VmxOpen(nome("A_pr"), 0, 3, h, "") == VMX_OK && VmxLock(h, "sd") == VMX_OK;
    });
    ASSERT_TRUE(altra.pronta());
    Handle h = 0;
    ASSERT_EQ(VmxOpen(nome("A_pr"), 0, 3, h, ""), VMX_OK);
    EXPECT_EQ(VmxLock(h, "sd"), VMX_RECORD_BLOCCATO) << "answered at once, not waited";
    EXPECT_EQ(VmxLock(h, "mc"), VMX_OK);
    altra.termina();
    EXPECT_EQ(VmxLock(h, "sd"), VMX_OK) << "a dead process holds no lock";
}

TEST_F(Vmx, ProcessoUccisoAMetaAzione) {
    Handle sd = crea_apri("G_sd"), mc = crea_apri("G_mc"), tab = crea_apri("C_tab");
    ASSERT_EQ(VmxPut(sd, "00000001", rec_sd("20240101", "00051", 1, "prima"), 1), VMX_OK);
    ASSERT_EQ(VmxPut(tab, "00000001", rec_sd("20240101", "00051", 1, "prima"), 1), VMX_OK);
    (void)mc;
    int codice = in_figlio([&] {
        VmxImpostaRisolutore(risolutore_prova);
        Handle a = 0, b = 0, c = 0;
        if (VmxOpen(nome("G_sd"), 0, 3, a, "") || VmxOpen(nome("G_mc"), 0, 3, b, "") ||
            VmxOpen(nome("C_tab"), 0, 3, c, ""))
            return 2;
        VmxInizioAzione();
        for (int i = 2; i < 500; ++i) {
            std::string k = std::to_string(10000000 + i);
            VmxPut(a, k, rec_sd("20240101", "00051", 1, std::string(300, 'a')), 1);
            VmxPut(b, k, rec_sd("20240101", "00051", 1, std::string(300, 'b')), 1);
            VmxPut(c, k, rec_sd("20240101", "00051", 1, std::string(300, 'c')), 1);
        }
        VmxDelete(a, "00000001");
        kill(getpid(), SIGKILL); // dies before the action ends
        return 0;
    });
    EXPECT_EQ(codice, 128 + SIGKILL);
    VmxImpostaRisolutore(risolutore_prova);
    for (const char* f : {"G_sd", "G_mc", "C_tab"}) {
        Handle h = 0;
        ASSERT_EQ(VmxOpen(nome(f), 0, 3, h, ""), VMX_OK) << f;
        std::int64_t n = -1;
        EXPECT_EQ(VmxConta(h, n), VMX_OK);
        EXPECT_EQ(n, std::string(f) == "G_mc" ? 0 : 1) << f;
        Record r;
        std::string ik, pk;
        if (std::string(f) != "G_mc") {
            ASSERT_EQ(VmxGet(h, 0, 1, "00000001", ik, pk, r), VMX_OK) << f;
            EXPECT_EQ(descr_di(r), "prima");
        }
    }
}

TEST_F(Vmx, DueProcessiScrivonoAzioniInsieme) {
    crea_apri("G_sd");
    crea_apri("G_mc");
    crea_apri("G_pr", "$,&", 10);
    VmxChiudiTutto();
    auto lavoro = [&](int chi) {
        return [&, chi] {
            VmxImpostaRisolutore(risolutore_prova);
            Handle a = 0, b = 0;
            if (VmxOpen(nome("G_sd"), 0, 3, a, "") || VmxOpen(nome("G_mc"), 0, 3, b, "")) return 2;
            for (int i = 0; i < 300; ++i) {
                std::string k = std::to_string(chi * 10000000 + i);
                Azione az;
                if (VmxPut(a, k, rec_sd("20240101", "00051", i), 1) || VmxPut(b, k, rec_sd("20240101", "00051", i), 1))
                    return 3;
                // A reader in between keeps a cursor open across actions.
                std::string ik, pk;
                Record r;
                VmxGet(a, 1, 2, "", ik, pk, r);
                if (az.fine()) return 4;
            }
            return 0;
        };
    };
    const pid_t p1 = avvia_figlio(lavoro(1));
    const pid_t p2 = avvia_figlio(lavoro(2));
    ASSERT_EQ(attendi_figlio(p1), 0);
    ASSERT_EQ(attendi_figlio(p2), 0);
    VmxImpostaRisolutore(risolutore_prova);
    for (const char* f : {"G_sd", "G_mc"}) {
        Handle h = 0;
        ASSERT_EQ(VmxOpen(nome(f), 0, 3, h, ""), VMX_OK);
        std::int64_t n = 0;
        VmxConta(h, n);
        EXPECT_EQ(n, 600) << f;
    }
}

TEST_F(Vmx, UsoEsclusivoRifiutatoSeApertoAltrove) {
    crea_apri("E_sd");
    AltraPostazione altra([&] {
        VmxImpostaRisolutore(risolutore_prova);
        Handle h = 0;
        return VmxOpen(nome("E_sd"), 0, 3, h, "") == VMX_OK;
    });
    ASSERT_TRUE(altra.pronta());
    VmxImpostaRisolutore(risolutore_prova);
    EXPECT_EQ(VmxEsclusivo(nome("E_sd")), VMX_IN_USO);
    altra.termina();
    EXPECT_EQ(VmxEsclusivo(nome("E_sd")), VMX_OK);
    Handle h = 0;
    EXPECT_EQ(VmxOpen(nome("E_sd"), 0, 3, h, ""), VMX_IN_USO) << "held for maintenance";
    VmxRilasciaEsclusivo(nome("E_sd"));
    EXPECT_EQ(VmxOpen(nome("E_sd"), 0, 3, h, ""), VMX_OK);
}

// A posting into two databases that a full disk refuses at its commit,
// before the commit's point of no return, lands nothing and leaves nothing
// behind: the master journal SQLite keeps, in case a journal already named
// it, is removed at once, as the next start would. A small disk of its own
// is filled to every few blocks of what the posting needs.
TEST_F(Vmx, UnaRegistrazioneRifiutataDalDiscoPienoNonLasciaIlMaster) {
    if (::geteuid() != 0) GTEST_SKIP() << "a small disk of its own needs the tests to run as root";
    const fs::path disco = dir / "disco";
    fs::create_directories(disco);
    if (::mount("tmpfs", disco.c_str(), "tmpfs", 0, "size=3m") != 0)
        GTEST_SKIP() << "no disk of its own here";
    struct Smonta {
        fs::path p;
        ~Smonta() {
            VmxChiudiTutto();
            ::umount2(p.c_str(), MNT_DETACH); // the library holds the folder it worked in for the run
        }
    } smonta{disco};
    const std::string a = (disco / "A_sd").string(), b = (disco / "B_sd").string();
    int rifiutate_al_commit = 0;
    for (int libero = 4; libero <= 24; ++libero) {
        SCOPED_TRACE("blocchi liberi: " + std::to_string(libero));
        VmxChiudiTutto();
        for (const auto& e : fs::directory_iterator(disco))
            fs::remove_all(e.path());
        VmxImpostaRisolutore(risolutore_prova);
        Handle ha = crea_apri("disco/A_sd"), hb = crea_apri("disco/B_sd");
        for (int i = 1; i <= 40; ++i) {
            char k[16];
            std::snprintf(k, sizeof k, "%08d", i);
            ASSERT_EQ(VmxPut(ha, k, rec_sd("20250101", "00051", 1), 0), VMX_OK);
            ASSERT_EQ(VmxPut(hb, k, rec_sd("20250101", "00051", 1), 0), VMX_OK);
        }
        const auto prima = file_della_cartella(disco);
        struct statvfs sv {};
        ASSERT_EQ(::statvfs(disco.c_str(), &sv), 0);
        {
            std::ofstream pieno(disco / "riempi", std::ios::binary);
            const std::string blocco(sv.f_bsize, '\0');
            for (unsigned long n = 0; n + unsigned(libero) < sv.f_bavail; ++n)
                pieno.write(blocco.data(), std::streamsize(blocco.size()));
        }
        std::int16_t st;
        {
            Azione az;
            for (int i = 1; i <= 3; ++i) {
                char k[16];
                std::snprintf(k, sizeof k, "%08d", i);
                VmxPut(ha, k, rec_sd("20250102", "00052", 2, std::string(300, 'w')), 0);
                VmxPut(hb, k, rec_sd("20250102", "00052", 2, std::string(300, 'w')), 0);
            }
            st = az.fine();
        }
        rifiutate_al_commit += st == VMX_DISCO_PIENO;
        auto dopo = file_della_cartella(disco);
        dopo.erase("riempi");
        if (st != VMX_OK) {
            const auto nomi = [](const std::map<std::string, std::string>& f) {
                std::vector<std::string> v;
                for (const auto& [n, byte] : f)
                    v.push_back(n);
                return v;
            };
            EXPECT_EQ(nomi(dopo), nomi(prima)) << "nothing left";
            EXPECT_TRUE(dopo == prima) << "nothing landed";
        }
        VmxChiudiTutto();
    }
    EXPECT_GT(rifiutate_al_commit, 0);
}

// Master journals left beside vmx.db by processes killed while committing go
// when a connection opens: not while another workstation is writing (its
// commit may be using one), nor while a hot journal they list still names
// them, also when both name each other by the path another workstation saw.
TEST_F(Vmx, MasterJournalOrfaniRimossi) {
    crea_apri("A_sd");
    VmxChiudiTutto();
    VmxImpostaRisolutore(risolutore_prova);
    auto master = [&](const std::string& n, const std::vector<std::string>& journal,
                      const fs::path& cartella_scritta = {}) {
        std::ofstream f(dir / n, std::ios::binary);
        for (const auto& j : journal) f << ((cartella_scritta.empty() ? dir : cartella_scritta) / j).string() << '\0';
    };

    AltraPostazione scrittore([&] {
        VmxImpostaRisolutore(risolutore_prova);
        Handle h = 0;
        return VmxOpen(nome("A_sd"), 0, 3, h, "") == VMX_OK && VmxInizioAzione() == VMX_OK;
    });
    ASSERT_TRUE(scrittore.pronta());
    VmxImpostaRisolutore(risolutore_prova);
    master("vmx.db-mj01A2B3C4D", {"A.ISD-journal", "B.ISD-journal"});
    master("vmx.db-mj05E6F7A8B", {"A.ISD-journal", "C.ISD-journal"});
    master("vmx.db-mj0FFFFFFFF", {});
    master("vmx.db-mj0ABCDE912", {"C.ISD-journal"}, "/mnt/altra-postazione/condomini");
    master("vmx.db-mj0ABCDE934", {"D.ISD-journal"}, "/mnt/altra-postazione/condomini");
    {
        // Hot, naming its master at the end, as SQLite writes one.
        const std::string coda =
            "hot" + coda_che_nomina("/mnt/altra-postazione/condomini/vmx.db-mj0ABCDE912");
        std::ofstream(dir / "C.ISD-journal", std::ios::binary) << coda;
    }
    Handle h = 0;
    VmxImpostaAttesa(60000);
    EXPECT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK) << "opened without waiting for the writer";
    EXPECT_TRUE(fs::exists(dir / "vmx.db-mj01A2B3C4D")) << "another workstation is writing";
    scrittore.termina();
    VmxChiudiTutto();
    VmxImpostaRisolutore(risolutore_prova);

    ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
    EXPECT_FALSE(fs::exists(dir / "vmx.db-mj01A2B3C4D"));
    EXPECT_FALSE(fs::exists(dir / "vmx.db-mj0FFFFFFFF"));
    EXPECT_FALSE(fs::exists(dir / "vmx.db-mj05E6F7A8B")) << "C.ISD's journal names another";
    EXPECT_TRUE(fs::exists(dir / "vmx.db-mj0ABCDE912"))
        << "C.ISD's journal names it, whatever the path written";
    EXPECT_FALSE(fs::exists(dir / "vmx.db-mj0ABCDE934"));
    VmxChiudiTutto();
    VmxImpostaRisolutore(risolutore_prova);
    fs::remove(dir / "C.ISD-journal");
    ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
    EXPECT_FALSE(fs::exists(dir / "vmx.db-mj0ABCDE912"));
}

// A replacement of files not yet complete parks the replaced files' journals
// where the library finds them (its staging folder at either of its names):
// their master stays until they are gone; in a folder of any other name, it goes.
TEST_F(Vmx, UnMasterIlCuiGiornaleEParcheggiatoResta) {
    crea_apri("A_sd");
    for (const auto& [cartella, resta] : {std::pair{std::string(VMX_FILE_PARCHEGGIATI), true},
                                          std::pair{std::string(".ripristino-0123456789abcdef/vecchi"), true},
                                          std::pair{std::string(".ripristino-altra/vecchi"), false}}) {
        SCOPED_TRACE(cartella);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_prova);
        {
            std::ofstream f(dir / "vmx.db-mj0E0E0E0E0", std::ios::binary);
            f << (dir / "E.ISD-journal").string() << '\0';
        }
        const fs::path parcheggio = dir / cartella;
        fs::create_directories(parcheggio);
        std::ofstream(parcheggio / "E.ISD-journal") << "hot";
        Handle h = 0;
        ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
        EXPECT_EQ(fs::exists(dir / "vmx.db-mj0E0E0E0E0"), resta);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_prova);
        fs::remove_all(parcheggio.parent_path());
        ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
        EXPECT_FALSE(fs::exists(dir / "vmx.db-mj0E0E0E0E0"));
    }
}

namespace {
// Another workstation's write, from a connection of its own that does not
// wait: SQLITE_BUSY while this process holds a read of the database.
int scrittura_altrove(const fs::path& db, const std::string& sql) {
    sqlite3* c = nullptr;
    if (sqlite3_open(db.c_str(), &c) != SQLITE_OK) return -1;
    const int rc = sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(c);
    return rc;
}
} // namespace

// A run of reads shares one read transaction: another workstation cannot
// commit under it, and sees it go when the program goes idle, when the run
// ends and before a write of this process; the next read sees what was
// written meanwhile.
TEST_F(Vmx, SerieDiLettureRilasciata) {
    Handle h = crea_apri("A_sd");
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(VmxPut(h, "0000000" + std::to_string(i), rec_sd("20240101", "00051", i), 1), VMX_OK);
    const std::string cancella = "DELETE FROM sd WHERE k = '0000000";
    std::string ik, pk;
    Record r;
    auto c_e = [&](const std::string& k) { return VmxGetEsatto(h, 0, k, ik, pk, r) == VMX_OK; };

    EXPECT_TRUE(c_e("00000001"));
    EXPECT_FALSE(VmxInLettura()) << "a read outside a run holds nothing";
    {
        SerieLetture letture;
        EXPECT_FALSE(VmxInLettura()) << "opened by the first read, not before";
        EXPECT_TRUE(c_e("00000001"));
        EXPECT_TRUE(VmxInLettura());
        EXPECT_EQ(scrittura_altrove(dir / "A.ISD", cancella + "1'"), SQLITE_BUSY);
        EXPECT_TRUE(c_e("00000001")) << "the run's snapshot";

        // Idle: released, and the next read sees the other workstation's write.
        VmxRilasciaLetture();
        EXPECT_FALSE(VmxInLettura());
        EXPECT_EQ(scrittura_altrove(dir / "A.ISD", cancella + "1'"), SQLITE_OK);
        EXPECT_FALSE(c_e("00000001"));
        EXPECT_TRUE(VmxInLettura()) << "the run goes on with a new read";

        // A write of this process ends the read before it takes the write lock.
        ASSERT_EQ(VmxPut(h, "00000005", rec_sd("20240101", "00051", 5), 1), VMX_OK);
        EXPECT_FALSE(VmxInLettura());
        EXPECT_TRUE(c_e("00000005"));
        {
            Azione az;
            EXPECT_FALSE(VmxInLettura());
            ASSERT_EQ(VmxDelete(h, "00000005"), VMX_OK);
            EXPECT_FALSE(c_e("00000005"));
            EXPECT_FALSE(VmxInLettura()) << "reads inside an action are the action's";
            ASSERT_EQ(az.fine(), VMX_OK);
        }
        EXPECT_FALSE(c_e("00000005"));
        EXPECT_EQ(scrittura_altrove(dir / "A.ISD", cancella + "2'"), SQLITE_BUSY);

        // Nested runs: only the outermost ends the read.
        {
            SerieLetture interna;
            EXPECT_TRUE(c_e("00000002"));
        }
        EXPECT_TRUE(VmxInLettura());
    }
    EXPECT_FALSE(VmxInLettura());
    EXPECT_EQ(scrittura_altrove(dir / "A.ISD", cancella + "2'"), SQLITE_OK);
    EXPECT_FALSE(c_e("00000002"));
    EXPECT_EQ(chiavi(h, 1), (std::vector<std::string>{"00000003", "00000004"}));
}

// A run's scan goes on across everything that ends its read: a database
// attached (SQLite attaches only outside a transaction), a write, idle time;
// another workstation's writes in between are seen. A scan that meets damage
// says so and marks the file, inside a run as outside.
TEST_F(Vmx, SerieDiLettureConAperturaScritturaEDanno) {
    Handle h = crea_apri("A_sd");
    {
        Azione az;
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(VmxPut(h, std::to_string(10000000 + i), rec_sd("2024" + std::to_string(1000 + i % 100), "00051", i,
                                                                       std::string(100, 'x')),
                             1),
                      VMX_OK);
        ASSERT_EQ(az.fine(), VMX_OK);
    }
    SerieLetture letture;
    std::string ik, pk;
    Record r;
    int visti = 0;
    Handle hb = 0;
    while (VmxGet(h, 1, 2, "", ik, pk, r) == VMX_OK) {
        ++visti;
        EXPECT_TRUE(VmxInLettura());
        if (visti == 10) {
            hb = crea_apri("B_sd");
            ASSERT_NE(hb, 0);
        }
        if (visti == 20) ASSERT_EQ(VmxPut(hb, "00000001", rec_sd("20240101", "00051", 1), 1), VMX_OK);
        if (visti == 30) {
            VmxRilasciaLetture();
            // Written behind the scan (index key before the current one) and
            // ahead of it: only the one ahead is met.
            EXPECT_EQ(scrittura_altrove(dir / "A.ISD",
                                        "DELETE FROM sd WHERE k IN ('10000000', '10004999')"),
                      SQLITE_OK);
        }
    }
    EXPECT_EQ(visti, 4999);

    // Damage behind the library's cached pages, the change counter moved as a
    // commit would: the run's next read meets it.
    VmxRilasciaLetture();
    danneggia(dir / "A.ISD", posizione_a_meta(dir / "A.ISD", 0), std::string(4096, '\0'));
    std::string testa = contenuto_file(dir / "A.ISD").substr(24, 4);
    testa[3] = char(testa[3] + 1);
    danneggia(dir / "A.ISD", 24, testa);
    std::int16_t st = VMX_OK;
    for (int indice = 0; indice <= 2 && st != VMX_FILE_DANNEGGIATO; ++indice) {
        VmxBOF(h, indice);
        while ((st = VmxGet(h, indice, 2, "", ik, pk, r)) == VMX_OK) {
        }
    }
    EXPECT_EQ(st, VMX_FILE_DANNEGGIATO);
    EXPECT_EQ(VmxPut(h, "99999999", rec_sd("20240101", "00051", 1), 1), VMX_FILE_DANNEGGIATO);
    std::int64_t n = -1;
    EXPECT_EQ(VmxConta(hb, n), VMX_OK) << "the sound file reads on";
    EXPECT_EQ(n, 1);
}
