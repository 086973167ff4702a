#include "principale.h"

#include <QDialog>
#include <cstdlib>

#include "archivi.h"
#include "sfondo.h"
#include "utente.h"

// The main window's helpers come with the shell; without them (a build of
// the registry alone) there is no main window to write to.
#if __has_include("finestra.h") && __has_include("popup.h")
#include "finestra.h"
#include "popup.h"
void mostra_stato_condominio(const QString& testo) {
    imposta_stato_condominio(testo);
}
void abilita_ripartizione_supercondominio(bool disponibile) {
    imposta_voce_menu("c4", disponibile);
}
int mostra_modale(QDialog& dialogo) {
    return mostra_dialogo(dialogo);
}
static void menu_modifica(QWidget* campo) {
    abilita_menu_modifica(campo);
}
#else
void mostra_stato_condominio(const QString&) {}
void abilita_ripartizione_supercondominio(bool) {}
int mostra_modale(QDialog& dialogo) {
    return utente().modale(dialogo);
}
static void menu_modifica(QWidget*) {}
#endif

void prepara_finestra(QWidget* finestra, std::initializer_list<QWidget*> campi_con_menu) {
    applica_sfondo(finestra, rec_param.stile_sfondo);
    for (QWidget* c : campi_con_menu)
        menu_modifica(c);
}

std::function<void()> termina_programma = [] { std::exit(0); };
