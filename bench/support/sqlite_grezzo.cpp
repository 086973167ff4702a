/*
 * Reads and writes the stored records straight through SQLite, as a floor that project code is
 * timed against. A connection attaches the databases, a read or write transaction wraps it, and
 * prepared statements run inside. Tracciato turns a file's template into a walk over a record's
 * bytes; scans, index columns and blank records depend on that layout. Before a timed reading run,
 * the raw scan's record counts are compared with the record library's. Text and blob views point
 * into SQLite's or the caller's memory, so they must be used before the statement moves on or the
 * bytes go.
 */
#include "sqlite_grezzo.h"

#include <algorithm>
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

// The statement is prepared once and meant to be run many times, hence the persistent flag. A bad
// SQL text ends the program here, with the text itself in the message.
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

// Bindings survive the reset and point at the caller's bytes, which are not copied, so those bytes
// must stay alive until this returns. Resetting at once leaves the statement ready for new values.
void Istruzione::esegui() {
    passo();
    reset();
}

// The view is good only until the next step, reset or finalize of this statement. A NULL column
// gives an empty view, the same as an empty text.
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
    // The schema name cannot be a bound parameter, so it is joined to the SQL, while the path is
    // bound. `p` has to be a named local because the binding keeps only a pointer to it until the
    // statement has run.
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

// A plain BEGIN takes no lock: each database is locked for reading by the first SELECT that
// touches it, and stays so until the COMMIT in the destructor. That COMMIT runs before the member
// `c` closes.
Lettura::Lettura(bool successiva)
    : c(database_gestione(), database_condominio(), successiva ? database_gestione_successiva() : QString()) {
    c.esegui("BEGIN");
}

Lettura::~Lettura() {
    c.esegui("COMMIT");
}

std::int64_t scorri(Connessione& c, const std::string& tabella, const Tracciato& t,
                    const std::function<bool(const Letto&)>& f, int indice, std::string_view da, int fino_a) {
    // Index 2 of "main.mc" gives "SELECT k, r, i2 FROM main.mc WHERE i2 >= ?1 ORDER BY i2, k"; the
    // key settles the order of equal index values. With index 0 the key is selected twice, so
    // `valore_indice` is then the key itself.
    const std::string colonna = indice ? "i" + std::to_string(indice) : "k";
    Istruzione q(c.db(), "SELECT k, r, " + colonna + " FROM " + tabella + " WHERE " + colonna +
                             " >= ?1 ORDER BY " + colonna + (indice ? ", k" : ""));
    q.testo(1, da);
    std::vector<std::uint32_t> inizi;
    std::int64_t n = 0;
    while (q.passo() == SQLITE_ROW) {
        const std::string_view r = q.colonna_blob(1);
        if (!t.inizi(r, inizi, fino_a)) fallito(("record grezzo di " + tabella).c_str());
        // The views in Letto die at the next step, so `f` must copy what it wants to keep. A
        // record that `f` declines ends the scan and is not counted.
        if (!f(Letto{q.colonna_testo(0), r, q.colonna_testo(2), inizi})) break;
        ++n;
    }
    q.reset();
    return n;
}

std::int64_t leggi_tutto(Connessione& c, const std::string& tabella, const Tracciato& t, int indice,
                         std::string_view prefisso) {
    return scorri(
        c, tabella, t,
        [&](const Letto& l) {
            // The scan starts at the prefix and runs in order, so the first value without it means
            // no more will follow. An empty prefix matches every value and the whole file is read.
            if (l.valore_indice.substr(0, prefisso.size()) != prefisso) return false;
            benchmark::DoNotOptimize(l.r);
            return true;
        },
        indice, prefisso);
}

namespace {
// The records the library finds through an index, from a prefix on while they start with it.
std::int64_t conta_con_prefisso(const QString& file, int indice, std::string_view prefisso) {
    if (prefisso.empty()) return conta_file(file, indice);
    vmx::Handle h = 0;
    // A file that does not open counts as zero records, which stessi_record then reports as a
    // mismatch.
    if (VmxOpen(file, 0, 3, h, password_archivi)) return 0;
    std::string ci, cp;
    vmx::Record r;
    std::int64_t n = 0;
    for (int op = 0; vmx::VmxGet(h, indice, op, std::string(prefisso), ci, cp, r) == 0 &&
                     std::string_view(ci).substr(0, prefisso.size()) == prefisso;
         op = 2)
        ++n;
    VmxClose(h);
    return n;
}
} // namespace

