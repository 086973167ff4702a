#pragma once
// The modem dialler: dials a telephone number on a serial port so that the
// user can then speak on the handset.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>

class QLabel;

// The dialling settings of the parameter record.
struct ImpostazioniModem {
    std::int16_t composizione = 1; // 1 tone, 2 pulse
    std::int16_t porta_modem = 1;  // serial port 1 to 4
    QString prefisso;              // put before the numbers dialled
    std::int16_t cifre_escluse = 0;
    QString prefisso_locale; // leading digits that exempt a number from the prefix
    QString accesso_linea;   // code that gives an outside line
};

// Where the dialler shows its state and how it reaches the port; the main
// window sets `stato` to its status label.
struct OpzioniModem {
    std::function<void(const QString&)> stato;
    // The device of serial port n.
    std::function<QString(int)> dispositivo;
    std::chrono::milliseconds attesa{60000};
    // A steady clock in milliseconds (the wait never depends on the time of day).
    std::function<std::int64_t()> orologio;
};
extern OpzioniModem opzioni_modem;

// Port n is the device named by the environment variable VELMORA_COM<n> when
// set, otherwise /dev/ttyS<n-1>.
QString dispositivo_porta(int n);
// Shows the dialler's state in a label, forgetting it once the label is gone.
std::function<void(const QString&)> stato_su_etichetta(QLabel* etichetta);

// The characters of a text that a number may hold for the modem: digits, "+",
// "*", "#", "," (a pause), "W" (wait for the dial tone) and "P" (pulse);
// blanks, dots, dashes, brackets and anything else of the stored text are
// left out: "(06) 123.45-6" gives "06123456".
QString caratteri_componibili(const QString& testo);

// The number as it is dialled: only its dialable characters, with prefix and
// outside-line code (themselves reduced to their dialable characters).
QString numero_da_comporre(const QString& numero, const ImpostazioniModem& imp);
// "ATDT"/"ATDP", the number's dialable characters, ";" and a carriage return;
// empty for an unknown dialling mode.
QByteArray comando_modem(const QString& numero, const ImpostazioniModem& imp);

// Dials the number; it ends up holding the number as dialled. A number with
// no digit among its dialable characters is not dialled: the user is told, and the number is
// left as it was. A port that cannot be opened, or a modem that never answers
// "OK" (hung up after the wait), is said to the user, naming the port. The
// windows stay usable meanwhile.
void componi_numero(QString& numero, const ImpostazioniModem& imp, const OpzioniModem& opz = opzioni_modem);

// Dials with the dialling settings of the parameter record, as the windows
// that show telephone numbers do.
void componi_numero(QString& numero);
