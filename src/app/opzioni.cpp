#include "opzioni.h"

#include <QTextStream>

namespace {
struct Opzione {
    const char* nome;
    const char* valore; // nullptr: the option takes none
    const char* descrizione;
};

constexpr Opzione opzioni[] = {
    {"--dati", "CARTELLA",
     "avvia il programma sulla cartella dei dati CARTELLA invece di quella del file rr"},
    {"--crea-installazione", "CARTELLA", "crea in CARTELLA un'installazione pronta all'uso ed esce"},
    {"--prova-finestre", nullptr,
     "apre e chiude dal menu la finestra di ogni voce, senza nessuno alla tastiera, e ne riporta l'esito"},
    {"--help", nullptr, "mostra queste opzioni ed esce"},
};

const Opzione* opzione(const QString& nome) {
    for (const Opzione& o : opzioni)
        if (nome == QLatin1String(o.nome)) return &o;
    return nullptr;
}

int rifiuta(const QString& motivo) {
    QTextStream(stderr) << motivo << "\n\n" << testo_opzioni();
    return 2;
}
} // namespace

QString testo_opzioni() {
    QString t = QStringLiteral("Uso: velmora7 [OPZIONI]\n\nOpzioni:\n");
    for (const Opzione& o : opzioni) {
        QString nome = QString::fromLatin1(o.nome);
        if (o.valore) nome += QLatin1Char(' ') + QString::fromLatin1(o.valore);
        t += QStringLiteral("  ") + nome.leftJustified(32) + QString::fromUtf8(o.descrizione) +
             QLatin1Char('\n');
    }
    return t;
}

bool chiede_aiuto(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--help") return true;
    return false;
}

int mostra_opzioni() {
    QTextStream(stdout) << testo_opzioni();
    return 0;
}

std::optional<int> rifiuta_opzioni_sconosciute(const QStringList& argomenti) {
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        const Opzione* o = opzione(argomenti[i]);
        if (!o) return rifiuta(QStringLiteral("Opzione sconosciuta: ") + argomenti[i]);
        if (!o->valore) continue;
        // An option in the folder's place means the folder was left out.
        if (i + 1 >= argomenti.size() || opzione(argomenti[i + 1]))
            return rifiuta(QStringLiteral("Manca la cartella dopo ") + argomenti[i]);
        ++i;
    }
    return std::nullopt;
}
