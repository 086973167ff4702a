#pragma once
// The program's own working files (a staging folder, its journal, a master
// journal, the lock file, a hidden temporary name) sit in folders others may
// write too: a shared data folder, a key, an alternative restore folder. So
// such a file is the program's only when it is what the program makes there:
// it is examined without following a link, accepted only as a regular file
// (or a real folder), read up to a size the program could have written, and
// reached through a descriptor of its folder from the check to the act.
// Nothing here deletes or renames through a link.

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace vmx {

// A folder opened once, without following a link at its last step; every
// later step goes through its descriptor. Move-only; closes on destruction.
class Cartella {
public:
    Cartella() = default;
    // The folder at `percorso` (its last step must be a real folder; inside
    // a folder held for the run, reached through it).
    explicit Cartella(const std::string& percorso);
    // The folder `nome` (a bare name) inside `madre`.
    Cartella(const Cartella& madre, const std::string& nome);
    // The folder a user or the settings name, a link at its last step
    // followed as the system follows it; everything inside goes through it.
    // A folder held for the run (vmx_cartelle_tenute.h), or one inside it, is
    // reached through the folder held, never by its name again.
    static Cartella seguendo(const std::string& percorso);
    // A folder the caller has opened (`fd`, now the Cartella's own).
    static Cartella adotta(int fd);
    // No folder: its opening failed with `errore`.
    static Cartella non_aperta(int errore);
    ~Cartella();
    Cartella(Cartella&& altra) noexcept;
    Cartella& operator=(Cartella&& altra) noexcept;
    Cartella(const Cartella&) = delete;
    Cartella& operator=(const Cartella&) = delete;

    bool aperta() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // errno of a failed opening (ELOOP or ENOTDIR: a link or not a folder).
    int errore() const { return errore_; }
    // The folder's own device and inode (valid when open).
    const struct stat& identita() const { return st_; }

    // The folder at an absolute path that holds no link (as realpath gives
    // it), reached step by step from "/" without following a link anywhere:
    // a step that is now a link fails with ELOOP, one that is no folder with
    // ENOTDIR. A folder that may be passed through but not read is reached
    // only (O_PATH): what is inside can still be opened, made and renamed.
    static Cartella lungo_percorso(const std::string& assoluto);

private:
    void apri(int base, const char* nome, bool segui = false);
    int fd_ = -1;
    int errore_ = 0;
    struct stat st_ {};
};

// What stands at a name in a folder, its last step not followed.
enum class TipoVoce { Assente, Regolare, Cartella, Link, Altro, Errore };
TipoVoce tipo_voce(int cartella_fd, const std::string& nome, struct stat* st = nullptr);
// A path's last step not followed (lstat).
TipoVoce tipo_voce(const std::string& percorso, struct stat* st = nullptr);

// What stands at a name instead of a file the program made, for the
// messages that name it: "un collegamento", "una FIFO", "una cartella",
// "un dispositivo", "un socket"; empty for a regular file.
const char* natura_voce(const struct stat& st);
// The same for a regular file the program does not use.
inline constexpr const char* NATURA_PIU_NOMI = "un file con più di un nome";
inline constexpr const char* NATURA_TROPPO_GRANDE = "un file più grande di quanto il programma vi scriva";
// A file of the library's own that does not read as what the library writes there.
inline constexpr const char* NATURA_NON_ARCHIVIO =
    "un file danneggiato o che non è un archivio del programma";

// A bare name the program may have made in one of its folders: not empty,
// not "." or "..", no "/", "\\" or control character.
bool nome_semplice(std::string_view nome);

enum class EsitoLettura {
    Letto,        // a regular file, read whole into `testo`
    Assente,      // nothing at that name
    NonRegolare,  // a link, a FIFO, a folder, a device, a socket: not opened for reading
    TroppoGrande, // larger than `massimo`: not the program's
    Errore        // it could not be read (errno kept)
};
// Reads a file the program opens of its own accord: opened non-blocking and
// without following a link, accepted only when the open descriptor is a
// regular file, read up to `massimo` bytes.
EsitoLettura leggi_file_lavoro(int cartella_fd, const std::string& nome, std::size_t massimo,
                               std::string& testo);
// The same by path: the folder is reached as written, the last step not followed.
EsitoLettura leggi_file_lavoro(const std::string& percorso, std::size_t massimo, std::string& testo);
// A word for an outcome other than Letto, for the messages that name the file.
const char* descrivi(EsitoLettura e);

// The identity a restore writes into its staging folder: the file's name and
// the text it begins with.
inline constexpr const char* NOME_IDENTITA_APPOGGIO = "identita";
inline constexpr std::string_view INTESTAZIONE_APPOGGIO = "VELMORA-APPOGGIO 1 ";
// Whether the folder `nome` of `madre_fd` carries that identity: a restore's
// staging folder wherever it stands now (moved away by another account,
// exchanged with `Verbali`), never a folder of the user's.
bool cartella_di_appoggio(int madre_fd, const std::string& nome);
// The names a restore gives its staging folder in the folder it restores
// into: ".ripristino", or, where something else stands there first,
// ".ripristino-" and sixteen hexadecimal digits of its identity.
inline constexpr std::string_view NOME_APPOGGIO = ".ripristino";
inline constexpr std::size_t CIFRE_NOME_APPOGGIO = 16;
bool nome_di_appoggio(std::string_view nome);

// Opens a regular file of the folder for reading (plus `flags`), non-blocking
// and without following a link; -1 otherwise, errno ELOOP for a link and
// EINVAL for anything else that is not a regular file.
int apri_regolare(int cartella_fd, const std::string& nome, int flags = 0);

// Removes `nome` from the folder and, when it is a real folder, everything
// in it first, never following a link (a link found is removed as a link,
// never what it names). 0, or the errno of the first failure.
int rimuovi_albero(int cartella_fd, const std::string& nome);

// The names in a folder held open ("." and ".." left out, as the system's
// bytes); false when it cannot be read.
bool voci_cartella(int cartella_fd, std::vector<std::string>& voci);

// The folder's entries forced to the disk (renames and removals made in it).
bool sincronizza_cartella(int cartella_fd);

// Writes a small working file of the program whole: a new hidden file made
// in the folder (never through a link), written, forced to the disk and
// renamed over `nome`, the folder forced after it. 0, or the errno of the
// failure (the hidden file then removed, `nome` as it was). `scritto` gets
// the file written (its device and inode), to know it again later;
// `prepara` is as for scrivi_file_nuovo.
int scrivi_file_lavoro(int cartella_fd, const std::string& nome, std::string_view dati,
                       struct stat* scritto = nullptr, const std::function<int(int)>& prepara = {});
// Rewrites the working file `nome` where it stands, only while it is the
// file `atteso` (device and inode) with one name: where another's file may
// not be replaced (a folder with the sticky bit) and a reader meanwhile can
// tell a file half written (its own sum). 0, or the errno (ESTALE when
// another file stands there).
int riscrivi_file_lavoro(int cartella_fd, const std::string& nome, std::string_view dati,
                         const struct stat& atteso);
// The same for a file that does not exist yet, which only this account may
// write (0644): given its name never over anything (EEXIST when taken).
// `prepara`, when given, is called with the new file's descriptor before it
// is written (to give it its group and mode): 0, or the errno that stops it.
int scrivi_file_nuovo(int cartella_fd, const std::string& nome, std::string_view dati,
                      const std::function<int(int)>& prepara = {});

// The text of a system error number, in Italian ("il disco è pieno" …), for
// the messages that say why a file could not be made or used.
std::string descrivi_errore(int errore);

// ------------------------------------------------------------ names the program picks for itself
// Others who can make files in a folder (a shared data folder, a key) could
// take a name the program picks by rule before it does, for every process,
// and so block each of its writes for good. So every such name carries a
// random part from the kernel, after this process's number (which tells a
// leftover of an ended process) and a count of this process:
// "<prima><pid>-<n>-<12 hex><dopo>".

// A new name of that form; empty, with errno, when the kernel gives no random bytes.
std::string nome_di_lavoro(std::string_view prima, std::string_view dopo = {});
// What a making of a working file answers when every name tried was taken.
inline constexpr int NOMI_DI_LAVORO_PRESI = ENOTUNIQ;
// Calls `fai` with a new name of nome_di_lavoro while it answers EEXIST (a
// name taken, by anything at all, is passed over, never opened), at most
// 100 times: its answer (0, or an errno), or NOMI_DI_LAVORO_PRESI.
int con_nome_di_lavoro(std::string_view prima, std::string_view dopo,
                       const std::function<int(const std::string&)>& fai);
// The process number in a name nome_di_lavoro made with `prima` and `dopo`
// (`prima` empty: any hidden name ".<x>." before it); 0 for any other name.
pid_t processo_del_nome(std::string_view nome, std::string_view prima, std::string_view dopo);
// Tests: fills every random part of a name (these, and crea_cartella_propria's)
// instead of the kernel, to know the names in advance.
extern void (*caso_dei_nomi)(unsigned char* byte, std::size_t n);

// A working file that a process of the program killed at work left in the
// folder under a hidden name of its own (a user's save, ".velmora-…", or a
// small file, ".<nome>.….tmp" where `file_piccolo` says `nome` is one the
// program writes: a user's own hidden ".….tmp" may take that form too):
// removed when it is proven the program's and abandoned: a regular file of
// this account with one name, of that form, its process no longer running
// here and unchanged for LASCIATO_DA_SECONDI (a workstation sharing the
// folder numbers its processes apart, and a file it is writing changes
// meanwhile). Each is checked by device and inode right before its removal.
// The number removed.
inline constexpr int LASCIATO_DA_SECONDI = 600;
int togli_file_lasciati(int cartella_fd, const std::function<bool(std::string_view)>& file_piccolo = {});

// Splits a path into its folder (as written; "." when none) and last step.
void dividi_percorso(const std::string& percorso, std::string& cartella, std::string& nome);
// The steps of a path, in order, without the empty ones and "." (".." kept).
std::vector<std::string> passi_del_percorso(std::string_view percorso);

// ------------------------------------------------------------ moving and removing what the program made
// A restore and a copy move files between the data folder and folders of
// their own, and remove what they made. Each step acts on the very entry
// the caller examined (its device and inode), never through a link, never
// over something else; and where the program would act for someone, it
// first judges who owns the file and who else can write it.

// Whether an account other than the one running the program owns it.
bool di_altri(const struct stat& st);
// Whether another account can write it (a group or other write bit): a
// folder anyone else may add to or take from, a file anyone else may change.
bool scrivibile_da_altri(const struct stat& st);
// Whether two descriptions are of one entry (device and inode).
bool stessa_voce(const struct stat& a, const struct stat& b);

// Makes the folder `nome` in the folder, which only this account can write
// (0755, less the umask) unless `modo` says otherwise (a data folder's own
// folders, which every workstation writes). 0, or the errno (EEXIST when
// anything stands at the name). A folder the program then works in is made
// with crea_cartella_propria.
int crea_cartella(int cartella_fd, const std::string& nome, mode_t modo = 0755);

// A folder the program makes and then works in (a restore's staging folder,
// its subfolders, a backup's volumes). Where another account can write the
// folder it is made in, that account could exchange the new folder with any
// other between its making and its opening by name, and the program would
// work in (and at the end clear) a folder of the user's. So, there, it is
// made under a name nobody can predict (a random part, another tried when
// taken), opened without following a link, and proven the very folder made
// (a real folder of this account, mode 0700 as made, or 2700 with the
// set-group-id bit a group's folder passes on, on the disk of the folder
// it was made in, empty) before anything is done in it; then
// `prima_del_nome` fills it (an identity, so that what stands at `nome` is
// always whole), and only then is it given its name, never over anything.
// Where no other account can write the folder, one that nothing must fill
// first is made at `nome` at once, and proven the same way. The folder, open; or not open with errore():
// EEXIST when `nome` is taken, ESTALE when what was opened is not the folder
// made (it is left as it is), or the errno of the step that failed (what was
// made then removed, checked by device and inode right before).
Cartella crea_cartella_propria(int cartella_fd, const std::string& nome,
                               const std::function<int(const Cartella&)>& prima_del_nome = {});
// Whether `voce` is the name crea_cartella_propria gives `nome` until it is
// proven and filled: a folder left so by a crash.
bool nome_in_prova(std::string_view voce, std::string_view nome);
// Gives the folder `nome` (only while it is the folder `attesa`) such a name
// again (`nuovo`), never over anything, so that the last marks that make it
// the program's can go: a crash then leaves a folder known by its name. 0,
// or the errno (ESTALE when `nome` is not that folder).
int rimetti_in_prova(int cartella_fd, const std::string& nome, const struct stat& attesa, std::string& nuovo);
// Tests: called once the folder is made under its name in proof (`nome`, in
// the folder `cartella_fd`), before it is opened: the moment another account
// would exchange it, or a crash would end the process.
extern void (*pausa_dopo_la_cartella_creata)(int cartella_fd, const char* nome);

// Makes the new regular file `nome` in the folder (never through a link,
// never over anything) and opens it for writing (`flags` O_WRONLY or
// O_RDWR). The descriptor, or -1 with errno.
int crea_file(int cartella_fd, const std::string& nome, int flags = O_WRONLY, mode_t modo = 0644);

// Writes all of `dati` at the descriptor's position. 0, or the errno.
int scrivi_tutto(int fd, std::string_view dati);
// Copies what `da` holds from its position on to `a`'s position. 0, or the
// errno of the failure; `in_lettura` tells whether reading `da` failed.
int copia_dati(int da, int a, bool* in_lettura = nullptr);

// Moves the entry `da` of one folder to the name `a` of another (or of the
// same, on one disk) only when `da` is the very entry `attesa` and nothing
// stands at `a`; it is looked at again where it landed and, when another
// entry was moved meanwhile, put back. 0, or the errno: ESTALE when `da` is
// not `attesa`, EEXIST when `a` is taken.
int sposta_voce(int da_fd, const std::string& da, int a_fd, const std::string& a, const struct stat& attesa);

// Gives the very regular file `attesa` at `da` the second name `a` (in a
// folder of the program's own, on the same disk), never over anything: a
// file about to be replaced is kept so before anything takes its name. 0,
// or the errno: ESTALE when `da` is not `attesa`, EEXIST when `a` is taken.
int collega_voce(int da_fd, const std::string& da, int a_fd, const std::string& a, const struct stat& attesa);

// Puts the very file `nuovo`, at `da`, at the name `a`, which holds the very
// file `vecchio`, in one step: the name `a` is never empty, so nobody else
// can fill it. Where the disk exchanges two names, `vecchio` ends at `da`
// (`scambiati` true); elsewhere the rename replaces it, and it keeps only
// its other names (the caller gives it one first). An entry another put at
// either name in the last instant goes back where it stood. 0, or the
// errno: ESTALE when either name holds another entry.
int sostituisci_voce(int da_fd, const std::string& da, int a_fd, const std::string& a,
                     const struct stat& nuovo, const struct stat& vecchio, bool& scambiati);

// Puts the file `nuovo` of the folder (only while it is `nuovo_atteso`) at
// `nome` in place of the file `vecchio`, in one step: the two exchanged, and
// the old one then removed; anything else found at `nome` is put back as it
// was. Where the disk cannot exchange (a network share), renamed over it
// after looking. 0, or the errno (ESTALE when either is not the file expected).
int sostituisci_file(int cartella_fd, const std::string& nuovo, const struct stat& nuovo_atteso,
                     const std::string& nome, const struct stat& vecchio);

// Removes the file `nome` of the folder only when it is the file `atteso`
// (device and inode, as the caller found it through its descriptor) and
// not a folder. 0 (also when nothing is there), or the errno (ESTALE when
// another entry stands at the name).
int togli_file(int cartella_fd, const std::string& nome, const struct stat& atteso);

// Removes the empty folder `nome`. 0 (also when it is gone), or the errno.
int togli_cartella_vuota(int cartella_fd, const std::string& nome);
// The same only while `nome` is the folder `attesa` (device and inode): 0,
// or the errno (ESTALE when nothing or another entry stands at the name).
int togli_cartella_vuota(int cartella_fd, const std::string& nome, const struct stat& attesa);

// A new file of the folder without a name (it vanishes when the program
// ends before it is given one), open for reading and writing; -1 with errno
// where the disk cannot make one (a network share), and the caller makes a
// hidden name instead.
int crea_senza_nome(int cartella_fd, mode_t modo = 0644);
// Gives the file without a name its name `nome` in the folder, never over
// anything (EEXIST). 0, or the errno.
int dai_nome(int fd, int cartella_fd, const std::string& nome);

// A path that reaches `nome` through the folder's descriptor, for a library
// that opens a file by name: a link put at the folder's own path meanwhile
// does not take it elsewhere.
std::string percorso_per_fd(int cartella_fd, const std::string& nome);

} // namespace vmx

