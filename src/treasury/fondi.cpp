/*
 * Registers, changes and deletes funds and their movements, keeping each fund's running balance in
 * step. A change opens its files first, then does its reads and writes inside one atomic action,
 * whose conclusion decides the result; a return before that point leaves the action unconcluded
 * and the caller with a refusal or Fallito. What a window asked beforehand is asked again inside
 * the action, because the files may have changed since. The status stato_archivi, shared by the
 * file calls, tells a missing record from a failed read.
 */
#include "fondi.h"

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "controlli_ingresso.h"

namespace {
// False covers both a missing fund and a failed read; a caller that must tell them apart looks at
// stato_archivi before making another file call.
bool fondo_presente(const QString& nome) {
    Fondo f;
    return VmxGetEsatto(h_fon, 0, nome, f) == vmx::VMX_OK;
}

bool movimento_del_fondo(const QString& nome) {
    MovimentoFondo m;
    return VmxGetEsatto(h_mfo, 1, nome, m) == vmx::VMX_OK;
}

// A typed name in one Unicode form: an accent typed as its own character or
// as a mark after its letter gives the same name, as every list shows it.
QString forma_del_nome(const QString& nome) {
    return nome.trimmed().normalized(QString::NormalizationForm_C);
}

// Whether a fund of the open "fon" bears this name (in that form), also one
// stored in another form before names were kept in one.
bool fondo_omonimo(const QString& nome) {
    // The key lookup settles the usual case. Only when it fails is the whole file read from its
    // start, comparing normal forms: a name stored with "a" plus a separate accent mark has
    // another key than one with "à", yet is the same name. `nome` must already have passed through
    // forma_del_nome, or the comparison misses.
    if (fondo_presente(nome)) return true;
    VmxBOF(h_fon, 1);
    QString ci, cp;
    Fondo f;
    while (VmxGet(h_fon, 1, 2, QString(), ci, cp, f) == vmx::VMX_OK)
        if (forma_del_nome(f.nome) == nome) return true;
    return false;
}
} // namespace

// False also when the name is blank or the file cannot be opened, so it is no permission to write:
// registra_nuovo_fondo makes its own check.
bool nome_fondo_registrato(const QString& nome) {
    const QString n = forma_del_nome(nome);
    if (n.isEmpty()) return false;
    ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
    return fon.ok() && fondo_omonimo(n);
}

EsitoTesoreria registra_nuovo_fondo(const QString& nome, double saldo_precedente) {
    const QString n = forma_del_nome(nome);
    if (n.isEmpty()) return EsitoTesoreria::NomeVuoto;
    // Checked as typed: a surrogate left alone must not reach the normal form.
    if (!verifica_testo(nome.trimmed())) return EsitoTesoreria::TestoNonValido;
    if (!verifica_importo(saldo_precedente)) return EsitoTesoreria::ImportoNonValido;
    ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
    if (!fon.ok()) return EsitoTesoreria::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoTesoreria::Fallito;
    if (fondo_omonimo(n)) return EsitoTesoreria::GiaRegistrato;
    // The write buffer is shared, so it is emptied first and nothing of an earlier record gets
    // into the new fund.
    rec_fon_w = Fondo{};
    rec_fon_w.nome = n;
    rec_fon_w.saldo = 0;
    rec_fon_w.saldo_precedente = importo_in_valuta(saldo_precedente);
    VmxPut(h_fon, n, rec_fon_w, 1);
    errore_archivi(4, 19, 2601);
    return azione.concludi() ? EsitoTesoreria::Fatto : EsitoTesoreria::Fallito;
}

