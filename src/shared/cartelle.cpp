#include "cartelle.h"

#include <QDir>

#include "contesto.h"

QString sottocartella_dati(const QString& nome_cercato) {
    QDir dati(cartella_dati.isEmpty() ? QDir::currentPath() : cartella_dati);
    // A folder spelled in another case is the same folder.
    QString nome = nome_cercato;
    for (const QString& voce : dati.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (voce.compare(nome_cercato, Qt::CaseInsensitive) == 0) {
            nome = voce;
            break;
        }
    dati.mkpath(nome);
    return dati.absoluteFilePath(nome) + "/";
}

QString cartella_temp() {
    return sottocartella_dati("Temp");
}
