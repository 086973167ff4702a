/*
 * Builds on TabelleProva the records that a final-accounts test needs, then runs the accounts on
 * them. The constructor registers four persons and four tables. A test then writes its units,
 * items, movements and previous balances through the helpers and calls esegui last, since the run
 * works from what is stored by then. Units get their value under tables 1 and 3, so items on those
 * tables have a share to divide. The state kept here is the counter that keys the journal
 * movements.
 */
#include "consuntivo_prova.h"

#include <gtest/gtest.h>

#include "unita.h"

namespace consuntivo_prova {

DatiTabelleProva dati(int anno, int unita) {
    DatiCondominioProva c = condominio_semplice(unita, false);
    // Replaces the management set by the builder, so that its name and its year both follow anno.
    c.gestione = dati_gestione_prova("Gestione " + QString::number(anno), anno);
    return senza_tabelle(c);
}

DatiTabelleProva dati_super(const std::vector<int>& unita, int anno) {
    DatiCondominioProva c = supercondominio(unita, false);
    c.gestione = dati_gestione_prova("Gestione " + QString::number(anno), anno);
    return senza_tabelle(c);
}

ConsuntivoProva::ConsuntivoProva(const DatiTabelleProva& d) : TabelleProva(d) {
    persona("ROSSI MARIO", ROSSI);
    persona("BIANCHI ANNA", BIANCHI);
    persona("VERDI LUCA", VERDI);
    persona("NERI PAOLO", NERI);
    scrivi_tabella(1, "Generale", TABELLA_MILLESIMALE);
    scrivi_tabella(2, "Riscaldamento", TABELLA_MISTA, 20, "003");
    scrivi_tabella(3, "Consumi", TABELLA_MILLESIMALE);
    scrivi_tabella(4, "Acqua", TABELLA_CONTATORE);
}

Unita ConsuntivoProva::unita_base(const QString& edificio, const QString& proprietario,
                                  const QString& inquilino, double valore) const {
    Unita u = unita_di_prova("Appartamento", "A", "1", "2", proprietario, inquilino);
    u.edificio = edificio;
    u.valori_tabelle[1] = valore;
    u.valori_tabelle[3] = valore;
    return u;
}

void ConsuntivoProva::voce(const QString& descrizione, int tabella, double proprietario, std::int16_t ambito,
                           std::int16_t criterio) const {
    VoceSpesa v;
    v.descrizione = descrizione;
    v.categoria = "Ordinarie";
    // Padding the category to 30 characters starts the description at a fixed position; a longer
    // category is not cut.
    v.categoria_descrizione = v.categoria.leftJustified(30) + descrizione;
    v.tabella = std::int16_t(tabella);
    v.ambito = ambito;
    v.percentuale_proprietario = proprietario;
    v.percentuale_inquilino = 100 - proprietario;
    v.criterio_subentro = criterio;
    scrivi_record(nome_file_condominio("spe"), descrizione, v);
}

QString ConsuntivoProva::movimento(std::int16_t tipo, const QString& voce, double dare, double avere,
                                   const QString& unita, const QString& persona, std::int16_t lato,
                                   const QString& data, const QString& edificio) {
    Movimento m;
    m.tipo = tipo;
    m.voce = voce;
    m.dare = dare;
    m.avere = avere;
    m.unita = unita;
    m.persona = persona;
    m.lato = lato;
    m.data = data.isEmpty() ? inizio_gestione : data;
    m.edificio = edificio;
    // Joined after m.data has received its default, or a movement given without a date would carry
    // the item alone.
    m.voce_data = voce.leftJustified(30) + m.data;
    const QString chiave = QStringLiteral("%1").arg(++movimenti_, 8, 10, QChar('0'));
    scrivi_record(nome_file_gestione("mc"), chiave, m);
    return chiave;
}

void ConsuntivoProva::saldo(const QString& unita, const QString& persona, std::int16_t tipo, double dare,
                            double avere) {
    // The last digit decides the role: kind 17 gives 7, the owner, while 18 gives 8 and falls to
    // the tenant.
    const std::int16_t ruolo = (tipo % 10) == TIPO_SALDO_PREC_PROPRIETARIO ? RUOLO_PROPRIETARIO : RUOLO_INQUILINO;
    scrivi_scadenza(unita, persona, inizio_gestione, tipo, ruolo, dare, avere);
}

std::optional<DatiConsuntivo> ConsuntivoProva::esegui(bool subentro) {
    OpzioniConsuntivo o;
    o.subentro = subentro;
    return esegui_consuntivo(o);
}

// The reference points into d, which must outlive it. A missing key records a failure without
// ending the test, so an empty unit is returned for the caller to go on with.
const Unita& ConsuntivoProva::u(const DatiConsuntivo& d, const QString& chiave) const {
    for (const auto& [k, x] : d.unita)
        if (k == chiave) return x;
    ADD_FAILURE() << "unità " << chiave.toStdString() << " assente";
    static Unita vuota;
    return vuota;
}

} // namespace consuntivo_prova
