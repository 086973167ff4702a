#include "componi_numero.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSerialPort>

#include "utente.h"

OpzioniModem opzioni_modem;

QString dispositivo_porta(int n) {
    QByteArray nome = qgetenv(QString("VELMORA_COM%1").arg(n).toLatin1().constData());
    if (!nome.isEmpty()) return QString::fromLocal8Bit(nome);
    return QString("/dev/ttyS%1").arg(n - 1);
}

std::function<void(const QString&)> stato_su_etichetta(QLabel* etichetta) {
    QPointer<QLabel> l(etichetta);
    return [l](const QString& testo) {
        if (l) l->setText(testo);
    };
}

QString caratteri_componibili(const QString& testo) {
    QString n;
    for (QChar c : testo)
        if ((c >= '0' && c <= '9') || QStringLiteral("+*#,WP").contains(c)) n += c;
    return n;
}

QString numero_da_comporre(const QString& numero, const ImpostazioniModem& imp) {
    QString n = caratteri_componibili(numero);
    const QString prefisso = caratteri_componibili(imp.prefisso);
    const QString accesso = caratteri_componibili(imp.accesso_linea);
    if (!prefisso.isEmpty()) {
        if (imp.cifre_escluse == 0 ||
            (imp.cifre_escluse > 0 && n.left(imp.cifre_escluse) != imp.prefisso_locale))
            n = prefisso + n;
    }
    if (!accesso.isEmpty()) n = accesso + "," + n;
    return n;
}

QByteArray comando_modem(const QString& numero, const ImpostazioniModem& imp) {
    QByteArray tipo = imp.composizione == 1 ? "ATDT" : imp.composizione == 2 ? "ATDP" : "";
    if (tipo.isEmpty()) return {};
    // Whatever the caller hands over, a ";" or a line end of a stored number
    // never reaches the modem as a command of its own.
    return tipo + caratteri_componibili(numero).toLatin1() + ";\r";
}

namespace {
// The port last chosen; a setting outside 1 to 4 keeps it.
int porta_corrente = 1;
// One dialling at a time: a second click while the modem dials is ignored.
bool in_corso = false;
} // namespace

void componi_numero(QString& numero, const ImpostazioniModem& imp, const OpzioniModem& opz) {
    if (in_corso) return;
    QElapsedTimer cronometro;
    cronometro.start();
    auto adesso = [&]() -> std::int64_t { return opz.orologio ? opz.orologio() : cronometro.elapsed(); };
    const std::int64_t inizio = adesso();

    // What is stored may hold blanks, dots or words: only what a modem dials
    // is sent, and a number with nothing to dial is said to be so.
    if (!caratteri_componibili(numero).contains(QRegularExpression("[0-9]"))) {
        beep();
        messaggio("Il numero \"" + numero + "\" non contiene cifre da comporre", 48, "Telefono");
        return;
    }
    numero = numero_da_comporre(numero, imp);
    QByteArray comando = comando_modem(numero, imp);
    if (imp.porta_modem >= 1 && imp.porta_modem <= 4) porta_corrente = imp.porta_modem;

    QSerialPort porta;
    const QString dispositivo =
        opz.dispositivo ? opz.dispositivo(porta_corrente) : dispositivo_porta(porta_corrente);
    const QString nome_porta = QString("COM%1 (%2)").arg(porta_corrente).arg(dispositivo);
    porta.setPortName(dispositivo);
    if (!porta.open(QIODevice::ReadWrite)) {
        beep();
        messaggio("Impossibile aprire la porta del modem " + nome_porta + ": il numero non è stato composto",
                  48, "Telefono");
        return;
    }
    porta.setBaudRate(QSerialPort::Baud9600);
    porta.setParity(QSerialPort::NoParity);
    porta.setDataBits(QSerialPort::Data8);
    porta.setStopBits(QSerialPort::OneStop);
    porta.setFlowControl(QSerialPort::NoFlowControl);

    in_corso = true;
    auto stato = [&](const QString& t) {
        if (opz.stato) opz.stato(t);
    };
    stato("Composizione numero: " + numero);
    porta.clear(QSerialPort::Input);
    porta.write(comando);
    porta.waitForBytesWritten(1000);

    QByteArray risposta;
    bool ok = false;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        porta.waitForReadyRead(20);
        risposta += porta.readAll();
        if (risposta.contains("OK")) {
            ok = true;
            break;
        }
        if (adesso() - inizio > opz.attesa.count()) break;
    }

    if (ok) {
        beep();
        messaggio("Sollevare il ricevitore e premere INVIO o fare clic su OK", 64, "Telefono");
        stato("");
    }
    stato("");
    porta.write("ATH\r");
    porta.waitForBytesWritten(1000);
    porta.close();
    in_corso = false;
    // Said once the line is hung up and the port free again.
    if (!ok) {
        beep();
        messaggio("Il modem sulla porta " + nome_porta + " non ha risposto: il numero non è stato composto",
                  48, "Telefono");
    }
}

#include "archivi.h"

void componi_numero(QString& numero) {
    componi_numero(numero,
                   {rec_param.composizione, rec_param.porta_modem, rec_param.prefisso.trimmed(),
                    rec_param.cifre_escluse, rec_param.prefisso_locale.trimmed(), rec_param.accesso_linea});
}
