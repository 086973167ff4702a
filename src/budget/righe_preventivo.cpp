/*
 * Reads, checks and registers the lines of the ordinary budget. Lines are stored under consecutive
 * numbers from 0, and readers stop at the first number missing, so registra_preventivo replaces
 * the whole set in one action. A stored line names its item; category, table and allocation are
 * looked up again when the lines are loaded. The checks return a RifiutoLinea with the text and
 * the field concerned, shared by the entry of one line and the registration of the list. The
 * functions work through shared handles and record buffers, and most open and close the archives
 * they need.
 */
#include "righe_preventivo.h"

#include "azione.h"
#include "controlli_ingresso.h"
#include "formato.h"
#include "lettura.h"
#include "utente.h"

namespace righe_preventivo_cpp {
template <class R> bool leggi_chiave(vmx::Handle h, const QString& chiave, R& rec) {
    // Any status other than VMX_OK gives false, so callers of this function see a missing record
    // and a failed read alike.
    return VmxGetEsatto(h, 0, chiave, rec) == vmx::VMX_OK;
}

QString codice_gestione_precedente() {
    // Keeps the two digits of a management code: "05" gives "04", and "10" gives "09".
    return QStringLiteral("%1").arg(codice_gestione.toInt() - 1, 2, 10, QChar('0'));
}
} // namespace righe_preventivo_cpp

using namespace righe_preventivo_cpp;

QString chiave_riga_preventivo(int i) {
    // The zeros make the order of the texts the order of the numbers: 2 gives "00002", before
    // "00010".
    return QStringLiteral("%1").arg(i, 5, 10, QChar('0'));
}

std::vector<RigaPreventivo> leggi_righe_preventivo(vmx::Handle h, int massimo) {
    std::vector<RigaPreventivo> righe;
    RigaPreventivo r;
    // A negative massimo means no limit. A gap in the numbering would hide the lines behind it, so
    // whoever writes them must number them without gaps.
    for (int i = 0; massimo < 0 || i < massimo; ++i) {
        if (!leggi_chiave(h, chiave_riga_preventivo(i), r)) break;
        righe.push_back(r);
    }
    return righe;
}

bool apri_tutti(std::initializer_list<void (*)()> aperture) {
    bool aperti = true;
    for (auto apri : aperture) {
        // Every opener is called even after a failure, so the caller can close the same list on
        // every path. The status is tested after each one because the next opening may replace it.
        apri();
        aperti = aperti && stato_archivi == 0;
    }
    return aperti;
}

bool leggi_gestione(Gestione& g, std::int16_t posizione) {
    apri_ges();
    if (stato_archivi != 0) return false;
    const bool letta = leggi_chiave(h_ges, QStringLiteral("1"), rec_ges);
    errore_archivi(5, 5, posizione);
    chiudi_ges();
    // On failure g is left as the caller passed it. The shared rec_ges is used for the read in
    // either case, so its earlier content must not be relied on after this call.
    if (letta) g = rec_ges;
    return letta;
}

bool preventivo_registrato() {
    apri_bp();
    if (stato_archivi != 0) return false;
    // Lines are numbered from 0, so the first one is enough to tell that a budget exists.
    const bool c = leggi_chiave(h_bp, chiave_riga_preventivo(0), rec_bp);
    chiudi_bp();
    return c;
}

QStringList voci_ordinarie() {
    QStringList voci;
    apri_spe();
    if (stato_archivi != 0) return voci;
    scorri_archivio(h_spe, 1, rec_spe, [&](const VoceSpesa& v, const QString&) {
        if (v.tipo == VOCE_ORDINARIA) voci << v.descrizione;
    });
    chiudi_spe();
    // The scan ends with a not-found status, which is its normal end; it is cleared so that a
    // later check does not take it for an error.
    stato_archivi = 0;
    return voci;
}

QString testo_ambito(std::int16_t ambito) {
    if (ambito == AMBITO_EDIFICIO) return QStringLiteral("Singolo edificio");
    if (ambito == AMBITO_SUPERCONDOMINIO) return QStringLiteral("Supercondominio ");
    return QString();
}

