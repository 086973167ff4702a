#pragma once
// The date field every window uses: masked "__/__/____"; entering an empty
// field prefills "__/__/" and the current year; entering one that holds a
// date keeps it. Entering selects what the field holds (of the prefill, day
// and month), so that typing replaces it and never meets a full mask; typing
// over the whole date starts from the prefill, as in an empty field; leaving
// it empty or untouched gives today's date; the date is then checked (and,
// where asked, compared with the management period) and on failure the focus
// goes back to it, the refused date kept and selected.

#include <QLineEdit>

#include "ingresso_campo.h"

class campo_data : public QLineEdit {
    Q_OBJECT
public:
    explicit campo_data(QWidget* parent = nullptr);

    // The field as shown, "dd/mm/yyyy" with "_" in the empty places.
    QString testo() const { return displayText(); }
    // The field's date in the stored form "yyyymmdd".
    QString aaaammgg() const;
    // Registrations that must fall in the year also check the period on leaving.
    void imposta_controllo_gestione(bool attivo) { controllo_gestione_ = attivo; }
    bool controllo_gestione() const { return controllo_gestione_; }
    // Fields that stay empty until typed: entering one puts no year in it.
    void imposta_anno_all_ingresso(bool attivo) { anno_all_ingresso_ = attivo; }
    // Reports that check their dates only when run: leaving the field only
    // turns an untouched one into today's date.
    void imposta_solo_oggi(bool attiva) { solo_oggi_ = attiva; }
    // Fields that are checked only when the window registers (or by a handler
    // of their own) leave the text as typed when the focus goes.
    void imposta_verifica_in_uscita(bool attiva) { verifica_in_uscita_ = attiva; }

    // What leaving the field does: today for an untouched field, then the
    // checks; on failure the focus comes back here. True when the date passed.
    bool verifica();
    // A button clicked right after leaving the field runs before the leaving's
    // check: it calls this first, which runs a pending check now (false when
    // the date was refused) and does nothing when none is pending.
    bool concludi_uscita();

signals:
    void data_rifiutata();
    // Leaving the field (or verifica()) found the date good.
    void data_accettata();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void seleziona();

    IngressoCampo ingresso_;
    bool controllo_gestione_ = false;
    bool anno_all_ingresso_ = true;
    bool uscita_in_sospeso_ = false;
    bool solo_oggi_ = false;
    bool verifica_in_uscita_ = true;
    QString testo_all_ingresso_;
};
