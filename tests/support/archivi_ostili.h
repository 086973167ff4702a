#pragma once
// Zip archives of the shapes a hostile file takes, small on disk, written by
// Python byte by byte: an entry that unpacks to hundreds of megabytes from a
// few hundred kilobytes, sizes that say something else than the data, a
// hundred thousand entries. A file that cannot be made is a test failure.

#include <QByteArray>
#include <QString>
#include <vector>

struct VoceOstile {
    QString nome;
    QByteArray dati;        // the entry's bytes,
    qint64 ripetuti = 0;    // or, when not 0, this many bytes of `dati` over and over
    int metodo = 8;         // 0 stored, 8 deflate, 12 bzip2
    qint64 dichiarata = -1; // the unpacked size the archive gives, when not the true one
};

// The archive `file` of those entries, in order, and `vuote` empty entries
// after them ("vuota-1" …); the figures of the end in zip64 records when
// they need them.
bool crea_zip_ostile(const QString& file, const std::vector<VoceOstile>& voci, int vuote = 0);

// The XML of a workbook's parts, to build one entry by entry.
QByteArray workbook_xml_prova();
QByteArray relazioni_xml_prova();
// A sheet of `righe` rows × `colonne` numbers, as a workbook program writes it.
QByteArray foglio_xml_prova(int righe, int colonne);