namespace righe_preventivo_cpp {
// With "spe" and "tab" open.
DatiVoceLinea dati_voce_aperti(const QString& voce) {
    // A missing item returns at once with trovata false, and tabella_trovata then says nothing
    // about the table. Callers must test trovata first, or they would blame the table for a
    // missing item.
    DatiVoceLinea d;
    d.trovata = leggi_chiave(h_spe, voce, rec_spe);
    if (!d.trovata) return d;
    d.voce = rec_spe;
    d.ripartizione = testo_ambito(d.voce.ambito);
    // Table keys have three digits: table 7 is looked up as "007".
    const QString chiave_tabella = QStringLiteral("%1").arg(d.voce.tabella, 3, 10, QChar('0'));
    d.tabella_trovata = leggi_chiave(h_tab, chiave_tabella, rec_tab);
    if (d.tabella_trovata) d.tabella = rec_tab.descrizione;
    return d;
}

QString nome_edificio(const QString& codice) {
    const int b = codice.toInt();
    // toInt gives 0 for a text that is no number, so such a code ends here too. The range keeps
    // the index within the names, which are numbered from 1.
    if (codice.isEmpty() || b < 1 || b > 99) return QString();
    return rec_condo.nomi_edifici[std::size_t(b)];
}
} // namespace righe_preventivo_cpp

DatiVoceLinea dati_voce_linea(const QString& voce) {
    apri_spe();
    apri_tab();
    DatiVoceLinea d = dati_voce_aperti(voce);
    chiudi_tab();
    chiudi_spe();
    return d;
}

std::vector<LineaPreventivo> linee_da_righe(const std::vector<RigaPreventivo>& righe, bool in_euro) {
    std::vector<LineaPreventivo> linee;
    apri_spe();
    apri_tab();
    for (const RigaPreventivo& r : righe) {
        LineaPreventivo l;
        l.descrizione = r.descrizione;
        l.voce = r.voce;
        l.edificio = r.edificio;
        l.importo = Valuta::da_double(r.importo);
        if (in_euro) lire_in_euro(l.importo);
        const DatiVoceLinea d = dati_voce_aperti(r.voce);
        // A line whose item is gone is reported but still listed, with its own texts and amount
        // and no category or table, so the result has as many lines as righe and in the same
        // order.
        if (!d.trovata) {
            beep();
            messaggio("La spesa " + r.voce + " non risulta più registrata", 48, "Errore");
        } else {
            l.categoria = d.voce.categoria;
            if (!d.tabella_trovata) {
                beep();
                messaggio("Una tabella non risulta più registrata", 48, "Errore");
            }
            l.tabella = d.tabella;
            l.ripartizione = d.ripartizione;
        }
        l.nome_edificio = nome_edificio(r.edificio);
        linee.push_back(l);
    }
    chiudi_tab();
    chiudi_spe();
    stato_archivi = 0;
    return linee;
}

std::vector<LineaPreventivo> carica_preventivo() {
    apri_bp();
    // An archive that does not open gives an empty list, the same result as a budget with no
    // lines.
    if (stato_archivi != 0) return {};
    const std::vector<RigaPreventivo> righe = leggi_righe_preventivo(h_bp);
    chiudi_bp();
    return linee_da_righe(righe, false);
}

std::optional<std::vector<LineaPreventivo>> richiama_preventivo() {
    if (messaggio("Caricare il bilancio preventivo della precedente gestione?", 292, "Attenzione") != 6)
        return std::nullopt;
    const QString precedente = codice_gestione_precedente();
    // The previous year is read through handles of its own, so h_bp and h_ges are left alone.
    // Items and tables are then looked up by linee_da_righe in the same way as for the current
    // lines.
    vmx::Handle h = 0;
    if (apri_archivio("bp", codice_condominio, precedente, h) != 0) {
        beep();
        messaggio("Il bilancio preventivo della precedente gestione non esiste", 64, QString());
        return std::nullopt;
    }
    // Lire become euro only from a lire year into a euro year; a year whose
    // management record cannot be read is taken in the current currency.
    bool converti = false;
    vmx::Handle hg = 0;
    if (apri_archivio("ges", codice_condominio, precedente, hg) == 0) {
        Gestione g;
        if (leggi_chiave(hg, QStringLiteral("1"), g))
            converti = flag_euro == VALUTA_EURO && g.euro == VALUTA_LIRE;
        VmxClose(hg);
    }
    const std::vector<RigaPreventivo> righe = leggi_righe_preventivo(h);
    VmxClose(h);
    stato_archivi = 0;
    return linee_da_righe(righe, converti);
}

