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
#include "stampa_prova.h"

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
    return senza_note_di_stampa(u.testi());
}

// A field code followed by the editor's blanks.
inline QString codice(const char* c) {
    for (const CodiceModulo& k : codici_modulo())
        if (QString(c) == k.codice)
            return QString("[") + c + "]" + QString(std::max(0, k.larghezza - 4), ' ');
    return {};
}

} // namespace moduli_prova

#include <memory>

#include "finestre.h"
#include "finestre_prova.h"

namespace moduli_prova {

using finestre_prova::apri;
using finestre_prova::controllo;
using finestre_prova::voci;
inline QString didascalia(QWidget* w) {
    return finestre_prova::testo_di(w);
}

// A window's controls with their captions ("" = any caption).
struct ControlliFinestra {
    const char* chiave;
    const char* titolo;
    std::vector<std::pair<const char*, const char*>> controlli;
};

inline void verifica_controlli(const ControlliFinestra& f) {
    auto it = finestre_registrate().find(f.chiave);
    ASSERT_NE(it, finestre_registrate().end()) << f.chiave;
    std::unique_ptr<QWidget> w(it->second(nullptr));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(f.titolo)) << f.chiave;
    for (auto [nome, testo] : f.controlli) {
        QWidget* c = w->findChild<QWidget*>(nome);
        EXPECT_NE(c, nullptr) << f.chiave << " " << nome;
        if (c && *testo) EXPECT_EQ(didascalia(c), QString::fromUtf8(testo)) << f.chiave << " " << nome;
    }
}

} // namespace moduli_prova