// ---- A path a user names, every link on the way judged
namespace vmx {

// Whether a link (`link`, as lstat sees it) standing in the folder
// `cartella` may be followed: it is this account's or root's, or no other
// account can write its folder (the folder is this account's or root's, and
// neither its group nor others may write it). Another account's link in a
// folder that account can write may lead where it could not reach itself, a
// private folder of the user's: the rule the system's protected links apply
// to the folders anyone may write with the sticky bit, here for every folder.
bool collegamento_da_seguire(const struct stat& link, const struct stat& cartella);

// A link met on the way and not followed.
struct CollegamentoAltrui {
    std::string percorso;     // the link's own path (its folder as the system finds it now)
    std::string destinazione; // what it leads to, as written in it
    uid_t proprietario = 0;
};

// Where a path ends, reached as the system reaches it ("..", after a link,
// from where the link led), step by step, without following any link by
// itself: a link is followed only when collegamento_da_seguire (the
// system's own, in /proc, always). Move-only.
struct PercorsoRaggiunto {
    Cartella cartella; // the folder of the last step (open when errore is 0)
    std::string nome;  // the last step, a name in that folder ("." and ".." as written)
    int voce = -1;     // the last step opened (O_PATH), never a link; -1 when nothing stands there
    // 0, or the errno of the step that failed: ENOENT, ENOTDIR, EACCES on the
    // way, ELOOP for too many links, EPERM for a link not followed (`altrui`).
    int errore = 0;
    CollegamentoAltrui altrui;

