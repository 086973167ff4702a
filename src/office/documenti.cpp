#include "documenti.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QtEndian>
#include <set>

#include "cartelle.h"
#include "documento_testo.h"
#include "file_utente.h"
#include "porta_lettura.h"
#include "utente.h"

QString percorso_documento;
PaginaDocumento pagina_documento;
std::int16_t flag_verbale = 0;
QString percorso_verbale;

namespace documenti {

// The container of a native document: magic, version, HTML, pictures.
const QByteArray MAGIA = "VWDOC";
constexpr quint16 VERSIONE = 1;
constexpr int LUNGHEZZA_PAGINA = 26;

QString estensione(const QString& percorso, int n) {
    return percorso.right(n).toUpper();
}

// The names of the pictures a document shows, in document order.
QStringList nomi_immagini(const QTextDocument& doc) {
    QStringList nomi;
    std::set<QString> visti;
    per_ogni_immagine(doc, [&](int, const QTextImageFormat& f) {
        if (visti.insert(f.name()).second) nomi << f.name();
    });
    return nomi;
}

// Qt's HTML of the document, its fields as anchors that keep their own look:
// each field names its colour, and the anchor takes no underline of its own.
// Text in a picture's format is written as text: Qt would write it as copies
// of the picture.
QString html_qt(const QTextDocument& doc) {
    std::unique_ptr<QTextDocument> copia(doc.clone());
    ripara_testo_immagini(*copia);
    QTextCursor cur(copia.get());
    for (QTextBlock b = copia->begin(); b.isValid(); b = b.next()) {
        std::vector<std::pair<QTextFragment, QTextCharFormat>> da_cambiare;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextCharFormat f = it.fragment().charFormat();
            if (!e_campo(f) || f.hasProperty(QTextFormat::ForegroundBrush)) continue;
            f.setForeground(QColor(Qt::black));
            da_cambiare.push_back({it.fragment(), f});
        }
        for (const auto& [fr, f] : da_cambiare) {
            cur.setPosition(fr.position());
            cur.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            cur.setCharFormat(f);
        }
    }
    QString html = copia->toHtml();
    static const QRegularExpression ancora(R"x(<a href="(campo:\d+)">)x");
    html.replace(ancora, R"x(<a href="\1" style="text-decoration:none">)x");
    return html;
}

QString pt(std::int32_t twip) {
    return QString::number(twip / 20.0, 'f', 2) + "pt";
}

// A CSS length in twips; -1 when it is none.
int lunghezza_css(const QString& valore, const QString& unita) {
    bool ok = false;
    const double v = valore.toDouble(&ok);
    if (!ok) return -1;
    const QString u = unita.toLower();
    if (u == "pt") return qRound(v * 20);
    if (u == "cm") return qRound(v * 1440 / 2.54);
    if (u == "mm") return qRound(v * 144 / 2.54);
    if (u == "in") return qRound(v * 1440);
    if (u == "px") return qRound(v * 15);
    return -1;
}

