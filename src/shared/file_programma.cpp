#include "file_programma.h"

#include "file_utente.h"

bool scrivi_file_programma(const QString& percorso, const QByteArray& dati, QString* motivo) {
    ScritturaFile s(percorso, ScritturaFile::Giudizio::Programma);
    const bool ok = s.pronta() && s.scrivi(dati) && s.concludi();
    if (!ok && motivo) *motivo = s.motivo();
    return ok;
}
