#pragma once
// A fresh installation in a temporary folder, made by the program's own
// creator, with the working context pointing at it. Every test that needs
// data files starts from one; richer fixtures add a condominium on top.

#include <QString>
#include <QTemporaryDir>

class InstallazioneProva {
public:
    // Without `primo_condominio` the registry is left with blank slots only,
    // for fixtures that create condominium "001" themselves.
    explicit InstallazioneProva(bool primo_condominio = true);
    ~InstallazioneProva();
    InstallazioneProva(const InstallazioneProva&) = delete;
    InstallazioneProva& operator=(const InstallazioneProva&) = delete;

    // The data folder, ending with "/" (equal to cartella_dati).
    QString cartella() const { return cartella_; }
    bool valida() const { return valida_; }

private:
    QTemporaryDir dir_;
    QString cartella_;
    bool valida_ = false;
    QString cartella_prima_, condominio_prima_, gestione_prima_;
};

// Closes every data file of the process and forgets the shared handles, so
// that the next test starts from closed files.
void chiudi_archivi_di_prova();
