#pragma once
// What a legacy workbook (.xls) would take once opened. Its library (FreeXL)
// reserves memory for every cell of every sheet's declared area when it opens
// the file, whatever the sheet holds: a file of a few kilobytes can declare
// sheets of 65,536 rows × 256 columns each, 256 MB apiece. The declared areas
// are read here first, from the workbook's own records, without the library.

#include <QtGlobal>

// The memory FreeXL takes for each cell it reserves.
inline constexpr qint64 BYTE_CELLA_XLS = 16;

// The cells the sheets of the legacy workbook open at `fd` declare, summed
// over its sheets (each sheet's last row × last column, as the library
// reserves them); -1 when the file holds no workbook stream that can be read.
qint64 celle_dichiarate_xls(int fd);
