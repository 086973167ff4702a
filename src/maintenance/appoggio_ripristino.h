#pragma once
// The staging folder ".ripristino" a restore makes in the folder it restores
// into, and the journal of its swap. That folder may be shared, or one the
// user named, so what stands at the name is the restore's only when it is a
// real folder carrying the identity the restore wrote into it, and the
// journal only when it is a regular file of that folder carrying the same
// identity and naming only bare names (no "/", "\", ".." or control
// character) that the caller admits. Everything is reached through the
// folders' descriptors; nothing is deleted or renamed through a link.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "vmx_file_lavoro.h"

struct VoceGiornale {
    char tipo; // 'N' new file, 'S' replaced file, 'R' removed companion (a journal)
    QString nome;
};

class AppoggioRipristino {
public:
    enum class Stato {
        Assente,      // nothing at the name
        DelProgramma, // a real folder the restore made: cartella() is open
        Estraneo,     // anything else (motivo() says what): never used, never touched
    };
    static const QString NOME;

    // What stands at ".ripristino" in the folder `dest` (the destination, open).
    static AppoggioRipristino esamina(const vmx::Cartella& dest);
    // A new staging folder in `dest`, with its identity; Assente and `errore`
    // filled when it cannot be made (something already stands at the name).
    static AppoggioRipristino crea(const vmx::Cartella& dest, QString& errore);

    Stato stato() const { return stato_; }
    const QString& motivo() const { return motivo_; }
    const vmx::Cartella& cartella() const { return cartella_; }

    // The journal, whole, on the disk before it returns.
    bool scrivi_giornale(const std::vector<VoceGiornale>& voci, QString& errore) const;
    enum class Giornale { Assente, Valido, Scartato };
    // The journal, when it is this folder's and names only what `ammessa`
    // admits (it returns why not, or nothing); Scartato with `motivo` otherwise.
    Giornale leggi_giornale(std::vector<VoceGiornale>& voci, QString& motivo,
                            const std::function<QString(const VoceGiornale&)>& ammessa) const;
    // The journal removed (nothing is left to settle), the folder forced to the disk.
    bool togli_giornale() const;
    // The swap marked complete, on the disk; and whether it is.
    bool segna_completato() const;
    bool completato() const;

    // Removes the folder whole from `dest` (the journal first: a crash
    // meanwhile must not leave a journal without its mark of completion).
    bool rimuovi(const vmx::Cartella& dest) const;
    // Renames the folder aside, as it is, to ".ripristino-scartato" (or
    // "-2", "-3" …) in `dest`: the new name, or nothing when it could not be.
    QString metti_da_parte(const vmx::Cartella& dest) const;

private:
    // Whether ".ripristino" in `dest` is still this very folder.
    bool ancora_qui(const vmx::Cartella& dest) const;
    Stato stato_ = Stato::Assente;
    QString motivo_;
    vmx::Cartella cartella_;
    std::string identita_;
};
