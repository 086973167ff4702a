/*
 * Keeps the expense items: their checks, storage, deletion, listing, export to a sheet and copying
 * from another condominium. An item exists as DatiVoce, the choices made in a window, and as
 * VoceSpesa, the stored record; dati_della_voce and costruisci_voce convert between them, and
 * verifica_voce judges the first form. Writing goes through scrivi_voce, which repeats those
 * checks before it opens the file. Deletion depends on uso_voce, which searches the files of the
 * management years for the item's description. The functions share the global handles, the record
 * buffers and stato_archivi, so a status left over from a finished scan is cleared where a caller
 * could mistake it for an error.
 */
#include "voci.h"

#include <QDir>
#include <algorithm>
#include <cmath>

#include "F1Book.h"
#include "archivi.h"
#include "azione.h"
#include "controlli_ingresso.h"
#include "formato.h"
#include "lettura.h"
#include "utente.h"

// Folds the two choices into the single stored kind; dati_della_voce does the reverse split.
std::int16_t tipo_voce(bool individuale, bool accredito) {
    if (accredito) return individuale ? VOCE_ACCREDITO_INDIVIDUALE : VOCE_ACCREDITO;
    return individuale ? VOCE_INDIVIDUALE : VOCE_ORDINARIA;
}

namespace {
// The type of the table with this key, or nullopt when it cannot be read.
std::optional<std::int16_t> tipo_tabella(const QString& chiave) {
    apri_tab();
    if (stato_archivi != 0) return std::nullopt;
    // A local record is used so that the lookup does not overwrite the shared table buffer.
    Tabella t;
    const bool trovata = VmxGetEsatto(h_tab, 0, chiave, t) == 0;
    chiudi_tab();
    if (!trovata) return std::nullopt;
    return t.tipo;
}

const Valuta CENTO = Valuta::intero(100);
} // namespace

// Returns the first rule that is broken, so the order decides which message the user sees. The
// table rules come first, then the range of the shares, the individual split, the category, the
// missing table and last the sum. An individual item split 50 and 50 is refused with number 4
// although it adds up to 100, while one with 100 and 100 passes that rule and fails on the sum.
std::optional<RifiutoVoce> verifica_voce(const DatiVoce& d) {
    // The refusal has no text, so mostra_rifiuto_voce only beeps.
    if (d.descrizione.trimmed().isEmpty()) return RifiutoVoce{1, {}, {}};
    // A table deleted meanwhile (at another workstation, say) is no table.
    const std::optional<std::int16_t> tipo = d.tabella.isEmpty() ? std::nullopt : tipo_tabella(d.tabella);
    // An empty optional equals no type, so an item without a readable table gets past this test
    // and is caught by rule 6.
    if (!d.individuale && tipo == TABELLA_CONTATORE)
        return RifiutoVoce{2, "La spesa deve essere individuale per la tabella contatore selezionata", {}};
    // An unreadable table also differs from the meter type, so an individual item that names a
    // deleted table is refused here. An individual item with no table at all is accepted.
    if (d.individuale && !d.tabella.isEmpty() && tipo != TABELLA_CONTATORE) {
        RifiutoVoce r{3,
                      "Una spesa individuale non può avere una tabella associata (ad eccezione di una "
                      "tabella contatore)",
                      {}};
        // Tells the caller that the table choice itself has to be dropped, not just corrected.
        r.togli_tabella = true;
        return r;
    }
    const RifiutoVoce ripartizione{7, "La ripartizione fra proprietario ed inquilino è errata", "Errore"};
    // A share outside 0 to 100 is a wrong split, whatever rule would speak next.
    const auto quota = [](Valuta p) { return p >= Valuta() && p <= CENTO; };
    if (!quota(d.percentuale_proprietario) || !quota(d.percentuale_inquilino)) return ripartizione;
    if (d.individuale && d.percentuale_proprietario != CENTO && d.percentuale_inquilino != CENTO)
        return RifiutoVoce{
            4, "Una spesa individuale deve essere solo per il proprietario o solo per l'inquilino", {}};
    if (d.categoria.isEmpty())
        return RifiutoVoce{5, "Non è stata inserita la categoria", "Errore", FuocoRifiuto::Categoria};
    if (!d.individuale && !tipo)
        return RifiutoVoce{6, "Non è stata inserita la tabella", "Errore", FuocoRifiuto::Tabella};
    if (d.percentuale_proprietario + d.percentuale_inquilino != CENTO) return ripartizione;
    return std::nullopt;
}

