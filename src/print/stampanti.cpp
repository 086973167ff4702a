#include "stampanti.h"
#include "cartelle.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "MESSAGG.h"
#include "contesto.h"
#include "date.h"
#include "file_utente.h"
#include "porta_lettura.h"
#include "utente.h"

const QString STAMPANTE_PDF = "PDF (Velmora 7)";

namespace {
QString corrente;

// The PDF files this process created for its prints. One that is still empty
// at the end was never printed into (a print cancelled, another printer
// chosen): it goes, so that no empty files pile up in Temp; only while its
// name still holds the very file made (a print puts a new file in its place).
struct FilePdfRiservati {
    std::map<QString, FileFatto> file;
    ~FilePdfRiservati() {
        for (const auto& [percorso, fatto] : file)
            rimuovi_file_fatto_vuoto(fatto);
    }
} riservati;

// What the prints of the run under way would have said, kept for its end.
struct Raccolta {
    int livello = 0;
    QStringList scritti;
    // File and why it was not written, in order; an empty file is a system printer's.
    std::vector<std::pair<QString, QString>> falliti;
} raccolta;

// The files as one sentence: a folder named once for the files it holds.
QString elenco_file(const QStringList& file) {
    QStringList cartelle;
    std::map<QString, QStringList> per_cartella;
    for (const QString& f : file) {
        const QString nome = nome_leggibile(f);
        const qsizetype barra = nome.lastIndexOf(QDir::separator());
        // The folder without its closing separator, but the root's.
        const QString cartella = nome.left(barra > 0 ? barra : barra + 1);
        if (!per_cartella.count(cartella)) cartelle << cartella;
        per_cartella[cartella] << nome.mid(barra + 1);
    }
    QStringList parti;
    for (const QString& c : cartelle) {
        const QStringList& nomi = per_cartella[c];
        parti << (nomi.size() == 1 ? "nel file " : "nei file ") + nomi.join(", ") +
                     (c.isEmpty() ? QString() : " della cartella " + c);
    }
    return parti.join("; ");
}

void segnala_stampa_fallita(const QString& file, const QString& motivo) {
    if (raccolta.livello > 0) {
        raccolta.falliti.push_back({file, motivo});
        return;
    }
    if (file.isEmpty())
        messaggio("Impossibile stampare il documento", 16, "Stampa");
    else
        messaggio("Impossibile stampare il documento nel file " + nome_leggibile(file) + ": " + motivo + ".",
                  16, "Stampa");
}

// The name of a print made now, before another print of the same second takes it.
QString nome_file_pdf() {
    // No Temp folder the program may use (said already): no name.
    const QString temp = cartella_temp();
    return temp.isEmpty() ? temp : temp + "Stampa_" + adesso().toString("yyyyMMdd_hhmmss") + ".pdf";
}
} // namespace

QStringList elenco_stampanti() {
    QStringList l = QPrinterInfo::availablePrinterNames();
    l.removeAll(STAMPANTE_PDF);
    l << STAMPANTE_PDF;
    return l;
}

QString stampante_predefinita() {
    QString nome = QPrinterInfo::defaultPrinterName();
    return nome.isEmpty() ? STAMPANTE_PDF : nome;
}

QString stampante_corrente() {
    if (corrente.isEmpty() || !elenco_stampanti().contains(corrente)) return stampante_predefinita();
    return corrente;
}

QSizeF carta_stampante(const QString& nome) {
    const QSizeF a4(210, 297);
    if (nome == STAMPANTE_PDF) return a4;
    const QPrinterInfo info = QPrinterInfo::printerInfo(nome);
    const QPageSize carta = info.isNull() ? QPageSize() : info.defaultPageSize();
    QSizeF mm = carta.isValid() ? carta.size(QPageSize::Millimeter) : QSizeF();
    if (mm.isEmpty()) return a4;
    if (mm.width() > mm.height()) mm.transpose();
    return mm;
}

void imposta_stampante_corrente(const QString& nome) {
    corrente = nome;
}

bool configura_stampante(QPrinter& stampante, const QString& nome, bool riserva_file) {
    if (nome == STAMPANTE_PDF) {
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(riserva_file ? nuovo_file_pdf() : nome_file_pdf());
        return true;
    }
    QPrinterInfo info = QPrinterInfo::printerInfo(nome);
    if (info.isNull()) return false;
    stampante.setOutputFormat(QPrinter::NativeFormat);
    stampante.setPrinterName(nome);
    return true;
}

bool dialogo_stampa(QPrinter& stampante, QWidget* padre) {
    const QPrinter::OutputFormat formato = stampante.outputFormat();
    const QString nome = stampante.printerName(), file = stampante.outputFileName();
    if (!utente().scegli_stampante(stampante, padre)) return false;
    if (stampante.outputFileName().isEmpty() || file_scrivibile(stampante.outputFileName())) return true;
    // A printer kept for later prints must not keep the refused file.
    stampante.setOutputFileName(file);
    stampante.setOutputFormat(formato);
    if (formato == QPrinter::NativeFormat) stampante.setPrinterName(nome);
    return false;
}

