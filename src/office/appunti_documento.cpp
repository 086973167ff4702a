#include "appunti_documento.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QRegularExpression>
#include <QSizeF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <utility>

#include "documenti.h"
#include "documento_testo.h"
#include "porta_lettura.h"
#include "utente.h"

const QString MIME_DOCUMENTO = QStringLiteral("application/x-velmora-documento");

namespace appunti_documento {

// The kind of a picture alone on the clipboard, as desktop programs offer
// it: the most common first, then any other kind the program shows (WebP,
// GIF, TIFF …).
QString tipo_immagine(const QMimeData& m) {
    for (const char* t : {"image/png", "image/jpeg"})
        if (m.hasFormat(QLatin1String(t))) return QLatin1String(t);
    static const QStringList leggibili = [] {
        QStringList l;
        for (const QByteArray& t : QImageReader::supportedMimeTypes())
            l << QString::fromLatin1(t);
        return l;
    }();
    for (const QString& t : m.formats())
        if (leggibili.contains(t)) return t;
    return {};
}

// A page that is no more than its pictures: a browser copies a picture so,
// naming it by an address on the net, beside the picture's own bytes.
bool pagina_di_sole_immagini(const QString& html) {
    static const QRegularExpression marcatori(QStringLiteral("<[^>]*>|&nbsp;|\\s"));
    static const QRegularExpression intestazione(QStringLiteral("<head.*</head>"),
                                                 QRegularExpression::CaseInsensitiveOption |
                                                     QRegularExpression::DotMatchesEverythingOption);
    return QString(html).remove(intestazione).remove(marcatori).isEmpty();
}

// What a paste takes from the clipboard, first found first, read once:
// another program's clipboard sends its data anew at every read, a photo's
// megabytes each time.
struct Appunti {
    enum Genere { ImmagineSola, Documento, Pagina, Testo } genere = Testo;
    QByteArray dati; // the picture's bytes, or the program's own document
    QString testo;   // the page's HTML, or the plain text
    // What the paste would take, in bytes, before any of it is read into a document.
    qint64 misura() const {
        return genere == ImmagineSola || genere == Documento ? dati.size()
                                                             : testo.size() * qint64(sizeof(QChar));
    }
};

Appunti leggi_appunti(const QMimeData& m) {
    Appunti a;
    const bool nostro = m.hasFormat(MIME_DOCUMENTO);
    // The picture alone ("image/png" …), or with a page that is only that picture.
    if (const QString t = tipo_immagine(m); !t.isEmpty() && !nostro) {
        if (m.hasHtml()) {
            a.genere = Appunti::Pagina;
            a.testo = m.html();
            if (!pagina_di_sole_immagini(a.testo)) return a;
            a.testo.clear();
        }
        a.genere = Appunti::ImmagineSola;
        a.dati = m.data(t);
    } else if (nostro) {
        a.genere = Appunti::Documento;
        a.dati = m.data(MIME_DOCUMENTO);
    } else if (m.hasHtml()) {
        a.genere = Appunti::Pagina;
        a.testo = m.html();
    } else {
        a.testo = m.text();
    }
    return a;
}

// A picture's bytes as the one content of `copia`, at its own size, held for
// `spazio`; false, with why in `motivo`, when it cannot be read.
bool immagine_sola(QTextDocument& copia, const QByteArray& dati, const QSizeF& spazio, QString& motivo) {
    const ImmagineDecodificata d = decodifica_immagine(dati, spazio);
    if (d.immagine.isNull()) {
        motivo = motivo_illeggibile(d);
        return false;
    }
    QTextCursor(&copia).insertImage(immagine_a_misura_propria(copia, d));
    return true;
}

// A copy of the program's text, with a picture alone in it offered to other
// programs as a picture too ("image/png", and "image/jpeg" for a photo),
// made only when one of them asks for it: a paste elsewhere, never the copy.
class DatiCopiati : public QMimeData {
public:
    DatiCopiati(const QTextDocument& doc, const QString& nome) {
        const CodificaImmagine propria = codifica_tenuta(doc, nome);
        if (!propria.dati.isEmpty()) {
            propria_ = propria.dati;
            // A photo upright, as readers that do not turn it show it.
            const CodificaImmagine diritta = codifica_per_rtf(doc, nome);
            if (diritta.genere == "jpeg") jpeg_ = diritta.dati;
        }
        tenuta_ = immagine_documento(doc, nome);
    }

    QStringList formats() const override {
        QStringList f = QMimeData::formats();
        f << QStringLiteral("image/png");
        if (!jpeg_.isEmpty()) f << QStringLiteral("image/jpeg");
        return f;
    }

protected:
    QVariant retrieveData(const QString& tipo, QMetaType genere) const override {
        if (tipo == "image/jpeg" && !jpeg_.isEmpty()) return jpeg_;
        if (tipo != "image/png") return QMimeData::retrieveData(tipo, genere);
        if (png_.isEmpty()) {
            // A photo takes a moment to make: the other program's paste waits with a word.
            LetturaLunga lavoro = LetturaLunga::in_corso(QStringLiteral("Copia dell'immagine in corso…"));
            // Its own points, upright, as far as a picture is held (the points held for the screen else).
            QImage i = tenuta_;
            if (!propria_.isEmpty()) {
                const ImmagineDecodificata d = decodifica_immagine(propria_, QSizeF(1e6, 1e6));
                if (!d.immagine.isNull()) i = d.immagine;
            }
            in_disparte([&] {
                QBuffer b(&png_);
                b.open(QIODevice::WriteOnly);
                i.save(&b, "PNG");
            });
        }
        return png_;
    }

private:
    QByteArray propria_, jpeg_;
    QImage tenuta_;
    mutable QByteArray png_;
};

// One undo step, closed whatever happens inside it.
class PassoUnico {
public:
    explicit PassoUnico(QTextCursor& c) : c_(c) { c_.beginEditBlock(); }
    ~PassoUnico() { c_.endEditBlock(); }
    PassoUnico(const PassoUnico&) = delete;
    PassoUnico& operator=(const PassoUnico&) = delete;

private:
    QTextCursor& c_;
};

} // namespace appunti_documento

