#pragma once
// The staging folder ".ripristino" a restore makes in the folder it restores
// into, and the journal of its swap. Where something that is not the
// program's already stands at that name (another account may make it first
// in a folder it can write), the folder takes ".ripristino-" and the first
// sixteen digits of its own identity, a name nobody can foresee, and is
// found again there by that identity. That folder may be shared, or one the
// user named, so the program does there only what the office of that folder
// (vmx_ufficio.h) could have done by hand: what stands at the name is the
// restore's only when it is a real folder made by an account of the office,
// which no account outside it can write (opened to the office, as its
// databases are, so that any workstation of the office settles what a
// crash left of it), carrying the identity the restore wrote into it, and holding
// nothing the restore does not leave there; the journal only when it is a
// file of that folder carrying the same identity, tied to this very folder
// and to the folder restored into, and naming only bare names (no "/", "\",
// ".." or control character) that the caller admits. For each file it moves
// the journal records, before the move, its size, digest, owner, mode,
// number of names, device and inode: a file is put back, or a name acted
// on, only where that very file stands (and a file the restore brought in
// only when it was made after its staging folder, where the disk records
// when files are made). The folder is made under a name nobody can predict
// and proven its own before it takes its name; its clearing removes only
// the names the restore makes there. Everything is reached through the
// folders' descriptors; nothing is deleted or renamed through a link.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vmx_file_lavoro.h"
#include "vmx_ufficio.h"

// What the journal records of a file it moves: enough to know it again.
struct Impronta {
    qint64 dimensione = -1;
    QByteArray sha256; // hex
    uint uid = 0;
    uint modo = 0;                      // permission bits
    uint nomi = 0;                      // hard links
    quint64 dispositivo = 0, inode = 0; // the very file
    bool valida() const { return dimensione >= 0; }
    bool operator==(const Impronta&) const = default;
};

enum class Trovato { Assente, File, Altro };
// What stands at `nome` in a folder: nothing, a regular file (read whole
// through its descriptor into `i`), or something else (`st` says what).
Trovato impronta_di(int cartella_fd, const std::string& nome, Impronta& i, struct stat& st);

struct VoceGiornale {
    char tipo; // 'N' new file, 'S' replaced file, 'R' removed companion (a journal)
    QString nome;
    Impronta vecchio = {}; // S, R: the file moved out of the folder, as it stood
    Impronta nuovo = {};   // N, S: the file moved in, as extracted
    // N, S of a database: the identity it had in the archive (its header's
    // "user version" and "application id"), given back at the restore's last step.
    std::optional<quint64> identita = std::nullopt;
};

// Where a swap stands, file by file, against what its journal recorded; and
// whether the program can settle it: each name in one of the states its
// renames leave, the renames done in the journal's order, nothing else in
// the staging folder's "vecchi" and "nuovi".
struct QuadroSostituzione {
    bool coerente = false;
    QString motivo; // why not, naming the file
    // Known from the files themselves, whatever the journal says: the
    // restored file (the very one) stands in the folder; a file the restore
    // moved out to "vecchi" has nothing at its name in the folder; or
    // something that is not the restored file.
    QStringList dal_backup;
    QStringList mancanti;
    QStringList diversi;
    struct Passo {
        const VoceGiornale* voce;
        int fase; // 0 not begun, 1 old file out of the folder (an earlier version's swap), 2 done
        // Within a line: the old file also named in "vecchi" while the folder
        // still holds it (fase 0), or also in "nuovi" once the file brought
        // took its name (fase 2); or the file brought back in "vecchi" by an
        // undo under way (fase 0).
        enum Mezzo { Intero, VecchioInVecchi, VecchioInNuovi, NuovoInVecchi } mezzo = Intero;
        struct stat in_cartella, vecchio, nuovo;
    };
    std::vector<Passo> passi;
};

class AppoggioRipristino {
public:
    enum class Stato {
        Assente,      // nothing at the name
        DelProgramma, // the restore's folder as it leaves it: cartella() is open
        Dubbio,       // the restore's folder (its identity) holding what it does not leave there: set aside
        Chiusa,       // a folder of the office this account cannot open: another of the office settles it
        Estraneo,     // anything else (motivo() says what): never used, never touched
    };
    static const QString NOME;
    static const char* const VECCHI; // the replaced files
    static const char* const NUOVI;  // the extracted ones
    static const char* const VOLUMI; // the volumes of a spanned archive, joined

    // The staging folder of `dest` (the destination, open): what stands at
    // ".ripristino", or, when that is not the program's (or nothing), the
    // folder of the office at the other name a restore gives it, when one
    // stands there; the one at ".ripristino" otherwise.
    static AppoggioRipristino esamina(const vmx::Cartella& dest);
    // What stands at ".ripristino" itself, examined as a staging folder.
    static AppoggioRipristino al_nome(const vmx::Cartella& dest) {
        return esamina_a(dest, NOME.toStdString());
    }
    // Whether `dest` may hold a staging folder (anything at ".ripristino",
    // or an entry under the other name): when not, nothing is to be examined.
    static bool forse_presente(const vmx::Cartella& dest);
    // A new staging folder in `dest`, proven its own and given its identity
    // before it takes its name (".ripristino", or its other name when
    // something that is not the program's stands there); Assente and
    // `errore` filled when it cannot be made (a staging folder of the office
    // already stands there, or another folder was put in its place as it was made).
    static AppoggioRipristino crea(const vmx::Cartella& dest, QString& errore);
    // Removes what a restore or a clearing killed before the folder had its
    // name, or after it gave it up, left in `dest`: folders of the office
    // under the names it has meanwhile, holding at most its identity and
    // the record of what a start did (segna_esito). Anything else under
    // such a name is left as it is. The records found, to be said.
    static QStringList togli_lasciate(const vmx::Cartella& dest);
    // Whether `dest` holds such a folder.
    static bool lasciate(const vmx::Cartella& dest);

