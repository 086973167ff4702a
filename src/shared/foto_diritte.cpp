/*
 * Rearranges a JPEG's compressed blocks with TurboJPEG's lossless transform so that the picture
 * stands upright, then patches its EXIF tag to match. jpeg_diritto maps the orientation to an
 * operation, tries the transform strictly and then with trimming, and hands the result to
 * togli_orientamento, which walks the segments up to the EXIF block. Failure travels as an empty
 * array or false, and the input of jpeg_diritto is never modified.
 */
#include "foto_diritte.h"

#include <turbojpeg.h>

namespace {

// What turns each EXIF orientation upright.
int operazione(int orientamento) {
    switch (orientamento) {
    case 2:
        return TJXOP_HFLIP;
    case 3:
        return TJXOP_ROT180;
    case 4:
        return TJXOP_VFLIP;
    case 5:
        return TJXOP_TRANSPOSE;
    case 6:
        return TJXOP_ROT90;
    case 7:
        return TJXOP_TRANSVERSE;
    case 8:
        return TJXOP_ROT270;
    default:
        // Orientation 1 and values outside 2 to 8 end here, and jpeg_diritto then returns empty.
        return TJXOP_NONE;
    }
}

// The turn with the given options; empty when the library refuses it.
QByteArray trasforma(const QByteArray& jpeg, int op, int opzioni) {
    tjhandle h = tjInitTransform();
    if (!h) return {};
    tjtransform t{};
    t.op = op;
    t.options = opzioni;
    unsigned char* uscita = nullptr;
    unsigned long misura = 0;
    QByteArray r;
    if (tjTransform(h, reinterpret_cast<const unsigned char*>(jpeg.constData()), (unsigned long)jpeg.size(),
                    1, &uscita, &misura, &t, 0) == 0)
        r = QByteArray(reinterpret_cast<const char*>(uscita), qsizetype(misura));
    // The library allocated this buffer because uscita started null; r already holds its own copy.
    tjFree(uscita);
    tjDestroy(h);
    return r;
}

} // namespace

bool togli_orientamento(QByteArray& jpeg) {
    // Reads past the end give 0, so a truncated file fails the comparisons instead of overrunning.
    const auto byte = [&](qsizetype i) { return i < jpeg.size() ? uchar(jpeg[i]) : 0; };
    if (byte(0) != 0xFF || byte(1) != 0xD8) return false;
    // The markers before the picture's data, each with its length.
    for (qsizetype i = 2; i + 4 <= jpeg.size() && byte(i) == 0xFF;) {
        const int marcatore = byte(i + 1);
        if (marcatore == 0xDA || marcatore == 0xD9) break;
        // Big-endian, counting its own two bytes but not the marker: 00 10 at i = 2 is 16, so the
        // next segment starts at 20.
        const qsizetype lunghezza = (byte(i + 2) << 8) | byte(i + 3);
        const qsizetype fine = i + 2 + lunghezza;
        if (lunghezza < 2 || fine > jpeg.size()) return false;
        // Other data, such as XMP, can share this marker, so the signature decides.
        if (marcatore == 0xE1 && jpeg.mid(i + 4, 6) == QByteArray("Exif\0\0", 6)) {
            const qsizetype tiff = i + 10;
            const bool intel = jpeg.mid(tiff, 2) == "II";
            if (!intel && jpeg.mid(tiff, 2) != "MM") return false;
            const auto u16 = [&](qsizetype p) {
                return intel ? byte(p) | (byte(p + 1) << 8) : (byte(p) << 8) | byte(p + 1);
            };
            const auto u32 = [&](qsizetype p) {
                return intel ? quint32(u16(p)) | (quint32(u16(p + 2)) << 16)
                             : (quint32(u16(p)) << 16) | quint32(u16(p + 2));
            };
            // The offset counts from the TIFF header, not from the file's start.
            const qsizetype ifd = tiff + qsizetype(u32(tiff + 4));
            if (ifd + 2 > fine) return false;
            const int voci = u16(ifd);
            for (int k = 0; k < voci; ++k) {
                const qsizetype v = ifd + 2 + 12 * k;
                if (v + 12 > fine) return false;
                if (u16(v) != 0x0112) continue;
                // A SHORT, left-justified in the value field.
                jpeg[v + 8] = char(intel ? 1 : 0);
                // The size is unchanged, so segment lengths and offsets stay valid.
                jpeg[v + 9] = char(intel ? 0 : 1);
                return true;
            }
            return false;
        }
        i = fine;
    }
    return false;
}

QByteArray jpeg_diritto(const QByteArray& jpeg, int orientamento) {
    const int op = operazione(orientamento);
    if (op == TJXOP_NONE) return {};
    // Whole where the blocks fit the edges, else without the partial blocks.
    QByteArray r = trasforma(jpeg, op, TJXOPT_PERFECT);
    // For example, mirroring a width of 1000 with 16-point blocks keeps 992.
    if (r.isEmpty()) r = trasforma(jpeg, op, TJXOPT_TRIM);
    // The markers came along: the orientation, now done, must not be done again.
    if (r.isEmpty() || !togli_orientamento(r)) return {};
    return r;
}
