/*
 * Checks workbook reading and writing from both sides, so that one mistake made in both directions
 * does not cancel itself out. What scrivi_xlsx writes is inspected through openpyxl, and files
 * made by Python scripts are opened with leggi_cartella; a separate round trip compares the two
 * functions with each other. A shared report-like sheet feeds the tests on content, round trip and
 * failures, so its cells, amounts and formats are tied to the literals expected there. Each test
 * works in its own temporary folder with its own books.
 */
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "F1Book.h"
#include "foglio_xlsx.h"
#include "lettori_file.h"

namespace {

// The sheet a typical report writes: a bold heading with borders, amounts in
// euro with their format, a total as a sum formula, auto-fitted columns.
void riempi_come_report(F1Book& b) {
    // Cells are addressed row first, then column, and ranges as first row, first column, last row,
    // last column: {2, 1, 2, 2} is A2:B2. Moving a row here also means changing the cell names in
    // leggi_con_openpyxl and the sum's range.
    b.imposta_testo(1, 1, "Condominio Via Roma 3");
    b.imposta_testo(2, 1, "Fornitore");
    b.imposta_testo(2, 2, "Importo");
    b.imposta_grassetto({2, 1, 2, 2}, true);
    // The 2 is the line style: the tests expect A2's bottom edge to be "medium" in openpyxl and
    // style 2 when read back.
    b.imposta_bordi({2, 1, 2, 2}, -1, -1, -1, -1, 2);
    b.imposta_allineamento({2, 2, 2, 2}, ALLINEA_DESTRA);
    const char* nomi[] = {"Acqua Spa", "Luce Srl", "Pulizie àèò"};
    const double importi[] = {1234.5, 99.99, 12000};
    // The amounts land in B3:B5 and add up to 1234.5 + 99.99 + 12000 = 13334.49, the total both
    // readers are checked against. The accented name shows whether UTF-8 text survives the trip.
    for (int i = 0; i < 3; ++i) {
        b.imposta_testo(3 + i, 1, QString::fromUtf8(nomi[i]));
        b.imposta_numero(3 + i, 2, importi[i]);
    }
    // Given in mixed case on purpose or not, the name matters to the checks: the file is expected
    // to hold "=SUM(B3:B5)", and the sheet read back "SUM(B3:B5)" without the equals sign.
    b.imposta_formula(6, 2, "Sum(B3:B5)");
    // The format uses a dot for thousands and a comma for decimals. The file must hold it the
    // other way round, as "#,##0.00", and reading must turn it back.
    b.imposta_formato({3, 2, 6, 2}, "#.##0,00");
    b.imposta_riempimento({6, 2, 6, 2}, 1, QColor(255, 255, 0));
    // Widths count 256ths of a character, so this is 30 characters; heights count twentieths of a
    // point, so 400 is 20 points.
    b.imposta_larghezza_colonne(1, 1, 30 * 256);
    b.imposta_altezza_righe(1, 1, 400);
}

// Reads the file with openpyxl and returns what it saw.
QJsonObject leggi_con_openpyxl(const QString& percorso) {
    // The script fills `out`, which comes back as JSON. ws shows a formula as its text and wv as
    // its stored result; openpyxl computes nothing itself, so b6_valore is right only if the
    // writer saved the result beside the formula.
    return leggi_xlsx(percorso, R"(
out = {
  "titolo_foglio": ws.title,
  "a1": ws["A1"].value, "a5": ws["A5"].value,
  "b3": ws["B3"].value, "b3_formato": ws["B3"].number_format,
  "b6": ws["B6"].value, "b6_valore": wv["B6"].value, "b6_formato": ws["B6"].number_format,
  "a2_grassetto": ws["A2"].font.b, "a2_font": ws["A2"].font.name, "a2_dim": ws["A2"].font.sz,
  "a2_bordo_basso": ws["A2"].border.bottom.style, "b2_allineamento": ws["B2"].alignment.horizontal,
  "b6_riempimento": ws["B6"].fill.fgColor.rgb, "larghezza_a": ws.column_dimensions["A"].width,
  "altezza_1": ws.row_dimensions[1].height,
  "intestazione": ws.oddHeader.center.text, "pie": ws.oddFooter.center.text,
  "margine_sinistro": ws.page_margins.left, "margine_alto": ws.page_margins.top,
  "orientamento": ws.page_setup.orientation, "griglia_stampata": ws.print_options.gridLines,
}
)")
        .toObject();
}

} // namespace

