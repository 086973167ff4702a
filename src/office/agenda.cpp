#include "agenda.h"

#include "archivi.h"

int giorno_seriale(const QDate& data) {
    return int(data.toJulianDay() - 2415019);
}

QDate data_seriale(int giorno) {
    return QDate::fromJulianDay(qint64(giorno) + 2415019);
}

QString chiave_agenda(int giorno, const QString& utente) {
    return QString("%1").arg(giorno, 8, 10, QChar('0')) + utente;
}

void apri_gg() {
    stato_archivi = VmxOpen(nome_file_installazione("gg"), 0, 3, h_gg, password_archivi);
    errore_archivi(2, 21, 1291);
}

void chiudi_gg() {
    if (h_gg == 0) return;
    stato_archivi = VmxClose(h_gg);
    h_gg = 0;
    errore_archivi(3, 21, 1293);
}

bool leggi_nota(int giorno, const QString& utente, NotaAgenda& nota) {
    if (h_gg == 0) return false;
    return VmxGetEsatto(h_gg, 0, chiave_agenda(giorno, utente), nota) == vmx::VMX_OK;
}

std::int16_t scrivi_nota(int giorno, const QString& utente, const NotaAgenda& nota) {
    if (nota.testo.isEmpty()) return vmx::VMX_OK;
    if (h_gg == 0) {
        // The file never opened: the error box at every change, as at opening.
        stato_archivi = vmx::VMX_FILE_MANCANTE;
    } else {
        VmxPut(h_gg, chiave_agenda(giorno, utente), nota, 0);
    }
    const std::int16_t esito = stato_archivi;
    errore_archivi(4, 21, 1289);
    return esito;
}

EsitoRicercaAgenda cerca_agenda(int giorno_mostrato, const QString& utente, const QString& testo, bool avanti) {
    EsitoRicercaAgenda esito;
    if (h_gg == 0 || testo.isEmpty()) return esito;
    QString ik = chiave_agenda(giorno_mostrato, utente);
    QString pk = ik;
    NotaAgenda nota;
    while (VmxGet(h_gg, 0, avanti ? 2 : 4, QString(), ik, pk, nota) == vmx::VMX_OK) {
        if (pk.mid(8).trimmed() != utente) continue;
        const int dove = nota.testo.indexOf(testo, 0, Qt::CaseInsensitive);
        if (dove < 0) continue;
        esito.trovato = true;
        esito.giorno = pk.left(8).toInt();
        esito.nota = nota;
        esito.inizio = dove;
        break;
    }
    stato_archivi = 0;
    return esito;
}
