#pragma once
// The index library of the rebuild window: two calls that take a data file's
// name ("<dir>00101mc.isd") and answer with a status and, for the rebuild, a
// result text. The program's library is a layer over the record-file
// library's maintenance calls; tests install a scripted one.
//
// Statuses: 0 done; 4 the data was held by another workstation (another
// attempt is asked for); 13 the file is missing; any other is an error (23
// damaged, 28 a record not matching its layout, 14 the disk). A failure is
// never 11. The result text is "-EOF-," when the file is good, otherwise what
// is wrong with it.

#include <QString>
#include <cstdint>

class LibreriaIndici {
public:
    virtual ~LibreriaIndici() = default;
    // The map step: a quick check of the file's database.
    virtual std::int16_t VTMakeMap(QString& nome, std::int32_t& zero, std::int32_t& mappa) = 0;
    // Rebuilds the file's indexes and checks it.
    virtual std::int16_t VTRebuild(QString& nome, QString& testo, std::int32_t& zero, std::int32_t& primo,
                                   std::int32_t& secondo) = 0;
};

// The library the rebuild calls (the program's own unless a test installed one).
LibreriaIndici& libreria_indici();
// Installs a library (nullptr: the program's own again). The caller keeps it.
void imposta_libreria_indici(LibreriaIndici* l);

// The program's library.
class LibreriaIndiciVmx : public LibreriaIndici {
public:
    std::int16_t VTMakeMap(QString& nome, std::int32_t& zero, std::int32_t& mappa) override;
    std::int16_t VTRebuild(QString& nome, QString& testo, std::int32_t& zero, std::int32_t& primo,
                           std::int32_t& secondo) override;
};