QString file_pdf_proposto(const QString& primo) {
    if (primo.isEmpty()) return primo;
    const QString base = primo.chopped(4);
    QString percorso = primo;
    // The name is taken by creating the file, never by looking whether it is
    // free: another workstation printing in the same second creates its own,
    // and the one that comes second takes the next name.
    for (int n = 2;; ++n) {
        FileFatto fatto;
        const int e = crea_file_nuovo(percorso, fatto);
        if (e == 0) {
            riservati.file[percorso] = fatto;
            return percorso;
        }
        // A folder that cannot be written: the print reports it.
        if (e != EEXIST) return percorso;
        percorso = base + "_" + QString::number(n) + ".pdf";
    }
}

QString nuovo_file_pdf() {
    return file_pdf_proposto(nome_file_pdf());
}

QString file_pdf_per_stampa(const QString& proposto) {
    // Still there and empty: a file gone since (the Temp folder emptied, or the
    // data folder another) is no file to print into.
    const auto r = riservati.file.find(proposto);
    if (r != riservati.file.end() && file_fatto_vuoto(r->second)) return proposto;
    return nuovo_file_pdf();
}

void mostra_file_pdf(const QString& percorso) {
    if (raccolta.livello > 0) {
        raccolta.scritti << percorso;
        return;
    }
    const QString nome = QDir::toNativeSeparators(percorso);
    if (utente().apri_esterno(percorso))
        messaggio("Il documento è stato scritto nel file " + nome, 64, "Stampa");
    else
        messaggio("Il documento è stato scritto nel file " + nome +
                      ". Nessun programma del sistema ha potuto aprirlo.",
                  48, "Stampa");
}

RaccoltaStampe::RaccoltaStampe() {
    ++raccolta.livello;
}

RaccoltaStampe::~RaccoltaStampe() {
    if (--raccolta.livello > 0) return;
    const QStringList scritti = std::exchange(raccolta.scritti, {});
    const auto falliti = std::exchange(raccolta.falliti, {});
    // One print says what it says alone.
    if (scritti.size() + falliti.size() == 1) {
        if (!scritti.isEmpty())
            mostra_file_pdf(scritti[0]);
        else
            segnala_stampa_fallita(falliti[0].first, falliti[0].second);
        return;
    }
    QStringList parti;
    QStringList chiusi; // by name alone: the sentence before has named their folders
    for (const QString& f : scritti)
        if (!utente().apri_esterno(f)) chiusi << nome_leggibile(QFileInfo(f).fileName());
    // The files written, each by its name; in a run too long for the box,
    // those of one folder by the first and the last written (the names of
    // the PDF printer follow the order of the prints).
    const auto detti_scritti = [&](bool per_estremi) {
        if (scritti.isEmpty()) return QString();
        QString elenco = elenco_file(scritti);
        if (per_estremi) {
            const auto nome = [](const QString& f) { return nome_leggibile(QFileInfo(f).fileName()); };
            const QString cartella = nome_leggibile(QFileInfo(scritti[0]).absolutePath());
            elenco = "nei file da " + nome(scritti.first()) + " a " + nome(scritti.last()) + " della cartella " +
                     cartella;
        }
        QString t = "I " + QString::number(scritti.size()) + " documenti sono stati scritti " + elenco + ".";
        if (chiusi.size() == scritti.size())
            t += " Nessun programma del sistema ha potuto aprirli.";
        else if (!chiusi.isEmpty() && !per_estremi)
            t += " Nessun programma del sistema ha potuto aprire " + chiusi.join(", ") + ".";
        else if (!chiusi.isEmpty())
            t += " Nessun programma del sistema ha potuto aprirne " + QString::number(chiusi.size()) + ".";
        return t;
    };
    // The failures by their reason, each reason once.
    int su_stampante = 0;
    QStringList motivi;
    std::map<QString, QStringList> per_motivo;
    for (const auto& [file, motivo] : falliti) {
        if (file.isEmpty()) {
            ++su_stampante;
            continue;
        }
        if (!per_motivo.count(motivo)) motivi << motivo;
        per_motivo[motivo] << file;
    }
    if (su_stampante == 1) parti << "Impossibile stampare un documento.";
    if (su_stampante > 1) parti << "Impossibile stampare " + QString::number(su_stampante) + " documenti.";
    for (const QString& m : motivi) {
        const QStringList& file = per_motivo[m];
        // A folder that cannot be written gives each print of one second the same name.
        QStringList nomi = file;
        nomi.removeDuplicates();
        parti << (file.size() == 1 ? QString("Impossibile stampare il documento ")
                                   : "Impossibile stampare " + QString::number(file.size()) + " documenti ") +
                     elenco_file(nomi) + ": " + m + ".";
    }
    const int stile = !falliti.empty() ? 16 : chiusi.isEmpty() ? 64 : 48;
    QString testo = (QStringList{detti_scritti(false)} + parti).join(' ').trimmed();
    bool una_cartella = true;
    for (const QString& f : scritti)
        una_cartella = una_cartella && QFileInfo(f).absolutePath() == QFileInfo(scritti[0]).absolutePath();
    if (una_cartella && scritti.size() > 2 && !MESSAGG::mostra_intero(testo, stile, "Stampa"))
        testo = (QStringList{detti_scritti(true)} + parti).join(' ').trimmed();
    if (testo.isEmpty()) return;
    messaggio(testo, stile, "Stampa");
}