// A formula that cannot be computed goes to the file with its error, which
// every reader sees as an error, never as a 0.
TEST(FoglioXlsx, UnErroreDiFormulaVaNelFileComeErrore) {
    QTemporaryDir dir;
    F1Book b;
    // Row 3, column 8 is H3, the cell both formulas below refer to. A1 becomes 10/0, an error, A2
    // becomes 20, and A3 sums a range that includes the error.
    b.imposta_numero(3, 8, 10);
    ASSERT_TRUE(b.imposta_formula(1, 1, "H3/0"));
    ASSERT_TRUE(b.imposta_formula(2, 1, "H3*2"));
    ASSERT_TRUE(b.imposta_formula(3, 1, "Sum(A1:A2)"));
    b.imposta_formato({1, 1, 3, 1}, "#.##0,00");
    const QString f = dir.filePath("errore.xlsx");
    ASSERT_TRUE(scrivi_xlsx(b, f));
    const QString visto =
        leggi_xlsx(
            f,
            R"(out = "|".join("%s %s %s" % (wv[c].data_type, wv[c].value, ws[c].value) for c in ("A1", "A2", "A3")))")
            .toString();
    // For each cell: openpyxl's type ("e" error, "n" number), the stored value and the formula.
    // The sum is expected to give #VALUE!, not to pass on the #DIV/0! of A1, and not to skip the
    // bad cell and give 20.
    EXPECT_EQ(visto.toStdString(), "e #DIV/0! =H3/0|n 20 =H3*2|e #VALUE! =SUM(A1:A2)");

    F1Book letto;
    ASSERT_TRUE(leggi_cartella(letto, f));
    EXPECT_EQ(letto.formula(1, 1), "H3/0");
    EXPECT_EQ(letto.testo(1, 1), "#DIV/0!");
    // The 20 shows two decimals because the format set on A1:A3 came back from the file too.
    EXPECT_EQ(letto.testo(2, 1), "20,00");
}

// Dates of a workbook written elsewhere show as dates, under the built-in
// short date and under formats of their own.
TEST(FoglioXlsx, LeDateDiUnFileApertoSiVedonoComeDate) {
    QTemporaryDir dir;
    const QString f = dir.filePath("date.xlsx");
    // The raw string ends at the first closing parenthesis followed by a double quote, so a script
    // placed here must not contain that pair.
    ASSERT_TRUE(esegui_python(R"(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws["A1"] = datetime.datetime(2011, 5, 12)
ws["A1"].number_format = "mm-dd-yy"
ws["A2"] = datetime.datetime(2024, 2, 29)
ws["A2"].number_format = "dd/mm/yyyy"
ws["A3"] = datetime.datetime(2011, 5, 12, 18, 30)
ws["A3"].number_format = "d mmmm yyyy h:mm"
ws["A4"] = 1234.5
ws["A4"].number_format = "#,##0.00"
wb.save(sys.argv[1])
)",
                              {f}));
    F1Book b;
    ASSERT_TRUE(leggi_cartella(b, f));
    // "mm-dd-yy" is the built-in short date, which programs show in the order of the locale; hence
    // day first here, and not 05-12-11 as the code literally reads.
    EXPECT_EQ(b.testo(1, 1), "12/05/2011");
    EXPECT_EQ(b.testo(2, 1), "29/02/2024");
    EXPECT_EQ(b.testo(3, 1), "12 maggio 2011 18:30");
    EXPECT_EQ(b.testo(4, 1), "1.234,50");
    EXPECT_EQ(b.formato(2, 1), "dd/mm/yyyy");

    // A workbook that counts its dates from 1904 shows the same dates.
    const QString mac = dir.filePath("date1904.xlsx");
    // Counted from 1904, a day has a serial number 1462 lower than when counted from 1900: 12 May
    // 2011 is 39213 instead of 40675. A reader that ignored the workbook's epoch would show a date
    // about four years too early.
    ASSERT_TRUE(esegui_python(R"(
import sys, datetime, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
wb = openpyxl.Workbook()
wb.epoch = CALENDAR_MAC_1904
ws = wb.active
ws["A1"] = datetime.datetime(2011, 5, 12)
ws["A1"].number_format = "dd/mm/yyyy"
ws["A2"] = 1234.5
wb.save(sys.argv[1])
)",
                              {mac}));
    F1Book m;
    ASSERT_TRUE(leggi_cartella(m, mac));
    EXPECT_EQ(m.testo(1, 1), "12/05/2011");
    // Only dates may be shifted for the epoch; a plain number must come through unchanged.
    EXPECT_EQ(m.numero(2, 1), 1234.5);

    // Written back, a date keeps its own dots and slashes.
    b.imposta_formato({2, 1, 2, 1}, "dd.mm.yyyy");
    const QString g = dir.filePath("date2.xlsx");
    // b still holds the first workbook, not the 1904 one. The dots in "dd.mm.yyyy" are part of the
    // date, so the swap of dot and comma made for number formats must leave them alone, and
    // openpyxl must still see A2 as a date.
    ASSERT_TRUE(scrivi_xlsx(b, g));
    EXPECT_EQ(leggi_xlsx(g, R"(out = "%s %s" % (ws["A2"].number_format, ws["A2"].value.date()))")
                  .toString()
                  .toStdString(),
              "dd.mm.yyyy 2024-02-29");
}

