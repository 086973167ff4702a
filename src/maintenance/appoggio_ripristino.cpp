#include "appoggio_ripristino.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "file_utente.h"

const QString AppoggioRipristino::NOME = QStringLiteral(".ripristino");

namespace {

const char* const IDENTITA = "identita";
const char* const GIORNALE = "giornale";
const char* const COMPLETATO = "completato";
const std::string INTESTAZIONE_IDENTITA = "VELMORA-APPOGGIO 1 ";
const std::string INTESTAZIONE_GIORNALE = "VELMORA-RIPRISTINO 2 ";
// A journal names each restored file once: far below this on any installation.
constexpr std::size_t MASSIMO_GIORNALE = std::size_t(16) << 20;

std::string nome_c(const QString& n) {
    return QFile::encodeName(n).toStdString();
}

// The names in a folder (readdir's, "." and ".." left out); false when it cannot be read.
bool voci_cartella(int fd, std::vector<std::string>& voci) {
    const int copia = ::dup(fd);
    if (copia < 0) return false;
    DIR* d = ::fdopendir(copia);
    if (!d) {
        ::close(copia);
        return false;
    }
    ::rewinddir(d);
    while (const dirent* v = ::readdir(d)) {
        const std::string n = v->d_name;
        if (n != "." && n != "..") voci.push_back(n);
    }
    ::closedir(d);
    return true;
}

// A small file made new in the folder, forced to the disk with the folder.
bool crea_file(int cartella_fd, const char* nome, const std::string& dati) {
    const int fd = ::openat(cartella_fd, nome, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = ::write(fd, dati.data(), dati.size()) == ssize_t(dati.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok && vmx::sincronizza_cartella(cartella_fd);
}

} // namespace

AppoggioRipristino AppoggioRipristino::esamina(const vmx::Cartella& dest) {
    AppoggioRipristino a;
    struct stat st {};
    const std::string nome = nome_c(NOME);
    switch (vmx::tipo_voce(dest.fd(), nome, &st)) {
    case vmx::TipoVoce::Assente:
        return a;
    case vmx::TipoVoce::Cartella:
        break;
    case vmx::TipoVoce::Link: {
        char meta[4096];
        const ssize_t n = ::readlinkat(dest.fd(), nome.c_str(), meta, sizeof meta - 1);
        a.stato_ = Stato::Estraneo;
        a.motivo_ = "è un collegamento" +
                    (n > 0 ? " a " + QFile::decodeName(QByteArray(meta, int(n))) : QString()) +
                    ", non una cartella del programma";
        return a;
    }
    case vmx::TipoVoce::Regolare:
        a.stato_ = Stato::Estraneo;
        a.motivo_ = "è un file, non una cartella del programma";
        return a;
    case vmx::TipoVoce::Altro:
        a.stato_ = Stato::Estraneo;
        a.motivo_ = "non è una cartella (una FIFO, un dispositivo o un socket)";
        return a;
    case vmx::TipoVoce::Errore:
        a.stato_ = Stato::Estraneo;
        a.motivo_ = "non si può esaminare: " + motivo_di_sistema(errno);
        return a;
    }
    a.cartella_ = vmx::Cartella(dest, nome);
    if (!a.cartella_.aperta() || a.cartella_.identita().st_ino != st.st_ino ||
        a.cartella_.identita().st_dev != st.st_dev) {
        a.cartella_ = {};
        a.stato_ = Stato::Estraneo;
        a.motivo_ = "non si può aprire come cartella del programma";
        return a;
    }
    std::string testo;
    const vmx::EsitoLettura e = vmx::leggi_file_lavoro(a.cartella_.fd(), IDENTITA, 256, testo);
    if (e == vmx::EsitoLettura::Letto && testo.size() == INTESTAZIONE_IDENTITA.size() + 33 &&
        testo.compare(0, INTESTAZIONE_IDENTITA.size(), INTESTAZIONE_IDENTITA) == 0 && testo.back() == '\n') {
        a.identita_ = testo.substr(INTESTAZIONE_IDENTITA.size(), 32);
        a.stato_ = Stato::DelProgramma;
        return a;
    }
    // A restore that crashed as it made the folder leaves it empty, or with
    // its identity unwritten: still the program's, and nothing in it to settle.
    std::vector<std::string> voci;
    if (voci_cartella(a.cartella_.fd(), voci) &&
        (voci.empty() || (voci.size() == 1 && voci[0] == IDENTITA && e != vmx::EsitoLettura::NonRegolare))) {
        a.stato_ = Stato::DelProgramma;
        return a;
    }
    a.cartella_ = {};
    a.stato_ = Stato::Estraneo;
    a.motivo_ = "è una cartella che il programma non ha creato";
    return a;
}

AppoggioRipristino AppoggioRipristino::crea(const vmx::Cartella& dest, QString& errore) {
    AppoggioRipristino a;
    const std::string nome = nome_c(NOME);
    if (::mkdirat(dest.fd(), nome.c_str(), 0777) != 0) {
        errore = NOME + ": " + (errno == EEXIST ? QStringLiteral("esiste già") : motivo_di_sistema(errno));
        return a;
    }
    a.cartella_ = vmx::Cartella(dest, nome);
    const quint64 numeri[2] = {QRandomGenerator::system()->generate64(),
                               QRandomGenerator::system()->generate64()};
    a.identita_ = QByteArray(reinterpret_cast<const char*>(numeri), sizeof numeri).toHex().toStdString();
    if (!a.cartella_.aperta() ||
        !crea_file(a.cartella_.fd(), IDENTITA, INTESTAZIONE_IDENTITA + a.identita_ + "\n") ||
        !vmx::sincronizza_cartella(dest.fd())) {
        errore = NOME + ": " + motivo_di_sistema(a.cartella_.aperta() ? errno : a.cartella_.errore());
        if (a.cartella_.aperta()) a.rimuovi(dest);
        return {};
    }
    a.stato_ = Stato::DelProgramma;
    return a;
}

bool AppoggioRipristino::scrivi_giornale(const std::vector<VoceGiornale>& voci, QString& errore) const {
    std::string testo = INTESTAZIONE_GIORNALE + identita_ + "\n";
    for (const auto& v : voci)
        testo += std::string(1, v.tipo) + '\t' + v.nome.toUtf8().toStdString() + '\n';
    if (const int e = vmx::scrivi_file_lavoro(cartella_.fd(), GIORNALE, testo)) {
        errore = NOME + "/" + GIORNALE + ": " + motivo_di_sistema(e);
        return false;
    }
    return true;
}

AppoggioRipristino::Giornale
AppoggioRipristino::leggi_giornale(std::vector<VoceGiornale>& voci, QString& motivo,
                                   const std::function<QString(const VoceGiornale&)>& ammessa) const {
    voci.clear();
    std::string testo;
    const vmx::EsitoLettura e = vmx::leggi_file_lavoro(cartella_.fd(), GIORNALE, MASSIMO_GIORNALE, testo);
    if (e == vmx::EsitoLettura::Assente) return Giornale::Assente;
    if (e != vmx::EsitoLettura::Letto) {
        motivo = vmx::descrivi(e);
        return Giornale::Scartato;
    }
    const QList<QByteArray> righe = QByteArray::fromStdString(testo).split('\n');
    if (righe.size() < 2 || !righe.last().isEmpty() ||
        !righe[0].startsWith(QByteArray::fromStdString(INTESTAZIONE_GIORNALE))) {
        motivo = "non è nel formato del programma";
        return Giornale::Scartato;
    }
    // Copied from another staging folder, it tells nothing of this one.
    if (identita_.empty() || righe[0] != QByteArray::fromStdString(INTESTAZIONE_GIORNALE + identita_)) {
        motivo = "non appartiene a questa cartella di lavoro del ripristino";
        return Giornale::Scartato;
    }
    for (int i = 1; i + 1 < righe.size(); ++i) {
        const QByteArray& r = righe[i];
        VoceGiornale v{r.isEmpty() ? '\0' : r[0], QString::fromUtf8(r.mid(2))};
        const bool forma = r.size() >= 3 && r[1] == '\t' && (v.tipo == 'N' || v.tipo == 'S' || v.tipo == 'R');
        if (!forma) {
            motivo = QStringLiteral("la riga %1 non è nel formato del programma").arg(i + 1);
            return Giornale::Scartato;
        }
        QString no = vmx::nome_semplice(nome_c(v.nome)) && v.nome.toUtf8() == r.mid(2)
                         ? ammessa(v)
                         : QStringLiteral("non è un nome semplice di un file della cartella");
        if (!no.isEmpty()) {
            QString visibile = v.nome;
            for (QChar& c : visibile)
                if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
            motivo = "nomina " + visibile + ", che " + no;
            return Giornale::Scartato;
        }
        voci.push_back(v);
    }
    return Giornale::Valido;
}

bool AppoggioRipristino::togli_giornale() const {
    if (::unlinkat(cartella_.fd(), GIORNALE, 0) != 0 && errno != ENOENT) return false;
    return vmx::sincronizza_cartella(cartella_.fd());
}

bool AppoggioRipristino::segna_completato() const {
    return crea_file(cartella_.fd(), COMPLETATO, "1");
}

bool AppoggioRipristino::completato() const {
    return vmx::tipo_voce(cartella_.fd(), COMPLETATO) == vmx::TipoVoce::Regolare;
}

bool AppoggioRipristino::ancora_qui(const vmx::Cartella& dest) const {
    struct stat st {};
    return cartella_.aperta() && vmx::tipo_voce(dest.fd(), nome_c(NOME), &st) == vmx::TipoVoce::Cartella &&
           st.st_dev == cartella_.identita().st_dev && st.st_ino == cartella_.identita().st_ino;
}

bool AppoggioRipristino::rimuovi(const vmx::Cartella& dest) const {
    if (!togli_giornale() || !ancora_qui(dest)) return false;
    return vmx::rimuovi_albero(dest.fd(), nome_c(NOME)) == 0 && vmx::sincronizza_cartella(dest.fd());
}

QString AppoggioRipristino::metti_da_parte(const vmx::Cartella& dest) const {
    for (int n = 1; n < 100 && ancora_qui(dest); ++n) {
        const QString altro = NOME + "-scartato" + (n > 1 ? "-" + QString::number(n) : QString());
        if (vmx::tipo_voce(dest.fd(), nome_c(altro)) != vmx::TipoVoce::Assente) continue;
        if (::renameat(dest.fd(), nome_c(NOME).c_str(), dest.fd(), nome_c(altro).c_str()) != 0) return {};
        vmx::sincronizza_cartella(dest.fd());
        return altro;
    }
    return {};
}
