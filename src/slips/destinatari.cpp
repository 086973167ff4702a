#include "destinatari.h"

#include <QLayout>
#include <QListWidget>
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "archivi.h"
#include "misure_finestra.h"
#include "nomi_persone.h"
#include "selezione_lista.h"
#include "utente.h"

namespace destinatari {

// Width of each column, a blank before the next one included.
constexpr int NOME = 31, DESCRIZIONE = 16, SCALA = 6, PIANO = 6, INTERNO = 9;
// The registry takes building names of at most 15 characters.
constexpr int NOME_EDIFICIO = 15;
constexpr int CHIAVE_DOPPI = 30;

QString colonna(const QString& valore, int larghezza) {
    return valore.left(larghezza - 1).leftJustified(larghezza, ' ');
}

// Persons read once per run: the same owner of many units is read once.
class Persone {
public:
    // The name of a code; nullopt when the person is not in the file.
    const std::optional<QString>& nome(const QString& codice) {
        auto it = letti_.find(codice);
        if (it != letti_.end()) return it->second;
        if (tutti_) return letti_.emplace(codice, std::nullopt).first->second;
        Persona p;
        std::optional<QString> n;
        if (VmxGetEsatto(h_pp, 0, codice, p) == vmx::VMX_OK) n = p.nominativo;
        return letti_.emplace(codice, n).first->second;
    }

    // Every person in one pass, for a list of many units: a code without a
    // person then has none without a lookup; one whose record does not read
    // has none, as its lookup finds none.
    void leggi_tutti() {
        const std::int16_t fine = scorri_nomi_persone(
            h_pp, [&](const std::string& codice, const std::string_view* nome, const vmx::Record&) {
                std::optional<QString> n;
                if (nome) n = QString::fromUtf8(nome->data(), qsizetype(nome->size()));
                letti_.insert_or_assign(QString::fromStdString(codice), std::move(n));
                return true;
            });
        tutti_ = fine == vmx::VMX_NON_TROVATO;
        stato_archivi = vmx::VMX_OK;
    }

private:
    std::unordered_map<QString, std::optional<QString>> letti_;
    bool tutti_ = false;
};

class Costruttore {
public:
    Costruttore(GruppoDestinatari gruppo, bool comproprietari)
        : gruppo_(gruppo), comproprietari_(comproprietari && gruppo != GruppoDestinatari::Inquilini) {}

    QStringList costruisci() {
        apri_edi();
        apri_pp();
        if (molte_unita(h_edi)) persone_.leggi_tutti();
        // Of each unit (9 KB) only what the rows show and whom they name; one
        // that does not match its layout is reported and passed over, as its read does.
        static const std::uint64_t campi = records::campi_scelti<Unita>(
            {"edificio", "interno", "scala", "piano", "descrizione", "proprietario", "inquilino",
             "subentro_proprietario", "subentro_inquilino", "nuovo_proprietario", "nuovo_inquilino",
             "comproprietari"});
        Unita u;
        VmxBOF(h_edi, 0);
        vmx::VmxScorri(h_edi, 0, [&](const std::string&, const std::string& pk, const vmx::Record& letto) {
            if (!records::da_record_in_parte(letto, u, campi)) {
                segnala_record_illeggibile(h_edi, pk);
                return true;
            }
            unita(u);
            return true;
        });
        stato_archivi = vmx::VMX_OK;
        chiudi_pp();
        chiudi_edi();
        return righe_;
    }

private:
    void unita(const Unita& u) {
        edificio_ = rec_condo.supercondominio == 1 ? nome_edificio(u.edificio) : QString();
        const QString proprietario = u.subentro_proprietario == 1 ? u.nuovo_proprietario : u.proprietario;
        switch (gruppo_) {
        case GruppoDestinatari::Proprietari:
            persona(u, proprietario, true);
            break;
        case GruppoDestinatari::Inquilini:
            if (u.subentro_inquilino == 1)
                persona(u, u.nuovo_inquilino, true);
            else if (!u.inquilino.isEmpty())
                persona(u, u.inquilino, true);
            else
                persona(u, proprietario, true);
            break;
        case GruppoDestinatari::Entrambi:
            persona(u, proprietario, true);
            if (u.subentro_inquilino == 1)
                persona(u, u.nuovo_inquilino, true);
            else if (!u.inquilino.isEmpty())
                persona(u, u.inquilino, true);
            break;
        }
        if (comproprietari_)
            for (int i = 1; i <= 50; ++i)
                if (!u.comproprietari[i].isEmpty()) persona(u, u.comproprietari[i], false);
    }

