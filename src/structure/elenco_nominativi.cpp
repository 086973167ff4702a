#include "elenco_nominativi.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "archivi.h"
#include "riga_unita.h"

namespace {
struct UnitaElenco {
    QString descrizione, scala, piano, interno, edificio;
};

// The scope databases present in the data folder, so that a year that was
// never opened costs no open at all.
QSet<QString> database_presenti() {
    QSet<QString> presenti;
    const QFileInfo dir(cartella_dati);
    for (const QString& f : QDir(dir.absoluteFilePath()).entryList(QDir::Files))
        presenti.insert(f);
    return presenti;
}

QString ultima_gestione(const QString& condominio, const QSet<QString>* presenti) {
    for (int anno = 99; anno >= 1; --anno) {
        const QString gestione = QStringLiteral("%1").arg(anno, 2, 10, QLatin1Char('0'));
        const QString nome = nome_file(condominio, gestione, "ges");
        if (presenti) {
            const QFileInfo db(QString::fromStdString(posizione_archivio(nome.toStdString()).database));
            if (!presenti->contains(db.fileName())) continue;
        }
        vmx::Handle h = 0;
        if (VmxOpen(nome, 0, 3, h, password_archivi) == vmx::VMX_OK) {
            VmxClose(h);
            return gestione;
        }
    }
    return QString();
}

// Adds the rows of one condominium's year.
void righe_condominio(const Condominio& c, const QString& nome_condominio, const QString& codice,
                      const QString& gestione, QVector<RigaNominativo>& righe) {
    vmx::Handle pp = 0, edi = 0;
    if (VmxOpen(nome_file(codice, gestione, "pp"), 0, 3, pp, password_archivi) != vmx::VMX_OK) return;
    VmxOpen(nome_file(codice, gestione, "edi"), 0, 3, edi, password_archivi);

    // One pass over the units: each person's code -> the units and roles naming it,
    // in unit key order and role order.
    const bool super = c.supercondominio == 1;
    const int edifici = std::clamp<int>(c.numero_edifici, 0, 99);
    QVector<UnitaElenco> unita;
    QHash<QString, QVector<int>> ruoli;
    if (edi) {
        QString ci, cp;
        Unita u;
        while (VmxGet(edi, 0, 2, QString(), ci, cp, u) == vmx::VMX_OK) {
            // Only the keys the structure counts, as a look-up by key would find them.
            if (cp.length() != 5) continue;
            const int b = cp.left(2).toInt(), n = cp.mid(2).toInt();
            if (b < 1 || b > edifici || n < 1 || n > c.unita_per_edificio[b]) continue;
            const int i = unita.size();
            unita.push_back(
                {u.descrizione, u.scala, u.piano, u.interno, super ? c.nomi_edifici[b] : QString()});
            for (const QString* k :
                 {&u.proprietario, &u.inquilino, &u.nuovo_inquilino, &u.nuovo_proprietario})
                if (!k->isEmpty()) ruoli[*k].push_back(i);
            for (int j = 1; j <= 50; ++j)
                if (!u.comproprietari[j].isEmpty()) ruoli[u.comproprietari[j]].push_back(i);
        }
        VmxClose(edi);
    }

    QString ci, cp;
    Persona p;
    while (VmxGet(pp, 1, 2, QString(), ci, cp, p) == vmx::VMX_OK) {
        const auto it = ruoli.constFind(cp);
        if (it == ruoli.constEnd()) continue;
        for (int i : *it) {
            const UnitaElenco& u = unita[i];
            righe.push_back(
                {p.nominativo, nome_condominio, u.descrizione, u.scala, u.piano, u.interno, u.edificio});
        }
    }
    VmxClose(pp);
}

// Text as text, a name that reads as a number as a number (numbers first).
bool precede(const QString& a, const QString& b) {
    bool na = false, nb = false;
    const double da = a.toDouble(&na), db = b.toDouble(&nb);
    if (na && nb) return da < db;
    if (na != nb) return na;
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}
} // namespace

QString ultima_gestione(const QString& condominio) {
    return ultima_gestione(condominio, nullptr);
}

QVector<RigaNominativo> elenco_nominativi(QStringList* lista_condomini) {
    QVector<RigaNominativo> righe;
    const QSet<QString> presenti = database_presenti();

    // The registry through a handle of our own, so the shared one and the
    // current condominium's record stay as they are.
    vmx::Handle condo = 0;
    if (VmxOpen(nome_file_installazione("condo"), 0, 3, condo, password_archivi) != vmx::VMX_OK) return righe;
    struct Voce {
        QString codice;
        QString nome;
        Condominio c;
    };
    QVector<Voce> lista;
    {
        QString ci, cp;
        Condominio c;
        while (VmxGet(condo, 1, 2, QString(), ci, cp, c) == vmx::VMX_OK) {
            if (c.attivo == 0) continue; // a free slot holds no condominium
            lista.push_back({cp, ci.left(40), c});
            if (lista_condomini) *lista_condomini << ci + QString(30, QLatin1Char(' ')) + cp;
        }
    }
    VmxClose(condo);

    for (const Voce& v : lista) {
        const QString gestione = ultima_gestione(v.codice, &presenti);
        if (gestione.isEmpty()) continue;
        righe_condominio(v.c, v.nome, v.codice, gestione, righe);
    }
    std::stable_sort(righe.begin(), righe.end(),
                     [](const RigaNominativo& a, const RigaNominativo& b) { return precede(a[0], b[0]); });
    return righe;
}
