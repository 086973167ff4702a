#pragma once
// The program's own small files (the last condominium used "www", a year's
// backup date "…BK.DAT", the settings file "rr", the registry's copy before a
// restore "tmpcondo.ISD"): written whole or not at all, inside the folder the
// program holds open (vmx_cartelle_tenute.h), never through a link. Only a
// regular file of that folder with no other name is written over; anything
// else at the name (a link, wherever it leads, a FIFO, a folder, a device, a
// file with a second name) is left exactly as it is, and the write says so.

#include <QByteArray>
#include <QString>
#include <string_view>
#include <sys/stat.h>

// One of the program's own files, written whole or not at all; false with the
// reason ("al suo posto c'è un collegamento …", "il disco è pieno" …).
// `scritto` gets the file written, for rimuovi_file_programma.
bool scrivi_file_programma(const QString& percorso, const QByteArray& dati, QString* motivo = nullptr,
                           struct stat* scritto = nullptr);
// Takes back a file scrivi_file_programma wrote, only while it is still that
// file: whatever stands at its name since is left as it is.
void rimuovi_file_programma(const QString& percorso, const struct stat& scritto);

// Something at one of the program's own names that the program does not use
// (`st`, in the folder `cartella`): what it is with its owner ("un
// collegamento dell'utente carlo"), and who can remove it ("Può toglierlo …").
struct VoceAltrui {
    QString natura;
    QString chi_toglie;
};
VoceAltrui voce_altrui(const struct stat& cartella, const struct stat& st, const char* natura);

// The message that says which of the program's own files was not written, and why.
QString testo_file_programma_non_scritto(const QString& percorso, const QString& motivo);

// The names the program writes its small files under ("www", "rr",
// "…BK.DAT", the record library's "vmx.ver"), and its data files' copies ("….ISD", "tmpcondo.ISD"), whose
// hidden working names alone are its leftovers.
bool file_piccolo_del_programma(std::string_view nome);

// Removes what processes of the program killed at work left in the folder
// under hidden names of their own (vmx::togli_file_lasciati): the folder
// reached through the one held open, its own last step not followed.
void togli_file_lasciati_in(const QString& cartella);