void leggi_pagina_css(const QString& html, PaginaRtf& p) {
    static const QRegularExpression regola(R"(@page\s*\{([^}]*)\})",
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = regola.match(html);
    if (!m.hasMatch()) return;
    const QString corpo = m.captured(1);
    static const QRegularExpression misura(R"(([0-9]+(?:\.[0-9]+)?)\s*(pt|cm|mm|in|px))",
                                           QRegularExpression::CaseInsensitiveOption);
    auto valori = [&](const QString& proprieta) {
        std::vector<int> v;
        const QRegularExpression dichiarazione("(?:^|;|\\s)" + proprieta + R"(\s*:\s*([^;]*))",
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch d = dichiarazione.match(corpo);
        if (!d.hasMatch()) return v;
        auto it = misura.globalMatch(d.captured(1));
        while (it.hasNext()) {
            const QRegularExpressionMatch x = it.next();
            v.push_back(lunghezza_css(x.captured(1), x.captured(2)));
        }
        return v;
    };
    const std::vector<int> dimensione = valori("size");
    if (dimensione.size() == 2) {
        p.larghezza = std::max(0, dimensione[0]);
        p.altezza = std::max(0, dimensione[1]);
    }
    std::vector<int> m4 = valori("margin");
    if (m4.size() == 1) m4 = {m4[0], m4[0], m4[0], m4[0]};
    if (m4.size() == 2) m4 = {m4[0], m4[1], m4[0], m4[1]};
    if (m4.size() == 3) m4 = {m4[0], m4[1], m4[2], m4[1]};
    if (m4.size() == 4) {
        p.superiore = std::max(0, m4[0]);
        p.destro = std::max(0, m4[1]);
        p.inferiore = std::max(0, m4[2]);
        p.sinistro = std::max(0, m4[3]);
    }
    const std::pair<const char*, int*> singoli[] = {{"margin-top", &p.superiore},
                                                    {"margin-right", &p.destro},
                                                    {"margin-bottom", &p.inferiore},
                                                    {"margin-left", &p.sinistro}};
    for (auto [nome, campo] : singoli) {
        const std::vector<int> v = valori(nome);
        if (v.size() == 1 && v[0] >= 0) *campo = v[0];
    }
}

QByteArray intero(std::int32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

EsitoFile scrivi(const QString& percorso, const QByteArray& dati, QString* motivo) {
    // What the program saves it opens again: a file past a document's read
    // bound is not written, and the file of that name stays as it was.
    if (dati.size() > MISURA_MASSIMA_DOCUMENTO) {
        if (motivo)
            *motivo = "il file sarebbe di " + misura_leggibile(dati.size()) + ", più dei " +
                      misura_leggibile(MISURA_MASSIMA_DOCUMENTO) + " che il programma riapre";
        return EsitoFile::NonScrivibile;
    }
    // Never over a file the program keeps, whoever asks; written beside the
    // file and put in its place whole.
    ScritturaFile f(percorso);
    const EsitoFile esito = !f.pronta()                      ? EsitoFile::NonApribile
                            : f.scrivi(dati) && f.concludi() ? EsitoFile::Fatto
                                                             : EsitoFile::NonScrivibile;
    if (motivo) *motivo = f.motivo();
    return esito;
}

} // namespace documenti

PaginaDocumento pagina_a4() {
    return PaginaDocumento{1440, 1440, 1440, 1440, 16837, 11906, 0};
}

std::int16_t formato_apertura(const QString& percorso) {
    using documenti::estensione;
    if (estensione(percorso, 3) == "KDZ" || estensione(percorso, 3) == "VER") return FORMATO_DOCUMENTO;
    if (estensione(percorso, 3) == "RTF") return FORMATO_RTF;
    if (estensione(percorso, 3) == "HTM" || estensione(percorso, 4) == "HTML") return FORMATO_HTML;
    return FORMATO_TESTO;
}

std::int16_t formato_salvataggio(const QString& percorso) {
    using documenti::estensione;
    if (estensione(percorso, 3) == "RTF") return FORMATO_RTF;
    if (estensione(percorso, 3) == "HTM" || estensione(percorso, 4) == "HTML") return FORMATO_HTML;
    if (estensione(percorso, 3) == "TXT") return FORMATO_TESTO;
    return FORMATO_DOCUMENTO;
}

QByteArray contenitore_documento(const QTextDocument& doc, const std::function<void(int)>& avanzamento) {
    QByteArray dati;
    QDataStream s(&dati, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData(documenti::MAGIA.constData(), int(documenti::MAGIA.size()));
    s << documenti::VERSIONE << documenti::html_qt(doc);
    const QStringList nomi = documenti::nomi_immagini(doc);
    s << quint32(nomi.size());
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        if (avanzamento) avanzamento(int(i * 100 / nomi.size()));
        // A photo as its own JPEG: the reader tells a picture's kind by its bytes.
        s << nomi[i] << codifica_immagine(doc, nomi[i]).dati;
    }
    return dati;
}

bool leggi_contenitore(const QByteArray& dati, QTextDocument& doc,
                       const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    if (!dati.startsWith(documenti::MAGIA)) return false;
    // Read where it lies: a letter of photos is tens of megabytes, not copied again.
    QDataStream s(dati);
    s.skipRawData(int(documenti::MAGIA.size()));
    s.setVersion(QDataStream::Qt_6_0);
    quint16 versione = 0;
    QString html;
    quint32 n = 0;
    s >> versione >> html >> n;
    if (s.status() != QDataStream::Ok || versione != documenti::VERSIONE) return false;
    // The pictures' bytes first (the container is whole or nothing), then
    // decoded one at a time into a document that takes them only when all is well.
    std::vector<std::pair<QString, QByteArray>> immagini;
    for (quint32 i = 0; i < n; ++i) {
        QString nome;
        QByteArray b;
        s >> nome >> b;
        if (s.status() != QDataStream::Ok) return false;
        immagini.emplace_back(nome, std::move(b));
    }
    if (letto) letto();
    for (size_t i = 0; i < immagini.size(); ++i) {
        if (avanzamento) avanzamento(int(i * 100 / immagini.size()));
        auto& [nome, b] = immagini[i];
        const ImmagineDecodificata d = decodifica_immagine(b, &doc);
        b = {};
        // One left out, or that cannot be read, keeps its place as the mark of a missing picture.
        if (d.tralasciata)
            segna_immagine_mancante(doc, nome);
        else if (d.immagine.isNull())
            segna_immagine_mancante(
                doc, nome, "l'immagine n. " + QString::number(i + 1) + " (" + motivo_illeggibile(d) + ")");
        aggiungi_risorsa_immagine(doc, nome, d.immagine.isNull() ? immagine_mancante() : d.immagine);
        tieni_codifica(doc, nome, d);
    }
    doc.setHtml(html);
    if (auto* protetto = dynamic_cast<DocumentoProtetto*>(&doc)) protetto->carica_immagini_locali();
    normalizza_campi(doc);
    return true;
}

QByteArray file_nativo(const QTextDocument& doc, const PaginaDocumento& p,
                       const std::function<void(int)>& avanzamento) {
    using documenti::intero;
    QByteArray dati = intero(INTESTAZIONE_CON_PAGINA);
    for (std::int32_t v : {p.margine_sinistro, p.margine_superiore, p.margine_destro, p.margine_inferiore,
                           p.altezza, p.larghezza})
        dati += intero(v);
    // The paper-size index is written as 0.
    dati += QByteArray(2, '\0');
    dati += contenitore_documento(doc, avanzamento);
    return dati;
}

namespace documenti {

// The document's HTML in UTF-8, its pictures inside it, written in one pass:
// a letter of photos is tens of megabytes.
QByteArray html_utf8(const QTextDocument& doc, const PaginaDocumento* pagina,
                     const std::function<void(int)>& avanzamento) {
    QString html = html_qt(doc);
    if (pagina) {
        const QString regola = "@page { size: " + pt(pagina->larghezza) + " " + pt(pagina->altezza) +
                               "; margin: " + pt(pagina->margine_superiore) + " " +
                               pt(pagina->margine_destro) + " " + pt(pagina->margine_inferiore) + " " +
                               pt(pagina->margine_sinistro) + "; }\n";
        const int stile = int(html.indexOf("<style type=\"text/css\">"));
        if (stile >= 0)
            html.insert(stile + 23, "\n" + regola);
        else
            html.replace("</head>", "<style type=\"text/css\">\n" + regola + "</style></head>");
    }
    // Each picture's address, as Qt wrote it, and what takes its place: its own bytes.
    QHash<QString, QByteArray> dentro;
    const QStringList nomi = nomi_immagini(doc);
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        if (avanzamento) avanzamento(int(i * 100 / nomi.size()));
        const QString& n = nomi[i];
        if (n.startsWith("data:")) continue;
        const CodificaImmagine c = codifica_immagine(doc, n);
        if (c.dati.isEmpty()) continue;
        dentro.insert("src=\"" + n.toHtmlEscaped() + "\"",
                      "src=\"data:image/" + c.genere + ";base64," + c.dati.toBase64() + "\"");
    }
    QByteArray r;
    qsizetype da = 0;
    const QString attributo = QStringLiteral("src=\"");
    for (qsizetype i = html.indexOf(attributo); i >= 0; i = html.indexOf(attributo, da)) {
        const qsizetype fine = html.indexOf('"', i + attributo.size());
        if (fine < 0) break;
        const auto it = dentro.constFind(html.mid(i, fine + 1 - i));
        if (it == dentro.cend()) {
            r += QStringView(html).mid(da, fine + 1 - da).toUtf8();
        } else {
            r += QStringView(html).mid(da, i - da).toUtf8();
            r += *it;
        }
        da = fine + 1;
        lavoro_in_corso();
    }
    r += QStringView(html).mid(da).toUtf8();
    return r;
}

// The pictures a page carries inside it ("data:" addresses) decoded now,
// within the document's bounds, and named in the page by short names of the
// document's resources: left inside, each would be named by all its bytes
// in every format of the document, its memory taken several times over.
QString immagini_incorporate(const QString& html, QTextDocument& doc,
                             const std::function<void(int)>& avanzamento) {
    static const QRegularExpression indirizzo(R"(\bsrc\s*=\s*(["'])(data:[^"']*)\1)",
                                              QRegularExpression::CaseInsensitiveOption);
    std::vector<QRegularExpressionMatch> trovati;
    for (auto it = indirizzo.globalMatch(html); it.hasNext();)
        trovati.push_back(it.next());
    if (trovati.empty()) return html;
    QHash<QByteArray, QString> nomi; // the address's fingerprint → its resource
    QString r;
    qsizetype da = 0;
    for (size_t i = 0; i < trovati.size(); ++i) {
        if (avanzamento) avanzamento(int(i * 100 / trovati.size()));
        const QRegularExpressionMatch& m = trovati[i];
        const QStringView dati = m.capturedView(2);
        const QByteArray impronta = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(dati.utf16()), dati.size() * 2),
            QCryptographicHash::Sha1);
        auto nome = nomi.constFind(impronta);
        if (nome == nomi.cend()) {
            const ImmagineDecodificata d = decodifica_immagine(dati_dell_indirizzo(dati.toLatin1()), &doc);
            nome = nomi.insert(impronta, d.immagine.isNull()
                                             ? aggiungi_immagine_mancante(
                                                   doc, d.tralasciata ? QString()
                                                                      : "un'immagine nel testo (" +
                                                                            motivo_illeggibile(d) + ")")
                                             : aggiungi_immagine(doc, d));
        }
        r += QStringView(html).mid(da, m.capturedStart(2) - da);
        r += *nome;
        da = m.capturedEnd(2);
    }
    r += QStringView(html).mid(da);
    return r;
}

} // namespace documenti

