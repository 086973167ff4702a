#pragma once
// The English texts of the CD writer's errors.

#include <QString>

// The device error of a code ("The drive is not ready (1002).").
QString testo_errore_unita(int codice);
// The text of a writing error by its kind (0 to 5); kind 3 is a device error,
// whose code 1051 carries the writer's extended text.
QString testo_errore_scrittura(int tipo, int codice, const QString& esteso = {});
