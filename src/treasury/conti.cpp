#include "conti.h"

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "date.h"

namespace {
constexpr int larghezza_nome_conto = 30;

// The ten fields the account windows show, and the carried balance.
void copia_campi_conto(const ContoCorrente& da, ContoCorrente& a) {
    a.descrizione = da.descrizione.trimmed();
    a.indirizzo = da.indirizzo;
    a.citta = da.citta;
    a.numero_conto = da.numero_conto;
    a.abi = da.abi;
    a.cab = da.cab;
    a.telefono = da.telefono;
    a.telefono2 = da.telefono2;
    a.fax = da.fax;
    a.note = da.note;
    a.saldo_precedente = importo_in_valuta(da.saldo_precedente);
}

// Whether the open "cc" holds an account of exactly this name whose code is not `escluso`.
bool nome_preso(const QString& nome, const QString& escluso) {
    const QString cercato = nome.left(larghezza_nome_conto);
    QString ci, cp;
    ContoCorrente c;
    for (auto st = VmxGetEsatto(h_cc, 1, cercato, ci, cp, c); st == vmx::VMX_OK && ci == cercato;
         st = VmxGet(h_cc, 1, 2, QString(), ci, cp, c))
        if (cp != escluso) return true;
    return false;
}
} // namespace

bool nome_conto_registrato(const QString& nome, const QString& escluso) {
    const QString n = nome.trimmed();
    if (n.isEmpty()) return false;
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    return cc.ok() && nome_preso(n, escluso);
}

EsitoTesoreria registra_conto(const ContoCorrente& dati, QString* codice) {
    const QString nome = dati.descrizione.trimmed();
    if (nome.isEmpty()) return EsitoTesoreria::NomeVuoto;
    if (!verifica_testi(dati, {"note"})) return EsitoTesoreria::TestoNonValido;
    if (!verifica_importo(dati.saldo_precedente)) return EsitoTesoreria::ImportoNonValido;
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    if (!cc.ok()) return EsitoTesoreria::Fallito;
    rec_cc_w = ContoCorrente{};
    copia_campi_conto(dati, rec_cc_w);
    rec_cc_w.saldo = 0;
    bool gia = false;
    QString chiave;
    {
        AzioneAtomica azione;
        if (!azione.iniziata()) return EsitoTesoreria::Fallito;
        chiave = registra_con_conto(h_cc, rec_cc_w, {1150, 1151, 1152}, &nome, &gia);
        if (gia) return EsitoTesoreria::GiaRegistrato;
        if (chiave.isEmpty() || !azione.concludi()) return EsitoTesoreria::Fallito;
    }
    if (codice) *codice = chiave;
    return EsitoTesoreria::Fatto;
}

EsitoTesoreria varia_conto(const QString& codice, const ContoCorrente& dati) {
    const QString nome = dati.descrizione.trimmed();
    if (codice.isEmpty() || nome.isEmpty()) return EsitoTesoreria::NomeVuoto;
    if (!verifica_testi(dati, {"note"})) return EsitoTesoreria::TestoNonValido;
    if (!verifica_importo(dati.saldo_precedente)) return EsitoTesoreria::ImportoNonValido;
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    if (!cc.ok()) return EsitoTesoreria::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoTesoreria::Fallito;
    // Read again inside the action: the running balance carried over is the one
    // that postings of other workstations have left.
    if (VmxGetEsatto(h_cc, 0, codice, rec_cc) != vmx::VMX_OK) {
        if (stato_archivi == vmx::VMX_NON_TROVATO) return EsitoTesoreria::NonTrovato;
        errore_archivi(5, 15, 1153);
        return EsitoTesoreria::Fallito;
    }
    // A name changed only in case stays the account's own.
    if (nome.compare(rec_cc.descrizione.trimmed(), Qt::CaseInsensitive) != 0 && nome_preso(nome, codice))
        return EsitoTesoreria::GiaRegistrato;
    // The balance shown adds the carried one to the running one.
    if (!saldi_in_scala(Valuta::da_double(rec_cc.saldo), Valuta::da_double(dati.saldo_precedente),
                        nome_saldo_conto(rec_cc)))
        return EsitoTesoreria::Fallito;
    copia_rec_cc();
    copia_campi_conto(dati, rec_cc_w);
    VmxPut(h_cc, codice, rec_cc_w, 2);
    errore_archivi(4, 15, 1153);
    return azione.concludi() ? EsitoTesoreria::Fatto : EsitoTesoreria::Fallito;
}

namespace {
// Whether index 1 of the open "mcc" holds a movement of the account.
bool movimento_di(const QString& codice) {
    MovimentoConto m;
    return VmxGetEsatto(h_mcc, 1, codice, m) == vmx::VMX_OK;
}
} // namespace

