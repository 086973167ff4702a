/*
 * Turns a list of entries into a zip by describing it in JSON and handing that to a Python script,
 * which writes the local headers, the data, the central directory and the end records. The bytes
 * of an entry travel in a temporary file and the JSON carries only its path, so a huge repeated
 * entry never has to be expanded on the C++ side. The declared size goes into the headers as
 * given, while the checksum and the packed size come from the real data. The XML functions produce
 * parts of a small workbook that can be passed in as entries.
 */
#include "archivi_ostili.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "lettori_file.h"

namespace {

// Writes the archive record by record. A long repeated entry is deflated a
// megabyte at a time with a full flush after each: the compressor then starts
// afresh, so every whole megabyte packs to the same bytes, computed twice.
const char* SCRIPT = R"(
import sys, json, zlib, bz2, struct
descrizione = json.load(open(sys.argv[2]))
out = open(sys.argv[1], 'wb')
MB = 1 << 20
def pezzi(v):
    dati = open(v['file'], 'rb').read() if v['file'] else b''
    if not v['ripetuti']:
        yield dati
        return
    blocco = (dati * (MB // len(dati) + 1))[:MB]
    resto = v['ripetuti']
    while resto > 0:
        k = min(resto, MB)
        yield blocco if k == MB else blocco[:k]
        resto -= k
def comprimi(v):
    crc, piena, parti = 0, 0, []
    m = v['metodo']
    if m == 8:
        c = zlib.compressobj(9, zlib.DEFLATED, -15)
        noti = {}
        for p in pezzi(v):
            crc = zlib.crc32(p, crc)
            piena += len(p)
            chiave = len(p) if v['ripetuti'] else None
            if chiave in noti and noti[chiave][1]:
                parti.append(noti[chiave][0])
                continue
            b = c.compress(p) + c.flush(zlib.Z_FULL_FLUSH)
            if chiave is not None:
                # the second of a kind is the one that repeats (the first may differ)
                noti[chiave] = (b, chiave in noti)
            parti.append(b)
        parti.append(c.flush())
    elif m == 12:
        c = bz2.BZ2Compressor(9)
        for p in pezzi(v):
            crc = zlib.crc32(p, crc)
            piena += len(p)
            parti.append(c.compress(p))
        parti.append(c.flush())
    else:
        for p in pezzi(v):
            crc = zlib.crc32(p, crc)
            piena += len(p)
            parti.append(p)
    return crc, piena, b''.join(parti)
centrale = []
pos = 0
voci = descrizione['voci'] + [{'nome': 'vuota-%d' % i, 'file': '', 'ripetuti': 0, 'metodo': 0, 'dichiarata': -1}
                       for i in range(1, descrizione['vuote'] + 1)]
for v in voci:
    nome = v['nome'].encode()
    crc, piena, dati = comprimi(v)
    dichiarata = piena if v['dichiarata'] < 0 else v['dichiarata']
    assert len(dati) < 0xffffffff and dichiarata < 0xffffffff and pos < 0xffffffff
    versione = 46 if v['metodo'] == 12 else 20
    comune = struct.pack('<HHHHHIII', versione, 0x800, v['metodo'], 0, 0x21, crc, len(dati), dichiarata)
    out.write(b'PK\x03\x04' + comune + struct.pack('<HH', len(nome), 0) + nome)
    out.write(dati)
    centrale.append(b'PK\x01\x02' + struct.pack('<H', 0x31e) + comune +
                    struct.pack('<HHHHHII', len(nome), 0, 0, 0, 0, 0o100644 << 16, pos) + nome)
    pos += 30 + len(nome) + len(dati)
indice = b''.join(centrale)
out.write(indice)
n = len(centrale)
if n >= 0xffff:
    fine64 = pos + len(indice)
    out.write(b'PK\x06\x06' + struct.pack('<QHHIIQQQQ', 44, 45, 45, 0, 0, n, n, len(indice), pos))
    out.write(b'PK\x06\x07' + struct.pack('<IQI', 0, fine64, 1))
out.write(b'PK\x05\x06' + struct.pack('<HHHHIIH', 0, 0, min(n, 0xffff), min(n, 0xffff), len(indice), pos, 0))
out.close()
)";

} // namespace

// Returns false, with a test failure added, when a temporary file cannot be written; otherwise the
// answer is that of esegui_python. The temporary folder goes away with this function, so the
// script must be done with its files when that call returns. An entry with `ripetuti` needs some
// bytes in `dati`, because the script divides by their length to fill its one-megabyte block.
bool crea_zip_ostile(const QString& file, const std::vector<VoceOstile>& voci, int vuote) {
    QTemporaryDir dir;
    QJsonArray elenco;
    int n = 0;
    for (const VoceOstile& v : voci) {
        QString dati;
        // An entry without bytes keeps an empty path, which the script takes as no data, so no
        // file is made for it.
        if (!v.dati.isEmpty()) {
            // Named by a counter and not by the entry: entry names may hold slashes or occur
            // twice, and would then fail or overwrite one another here.
            dati = dir.filePath("voce" + QString::number(++n));
            // Local to this block, so the file is closed and its buffer written out before the
            // script opens it by name.
            QFile f(dati);
            if (!f.open(QIODevice::WriteOnly) || f.write(v.dati) != v.dati.size()) {
                ADD_FAILURE() << "voce non scritta: " << dati.toStdString();
                return false;
            }
        }
        // The keys must match those the script reads. Sizes pass as doubles, exact up to 2^53 and
        // so far beyond the 4 GB that the script's assertion allows.
        elenco.append(QJsonObject{{"nome", v.nome},
                                  {"file", dati},
                                  {"ripetuti", double(v.ripetuti)},
                                  {"metodo", v.metodo},
                                  {"dichiarata", double(v.dichiarata)}});
    }
    const QString descrizione = dir.filePath("descrizione.json");
    QFile s(descrizione);
    if (!s.open(QIODevice::WriteOnly) ||
        s.write(QJsonDocument(QJsonObject{{"voci", elenco}, {"vuote", vuote}}).toJson()) < 0) {
        ADD_FAILURE() << "descrizione dell'archivio non scritta";
        return false;
    }
    // Closed by hand because `s` is still alive when the script runs; bytes left in its buffer
    // would give Python a cut description.
    s.close();
    // The order counts: the script takes its first argument as the archive to write and its second
    // as the description.
    return esegui_python(SCRIPT, {file, descrizione});
}

// The sheet points to its part through r:id "rId1", which must stay equal to the Id in
// relazioni_xml_prova.
QByteArray workbook_xml_prova() {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Dati" sheetId="1" r:id="rId1"/></sheets></workbook>)";
}

// The target is relative to the workbook's own part: with that at xl/workbook.xml, the sheet
// belongs at xl/worksheets/sheet1.xml.
QByteArray relazioni_xml_prova() {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)";
}

// The values depend on row and column alone, so the same size gives the same bytes. Row 1, column
// 1 holds (7 + 13) "." (10 + 2), that is 20.12; the decimals run from 10 to 99 and so have two
// digits. With 0 rows the sheet is valid and empty.
QByteArray foglio_xml_prova(int righe, int colonne) {
    QByteArray x = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    for (int r = 1; r <= righe; ++r) {
        x += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 1; c <= colonne; ++c) {
            QByteArray nome;
            // Column letters count from 1 with no zero digit, hence the k - 1: 26 gives "Z" and
            // stops, 27 gives "A" and then k = 1, another "A", so "AA".
            for (int k = c; k > 0; k = (k - 1) / 26)
                nome.prepend(char('A' + (k - 1) % 26));
            x += "<c r=\"" + nome + QByteArray::number(r) + "\"><v>" +
                 QByteArray::number((r * 7 + c * 13) % 100000) + "." + QByteArray::number(10 + (r + c) % 90) +
                 "</v></c>";
        }
        x += "</row>";
    }
    return x + "</sheetData></worksheet>";
}
