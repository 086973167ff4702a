#pragma once
// How a record type describes its fields once: each struct has
//     template <class V> void campi(V&& v) { v("descrizione", descrizione); ... }
// listing its fields in template order. Serialisation to the record-file
// library, the check against the file's template and the buffer copies all
// follow from that one list.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vmx.h"

namespace records {

// Creation data of one data file.
struct InfoFile {
    const char* base; // base name: "condo", "sd" ...
    int archivio;     // archive number for errore_archivi
    int lunghezza_chiave;
    int terzo;        // third creation number
    const char* tmpl; // the field template, exactly as the file is created
};

namespace detail {
inline void scrivi(vmx::Record& r, const QString& s) {
    // A short text of plain ASCII (codes, dates, most names) goes in as it
    // stands behind its length, which the library keeps in one byte below
    // 128; any other text through UTF-8.
    const qsizetype n = s.size();
    if (n < 0x80) {
        std::string& d = r.dati();
        const std::size_t inizio = d.size();
        d.resize(inizio + 1 + std::size_t(n));
        char* p = d.data() + inizio;
        *p++ = char(n);
        const QChar* c = s.constData();
        char16_t tutti = 0;
        for (qsizetype i = 0; i < n; ++i) {
            tutti |= c[i].unicode();
            p[i] = char(c[i].unicode());
        }
        if (tutti < 0x80) return;
        d.resize(inizio);
    }
    const QByteArray b = s.toUtf8();
    r.testo(std::string_view(b.constData(), std::size_t(b.size())));
}
inline void scrivi(vmx::Record& r, std::int16_t v) {
    r.int16(v);
}
inline void scrivi(vmx::Record& r, std::int32_t v) {
    r.int32(v);
}
inline void scrivi(vmx::Record& r, double v) {
    r.dbl(v);
}
template <class T, std::size_t N> void scrivi(vmx::Record& r, const std::array<T, N>& a) {
    if constexpr (std::is_arithmetic_v<T>) {
        // Numbers are stored as they stand in memory, one after the other: the whole run at once.
        r.dati().append(reinterpret_cast<const char*>(a.data()), sizeof a);
    } else {
        for (const auto& e : a)
            scrivi(r, e);
    }
}
inline void leggi(vmx::Record::Lettore& l, QString& s) {
    auto t = l.testo();
    s = QString::fromUtf8(t.data(), qsizetype(t.size()));
}
inline void leggi(vmx::Record::Lettore& l, std::int16_t& v) {
    v = l.int16();
}
inline void leggi(vmx::Record::Lettore& l, std::int32_t& v) {
    v = l.int32();
}
inline void leggi(vmx::Record::Lettore& l, double& v) {
    v = l.dbl();
}
template <class T, std::size_t N> void leggi(vmx::Record::Lettore& l, std::array<T, N>& a) {
    // A run of numbers at once; a short record element by element, as each read stops there.
    if constexpr (std::is_same_v<T, double>) {
        if (l.copia_numeri(a.data(), N) || !l.ok()) return;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (l.copia(a.data(), sizeof a)) return;
    }
    for (auto& e : a)
        leggi(l, e);
}
// Walks a field without keeping it.
inline void salta(vmx::Record::Lettore& l, const QString&) {
    l.testo();
}
template <class T> void salta(vmx::Record::Lettore& l, const T&) {
    T x;
    leggi(l, x);
}
template <class T, std::size_t N> void salta(vmx::Record::Lettore& l, const std::array<T, N>& a) {
    if constexpr (std::is_same_v<T, double>) {
        if (l.salta_numeri(N) || !l.ok()) return;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (l.salta(sizeof a)) return;
    }
    for (const auto& e : a)
        salta(l, e);
}
template <class T> constexpr vmx::Tipo tipo_di() {
    if constexpr (std::is_same_v<T, QString>)
        return vmx::Tipo::Testo;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return vmx::Tipo::Int16;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return vmx::Tipo::Int32;
    else
        return vmx::Tipo::Double;
}
template <class T> struct elem {
    using tipo = T;
    static constexpr int n = 0;
};
template <class T, std::size_t N> struct elem<std::array<T, N>> {
    using tipo = T;
    static constexpr int n = int(N);
};
} // namespace detail

// Encodes a record struct into the library's record.
template <class R> void in_record(R& rec, vmx::Record& out) {
    out.clear();
    rec.campi([&](const char*, auto& f) { detail::scrivi(out, f); });
}

// Decodes; false when the stored record does not match the struct.
template <class R> bool da_record(const vmx::Record& in, R& rec) {
    vmx::Record::Lettore l(in);
    rec.campi([&](const char*, auto& f) { detail::leggi(l, f); });
    return l.ok() && l.finito();
}

// The fields named, as a mask for da_record_in_parte (the field list's
// order, one bit each).
template <class R> std::uint64_t campi_scelti(std::initializer_list<std::string_view> nomi) {
    R rec{};
    std::uint64_t maschera = 0;
    int i = 0;
    rec.campi([&](const char* nome, const auto&) {
        if (std::find(nomi.begin(), nomi.end(), std::string_view(nome)) != nomi.end()) maschera |= 1ull << i;
        ++i;
    });
    return maschera;
}

// Decodes only the fields of the mask (the others keep what they held): a
// long pass that needs a few fields of each record does not make texts of
// the rest. False, as da_record, when the record does not match the struct.
template <class R> bool da_record_in_parte(const vmx::Record& in, R& rec, std::uint64_t campi) {
    vmx::Record::Lettore l(in);
    int i = 0;
    rec.campi([&](const char*, auto& f) {
        if (campi >> i++ & 1)
            detail::leggi(l, f);
        else
            detail::salta(l, f);
    });
    return l.ok() && l.finito();
}

// A field as stored, read in place: a text as its UTF-8 bytes (a view into
// the record, valid while the record is), a number widened to double.
struct CampoGrezzo {
    std::string_view testo;
    double numero = 0;
    // The text made a QString, for a record a pass keeps.
    QString in_testo() const { return QString::fromUtf8(testo.data(), qsizetype(testo.size())); }
};

// The place of a field in the field list, or -1.
template <class R> int posizione_campo(std::string_view nome) {
    R rec{};
    int i = 0, trovato = -1;
    rec.campi([&](const char* n, const auto&) {
        if (trovato < 0 && std::string_view(n) == nome) trovato = i;
        ++i;
    });
    return trovato;
}

// Reads the fields of the mask (campi_scelti) in place, into `out` at each
// field's place in the field list; the other places keep what they held.
// For a pass over many records that needs a few fields of each and makes
// texts only of those it keeps. Arrays are walked, never read. False, as
// da_record, when the record does not match the struct.
template <class R, std::size_t N>
bool campi_grezzi(std::string_view in, std::uint64_t campi, std::array<CampoGrezzo, N>& out) {
    static R forma{};
    vmx::Record::Lettore l(in);
    std::size_t i = 0;
    forma.campi([&](const char*, const auto& f) {
        using F = std::decay_t<decltype(f)>;
        const bool scelto = (campi >> i & 1) && i < N;
        if constexpr (std::is_same_v<F, QString>) {
            const std::string_view t = l.testo();
            if (scelto) out[i].testo = t;
        } else if constexpr (std::is_arithmetic_v<F>) {
            F v;
            detail::leggi(l, v);
            if (scelto) out[i].numero = double(v);
        } else {
            detail::salta(l, f);
        }
        ++i;
    });
    return l.ok() && l.finito();
}
template <class R, std::size_t N>
bool campi_grezzi(const vmx::Record& in, std::uint64_t campi, std::array<CampoGrezzo, N>& out) {
    return campi_grezzi<R>(std::string_view(in.dati()), campi, out);
}

// Whether the stored record matches the struct (da_record would succeed);
// `rec` only lends its field list.
template <class R> bool record_valido(std::string_view in, R& rec) {
    vmx::Record::Lettore l(in);
    rec.campi([&](const char*, const auto& f) { detail::salta(l, f); });
    return l.ok() && l.finito();
}
template <class R> bool record_valido(const vmx::Record& in, R& rec) {
    return record_valido(std::string_view(in.dati()), rec);
}

// The field list as the library sees it (type and array length, no index
// widths), to check each struct against its template literal.
struct Descrizione {
    const char* nome;
    vmx::Tipo tipo;
    int elementi;
};
template <class R> std::vector<Descrizione> descrivi() {
    std::vector<Descrizione> d;
    R rec{};
    rec.campi([&](const char* nome, auto& f) {
        using F = std::decay_t<decltype(f)>;
        using E = typename detail::elem<F>::tipo;
        d.push_back({nome, detail::tipo_di<E>(), detail::elem<F>::n});
    });
    return d;
}

} // namespace records
