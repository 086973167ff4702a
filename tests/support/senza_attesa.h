#pragma once
// Reading what a hostile user put at a file's name (a FIFO, a link to a
// device …) must neither wait nor abort. A test of it runs the reading in a
// child process that an alarm ends after a few seconds, so that a read that
// waits fails the test instead of holding the whole suite, and an abort is
// told as what it is.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// What `prova` returned in the child, or why the child did not return it:
// "rimasto in attesa" (ended by the alarm), "interrotto (segnale N)".
QString senza_attesa(const std::function<QString()>& prova, unsigned secondi = 10);

// The scene of hostile shapes: each name below made in `cartella` (ending
// with "/"), with `buono` a regular file holding `contenuto`; and, when
// `misura_enorme` is not 0, `enorme` a sparse file of that size made in
// `cartella_enorme` (apart, so that the scene's fingerprints need not read
// it). Devices are named by their own path ("/dev/zero"), never made.
struct FormaOstile {
    const char* nome; // the shape, for the test's trace
    QString file;     // its path
    QString motivo;   // what the door says of it; empty for the file that reads
};
std::vector<FormaOstile> forme_ostili(const QString& cartella, const QString& estensione,
                                      const QByteArray& contenuto, qint64 misura_enorme = 0,
                                      const QString& detto_enorme = {}, const QString& cartella_enorme = {});

// A small picture of one colour, as a file of `formato` ("PNG", "BMP") holds it.
QByteArray immagine_di_prova(const char* formato, int larghezza = 5, int altezza = 3);
// A file made with these bytes (a test failure when it cannot be).
void scrivi_file_di_prova(const QString& percorso, const QByteArray& dati);
// An HTML page that names `file` as a style sheet, a picture between "prima"
// and "dopo", and the background of a table cell holding "c".
QString pagina_che_nomina(const QString& file);