void mostra_rifiuto_voce(const RifiutoVoce& r) {
    beep();
    if (!r.testo.isEmpty()) messaggio(r.testo, 48, r.titolo);
}

// Turns a stored record back into window choices. The result is empty when a share is not finite
// or is beyond a million in size, which keeps such numbers away from the conversion to Valuta;
// scrivi_voce reports that case as a wrong split.
std::optional<DatiVoce> dati_della_voce(const VoceSpesa& v) {
    if (!std::isfinite(v.percentuale_proprietario) || !std::isfinite(v.percentuale_inquilino) ||
        std::abs(v.percentuale_proprietario) > 1e6 || std::abs(v.percentuale_inquilino) > 1e6)
        return std::nullopt;
    DatiVoce d;
    d.descrizione = v.descrizione;
    d.categoria = v.categoria;
    // Table 0 means no table and leaves the key empty. Otherwise the number is padded to the
    // three-digit key, so 7 becomes "007".
    if (v.tabella != 0) d.tabella = QString::number(v.tabella).rightJustified(3, '0');
    d.supercondominio = v.ambito == AMBITO_SUPERCONDOMINIO;
    d.individuale = v.tipo == VOCE_INDIVIDUALE || v.tipo == VOCE_ACCREDITO_INDIVIDUALE;
    d.accredito = v.tipo == VOCE_ACCREDITO || v.tipo == VOCE_ACCREDITO_INDIVIDUALE;
    d.percentuale_proprietario = Valuta::da_double(v.percentuale_proprietario);
    d.percentuale_inquilino = Valuta::da_double(v.percentuale_inquilino);
    d.secondo_data_registrazione = v.criterio_subentro == SUBENTRO_DATA_REGISTRAZIONE;
    return d;
}

// Builds the record to store and assumes that verifica_voce has accepted the data. Texts are cut
// to 30 characters, and the description is trimmed first because it becomes the record's key.
VoceSpesa costruisci_voce(const DatiVoce& d) {
    VoceSpesa v;
    v.descrizione = d.descrizione.trimmed().left(30);
    v.categoria = d.categoria.left(30);
    // The category is padded to exactly 30 characters, so the description starts at the same
    // offset in every combined text. With "Acqua", 25 blanks follow before the description.
    v.categoria_descrizione = v.categoria.leftJustified(30, ' ', true) + v.descrizione;
    // The wider scope is kept only if the current condominium is a supercondominium; elsewhere the
    // choice falls back to the single building.
    v.ambito = rec_condo.supercondominio != 0 && d.supercondominio ? AMBITO_SUPERCONDOMINIO : AMBITO_EDIFICIO;
    v.tabella = d.tabella.isEmpty() ? 0 : std::int16_t(d.tabella.toInt());
    v.tipo = tipo_voce(d.individuale, d.accredito);
    v.percentuale_proprietario = d.percentuale_proprietario.arrotonda(2).in_double();
    v.percentuale_inquilino = d.percentuale_inquilino.arrotonda(2).in_double();
    v.criterio_subentro = d.secondo_data_registrazione ? SUBENTRO_DATA_REGISTRAZIONE : SUBENTRO_PRO_RATA;
    return v;
}

QStringList categorie_voci() {
    QStringList l;
    for (const auto& c : rec_param.categorie_spesa)
        if (!c.isEmpty()) l << c;
    return l;
}

