#pragma once
// The program binary run as a user starts it, offscreen (or, without
// `schermo`, where the toolkit finds no display at all), with its settings
// kept inside the test's own folder.

#include <QString>
#include <QStringList>

struct Uscita {
    int stato = -1; // -1 when it did not end by itself in time
    QString fuori, errori;
};

Uscita avvia_programma(const QStringList& argomenti, const QString& casa, int attesa_ms, bool schermo = true);
