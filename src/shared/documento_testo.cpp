#include "documento_testo.h"

#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QRecursiveMutex>
#include <QScreen>
#include <QSizeF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>
#include <cmath>
#include <unordered_set>

#include "foto_diritte.h"
#include "porta_lettura.h"
#include "utente.h"

namespace documento_testo {
const QString PREFISSO = QStringLiteral("campo:");
} // namespace documento_testo

double dpi_documento() {
    // The resolution text layouts measure fonts at when they have no device of their own.
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

double twip_in_unita(double twip) {
    return twip * dpi_documento() / 1440.0;
}

double unita_in_twip(double unita) {
    return unita * 1440.0 / dpi_documento();
}

int id_campo(const QTextCharFormat& f) {
    if (!f.isAnchor()) return 0;
    const QString a = f.anchorHref();
    if (!a.startsWith(documento_testo::PREFISSO)) return 0;
    bool ok = false;
    const int id = a.mid(documento_testo::PREFISSO.size()).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

void segna_campo(QTextCharFormat& f, int id) {
    f.setAnchor(true);
    f.setAnchorHref(documento_testo::PREFISSO + QString::number(id));
}

void togli_campo(QTextCharFormat& f) {
    f.clearProperty(QTextFormat::IsAnchor);
    f.clearProperty(QTextFormat::AnchorHref);
    f.clearProperty(QTextFormat::AnchorName);
}

std::vector<CampoTesto> campi_documento(const QTextDocument& doc) {
    std::vector<CampoTesto> campi;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        CampoTesto* aperto = nullptr; // the field the previous fragment of this block belongs to
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int id = id_campo(fr.charFormat());
            if (id && aperto && aperto->id == id && aperto->inizio + aperto->lunghezza == fr.position()) {
                aperto->lunghezza += fr.length();
                continue;
            }
            if (!id) {
                aperto = nullptr;
                continue;
            }
            campi.push_back({fr.position(), fr.length(), id});
            aperto = &campi.back();
        }
    }
    return campi;
}

QString testo_campo(const QTextDocument& doc, const CampoTesto& c) {
    QString t;
    t.reserve(c.lunghezza);
    for (int i = 0; i < c.lunghezza; ++i) {
        const QChar ch = doc.characterAt(c.inizio + i);
        if (ch != CAMPO_VUOTO) t += ch;
    }
    return t;
}

int scrivi_campo(QTextDocument& doc, const CampoTesto& c, const QString& testo) {
    QTextCursor cur(&doc);
    cur.setPosition(c.inizio + 1);
    const QTextCharFormat formato = cur.charFormat(); // the field's first character
    cur.setPosition(c.inizio);
    cur.setPosition(c.inizio + c.lunghezza, QTextCursor::KeepAnchor);
    const QString nuovo = testo.isEmpty() ? QString(CAMPO_VUOTO) : testo;
    cur.insertText(nuovo, formato);
    return int(nuovo.size());
}

int nuovo_id_campo(const QTextDocument& doc) {
    int massimo = 0;
    for (const CampoTesto& c : campi_documento(doc))
        massimo = std::max(massimo, c.id);
    return massimo + 1;
}

namespace documento_testo {
// Character formats given to stretches of a document, in one step of the undo
// history: joined to the step before, or a step of its own.
struct CambioFormato {
    int inizio, fine;
    QTextCharFormat formato;
};
void applica_formati(QTextDocument& doc, const std::vector<CambioFormato>& cambi, bool col_passo_prima) {
    if (cambi.empty()) return;
    QTextCursor cur(&doc);
    if (col_passo_prima)
        cur.joinPreviousEditBlock();
    else
        cur.beginEditBlock();
    for (const CambioFormato& c : cambi) {
        cur.setPosition(c.inizio);
        cur.setPosition(c.fine, QTextCursor::KeepAnchor);
        cur.setCharFormat(c.formato);
    }
    cur.endEditBlock();
}
} // namespace documento_testo