std::optional<RifiutoLinea> verifica_linea(const NuovaLinea& n, int righe) {
    // righe counts the lines already present, without the new one, so the limit is refused as soon
    // as it is reached; verifica_linee counts the complete list and refuses only above it.
    if (righe >= MASSIMO_RIGHE_PREVENTIVO) return troppe_righe(MASSIMO_RIGHE_PREVENTIVO);
    if (n.descrizione.trimmed().isEmpty())
        return RifiutoLinea{"Non è stata inserita la descrizione", CampoLinea::Descrizione};
    if (!testo_ammesso(n.descrizione)) return RifiutoLinea{TESTO_NON_VALIDO, CampoLinea::Descrizione, true};
    // The item must exist and be an ordinary one. A text that matches no item, or an item of
    // another kind, gets the same refusal as an empty field.
    bool voce_ordinaria = false;
    if (!n.voce.isEmpty()) {
        const DatiVoceLinea d = dati_voce_linea(n.voce);
        voce_ordinaria = d.trovata && d.voce.tipo == VOCE_ORDINARIA;
    }
    if (!voce_ordinaria) return RifiutoLinea{"Non è stata inserita la voce di spesa", CampoLinea::Voce};
    if (n.importo == Valuta()) return RifiutoLinea{"Non è stato inserito l'importo", CampoLinea::Importo};
    if (n.edificio_richiesto && n.edificio.isEmpty())
        return RifiutoLinea{"Non è stato inserito l'edificio", CampoLinea::Edificio};
    return verifica_importo_linea(n);
}

std::optional<RifiutoLinea> verifica_importo_linea(const NuovaLinea& n) {
    // Shared by verifica_linea and verifica_linee, so a typed line and a recalled one meet the
    // same limits. n.totale must be the sum of the other lines without this one, because the
    // amount is added to it here.
    if (!importo_ammesso(n.importo.in_double()))
        return RifiutoLinea{IMPORTO_NON_VALIDO, CampoLinea::Importo, true};
    // The total is allocated and turned into instalments: it must stay an amount a record keeps.
    if (!(n.totale + n.importo).registrabile())
        return RifiutoLinea{"Il totale degli importi supera il limite ammesso", CampoLinea::Importo, true};
    if (!n.edificio.isEmpty() && !edificio_registrato(n.edificio))
        return RifiutoLinea{"L'edificio non risulta registrato", CampoLinea::Edificio, true};
    return std::nullopt;
}

RifiutoLinea troppe_righe(int massimo) {
    return RifiutoLinea{QStringLiteral("Non si possono registrare più di %1 voci").arg(massimo),
                        CampoLinea::Nessuno, true};
}

void mostra_rifiuto_linea(const RifiutoLinea& r) {
    if (r.beep) beep();
    messaggio(r.testo, 48, "Errore");
}

bool verifica_linee(const std::vector<LineaPreventivo>& linee, int massimo) {
    std::optional<RifiutoLinea> r;
    if (int(linee.size()) > massimo) r = troppe_righe(massimo);
    Valuta totale;
    // Stops at the first refusal, so one message is shown. The total grows after each check: with
    // 100 and 50, the second line is checked with totale 100, for a sum of 150.
    for (std::size_t i = 0; i < linee.size() && !r; ++i) {
        NuovaLinea n;
        n.importo = linee[i].importo;
        n.edificio = linee[i].edificio;
        n.totale = totale;
        r = testo_ammesso(linee[i].descrizione)
                ? verifica_importo_linea(n)
                : RifiutoLinea{TESTO_NON_VALIDO, CampoLinea::Descrizione, true};
        totale += n.importo;
    }
    if (r) mostra_rifiuto_linea(*r);
    return !r;
}