// `nome` is the key exactly as stored: it is neither trimmed nor normalised here, only tested for
// being blank. That way a fund kept under an older Unicode form can still be changed.
EsitoTesoreria varia_fondo(const QString& nome, double saldo_precedente) {
    if (nome.trimmed().isEmpty()) return EsitoTesoreria::NomeVuoto;
    if (!verifica_importo(saldo_precedente)) return EsitoTesoreria::ImportoNonValido;
    ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
    if (!fon.ok()) return EsitoTesoreria::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoTesoreria::Fallito;
    if (VmxGetEsatto(h_fon, 0, nome, rec_fon) != vmx::VMX_OK) {
        if (stato_archivi == vmx::VMX_NON_TROVATO) return EsitoTesoreria::NonTrovato;
        errore_archivi(5, 19, 2602);
        return EsitoTesoreria::Fallito;
    }
    // The two balances are tested together because the windows show their sum: a running balance
    // of 500 with a carried one of 200 shows as 700. Each could fit the currency alone and the sum
    // not.
    if (!saldi_in_scala(Valuta::da_double(rec_fon.saldo), Valuta::da_double(saldo_precedente),
                        nome_saldo_fondo(nome)))
        return EsitoTesoreria::Fallito;
    // Starts from the whole record just read, so the name and the running balance go back
    // unchanged and only the carried balance differs.
    rec_fon_w = rec_fon;
    rec_fon_w.saldo_precedente = importo_in_valuta(saldo_precedente);
    VmxPut(h_fon, nome, rec_fon_w, 2);
    errore_archivi(4, 19, 2602);
    return azione.concludi() ? EsitoTesoreria::Fatto : EsitoTesoreria::Fallito;
}

bool fondo_movimentato(const QString& nome) {
    ArchivioAperto mfo(h_mfo, apri_mfo, chiudi_mfo);
    // A file that cannot be read cannot show that the fund is free.
    return !mfo.ok() || movimento_del_fondo(nome);
}

EsitoTesoreria elimina_fondo(const QString& nome) {
    if (nome.isEmpty()) return EsitoTesoreria::NomeVuoto;
    ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
    ArchivioAperto mfo(h_mfo, apri_mfo, chiudi_mfo);
    if (!fon.ok() || !mfo.ok()) return EsitoTesoreria::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoTesoreria::Fallito;
    // Movements are tested before the fund itself, so a name that still has movements gives
    // Movimentato even if its fund record is gone.
    if (movimento_del_fondo(nome)) return EsitoTesoreria::Movimentato;
    if (!fondo_presente(nome))
        return stato_archivi == vmx::VMX_NON_TROVATO ? EsitoTesoreria::NonTrovato : EsitoTesoreria::Fallito;
    VmxDelete(h_fon, nome);
    errore_archivi(6, 19, 2603);
    return azione.concludi() ? EsitoTesoreria::Fatto : EsitoTesoreria::Fallito;
}

EsitoTesoreria registra_movimento_fo(const QString& nome, const DatiMovimento& m, QString* chiave) {
    if (nome.isEmpty()) return EsitoTesoreria::NomeVuoto;
    const EsitoTesoreria controllo = controlla_movimento(m);
    if (controllo != EsitoTesoreria::Fatto) return controllo;
    ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
    ArchivioAperto mfo(h_mfo, apri_mfo, chiudi_mfo);
    if (!fon.ok() || !mfo.ok()) return EsitoTesoreria::Fallito;
    // Declared outside the action's block so that the key outlives it: `chiave` is set only once
    // the action is concluded, and on any refusal or failure the caller's string stays untouched.
    QString k;
    {
        AzioneAtomica azione;
        if (!azione.iniziata()) return EsitoTesoreria::Fallito;
        // A movement under a name that is no fund would sit in no balance.
        if (!fondo_presente(nome)) {
            if (stato_archivi == vmx::VMX_NON_TROVATO) return EsitoTesoreria::NonTrovato;
            errore_archivi(5, 19, 2519);
            return EsitoTesoreria::Fallito;
        }
        k = registra_movimento_fondo(nome, m.data, m.descrizione, importo_in_valuta(m.dare),
                                     importo_in_valuta(m.avere), {1137, 2507, 2519, 2509});
        if (k.isEmpty() || !azione.concludi()) return EsitoTesoreria::Fallito;
    }
    if (chiave) *chiave = k;
    return EsitoTesoreria::Fatto;
}

EsitoTesoreria annulla_movimenti_fondo(const QStringList& chiavi) {
    ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
    ArchivioAperto mfo(h_mfo, apri_mfo, chiudi_mfo);
    if (!fon.ok() || !mfo.ok()) return EsitoTesoreria::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoTesoreria::Fallito;
    // All or nothing: if the third of three keys fails, the first two are not cancelled either. An
    // empty list goes straight to the conclusion.
    for (const QString& chiave : chiavi)
        if (!storna_movimento_fondo(chiave)) return EsitoTesoreria::Fallito;
    return azione.concludi() ? EsitoTesoreria::Fatto : EsitoTesoreria::Fallito;
}