void normalizza_campi(QTextDocument& doc, int inizio, int fine) {
    if (fine < 0) fine = doc.characterCount();
    const std::vector<CampoTesto> campi = campi_documento(doc);
    int prossimo = 1;
    for (const CampoTesto& c : campi)
        prossimo = std::max(prossimo, c.id + 1);
    const QColor colore_link = QGuiApplication::palette().link().color();
    std::vector<documento_testo::CambioFormato> da_cambiare;
    std::unordered_set<int> usati;
    for (const CampoTesto& c : campi) {
        const bool nel_tratto = c.inizio < fine && c.inizio + c.lunghezza > inizio;
        const bool ripetuto = !usati.insert(c.id).second;
        if (!nel_tratto && !ripetuto) continue;
        const int id = ripetuto ? prossimo++ : c.id;
        if (ripetuto) usati.insert(id);
        // Each fragment keeps its own look; only the field's marks change.
        const QTextBlock b = doc.findBlock(c.inizio);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.position() < c.inizio || fr.position() >= c.inizio + c.lunghezza) continue;
            QTextCharFormat f = fr.charFormat();
            bool cambia = ripetuto;
            segna_campo(f, id);
            if (nel_tratto && f.fontUnderline() && f.foreground().color() == colore_link) {
                f.clearProperty(QTextFormat::FontUnderline);
                f.clearProperty(QTextFormat::TextUnderlineStyle);
                f.clearForeground();
                cambia = true;
            }
            if (cambia) da_cambiare.push_back({fr.position(), fr.position() + fr.length(), f});
        }
    }
    // One step with the edit that brought the fields in (a paste undoes whole).
    documento_testo::applica_formati(doc, da_cambiare, true);
}

QString senza_campi_vuoti(QString testo) {
    return testo.remove(CAMPO_VUOTO);
}

QString testo_semplice(QString testo) {
    testo = senza_campi_vuoti(std::move(testo));
    QString r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] != QChar::ObjectReplacementCharacter) {
            r += testo[i];
            continue;
        }
        // The pictures in a row stand for one space, where words stand on both sides.
        qsizetype dopo = i;
        while (dopo + 1 < testo.size() && testo[dopo + 1] == QChar::ObjectReplacementCharacter)
            ++dopo;
        if (!r.isEmpty() && !r.back().isSpace() && dopo + 1 < testo.size() && !testo[dopo + 1].isSpace())
            r += ' ';
        i = dopo;
    }
    return r;
}

QString aggiungi_immagine(QTextDocument& doc, const QImage& immagine) {
    // Named by its pixels: encoding a large picture only to name it took seconds.
    QCryptographicHash h(QCryptographicHash::Sha1);
    const int dati_riga = int((qint64(immagine.width()) * immagine.depth() + 7) / 8);
    const QByteArray testa = QByteArray::number(immagine.width()) + "x" +
                             QByteArray::number(immagine.height()) + ":" +
                             QByteArray::number(int(immagine.format())) + ":";
    h.addData(testa);
    // Row by row: the padding at the end of a row holds no pixel.
    for (int y = 0; y < immagine.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(immagine.constScanLine(y)), dati_riga));
    for (const QRgb c : immagine.colorTable())
        h.addData(QByteArray::number(c));
    const QString nome = "immagine-" + QString::fromLatin1(h.result().toHex()) + ".png";
    aggiungi_risorsa_immagine(doc, nome, immagine);
    return nome;
}

void aggiungi_risorsa_immagine(QTextDocument& doc, const QString& nome, const QImage& immagine) {
    doc.addResource(QTextDocument::ImageResource, doc.baseUrl().resolved(QUrl(nome)), immagine);
}

QString aggiungi_immagine(QTextDocument& doc, const ImmagineDecodificata& d) {
    if (d.codificata.isEmpty()) {
        const QString nome = aggiungi_immagine(doc, d.immagine);
        tieni_codifica(doc, nome, d);
        return nome;
    }
    // Named by its own bytes: the same photo twice is stored once, two photos that look alike are two.
    const QString nome =
        "immagine-" +
        QString::fromLatin1(QCryptographicHash::hash(d.codificata, QCryptographicHash::Sha1).toHex());
    // Held already larger (for a larger room), it stays so.
    const bool gia = !codifica_tenuta(doc, nome).dati.isEmpty();
    if (!gia || immagine_documento(doc, nome).width() < d.immagine.width())
        aggiungi_risorsa_immagine(doc, nome, d.immagine);
    tieni_codifica(doc, nome, d);
    return nome;
}

