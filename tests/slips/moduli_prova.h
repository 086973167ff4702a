#pragma once
// Templates and printed slips in the slip tests: a template written as the
// editor stores it, and the lines of the document a run printed.

#include <QString>
#include <QStringList>
#include <vector>

#include "VSPrinter.h"
#include "condominio_prova.h"
#include "moduli.h"
#include "motore_modulo.h"

namespace moduli_prova {

// A single-sheet portrait template of 150 columns whose rows are `righe`.
inline Modulo modulo_di_prova(const QStringList& righe, int colonne = COLONNE_MASSIME) {
    Modulo m;
    m.colonne = std::int16_t(colonne);
    m.righe = std::int16_t(righe.size());
    m.tipo = MODULO_FOGLIO_SINGOLO;
    m.orientamento = ORIENTAMENTO_VERTICALE;
    for (int r = 0; r <= RIGHE_MODULO; ++r) {
        m.testo[r] = " ";
        m.dimensione[r] = 10;
    }
    for (int r = 0; r < righe.size(); ++r)
        m.testo[r + 1] = righe[r];
    return m;
}

inline void registra_modulo_prova(const QString& nome, const Modulo& m) {
    ASSERT_TRUE(registra_modulo(nome, m));
}

// The lines of each page of the document the state printed last.
inline std::vector<QStringList> pagine_stampate(StatoModulo& s) {
    std::vector<QStringList> pagine;
    for (const PaginaStampa& p : s.stampa().pagine()) {
        QStringList righe;
        for (const RigaStampa& r : p.righe)
            righe << r.testo;
        pagine.push_back(righe);
    }
    return pagine;
}

// The messages shown but the printer's "written in the file" notes.
inline QStringList messaggi_senza_stampa(const UtenteScriptato& u) {
    QStringList t;
    for (const QString& m : u.testi())
        if (!m.startsWith("Il documento è stato scritto nel file")) t << m;
    return t;
}

// A field code followed by the editor's blanks.
inline QString codice(const char* c) {
    for (const CodiceModulo& k : codici_modulo())
        if (QString(c) == k.codice) return QString("[") + c + "]" + QString(std::max(0, k.larghezza - 4), ' ');
    return {};
}

} // namespace moduli_prova
