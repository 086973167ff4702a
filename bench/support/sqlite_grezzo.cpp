#include "sqlite_grezzo.h"

#include <cstdio>
#include <cstdlib>

#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "vmx.h"

namespace bench::grezzo {

namespace {
[[noreturn]] void errore_sqlite(sqlite3* db, const std::string& cosa) {
    std::fprintf(stderr, "sqlite: %s: %s\n", cosa.c_str(), db ? sqlite3_errmsg(db) : "?");
    std::abort();
}
} // namespace

Istruzione::Istruzione(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK)
        errore_sqlite(db, sql);
}

Istruzione::~Istruzione() {
    sqlite3_finalize(st_);
}

int Istruzione::passo() {
    const int rc = sqlite3_step(st_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) errore_sqlite(db_, sqlite3_sql(st_));
    return rc;
}

void Istruzione::esegui() {
    passo();
    reset();
}

std::string_view Istruzione::colonna_testo(int c) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
    return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st_, c))) : std::string_view();
}

std::string_view Istruzione::colonna_blob(int c) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, c));
    return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st_, c))) : std::string_view();
}

Connessione::Connessione(const QString& gestione, const QString& condominio, const QString& successiva) {
    if (sqlite3_open_v2(gestione.toStdString().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        errore_sqlite(db_, "apertura di " + gestione.toStdString());
    sqlite3_busy_timeout(db_, 10000);
    auto attacca = [&](const QString& percorso, const char* nome) {
        Istruzione a(db_, std::string("ATTACH DATABASE ?1 AS ") + nome);
        const std::string p = percorso.toStdString();
        a.testo(1, p);
        a.esegui();
    };
    attacca(condominio, "c");
    if (!successiva.isEmpty()) attacca(successiva, "n");
    // The durability of the data folder's own databases.
    esegui("PRAGMA main.journal_mode=DELETE; PRAGMA main.synchronous=FULL; PRAGMA c.journal_mode=DELETE;"
           "PRAGMA c.synchronous=FULL;");
    if (!successiva.isEmpty()) esegui("PRAGMA n.journal_mode=DELETE; PRAGMA n.synchronous=FULL;");
}

Connessione::~Connessione() {
    sqlite3_close_v2(db_);
}

void Connessione::esegui(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s: %s\n", sql, err ? err : "?");
        std::abort();
    }
}

QString database_gestione() {
    return cartella_dati + codice_condominio + codice_gestione + ".ISD";
}
QString database_condominio() {
    return cartella_dati + codice_condominio + ".ISD";
}
QString database_gestione_successiva() {
    return cartella_dati + codice_condominio + codice_gestione_successiva() + ".ISD";
}

Tracciato::Tracciato(const char* tmpl) {
    std::vector<vmx::Campo> c;
    if (!vmx::analizza_template(tmpl, c)) fallito("tracciato");
    for (const vmx::Campo& f : c) {
        const char tipo = f.tipo == vmx::Tipo::Testo   ? '$'
                          : f.tipo == vmx::Tipo::Int16 ? '%'
                          : f.tipo == vmx::Tipo::Int32 ? '&'
                                                       : '#';
        campi_.push_back({tipo, f.elementi ? f.elementi : 1});
    }
}

bool Tracciato::inizi(std::string_view r, std::vector<std::uint32_t>& out, int fino_a) const {
    out.resize(campi_.size());
    std::size_t p = 0;
    for (std::size_t i = 0; i < campi_.size(); ++i) {
        out[i] = std::uint32_t(p);
        if (int(i) == fino_a) return true;
        const Campo& c = campi_[i];
        if (c.tipo == '$') {
            for (int e = 0; e < c.elementi; ++e) {
                std::uint64_t n = 0;
                int shift = 0;
                for (;;) {
                    if (p >= r.size() || shift > 56) return false;
                    const auto b = static_cast<unsigned char>(r[p++]);
                    n |= std::uint64_t(b & 0x7f) << shift;
                    if (!(b & 0x80)) break;
                    shift += 7;
                }
                if (n > r.size() - p) return false;
                p += n;
            }
        } else {
            p += std::size_t(c.elementi) * (c.tipo == '%' ? 2 : c.tipo == '&' ? 4 : 8);
            if (p > r.size()) return false;
        }
    }
    return p == r.size();
}

std::string_view testo_in(std::string_view r, std::uint32_t p) {
    std::uint64_t n = 0;
    int shift = 0;
    for (;;) {
        const auto b = static_cast<unsigned char>(r[p++]);
        n |= std::uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
        shift += 7;
    }
    return r.substr(p, n);
}

Codifica& Codifica::testo(std::string_view s) {
    std::uint64_t n = s.size();
    while (n >= 0x80) {
        b_.push_back(char((n & 0x7f) | 0x80));
        n >>= 7;
    }
    b_.push_back(char(n));
    b_.append(s);
    return *this;
}

bool giorni_da_testo(std::string_view t, std::int64_t& giorni) {
    if (t.size() != 8) return false;
    int v[3] = {0, 0, 0};
    const int larghezze[3] = {4, 2, 2};
    std::size_t p = 0;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < larghezze[k]; ++i, ++p) {
            if (t[p] < '0' || t[p] > '9') return false;
            v[k] = v[k] * 10 + (t[p] - '0');
        }
    const int a = v[0], m = v[1], g = v[2];
    static constexpr int mesi[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisestile = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    if (a < 1 || m < 1 || m > 12 || g < 1 || g > mesi[m - 1] + (m == 2 && bisestile ? 1 : 0)) return false;
    // Days from the civil date (proleptic Gregorian calendar).
    const int y = m <= 2 ? a - 1 : a;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + g - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    giorni = std::int64_t(era) * 146097 + doe - 719468;
    return true;
}

} // namespace bench::grezzo