QTextImageFormat immagine_a_misura_propria(QTextDocument& doc, const ImmagineDecodificata& d) {
    const QImage& img = d.immagine;
    QTextImageFormat f;
    f.setName(aggiungi_immagine(doc, d));
    f.setWidth(img.dotsPerMeterX() > 0 ? img.width() * dpi_documento() / (img.dotsPerMeterX() * 0.0254)
                                       : d.originale.width());
    f.setHeight(img.dotsPerMeterY() > 0 ? img.height() * dpi_documento() / (img.dotsPerMeterY() * 0.0254)
                                        : d.originale.height());
    return f;
}

QString aggiungi_immagine_mancante(QTextDocument& doc, const QString& illeggibile) {
    // One name for each picture that cannot be read, to be named.
    const QString nome =
        "immagine-illeggibile-" +
        QString::fromLatin1(
            QCryptographicHash::hash(illeggibile.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)) +
        ".png";
    aggiungi_risorsa_immagine(doc, nome, immagine_mancante());
    segna_immagine_mancante(doc, nome, illeggibile);
    return nome;
}

namespace documento_testo {
// An encoding that tells the work under way it goes on: a large picture takes seconds.
class CodificaInCorso : public QBuffer {
public:
    using QBuffer::QBuffer;

protected:
    qint64 writeData(const char* dati, qint64 n) override {
        lavoro_in_corso();
        return QBuffer::writeData(dati, n);
    }
};

// A picture's pixels as JPEG (a photo's) or PNG, by the image's own key: a
// picture changed since is another key.
QByteArray codifica_pixel(const QImage& immagine, bool jpeg) {
    // The work's message may run events that come back here.
    static QRecursiveMutex custodia;
    static QCache<std::pair<qint64, bool>, QByteArray> codificate(64 * 1024); // cost in KB
    const QMutexLocker chiuso(&custodia);
    const std::pair<qint64, bool> chiave{immagine.cacheKey(), jpeg};
    if (const QByteArray* c = codificate.object(chiave)) return *c;
    QByteArray dati;
    CodificaInCorso b(&dati);
    b.open(QIODevice::WriteOnly);
    immagine.save(&b, jpeg ? "JPEG" : "PNG", jpeg ? 90 : -1);
    codificate.insert(chiave, new QByteArray(dati), int(dati.size() / 1024) + 1);
    return dati;
}
} // namespace documento_testo

namespace documento_testo {
// A picture's own bytes made into another form for RTF, kept for the next
// save (a note saved as it is typed): by the fingerprint of the bytes and
// the turn they are shown at, so that the cache holds none of a document's
// own bytes once it is gone.
CodificaImmagine forma_rtf(const CodificaImmagine& c, const std::function<CodificaImmagine()>& fai) {
    static QRecursiveMutex custodia;
    static QCache<QByteArray, CodificaImmagine> fatte(32 * 1024); // cost in KB
    const QMutexLocker chiuso(&custodia);
    const QByteArray chiave =
        QCryptographicHash::hash(c.dati, QCryptographicHash::Sha1) + QByteArray::number(c.orientamento);
    if (const CodificaImmagine* f = fatte.object(chiave)) return *f;
    const CodificaImmagine forma = fai();
    fatte.insert(chiave, new CodificaImmagine(forma), int(forma.dati.size() / 1024) + 1);
    return forma;
}
} // namespace documento_testo

CodificaImmagine codifica_per_rtf(const QTextDocument& doc, const QString& nome) {
    const CodificaImmagine c = codifica_tenuta(doc, nome);
    if (c.dati.isEmpty()) return codifica_immagine(doc, nome);
    if ((c.genere == "jpeg" && c.orientamento == 1) || c.genere == "png") return c;
    return documento_testo::forma_rtf(c, [&]() -> CodificaImmagine {
        if (c.genere == "jpeg") {
            const QByteArray diritto = jpeg_diritto(c.dati, c.orientamento);
            QBuffer b;
            b.setData(diritto);
            b.open(QIODevice::ReadOnly);
            // Its size now: a sliver of partial blocks may have gone.
            if (!diritto.isEmpty()) return {diritto, "jpeg", QImageReader(&b).size(), 1};
        }
        // Its points upright, whole up to what one picture is held at.
        const ImmagineDecodificata d = decodifica_immagine(c.dati, QSizeF(c.misura) / PUNTI_PER_UNITA);
        if (d.immagine.isNull()) return codifica_immagine(doc, nome);
        const bool jpeg = (c.genere == "jpeg" || c.genere == "webp") && !d.immagine.hasAlphaChannel();
        return {documento_testo::codifica_pixel(d.immagine, jpeg), jpeg ? "jpeg" : "png", d.immagine.size(),
                1};
    });
}