// Only the counts are compared, not the contents. Two empty reads agree but would measure nothing,
// so zero records is a failure too.
bool stessi_record(Connessione& c, const std::string& tabella, const Tracciato& t, const QString& file,
                   int indice, std::string_view prefisso) {
    const std::int64_t n = leggi_tutto(c, tabella, t, indice, prefisso);
    const std::int64_t m = conta_con_prefisso(file, indice, prefisso);
    if (n == 0 || n != m)
        std::fprintf(stderr, "%s: %lld record grezzi, %lld della libreria\n", tabella.c_str(), (long long)n,
                     (long long)m);
    return n > 0 && n == m;
}

// "c.tab" goes to nome_file_condominio with "tab", "n.sf" to nome_file_nuova_gestione with "sf",
// and anything else, such as "main.pp", to nome_file_gestione. A name without a dot is passed
// whole, since npos + 1 wraps to 0.
QString file_di(const std::string& tabella) {
    const QString base = QString::fromStdString(tabella.substr(tabella.find('.') + 1));
    return tabella.rfind("c.", 0) == 0   ? nome_file_condominio(base)
           : tabella.rfind("n.", 0) == 0 ? nome_file_nuova_gestione(base)
                                         : nome_file_gestione(base);
}

namespace {
bool con_successiva(const std::vector<Fonte>& fonti) {
    return std::any_of(fonti.begin(), fonti.end(), [](const Fonte& f) { return f.tabella[0] == 'n'; });
}
} // namespace

bool stessi_record(const std::vector<Fonte>& fonti) {
    Lettura l(con_successiva(fonti));
    for (const Fonte& f : fonti)
        if (!stessi_record(l.c, f.tabella, *f.t, file_di(f.tabella), f.indice, f.prefisso)) return false;
    return true;
}

std::int64_t leggi_tutte(const std::vector<Fonte>& fonti) {
    Lettura l(con_successiva(fonti));
    std::int64_t n = 0;
    for (const Fonte& f : fonti)
        n += leggi_tutto(l.c, f.tabella, *f.t, f.indice, f.prefisso);
    return n;
}

void confronta_letture(benchmark::State& s, const std::string& nome, const std::vector<Fonte>& fonti,
                       const std::function<void()>& progetto) {
    if (!stessi_record(fonti)) {
        s.SkipWithError("la lettura grezza non vede gli stessi record");
        return;
    }
    // One raw read beforehand gives the size. The timed floor opens its own connection,
    // transaction and statements on every call, so their cost is part of it.
    confronta(s, nome, int(leggi_tutte(fonti)), progetto, [&] { leggi_tutte(fonti); });
}

Tracciato::Tracciato(const char* tmpl) {
    std::vector<vmx::Campo> c;
    if (!vmx::analizza_template(tmpl, c)) fallito("tracciato");
    for (const vmx::Campo& f : c) {
        const char tipo = f.tipo == vmx::Tipo::Testo   ? '$'
                          : f.tipo == vmx::Tipo::Int16 ? '%'
                          : f.tipo == vmx::Tipo::Int32 ? '&'
                                                       : '#';
        // A field that is not an array is kept as one element, so the walks need no special case
        // for it. Only texts can carry an index width.
        campi_.push_back(
            {tipo, f.elementi ? f.elementi : 1, f.tipo == vmx::Tipo::Testo ? f.larghezza_indice : 0});
        if (campi_.back().larghezza_indice) ++indici_;
    }
}

bool Tracciato::inizi(std::string_view r, std::vector<std::uint32_t>& out, int fino_a) const {
    out.resize(campi_.size());
    std::size_t p = 0;
    for (std::size_t i = 0; i < campi_.size(); ++i) {
        out[i] = std::uint32_t(p);
        // Stops before walking field `fino_a`: its start is known but its own bytes are not
        // checked, and the entries of `out` after it are not filled in.
        if (int(i) == fino_a) return true;
        const Campo& c = campi_[i];
        if (c.tipo == '$') {
            for (int e = 0; e < c.elementi; ++e) {
                std::uint64_t n = 0;
                int shift = 0;
                for (;;) {
                    // A length holds seven bits per byte, lowest first, with the high bit meaning
                    // that more follow: AC 02 is 44 + (2 << 7) = 300. The shift limit stops a run
                    // of continuation bytes before it passes 64 bits.
                    if (p >= r.size() || shift > 56) return false;
                    const auto b = static_cast<unsigned char>(r[p++]);
                    n |= std::uint64_t(b & 0x7f) << shift;
                    if (!(b & 0x80)) break;
                    shift += 7;
                }
                // Compared with what is left rather than as p + n, which could wrap round for a
                // huge length.
                if (n > r.size() - p) return false;
                p += n;
            }
        } else {
            p += std::size_t(c.elementi) * (c.tipo == '%' ? 2 : c.tipo == '&' ? 4 : 8);
            if (p > r.size()) return false;
        }
    }
    // A full walk must end exactly at the last byte; left-over bytes mean the record is not of
    // this template.
    return p == r.size();
}

