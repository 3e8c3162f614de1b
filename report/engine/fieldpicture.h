// Pictures kept in database fields.
//
// A binary field of any database (a PostgreSQL bytea, an SQLite BLOB or GRAPHIC column) holds
// a picture when its bytes are a BMP, PNG, JPEG or GIF file. Graphic fields written on Windows
// carry an 8-byte header before the bitmap (count 1, type 0x0100, then the size of what
// follows as a 32-bit number); it is skipped where present. Only those four formats are
// decoded: whatever else a field holds is not handed to other image readers.
#pragma once

#include "fieldtypes.h"

#include <QByteArray>
#include <QImage>

namespace FieldPicture {

// Whether fields of `type` hold bytes that may be a picture.
bool isBinary(TFieldType type);

// The picture in `bytes`; a null image when they are none of the formats above.
QImage decode(const QByteArray &bytes);

} // namespace FieldPicture
