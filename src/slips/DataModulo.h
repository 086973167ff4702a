#pragma once
// The date fields of the slip, receipt and MAV windows, which differ from the
// program's usual date field:
// - Selezione: the selection dates of the slips from dues and of the MAV
//   file: entered empty, they take "__/__/" and the year (a date typed
//   stays); leaving them untouched empties them, any other text is checked.
// - Periodo: the period of the summary slip: entered as above, checked only
//   when printing.
// - Emissione: the issue date of receipts and free forms: no prefill, and an
//   empty field or a bare mask is refused like any invalid date.
// The issue date of the slips (text6 of the slip windows) is the program's
// usual campo_data.

#include <QLineEdit>

class DataModulo : public QLineEdit {
    Q_OBJECT
public:
    enum Modo { Selezione, Periodo, Emissione };
    explicit DataModulo(QWidget* padre = nullptr);

    void imposta_modo(Modo modo) { modo_ = modo; }
    Modo modo() const { return modo_; }
    // The field as shown, with "_" in the empty places.
    QString testo() const { return displayText(); }
    // True when the field holds no date: blank, the bare mask or the prefill.
    bool vuota() const;
    // The date as stored, "yyyymmdd".
    QString aaaammgg() const;
    // What leaving the field does; false (focus back) for a refused date.
    bool verifica();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    Modo modo_ = Selezione;
    // The focus went to another window (a message, another program) from here.
    bool fuoco_altrove_ = false;
};