    void persona(const Unita& u, const QString& codice, bool segnala) {
        // A unit without that person has nothing to look up.
        if (codice.isEmpty()) return;
        const std::optional<QString>& nome = persone_.nome(codice);
        if (!nome) {
            if (segnala) {
                beep();
                messaggio("Il nominativo non risulta più registrato", 48, "Errore");
            }
            return;
        }
        if (nome->isEmpty()) return;
        righe_ << riga_destinatario(*nome, u, edificio_, codice);
    }

    static QString nome_edificio(const QString& edificio) {
        bool ok = false;
        const int n = edificio.toInt(&ok);
        return ok && n >= 1 && n < int(rec_condo.nomi_edifici.size()) ? rec_condo.nomi_edifici[n] : QString();
    }

    GruppoDestinatari gruppo_;
    bool comproprietari_;
    Persone persone_;
    QString edificio_;
    QStringList righe_;
};

} // namespace destinatari

QString riga_destinatario(const QString& nominativo, const Unita& u, const QString& edificio,
                          const QString& codice) {
    using namespace destinatari;
    return colonna(nominativo, NOME) + colonna(u.descrizione, DESCRIZIONE) + colonna(u.scala, SCALA) +
           colonna(u.piano, PIANO) + colonna(u.interno, INTERNO) + edificio + QString(30, ' ') + codice;
}

QString codice_destinatario(const QString& riga) {
    return riga.right(5);
}

QString intestazione_destinatari(bool supercondominio) {
    const QString base = "  Nominativo                     Unità           Scala Piano Interno";
    return supercondominio ? base + "  Edificio" : base;
}

QStringList scegli_destinatari(GruppoDestinatari gruppo, bool comproprietari) {
    return destinatari::Costruttore(gruppo, comproprietari).costruisci();
}

QStringList ordina_per_nominativo(QStringList righe) {
    std::stable_sort(righe.begin(), righe.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return righe;
}

void elimina_nominativi_doppi(const QStringList& righe, std::vector<bool>& selezionate) {
    selezionate.resize(righe.size(), false);
    std::unordered_map<QString, int> primi;
    primi.reserve(righe.size());
    for (int i = 0; i < int(righe.size()); ++i)
        if (!primi.emplace(righe[i].left(destinatari::CHIAVE_DOPPI), i).second) selezionate[i] = false;
}

void elimina_nominativi_doppi(QListWidget* lista) {
    QStringList righe;
    righe.reserve(lista->count());
    for (int i = 0; i < lista->count(); ++i)
        righe << lista->item(i)->text();
    std::vector<bool> scelte = righe_selezionate(lista);
    elimina_nominativi_doppi(righe, scelte);
    seleziona_righe(lista, scelte);
}

void carica_liste_destinatari(QListWidget* per_unita, QListWidget* per_nome, GruppoDestinatari gruppo,
                              bool comproprietari) {
    per_unita->show();
    per_unita->raise();
    per_unita->clear();
    per_nome->clear();
    const QStringList righe = scegli_destinatari(gruppo, comproprietari);
    per_unita->addItems(righe);
    per_nome->addItems(ordina_per_nominativo(righe));
    seleziona_tutte(per_unita);
    seleziona_tutte(per_nome);
}

namespace destinatari {
// The layout that places `w`, among `l` and the layouts inside it.
QLayout* layout_di(QLayout* l, QWidget* w) {
    if (!l || l->indexOf(w) >= 0) return l;
    for (int i = 0; i < l->count(); ++i)
        if (QLayout* dentro = layout_di(l->itemAt(i)->layout(), w)) return dentro;
    return nullptr;
}
} // namespace destinatari

void nascondi_codici_destinatari(std::initializer_list<QListWidget*> liste) {
    using namespace destinatari;
    const int colonne =
        NOME + DESCRIZIONE + SCALA + PIANO + INTERNO + (rec_condo.supercondominio == 1 ? NOME_EDIFICIO : 0);
    for (QListWidget* l : liste) {
        // One character more for the margins the lines are drawn within.
        mostra_righe_senza_chiave(l, colonne + 1);
        // At the left of its place, under the header's columns.
        if (QLayout* posto = layout_di(l->parentWidget()->layout(), l)) posto->setAlignment(l, Qt::AlignLeft);
    }
}

QStringList codici_selezionati(const QListWidget* lista) {
    const std::vector<bool> scelte = righe_selezionate(lista);
    QStringList codici;
    for (int i = 0; i < lista->count(); ++i)
        if (scelte[std::size_t(i)]) codici << codice_destinatario(lista->item(i)->text());
    return codici;
}