CodificaImmagine codifica_immagine(const QTextDocument& doc, const QString& nome) {
    CodificaImmagine c = codifica_tenuta(doc, nome);
    if (!c.dati.isEmpty()) return c;
    const QImage img = immagine_documento(doc, nome);
    if (img.isNull()) return {};
    // A photo with transparency is no JPEG.
    const bool jpeg = c.genere == "jpeg" && !img.hasAlphaChannel();
    return {documento_testo::codifica_pixel(img, jpeg), jpeg ? "jpeg" : "png", img.size(), 1};
}

QImage immagine_documento(const QTextDocument& doc, const QString& nome) {
    const QVariant r = doc.resource(QTextDocument::ImageResource, QUrl(nome));
    if (r.canConvert<QImage>()) {
        QImage i = r.value<QImage>();
        if (!i.isNull()) return i;
    }
    if (r.canConvert<QPixmap>()) {
        const QPixmap p = r.value<QPixmap>();
        if (!p.isNull()) return p.toImage();
    }
    // Each held at the size it shows, its own bytes kept.
    if (r.typeId() == QMetaType::QByteArray) {
        QImage i = decodifica_immagine(r.toByteArray()).immagine;
        if (!i.isNull()) return i;
    }
    if (nome.startsWith("data:")) return decodifica_immagine(dati_dell_indirizzo(nome.toLatin1())).immagine;
    const QUrl u(nome);
    const QString file = u.isLocalFile() ? u.toLocalFile() : nome;
    return leggi_immagine(file).immagine;
}

void copia_immagini(const QTextDocument& da, QTextDocument& a) {
    per_ogni_immagine(da, [&](int, const QTextImageFormat& f) {
        const QString n = f.name();
        const QImage i = immagine_documento(da, n);
        if (i.isNull()) return;
        aggiungi_risorsa_immagine(a, n, i);
        copia_codifica(da, a, n);
    });
}

int numero_immagini(const QTextDocument& doc) {
    int n = 0;
    per_ogni_immagine(doc, [&](int, const QTextImageFormat&) { ++n; });
    return n;
}

QTextCharFormat formato_testo(const QTextCharFormat& f) {
    QTextCharFormat t = f;
    t.clearProperty(QTextFormat::ObjectType);
    t.clearProperty(QTextFormat::ObjectIndex);
    // Every property of a picture (name, size, title …) lies in one range.
    const auto proprieta = f.properties();
    for (auto it = proprieta.cbegin(); it != proprieta.cend(); ++it)
        if (it.key() >= QTextFormat::ImageName && it.key() < QTextFormat::ImageName + 0x1000)
            t.clearProperty(it.key());
    return t;
}

bool formato_di_immagine(const QTextCharFormat& f) {
    return f.isImageFormat() || f.hasProperty(QTextFormat::ImageName);
}

void per_ogni_immagine(const QTextDocument& doc, const std::function<void(int, const QTextImageFormat&)>& fai,
                       int inizio, int fine) {
    if (fine < 0) fine = doc.characterCount();
    for (QTextBlock b = doc.findBlock(inizio); b.isValid() && b.position() < fine; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (!f.isImageFormat()) continue;
            const QString t = fr.text();
            const QTextImageFormat i = f.toImageFormat();
            for (int k = 0; k < t.size(); ++k) {
                const int pos = fr.position() + k;
                if (pos >= inizio && pos < fine && t[k] == QChar::ObjectReplacementCharacter) fai(pos, i);
            }
        }
}

int ripara_testo_immagini(QTextDocument& doc, int inizio, int fine) {
    if (fine < 0) fine = doc.characterCount();
    std::vector<documento_testo::CambioFormato> cambi;
    int riparati = 0;
    for (QTextBlock b = doc.findBlock(inizio); b.isValid() && b.position() < fine; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (!formato_di_immagine(f)) continue;
            const QString t = fr.text();
            // Each run of text in it, within the stretch, takes the text's format.
            for (int k = 0; k < t.size();) {
                if (t[k] == QChar::ObjectReplacementCharacter) {
                    ++k;
                    continue;
                }
                int fino = k;
                while (fino < t.size() && t[fino] != QChar::ObjectReplacementCharacter)
                    ++fino;
                const int da = std::max(inizio, fr.position() + k), a = std::min(fine, fr.position() + fino);
                if (a > da) {
                    cambi.push_back({da, a, formato_testo(f)});
                    riparati += a - da;
                }
                k = fino;
            }
        }
    documento_testo::applica_formati(doc, cambi, true);
    return riparati;
}