LineaPreventivo componi_linea(const NuovaLinea& n) {
    LineaPreventivo l;
    // Does not check the line: verifica_linea is expected to have accepted it. If the item is not
    // found, category, table and allocation stay at their defaults and no message is shown.
    const DatiVoceLinea d = dati_voce_linea(n.voce);
    l.categoria = d.voce.categoria;
    l.voce = n.voce;
    l.descrizione = n.descrizione;
    l.importo = n.importo;
    if (d.trovata && !d.tabella_trovata) {
        beep();
        messaggio("La tabella corrispondente non risulta più registrata", 48, "Errore");
    }
    l.tabella = d.tabella;
    l.ripartizione = d.ripartizione;
    // Cut to 30 characters before trimming, so blanks left at the cut go too.
    l.nome_edificio = n.nome_edificio.left(30).trimmed();
    l.edificio = n.edificio;
    return l;
}

Valuta totale_preventivo(const std::vector<LineaPreventivo>& linee) {
    Valuta t;
    for (const auto& l : linee)
        t += l.importo;
    return t;
}

QString testo_importo_preventivo(Valuta importo) {
    return formatta(importo,
                    flag_euro == VALUTA_EURO ? QStringLiteral("###,##0.00") : QStringLiteral("###,###,##0"));
}

void messaggio_preventivo_definitivo(int stile, const QString& titolo) {
    beep();
    messaggio("Il bilancio preventivo è stato generato in maniera definitiva e non può essere modificato",
              stile, titolo);
}

EsitoRegistrazionePreventivo registra_preventivo(const std::vector<LineaPreventivo>& linee) {
    // An empty list is turned away before anything is opened, so it cannot wipe out a registered
    // budget.
    if (linee.empty()) return EsitoRegistrazionePreventivo::Vuoto;
    if (!verifica_linee(linee, MASSIMO_RIGHE_PREVENTIVO)) return EsitoRegistrazionePreventivo::Rifiutato;
    Gestione g;
    if (!leggi_gestione(g, 2120)) return EsitoRegistrazionePreventivo::Errore;
    // Checked before the lines are touched: after a definitive generation the stored lines must
    // stay those the instalments were made from.
    if (g.preventivo_definitivo == 1) {
        messaggio_preventivo_definitivo(48, "Errore");
        return EsitoRegistrazionePreventivo::Definitivo;
    }
    apri_bp();
    if (stato_archivi != 0) return EsitoRegistrazionePreventivo::Errore;
    bool ok = false;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // The old lines go up to the first key that is not there.
            for (int i = 0; i <= 30000; ++i) {
                VmxDelete(h_bp, chiave_riga_preventivo(i));
                // The expected end of the old lines, so it is not passed to errore_archivi; other
                // failures are reported and make the action fail.
                if (stato_archivi == vmx::VMX_NON_TROVATO) break;
                if (stato_archivi != 0) {
                    errore_archivi(6, 12, 2123);
                    break;
                }
            }
            // Numbers the lines from 0 without gaps, as leggi_righe_preventivo needs, and stops as
            // soon as a write has failed. The deletions above belong to the same action, so the
            // old budget is not lost when the new one cannot be written whole.
            for (int i = 0; i < int(linee.size()) && !vmx::VmxAzioneFallita(); ++i) {
                const LineaPreventivo& l = linee[std::size_t(i)];
                // Starts from an empty record, so no field of the previous line carries over.
                rec_bp_w = RigaPreventivo{};
                rec_bp_w.descrizione = l.descrizione;
                rec_bp_w.voce = l.voce;
                rec_bp_w.importo = l.importo.in_double();
                rec_bp_w.edificio = l.edificio;
                VmxPut(h_bp, chiave_riga_preventivo(i), rec_bp_w, 0);
                errore_archivi(4, 12, 2124);
            }
            ok = azione.concludi();
        }
    }
    chiudi_bp();
    return ok ? EsitoRegistrazionePreventivo::Registrato : EsitoRegistrazionePreventivo::Errore;
}