QStringList elenco_voci() {
    QStringList l;
    apri_spe();
    if (stato_archivi != 0) return l;
    // Index 1 decides the order of the list, and the scan passes through the shared buffer
    // rec_spe.
    scorri_archivio(h_spe, 1, rec_spe, [&](const VoceSpesa& v, const QString&) { l << v.descrizione; });
    chiudi_spe();
    return l;
}

std::optional<VoceSpesa> leggi_voce(const QString& descrizione) {
    apri_spe();
    if (stato_archivi != 0) return std::nullopt;
    VoceSpesa v;
    const bool trovata = VmxGetEsatto(h_spe, 0, descrizione, v) == 0;
    chiudi_spe();
    if (!trovata) return std::nullopt;
    return v;
}

// The name is compared trimmed, as costruisci_voce stores it. A file that cannot be opened also
// gives false, so the key check made while writing in scrivi_voce remains the one that decides.
bool voce_gia_registrata(const QString& descrizione) {
    const QString d = descrizione.trimmed();
    return !d.isEmpty() && leggi_voce(d).has_value();
}

namespace {
// Common path for a new item (modo 1) and a change (modo 2). The posizione argument only goes into
// the error reports. The table lookup inside verifica_voce opens and closes its own file, and
// therefore runs before the action starts.
EsitoVoce scrivi_voce(const VoceSpesa& dati, int modo, std::int16_t posizione) {
    if (!verifica_testi(dati)) return EsitoVoce::Rifiutata;
    // The item as a window would hold it: the same checks, and the record
    // built from what passed them (kind, scope and rule from their choices).
    const std::optional<DatiVoce> d = dati_della_voce(dati);
    const std::optional<RifiutoVoce> rifiuto =
        d ? verifica_voce(*d)
          : RifiutoVoce{7, "La ripartizione fra proprietario ed inquilino è errata", "Errore"};
    // The kind is tested on the original record, because dati_della_voce would turn an unknown
    // kind into an ordinary item and hide it.
    if (rifiuto || dati.tipo < VOCE_ORDINARIA || dati.tipo > VOCE_ACCREDITO_INDIVIDUALE) {
        mostra_rifiuto_voce(rifiuto.value_or(RifiutoVoce{}));
        return EsitoVoce::Rifiutata;
    }
    VoceSpesa v = costruisci_voce(*d);
    // A change keeps the key as listed, never renamed.
    if (modo == 2) {
        // The description goes back to the caller's exact text, since trimming or cutting it could
        // point to a different key. The combined text is rebuilt to match.
        v.descrizione = dati.descrizione;
        v.categoria_descrizione = v.categoria.leftJustified(30, ' ', true) + v.descrizione;
    }
    apri_spe();
    if (stato_archivi != 0) return EsitoVoce::Errore;
    EsitoVoce esito = EsitoVoce::Errore;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            rec_spe_w = v;
            if (modo == 2) {
                // A change needs the current record, both to prove that it still exists and to
                // supply the reserved fields. If the read fails, the status stays set and the
                // write below is skipped.
                VmxGetEsatto(h_spe, 0, v.descrizione, rec_spe);
                errore_archivi(5, 11, posizione);
                // The reserved fields are not the windows' to change.
                rec_spe_w.riserva_1 = rec_spe.riserva_1;
                rec_spe_w.riserva_2 = rec_spe.riserva_2;
                rec_spe_w.riserva_3 = rec_spe.riserva_3;
            }
            if (stato_archivi == 0) {
                VmxPut(h_spe, v.descrizione, rec_spe_w, modo);
                // A duplicate key on a new item is an expected answer with its own result, so it
                // skips the error report and leaves the action unconcluded.
                if (stato_archivi == vmx::VMX_CHIAVE_ESISTENTE)
                    esito = EsitoVoce::GiaRegistrata;
                else {
                    errore_archivi(4, 11, posizione);
                    if (azione.concludi()) esito = EsitoVoce::Registrata;
                }
            }
        }
    }
    chiudi_spe();
    return esito;
}
} // namespace

