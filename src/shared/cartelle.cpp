#include "cartelle.h"

#include <QDir>

#include "contesto.h"

QString cartella_temp() {
    QDir dati(cartella_dati.isEmpty() ? QDir::currentPath() : cartella_dati);
    // A folder spelled in another case is the same folder.
    QString nome = "Temp";
    for (const QString& voce : dati.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (voce.compare("temp", Qt::CaseInsensitive) == 0) {
            nome = voce;
            break;
        }
    dati.mkpath(nome);
    return dati.absoluteFilePath(nome) + "/";
}