// A given text goes into the first element of its field, and the other elements stay empty. If a
// field is given twice the last text wins, and one given for a number field is ignored.
std::string Tracciato::vuoto(std::initializer_list<std::pair<int, std::string_view>> testi) const {
    Codifica r;
    std::string zeri;
    for (std::size_t i = 0; i < campi_.size(); ++i) {
        const Campo& c = campi_[i];
        if (c.tipo != '$') {
            zeri.assign(std::size_t(c.elementi) * (c.tipo == '%' ? 2 : c.tipo == '&' ? 4 : 8), '\0');
            r.grezzo(zeri.data(), zeri.size());
            continue;
        }
        std::string_view t;
        for (const auto& [campo, testo] : testi)
            if (campo == int(i)) t = testo;
        r.testo(t);
        for (int e = 1; e < c.elementi; ++e)
            r.testo({});
    }
    return r.dati();
}

std::vector<std::int64_t> righe(const std::vector<std::string>& tabelle) {
    Lettura l;
    std::vector<std::int64_t> n;
    for (const std::string& t : tabelle) {
        Istruzione q(l.c.db(), "SELECT count(*) FROM " + t);
        q.passo();
        n.push_back(q.colonna_intero(0));
    }
    return n;
}

// Counts before and after on separate connections, so `f` must have committed for its rows to
// show. The first count's transaction is closed by then and does not block a writer in `f`. From
// 10 rows to 13 gives 3; rows removed give a negative number.
std::vector<std::int64_t> aggiunte(const std::vector<std::string>& tabelle, const std::function<void()>& f) {
    const auto prima = righe(tabelle);
    f();
    auto dopo = righe(tabelle);
    for (std::size_t i = 0; i < dopo.size(); ++i)
        dopo[i] -= prima[i];
    return dopo;
}

// The results are views into `r`, which must outlive them. An array field gives one entry per
// element, each found from where the text before it ended.
bool Tracciato::chiavi_indice(std::string_view r, std::vector<std::string_view>& out) const {
    thread_local std::vector<std::uint32_t> inizi;
    out.clear();
    if (!this->inizi(r, inizi)) return false;
    for (std::size_t i = 0; i < campi_.size(); ++i) {
        if (!campi_[i].larghezza_indice) continue;
        std::uint32_t p = inizi[i];
        for (int e = 0; e < campi_[i].elementi; ++e) {
            const std::string_view t = testo_in(r, p);
            p = std::uint32_t(t.data() + t.size() - r.data());
            // The first characters, not bytes: a UTF-8 character is one.
            std::size_t fine = 0;
            // Each turn takes one lead byte and the continuation bytes (10xxxxxx) after it. With a
            // width of 5, "città" keeps 6 bytes, because its last letter takes two.
            for (int n = 0; fine < t.size() && n < campi_[i].larghezza_indice; ++n)
                do
                    ++fine;
                while (fine < t.size() && (static_cast<unsigned char>(t[fine]) & 0xc0) == 0x80);
            out.push_back(t.substr(0, fine));
        }
    }
    return true;
}

// `campo` must be a real field number, from 0 to campi() - 1, as it is used unchecked to pick the
// result.
std::uint32_t inizio(const Tracciato& t, std::string_view r, int campo) {
    thread_local std::vector<std::uint32_t> inizi;
    if (!t.inizi(r, inizi, campo)) fallito("record grezzo");
    return inizi[std::size_t(campo)];
}

namespace {
// Numbered parameters let all three forms share one binding order: ?1 the key, ?2 the record, ?3
// onwards the index columns. Two indexes with `modo` 1 give "(k, r, i1, i2) VALUES(?1, ?2, ?3,
// ?4)".
std::string sql_scrittura(const std::string& tabella, int indici, int modo) {
    std::string cols = "k, r", vals = "?1, ?2", set = "r = ?2";
    for (int i = 1; i <= indici; ++i) {
        cols += ", i" + std::to_string(i);
        vals += ", ?" + std::to_string(i + 2);
        set += ", i" + std::to_string(i) + " = ?" + std::to_string(i + 2);
    }
    if (modo == 0) return "INSERT OR REPLACE INTO " + tabella + "(" + cols + ") VALUES(" + vals + ")";
    if (modo == 1) return "INSERT INTO " + tabella + "(" + cols + ") VALUES(" + vals + ")";
    // An update whose key is not there changes no row and raises no error.
    return "UPDATE " + tabella + " SET " + set + " WHERE k = ?1";
}
} // namespace

