#pragma once
// A pseudo-terminal playing the modem: the program opens its slave side as a
// serial port; the test reads on the master side what the program sent and,
// when told to, answers "OK" to a dial command.

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

class ModemProva {
public:
    explicit ModemProva(bool risponde) : risponde_(risponde) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        nome_ = QString::fromLocal8Bit(ptsname(master_));
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { leggi(); });
    }
    ~ModemProva() {
        notifier_.reset();
        if (master_ >= 0) close(master_);
    }
    ModemProva(const ModemProva&) = delete;
    ModemProva& operator=(const ModemProva&) = delete;

    bool pronto() const { return !nome_.isEmpty(); }
    QString nome() const { return nome_; }

    // Everything received, waiting up to a second for `fine` to arrive.
    QByteArray ricevuto(const QByteArray& fine) {
        for (int i = 0; i < 100 && !ricevuto_.contains(fine); ++i) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) leggi();
        }
        return ricevuto_;
    }
    // Everything received so far, without waiting.
    QByteArray ricevuto() {
        leggi();
        return ricevuto_;
    }

private:
    void leggi() {
        char buf[256];
        ssize_t n;
        while ((n = read(master_, buf, sizeof buf)) > 0)
            ricevuto_.append(buf, n);
        if (risponde_ && !risposto_ && ricevuto_.contains("ATD") && ricevuto_.contains("\r")) {
            risposto_ = true;
            const char ok[] = "\r\nOK\r\n";
            (void)!write(master_, ok, sizeof ok - 1);
        }
    }
    bool risponde_;
    bool risposto_ = false;
    int master_ = -1;
    QString nome_;
    QByteArray ricevuto_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
