#include "ModelliIncassi.h"

#include "date.h"

namespace modelli_incassi_cpp {

QStringList intestazioni_incassi(bool supercondominio) {
    QStringList t = {"Data", "Descrizione", "Importo", "Nominativo", QString::fromUtf8("Unità"),
                     "Scala", "Piano", "Interno"};
    if (supercondominio) t << "Edificio";
    return t;
}

} // namespace modelli_incassi_cpp

ModelloIncassi::ModelloIncassi(bool supercondominio, QObject* padre)
    : ModelloElenco(modelli_incassi_cpp::intestazioni_incassi(supercondominio), {2}, padre) {}

void ModelloIncassi::imposta_righe(std::vector<RigaIncasso> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

QString ModelloIncassi::testo(int riga, int colonna) const {
    const RigaIncasso& r = righe_[std::size_t(riga)];
    switch (colonna) {
    case 0:
        return aaaammgg_in_data(r.data);
    case 1:
        return r.descrizione;
    case 2:
        return importo_elenco(Valuta::da_double(r.importo));
    case 3:
        return r.nominativo;
    case 4:
        return r.unita;
    case 5:
        return r.scala;
    case 6:
        return r.piano;
    case 7:
        return r.interno;
    case 8:
        return r.edificio;
    default:
        return {};
    }
}

ModelloAccrediti::ModelloAccrediti(QObject* padre)
    : ModelloElenco({"Data", "Descrizione", "Importo", "Voce di spesa", "Tabella"}, {2}, padre) {}

void ModelloAccrediti::imposta_righe(std::vector<RigaAccredito> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

QString ModelloAccrediti::testo(int riga, int colonna) const {
    const RigaAccredito& r = righe_[std::size_t(riga)];
    switch (colonna) {
    case 0:
        return aaaammgg_in_data(r.data);
    case 1:
        return r.descrizione;
    case 2:
        return importo_elenco(Valuta::da_double(r.importo));
    case 3:
        return r.voce;
    case 4:
        return r.tabella;
    default:
        return {};
    }
}
