#include "registro_condomini.h"

#include <QFile>

#include "azione.h"
#include "contatori.h"
#include "gestioni.h"
#include "utente.h"

namespace {

QString chiave_slot(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
}

// Files of a condominium and of its management years, in the order they are created.
struct FileDaCreare {
    QString base;
    bool di_gestione;
    std::int16_t (*crea)(const QString&);
    std::int16_t archivio;
    std::int16_t posizione;
};

const std::vector<FileDaCreare>& file_nuovo_condominio() {
    static const std::vector<FileDaCreare> f = {
        {"ges", true, &crea_archivio<Gestione>, 5, 663},
        {"ted", false, &crea_archivio<RipartizioneEdificio>, 9, 666},
        {"edi", true, &crea_archivio<Unita>, 8, 667},
        {"tab", false, &crea_archivio<Tabella>, 6, 668},
        {"spe", false, &crea_archivio<VoceSpesa>, 11, 669},
        {"pp", true, &crea_archivio<Persona>, 7, 670},
        {"ff", true, &crea_archivio<Fornitore>, 10, 671},
        {"bp", true, &crea_archivio<RigaPreventivo>, 12, 672},
        {"bs", true, &crea_archivio<BilancioStraordinario>, 13, 673},
        {"mc", true, &crea_archivio<Movimento>, 27, 674},
        {"sd", true, &crea_archivio<Scadenza>, 14, 675},
        {"sf", true, &crea_archivio<ScadenzaFornitore>, 26, 676},
        {"mra", false, &crea_archivio<Ritenuta>, 28, 677},
        {"cc", true, &crea_archivio<ContoCorrente>, 15, 678},
        {"mcc", true, &crea_archivio<MovimentoConto>, 16, 679},
        {"cas", true, &crea_archivio<Cassa>, 17, 680},
        {"mca", true, &crea_archivio<MovimentoCassa>, 18, 682},
        {"fon", true, &crea_archivio<Fondo>, 19, 683},
        {"mfo", true, &crea_archivio<MovimentoFondo>, 20, 684},
        {"pr", true, &crea_archivio<Progressivo>, 4, 706},
    };
    return f;
}

bool file_presenti(const QString& codice) {
    return QFile::exists(cartella_dati + codice + ".ISD") || QFile::exists(cartella_dati + codice + "01.ISD");
}

// Reads every slot in key order and gives the first that `libero` accepts.
template <class F> QString primo_slot(F libero) {
    for (int n = 1; n <= 999; ++n) {
        Condominio r;
        if (!leggi_condominio(chiave_slot(n), r)) continue;
        if (libero(r) && !file_presenti(chiave_slot(n))) return chiave_slot(n);
    }
    return {};
}

bool slot_libero(const Condominio& r) {
    return r.usato == 0 || r.attivo == 0;
}

// Creates the files and writes the records of a new condominium inside the
// running action; the registry slot comes last.
bool scrivi_nuovo_condominio(const QString& codice, const Condominio& rec, const Gestione& ges) {
    for (const auto& f : file_nuovo_condominio()) {
        const QString nome = nome_file(codice, f.di_gestione ? "01" : QString(), f.base);
        f.crea(nome);
        errore_archivi(1, f.archivio, f.posizione);
        if (stato_archivi) return false;
        if (f.base == "ges") {
            vmx::Handle h = 0;
            VmxOpen(nome, 0, 3, h, password_archivi);
            errore_archivi(2, 5, 1310);
            if (stato_archivi) return false;
            VmxPut(h, "1", ges, 0);
            errore_archivi(4, 5, 780);
            VmxClose(h);
            if (stato_archivi) return false;
        } else if (f.base == "cas") {
            vmx::Handle h = 0;
            VmxOpen(nome, 0, 3, h, password_archivi);
            if (stato_archivi == 0) VmxPut(h, "1", Cassa{}, 0);
            errore_archivi(4, 17, 681);
            VmxClose(h);
            if (stato_archivi) return false;
        } else if (f.base == "pr") {
            vmx::Handle h = 0;
            VmxOpen(nome, 0, 3, h, password_archivi);
            errore_archivi(2, 4, 707);
            if (stato_archivi) return false;
            const bool scritti = scrivi_progressivi_nuovo_condominio(h);
            VmxClose(h);
            errore_archivi(3, 4, 769);
            if (!scritti || stato_archivi) return false;
        }
    }
    VmxPut(h_condo, codice, rec, 0);
    errore_archivi(4, 3, 772);
    return stato_archivi == 0;
}

} // namespace

std::vector<VoceCondominio> elenca_condomini() {
    std::vector<VoceCondominio> v;
    QString ik, pk;
    Condominio r;
    while (VmxGet(h_condo, 1, 2, QString(), ik, pk, r) == vmx::VMX_OK) {
        if (!r.descrizione.isEmpty()) v.push_back({pk, r.descrizione});
    }
    return v;
}

