/*
 * Reads, tests, creates and replaces the pair of 32-bit numbers at bytes 60 and 68 of an SQLite
 * header. One test, segno, tells the mark from other pairs, and the two generators draw until
 * their pair lies on the wanted side of it. Everything works on values and bytes in memory.
 */
#include "segno_ripristino.h"

#include <QRandomGenerator>
#include <cstring>

namespace {
// An odd multiplier and an xor can both be undone modulo 2^32, so different inputs never share an
// output: 1 gives 0xC420BA54, and a single input gives 0.
std::uint32_t derivato(std::uint32_t v) {
    return (v * 0x9E3779B1u) ^ 0x5A17C3E5u;
}

bool segno(std::uint32_t user_version, std::uint32_t application_id) {
    return user_version != 0 && application_id == derivato(user_version);
}
} // namespace

bool IdentitaDatabase::di_ripristino() const {
    return letta && segno(user_version, application_id);
}

IdentitaDatabase identita_nell_intestazione(const unsigned char* dati, std::size_t n) {
    IdentitaDatabase i;
    // The 16 bytes compared include the string's closing zero; 72 is where the second field ends
    // (68 + 4). On failure letta stays false, so di_ripristino answers no.
    if (n < 72 || std::memcmp(dati, "SQLite format 3", 16) != 0) return i;
    std::memcpy(&i.user_version, dati + 60, 4);
    std::memcpy(&i.application_id, dati + 68, 4);
    i.letta = true;
    return i;
}

IdentitaDatabase nuovo_segno_di_ripristino() {
    IdentitaDatabase i;
    i.letta = true;
    // The version starts at 0, so at least one draw is made; 0 must go because segno refuses it.
    while (i.user_version == 0 || derivato(i.user_version) == 0)
        i.user_version = QRandomGenerator::system()->generate();
    i.application_id = derivato(i.user_version);
    return i;
}

IdentitaDatabase nuova_identita_propria() {
    IdentitaDatabase i;
    i.letta = true;
    while (i.user_version == 0 || i.application_id == 0 || segno(i.user_version, i.application_id)) {
        i.user_version = QRandomGenerator::system()->generate();
        i.application_id = QRandomGenerator::system()->generate();
    }
    return i;
}

std::uint64_t senza_segno_di_ripristino(std::uint64_t numero) {
    return segno(std::uint32_t(numero >> 32), std::uint32_t(numero)) ? nuova_identita_propria().numero()
                                                                     : numero;
}

bool togli_segno_di_ripristino(unsigned char* dati, std::size_t n) {
    if (!identita_nell_intestazione(dati, n).di_ripristino()) return false;
    const IdentitaDatabase i = nuova_identita_propria();
    std::memcpy(dati + 60, &i.user_version, 4);
    std::memcpy(dati + 68, &i.application_id, 4);
    return true;
}
