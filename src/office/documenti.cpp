#include "documenti.h"

#include <QBuffer>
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
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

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
// The line of a page's head that gives what Qt's HTML leaves out of its blocks.
const char* const PARAGRAFI = "velmora-paragrafi";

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
    // Qt's HTML keeps no tab stops, and margins and indents only to the
    // whole pixel: each block that has more is marked by its number, and what
    // it has goes, in twips, in a line of the page's head.
    QStringList paragrafi;
    int numero = 0;
    const auto twip = [](double unita) { return qRound(unita_in_twip(unita)); };
    for (QTextBlock b = copia->begin(); b.isValid(); b = b.next()) {
        b.setUserState(-1);
        const QTextBlockFormat f = b.blockFormat();
        const double misure[] = {f.leftMargin(), f.rightMargin(), f.topMargin(), f.bottomMargin(),
                                 f.textIndent()};
        const bool frazioni = std::any_of(std::begin(misure), std::end(misure),
                                          [](double m) { return std::abs(m - std::round(m)) > 0.01; });
        if (f.tabPositions().isEmpty() && !frazioni) continue;
        b.setUserState(numero);
        QStringList voce;
        for (double m : misure)
            voce << QString::number(twip(m));
        for (const QTextOption::Tab& t : f.tabPositions())
            voce << QString::number(twip(t.position)) + "/" + QString::number(int(t.type));
        paragrafi << QString::number(numero++) + ":" + voce.join(' ');
    }
    QString html = copia->toHtml();
    static const QRegularExpression ancora(R"x(<a href="(campo:\d+)">)x");
    html.replace(ancora, R"x(<a href="\1" style="text-decoration:none">)x");
    if (!paragrafi.isEmpty())
        html.replace("<head>", "<head><meta name=\"" + QString(PARAGRAFI) + "\" content=\"" +
                                   paragrafi.join(';') + "\" />");
    return html;
}