bool leggi_condominio(const QString& codice, Condominio& rec) {
    if (codice.size() != 3) return false;
    return VmxGetEsatto(h_condo, 0, codice, rec) == vmx::VMX_OK;
}

bool descrizione_registrata(const QString& descrizione, const QString& escluso) {
    const QString cercata = descrizione.trimmed();
    if (cercata.isEmpty()) return false;
    for (const auto& c : elenca_condomini())
        if (c.codice != escluso && c.descrizione.trimmed().compare(cercata, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString trova_slot_libero() {
    QString s = primo_slot([](const Condominio& r) { return r.usato == 0; });
    if (s.isEmpty()) s = primo_slot([](const Condominio& r) { return r.attivo == 0; });
    return s;
}

void imposta_edifici_semplice(Condominio& rec, int unita) {
    rec.supercondominio = 0;
    rec.numero_edifici = 1;
    for (std::size_t i = 0; i < rec.nomi_edifici.size(); ++i) {
        rec.nomi_edifici[i].clear();
        rec.unita_per_edificio[i] = 0;
    }
    rec.nomi_edifici[1] = "Edificio unico";
    rec.unita_per_edificio[1] = std::int16_t(unita);
}

void imposta_edifici_super(Condominio& rec, const std::vector<std::pair<QString, int>>& edifici) {
    rec.supercondominio = 1;
    rec.numero_edifici = std::int16_t(edifici.size());
    for (std::size_t i = 0; i < rec.nomi_edifici.size(); ++i) {
        rec.nomi_edifici[i].clear();
        rec.unita_per_edificio[i] = 0;
    }
    for (std::size_t i = 0; i < edifici.size() && i + 1 < rec.nomi_edifici.size(); ++i) {
        rec.nomi_edifici[i + 1] = edifici[i].first;
        rec.unita_per_edificio[i + 1] = std::int16_t(edifici[i].second);
    }
}

namespace {
// The buildings as stored: a simple condominium always has the one building
// "Edificio unico"; a supercondominium its rows and nothing beyond them.
void normalizza_edifici(const Condominio& dati, Condominio& rec) {
    if (dati.supercondominio == 0) {
        imposta_edifici_semplice(rec, dati.unita_per_edificio[1]);
        return;
    }
    std::vector<std::pair<QString, int>> edifici;
    for (int i = 1; i <= dati.numero_edifici; ++i)
        edifici.emplace_back(dati.nomi_edifici[std::size_t(i)], dati.unita_per_edificio[std::size_t(i)]);
    imposta_edifici_super(rec, edifici);
}
} // namespace

std::optional<CampoCondominio> verifica_condominio(const Condominio& dati) {
    auto rifiuta = [](CampoCondominio campo, bool suono, const QString& testo) {
        if (suono) beep();
        messaggio(testo, 48, QString());
        return std::optional<CampoCondominio>(campo);
    };
    if (dati.descrizione.trimmed().isEmpty())
        return rifiuta(CampoCondominio::Descrizione, true, "Non è stata inserita la descrizione");
    if (dati.supercondominio == 0) {
        const int unita = dati.unita_per_edificio[1];
        if (unita < 1 || unita > 999)
            return rifiuta(CampoCondominio::Numero, false,
                           "Non è stato inserito il numero delle unità immobiliari");
        return std::nullopt;
    }
    const int n = dati.numero_edifici;
    if (n < 1 || n > 99)
        return rifiuta(CampoCondominio::Numero, false, "Non è stato inserito il numero degli edifici");
    if (n == 1)
        return rifiuta(CampoCondominio::Generalita, false,
                       "Un supercondominio con un solo edificio deve essere considerato come un condominio "
                       "semplice ");
    // Each test runs over every row before the next one starts.
    for (int i = 1; i <= n; ++i)
        if (dati.nomi_edifici[std::size_t(i)].trimmed().isEmpty())
            return rifiuta(CampoCondominio::Edifici, true,
                           "Non è stata inserita la descrizione di tutti gli edifici ");
    for (int i = 1; i <= n; ++i)
        if (dati.nomi_edifici[std::size_t(i)].size() > 15)
            return rifiuta(CampoCondominio::Edifici, true,
                           "La descrizione degli edifici deve essere di massimo 15 caratteri ");
    for (int i = 1; i <= n; ++i) {
        const int unita = dati.unita_per_edificio[std::size_t(i)];
        if (unita < 1 || unita > 999)
            return rifiuta(CampoCondominio::Edifici, true,
                           "Non è stato inserito il numero delle unità immobiliari di tutti gli edifici ");
    }
    return std::nullopt;
}

EsitoCreazione crea_condominio(const Condominio& dati, const Gestione& gestione, QString* codice) {
    if (verifica_condominio(dati)) return EsitoCreazione::Rifiutato;
    Condominio rec = dati;
    normalizza_edifici(dati, rec);
    rec.descrizione = rec.descrizione.trimmed();
    rec.usato = 1;
    rec.attivo = 1;
    rec.ultima_tabella = 0;
    rec.password.clear();
    Gestione ges = gestione;
    ges.rate_manuali = 0;
    ges.percentuali_rate.fill(0);
    ges.euro = 1.0;
    ges.saldo_precedente = ges.arrotondamento = ges.preventivo_definitivo = ges.consolidata = 0;
    if (verifica_gestione(ges, true)) return EsitoCreazione::Rifiutato;

    utente().clessidra(true);
    struct Pointer {
        ~Pointer() { utente().clessidra(false); }
    } pointer;

    // A slot taken by another workstation between the search and the action
    // sends the search round again.
    for (int tentativo = 0; tentativo < 5; ++tentativo) {
        const QString slot = trova_slot_libero();
        if (slot.isEmpty()) {
            messaggio("Non si possono aprire più condomini. Cancellare quelli inutilizzati e ripetere "
                      "l'operazione.",
                      48, QString());
            return EsitoCreazione::RegistroPieno;
        }
        // Files are created inside the action, so their databases are attached before it.
        const QString db_condominio = nome_file(slot, QString(), "ted");
        const QString db_gestione = nome_file(slot, "01", "ges");
        stato_archivi = vmx::VmxPreparaDatabase(db_condominio.toStdString());
        errore_archivi(1, 9, 666);
        if (stato_archivi) return EsitoCreazione::Fallito;
        stato_archivi = vmx::VmxPreparaDatabase(db_gestione.toStdString());
        errore_archivi(1, 5, 663);
        if (stato_archivi) {
            vmx::VmxRilasciaDatabase(db_condominio.toStdString());
            return EsitoCreazione::Fallito;
        }
        enum { Fatto, Duplicato, Occupato, Errore } esito = Errore;
        {
            AzioneAtomica azione;
            if (azione.iniziata()) {
                if (descrizione_registrata(rec.descrizione)) {
                    esito = Duplicato;
                } else {
                    Condominio attuale;
                    if (!leggi_condominio(slot, attuale) || !slot_libero(attuale))
                        esito = Occupato;
                    else if (scrivi_nuovo_condominio(slot, rec, ges) && azione.concludi())
                        esito = Fatto;
                }
            }
        }
        // Released after the action: a rolled-back creation leaves no empty database behind.
        vmx::VmxRilasciaDatabase(db_gestione.toStdString());
        vmx::VmxRilasciaDatabase(db_condominio.toStdString());
        switch (esito) {
        case Fatto:
            if (codice) *codice = slot;
            return EsitoCreazione::Creato;
        case Duplicato:
            beep();
            messaggio("Descrizione già registrata", 16, "Errore");
            return EsitoCreazione::DescrizioneRegistrata;
        case Occupato:
            continue;
        case Errore:
            return EsitoCreazione::Fallito;
        }
    }
    return EsitoCreazione::Fallito;
}

EsitoSalvataggio salva_condominio(const Condominio& dati) {
    if (verifica_condominio(dati)) return EsitoSalvataggio::Rifiutato;
    // Two condominiums under one name could no longer be told apart.
    if (descrizione_registrata(dati.descrizione, codice_condominio)) {
        beep();
        messaggio("Descrizione già registrata", 48, "Errore");
        return EsitoSalvataggio::Rifiutato;
    }
    Condominio edifici;
    normalizza_edifici(dati, edifici);
    copia_rec_condo();
    rec_condo_w.descrizione = dati.descrizione.trimmed();
    rec_condo_w.indirizzo = dati.indirizzo;
    rec_condo_w.citta = dati.citta;
    rec_condo_w.provincia = dati.provincia;
    rec_condo_w.cap = dati.cap;
    rec_condo_w.codice_fiscale = dati.codice_fiscale;
    rec_condo_w.supercondominio = edifici.supercondominio;
    rec_condo_w.numero_edifici = edifici.numero_edifici;
    for (std::size_t i = 1; i < rec_condo_w.nomi_edifici.size(); ++i) {
        rec_condo_w.nomi_edifici[i] = edifici.nomi_edifici[i];
        rec_condo_w.unita_per_edificio[i] = edifici.unita_per_edificio[i];
    }
    rec_condo_w.usato = 1;
    rec_condo_w.attivo = 1;
    VmxPut(h_condo, codice_condominio, rec_condo_w, 2);
    errore_archivi(4, 3, 772);
    const bool scritto = stato_archivi == 0;
    Condominio letto;
    if (leggi_condominio(codice_condominio, letto)) rec_condo = letto;
    return scritto ? EsitoSalvataggio::Salvato : EsitoSalvataggio::NonScritto;
}

QString testo_stato(const QString& descrizione_gestione) {
    return rec_condo.descrizione + " - " + descrizione_gestione;
}