TEST(FoglioXlsx, UnLettoreIndipendenteVedeValoriFormatiESomma) {
    QTemporaryDir dir;
    F1Book b;
    riempi_come_report(b);
    const QString f = dir.filePath("Foglio1.xlsx");
    QString errore;
    ASSERT_TRUE(scrivi_xlsx(b, f, &errore)) << errore.toStdString();
    // No ".part" file may stay beside the finished workbook after a successful write.
    EXPECT_FALSE(QFile::exists(f + ".part"));

    const QJsonObject o = leggi_con_openpyxl(f);
    // Stops here if the script gave nothing, since lookups in an empty object return defaults and
    // would bury the cause under a long list of failures.
    ASSERT_FALSE(o.isEmpty());
    EXPECT_EQ(o["titolo_foglio"].toString(), "Foglio1");
    EXPECT_EQ(o["a1"].toString(), "Condominio Via Roma 3");
    EXPECT_EQ(o["a5"].toString(), QString::fromUtf8("Pulizie àèò"));
    EXPECT_DOUBLE_EQ(o["b3"].toDouble(), 1234.5);
    EXPECT_EQ(o["b3_formato"].toString(), "#,##0.00");
    EXPECT_EQ(o["b6"].toString(), "=SUM(B3:B5)");
    EXPECT_DOUBLE_EQ(o["b6_valore"].toDouble(), 13334.49);
    EXPECT_EQ(o["b6_formato"].toString(), "#,##0.00");
    EXPECT_TRUE(o["a2_grassetto"].toBool());
    EXPECT_EQ(o["a2_font"].toString(), "Arial");
    EXPECT_DOUBLE_EQ(o["a2_dim"].toDouble(), 10);
    EXPECT_EQ(o["a2_bordo_basso"].toString(), "medium");
    EXPECT_EQ(o["b2_allineamento"].toString(), "right");
    // openpyxl gives colours as ARGB, with two alpha digits in front, so only the final RGB digits
    // are compared.
    EXPECT_TRUE(o["b6_riempimento"].toString().endsWith("FFFF00"));
    EXPECT_NEAR(o["larghezza_a"].toDouble(), 30, 1);
    EXPECT_DOUBLE_EQ(o["altezza_1"].toDouble(), 20);
    // The print settings of the window's own sheet.
    EXPECT_EQ(o["intestazione"].toString(), "&A");
    EXPECT_EQ(o["pie"].toString(), "Pag. &P");
    EXPECT_DOUBLE_EQ(o["margine_sinistro"].toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(o["margine_alto"].toDouble(), 1.0);
    EXPECT_EQ(o["orientamento"].toString(), "portrait");
    EXPECT_TRUE(o["griglia_stampata"].toBool());
}

TEST(FoglioXlsx, RiletturaRestituisceIlFoglio) {
    QTemporaryDir dir;
    F1Book b;
    riempi_come_report(b);
    // These four settings differ from what the previous test finds for a book that never set them
    // (Foglio1, portrait, grid printed, "&A"), so a reader that skipped them could not pass by
    // keeping its defaults.
    b.nome_foglio = "Spese 2024";
    b.orizzontale = true;
    b.griglia_stampata = false;
    b.intestazione = "Riepilogo";
    const QString f = dir.filePath("r.xlsx");
    ASSERT_TRUE(scrivi_xlsx(b, f));

    F1Book l;
    // A cell far outside the saved sheet: it must be gone afterwards, which shows that reading
    // replaces the contents and does not merge into them.
    l.imposta_testo(50, 50, "da sostituire");
    QString errore;
    ASSERT_TRUE(leggi_cartella(l, f, &errore)) << errore.toStdString();
    EXPECT_EQ(l.tipo(50, 50), Cella::Vuota);
    EXPECT_EQ(l.nome_foglio, "Spese 2024");
    EXPECT_EQ(l.testo(5, 1), QString::fromUtf8("Pulizie àèò"));
    EXPECT_EQ(l.formula(6, 2), "SUM(B3:B5)");
    EXPECT_EQ(l.testo(6, 2), "13.334,49");
    EXPECT_EQ(l.formato(3, 2), "#.##0,00");
    EXPECT_TRUE(l.font(2, 1).grassetto);
    EXPECT_EQ(l.font(3, 1).nome, "Arial");
    EXPECT_EQ(l.stile(2, 1).basso.stile, 2);
    EXPECT_EQ(l.stile(2, 2).orizzontale, ALLINEA_DESTRA);
    EXPECT_EQ(l.stile(6, 2).colore_motivo, QColor(255, 255, 0));
    // The width may be off by up to one character (256 units) after the trip, while the height
    // must return exactly.
    EXPECT_NEAR(l.larghezza_colonna(1), 30 * 256, 256);
    EXPECT_EQ(l.altezza_riga(1), 400);
    EXPECT_TRUE(l.orizzontale);
    EXPECT_FALSE(l.griglia_stampata);
    EXPECT_EQ(l.intestazione, "Riepilogo");
    EXPECT_EQ(l.pie_pagina, "Pag. &P");
}

TEST(FoglioXlsx, ErroriNonToccanoNeFileNeFoglio) {
    QTemporaryDir dir;
    F1Book b;
    riempi_come_report(b);
    // A folder that does not exist: no file, and a reason.
    QString errore;
    EXPECT_FALSE(scrivi_xlsx(b, dir.filePath("manca/x.xlsx"), &errore));
    EXPECT_FALSE(errore.isEmpty());

    // A file that is no workbook leaves the sheet as it was.
    const QString testo = dir.filePath("non_foglio.xls");
    QFile t(testo);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("solo testo");
    // Closing flushes QFile's buffer; otherwise the reader could find an empty file in place of
    // the text.
    t.close();
    EXPECT_FALSE(leggi_cartella(b, testo));
    EXPECT_FALSE(leggi_cartella(b, dir.filePath("inesistente.xlsx")));
    // A zip that is no workbook.
    const QString zip = dir.filePath("finto.xlsx");
    QFile z(zip);
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    // Begins with the signature of a zip entry but has no valid archive behind it, so the failure
    // comes after a check of the first bytes alone would have passed.
    z.write("PK\x03\x04 rotto");
    z.close();
    EXPECT_FALSE(leggi_cartella(b, zip));
    // One check after all three failed reads: if any of them had cleared or replaced the sheet,
    // the heading would be missing.
    EXPECT_EQ(b.testo(1, 1), "Condominio Via Roma 3");
}

// A small workbook in the old binary format (a compound file holding a BIFF8
// stream: one number, one shared text, sheet "Spese"), made by a script, since
// no program here writes that format.
TEST(FoglioXlsx, LetturaDelVecchioFormatoXls) {
    // The sheet's offset is found by building the globals once with offset 0: the record's length
    // does not depend on the value, so the second build fits. The stream is padded to exactly 4096
    // bytes, the size from which a compound file keeps it in ordinary sectors, so no mini stream
    // is needed. Sector 0 is the allocation table, 1 to 8 hold the stream (8 × 512 = 4096) and 9
    // the directory. Content that outgrows 4096 bytes trips the assert and needs a new sector
    // chain.
    const char* script = R"(
import struct
def rec(t, data=b''): return struct.pack('<HH', t, len(data)) + data
def bof(dt): return rec(0x0809, struct.pack('<HHHHII', 0x0600, dt, 0x0DBB, 0x07CC, 0, 6))
glob = bof(5) + rec(0x0042, struct.pack('<H', 1200))  # codepage
# XF records: freexl reads them for number formats
xf = struct.pack('<HHHBBBBIIH', 0, 0, 0xFFF5, 0x20, 0, 0, 0, 0, 0, 0x20C0)
glob += b''.join(rec(0x00E0, xf) for _ in range(16))
s = 'Rossi àè'.encode('latin-1')
glob += rec(0x00FC, struct.pack('<IIHB', 1, 1, len(s), 0) + s)
name = b'Spese'
def boundsheet(pos): return rec(0x0085, struct.pack('<IBBBB', pos, 0, 0, len(name), 0) + name)
tmp = glob + boundsheet(0) + rec(0x000A)
pos = len(tmp)
glob = glob + boundsheet(pos) + rec(0x000A)
sheet = bof(0x10) + rec(0x0200, struct.pack('<IIHHH', 0, 2, 0, 2, 0))
sheet += rec(0x0203, struct.pack('<HHHd', 0, 0, 15, 1234.5))
sheet += rec(0x00FD, struct.pack('<HHHI', 1, 1, 15, 0))
sheet += rec(0x000A)
wb = glob + sheet
wb += b'\0' * (4096 - len(wb))
assert len(wb) == 4096
SEC=512
FREE=0xFFFFFFFF; END=0xFFFFFFFE; FATS=0xFFFFFFFD
fat = [FATS] + list(range(2, 9)) + [END, END] + [FREE]*(128-10)
hdr = bytes.fromhex('D0CF11E0A1B11AE1') + b'\0'*16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6) + b'\0'*6
hdr += struct.pack('<IIIIIIIII', 0, 1, 9, 0, 4096, END, 0, END, 0)
hdr += struct.pack('<I', 0) + struct.pack('<I', FREE)*108
assert len(hdr) == 512
def dirent(nm, typ, start, size, child=FREE):
    n = (nm + '\0').encode('utf-16-le')
    e = n + b'\0'*(64-len(n)) + struct.pack('<HBB', len(n), typ, 1) + struct.pack('<III', FREE, FREE, child)
    e += b'\0'*16 + b'\0'*4 + b'\0'*16 + struct.pack('<II', start, size) + b'\0'*4
    assert len(e) == 128, len(e)
    return e
d = dirent('Root Entry', 5, END, 0, 1) + dirent('Workbook', 2, 1, 4096) + b'\0'*256
out = hdr + struct.pack('<128I', *fat) + wb + d
import sys
open(sys.argv[1],'wb').write(out)
)";
    QTemporaryDir dir;
    const QString f = dir.filePath("vecchio.XLS");
    ASSERT_TRUE(esegui_python(script, {f}));
    F1Book b;
    // I9 lies outside the small workbook, so the later checks for an empty I9 and a last row of 2
    // show that the old contents were dropped.
    b.imposta_testo(9, 9, "prima");
    QString errore;
    ASSERT_TRUE(leggi_cartella(b, f, &errore)) << errore.toStdString();
    EXPECT_EQ(b.nome_foglio, "Spese");
    EXPECT_DOUBLE_EQ(b.numero(1, 1), 1234.5);
    // The script counts rows and columns from 0, so its text at (1, 1) is B2 here. It is stored as
    // Latin-1 bytes and must arrive as proper Unicode.
    EXPECT_EQ(b.testo(2, 2), QString::fromUtf8("Rossi àè"));
    EXPECT_EQ(b.tipo(9, 9), Cella::Vuota);
    EXPECT_EQ(b.ultima_riga(), 2);
}
