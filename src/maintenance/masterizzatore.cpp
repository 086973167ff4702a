/*
 * Runs xorriso as a child process to list the writers, question the selected one and burn the
 * queued files. The listing is shared by the whole process; each object merges it with the
 * addresses of the environment and keeps its own selection. Questions to a drive block the caller,
 * while a writing goes on by signals: its output becomes progress, and its end becomes completion
 * or a classified error. A writer must be selected and files queued before the writing starts, and
 * the settings in force at that moment are the ones used.
 */
#include "masterizzatore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cmath>

namespace {
// How long a question to a drive may take (loading a disc, spinning up).
constexpr int ATTESA_XORRISO_MS = 60000;

// xorriso's list of writers, asked once a session and in the background:
// the answer takes a tenth of a second or more, and a window opening must not
// wait on it.
struct ElencoXorriso {
    // Becomes null by itself when the process object is deleted, by deleteLater or with the
    // application object that owns it, so the null tests below stay valid.
    QPointer<QProcess> processo;
    bool letto = false;
    QString uscita;
};

ElencoXorriso& elenco_xorriso() {
    static ElencoXorriso e;
    return e;
}

// Closes the listing once, whichever comes first: its end, a failed start or a timeout. `letto` is
// set before the kill, so a later signal returns at the guard. A failed start also counts as read,
// with empty output: xorriso is not asked again until dimentica_dispositivi resets the state.
void fine_elenco_xorriso() {
    ElencoXorriso& e = elenco_xorriso();
    if (e.letto || !e.processo) return;
    e.letto = true;
    if (e.processo->state() != QProcess::NotRunning) e.processo->kill();
    e.uscita = QString::fromLocal8Bit(e.processo->readAll());
    e.processo->deleteLater();
}

// The listing under way, started if need be; null once it has ended.
QProcess* avvia_elenco_xorriso() {
    ElencoXorriso& e = elenco_xorriso();
    if (e.letto) return nullptr;
    if (!e.processo) {
        e.processo = new QProcess(QCoreApplication::instance());
        e.processo->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(e.processo, &QProcess::finished, e.processo, [] { fine_elenco_xorriso(); });
        QObject::connect(e.processo, &QProcess::errorOccurred, e.processo, [](QProcess::ProcessError errore) {
            if (errore == QProcess::FailedToStart) fine_elenco_xorriso();
        });
        e.processo->start("xorriso", {"-devices"});
    }
    // start() may report a failure before it returns, which closes the listing through the handler
    // above; `letto` is therefore read again.
    return e.letto ? nullptr : e.processo.data();
}
} // namespace

CDWriterXP::CDWriterXP(QObject* padre) : QObject(padre) {
    // A dispositivi_cambiati emitted from here reaches nobody, since no one can have connected
    // yet: the owner reads the initial list itself.
    aggiorna_dispositivi();
}

CDWriterXP::~CDWriterXP() {
    if (processo_) {
        // Disconnected before the kill, so that the end of the process does not call terminato on
        // an object being destroyed.
        processo_->disconnect(this);
        processo_->kill();
        processo_->waitForFinished(5000);
    }
}

// Runs one question to its end on the calling thread, waiting up to 60 seconds for the start and
// again for the finish. A failed start or a timeout gives an empty text and status -1; a run that
// ends with a nonzero code still returns what it printed.
QString CDWriterXP::esegui_xorriso(const QStringList& argomenti, int* stato) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("xorriso", argomenti);
    if (!p.waitForStarted(ATTESA_XORRISO_MS) || !p.waitForFinished(ATTESA_XORRISO_MS)) {
        p.kill();
        p.waitForFinished(1000);
        if (stato) *stato = -1;
        return {};
    }
    if (stato) *stato = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

