#pragma once
// What the registry's windows use of the main window and of the shared window
// helpers: the status text, the supercondominium split's menu item, dialogs
// shown modally in their place, the background and the edit menu of text
// fields, and the immediate end of the program when the choice or the
// password prompt is closed.

#include <QString>
#include <functional>
#include <initializer_list>

class QDialog;
class QWidget;

void mostra_stato_condominio(const QString& testo);
void abilita_ripartizione_supercondominio(bool disponibile);

// Centres a dialog on the screen and shows it modally through the user seam.
int mostra_modale(QDialog& dialogo);
// The parameters' background for the window, and the edit menu on the right
// click of each of the fields.
void prepara_finestra(QWidget* finestra, std::initializer_list<QWidget*> campi_con_menu = {});

// Ends the program at once, without the exit path. Tests replace it.
extern std::function<void()> termina_programma;