// The layout is held by reference, so it must outlive the writer; those from tracciato_di are
// static and do.
Scrittore::Scrittore(Connessione& c, const std::string& tabella, const Tracciato& t, int modo)
    : t_(t), q_(c.db(), sql_scrittura(tabella, t.indici(), modo)) {}

// The index columns are cut from `record` itself, so they cannot disagree with the blob written
// beside them. They are bound as views into it, and it must not change before esegui() returns.
void Scrittore::scrivi(std::string_view chiave, std::string_view record) {
    if (!t_.chiavi_indice(record, chiavi_)) fallito("record grezzo da scrivere");
    q_.testo(1, chiave);
    q_.blob(2, record);
    for (std::size_t i = 0; i < chiavi_.size(); ++i)
        q_.testo(int(i) + 3, chiavi_[i]);
    q_.esegui();
}

bool leggi_record(Istruzione& q, std::string_view k, std::string* record) {
    q.testo(1, k);
    const bool c = q.passo() == SQLITE_ROW;
    if (c) {
        // The bytes belong to the statement until the reset below, so the copy has to come first.
        const std::string_view r = q.colonna_blob(0);
        if (record)
            record->assign(r);
        else
            benchmark::DoNotOptimize(r);
    }
    q.reset();
    return c;
}

std::string record_di(Istruzione& q, std::string_view k) {
    std::string r;
    if (!leggi_record(q, k, &r)) fallito("record grezzo mancante");
    return r;
}

// Writes use mode 0, so a counter not yet stored is created by its first write.
Contatori::Contatori(Connessione& c)
    : leggi_(c.db(), "SELECT r FROM main.pr WHERE k = ?1"),
      scrivi_(c, "main.pr", tracciato_di<Progressivo>(), 0), record_(tracciato_di<Progressivo>().vuoto()) {}

// A counter with no row reads as 0. The number is the 32-bit integer at the very start of the
// record.
std::int32_t Contatori::ultimo(std::string_view nome) {
    std::string r;
    return leggi_record(leggi_, nome, &r) ? intero32_in(r, 0) : 0;
}

// Only the first four bytes of the reused blank record change between calls, and the whole stored
// row is replaced by it.
void Contatori::scrivi(std::string_view nome, std::int32_t n) {
    metti(record_, 0, n);
    scrivi_.scrivi(nome, record_);
}

// 42 gives "00000042". The view points at a member buffer, so the next call overwrites it.
std::string_view Contatori::chiave(std::int32_t n) {
    std::snprintf(chiave_, sizeof chiave_, "%08d", int(n));
    return chiave_;
}

// The comma expression makes the library let its reads go before the connection opens. BEGIN
// IMMEDIATE then asks for the write lock up front, so any wait happens here and not at the first
// write.
Scrittura::Scrittura() : c((vmx::VmxRilasciaLetture(), database_gestione()), database_condominio()) {
    c.esegui("BEGIN IMMEDIATE");
}

// Undoes everything when fine() was not reached, as on an early return. It calls sqlite3_exec
// directly, so a rollback that fails does not abort the program.
Scrittura::~Scrittura() {
    if (!finita) sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Scrittura::fine() {
    c.esegui("COMMIT");
    finita = true;
}

// Nothing is checked against the end of the record, so `p` must be the start of a text that
// Tracciato::inizi has already walked past in these same bytes.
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

// The inverse of testo_in: 300 is written as AC 02, a length below 128 takes one byte, and an
// empty text is a single zero byte.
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

// `giorni` is left untouched when the result is false. Exactly eight digits are needed, and the
// day is checked against its month: 20000229 passes, 19000229 does not.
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
    // Years are counted from March, so a leap day falls at the end of one. For 19700101, y = 1969,
    // era = 4, yoe = 369, doy = 306 and doe = 135080; 4 * 146097 + 135080 - 719468 = 0.
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + g - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    giorni = std::int64_t(era) * 146097 + doe - 719468;
    return true;
}

} // namespace bench::grezzo
