#pragma once
// Entering a field selects its text, so that what is typed replaces it:
// entered by Tab, by a click or by the window putting the focus there. Coming
// back from another window (a message box, another program) to the field that
// had the focus is not entering it: the cursor stays where it was.

#include <utility>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QWidget;

// Kept by a field and told of its focus and mouse events, after the field's
// own handling of each.
// A focus change towards or back from another window, a message box or a
// pop-up menu: it neither enters nor leaves a field.
bool fuoco_da_altra_finestra(const QFocusEvent* e);

class IngressoCampo {
public:
    // True when the focus-in enters the field: select its text now.
    bool entrata(const QFocusEvent* e);
    void uscita(const QFocusEvent* e);
    // True when the press is the click that entered the field: the press has
    // just placed the cursor, select the text again.
    bool clic(const QMouseEvent* e);
    // A field that selects once its own handlers have run: the selection is
    // owed until then, or until the first key, whichever comes first, so
    // that keys typed at once after a click are never overtaken by it.
    void selezione_dovuta() { selezione_dovuta_ = true; }
    bool salda_selezione() { return std::exchange(selezione_dovuta_, false); }
    // Before a field `campo` takes a key: an owed selection is made first.
    // Then, in a masked date field, a digit typed after a click types from
    // the day when neither day nor month holds a digit (a click anywhere in
    // an empty date), and where the click fell otherwise; a digit or a paste
    // goes through prepara_data_alla_scrittura; a digit past the last place
    // is refused with a beep.
    void tasto(QLineEdit* campo, const QKeyEvent* e);

private:
    bool verso_altra_finestra_ = false;
    bool entrata_con_clic_ = false;
    bool cursore_da_clic_ = false;
    bool selezione_dovuta_ = false;
};

// The one rule of every date field on entering it: an empty field (blank or
// the bare mask) takes "__/__/" and the current year where the field
// prefills (`anno`), and the cursor goes to the day; a field that holds a
// date, typed or refused, keeps it, to be selected so that typing replaces
// it. A typed date is never lost because the focus passed through the field.
// True when the field was prefilled.
bool prepara_data_all_ingresso(QLineEdit* campo, bool anno);

// Before text is typed or pasted into a masked date field: a whole date
// selected, or a bare mask, gives way to what entering the field empty
// shows (the current year where the field prefills it), the cursor at the
// day for a replaced date, so that "3101" typed over a date gives the 31st
// of January of the current year, as typed into an empty field.
void prepara_data_alla_scrittura(QLineEdit* campo);

// Selects a masked date field's text as entering it does: the whole date, or
// a prefill's day and month, its year staying unless typed over.
void seleziona_data(QLineEdit* campo);

// A plain field that takes a number selects its whole text on entering in
// the same way, by Tab, by a click or by the window putting the focus there.
void seleziona_all_ingresso(QLineEdit* campo);

// The same for the masked date fields of a window ("99/99/9999") that are not
// campo_data, whose own handlers may move the cursor first: the selection is
// made once they have run. A date that fills the mask ignores typing unless
// its text is selected.
void seleziona_date_all_ingresso(QWidget* finestra);