void CDWriterXP::aggiorna_dispositivi() {
    altri_.clear();
    const QString altri = QProcessEnvironment::systemEnvironment().value("VELMORA_MASTERIZZATORI");
    for (const QString& a : altri.split(';', Qt::SkipEmptyParts))
        altri_ << a.trimmed();
    if (QProcess* p = avvia_elenco_xorriso()) {
        // The handlers of the listing itself, connected first, have kept its answer.
        connect(p, &QProcess::finished, this, &CDWriterXP::componi_dispositivi, Qt::UniqueConnection);
        // A process that fails to start never emits finished, so the error signal is needed too.
        // The unique connections keep repeated refreshes of one object from composing the list
        // several times per signal.
        connect(p, &QProcess::errorOccurred, this, &CDWriterXP::componi_dispositivi, Qt::UniqueConnection);
    }
    // Emptying the list first drops the selection for good: componi_dispositivi finds no address
    // to look for again.
    dispositivi_.clear();
    scelto_ = -1;
    componi_dispositivi();
}

void CDWriterXP::dimentica_dispositivi() {
    ElencoXorriso& e = elenco_xorriso();
    if (e.processo) {
        // Cuts the listing's own handlers and those of every waiting object, so that the killed
        // process cannot store its partial output in the state reset below.
        e.processo->disconnect();
        e.processo->kill();
        e.processo->waitForFinished(1000);
        e.processo->deleteLater();
    }
    e = ElencoXorriso{};
}

void CDWriterXP::attendi_dispositivi() {
    QProcess* p = avvia_elenco_xorriso();
    if (!p) return;
    // A successful wait emits finished, whose handler stores the output. After a timeout the
    // listing is closed by hand with what has arrived so far.
    if (!p->waitForFinished(ATTESA_XORRISO_MS)) fine_elenco_xorriso();
    componi_dispositivi();
}

void CDWriterXP::componi_dispositivi() {
    std::vector<Dispositivo> nuovi;
    // "0  -dev '/dev/sr0' rwrw-- :  'VENDOR  ' 'PRODUCT         '"
    static const QRegularExpression riga(R"(^\s*\d+\s+-dev\s+'([^']+)'\s+\S+\s*:\s*'([^']*)'\s*'([^']*)')",
                                         QRegularExpression::MultilineOption);
    auto m = riga.globalMatch(elenco_xorriso().uscita);
    while (m.hasNext()) {
        const auto r = m.next();
        // xorriso prints the vendor before the product, the structure holds them the other way
        // round: the sample line gives "/dev/sr0", "PRODUCT", "VENDOR".
        nuovi.push_back({r.captured(1), r.captured(3).trimmed(), r.captured(2).trimmed()});
    }
    for (const QString& a : altri_)
        nuovi.push_back({a, "Immagine disco", "xorriso"});
    // An unchanged list keeps its selection and emits nothing, so composing it twice is harmless.
    if (nuovi == dispositivi_) return;
    // The selection is carried over by address, because indexes shift: an image file selected at 0
    // while the listing was under way moves to 1 when one drive is put in front of it.
    const QString scelto = descrizione(scelto_, 0);
    dispositivi_ = std::move(nuovi);
    scelto_ = -1;
    for (int i = 0; i < numero_dispositivi(); ++i)
        if (!scelto.isEmpty() && dispositivi_[size_t(i)].indirizzo == scelto) scelto_ = i;
    emit dispositivi_cambiati();
}

QString CDWriterXP::descrizione(int dispositivo, int testo) const {
    if (dispositivo < 0 || dispositivo >= numero_dispositivi()) return {};
    const Dispositivo& d = dispositivi_[size_t(dispositivo)];
    return testo == 0 ? d.indirizzo : testo == 1 ? d.prodotto : d.produttore;
}

bool CDWriterXP::seleziona(int dispositivo) {
    if (dispositivo < 0 || dispositivo >= numero_dispositivi()) return false;
    scelto_ = dispositivo;
    return true;
}

