/*
 * Keeps one table of the program's options and uses it both to print the help and to check the
 * command line. Checking first drops the toolkit's options with their values, then requires each
 * argument left after the program's name to be a table entry or the folder following one. A
 * refusal prints its reason and the help on standard error and yields an exit status; an empty
 * result lets start-up go on.
 */
#include "opzioni.h"

#include <QTextStream>
#include <algorithm>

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

// The toolkit's documented options (also written with two dashes): those
// followed by a value, and those that stand alone or carry it after "=".
constexpr const char* opzioni_toolkit_con_valore[] = {
    "-platform",        "-platformpluginpath", "-platformtheme", "-plugin",
    "-qwindowgeometry", "-qwindowicon",        "-qwindowtitle",  "-session",
    "-display",         "-geometry",           "-style",         "-stylesheet"};
constexpr const char* opzioni_toolkit_sole[] = {"-widgetcount", "-reverse"};
constexpr const char* opzioni_toolkit_uguale[] = {
    "-style=", "-stylesheet=", "-qmljsdebugger=", "-dialogs=", "-fontengine="};

// How many arguments a toolkit option at `a` takes up (itself and its value); 0 when it is none.
int argomenti_toolkit(const QString& a) {
    // The program's own names are looked up first, so an entry in the table is never taken for a
    // toolkit option.
    if (!a.startsWith('-') || opzione(a)) return 0;
    // Dropping one dash lets "--style" match "-style".
    const QString o = a.startsWith(QLatin1String("--")) ? a.mid(1) : a;
    for (const char* n : opzioni_toolkit_con_valore)
        if (o == QLatin1String(n)) return 2;
    for (const char* n : opzioni_toolkit_sole)
        if (o == QLatin1String(n)) return 1;
    for (const char* n : opzioni_toolkit_uguale)
        if (o.startsWith(QLatin1String(n))) return 1;
    return 0;
}

// Status 2 tells a refused command line from the 1 that main returns when the work itself fails.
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
        // Padding never cuts: "--crea-installazione CARTELLA" takes 29 of the 32 columns, and a
        // longer entry would push its description out of line.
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

std::optional<int> rifiuta_opzioni_sconosciute(int argc, char** argv) {
    QStringList argomenti;
    for (int i = 0; i < argc; ++i)
        argomenti << QString::fromLocal8Bit(argv[i]);
    return rifiuta_opzioni_sconosciute(argomenti);
}

QStringList argomenti_del_programma(const QStringList& tutti) {
    // The toolkit takes its options out wherever they stand, a folder's place included.
    QStringList argomenti;
    for (qsizetype i = 0; i < tutti.size(); ++i) {
        // The program's name, at index 0, is kept untested.
        const int n = i == 0 ? 0 : argomenti_toolkit(tutti[i]);
        if (n == 0) argomenti << tutti[i];
        // The loop adds one more: for "-style fusion" n is 2, so both are passed over. With the
        // value missing, the index runs past the end and the loop stops.
        i += std::max(n - 1, 0);
    }
    return argomenti;
}

std::optional<int> rifiuta_opzioni_sconosciute(const QStringList& tutti) {
    const QStringList argomenti = argomenti_del_programma(tutti);
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        const Opzione* o = opzione(argomenti[i]);
        // A bare word that follows no folder option is refused here too.
        if (!o) return rifiuta(QStringLiteral("Opzione sconosciuta: ") + argomenti[i]);
        if (!o->valore) continue;
        // An option in the folder's place means the folder was left out.
        if (i + 1 >= argomenti.size() || opzione(argomenti[i + 1]))
            return rifiuta(QStringLiteral("Manca la cartella dopo ") + argomenti[i]);
        // Steps over the folder, which would otherwise be looked up as an option. main reads the
        // argument after "--crea-installazione" with no bounds check, relying on the refusal
        // above.
        ++i;
    }
    return std::nullopt;
}