bool conto_movimentato(const QString& codice) {
    ArchivioAperto mcc(h_mcc, apri_mcc, chiudi_mcc);
    // A file that cannot be read cannot show that the account is free.
    return !mcc.ok() || movimento_di(codice);
}

EsitoTesoreria annulla_conto(const QString& codice) {
    if (codice.isEmpty()) return EsitoTesoreria::NomeVuoto;
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    ArchivioAperto mcc(h_mcc, apri_mcc, chiudi_mcc);
    if (!cc.ok() || !mcc.ok()) return EsitoTesoreria::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoTesoreria::Fallito;
    // Checked under the action's lock: a movement registered meanwhile elsewhere keeps the account.
    if (movimento_di(codice)) return EsitoTesoreria::Movimentato;
    ContoCorrente c;
    if (VmxGetEsatto(h_cc, 0, codice, c) != vmx::VMX_OK)
        return stato_archivi == vmx::VMX_NON_TROVATO ? EsitoTesoreria::NonTrovato : EsitoTesoreria::Fallito;
    VmxDelete(h_cc, codice);
    errore_archivi(6, 15, 1154);
    return azione.concludi() ? EsitoTesoreria::Fatto : EsitoTesoreria::Fallito;
}

EsitoTesoreria controlla_movimento(const DatiMovimento& m) {
    // Only a description never typed is missing: one of blanks is taken as typed.
    if (m.descrizione.isEmpty()) return EsitoTesoreria::DescrizioneVuota;
    if (!verifica_testo(m.descrizione)) return EsitoTesoreria::TestoNonValido;
    if (!verifica_importo(m.dare) || !verifica_importo(m.avere)) return EsitoTesoreria::ImportoNonValido;
    // The amounts as the currency takes them: 1e-300 is no amount.
    const Valuta dare = Valuta::da_double(m.dare), avere = Valuta::da_double(m.avere);
    if (dare == Valuta() && avere == Valuta()) return EsitoTesoreria::NessunImporto;
    if (dare != Valuta() && avere != Valuta()) return EsitoTesoreria::DueImporti;
    if (dare < Valuta() || avere < Valuta()) return EsitoTesoreria::ImportoNegativo;
    QString data = m.data;
    if (!data_valida(data) || !data_in_gestione(data)) return EsitoTesoreria::DataRifiutata;
    return EsitoTesoreria::Fatto;
}

EsitoTesoreria registra_movimento_cc(const QString& codice, const DatiMovimento& m, QString* chiave) {
    if (codice.isEmpty()) return EsitoTesoreria::NomeVuoto;
    const EsitoTesoreria controllo = controlla_movimento(m);
    if (controllo != EsitoTesoreria::Fatto) return controllo;
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    ArchivioAperto mcc(h_mcc, apri_mcc, chiudi_mcc);
    if (!cc.ok() || !mcc.ok()) return EsitoTesoreria::Fallito;
    QString k;
    {
        AzioneAtomica azione;
        if (!azione.iniziata()) return EsitoTesoreria::Fallito;
        // The account is there before a number is taken.
        ContoCorrente c;
        if (VmxGetEsatto(h_cc, 0, codice, c) != vmx::VMX_OK) {
            if (stato_archivi == vmx::VMX_NON_TROVATO) return EsitoTesoreria::NonTrovato;
            errore_archivi(5, 15, 1147);
            return EsitoTesoreria::Fallito;
        }
        k = prossimo_numero(QStringLiteral("mcc"), 1137);
        if (k.isEmpty()) return EsitoTesoreria::Fallito;
        // The movement with the duplicate-key rule, and the account's running balance.
        k = registra_movimento_conto(codice, m.data, m.descrizione, importo_in_valuta(m.dare),
                                     importo_in_valuta(m.avere), k);
        if (k.isEmpty()) return EsitoTesoreria::Fallito;
        if (!azione.concludi()) return EsitoTesoreria::Fallito;
    }
    if (chiave) *chiave = k;
    return EsitoTesoreria::Fatto;
}

EsitoTesoreria annulla_movimenti_conto(const QStringList& chiavi) {
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    ArchivioAperto mcc(h_mcc, apri_mcc, chiudi_mcc);
    if (!cc.ok() || !mcc.ok()) return EsitoTesoreria::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoTesoreria::Fallito;
    for (const QString& chiave : chiavi) {
        MovimentoConto m;
        // Removed meanwhile from another workstation: nothing to take back.
        if (chiave.isEmpty() || VmxGetEsatto(h_mcc, 0, chiave, m) != vmx::VMX_OK) {
            if (stato_archivi != vmx::VMX_NON_TROVATO && !chiave.isEmpty()) {
                errore_archivi(5, 16, 1155);
                return EsitoTesoreria::Fallito;
            }
            continue;
        }
        if (!storna_movimento_conto(chiave)) return EsitoTesoreria::Fallito;
    }
    return azione.concludi() ? EsitoTesoreria::Fatto : EsitoTesoreria::Fallito;
}