EsitoVoce registra_voce(const VoceSpesa& v) {
    return scrivi_voce(v, 1, 789);
}
EsitoVoce modifica_voce(const VoceSpesa& v) {
    return scrivi_voce(v, 2, 787);
}

namespace {
// The management years of the current condominium: the codes of its year databases.
QStringList gestioni_del_condominio() {
    QStringList codici;
    // File names consist of the three-character condominium code, two digits for the year and the
    // extension. For condominium "012" the file "01223.ISD" gives the year "23".
    const QStringList file =
        QDir(cartella_dati).entryList({codice_condominio + "[0-9][0-9].ISD"}, QDir::Files, QDir::Name);
    for (const auto& f : file)
        codici << f.mid(3, 2);
    // The current year is added even when the folder shows no database for it, so its files are
    // still tried.
    if (!codici.contains(codice_gestione)) codici << codice_gestione;
    return codici;
}

enum class Esame { Libera, Usata, Illeggibile };

// Scans one file of one year with `usa`; a missing file names nothing.
template <class R, class F> Esame esamina(const QString& gestione, const QString& base, F&& usa) {
    vmx::Handle h = 0;
    const std::int16_t st = apri_archivio(base, codice_condominio, gestione, h);
    // A file that was never created cannot name the item and counts as free; any other failure to
    // open leaves the question undecided.
    if (st == vmx::VMX_FILE_MANCANTE) return Esame::Libera;
    if (st != 0) return Esame::Illeggibile;
    R buffer{};
    const Esame e = usa(h, buffer);
    VmxClose(h);
    return e;
}
} // namespace

// Three files are examined for each year: "mc" by a keyed lookup, "bp" and "bs" by a full scan.
// One use found anywhere settles the answer at once, even after an unreadable file. An unreadable
// file on its own is only remembered, because a later year may still prove the item used.
UsoVoce uso_voce(const QString& descrizione) {
    bool illeggibile = false;
    for (const QString& g : gestioni_del_condominio()) {
        const Esame esami[] = {
            esamina<Movimento>(g, "mc",
                               [&](vmx::Handle h, Movimento& m) {
                                   QString ci, cp;
                                   const std::int16_t s = VmxGet(h, 2, 0, descrizione, ci, cp, m);
                                   if (s == vmx::VMX_NON_TROVATO) return Esame::Libera;
                                   if (s != 0) return Esame::Illeggibile;
                                   // The record returned is compared with the description itself,
                                   // so a hit under this index counts only if its text is
                                   // identical.
                                   return m.voce == descrizione ? Esame::Usata : Esame::Libera;
                               }),
            esamina<RigaPreventivo>(
                g, "bp",
                [&](vmx::Handle h, RigaPreventivo& r) {
                    bool usata = false;
                    const auto fine = scorri_archivio(h, 0, r, [&](const RigaPreventivo& x, const QString&) {
                        usata = usata || x.voce == descrizione;
                    });
                    if (usata) return Esame::Usata;
                    // A scan that reaches the end finishes with VMX_NON_TROVATO. Any other status
                    // means that some rows were not seen, so finding no use proves nothing.
                    return fine == vmx::VMX_NON_TROVATO ? Esame::Libera : Esame::Illeggibile;
                }),
            esamina<BilancioStraordinario>(
                g, "bs",
                [&](vmx::Handle h, BilancioStraordinario& b) {
                    bool usata = false;
                    const auto fine =
                        scorri_archivio(h, 0, b, [&](const BilancioStraordinario& x, const QString&) {
                            // An extraordinary budget holds several items, so the whole list is
                            // searched, and a use found earlier in the scan is kept.
                            usata =
                                usata || std::find(x.voci.begin(), x.voci.end(), descrizione) != x.voci.end();
                        });
                    if (usata) return Esame::Usata;
                    return fine == vmx::VMX_NON_TROVATO ? Esame::Libera : Esame::Illeggibile;
                }),
        };
        for (Esame e : esami) {
            if (e == Esame::Usata) return UsoVoce::Usata;
            if (e == Esame::Illeggibile) illeggibile = true;
        }
    }
    // The searches normally end with a not-found status, which is cleared so that the caller does
    // not see it as an error.
    stato_archivi = 0;
    return illeggibile ? UsoVoce::NonVerificabile : UsoVoce::Libera;
}

