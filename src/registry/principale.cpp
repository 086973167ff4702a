#include "principale.h"

#include <QDialog>
#include <cstdlib>

#include "archivi.h"
#include "finestra.h"
#include "popup.h"
#include "sfondo.h"
#include "utente.h"

void mostra_stato_condominio(const QString& testo) {
    imposta_stato_condominio(testo);
}
void abilita_ripartizione_supercondominio(bool disponibile) {
    imposta_voce_menu("c4", disponibile);
}
int mostra_modale(QDialog& dialogo) {
    return mostra_dialogo(dialogo);
}

void prepara_finestra(QWidget* finestra, std::initializer_list<QWidget*> campi_con_menu) {
    applica_sfondo(finestra);
    for (QWidget* c : campi_con_menu)
        abilita_menu_modifica(c);
}

std::function<void()> termina_programma = [] { std::exit(0); };
