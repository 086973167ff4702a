#pragma once
// The date fields of the dues-ledger windows: each window states how its
// masked "__/__/____" fields are prefilled on entering, defaulted and checked
// on leaving, and the rules differ from field to field (a list's cut-off date
// is any valid date, a registration's lies in the management, a letter's date
// may stay blank). One rule object per field, installed on a masked line edit.

#include <QObject>
#include <QString>

class QLineEdit;

class RegolaData : public QObject {
    Q_OBJECT
public:
    enum class Ingresso {
        Nulla,          // entering leaves the text as it is
        MascheraSeVuota // a bare mask becomes "__/__/" and the current year; a date stays
    };
    enum class Controllo {
        Nessuno,         // the window checks the date itself
        Valida,          // data_valida
        InGestione,      // data_valida, then data_in_gestione
        ValidaSeNumerica // data_valida only when the text begins with a number other than 0
    };

    // `oggi_se_vuota`: leaving a bare mask (or "__/__/" and the current year)
    // puts today's date in it before the check.
    RegolaData(QLineEdit* campo, Ingresso ingresso, bool oggi_se_vuota, Controllo controllo);

    // What leaving the field does, run now: true when the date passed; on
    // failure the focus is back in the field.
    bool verifica();
    QLineEdit* campo() const { return campo_; }

    // The bare mask of the date fields.
    static const QString& maschera_vuota();
    // Whether a field shows nothing typed (the bare mask, or its prefill).
    static bool vuota(const QString& testo);

signals:
    // Leaving the field found the date good (always, with Controllo::Nessuno).
    void accettata();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* campo_;
    Ingresso ingresso_;
    bool oggi_se_vuota_;
    Controllo controllo_;
    bool richiamo_ = false; // the focus is being put back after a refusal
};