QSizeF misura_mostrata(const QTextDocument& doc, const QTextImageFormat& f) {
    const bool larga = f.hasProperty(QTextFormat::ImageWidth), alta = f.hasProperty(QTextFormat::ImageHeight);
    if (larga && alta) return QSizeF(f.width(), f.height());
    const QSizeF propria = immagine_documento(doc, f.name()).deviceIndependentSize();
    if (propria.isEmpty()) return QSizeF(larga ? f.width() : 0, alta ? f.height() : 0);
    if (larga) return QSizeF(f.width(), f.width() * propria.height() / propria.width());
    if (alta) return QSizeF(f.height() * propria.width() / propria.height(), f.height());
    return propria;
}

int adatta_immagini(QTextDocument& doc, const QSizeF& spazio, int inizio, int fine) {
    if (!(spazio.width() > 0 && spazio.height() > 0)) return 0;
    std::vector<documento_testo::CambioFormato> cambi;
    per_ogni_immagine(
        doc,
        [&](int pos, const QTextImageFormat& i) {
            QTextImageFormat f = i;
            const QSizeF m = misura_mostrata(doc, f);
            if (m.isEmpty() || (m.width() <= spazio.width() && m.height() <= spazio.height())) return;
            // Whole units below the room: Qt lays a picture out at its size rounded.
            const double s = std::min(spazio.width() / m.width(), spazio.height() / m.height());
            f.setWidth(std::max(1.0, std::floor(m.width() * s)));
            f.setHeight(std::max(1.0, std::floor(m.height() * s)));
            cambi.push_back({pos, pos + 1, f});
        },
        inizio, fine);
    documento_testo::applica_formati(doc, cambi, false);
    return int(cambi.size());
}

ImmaginiPerStampa::ImmaginiPerStampa(QTextDocument& doc, const std::vector<int>& posizioni, double dpi)
    : doc_(doc) {
    std::unordered_set<QString> fatte;
    const std::unordered_set<int> nella_pagina(posizioni.begin(), posizioni.end());
    // One point for all: the PDF stores one picture once.
    static const QImage punto = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.fill(Qt::white);
        return i;
    }();
    std::vector<QString> fuori;
    per_ogni_immagine(doc, [&](int pos, const QTextImageFormat& i) {
        if (!nella_pagina.count(pos)) fuori.push_back(i.name());
    });
    for (int pos : posizioni) {
        QTextCursor c(&doc);
        c.setPosition(pos + 1);
        const QTextCharFormat f = c.charFormat();
        if (!f.isImageFormat()) continue;
        const QTextImageFormat i = f.toImageFormat();
        if (!fatte.insert(i.name()).second) continue;
        const CodificaImmagine propria = codifica_tenuta(doc, i.name());
        if (propria.dati.isEmpty()) continue;
        const QImage tenuta = immagine_documento(doc, i.name());
        const QSizeF voluta = misura_mostrata(doc, i) * (dpi / dpi_documento());
        if (tenuta.width() >= std::min<double>(voluta.width(), propria.misura.width())) continue;
        // Held for a room that much smaller: a picture is held at PUNTI_PER_UNITA of its room.
        const ImmagineDecodificata d = decodifica_immagine(propria.dati, voluta / PUNTI_PER_UNITA);
        if (d.immagine.isNull()) continue;
        prima_.emplace_back(i.name(), tenuta);
        aggiungi_risorsa_immagine(doc, i.name(), d.immagine);
    }
    for (const QString& nome : fuori) {
        if (!fatte.insert(nome).second) continue;
        prima_.emplace_back(nome, immagine_documento(doc, nome));
        aggiungi_risorsa_immagine(doc, nome, punto);
    }
}

ImmaginiPerStampa::~ImmaginiPerStampa() {
    for (const auto& [nome, immagine] : prima_)
        aggiungi_risorsa_immagine(doc_, nome, immagine);
}
