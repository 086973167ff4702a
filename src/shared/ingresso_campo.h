#pragma once
// Entering a field selects its text, so that what is typed replaces it:
// entered by Tab, by a click or by the window putting the focus there. Coming
// back from another window (a message box, another program) to the field that
// had the focus is not entering it: the cursor stays where it was.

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
    // Before a masked date field `campo` takes a key: a digit typed where a
    // click left the cursor past the mask's last place, where nothing can be
    // typed, goes to the first place left to fill (the day of a complete
    // date), so that typing always lands.
    void tasto(QLineEdit* campo, const QKeyEvent* e);

private:
    bool verso_altra_finestra_ = false;
    bool entrata_con_clic_ = false;
    bool cursore_da_clic_ = false;
};

// The one rule of every date field on entering it: an empty field (blank or
// the bare mask) takes "__/__/" and the current year where the field
// prefills (`anno`), and the cursor goes to the day; a field that holds a
// date, typed or refused, keeps it, to be selected so that typing replaces
// it. A typed date is never lost because the focus passed through the field.
// True when the field was prefilled.
bool prepara_data_all_ingresso(QLineEdit* campo, bool anno);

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