const QString VOCE_IN_USO = "Non è possibile cancellare la voce di spesa indicata";

// An item whose use cannot be verified is refused with the same message as one in use. The result
// is true only when the record was still there and the action was concluded.
bool elimina_voce(const QString& descrizione) {
    // Every year's files are looked at before the action (none can be opened inside it).
    if (uso_voce(descrizione) != UsoVoce::Libera) {
        messaggio(VOCE_IN_USO, 48, QString());
        return false;
    }
    apri_spe();
    if (stato_archivi != 0) return false;
    bool ok = false;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // Confirms inside the action that the item still exists; one already removed gives
            // false without an attempt to delete.
            VoceSpesa letta;
            if (VmxGetEsatto(h_spe, 0, descrizione, letta) == 0) {
                VmxDelete(h_spe, descrizione);
                ok = stato_archivi == 0 && azione.concludi();
            }
            stato_archivi = 0;
        }
    }
    chiudi_spe();
    return ok;
}

// ---------------------------------------------------------------- list

std::vector<RigaVoce> righe_elenco_voci() {
    std::vector<RigaVoce> righe;
    apri_spe();
    if (stato_archivi != 0) return righe;
    apri_tab();
    // The table file is optional here: if it does not open, the items are still listed, without
    // their table names.
    const bool tab_aperta = stato_archivi == 0;
    std::vector<VoceSpesa> voci;
    // The items are collected first and the tables looked up afterwards, so the lookups do not run
    // in the middle of the scan. Index 3 gives the order of the rows.
    scorri_archivio(h_spe, 3, rec_spe, [&](const VoceSpesa& v, const QString&) { voci.push_back(v); });
    for (const auto& v : voci) {
        RigaVoce r;
        r.categoria = v.categoria;
        r.descrizione = v.descrizione;
        QString tabella;
        if (tab_aperta) {
            // An item without a table looks for key "000"; when no record answers, the name stays
            // empty.
            const QString chiave = QString::number(v.tabella).rightJustified(3, '0');
            Tabella t;
            if (VmxGetEsatto(h_tab, 0, chiave, t) == 0) tabella = t.descrizione;
        }
        switch (v.tipo) {
        case VOCE_INDIVIDUALE:
            r.tabella = "(Spesa individuale) " + tabella;
            break;
        case VOCE_ACCREDITO:
            r.tabella = "(Accredito) " + tabella;
            break;
        // This kind shows its label alone, even when a table name was found.
        case VOCE_ACCREDITO_INDIVIDUALE:
            r.tabella = "(Accredito individuale)";
            break;
        default:
            r.tabella = tabella;
        }
        r.percentuale_proprietario = v.percentuale_proprietario;
        r.percentuale_inquilino = v.percentuale_inquilino;
        if (rec_condo.supercondominio != 0)
            r.ripartizione = v.ambito == AMBITO_SUPERCONDOMINIO ? "Supercondominio" : "Singolo edificio";
        righe.push_back(r);
    }
    chiudi_spe();
    if (tab_aperta) chiudi_tab();
    stato_archivi = 0;
    return righe;
}

// Sorts by the displayed text, prefixes such as "(Accredito) " included, so those kinds group
// together. The stable sort keeps rows with equal text in their previous order.
void ordina_per_tabella(std::vector<RigaVoce>& righe) {
    std::stable_sort(righe.begin(), righe.end(),
                     [](const RigaVoce& a, const RigaVoce& b) { return a.tabella < b.tabella; });
}