    PercorsoRaggiunto() = default;
    ~PercorsoRaggiunto();
    PercorsoRaggiunto(PercorsoRaggiunto&& altro) noexcept;
    PercorsoRaggiunto& operator=(PercorsoRaggiunto&& altro) noexcept;
    PercorsoRaggiunto(const PercorsoRaggiunto&) = delete;
    PercorsoRaggiunto& operator=(const PercorsoRaggiunto&) = delete;
};
// The path (relative ones from the current folder; inside a folder held for
// the run, through it). A link at the last step is followed too, a dangling
// one to where a write would make its target.
PercorsoRaggiunto raggiungi_percorso(const std::string& percorso);

} // namespace vmx

// ---- A new file made whole before it has a name (files a user names)
namespace vmx {

// A file for the new content of a file of the folder, which has no name yet
// and which nobody else can reach: made unnamed in the folder itself
// (O_TMPFILE; `nella_cartella` true, it is linked in once whole), or, where
// the folder's file system cannot, in memory (memfd; `nella_cartella` false,
// its bytes are copied into the folder once whole). Open for reading and
// writing; -1 with errno when the folder refuses a new file.
int file_senza_nome(int cartella_fd, bool& nella_cartella);

// Removes `nome` from the folder only while it is the file `identita` (its
// device and inode): a file the program made, never a folder nor what
// another put at its name. True when removed.
bool rimuovi_se_identico(int cartella_fd, const std::string& nome, const struct stat& identita);
// The names in the folder (not below it) that are the regular file `identita`.
std::vector<std::string> nomi_del_file(int cartella_fd, const struct stat& identita);
// The same wherever in the folder (not below it) another moved that file:
// every name that is it, each checked right before its removal.
void rimuovi_ovunque_identico(int cartella_fd, const struct stat& identita);

} // namespace vmx