// Takes the highest speed listed and drops its fraction: 48.0 gives 48, 2.4 gives 2. No matching
// line, as after a timeout, gives 0.
int CDWriterXP::velocita_massima() {
    if (scelto_ < 0) return 0;
    // "Write speed H:  8467k ,  48.0xC"
    static const QRegularExpression riga(R"(Write speed[^:]*:.*,\s*([0-9.]+)x)");
    double massima = 0;
    auto m = riga.globalMatch(esegui_xorriso({"-outdev", descrizione(scelto_, 0), "-list_speeds"}));
    while (m.hasNext())
        massima = std::max(massima, m.next().captured(1).toDouble());
    return int(massima);
}

bool CDWriterXP::disco_pronto() {
    if (scelto_ < 0) return false;
    const QString toc = esegui_xorriso({"-outdev", descrizione(scelto_, 0), "-toc"});
    // The writing starts a new disc (no earlier session is read in), which
    // xorriso refuses on a medium that holds data, appendable or closed, and
    // an image file already written: only a blank disc is ready.
    static const QRegularExpression stato(R"(^Media status\s*:\s*(.*)$)",
                                          QRegularExpression::MultilineOption);
    // Without a status line, as when xorriso could not answer, the disc counts as not ready.
    const auto m = stato.match(toc);
    return m.hasMatch() && m.captured(1).trimmed() == QLatin1String("is blank");
}

void CDWriterXP::aggiungi_file(const QString& percorso, const QString& percorso_su_disco) {
    file_.push_back({percorso, percorso_su_disco});
}

void CDWriterXP::impostazioni(int, bool simulazione, bool chiudi_disco, bool joliet, const QString& etichetta,
                              bool espelli, bool) {
    simulazione_ = simulazione;
    chiudi_ = chiudi_disco;
    joliet_ = joliet;
    etichetta_ = etichetta;
    espelli_ = espelli;
}

bool CDWriterXP::in_scrittura() const {
    return processo_ && processo_->state() != QProcess::NotRunning;
}

bool CDWriterXP::avvia_scrittura() {
    if (scelto_ < 0 || file_.empty() || in_scrittura()) return false;
    // xorriso carries out its arguments in order, so the order here matters: the reporting level
    // first, which lets through the UPDATE lines leggi_uscita parses, then the drive and the
    // settings, the files, the commit that writes them, and the eject after it.
    QStringList a{"-report_about", "UPDATE", "-abort_on", "FAILURE", "-outdev", descrizione(scelto_, 0)};
    a << "-joliet" << (joliet_ ? "on" : "off");
    // An ISO 9660 volume identifier holds 32 characters at most.
    if (!etichetta_.trimmed().isEmpty()) a << "-volid" << etichetta_.trimmed().left(32);
    if (velocita_ > 0) a << "-speed" << QString::number(velocita_) + "c";
    a << "-close" << (chiudi_ ? "on" : "off");
    if (simulazione_)
        a << "-dummy"
          << "on";
    for (const auto& [percorso, su_disco] : file_)
        a << "-map" << percorso << QString(su_disco).replace('\\', '/');
    a << "-commit";
    if (espelli_)
        a << "-eject"
          << "all";
    // The queue is consumed even if xorriso then fails to start, so another attempt must add its
    // files again. A call refused by the first check leaves the queue as it was.
    file_.clear();
    uscita_.clear();
    esteso_.clear();
    // The previous writing's process; in_scrittura has already ruled out one still running.
    delete processo_;
    processo_ = new QProcess(this);
    processo_->setProcessChannelMode(QProcess::MergedChannels);
    connect(processo_, &QProcess::readyRead, this, &CDWriterXP::leggi_uscita);
    connect(processo_, &QProcess::finished, this, &CDWriterXP::terminato);
    processo_->start("xorriso", a);
    if (!processo_->waitForStarted(ATTESA_XORRISO_MS)) {
        // The false result is the only report of a failed start: no completion or error signal
        // follows it.
        processo_->disconnect(this);
        return false;
    }
    return true;
}

