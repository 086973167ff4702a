/*
 * Tests the MAV file, first through scrivi_file_mav() and then through the window "g7", whose
 * conferma() also prints a list when asked. The file has records of 120 characters: a head "IM",
 * seven records for each instalment and a tail "EF" with the totals. valida_mav() reads a finished
 * file back and holds it against the table in tracciato(), so a test adds just the values it cares
 * about. The remaining tests cover the ways of not writing: names the program keeps for itself, a
 * missing folder, a full disk and an unreadable instalment.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

#include "ANTEP.h"
#include "MAV.h"
#include "azione.h"
#include "cartelle.h"
#include "contesto.h"
#include "date.h"
#include "disco_pieno.h"
#include "mav.h"
#include "moduli_prova.h"
#include "nomi_riservati_prova.h"

namespace test_mav_cpp {

using namespace moduli_prova;

// The file's layout, record by record: each field's first position (from 1),
// width and what it holds: a fixed text, digits, any text, or a named value
// the validator compares with the expected file.
struct CampoMav {
    int posizione, larghezza;
    // Two more rules are in use: "blank" wants nothing but blanks, and "numero" wants the
    // instalment's place in the file, counted from 1. A rule that valida_mav() does not know is
    // passed over without an error, so a misspelt one checks nothing.
    const char* regola; // "=text", "9" digits, "*" any, "sia" "abi" "cab" "data" "supporto" "valuta"
};
// Keyed by the two letters or digits at positions 2 and 3 of a record. From position 4 the fields
// follow each other without gaps up to 120; a new field must keep that, or part of the record goes
// unchecked.
const std::map<QString, std::vector<CampoMav>>& tracciato() {
    static const std::map<QString, std::vector<CampoMav>> t = {
        {"IM",
         {{1, 1, "= "},
          {2, 2, "=IM"},
          {4, 5, "sia"},
          {9, 5, "abi"},
          {14, 6, "data"},
          {20, 20, "supporto"},
          {40, 74, "blank"},
          {114, 1, "valuta"},
          {115, 6, "=000000"}}},
        {"14",
         {{1, 1, "= "},
          {4, 7, "numero"},
          {11, 12, "blank"},
          {23, 6, "9"},
          {29, 5, "=07000"},
          {34, 13, "9"},
          {47, 1, "=-"},
          {48, 5, "abi"},
          {53, 5, "cab"},
          {58, 34, "blank"},
          {92, 5, "sia"},
          {97, 1, "=4"},
          {98, 22, "blank"},
          {120, 1, "valuta"}}},
        {"20", {{4, 7, "numero"}, {11, 48, "*"}, {59, 24, "*"}, {83, 38, "blank"}}},
        {"30", {{4, 7, "numero"}, {11, 30, "*"}, {41, 30, "blank"}, {71, 50, "*"}}},
        {"40",
         {{4, 7, "numero"}, {11, 30, "*"}, {41, 5, "*"}, {46, 23, "*"}, {69, 2, "*"}, {71, 50, "blank"}}},
        {"50", {{4, 7, "numero"}, {11, 40, "*"}, {51, 70, "blank"}}},
        {"51", {{4, 7, "numero"}, {11, 10, "9"}, {21, 100, "blank"}}},
        {"70", {{4, 7, "numero"}, {11, 84, "blank"}, {95, 1, "=E"}, {96, 25, "blank"}}},
        {"EF",
         {{4, 5, "sia"},
          {9, 5, "abi"},
          {14, 6, "data"},
          {20, 20, "supporto"},
          {40, 6, "blank"},
          {46, 7, "9"},
          {53, 15, "9"},
          {68, 15, "=000000000000000"},
          {83, 7, "9"},
          {90, 24, "blank"},
          {114, 1, "valuta"},
          {115, 6, "=000000"}}},
    };
    return t;
}

// Values as they stand in the file, already filled or cut to the field's width, since they are
// compared whole.
struct AttesoMav {
    QString sia, abi, cab, data, supporto, valuta;
};

// Checks a whole file against the layout; returns its lines (without CR LF).
QStringList valida_mav(const QString& file, const AttesoMav& a) {
    QFile f(file);
    // EXPECT and not ASSERT: the function returns a value, and gtest's ASSERT macros work only in
    // functions returning void.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.endsWith("\r\n"));
    QStringList righe;
    for (const QByteArray& r : b.split('\n')) {
        // The text after the last line end is an empty piece, not a record.
        if (r.isEmpty()) continue;
        EXPECT_TRUE(r.endsWith('\r'));
        // Latin-1 turns each byte into one character, so sizes and positions count bytes; it does
        // not give back characters such as the euro sign, which the test of code page 1252 reads
        // in another way.
        righe << QString::fromLatin1(r.chopped(1));
    }
    const QStringList ordine{"14", "20", "30", "40", "50", "51", "70"};
    std::int64_t totale = 0;
    for (int i = 0; i < righe.size(); ++i) {
        const QString& r = righe[i];
        EXPECT_EQ(r.size(), 120) << i;
        const QString tipo = r.mid(1, 2);
        const QString atteso = i == 0 ? "IM" : i == righe.size() - 1 ? "EF" : ordine[(i - 1) % 7];
        EXPECT_EQ(tipo, atteso) << i;
        // at() throws on a type not in the table, which ends the test there.
        for (const CampoMav& c : tracciato().at(tipo)) {
            const QString v = r.mid(c.posizione - 1, c.larghezza);
            const QString regola = c.regola;
            if (regola.startsWith('='))
                EXPECT_EQ(v, regola.mid(1)) << tipo.toStdString() << " " << c.posizione;
            if (regola == "9")
                EXPECT_TRUE(QRegularExpression("^\\d+$").match(v).hasMatch()) << i << " " << c.posizione;
            if (regola == "blank") EXPECT_EQ(v.trimmed(), "") << i << " " << c.posizione;
            if (regola == "numero") EXPECT_EQ(v.toInt(), (i - 1) / 7 + 1) << i;
            if (regola == "sia") EXPECT_EQ(v, a.sia);
            if (regola == "abi") EXPECT_EQ(v, a.abi);
            if (regola == "cab") EXPECT_EQ(v, a.cab);
            if (regola == "data") EXPECT_EQ(v, a.data);
            if (regola == "supporto") EXPECT_EQ(v, a.supporto);
            if (regola == "valuta") EXPECT_EQ(v, a.valuta);
        }
        // Adds up the amounts as written, to be compared with the tail's total.
        if (tipo == "14") totale += r.mid(33, 13).toLongLong();
    }
    // value() gives an empty text if the file had no lines, so the checks below fail instead of
    // reading out of range.
    const QString ef = righe.value(righe.size() - 1);
    const int n = (righe.size() - 2) / 7;
    EXPECT_EQ(ef.mid(45, 7).toInt(), n);
    EXPECT_EQ(ef.mid(52, 15).toLongLong(), totale);
    // The tail counts all the records, the head and itself included.
    EXPECT_EQ(ef.mid(82, 7).toInt(), righe.size());
    return righe;
}

class Mav : public CondominioTest {
protected:
    Mav() {
        flag_euro = VALUTA_EURO;
        file = cond.installazione.cartella() + "Temp/mav.txt";
        // The folder has to be made here: writing the file does not create a missing one.
        QDir().mkpath(cond.installazione.cartella() + "Temp");
    }
    QString rata(double dare, const QString& data = "20040305", const QString& persona = "00051",
                 const QString& chiave = {}) {
        Scadenza s;
        s.unita = "01001";
        s.persona = persona;
        s.data = data;
        s.data_riferimento = data;
        s.tipo = TIPO_RATA_PREVENTIVO;
        s.dare = dare;
        s.descrizione = "Rata condominiale";
        return cond.scrivi_scadenza(s, chiave);
    }
    // Many instalments written in one action: keys from 00100001 on.
    std::vector<QString> rate_in_blocco(int n, const QString& data, std::function<QString(int)> persona) {
        std::vector<QString> chiavi;
        vmx::Handle h = 0;
        EXPECT_EQ(VmxOpen(nome_file_gestione("sd"), 0, 3, h, password_archivi), 0);
        {
            // The inner block ends the action before the handle it wrote through is closed.
            AzioneAtomica azione;
            for (int i = 0; i < n; ++i) {
                Scadenza s;
                s.unita = "01001";
                s.persona = persona(i);
                s.data = data;
                s.data_riferimento = data;
                // Person and date are joined in one text, as "0005120240131": with fixed widths it
                // sorts by person and then by date.
                s.persona_data = s.persona + data;
                s.unita_data = s.unita + data;
                s.tipo = TIPO_RATA_PREVENTIVO;
                // Amounts grow by one from 10, so an instalment can be told by its amount and the
                // total is easily worked out.
                s.dare = 10 + i;
                s.descrizione = "Rata condominiale";
                // The key for i = 0 is 100001, filled with zeros to "00100001".
                chiavi.push_back(QString::number(100001 + i).rightJustified(8, '0'));
                EXPECT_EQ(VmxPut(h, chiavi.back(), s, 1), 0);
            }
            EXPECT_TRUE(azione.concludi());
        }
        VmxClose(h);
        return chiavi;
    }
    // What dati() must become in the file: "AB" goes to the right of 5 places, "3069" gets a
    // leading zero, and "xx", not being a number, gives "00000".
    AttesoMav atteso(const QString& valuta = "E") {
        return {"   AB",
                "03069",
                "00000",
                data_di_oggi().toString("ddMMyy"),
                QString("SUPPORTO").leftJustified(20),
                valuta};
    }
    DatiMav dati() { return {file, "AB", "3069", "xx", "SUPPORTO"}; }
    QString file;
};

TEST_F(Mav, ListaVuotaDueRighe) {
    bool scritto = false;
    // No instalments is not an error: head and tail are written, with count and total at zero and
    // 2 records.
    scrivi_file_mav(dati(), {}, &scritto);
    EXPECT_TRUE(scritto);
    const QStringList r = valida_mav(file, atteso());
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].mid(45, 7), "0000000");
    EXPECT_EQ(r[1].mid(52, 15), QString(15, '0'));
    EXPECT_EQ(r[1].mid(82, 7), "0000002");
}

TEST_F(Mav, TreDisposizioniCampiEValori) {
    // The name is longer than the 30 places of record 30, and the name of the support below is
    // longer than its 20; both must be cut without moving the fields after them.
    Persona p = dati_persona_prova("NOMINATIVO DI TRENTACINQUE CARATTERI");
    p.codice_fiscale = "RSSMRA70A01F205X";
    p.cap = "20100";
    p.citta = "Milano";
    p.provincia = "MI";
    const QString lungo = cond.persona(p);
    // The key is chosen here so that record 51, which carries it in 10 digits, can be checked as
    // 0000001234.
    const QString a = rata(12.34, "20040305", "00051", "00001234");
    const QString b = rata(1000, "20040430", lungo);
    const QString c = rata(222.16);
    DatiMav d = dati();
    d.supporto = "SUPPORTO DI 25 CARATTERI";
    bool scritto = false;
    const auto chiavi = scrivi_file_mav(d, {a, b, c}, &scritto);
    EXPECT_EQ(chiavi, (std::vector<QString>{a, b, c}));
    AttesoMav at = atteso();
    at.supporto = "SUPPORTO DI 25 CARAT";
    const QStringList r = valida_mav(file, at);
    // One head, three times seven records and one tail.
    ASSERT_EQ(r.size(), 23);
    for (int i = 8; i <= 14; ++i)
        EXPECT_EQ(r[i].mid(3, 7), "0000002");
    EXPECT_EQ(r[1].mid(22, 6), "050304");
    // In euro the amount is in cents: 12.34 is written as 1234.
    EXPECT_EQ(r[1].mid(33, 13), "0000000001234");
    EXPECT_EQ(r[6].mid(10, 10), "0000001234");
    EXPECT_EQ(r[10].mid(10, 30), "NOMINATIVO DI TRENTACINQUE CAR");
    EXPECT_EQ(r[10].mid(70, 16), "RSSMRA70A01F205X");
    EXPECT_EQ(r[11].mid(40, 5), "20100");
    EXPECT_EQ(r[11].mid(68, 2), "MI");
    EXPECT_EQ(r[2].mid(10, 17), "Condominio Aurora");
    // 1234 + 100000 + 22216 = 123450 cents.
    EXPECT_EQ(r[22].mid(52, 15), "000000000123450");

    // The same name again replaces the whole file.
    scrivi_file_mav(d, {a}, &scritto);
    EXPECT_EQ(valida_mav(file, at).size(), 9);
}

TEST_F(Mav, LireTotaleDegliInteriScrittiEImportiNegativi) {
    flag_euro = VALUTA_LIRE;
    const QString a = rata(150000);
    const QString neg = rata(-10);
    bool scritto = false;
    auto chiavi = scrivi_file_mav(dati(), {a, neg}, &scritto);
    // The negative instalment is left out of both the file and the returned keys, and the message
    // gives its key without leading zeros.
    EXPECT_EQ(chiavi, std::vector<QString>{a});
    EXPECT_EQ(u.testi(), QStringList{"Le rate con importo negativo non sono state incluse nel file MAV: "
                                     "riferimento " +
                                     QString::number(neg.toInt())});
    QStringList r = valida_mav(file, atteso("I"));
    // In lire the amount is written as whole units, with no cents added.
    EXPECT_EQ(r[1].mid(33, 13), "0000000150000");
    EXPECT_EQ(r[7].mid(94, 1), "E");

    // Three dues of 0,3333 euro: 33 cents each, and a total of 99.
    flag_euro = VALUTA_EURO;
    chiavi = scrivi_file_mav(dati(), {rata(0.3333), rata(0.3333), rata(0.3333)}, &scritto);
    r = valida_mav(file, atteso());
    EXPECT_EQ(r[1].mid(33, 13), "0000000000033");
    // Each amount is rounded before it is added. Adding first would give 0.9999, that is 100
    // cents, and the tail would disagree with the records.
    EXPECT_EQ(r.last().mid(52, 15), "000000000000099");
}

TEST_F(Mav, TestoInCodicePagina1252) {
    Persona p = dati_persona_prova("NICOLÒ PERÙ €");
    const QString k = rata(10, "20040305", cond.persona(p));
    bool scritto = false;
    scrivi_file_mav(dati(), {k}, &scritto);
    QProcess iconv;
    // Decoded by the external iconv program, which must be installed, so the check does not rest
    // on the program's own conversion.
    iconv.start("iconv", {"-f", "CP1252", "-t", "UTF-8", file});
    ASSERT_TRUE(iconv.waitForFinished(10000));
    EXPECT_EQ(iconv.exitCode(), 0);
    const QString testo = QString::fromUtf8(iconv.readAllStandardOutput());
    EXPECT_TRUE(testo.contains("NICOLÒ PERÙ €"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 9 records of 120 bytes and CR LF: the accented letters and the euro sign take one byte each.
    EXPECT_EQ(f.readAll().size(), 9 * 122);
}

TEST_F(Mav, NomeCheRaggiungeUnArchivioRifiutato) {
    const QString cartella = cond.installazione.cartella();
    const QString archivio = cartella + cond.codice() + "01.ISD";
    // Stops here if the archive is not there, since a refusal of a name that leads nowhere would
    // prove little.
    ASSERT_TRUE(QFile::exists(archivio));
    const QString k = rata(10);
    QFile f(archivio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray prima = f.readAll();
    f.close();
    QFile::link(archivio, cartella + "Temp/collegamento.txt");
    // The folder must exist for the path through "sotto/../../" to lead to the archive.
    QDir().mkpath(cartella + "Temp/sotto");
    for (const QString& nome :
         {archivio, cartella + "Temp/sotto/../../" + cond.codice() + "01.ISD",
          cartella + "Temp/collegamento.txt", cartella + "vmx.lck", cartella + "vmx.db"}) {
        u.messaggi.clear();
        DatiMav d = dati();
        d.nome_file = nome;
        // Starts as true, so the false expected below must have been set by the call.
        bool scritto = true;
        EXPECT_TRUE(scrivi_file_mav(d, {k}, &scritto).empty());
        EXPECT_FALSE(scritto);
        ASSERT_EQ(u.testi().size(), 1) << nome.toStdString();
        EXPECT_TRUE(u.testi()[0].startsWith("Il file " + QDir::toNativeSeparators(nome) +
                                            " non può essere scritto: "))
            << u.testi()[0].toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The archive is compared byte for byte: a refusal has to come before the file is opened for
    // writing.
    EXPECT_EQ(f.readAll(), prima);
    // Another name in the data folder is the user's own.
    EXPECT_FALSE(file_dei_dati(cartella + "mav.txt"));
}

// Every name the program or the record library keeps in the data folder is
// refused, in any case, through ".." and through links; the user's own names
// beside them, and files of the same names in a subfolder, are not.
TEST_F(Mav, NomiDelProgrammaNellaCartellaDati) {
    const QString c = cond.installazione.cartella();
    const QString anno = cond.codice() + "01";
    QDir().mkpath(c + ".ripristino/nuovi");
    {
        // The file is written first so that the link made next has something to lead to.
        QFile www(c + "www");
        ASSERT_TRUE(www.open(QIODevice::WriteOnly));
        www.write("Condominio Aurora\r\n");
    }
    ASSERT_TRUE(QFile::link(c + "www", c + "Temp/al_www.txt"));
    const std::pair<QString, bool> casi[] = {
        {c + "www", true},
        {c + "WWW", true},
        {c + "rr", true},
        {c + anno + "BK.DAT", true},
        {c + anno + ".ISD-journal", true},
        {c + "vmx.db-journal", true},
        {c + "vmx.db-mj1a2b3c4d", true},
        {c + "VMX.LCK", true},
        {c + "tmpcondo.ISD", true},
        {c + "Temp/../www", true},
        {c + "Temp/al_www.txt", true},
        {c + ".ripristino/nuovi/" + anno + ".ISD", true},
        {c + "mav.txt", false},
        {c + "wwwx", false},
        {c + "Temp/www", false},
        {c + "Temp/mav.txt", false},
    };
    // The paired value says whether the name is one the program keeps. "WWW" is, "wwwx" is not,
    // and "www" inside Temp is not either.
    for (const auto& [nome, riservato] : casi)
        EXPECT_EQ(file_dei_dati(nome), riservato) << nome.toStdString();
    // "www" itself, through the link: refused and left as it was.
    QFile f(c + "www");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray prima = f.readAll();
    f.close();
    DatiMav d = dati();
    d.nome_file = c + "Temp/al_www.txt";
    bool scritto = true;
    EXPECT_TRUE(scrivi_file_mav(d, {rata(10)}, &scritto).empty());
    EXPECT_FALSE(scritto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
}

// The window refuses, before it reads anything, every name that leads to a
// file the program keeps: the message names it, and nothing of the data
// folder, of another installation or of the settings changes.
TEST_F(Mav, LaFinestraRifiutaINomiDeiFileDelProgramma) {
    ASSERT_EQ(cond.codice(), "001");
    rata(10);
    NomiRiservatiProva scena(".txt");
    auto w = apri<MAV>("g7");
    // With option1, checked at opening, and Option5 the window asks for neither a date nor a
    // budget, so conferma() gets as far as the file name.
    controllo<QRadioButton>(w.get(), "Option5")->setChecked(true);
    for (const QString& nome : scena.tutti()) {
        u.messaggi.clear();
        controllo<QLineEdit>(w.get(), "text100")->setText(nome);
        w->conferma();
        // One message for each name: the refusal ends the work, and no second error follows it.
        ASSERT_EQ(u.testi().size(), 1) << nome.toStdString();
        EXPECT_TRUE(u.testi()[0].startsWith("Il file " + nome_leggibile(nome) + " non può essere scritto: "))
            << u.testi()[0].toStdString();
    }
    // Through the crafted link: not refused, not written, the file named.
    u.messaggi.clear();
    controllo<QLineEdit>(w.get(), "text100")->setText(scena.tortuoso);
    w->conferma();
    ASSERT_EQ(u.testi().size(), 1);
    EXPECT_TRUE(
        u.testi()[0].startsWith("Il file MAV " + scena.tortuoso + " non è stato scritto: la cartella "))
        << u.testi()[0].toStdString();
    // Compared after all the names have been tried, so a change made by one of them shows here.
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
    // The user's own name is written.
    u.messaggi.clear();
    controllo<QLineEdit>(w.get(), "text100")->setText(scena.fuori() + "mav.txt");
    w->conferma();
    EXPECT_TRUE(u.testi().isEmpty()) << u.testi().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(scena.fuori() + "mav.txt"));
}

TEST_F(Mav, ScritturaFallitaNessunFileENessunaDistinta) {
    auto w = apri<MAV>("g7");
    controllo<QRadioButton>(w.get(), "Option5")->setChecked(true);
    controllo<QCheckBox>(w.get(), "Check1")->setChecked(true);
    rata(10);
    const QString nome = cond.installazione.cartella() + "manca/mav.txt";
    controllo<QLineEdit>(w.get(), "text100")->setText(nome);
    // Unloads an earlier preview, so any pages found afterwards can only come from this
    // conferma().
    ANTEP::scarica();
    w->conferma();
    ASSERT_EQ(u.testi().size(), 1);
    EXPECT_FALSE(QFile::exists(nome));
    EXPECT_FALSE(ANTEP::esiste() && ANTEP::istanza()->componente().numero_pagine() > 0);
    // The failed write must not leave the missing folder behind either.
    EXPECT_FALSE(QDir(cond.installazione.cartella() + "manca").exists());
}

// The disk fills up while the file is written: the window's earlier file
// stays whole, the failure is said naming the file, and no list is printed
// for a file the bank will not get.
TEST_F(Mav, DiscoPienoIlFileDiPrimaRestaIntero) {
    auto w = apri<MAV>("g7");
    controllo<QRadioButton>(w.get(), "Option5")->setChecked(true);
    controllo<QCheckBox>(w.get(), "Check1")->setChecked(true);
    rata(10);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("il file di prima\r\n");
    }
    controllo<QLineEdit>(w.get(), "text100")->setText(file);
    ANTEP::scarica();
    // The block runs in a child process and only its messages come back. The parent cannot see the
    // child's preview, so a printed list is reported as a "distinta" message, which would break
    // the comparison below.
    const QStringList testi = con_disco_pieno(u, [&] {
        w->conferma();
        // A list printed in the child would show in the preview.
        if (ANTEP::esiste() && ANTEP::istanza()->componente().numero_pagine() > 0)
            messaggio("distinta", 64, "");
    });
    EXPECT_EQ(testi, QStringList{"Il file MAV " + file +
                                 " non è stato scritto: il file supera la dimensione massima consentita"});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The earlier file keeps its bytes, so a failed write must not have cut it short.
    EXPECT_EQ(f.readAll(), "il file di prima\r\n");
}

TEST_F(Mav, RataIlleggibileNessunFile) {
    // Removed first, so that a file found at the end could only come from this call.
    QFile::remove(file);
    bool scritto = true;
    // The good instalment comes first and the missing key second: one that cannot be read stops
    // the whole file, not just its own records.
    scrivi_file_mav(dati(), {rata(10), "00009999"}, &scritto);
    EXPECT_FALSE(scritto);
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(u.testi().size(), 2);
    EXPECT_TRUE(u.testi()[1].endsWith("9999"));
}

TEST_F(Mav, DataDellaCodaComeLaTestataOltreMezzanotte) {
    // So many instalments that writing them lasts longer than the millisecond left before
    // midnight.
    const std::vector<QString> molte = rate_in_blocco(300, "20241231", [](int) { return QString("00051"); });
    // The clock runs from one millisecond before midnight.
    OrologioDiProva orologio(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)), false);
    bool scritto = false;
    scrivi_file_mav(dati(), molte, &scritto);
    ASSERT_TRUE(scritto);
    // Makes sure that midnight did pass while writing; otherwise equal dates in head and tail
    // would prove nothing.
    EXPECT_GE(adesso().date(), QDate(2025, 1, 1));
    AttesoMav a = atteso();
    // atteso() takes today's date, which by now is the new year's; both records must carry the day
    // on which the file was begun.
    a.data = "311224";
    valida_mav(file, a);
}

TEST_F(Mav, FinestraControlliSelezioneEDistinta) {
    auto w = apri<MAV>("g7");
    for (const char* scelto : {"option1", "Option6", "option8", "option10"})
        EXPECT_TRUE(controllo<QRadioButton>(w.get(), scelto)->isChecked()) << scelto;
    EXPECT_TRUE(controllo(w.get(), "text1")->isEnabled());
    EXPECT_FALSE(controllo(w.get(), "text5")->isEnabled());
    controllo<QRadioButton>(w.get(), "option2")->setChecked(true);
    // Each conferma() stops at the first thing missing, so the three calls give three messages,
    // one for each choice made before them.
    w->conferma();
    controllo<QRadioButton>(w.get(), "option7")->setChecked(true);
    w->conferma();
    controllo<QRadioButton>(w.get(), "option1")->setChecked(true);
    controllo<QRadioButton>(w.get(), "Option5")->setChecked(true);
    w->conferma();
    EXPECT_EQ(u.testi(),
              (QStringList{"Non è stata inserita la data", "Non è stato inserito il bilancio straordinario",
                           "Non è stato inserito il nome del file"}));
    u.messaggi.clear();

    // 60 lines a page: 56 instalments on the first, 59 on the next.
    righe_stampa = 60;
    // Odd and even instalments go to different persons, so the order by name differs from the
    // order of writing.
    rate_in_blocco(120, "20240131", [](int i) { return QString(i % 2 ? "00051" : "00052"); });
    controllo<QLineEdit>(w.get(), "text100")->setText(file);
    controllo<QCheckBox>(w.get(), "Check1")->setChecked(true);
    w->conferma();
    const VSPrinter& p = ANTEP::istanza()->componente();
    // 120 less 56 and 59 leaves 5 instalments for the third page, which ends with the total.
    ASSERT_EQ(p.numero_pagine(), 3);
    EXPECT_EQ(p.pagine()[0].righe.size(), 5u + 56u);
    EXPECT_EQ(p.pagine()[1].righe.size(), 2u + 59u);
    EXPECT_EQ(p.pagine()[0].righe[2].testo.right(12), "DISTINTA MAV");
    EXPECT_EQ(p.pagine()[0].righe[4].testo, "N.  Nominativo                         Importo");
    // BIANCHI before ROSSI, each in the ledger's order.
    EXPECT_EQ(p.pagine()[0].righe[5].testo,
              "1   " + QString("BIANCHI ANNA").leftJustified(30) + "       10,00");
    // 120 times 10, plus the sum of 0 to 119, which is 7140, makes 8340.
    EXPECT_EQ(p.pagine()[2].righe.back().testo, "Totale: 8.340,00");
    // The bank fields were left empty in the window: the texts come out as blanks and the numeric
    // codes as zeros.
    const QStringList r = valida_mav(
        file, {"     ", "00000", "00000", data_di_oggi().toString("ddMMyy"), QString(20, ' '), "E"});
    EXPECT_EQ(r.size(), 7 * 120 + 2);
    EXPECT_EQ(r[3].mid(10, 12), "BIANCHI ANNA");
}

} // namespace test_mav_cpp
