#pragma once
// The mark of a restore not finished. Each database a restore brings in
// carries, from its extraction to the restore's last step, an identity only
// a restore gives (the header's "user version" drawn at random, its
// "application id" derived from it): a start then finds the databases of a
// restore that never finished even when its staging folder is gone. The
// program's own databases carry two random numbers, which look so once in
// four thousand million. An archive never brings the mark: a backup of a
// database that carries it stores the database with an identity of its own,
// and a restore gives such a database one at its last step.

#include <cstddef>
#include <cstdint>

struct IdentitaDatabase {
    bool letta = false;
    std::uint32_t user_version = 0, application_id = 0;
    // Whether it is the mark of a restore not finished.
    bool di_ripristino() const;
    // As one number: the user version in the high half.
    std::uint64_t numero() const { return (std::uint64_t(user_version) << 32) | application_id; }
};

// The identity in a database's first bytes (at least the header's first 72).
IdentitaDatabase identita_nell_intestazione(const unsigned char* dati, std::size_t n);
// A new mark of a restore not finished.
IdentitaDatabase nuovo_segno_di_ripristino();
// A new identity of a database's own, never a restore's mark.
IdentitaDatabase nuova_identita_propria();
// `numero` (an identity as one number), or a new one of its own when it is a restore's mark.
std::uint64_t senza_segno_di_ripristino(std::uint64_t numero);
// Gives the database image `dati` (at least its header) an identity of its
// own in place of a restore's mark; false when it carried none.
bool togli_segno_di_ripristino(unsigned char* dati, std::size_t n);
