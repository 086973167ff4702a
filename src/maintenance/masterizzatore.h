#pragma once
// The CD-writing component of the backup window, a layer of our own over
// xorriso (run as a separate program): the writers and their descriptions,
// the selection of one, its maximum speed, whether a recordable disc is in,
// and the writing of files into the disc's root with a volume label, with
// progress, completion and error events. Errors come as the window expects
// them: a kind 0 to 5 and, for a device error (3), a code 1000 to 1053.
//
// Writers are those xorriso finds, and those named in the environment
// variable VELMORA_MASTERIZZATORI (addresses separated by ";", such as
// "stdio:/path/disc.iso", which writes a disc image into a file).

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

class CDWriterXP : public QObject {
    Q_OBJECT
public:
    explicit CDWriterXP(QObject* padre = nullptr);
    ~CDWriterXP() override;

    // The writers: those of the environment at once, xorriso's when its
    // listing (asked once a session, in the background) arrives; then
    // dispositivi_cambiati.
    void aggiorna_dispositivi();
    // Waits for xorriso's listing, for a writing that needs the writers now.
    void attendi_dispositivi();
    // Forgets the session's listing (a listing under way is stopped): the
    // next writer asks xorriso again. For a program that changed xorriso.
    static void dimentica_dispositivi();
    int numero_dispositivi() const { return int(dispositivi_.size()); }
    // The device's descriptive texts: 0 its address, 1 its product, 2 its vendor.
    QString descrizione(int dispositivo, int testo) const;
    bool seleziona(int dispositivo);
    // Of the selected writer, as a multiple of the medium's base speed; 0 when unknown.
    int velocita_massima();
    // Whether the selected writer holds a blank disc (or names an image
    // file not written yet), the only medium the writing can start on.
    bool disco_pronto();

    void aggiungi_file(const QString& percorso, const QString& percorso_su_disco);
    // The writing settings, in this order: copies, simulation, closing the
    // disc, Joliet names, the volume label, eject at the end, verification.
    void impostazioni(int copie, bool simulazione, bool chiudi_disco, bool joliet, const QString& etichetta,
                      bool espelli, bool verifica);
    // The writing speed (a multiple; 0 the writer's own choice).
    void imposta_velocita(int velocita) { velocita_ = velocita; }
    bool espelli_alla_fine() const { return espelli_; }
    // Starts writing; false when it could not start. Events follow.
    bool avvia_scrittura();
    bool in_scrittura() const;
    QString errore_esteso() const { return esteso_; }
    // Ejects the disc (nothing for a disc image).
    void espelli_disco();

    // The kind and code of a failed writing from xorriso's complaints.
    static void classifica_errore(const QString& uscita, int& tipo, int& codice, QString& esteso);

signals:
    // Progress of the writing, 0 to 200.
    void progresso(int valore);
    void completato();
    void errore(int tipo, int codice);
    // The list of writers changed (xorriso's arrived); the selection kept if its writer is still there.
    void dispositivi_cambiati();

private:
    struct Dispositivo {
        QString indirizzo, prodotto, produttore;
        bool operator==(const Dispositivo&) const = default;
    };
    void componi_dispositivi();
    QString esegui_xorriso(const QStringList& argomenti, int* stato = nullptr) const;
    void leggi_uscita();
    void terminato(int codice, QProcess::ExitStatus stato);

    std::vector<Dispositivo> dispositivi_;
    QStringList altri_; // the writers named in the environment
    int scelto_ = -1;
    std::vector<std::pair<QString, QString>> file_;
    bool simulazione_ = false, chiudi_ = true, joliet_ = true, espelli_ = false;
    QString etichetta_;
    int velocita_ = 0;
    QProcess* processo_ = nullptr;
    QString uscita_, esteso_;
};

// The entries of the speed list for a writer's maximum speed: (text, value).
std::vector<std::pair<QString, int>> elenco_velocita(int massima);