    Stato stato() const { return stato_; }
    const QString& motivo() const { return motivo_; }
    // The name it stands at in the folder restored into.
    const QString& nome() const { return nome_; }
    const vmx::Cartella& cartella() const { return cartella_; }
    // The account that made it (a folder found), and the office of the folder restored into.
    uid_t proprietario() const { return proprietario_; }
    const vmx::Ufficio& ufficio() const { return ufficio_; }

    // One of its folders, made new (`errore` filled when it cannot be), or
    // opened as the restore leaves it (not open when it is missing).
    vmx::Cartella crea_sottocartella(const char* nome, QString& errore) const;
    vmx::Cartella sottocartella(const char* nome) const;

    // Records the file `copia` (device and inode) the restore made in the
    // folder restored into before anything was extracted (the registry's
    // copy); false when it cannot. togli_copia removes it from `dest`, at
    // `nome`, while it is that very file: a restore that changed nothing,
    // undone here or by the next start, leaves no copy behind.
    bool segna_copia(const struct stat& copia) const;
    void togli_copia(const vmx::Cartella& dest, const QString& nome) const;

    // The journal, whole, on the disk before it returns.
    bool scrivi_giornale(const std::vector<VoceGiornale>& voci, QString& errore) const;
    enum class Giornale { Assente, Valido, Scartato };
    // The journal, when it is this folder's and names only what `ammessa`
    // admits (it returns why not, or nothing); Scartato with `motivo`
    // otherwise (also a journal of an earlier version of the program, which
    // recorded too little to be settled safely).
    Giornale leggi_giornale(std::vector<VoceGiornale>& voci, QString& motivo,
                            const std::function<QString(const VoceGiornale&)>& ammessa) const;
    // The journal removed (nothing is left to settle), the folder forced to the disk.
    bool togli_giornale() const;
    // The swap marked complete, on the disk; and whether it is.
    bool segna_completato() const;
    bool completato() const;
    // What a start says it did of the swap (undone or completed), on the
    // disk before it acts, so that a start killed on the way leaves it for
    // the next one to say; and that record, empty when there is none. It
    // goes last, with the folder.
    bool segna_esito(const QString& testo) const;
    QString esito() const;

    // Where the swap of the journal `voci` stands in `dest`.
    QuadroSostituzione esamina_sostituzione(const vmx::Cartella& dest, const std::vector<VoceGiornale>& voci,
                                            bool completata) const;
    // Puts the old set back (the steps undone in reverse order, each only
    // where the file is the one examined, a name the folder held never left
    // empty; a file the swap had not yet moved stays as it stands, whatever
    // was put at its name meanwhile), forced to the disk; false with
    // `motivo` when a step could not be done (the journal then stays).
    bool annulla(const vmx::Cartella& dest, const QuadroSostituzione& q, QString& motivo) const;

    // Removes the folder from `dest`, in an order that leaves, at every step,
    // a folder the next start knows as the restore's finished work: the
    // journal first, the identity last, once the folder has given up its
    // name. Only the names a restore makes there go (its identity, journal
    // and mark, and in its folders the files `ammessa` admits as a journal
    // would name them, and the volumes); anything else leaves the folder as it
    // is and returns false with `motivo` naming it (as a failure to remove does).
    bool rimuovi(const vmx::Cartella& dest, const std::function<QString(const VoceGiornale&)>& ammessa,
                 QString& motivo) const;
    // Renames the folder aside, as it is, to ".ripristino-scartato" (or
    // "-2", "-3" …, then a name nobody can foresee, when others took those)
    // in `dest`: the new name, or nothing when it could not be.
    QString metti_da_parte(const vmx::Cartella& dest) const;
    // Where the folder stands now (moved away, it is still the folder held
    // open): its path, empty when it is gone or cannot be told.
    QString dove_si_trova() const;
    // The names in its "vecchi", for a message (nothing is read of them).
    QStringList nomi_vecchi() const;
    // The folders of the office in `dest` that carry a staging folder's
    // identity under a name a restore did not give it (moved there by
    // another account, or exchanged with one of the user's), by name.
    static QStringList altrove(const vmx::Cartella& dest);
    // The name of disk `d` (from 1) of a spanned archive, copied into its
    // "volumi", and of the archive they are joined into there.
    static std::string nome_volume(int d);
    static const char* const UNITO;

private:
    // Gives a file just made in the folder to the office, as its databases are.
    std::function<int(int)> all_ufficio() const;
    // Whether ".ripristino" in `dest` is still this very folder.
    bool ancora_qui(const vmx::Cartella& dest) const;
    // Why something in the folder, or in its folders, is not what a restore
    // makes there (naming it); empty when nothing is.
    QString non_del_ripristino_dentro(const std::function<QString(const VoceGiornale&)>& ammessa) const;
    // What stands at `nome` in `dest`, examined as a staging folder.
    static AppoggioRipristino esamina_a(const vmx::Cartella& dest, const std::string& nome);
    Stato stato_ = Stato::Assente;
    QString motivo_, nome_ = NOME;
    vmx::Cartella cartella_;
    std::string identita_;
    ino_t inode_destinazione_ = 0;
    uid_t proprietario_ = 0;
    vmx::Ufficio ufficio_;
};

// For tests: called before each step of settling or clearing a staging
// folder, naming it, so that a test can end the process there as a crash would.
extern std::function<void(const QString&)> passo_ripristino;