QString documento_in_html(const QTextDocument& doc, const PaginaDocumento* pagina,
                          const std::function<void(int)>& avanzamento) {
    return QString::fromUtf8(documenti::html_utf8(doc, pagina, avanzamento));
}

void html_in_documento(const QString& html, QTextDocument& doc, PaginaRtf* pagina,
                       const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    if (pagina) {
        *pagina = {};
        documenti::leggi_pagina_css(html, *pagina);
    }
    if (letto) letto();
    doc.setHtml(documenti::immagini_incorporate(html, doc, avanzamento));
    if (auto* protetto = dynamic_cast<DocumentoProtetto*>(&doc))
        protetto->carica_immagini_locali(avanzamento);
    normalizza_campi(doc);
}

QByteArray documento_in_testo(const QTextDocument& doc) {
    QString t = senza_campi_vuoti(doc.toPlainText());
    t.remove(QChar::ObjectReplacementCharacter);
    t.replace(QChar::Nbsp, ' ');
    return t.toUtf8();
}

QString testo_da_file(const QByteArray& dati) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString t = utf8.decode(dati);
    if (!utf8.hasError()) {
        if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
        return t;
    }
    return testo_1252(dati);
}

namespace documenti {

FileLetto leggi_nel_formato(const QString& percorso, std::int16_t formato, bool verbale, QTextDocument& doc,
                            const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    FileLetto r;
    QByteArray dati;
    if (!leggi_file(percorso, GenereFile::Documento, dati, &r.motivo)) {
        r.esito = formato == FORMATO_DOCUMENTO ? EsitoFile::NonApribile : EsitoFile::NonCaricabile;
        return r;
    }
    switch (formato) {
    case FORMATO_DOCUMENTO: {
        // A file too short for its header reads as header 0.
        std::int32_t intestazione = dati.size() >= 4 ? qFromLittleEndian<std::int32_t>(dati.constData()) : 0;
        if (verbale) intestazione = INTESTAZIONE_CON_PAGINA;
        r.intestazione = intestazione;
        int inizio = 0;
        if (intestazione == INTESTAZIONE_CON_PAGINA) {
            QByteArray record = dati.mid(4, documenti::LUNGHEZZA_PAGINA);
            record.resize(documenti::LUNGHEZZA_PAGINA, '\0');
            const char* c = record.constData();
            r.pagina.margine_sinistro = qFromLittleEndian<std::int32_t>(c);
            r.pagina.margine_superiore = qFromLittleEndian<std::int32_t>(c + 4);
            r.pagina.margine_destro = qFromLittleEndian<std::int32_t>(c + 8);
            r.pagina.margine_inferiore = qFromLittleEndian<std::int32_t>(c + 12);
            r.pagina.altezza = qFromLittleEndian<std::int32_t>(c + 16);
            r.pagina.larghezza = qFromLittleEndian<std::int32_t>(c + 20);
            r.pagina.formato = qFromLittleEndian<std::int16_t>(c + 24);
            inizio = 4 + documenti::LUNGHEZZA_PAGINA;
        } else if (intestazione == INTESTAZIONE_SENZA_PAGINA) {
            r.pagina = pagina_a4();
            inizio = 4;
        } else {
            r.esito = EsitoFile::TipoErrato;
            return r;
        }
        // The document where it lies in the file's bytes, not copied (a file too short holds none).
        const qsizetype da = std::min<qsizetype>(inizio, dati.size());
        const QByteArray documento = QByteArray::fromRawData(dati.constData() + da, dati.size() - da);
        r.esito = leggi_contenitore(documento, doc, avanzamento, letto) ? EsitoFile::Fatto : EsitoFile::NonCaricabile;
        return r;
    }
    case FORMATO_RTF:
        r.esito = rtf_in_documento(dati, doc, &r.pagina_file, avanzamento, letto) ? EsitoFile::Fatto
                                                                                  : EsitoFile::NonCaricabile;
        return r;
    case FORMATO_HTML: {
        const QStringConverter::Encoding e =
            QStringConverter::encodingForHtml(dati).value_or(QStringConverter::Utf8);
        QStringDecoder d(e);
        // Pictures named by a relative path stand beside the page, as a browser finds them.
        doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(percorso).absolutePath() + "/"));
        html_in_documento(d.decode(dati), doc, &r.pagina_file, avanzamento, letto);
        r.esito = EsitoFile::Fatto;
        return r;
    }
    default:
        if (letto) letto();
        doc.setPlainText(testo_da_file(dati));
        r.esito = EsitoFile::Fatto;
        return r;
    }
}

} // namespace documenti