// What a page of ours gives of its blocks (their margins, indents and tab
// stops) given back to them, once Qt has read it.
void rimetti_paragrafi(const QString& html, QTextDocument& doc) {
    static const QRegularExpression riga("<meta name=\"" + QString(PARAGRAFI) + "\" content=\"([^\"]*)\"");
    const QRegularExpressionMatch m = riga.match(html);
    QHash<int, QStringList> per_blocco;
    if (m.hasMatch())
        for (const QString& voce : m.captured(1).split(';', Qt::SkipEmptyParts)) {
            const int due_punti = int(voce.indexOf(':'));
            per_blocco.insert(voce.left(due_punti).toInt(),
                              voce.mid(due_punti + 1).split(' ', Qt::SkipEmptyParts));
        }
    QTextCursor c(&doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int numero = b.userState();
        if (numero < 0) continue;
        // The mark is no state of the program's: every block goes back to none.
        b.setUserState(-1);
        const auto it = per_blocco.constFind(numero);
        if (it == per_blocco.cend() || it->size() < 5) continue;
        const auto unita = [&](int i) { return twip_in_unita(it->at(i).toInt()); };
        QTextBlockFormat f = b.blockFormat();
        f.setLeftMargin(unita(0));
        f.setRightMargin(unita(1));
        f.setTopMargin(unita(2));
        f.setBottomMargin(unita(3));
        f.setTextIndent(unita(4));
        QList<QTextOption::Tab> tab;
        for (qsizetype i = 5; i < it->size(); ++i) {
            const QStringList parti = it->at(i).split('/');
            const int tipo = parti.value(1).toInt();
            if (tipo < QTextOption::LeftTab || tipo > QTextOption::DelimiterTab) continue;
            tab << QTextOption::Tab(twip_in_unita(parti.value(0).toInt()), QTextOption::TabType(tipo));
        }
        f.setTabPositions(tab);
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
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

// A native file's first 30 bytes: the header 23 and the page record, its paper-size index 0.
QByteArray testa_nativa(const PaginaDocumento& p) {
    QByteArray dati = intero(INTESTAZIONE_CON_PAGINA);
    for (std::int32_t v : {p.margine_sinistro, p.margine_superiore, p.margine_destro, p.margine_inferiore,
                           p.altezza, p.larghezza})
        dati += intero(v);
    dati += QByteArray(2, '\0');
    return dati;
}

// What a piece of the file is handed to, with the bytes written so far: the
// file is written a piece at a time (a letter of photos is hundreds of
// megabytes), in blocks of a megabyte, and stops at a document's bound.
class Scarico {
public:
    explicit Scarico(ScritturaFile& f) : f_(f) { blocco_.reserve(BLOCCO); }

    bool operator()(QByteArrayView v) {
        if (rifiutato_) return false;
        totale_ += v.size();
        // What the program saves it opens again.
        if (totale_ > MISURA_MASSIMA_DOCUMENTO) {
            f_.fallita("il file sarebbe più grande di " + misura_leggibile(MISURA_MASSIMA_DOCUMENTO) +
                       ", più di quanto il programma riapre");
            rifiutato_ = true;
            return false;
        }
        if (blocco_.size() + v.size() > BLOCCO && !svuota()) return false;
        if (v.size() >= BLOCCO) {
            lavoro_in_corso();
            if (!f_.scrivi(v.data(), v.size())) return rifiuta();
        } else {
            blocco_.append(v);
        }
        return true;
    }

    bool svuota() {
        if (rifiutato_) return false;
        lavoro_in_corso();
        if (!blocco_.isEmpty() && !f_.scrivi(blocco_)) return rifiuta();
        blocco_.clear();
        return true;
    }

private:
    static constexpr qsizetype BLOCCO = qsizetype(1) << 20;
    bool rifiuta() {
        rifiutato_ = true;
        return false;
    }
    ScritturaFile& f_;
    QByteArray blocco_;
    qint64 totale_ = 0;
    bool rifiutato_ = false;
};

// A device that hands what is written to it on, for QDataStream.
class DispositivoScarico : public QIODevice {
public:
    explicit DispositivoScarico(const std::function<bool(QByteArrayView)>& scarico) : scarico_(scarico) {
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dati, qint64 n) override {
        return scarico_(QByteArrayView(dati, n)) ? n : -1;
    }

private:
    const std::function<bool(QByteArrayView)>& scarico_;
};

// A device that reads a piece at a time from a source, for QDataStream.
class DispositivoABlocchi : public QIODevice {
public:
    explicit DispositivoABlocchi(const LetturaABlocchi& sorgente) : sorgente_(sorgente) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool errore() const { return errore_; }

protected:
    qint64 readData(char* dati, qint64 n) override {
        qint64 letti = 0;
        while (letti < n) {
            const qint64 r = sorgente_(dati + letti, n - letti);
            if (r < 0) errore_ = true;
            if (r <= 0) break;
            letti += r;
        }
        return letti == 0 && errore_ ? -1 : letti;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const LetturaABlocchi& sorgente_;
    bool errore_ = false;
};

// The container of a document to a device: its HTML, then each picture's own bytes.
bool scrivi_contenitore(const QTextDocument& doc, QIODevice& uscita,
                        const std::function<void(int)>& avanzamento) {
    QDataStream s(&uscita);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData(MAGIA.constData(), int(MAGIA.size()));
    s << VERSIONE << html_qt(doc);
    const QStringList nomi = nomi_immagini(doc);
    s << quint32(nomi.size());
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        if (avanzamento) avanzamento(int(i * 100 / nomi.size()));
        // A photo as its own JPEG: the reader tells a picture's kind by its bytes.
        s << nomi[i] << codifica_immagine(doc, nomi[i]).dati;
    }
    return s.status() == QDataStream::Ok;
}

// The largest size a page shows each of its pictures at, by the address it names it by.
QHash<QString, QSizeF> misure_nella_pagina(const QString& html) {
    static const QRegularExpression img(R"(<img\b[^>]*>)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attributo(R"x(\b(src|width|height)\s*=\s*(["'])([^"']*)\2)x",
                                              QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QSizeF> misure;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QString tag = it.next().captured();
        QString src;
        double w = 0, h = 0;
        for (auto a = attributo.globalMatch(tag); a.hasNext();) {
            const QRegularExpressionMatch m = a.next();
            const QString nome = m.captured(1).toLower();
            if (nome == "src")
                src = m.captured(3);
            else
                (nome == "width" ? w : h) = m.captured(3).toDouble();
        }
        if (src.isEmpty() || w <= 0 || h <= 0) continue;
        misure[src] = misure.value(src).expandedTo(QSizeF(w, h));
    }
    return misure;
}

// A picture carried inside a page or a container: its name there and its bytes.
struct Incorporata {
    QString nome;
    QByteArray dati;
};

// The pictures decoded one at a time into the document under their names,
// each held at the size the page shows it at; its bytes let go once taken
// in. One that cannot be read keeps its place as the mark of a missing picture.
void decodifica_incorporate(std::vector<Incorporata>& immagini, const QString& html, QTextDocument& doc,
                            const std::function<void(int)>& avanzamento) {
    const QHash<QString, QSizeF> misure = misure_nella_pagina(html);
    for (size_t i = 0; i < immagini.size(); ++i) {
        if (avanzamento) avanzamento(int(i * 100 / immagini.size()));
        Incorporata& im = immagini[i];
        const ImmagineDecodificata d = decodifica_immagine(std::exchange(im.dati, {}), misure.value(im.nome));
        if (d.immagine.isNull())
            segna_immagine_mancante(
                doc, im.nome, "l'immagine n. " + QString::number(i + 1) + " (" + motivo_illeggibile(d) + ")");
        aggiungi_risorsa_immagine(doc, im.nome, d.immagine.isNull() ? immagine_mancante() : d.immagine);
        tieni_codifica(doc, im.nome, d);
    }
}

// Qt reads the page; the pictures it names by their paths are read through
// the door, its fields and tab stops come back.
void leggi_pagina(const QString& html, QTextDocument& doc, const std::function<void(int)>& avanzamento) {
    doc.setHtml(html);
    if (auto* protetto = dynamic_cast<DocumentoProtetto*>(&doc))
        protetto->carica_immagini_locali(avanzamento);
    rimetti_paragrafi(html, doc);
    normalizza_campi(doc);
}

// The container read from a device; false, with the document untouched,
// when it is no container or cannot be read whole.
bool leggi_contenitore_da(QIODevice& ingresso, QTextDocument& doc,
                          const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    QDataStream s(&ingresso);
    QByteArray magia(int(MAGIA.size()), '\0');
    if (s.readRawData(magia.data(), int(magia.size())) != magia.size() || magia != MAGIA) return false;
    s.setVersion(QDataStream::Qt_6_0);
    quint16 versione = 0;
    QString html;
    quint32 n = 0;
    s >> versione >> html >> n;
    if (s.status() != QDataStream::Ok || versione != VERSIONE) return false;
    // The pictures' bytes first (the container is whole or nothing), then
    // decoded one at a time into a document that takes them only when all is well.
    std::vector<Incorporata> immagini;
    for (quint32 i = 0; i < n; ++i) {
        Incorporata im;
        s >> im.nome >> im.dati;
        if (s.status() != QDataStream::Ok) return false;
        immagini.push_back(std::move(im));
    }
    if (letto) letto();
    decodifica_incorporate(immagini, html, doc, avanzamento);
    leggi_pagina(html, doc, {});
    return true;
}

// The document's HTML in UTF-8, its pictures inside it, handed on a piece at
// a time: each picture's own bytes in base64 where the page names it.
bool scrivi_html(const QTextDocument& doc, const PaginaDocumento* pagina,
                 const std::function<bool(QByteArrayView)>& scarico,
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
    // Each picture's address, as Qt wrote it, and its bytes.
    QHash<QString, CodificaImmagine> dentro;
    for (const QString& n : nomi_immagini(doc)) {
        if (n.startsWith("data:")) continue;
        const CodificaImmagine c = codifica_immagine(doc, n);
        if (!c.dati.isEmpty()) dentro.insert("src=\"" + n.toHtmlEscaped() + "\"", c);
    }
    const QString attributo = QStringLiteral("src=\"");
    qsizetype da = 0;
    int scritte = 0;
    for (qsizetype i = html.indexOf(attributo); i >= 0; i = html.indexOf(attributo, da)) {
        const qsizetype fine = html.indexOf('"', i + attributo.size());
        if (fine < 0) break;
        const auto it = dentro.constFind(html.mid(i, fine + 1 - i));
        if (it == dentro.cend()) {
            if (!scarico(QStringView(html).mid(da, fine + 1 - da).toUtf8())) return false;
        } else {
            if (avanzamento) avanzamento(int(scritte++ * 100 / std::max<qsizetype>(1, dentro.size())));
            if (!scarico(QStringView(html).mid(da, i - da).toUtf8())) return false;
            if (!scarico("src=\"data:image/" + it->genere + ";base64,")) return false;
            // Three bytes make four characters: whole groups of them at a time.
            constexpr qsizetype BLOCCO = qsizetype(3) << 18;
            for (qsizetype k = 0; k < it->dati.size(); k += BLOCCO)
                if (!scarico(QByteArray::fromRawData(it->dati.constData() + k,
                                                     std::min(BLOCCO, it->dati.size() - k))
                                 .toBase64()))
                    return false;
            if (!scarico("\"")) return false;
        }
        da = fine + 1;
    }
    return scarico(QStringView(html).mid(da).toUtf8());
}

// A page's pictures inside it ("data:" addresses) taken out of the page and
// named by short names, so that the page Qt reads is small: left inside,
// each would be named by all its bytes in every format of the document.
QString estrai_incorporate(const QString& html, std::vector<Incorporata>& immagini) {
    static const QRegularExpression indirizzo(R"(\bsrc\s*=\s*(["'])(data:[^"']*)\1)",
                                              QRegularExpression::CaseInsensitiveOption);
    QHash<QByteArray, QString> nomi; // bytes → name
    QString r;
    qsizetype da = 0;
    for (auto it = indirizzo.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QByteArray dati = dati_dell_indirizzo(m.capturedView(2).toLatin1());
        QString& nome = nomi[dati];
        if (nome.isEmpty()) {
            nome = "immagine-" +
                   QString::fromLatin1(QCryptographicHash::hash(dati, QCryptographicHash::Sha1).toHex());
            immagini.push_back({nome, dati});
        }
        r += QStringView(html).mid(da, m.capturedStart(2) - da);
        r += nome;
        da = m.capturedEnd(2);
    }
    r += QStringView(html).mid(da);
    return r;
}

// The same over a page's bytes read a piece at a time (an ASCII-compatible
// encoding: a page in UTF-16 has no such address to find and comes whole):
// the page without its pictures, which is small, and the pictures' bytes.
bool estrai_incorporate(const LetturaABlocchi& sorgente, QByteArray& pagina,
                        std::vector<Incorporata>& immagini) {
    QHash<QByteArray, QString> nomi;
    QByteArray dati;
    qsizetype pos = 0;
    bool finiti = false;
    // At least `n` bytes from `pos`, unless the page ends sooner.
    const auto disponibili = [&](qsizetype n) {
        while (dati.size() - pos < n && !finiti) {
            constexpr qsizetype BLOCCO = qsizetype(4) << 20;
            dati.remove(0, pos);
            pos = 0;
            const qsizetype prima = dati.size();
            dati.resize(prima + BLOCCO);
            const qint64 letti = sorgente(dati.data() + prima, BLOCCO);
            if (letti < 0) return false;
            dati.resize(prima + letti);
            finiti = letti == 0;
        }
        return true;
    };
    static const QRegularExpression prima_dell_indirizzo(R"(\bsrc\s*=\s*(["'])\s*$)",
                                                         QRegularExpression::CaseInsensitiveOption);
    for (;;) {
        if (!disponibili(5)) return false;
        const qsizetype trovato = QByteArrayView(dati).sliced(pos).indexOf("data:");
        if (trovato < 0) {
            // The last four bytes may begin an address the next piece ends.
            const qsizetype tieni = finiti ? 0 : std::min<qsizetype>(4, dati.size() - pos);
            pagina.append(dati.constData() + pos, dati.size() - pos - tieni);
            pos = dati.size() - tieni;
            if (finiti) return true;
            if (!disponibili(tieni + 1)) return false;
            continue;
        }
        pagina.append(dati.constData() + pos, trovato);
        pos += trovato;
        // A picture's address only as what a src names; anything else stays as it is.
        const QRegularExpressionMatch m = prima_dell_indirizzo.match(QString::fromLatin1(pagina.right(64)));
        if (!m.hasMatch()) {
            pagina.append(dati.constData() + pos, 5);
            pos += 5;
            continue;
        }
        const char virgolette = m.captured(1).at(0).toLatin1();
        QByteArray indirizzo;
        for (;;) {
            if (!disponibili(1)) return false;
            if (pos >= dati.size()) break; // the page ends inside the address
            const qsizetype fine = QByteArrayView(dati).sliced(pos).indexOf(virgolette);
            const qsizetype n = fine < 0 ? dati.size() - pos : fine;
            indirizzo.append(dati.constData() + pos, n);
            pos += n;
            if (fine >= 0) break;
            lavoro_in_corso();
        }
        const QByteArray byte = dati_dell_indirizzo(indirizzo);
        indirizzo = {};
        QString& nome = nomi[byte];
        if (nome.isEmpty()) {
            nome = "immagine-" +
                   QString::fromLatin1(QCryptographicHash::hash(byte, QCryptographicHash::Sha1).toHex());
            immagini.push_back({nome, byte});
        }
        pagina.append(nome.toLatin1());
    }
}

EsitoFile scrivi(const QString& percorso,
                 const std::function<bool(const std::function<bool(QByteArrayView)>&)>& scrittore,
                 QString* motivo) {
    // Never over a file the program keeps, whoever asks; written beside the
    // file and put in its place whole.
    ScritturaFile f(percorso);
    if (!f.pronta()) {
        if (motivo) *motivo = f.motivo();
        return EsitoFile::NonApribile;
    }
    Scarico scarico(f);
    const std::function<bool(QByteArrayView)> a_pezzi = std::ref(scarico);
    const bool scritto = scrittore(a_pezzi) && scarico.svuota() && f.concludi();
    if (motivo) *motivo = f.motivo();
    return scritto ? EsitoFile::Fatto : EsitoFile::NonScrivibile;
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
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    documenti::scrivi_contenitore(doc, b, avanzamento);
    return dati;
}

bool leggi_contenitore(const QByteArray& dati, QTextDocument& doc,
                       const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    // Read where it lies: a letter of photos is tens of megabytes, not copied again.
    QByteArray dove = dati;
    QBuffer b(&dove);
    b.open(QIODevice::ReadOnly);
    return documenti::leggi_contenitore_da(b, doc, avanzamento, letto);
}

QByteArray file_nativo(const QTextDocument& doc, const PaginaDocumento& p,
                       const std::function<void(int)>& avanzamento) {
    QByteArray dati = documenti::testa_nativa(p);
    dati += contenitore_documento(doc, avanzamento);
    return dati;
}

QString documento_in_html(const QTextDocument& doc, const PaginaDocumento* pagina,
                          const std::function<void(int)>& avanzamento) {
    QByteArray r;
    documenti::scrivi_html(
        doc, pagina,
        [&r](QByteArrayView v) {
            r.append(v);
            return true;
        },
        avanzamento);
    return QString::fromUtf8(r);
}

void html_in_documento(const QString& html, QTextDocument& doc, PaginaRtf* pagina,
                       const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    if (pagina) {
        *pagina = {};
        documenti::leggi_pagina_css(html, *pagina);
    }
    std::vector<documenti::Incorporata> immagini;
    const QString piccola = documenti::estrai_incorporate(html, immagini);
    if (letto) letto();
    documenti::decodifica_incorporate(immagini, piccola, doc, avanzamento);
    documenti::leggi_pagina(piccola, doc, avanzamento);
}

QByteArray documento_in_testo(const QTextDocument& doc) {
    return testo_semplice(doc.toPlainText()).replace(QChar::Nbsp, ' ').toUtf8();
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

// A source reading the file on from where it stands. Each piece tells that
// the work goes on: a reader may take seconds over a file before it has a
// per cent to tell (an RTF is read whole before its text is laid out).
LetturaABlocchi a_blocchi(FileDaLeggere& f) {
    return [&f](char* dati, qint64 n) {
        lavoro_in_corso();
        return f.leggi(dati, n);
    };
}

FileLetto leggi_nel_formato(const QString& percorso, std::int16_t formato, bool verbale, QTextDocument& doc,
                            const std::function<void(int)>& avanzamento, const std::function<void()>& letto) {
    FileLetto r;
    // Read a piece at a time: a letter of photos is hundreds of megabytes.
    FileDaLeggere f(percorso, GenereFile::Documento);
    const auto rifiutato = [&] {
        r.motivo = f.motivo();
        r.esito = formato == FORMATO_DOCUMENTO ? EsitoFile::NonApribile : EsitoFile::NonCaricabile;
        return r;
    };
    if (!f.aperto()) return rifiutato();
    const LetturaABlocchi sorgente = a_blocchi(f);
    switch (formato) {
    case FORMATO_DOCUMENTO: {
        QByteArray testa(4 + LUNGHEZZA_PAGINA, '\0');
        qsizetype letti = 0;
        while (letti < testa.size()) {
            const qint64 n = f.leggi(testa.data() + letti, testa.size() - letti);
            if (n < 0) return rifiutato();
            if (n == 0) break;
            letti += n;
        }
        // A file too short for its header reads as header 0.
        std::int32_t intestazione = letti >= 4 ? qFromLittleEndian<std::int32_t>(testa.constData()) : 0;
        if (verbale) intestazione = INTESTAZIONE_CON_PAGINA;
        r.intestazione = intestazione;
        // What of the file's start is the document, in front of the rest of the file.
        QByteArray davanti;
        if (intestazione == INTESTAZIONE_CON_PAGINA) {
            const char* c = testa.constData() + 4;
            r.pagina.margine_sinistro = qFromLittleEndian<std::int32_t>(c);
            r.pagina.margine_superiore = qFromLittleEndian<std::int32_t>(c + 4);
            r.pagina.margine_destro = qFromLittleEndian<std::int32_t>(c + 8);
            r.pagina.margine_inferiore = qFromLittleEndian<std::int32_t>(c + 12);
            r.pagina.altezza = qFromLittleEndian<std::int32_t>(c + 16);
            r.pagina.larghezza = qFromLittleEndian<std::int32_t>(c + 20);
            r.pagina.formato = qFromLittleEndian<std::int16_t>(c + 24);
        } else if (intestazione == INTESTAZIONE_SENZA_PAGINA) {
            r.pagina = pagina_a4();
            davanti = testa.mid(4, letti - 4);
        } else {
            r.esito = EsitoFile::TipoErrato;
            return r;
        }
        const LetturaABlocchi dopo_la_testa = [&](char* dati, qint64 n) -> qint64 {
            if (davanti.isEmpty()) return sorgente(dati, n);
            const qint64 k = std::min<qint64>(n, davanti.size());
            std::memcpy(dati, davanti.constData(), size_t(k));
            davanti.remove(0, qsizetype(k));
            return k;
        };
        DispositivoABlocchi d(dopo_la_testa);
        const bool fatto = leggi_contenitore_da(d, doc, avanzamento, letto);
        if (d.errore()) return rifiutato();
        r.esito = fatto ? EsitoFile::Fatto : EsitoFile::NonCaricabile;
        return r;
    }
    case FORMATO_RTF:
        if (rtf_in_documento(sorgente, doc, &r.pagina_file, avanzamento, letto)) {
            r.esito = EsitoFile::Fatto;
            return r;
        }
        // No RTF, or a file that could not be read to its end.
        if (!f.motivo().isEmpty()) return rifiutato();
        r.esito = EsitoFile::NonCaricabile;
        return r;
    case FORMATO_HTML: {
        QByteArray pagina;
        std::vector<Incorporata> immagini;
        if (!estrai_incorporate(sorgente, pagina, immagini)) return rifiutato();
        const QStringConverter::Encoding e =
            QStringConverter::encodingForHtml(pagina).value_or(QStringConverter::Utf8);
        QStringDecoder d(e);
        const QString html = d.decode(std::exchange(pagina, {}));
        // Pictures named by a relative path stand beside the page, as a browser finds them.
        doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(percorso).absolutePath() + "/"));
        r.pagina_file = {};
        leggi_pagina_css(html, r.pagina_file);
        if (letto) letto();
        decodifica_incorporate(immagini, html, doc, avanzamento);
        leggi_pagina(html, doc, avanzamento);
        r.esito = EsitoFile::Fatto;
        return r;
    }
    default: {
        QByteArray dati;
        if (!f.leggi_tutto(dati)) return rifiutato();
        if (letto) letto();
        doc.setPlainText(testo_da_file(dati));
        r.esito = EsitoFile::Fatto;
        return r;
    }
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
    using Pezzi = std::function<bool(QByteArrayView)>;
    std::function<bool(const Pezzi&)> scrittore;
    switch (formato) {
    case FORMATO_TESTO:
        scrittore = [&](const Pezzi& scarico) { return scarico(documento_in_testo(doc)); };
        break;
    case FORMATO_RTF:
        scrittore = [&](const Pezzi& scarico) { return scrivi_rtf(doc, p, scarico, avanzamento); };
        break;
    case FORMATO_HTML:
        scrittore = [&](const Pezzi& scarico) {
            return documenti::scrivi_html(doc, &pagina, scarico, avanzamento);
        };
        break;
    default:
        scrittore = [&](const Pezzi& scarico) {
            documenti::DispositivoScarico d(scarico);
            return scarico(documenti::testa_nativa(pagina)) &&
                   documenti::scrivi_contenitore(doc, d, avanzamento);
        };
        break;
    }
    return documenti::scrivi(percorso, scrittore, motivo);
}

QString cartella_minute() {
    return sottocartella_dati("Verbali");
}