// Keeps all the output for classifica_errore and reports the last percentage of this chunk on the
// 0 to 200 scale: 55.2 is doubled to 110.4 and sent as 110. A progress line split between two
// reads matches in neither and is passed over.
void CDWriterXP::leggi_uscita() {
    const QString testo = QString::fromLocal8Bit(processo_->readAll());
    uscita_ += testo;
    // "xorriso : UPDATE : Writing:  8192s   55.2%   fifo 100%  buf  50%"
    static const QRegularExpression avanzamento(R"(Writing:.*?([0-9.]+)%)");
    auto m = avanzamento.globalMatch(testo);
    double ultimo = -1;
    while (m.hasNext())
        ultimo = m.next().captured(1).toDouble();
    if (ultimo >= 0) emit progresso(int(std::lround(ultimo * 2)));
}

void CDWriterXP::terminato(int codice, QProcess::ExitStatus stato) {
    // Collects what is still unread first, since the last lines may hold the complaint to
    // classify.
    leggi_uscita();
    if (stato == QProcess::NormalExit && codice == 0) {
        emit completato();
        return;
    }
    int tipo = 3, dispositivo = 1051;
    // Fills esteso_ before the signal, so a handler can already read errore_esteso().
    classifica_errore(uscita_, tipo, dispositivo, esteso_);
    emit errore(tipo, dispositivo);
}

// Only lines of severity SORRY, FAILURE or FATAL are classified, and the first matching test wins:
// complaints with both "No media" and "not ready" give 1033, not 1002. Device errors keep kind 3
// and change the code; kinds 1 and 2 leave the code at 1051. With no such line the result is 3 and
// 1051, and `esteso` is the last line of the output.
void CDWriterXP::classifica_errore(const QString& uscita, int& tipo, int& codice, QString& esteso) {
    QStringList lamentele;
    for (const QString& r : uscita.split('\n'))
        if (r.contains(": FAILURE :") || r.contains(": SORRY :") || r.contains(": FATAL :"))
            lamentele << r.trimmed();
    esteso = lamentele.isEmpty() ? uscita.trimmed().section('\n', -1) : lamentele.join(" ");
    const QString t = lamentele.join('\n');
    tipo = 3;
    codice = 1051;
    if (t.contains("source file") || t.contains("Cannot open file")) {
        tipo = 2;
    } else if (t.contains("out of memory", Qt::CaseInsensitive) || t.contains("Cannot allocate")) {
        tipo = 1;
    } else if (t.contains("No media", Qt::CaseInsensitive) || t.contains("no media detected")) {
        codice = 1033;
    } else if (t.contains("Cannot acquire drive") || t.contains("not ready", Qt::CaseInsensitive)) {
        codice = 1002;
    } else if (t.contains("free space") || t.contains("exceeds", Qt::CaseInsensitive) ||
               t.contains("not enough", Qt::CaseInsensitive)) {
        codice = 1021;
    } else if (t.contains("closed", Qt::CaseInsensitive) || t.contains("holds non-zero data") ||
               t.contains("not writeable", Qt::CaseInsensitive) ||
               t.contains("unsuitable", Qt::CaseInsensitive)) {
        codice = 1032;
    }
}

void CDWriterXP::espelli_disco() {
    const QString d = scelto_ >= 0 ? descrizione(scelto_, 0) : QString();
    if (d.isEmpty() || d.startsWith("stdio:")) return;
    esegui_xorriso({"-outdev", d, "-eject", "all"});
}

// A maximum of 10 gives 10, 6, 2, 1; a maximum of 7 gives 7, 3, 2, 1, as 1.5 rounds to 2. The loop
// ends because 0.5 rounds to the even 0; rounding it up would keep n at 1 forever. Below 1 the one
// entry is "Default" with value 0.
std::vector<std::pair<QString, int>> elenco_velocita(int massima) {
    std::vector<std::pair<QString, int>> v;
    if (massima < 1) return {{"Default", 0}};
    for (int n = massima; n > 0;) {
        v.push_back({QString::number(n) + "x", n});
        // By 4 down to 4, then halved with halves to even: 4, 2, 1.
        n = n > 4 ? n - 4 : int(std::nearbyint(n / 2.0));
    }
    return v;
}
