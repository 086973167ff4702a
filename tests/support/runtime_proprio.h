#pragma once

// A runtime folder of the test's own for as long as it lives. Every test
// process shares the account's runtime folder, and the private folders made
// there come and go with the processes beside it (a dead one's are cleared by
// the next made): a test that counts or keeps what stands there needs its own.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

class RuntimeProprio {
public:
    RuntimeProprio()
        : prima_(qgetenv("XDG_RUNTIME_DIR")), impostato_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        if (cartella_.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(cartella_.path()));
    }
    ~RuntimeProprio() {
        if (impostato_)
            qputenv("XDG_RUNTIME_DIR", prima_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    RuntimeProprio(const RuntimeProprio&) = delete;
    RuntimeProprio& operator=(const RuntimeProprio&) = delete;

    bool pronto() const { return cartella_.isValid(); }
    QString percorso() const { return cartella_.path(); }

private:
    QTemporaryDir cartella_;
    QByteArray prima_;
    bool impostato_;
};