FileLetto leggi_file_documento(const QString& percorso, std::int16_t formato, bool verbale,
                               QTextDocument& doc, const std::function<void(int)>& avanzamento,
                               const std::function<void()>& letto) {
    FileLetto r = documenti::leggi_nel_formato(percorso, formato, verbale, doc, avanzamento, letto);
    if (r.esito == EsitoFile::Fatto) r.mancanti = immagini_mancanti(doc);
    return r;
}

EsitoFile scrivi_file_documento(const QString& percorso, std::int16_t formato, const QTextDocument& doc,
                                const PaginaDocumento& pagina, QString* motivo,
                                const std::function<void(int)>& avanzamento) {
    const PaginaRtf p{pagina.larghezza,         pagina.altezza,        pagina.margine_sinistro,
                      pagina.margine_superiore, pagina.margine_destro, pagina.margine_inferiore};
    switch (formato) {
    case FORMATO_TESTO:
        return documenti::scrivi(percorso, documento_in_testo(doc), motivo);
    case FORMATO_RTF:
        return documenti::scrivi(percorso, documento_in_rtf(doc, p, avanzamento), motivo);
    case FORMATO_HTML:
        return documenti::scrivi(percorso, documenti::html_utf8(doc, &pagina, avanzamento), motivo);
    default:
        return documenti::scrivi(percorso, file_nativo(doc, pagina, avanzamento), motivo);
    }
}

QString cartella_minute() {
    return sottocartella_dati("Verbali");
}
