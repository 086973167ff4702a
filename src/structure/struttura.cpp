#include "struttura.h"

#include <algorithm>
#include <unordered_map>

#include "archivi.h"
#include "nomi_persone.h"
#include "nominativi.h"
#include "unita.h"

QString nomi_unita(const Unita& u, NomiPersone& nomi) {
    const QString proprietario =
        nomi.nome(u.subentro_proprietario == 1 ? u.nuovo_proprietario : u.proprietario).trimmed();
    const QString inquilino =
        nomi.nome(u.subentro_inquilino == 1 ? u.nuovo_inquilino : u.inquilino).trimmed();
    return inquilino.isEmpty() ? proprietario : proprietario + "/" + inquilino;
}

namespace {

void ordina(NodoStruttura& nodo, bool radice) {
    if (!radice)
        std::stable_sort(nodo.figli.begin(), nodo.figli.end(),
                         [](const NodoStruttura& a, const NodoStruttura& b) {
                             return QString::compare(a.testo, b.testo, Qt::CaseInsensitive) < 0;
                         });
    for (auto& f : nodo.figli)
        ordina(f, false);
}

} // namespace

NodoStruttura struttura_condominio() {
    NodoStruttura radice{"condo", rec_condo.descrizione, FIGURA_CASA, {}};
    const bool super = rec_condo.supercondominio == 1;
    const int edifici = std::clamp<int>(rec_condo.numero_edifici, 0, 99);

    apri_edi();
    apri_pp();
    // One scan by sort key, keeping of each unit only its place and its node.
    struct Voce {
        QString edificio, scala, piano;
        NodoStruttura nodo;
    };
    std::vector<Voce> unita;
    {
        NomiPersone nomi;
        // Every person's name in one pass when many units name them.
        if (molte_unita(h_edi)) nomi.leggi_tutti();
        // Of each unit (9 KB) only what its node shows; one that does not
        // match its layout is reported and passed over, as its read does.
        static const std::uint64_t campi = records::campi_scelti<Unita>(
            {"edificio", "interno", "scala", "piano", "proprietario", "inquilino", "subentro_proprietario",
             "subentro_inquilino", "nuovo_proprietario", "nuovo_inquilino"});
        Unita u;
        vmx::VmxScorri(h_edi, 2, [&](const std::string&, const std::string& pk, const vmx::Record& letto) {
            if (!records::da_record_in_parte(letto, u, campi)) {
                segnala_record_illeggibile(h_edi, pk);
                return true;
            }
            if (super) {
                const int b = u.edificio.toInt();
                if (b < 1 || b > edifici || codice_edificio(b) != u.edificio) return true;
            }
            unita.push_back({u.edificio,
                             u.scala,
                             u.piano,
                             {"xu" + QString::fromStdString(pk), u.interno.trimmed() + "  -  " + nomi_unita(u, nomi),
                              FIGURA_UNITA,
                              {}}});
            return true;
        });
        stato_archivi = 0;
    }
    chiudi_pp();
    chiudi_edi();

    // Levels: building -> staircase -> floor -> unit. Nodes are keyed by the
    // separated parts of their place (staircase "1" floor "12" and staircase
    // "11" floor "2" stay apart) and units by their own key, so no unit is
    // lost to another with the same location. A part left empty adds no level
    // of its own, except a simple condominium's staircase, which always stands
    // under the root.
    if (super)
        for (int b = 1; b <= edifici; ++b)
            radice.figli.push_back({"x" + codice_edificio(b), rec_condo.nomi_edifici[b], FIGURA_CASA, {}});

    struct Piano {
        QString testo;
        std::vector<NodoStruttura> unita;
    };
    struct Scala {
        QString testo;
        bool nodo = true;
        std::vector<Piano> piani;
        std::vector<NodoStruttura> unita; // units of an empty floor
    };
    // building code -> staircases in order of first appearance
    std::vector<std::pair<QString, std::vector<Scala>>> gruppi;
    auto gruppo = [&](const QString& edificio) -> std::vector<Scala>& {
        for (auto& g : gruppi)
            if (g.first == edificio) return g.second;
        gruppi.push_back({edificio, {}});
        return gruppi.back().second;
    };
    for (Voce& u : unita) {
        std::vector<Scala>& scale = gruppo(u.edificio);
        auto sc =
            std::find_if(scale.begin(), scale.end(), [&](const Scala& s) { return s.testo == u.scala; });
        if (sc == scale.end()) {
            scale.push_back({u.scala, !(super && u.scala.isEmpty()), {}, {}});
            sc = scale.end() - 1;
        }
        NodoStruttura& nodo = u.nodo;
        if (u.piano.isEmpty()) {
            sc->unita.push_back(std::move(nodo));
            continue;
        }
        auto pi = std::find_if(sc->piani.begin(), sc->piani.end(),
                               [&](const Piano& p) { return p.testo == u.piano; });
        if (pi == sc->piani.end()) {
            sc->piani.push_back({u.piano, {}});
            pi = sc->piani.end() - 1;
        }
        pi->unita.push_back(std::move(nodo));
    }
    for (auto& [edificio, scale] : gruppi) {
        NodoStruttura* padre = &radice;
        if (super) {
            auto it = std::find_if(radice.figli.begin(), radice.figli.end(),
                                   [&](const NodoStruttura& n) { return n.chiave == "x" + edificio; });
            padre = &*it;
        }
        const QString base = "x|" + edificio + "|";
        for (Scala& s : scale) {
            NodoStruttura* ns = padre;
            if (s.nodo) {
                padre->figli.push_back({base + s.testo, s.testo, FIGURA_SCALA, {}});
                ns = &padre->figli.back();
            }
            for (Piano& p : s.piani) {
                ns->figli.push_back(
                    {base + s.testo + "|" + p.testo, p.testo, FIGURA_PIANO, std::move(p.unita)});
            }
            for (auto& n : s.unita)
                ns->figli.push_back(std::move(n));
        }
    }
    ordina(radice, true);
    return radice;
}
