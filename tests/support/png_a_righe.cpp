/*
 * Builds one row of pixels and has libpng write that same row once for each line of the picture,
 * collecting the compressed bytes in a QByteArray. The public function fills the row and owns the
 * libpng structures, while the two helpers make the writing calls and receive the output. An error
 * inside libpng jumps back to the public function, which frees the structures on both paths.
 */
#include "png_a_righe.h"

#include <csetjmp>
#include <png.h>
#include <vector>

namespace {

void aggiungi(png_structp png, png_bytep dati, size_t n) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(dati), qsizetype(n));
}

// Nothing here has a destructor: libpng jumps back to png_a_righe on an error.
void scrivi_righe(png_structp png, png_infop info, int larghezza, int altezza, TipoPng tipo, QColor sinistra,
                  QColor destra, std::vector<png_byte>& riga) {
    const int tipo_png = tipo == TipoPng::Tavolozza ? PNG_COLOR_TYPE_PALETTE
                         : tipo == TipoPng::Grigi   ? PNG_COLOR_TYPE_GRAY
                                                    : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, png_uint_32(larghezza), png_uint_32(altezza), 8, tipo_png, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color tavolozza[2] = {
        {png_byte(sinistra.red()), png_byte(sinistra.green()), png_byte(sinistra.blue())},
        {png_byte(destra.red()), png_byte(destra.green()), png_byte(destra.blue())}};
    if (tipo == TipoPng::Tavolozza) png_set_PLTE(png, info, tavolozza, 2);
    png_set_compression_level(png, 9);
    // Puts out the chunks that come before the pixels, PLTE among them, so the palette has to be
    // set by now.
    png_write_info(png, info);
    for (int y = 0; y < altezza; ++y)
        png_write_row(png, riga.data());
    png_write_end(png, nullptr);
}

} // namespace

QByteArray png_a_righe(int larghezza, int altezza, TipoPng tipo, QColor sinistra, QColor destra) {
    QByteArray dati;
    const int canali = tipo == TipoPng::Colori ? 3 : 1;
    std::vector<png_byte> riga(size_t(larghezza) * size_t(canali));
    for (int x = 0; x < larghezza; ++x) {
        // Integer division gives the odd column to the right half: at width 5, columns 0 and 1 are
        // left and 2 to 4 right.
        const QColor& c = x < larghezza / 2 ? sinistra : destra;
        png_byte* p = &riga[size_t(x) * size_t(canali)];
        if (tipo == TipoPng::Tavolozza)
            p[0] = x < larghezza / 2 ? 0 : 1;
        else if (tipo == TipoPng::Grigi)
            p[0] = png_byte(qGray(c.rgb()));
        else
            p[0] = png_byte(c.red()), p[1] = png_byte(c.green()), p[2] = png_byte(c.blue());
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Volatile, because a plain local changed after setjmp has no definite value once longjmp has
    // come back.
    volatile bool fatto = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &dati, aggiungi, nullptr);
        scrivi_righe(png, info, larghezza, altezza, tipo, sinistra, destra, riga);
        fatto = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // Bytes collected before an error are dropped, so a caller does not get a PNG cut short.
    return fatto ? dati : QByteArray();
}