// Columns count from 1, as in the sheet; a number outside 1 to 6 gives an empty text.
QString testo_cella_voce(const RigaVoce& r, int colonna) {
    switch (colonna) {
    case 1:
        return r.categoria;
    case 2:
        return r.descrizione;
    case 3:
        return r.tabella;
    case 4:
        return formatta(r.percentuale_proprietario, "##0.00");
    case 5:
        return formatta(r.percentuale_inquilino, "##0.00");
    case 6:
        return r.ripartizione;
    }
    return QString();
}

std::vector<QStringList> righe_foglio_voci(const std::vector<RigaVoce>& righe) {
    std::vector<QStringList> foglio;
    foglio.push_back(
        {"Categoria", "Descrizione", "Tabella", "% Proprietario", "% Inquilino", "Ripartizione"});
    // The empty second row separates the headings from the data. It has no cells, so code that
    // reads this list must not index into it.
    foglio.push_back({});
    for (const auto& r : righe) {
        QStringList celle;
        for (int c = 1; c <= 6; ++c)
            celle << testo_cella_voce(r, c);
        foglio.push_back(celle);
    }
    return foglio;
}

void scrivi_foglio_voci(F1Book& b, const std::vector<RigaVoce>& righe) {
    const auto foglio = righe_foglio_voci(righe);
    for (int c = 1; c <= 6; ++c)
        b.imposta_testo(1, c, foglio[0][c - 1]);
    // Starts at index 2 to pass over the empty row. List index i goes to sheet row i + 1, so the
    // first item lands in row 3 and sheet row 2 stays blank.
    for (int c = 1; c <= 6; ++c)
        for (std::size_t i = 2; i < foglio.size(); ++i)
            b.imposta_testo(int(i) + 1, c, foglio[i][c - 1]);
    FontCella intestazione;
    intestazione.nome = "ARIAL";
    intestazione.dimensione = 10;
    intestazione.grassetto = true;
    intestazione.colore = QColor(Qt::black);
    b.imposta_font({1, 1, 1, 6}, intestazione);
    // One row past the last item: with 4 items the data fills rows 3 to 6 and this is 7. With no
    // items it is 3, so the ranges below still run forwards.
    const int dopo_ultima = int(righe.size()) + 3;
    b.imposta_allineamento({3, 4, dopo_ultima, 5}, ALLINEA_DESTRA, false, ALLINEA_MEZZO, 0);
    b.adatta_colonne({1, 1, dopo_ultima, 9});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

// ---------------------------------------------------------------- copy

std::vector<CondominioCopiabile> condomini_copiabili() {
    std::vector<CondominioCopiabile> v;
    // A buffer of our own: the working context keeps the current condominium's record.
    Condominio c;
    scorri_archivio(h_condo, 1, c, [&](const Condominio& r, const QString& chiave) {
        // Blank and released slots have no files to copy from; the current
        // condominium is left out by its code, as a name may repeat another's.
        if (r.attivo != 0 && chiave != codice_condominio) v.push_back({chiave, r.descrizione});
    });
    stato_archivi = 0;
    return v;
}

namespace {
// Reloads the current condominium into the shared rec_condo, so that the counter used by the copy
// comes from the file and not from memory.
void rileggi_condominio() {
    QString ci, cp;
    VmxGet(h_condo, 0, 1, codice_condominio, ci, cp, rec_condo);
    errore_archivi(5, 3, 1309);
}
} // namespace

// Copies the tables and items of another condominium into the current one, which must not have any
// tables yet. The source is validated, then both its files are read into memory, and only then
// does one action write items, tables and the table counter together. Past the opening of the
// sources, each path runs through the closing calls at the end and reloads rec_condo, so memory
// matches the file whether or not the copy succeeded.
EsitoCopia copia_tabelle_e_voci(const QString& origine) {
    // Only another condominium of the registry is a source (the window lists no other).
    Condominio sorgente;
    const bool registrato = origine.size() == 3 && origine != codice_condominio &&
                            VmxGetEsatto(h_condo, 0, origine, sorgente) == 0 && sorgente.attivo != 0 &&
                            !sorgente.descrizione.isEmpty();
    // A source that was not found is reported through the return value; its status must not reach
    // the checks that follow.
    stato_archivi = 0;
    if (!registrato) {
        beep();
        return EsitoCopia::OrigineNonApribile;
    }
    if (!elenco_tabelle_per_numero().empty()) {
        rileggi_condominio();
        return EsitoCopia::TabelleGiaRegistrate;
    }
    // An empty list proves that there are no tables only if the file was read without error.
    if (stato_archivi != 0) return EsitoCopia::Errore;

    // Both sources open, and read whole, before anything is written: a copy is all or nothing.
    vmx::Handle h_origine = 0;
    if (apri_archivio("spe", origine, QString(), h_origine, 2312) != 0) return EsitoCopia::OrigineNonApribile;
    if (apri_archivio("tab", origine, QString(), h_tab2, 1312) != 0) {
        // The first source is already open at this point and has to be closed before leaving.
        VmxClose(h_origine);
        return EsitoCopia::OrigineNonApribile;
    }
    std::vector<std::pair<QString, VoceSpesa>> voci;
    std::vector<std::pair<QString, Tabella>> tabelle;
    VoceSpesa v;
    Tabella t;
    const auto fine_voci = scorri_archivio(
        h_origine, 0, v, [&](const VoceSpesa& r, const QString& k) { voci.emplace_back(k, r); });
    const auto fine_tabelle = scorri_archivio(
        h_tab2, 0, t, [&](const Tabella& r, const QString& k) { tabelle.emplace_back(k, r); });
    // Both scans must have run to their natural end; a partial read would otherwise be copied as
    // if it were complete.
    const bool lette = fine_voci == vmx::VMX_NON_TROVATO && fine_tabelle == vmx::VMX_NON_TROVATO;
    if (!lette) {
        stato_archivi = fine_voci != vmx::VMX_NON_TROVATO ? fine_voci : fine_tabelle;
        errore_archivi(5, fine_voci != vmx::VMX_NON_TROVATO ? 11 : 6, 1312);
    }

    EsitoCopia esito = EsitoCopia::Errore;
    apri_spe();
    const bool spe_aperta = stato_archivi == 0;
    apri_tab();
    const bool tab_aperta = stato_archivi == 0;
    if (lette && spe_aperta && tab_aperta) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            for (const auto& [chiave, voce] : voci) {
                rec_spe_w = voce;
                // An item already present keeps its own record.
                if (VmxPut(h_spe, chiave, rec_spe_w, 1) == vmx::VMX_CHIAVE_ESISTENTE) stato_archivi = 0;
                errore_archivi(4, 11, 1313);
            }
            int massimo = 0;
            for (const auto& [chiave, tabella] : tabelle) {
                rec_tab_w = tabella;
                // Written as new records: the table file was found empty above, so a key that
                // already exists is reported as an error here, unlike for the items.
                VmxPut(h_tab, chiave, rec_tab_w, 1);
                errore_archivi(4, 6, 1314);
                massimo = std::max(massimo, chiave.toInt());
            }
            // Read again inside the action, so that the counter is raised from its latest value
            // and the other fields are written back as the file holds them.
            rileggi_condominio();
            copia_rec_condo();
            // Numbers already issued must not come back with stale unit values and weights.
            rec_condo_w.ultima_tabella = std::int16_t(std::max<int>(rec_condo.ultima_tabella, massimo + 1));
            VmxPut(h_condo, codice_condominio, rec_condo_w, 2);
            errore_archivi(4, 3, 774);
            if (azione.concludi()) esito = EsitoCopia::Copiata;
        }
    }
    // Each file is closed only if its own opening succeeded, since one may have failed while the
    // other did not.
    if (spe_aperta) chiudi_spe();
    if (tab_aperta) chiudi_tab();
    VmxClose(h_tab2);
    VmxClose(h_origine);
    rileggi_condominio();
    return esito;
}
