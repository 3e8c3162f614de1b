// PageCompression: packs the encoded items of a completed page and unpacks them again.
//
// A run packs every page it stores and a preview or an export unpacks every page it draws, so
// the compressor and decompressor of each thread are made once and reset for each page: setting
// up a zlib stream allocates and clears a quarter of a megabyte, many times the work of packing
// a listing page. The format is raw deflate at the fastest level; the unpacked size is kept by
// the caller.
#pragma once

#include <QByteArray>

namespace PageCompression {

// The packed bytes; null when packing would not make them smaller.
QByteArray pack(const QByteArray &plain);
// The `plainSize` bytes that `packed` came from. Packed pages never leave memory, so bytes that
// do not unpack are a broken invariant: the process stops.
QByteArray unpack(const QByteArray &packed, qsizetype plainSize);

} // namespace PageCompression