QMimeData* dati_da_copiare(const QTextCursor& selezione) {
    if (!selezione.hasSelection() || !selezione.document()) return nullptr;
    const QTextDocument& doc = *selezione.document();
    QTextDocument copia;
    copia.setDefaultFont(doc.defaultFont());
    QTextCursor(&copia).insertFragment(selezione.selection());
    copia_immagini(doc, copia);
    const QString testo = selezione.selection().toPlainText();
    // A picture alone (blanks aside) goes as a picture too.
    QString sola;
    if (testo.trimmed() == QString(QChar::ObjectReplacementCharacter))
        per_ogni_immagine(copia, [&](int, const QTextImageFormat& f) { sola = f.name(); });
    QMimeData* m = sola.isEmpty() ? new QMimeData : new appunti_documento::DatiCopiati(copia, sola);
    m->setText(testo_semplice(testo));
    m->setHtml(documento_in_html(copia, nullptr));
    m->setData(MIME_DOCUMENTO, contenitore_documento(copia));
    return m;
}

bool appunti_incollabili(const QMimeData* m) {
    return m && (m->hasFormat(MIME_DOCUMENTO) || m->hasHtml() || m->hasText() ||
                 !appunti_documento::tipo_immagine(*m).isEmpty());
}

bool incolla_in_documento(const QMimeData* m, QTextCursor& c, const QSizeF& spazio) {
    using namespace appunti_documento;
    if (!appunti_incollabili(m) || !c.document()) return false;
    QTextDocument& doc = *c.document();
    Appunti appunti = leggi_appunti(*m);
    const qint64 misura = appunti.misura();
    if (misura > MISURA_MASSIMA_DOCUMENTO) {
        messaggio("Ciò che è negli appunti è di " + misura_leggibile(misura) + ", più dei " +
                      misura_leggibile(MISURA_MASSIMA_DOCUMENTO) +
                      " che un documento può tenere: non è stato incollato.",
                  48, "");
        return false;
    }
    ImmaginiMancanti mancanti;
    QString illeggibile; // why a picture alone on the clipboard cannot be read
    bool incollato = false;
    {
        LetturaLunga lavoro = LetturaLunga::in_corso(QStringLiteral("Incollamento in corso…"));
        const auto avanzamento = lavoro.avanzamento();
        incollato = entro_la_memoria(
            QStringLiteral(
                "Memoria insufficiente: ciò che è negli appunti non è stato incollato per intero."),
            [&] {
                // Read into a document of its own first: the one on screen
                // takes it whole, its pictures held at the size they show.
                DocumentoProtetto copia;
                copia.setDefaultFont(doc.defaultFont());
                // What was read is let go as soon as it is taken in.
                bool ricco = false;
                if (appunti.genere == Appunti::ImmagineSola) {
                    if (!immagine_sola(copia, std::exchange(appunti.dati, {}), spazio, illeggibile)) return;
                    ricco = true;
                } else if (appunti.genere == Appunti::Documento) {
                    ricco = leggi_contenitore(std::exchange(appunti.dati, {}), copia, avanzamento);
                }
                // A page read already, or the one beside a document that could not be read.
                if (!ricco && m->hasHtml()) {
                    html_in_documento(appunti.genere == Appunti::Pagina ? std::exchange(appunti.testo, {})
                                                                        : m->html(),
                                      copia, nullptr, avanzamento);
                    ricco = true;
                }
                const PassoUnico passo(c);
                const int inizio = c.selectionStart();
                if (ricco) {
                    copia_immagini(copia, doc);
                    c.insertFragment(QTextDocumentFragment(&copia));
                    mancanti = immagini_mancanti(copia);
                } else {
                    // Beside a picture or a field, plain text is neither.
                    QTextCharFormat f = formato_testo(c.charFormat());
                    togli_campo(f);
                    QString testo = appunti.genere == Appunti::Testo ? std::move(appunti.testo) : m->text();
                    c.insertText(testo.remove('\r'), f);
                }
                const int fine = c.position();
                ripara_testo_immagini(doc, inizio, fine);
                adatta_immagini(doc, spazio, inizio, fine);
                normalizza_campi(doc, inizio, fine);
            });
    }
    if (!illeggibile.isEmpty()) {
        messaggio("L'immagine negli appunti non si può incollare: " + illeggibile + ".", 48, "");
        return false;
    }
    if (!mancanti.vuoto()) messaggio(testo_immagini_mancanti({}, mancanti), 48, "");
    return incollato;
}

void modifica_entro_la_memoria(const std::function<void()>& modifica) {
    entro_la_memoria(
        QStringLiteral("Memoria insufficiente: la modifica del testo non è stata fatta per intero."),
        modifica);
}
