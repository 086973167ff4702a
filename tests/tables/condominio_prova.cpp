/*
 * Writes a small condominium for the table tests directly as records, without the registration
 * procedures. The constructor sets the global codes first, stores the condominium record, creates
 * the other files and then fills in the units. tabella and voce add records to the current
 * condominium's files, while unita and condominio_su_file read back what is stored, so a test can
 * compare the file with what is in memory. The open handle h_condo and the record rec_condo are
 * globals shared with the code under test.
 */
#include "condominio_prova.h"

#include <gtest/gtest.h>

namespace {
// ASSERT leaves only this function: after a failed open or write the failure is recorded and the
// caller goes on.
void scrivi(const QString& nome, const QString& chiave, const auto& rec) {
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, password_archivi), 0) << nome.toStdString();
    ASSERT_EQ(VmxPut(h, chiave, rec, 0), 0);
    VmxClose(h);
}

// Names made of the code alone belong to the condominium, as "001tab"; those with "01" added
// belong to its year, as "00101edi". That "01" must match the codice_gestione set by the
// constructor.
void crea_file_condominio(const QString& codice) {
    const QString c = cartella_dati + codice;
    ASSERT_EQ(crea_archivio<Tabella>(c + "tab"), 0);
    ASSERT_EQ(crea_archivio<RipartizioneEdificio>(c + "ted"), 0);
    ASSERT_EQ(crea_archivio<VoceSpesa>(c + "spe"), 0);
    const QString g = c + "01";
    ASSERT_EQ(crea_archivio<Unita>(g + "edi"), 0);
    ASSERT_EQ(crea_archivio<Movimento>(g + "mc"), 0);
    ASSERT_EQ(crea_archivio<RigaPreventivo>(g + "bp"), 0);
    ASSERT_EQ(crea_archivio<BilancioStraordinario>(g + "bs"), 0);
}
} // namespace

CondominioProva::CondominioProva(std::vector<int> unita, const QString& codice) {
    // nome_file_gestione is given only a file's suffix, so both codes must be in place before the
    // units are written through it.
    codice_condominio = codice;
    codice_gestione = "01";
    apri_condo();
    Condominio c;
    c.descrizione = "Condominio Aurora";
    c.usato = c.attivo = 1;
    c.supercondominio = unita.size() > 1 ? 1 : 0;
    c.numero_edifici = std::int16_t(unita.size());
    for (std::size_t b = 0; b < unita.size(); ++b) {
        // Buildings are stored from position 1, so entry 0 of the vector lands in position 1.
        c.nomi_edifici[b + 1] = QString("Edificio %1").arg(b + 1);
        c.unita_per_edificio[b + 1] = std::int16_t(unita[b]);
    }
    EXPECT_EQ(VmxPut(h_condo, codice, c, 0), 0);
    rec_condo = c;
    crea_file_condominio(codice);
    for (std::size_t b = 0; b < unita.size(); ++b)
        for (int r = 1; r <= unita[b]; ++r) {
            Unita u;
            u.edificio = QString::number(b + 1).rightJustified(2, '0');
            u.descrizione = QString("Appartamento %1").arg(r);
            u.scala = "A";
            u.piano = QString::number(r);
            u.interno = QString::number(r);
            u.proprietario = "00051";
            u.chiave_ordinamento = u.edificio + u.scala;
            // Unit 2 of building 1 gets the key "01002": two digits for the building, three for
            // the unit, padded so that keys sort in numeric order.
            scrivi(nome_file_gestione("edi"), u.edificio + QString::number(r).rightJustified(3, '0'), u);
        }
    rec_param = Parametri{};
    rec_param.categorie_spesa[0] = "Ordinarie";
    rec_param.categorie_spesa[4] = "Riscaldamento";
    stato_archivi = 0;
}

void CondominioProva::tabella(int numero, const QString& descrizione, std::int16_t tipo, double fissa,
                              const QString& resto) {
    Tabella t;
    t.descrizione = descrizione;
    t.tipo = tipo;
    t.percentuale_fissa = fissa;
    t.tabella_resto = resto;
    // Table 1 gets the key "001". The last table number in the condominium record is not changed
    // here.
    scrivi(nome_file_condominio("tab"), QString::number(numero).rightJustified(3, '0'), t);
}

void CondominioProva::voce(const QString& descrizione, int tabella, std::int16_t tipo) {
    VoceSpesa v;
    v.descrizione = descrizione;
    v.categoria = "Ordinarie";
    // The category fills 30 characters, "Ordinarie" being followed by 21 spaces, so sorting on
    // this field groups the items by category and then by description.
    v.categoria_descrizione = v.categoria.leftJustified(30) + descrizione;
    v.tabella = std::int16_t(tabella);
    v.tipo = tipo;
    v.percentuale_proprietario = 100;
    scrivi(nome_file_condominio("spe"), descrizione, v);
}

void CondominioProva::altro_condominio(const QString& codice, const QString& nome) {
    Condominio c;
    c.descrizione = nome;
    c.usato = c.attivo = 1;
    c.numero_edifici = 1;
    c.unita_per_edificio[1] = 1;
    EXPECT_EQ(VmxPut(h_condo, codice, c, 0), 0);
    // The codes and rec_condo are left alone, and no unit record is written although the
    // condominium counts one unit.
    crea_file_condominio(codice);
}

Unita CondominioProva::unita(const QString& chiave) {
    Unita u;
    vmx::Handle h = 0;
    QString ci, cp;
    EXPECT_EQ(VmxOpen(nome_file_gestione("edi"), 0, 3, h, password_archivi), 0);
    EXPECT_EQ(VmxGet(h, 0, 1, chiave, ci, cp, u), 0);
    VmxClose(h);
    return u;
}

Condominio CondominioProva::condominio_su_file(const QString& codice) {
    Condominio c;
    QString ci, cp;
    EXPECT_EQ(VmxGet(h_condo, 0, 1, codice, ci, cp, c), 0);
    return c;
}
