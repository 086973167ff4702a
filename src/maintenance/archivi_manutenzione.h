#pragma once
// What the maintenance procedures share: the data files of a condominium and
// of a management year as the windows list them, the databases that hold
// them, and the "in use" check that keeps maintenance from touching what
// another workstation has open.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// The sixteen files of a management year, in the deletion's order.
const QStringList& file_di_gestione();
// The four files of a condominium.
const QStringList& file_di_condominio();

// The data files a database of the data folder holds, by the database's file
// name: "00703.ISD" the sixteen of a management year, "007.ISD" the four of a
// condominium, "condo.ISD" (and the restore's copy "tmpcondo.ISD") the
// registry, "param.ISD", "param2.ISD", "modulo.ISD" and "gg.ISD" their own.
// Empty for any other name: no database of the program's.
std::vector<std::string> file_del_database(const QString& nome);

// The database file of a condominium ("<dir>007.ISD") or of one of its years ("<dir>00703.ISD").
QString database_condominio(const QString& condominio);
QString database_gestione(const QString& condominio, const QString& gestione);

// Takes databases for exclusive use (none of them attached by any other
// process) and keeps them until it ends. The names of those in use are kept.
class UsoEsclusivo {
public:
    UsoEsclusivo() = default;
    ~UsoEsclusivo() { rilascia(); }
    UsoEsclusivo(const UsoEsclusivo&) = delete;
    UsoEsclusivo& operator=(const UsoEsclusivo&) = delete;
    // True when every database was taken; otherwise none is held.
    bool prendi(const QStringList& database);
    void rilascia();
    // The databases found in use (file names), after a refusal.
    const QStringList& in_uso() const { return in_uso_; }
    // After a refusal because this account only reads the folder or a
    // database: that refusal as the user is told it; empty otherwise.
    const QString& negato() const { return negato_; }
    // The refusal said: this account's read-only reason, or the databases in use.
    void dillo() const;

private:
    QStringList presi_, in_uso_;
    QString negato_;
};

// "Archivi in uso su un'altra postazione: …" with the file names, and what the user can do.
void messaggio_archivi_in_uso(const QStringList& nomi);

// The registry and the current year's counters file, closed for the time of a
// backup, a restore or a rebuild (each close reported), and opened again with
// the current condominium's record read back into rec_condo.
void chiudi_registro_e_progressivi();
void riapri_registro_e_progressivi();
// Reads the current condominium's record back into rec_condo (after reads of
// other slots through it), its status kept and not reported.
void rileggi_condominio_corrente();