bool scegli_stampante_programma(QPrinter& stampante, QWidget* padre,
                                const std::function<void(QPrinter&)>& prepara) {
    // The PDF printer's file is only named before the dialog: one made now
    // would have the dialog ask whether to replace it.
    if (!configura_stampante(stampante, stampante_corrente(), false))
        configura_stampante(stampante, STAMPANTE_PDF, false);
    if (prepara) prepara(stampante);
    const QString proposto =
        stampante.outputFormat() == QPrinter::PdfFormat ? stampante.outputFileName() : QString();
    // The file-name guard of every print dialog holds here too.
    if (!dialogo_stampa(stampante, padre)) return false;
    // A file the user named is kept, and so is the name the dialog showed;
    // without a name the print takes a new one of Temp.
    if (stampante.outputFormat() == QPrinter::PdfFormat) {
        if (stampante.outputFileName().isEmpty())
            stampante.setOutputFileName(nuovo_file_pdf());
        else if (stampante.outputFileName() == proposto)
            stampante.setOutputFileName(file_pdf_proposto(proposto));
    }
    return true;
}

StampaInFile::StampaInFile(QPrinter& stampante) : stampante_(stampante) {
    if (stampante.outputFormat() != QPrinter::PdfFormat || stampante.outputFileName().isEmpty()) return;
    file_ = stampante.outputFileName();
    scrittura_ = std::make_unique<ScritturaFile>(file_);
    if (scrittura_->pronta() && scrittura_->provvisorio().isEmpty())
        scrittura_->fallita(QStringLiteral("il sistema non offre i nomi dei file aperti (/proc)"));
    if (scrittura_->pronta()) stampante.setOutputFileName(scrittura_->provvisorio());
}

StampaInFile::~StampaInFile() {
    if (scrittura_) stampante_.setOutputFileName(file_);
}

bool StampaInFile::pronta() const {
    return !scrittura_ || scrittura_->pronta();
}

bool StampaInFile::concludi(bool riuscita) {
    if (!scrittura_) {
        if (!riuscita) segnala_stampa_fallita({}, {});
        return riuscita;
    }
    // The painter's end says nothing of the bytes that reached the disk: the
    // file itself is read back before it takes the target's place.
    if (scrittura_->pronta()) {
        const QString difetto =
            riuscita ? verifica_pdf(scrittura_->descrittore()) : QStringLiteral("la stampa non è riuscita");
        if (!difetto.isEmpty())
            scrittura_->fallita(difetto);
        else
            scrittura_->concludi();
    }
    const QString motivo = scrittura_->motivo();
    stampante_.setOutputFileName(file_);
    if (motivo.isEmpty()) {
        mostra_file_pdf(file_);
        return true;
    }
    segnala_stampa_fallita(file_, motivo);
    return false;
}

bool stampa_su(QPrinter& stampante, const std::function<bool()>& stampa) {
    StampaInFile file(stampante);
    return file.concludi(file.pronta() && stampa());
}

QString verifica_pdf(int fd) {
    const QString incompleto = QStringLiteral("il file PDF scritto è incompleto");
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return QStringLiteral("il file PDF scritto non si rilegge");
    const qint64 n = st.st_size;
    if (n < 64) return incompleto;
    // The end of the file names where its cross-reference table begins.
    QByteArray fine(int(std::min<qint64>(n, 256)), '\0');
    if (::pread(fd, fine.data(), size_t(fine.size()), off_t(n - fine.size())) != fine.size())
        return incompleto;
    static const QRegularExpression re(R"(startxref\s+(\d+)\s+%%EOF\s*$)");
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(fine));
    if (!m.hasMatch()) return incompleto;
    const qint64 tabella = m.captured(1).toLongLong();
    char inizio[4];
    if (tabella <= 0 || tabella >= n - 4 || ::pread(fd, inizio, 4, off_t(tabella)) != 4 ||
        std::memcmp(inizio, "xref", 4) != 0)
        return incompleto;
    return {};
}

QStringList caratteri_stampante() {
    QStringList famiglie = QFontDatabase::families();
    // A font the system stands in for by its metric twin prints with the same
    // widths, so it counts as present under its own name.
    const std::pair<const char*, const char*> gemelli[] = {{"Courier New", "Liberation Mono"},
                                                           {"Arial", "Liberation Sans"},
                                                           {"Times New Roman", "Liberation Serif"}};
    for (auto [nome, gemello] : gemelli)
        if (!famiglie.contains(nome) && QFontInfo(QFont(nome)).family() == gemello) famiglie << nome;
    return famiglie;
}
