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

// Reads from a unit's stored record only the fields the list shows and the
// persons it names, in the field order of Unita: decoding the whole record
// (901 values, 51 co-owners) for each unit would cost most of the fill.
bool leggi_unita(const vmx::Record& r, int i, const QString& edificio, QVector<UnitaElenco>& unita,
                 QHash<QString, QVector<int>>& ruoli) {
    vmx::Record::Lettore l(r);
    l.testo(); // edificio
    l.testo(); // chiave_ordinamento
    UnitaElenco u;
    const auto testo = [&l] {
        const std::string_view s = l.testo();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    };
    u.interno = testo();
    u.scala = testo();
    u.piano = testo();
    u.descrizione = testo();
    u.edificio = edificio;
    std::string_view persone[4];
    persone[0] = l.testo(); // proprietario
    persone[1] = l.testo(); // inquilino
    l.dbl();                // persone
    l.testo();              // riserva_1
    l.testo();              // riserva_2
    l.int16();              // subentro_proprietario
    l.int16();              // subentro_inquilino
    l.testo();              // data_subentro_proprietario
    l.testo();              // data_subentro_inquilino
    persone[3] = l.testo(); // nuovo_proprietario
    persone[2] = l.testo(); // nuovo_inquilino
    // valori_tabelle: 901 values of eight bytes, passed over at once.
    if (!l.salta_numeri(901)) return false;
    std::string_view comproprietari[51];
    for (auto& s : comproprietari)
        s = l.testo();
    if (!l.ok()) return false;
    unita.push_back(u);
    // Owner, tenant, incoming tenant, incoming owner, then the co-owners 1 to 50.
    const auto aggiungi = [&](std::string_view s) {
        if (!s.empty()) ruoli[QString::fromUtf8(s.data(), qsizetype(s.size()))].push_back(i);
    };
    for (const auto& s : persone)
        aggiungi(s);
    for (int j = 1; j <= 50; ++j)
        aggiungi(comproprietari[j]);
    return true;
}

// Adds the rows of one condominium's year.
void righe_condominio(const Condominio& c, const QString& nome_condominio, const QString& codice,
                      const QString& gestione, QVector<RigaNominativo>& righe) {
    vmx::Handle pp = 0, edi = 0;
    if (apri_archivio("pp", codice, gestione, pp) != vmx::VMX_OK) return;
    apri_archivio("edi", codice, gestione, edi);

    // One pass over the units: each person's code -> the units and roles naming it,
    // in unit key order and role order.
    const bool super = c.supercondominio == 1;
    const int edifici = std::clamp<int>(c.numero_edifici, 0, 99);
    QVector<UnitaElenco> unita;
    QHash<QString, QVector<int>> ruoli;
    if (edi) {
        // Each file read in one pass, its keys left the library's own.
        vmx::VmxScorri(edi, 0, [&](const std::string&, const std::string& chiave, const vmx::Record& r) {
            // Only the keys the structure counts, as a look-up by key would find them.
            const QString cp = QString::fromStdString(chiave);
            if (cp.size() != 5) return true;
            const int b = cp.left(2).toInt(), n = cp.mid(2).toInt();
            if (b < 1 || b > edifici || n < 1 || n > c.unita_per_edificio[size_t(b)]) return true;
            leggi_unita(r, unita.size(), super ? c.nomi_edifici[size_t(b)] : QString(), unita, ruoli);
            return true;
        });
        VmxClose(edi);
    }

    // The name is the index's key: the records need not be decoded.
    vmx::VmxScorri(pp, 1, [&](const std::string& ci, const std::string& cp, const vmx::Record&) {
        const auto it = ruoli.constFind(QString::fromStdString(cp));
        if (it == ruoli.constEnd()) return true;
        const QString nome = QString::fromStdString(ci);
        for (int i : *it) {
            const UnitaElenco& u = unita[i];
            righe.push_back({nome, nome_condominio, u.descrizione, u.scala, u.piano, u.interno, u.edificio});
        }
        return true;
    });
    VmxClose(pp);
}

// Sorts by name: text as text (letter case aside), a name that reads as a
// number as a number, numbers first; equal names keep their order. The keys
// are made once per row, not at every comparison.
void ordina_per_nome(QVector<RigaNominativo>& righe) {
    struct Chiave {
        bool numero;
        double valore;
        QString testo;
        int riga;
    };
    std::vector<Chiave> chiavi;
    chiavi.reserve(size_t(righe.size()));
    for (int i = 0; i < righe.size(); ++i) {
        bool numero = false;
        const double v = righe[i][0].toDouble(&numero);
        chiavi.push_back({numero, v, numero ? QString() : righe[i][0].toCaseFolded(), i});
    }
    std::stable_sort(chiavi.begin(), chiavi.end(), [](const Chiave& a, const Chiave& b) {
        if (a.numero != b.numero) return a.numero;
        if (a.numero) return a.valore < b.valore;
        return a.testo < b.testo;
    });
    QVector<RigaNominativo> ordinate;
    ordinate.reserve(righe.size());
    for (const Chiave& k : chiavi)
        ordinate.push_back(std::move(righe[k.riga]));
    righe = std::move(ordinate);
}
} // namespace

QString ultima_gestione(const QString& condominio) {
    // The years present are listed, not probed one name after another.
    const QSet<QString> presenti = database_presenti();
    return ultima_gestione(condominio, &presenti);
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
        vmx::Record r;
        while (VmxGet(condo, 1, 2, QString(), ci, cp, r) == vmx::VMX_OK) {
            // A free slot holds no condominium: its flag "attivo" (the seventh
            // field) is read before the whole record is decoded.
            vmx::Record::Lettore l(r);
            for (int i = 0; i < 5; ++i)
                l.testo();
            l.int16();
            if (l.int16() == 0 && l.ok()) continue;
            Condominio c;
            if (!records::da_record(r, c)) {
                segnala_record_illeggibile(condo, cp.toStdString());
                continue;
            }
            const QString codice = cp, nome = ci;
            lista.push_back({codice, nome.left(40), c});
            if (lista_condomini) *lista_condomini << nome + QString(30, QLatin1Char(' ')) + codice;
        }
    }
    VmxClose(condo);

    for (const Voce& v : lista) {
        const QString gestione = ultima_gestione(v.codice, &presenti);
        if (gestione.isEmpty()) continue;
        righe_condominio(v.c, v.nome, v.codice, gestione, righe);
    }
    ordina_per_nome(righe);
    return righe;
}
