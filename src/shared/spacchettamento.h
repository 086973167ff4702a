#pragma once
// Unpacking an archive within bounds. A zip file of half a megabyte can
// unpack to gigabytes, list millions of entries, or give sizes that are not
// the ones its data unpack to. Every archive the program reads (a workbook,
// a backup) is read through here: before anything is unpacked, the entries
// it lists are counted, the declared sizes of those to be read summed and
// each one's ratio of unpacked to packed size checked, each against the
// bound of its kind; while they are read, the bytes actually unpacked are
// counted, so that no entry goes past the size it declared and no archive
// past its bound. A refusal says, in Italian, the size the archive would
// unpack to.

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <zip.h>

// The bounds of a kind of archive.
struct LimitiArchivio {
    qint64 totale = 0;   // the most the entries read may unpack to, in all
    qint64 rapporto = 0; // the most an entry past SOGLIA_RAPPORTO may unpack to per byte it takes packed
    qint64 voci = 0;     // the most entries the archive may list
    const char* spazio = "ammessi"; // what the total is: "ammessi", "liberi sul disco"
};

// An entry up to this size is not held to the ratio: a short text of one
// repeated character packs past any ratio, and costs nothing to unpack.
inline constexpr qint64 SOGLIA_RAPPORTO = qint64(1) << 20;

// A workbook: a sheet of a few hundred MB is already absurd (1.3 million
// cells unpack to about 50 MB); real sheets pack 5 to 20 times, never 100;
// a workbook lists tens of entries, a few hundred with many sheets and pictures.
inline constexpr LimitiArchivio LIMITI_FOGLIO{qint64(256) << 20, 100, 10000, "ammessi"};

// A backup is extracted to the disk of the data folder: it may unpack to what
// that disk holds free. Deflate, the method the program archives with, packs
// at most 1032 to 1 (a database emptied by deletions comes near it: its freed
// pages are zeroed), so only another method's bomb, or a size that lies, goes
// past 1100. A data folder holds thousands of files, never a hundred thousand.
LimitiArchivio limiti_backup(qint64 spazio_libero);

// Why libzip failed, in the program's words (`sistema`: the system's error, when it gave one).
QString motivo_zip(int ze, int sistema = 0);
QString motivo_zip(zip_error_t* e);

// A little-endian field of `n` bytes of a zip record.
std::uint64_t campo_zip(const unsigned char* p, int n);
// The `n` bytes at `pos` of the file open at `fd`, all of them; false otherwise.
bool leggi_tratto(int fd, std::uint64_t pos, std::size_t n, std::string& dati);

// The end of an archive as its last bytes give it: its end record, and the
// zip64 one when the first cannot hold the figures.
struct FineArchivio {
    std::uint64_t posizione = 0; // of the first record of the end (zip64's, when there is one)
    std::uint32_t disco = 0;     // this disk: the last, counted from 0
    std::uint32_t disco_indice = 0;
    std::uint64_t voci = 0; // on this disk, from the end record (zip64's when it says 0xffff)
    std::uint64_t dimensione_indice = 0;
    std::uint64_t inizio_indice = 0; // on its disk
    std::string commento;
    bool zip64 = false;
    std::uint32_t disco_zip64 = 0;
    std::uint64_t inizio_zip64 = 0; // on its disk
};

// The end record within the last 64 KiB and 22 bytes of the file `fd` of
// `dimensione` bytes; false when there is none. `voci` is the end record's
// own, not yet the zip64 record's.
bool leggi_fine_archivio(int fd, std::uint64_t dimensione, FineArchivio& f);

// Why an archive of `voci` entries is refused; empty within the bound.
QString voci_oltre(std::uint64_t voci, const LimitiArchivio& limiti);

// Before libzip reads an archive's index (a listing of millions would fill
// the memory first): the entries it declares, from its end records, against
// `limiti.voci`. False with `motivo` past the bound; true when within it, or
// when the end cannot be read (libzip then says what the file is).
bool ammetti_voci(int fd, const LimitiArchivio& limiti, QString& motivo);

// An archive being read within its bounds. `z` stays the caller's.
class Spacchettamento {
public:
    Spacchettamento(zip_t* z, const LimitiArchivio& limiti);

    zip_t* zip() const { return z_; }
    // The entries to be read, before any of them is (added to those already
    // admitted): each declared size known, each ratio within the bound, the
    // sum within the total. False with motivo() otherwise, nothing admitted.
    bool ammetti(const std::vector<zip_uint64_t>& indici);
    // Why an entry was refused or a read stopped; empty while all is well.
    const QString& motivo() const { return motivo_; }

    qint64 ammessi() const { return ammessi_; }
    // Called as the bytes come, with those unpacked so far and those admitted.
    std::function<void(qint64 fatti, qint64 totale)> avanzamento;

private:
    friend class VoceSpacchettata;
    bool rifiuta(const QString& motivo);
    zip_t* z_;
    LimitiArchivio limiti_;
    QString motivo_;
    qint64 ammessi_ = 0, spacchettati_ = 0;
    std::map<zip_uint64_t, qint64> dichiarate_; // admitted entries and their declared sizes
};

// An admitted entry read as it unpacks (QXmlStreamReader reads it as a
// device; the restore copies it to a file). A read past the entry's declared
// size, or past the archive's total, fails: the bytes are counted, not the
// sizes believed. Reading to the end tests its checksum.
class VoceSpacchettata : public QIODevice {
public:
    VoceSpacchettata(Spacchettamento& archivio, zip_uint64_t indice);
    ~VoceSpacchettata() override;

    // Read-only; false with motivo() when the entry was not admitted or does not open.
    bool open(OpenMode modo) override;
    void close() override;
    bool isSequential() const override { return true; }
    bool atEnd() const override;
    // Why the read stopped before the end (a lie, a bound, damaged data), in Italian; empty otherwise.
    const QString& motivo() const { return motivo_; }

protected:
    qint64 readData(char* dati, qint64 massimo) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 fallisci(const QString& motivo);
    Spacchettamento& archivio_;
    zip_uint64_t indice_;
    zip_file_t* f_ = nullptr;
    qint64 dichiarata_ = -1, letti_ = 0;
    bool finita_ = false;
    QString motivo_;
};

// A whole admitted entry in memory (the small parts of a workbook); false
// with `motivo` when it does not read to its end.
bool leggi_voce(Spacchettamento& archivio, zip_uint64_t indice, QByteArray& dati, QString& motivo);
