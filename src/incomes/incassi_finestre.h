#pragma once
// What the income windows do alike: the bank-account choice, the reference
// part of the incomes from a slip's reference (REGINC, REGINCT), and the list
// of a person's open entries of the manual incomes and the advance (REGINC2,
// REGINC2T, REGINC3). Each window holds its own form and hands these its
// controls; the registrations themselves are the procedures of incassi.h.

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "incassi.h"
#include "valuta.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;
class campo_data;

// The account list of an income window: the names in name order, the codes
// hidden beside them, nothing chosen; Delete clears the choice.
void prepara_conti_incasso(QComboBox* nomi, QComboBox* codici);
// The chosen account's code, read again now: empty for none; nothing, after
// "Il conto corrente non risulta registrato" with the focus on the list, for a
// typed text that names no listed account or an account deleted since.
std::optional<QString> conto_incasso(QComboBox* nomi, QComboBox* codici);
// Clears a choice list's choice and its typed text.
void togli_scelta(QComboBox* lista);
// The income date: today's when the window opens; entering the field puts no
// year in it (leaving it empty still gives today).
void prepara_data_incasso(campo_data* campo);
// The income date at "&Registra": a pending leaving check first, then
// data_valida; false, with the focus on the field, for an invalid date.
bool data_incasso_valida(campo_data* campo, QString& data);

// The reference part: the reference, the date, what the lookup shows and the account.
class RiferimentoIncasso : public QObject {
public:
    struct Controlli {
        QLineEdit* riferimento;
        campo_data* data;
        QLabel* nominativo;
        QLabel* unita;
        QLabel* etichetta_edificio;
        QLabel* edificio;
        QLabel* descrizione;
        QLabel* importo;
        QComboBox* conti;
        QComboBox* codici_conti;
    };
    RiferimentoIncasso(QWidget* finestra, const Controlli& c);

    qint64 riferimento() const;
    // Leaving the reference: the lookup, its findings shown. A reference that
    // names nothing to pay takes the focus back, unless `fuoco_al_riferimento`
    // is false: a button is being pressed, whose handler then runs as after a
    // click and says where the focus goes.
    void cerca(bool fuoco_al_riferimento = true);
    // The checks of "&Registra" (reference, date, account): the income to
    // register, or nothing when the handler stops.
    std::optional<Incasso> incasso();
    // After a registration: reference 0 with the focus, nothing shown, no
    // account; the date stays.
    void azzera();
    // What "&Registra" does after the registration: ready for the next income
    // after one registered or one paid meanwhile; the focus back on the
    // reference after one that names no entry to pay.
    void concludi(EsitoIncasso esito);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void svuota();
    Controlli c_;
};

// A person's open entries: the person list, the entries' list with its
// heading and, for the manual incomes, the total and the selected total.
class ScadenzeAperte : public QObject {
public:
    struct Controlli {
        QComboBox* nomi;
        QComboBox* codici;
        QListWidget* lista;
        QLabel* intestazione;
        QLabel* totale = nullptr;      // the manual incomes only
        QLabel* selezionato = nullptr; // the manual incomes only
    };
    // `rientro` blanks before the heading; `piu_righe`: several lines chosen at once.
    ScadenzeAperte(QWidget* finestra, const Controlli& c, int rientro, bool piu_righe);

    // Choosing a person: the person's open entries, oldest first.
    void carica();
    // A click in the list: the total of the selected lines.
    void somma();
    // The person whose entries are listed (empty for none).
    const QString& persona() const { return persona_; }
    // The keys of the selected lines, in list order.
    QStringList chiavi_selezionate() const;
    // The name shown, checked at "&Registra". Nothing when the handler stops:
    // silently when no person is chosen; after a message for a typed name that
    // is no listed person or a person deleted since; when another listed
    // person is named, after listing that person's entries instead.
    std::optional<QString> nominativo();
    // After a registration: no person, no list, no totals.
    void azzera();

private:
    Controlli c_;
    QString persona_;
    std::vector<Valuta> importi_scadenze;
};
