/*
 * Packs and unpacks page bytes as raw deflate. Each thread gets one zlib compressor and one
 * decompressor, set up on that thread's first call and only reset for later pages. Deflater
 * returns null instead of output as large as its input. Inflater stops the process on any mismatch
 * with the given size, so the caller must keep the unpacked size beside the packed bytes.
 */
#include "pagecompression.h"

#include <QtGlobal>

#include <vector>

#include <zlib.h>

namespace {

constexpr int FastestLevel = 1;
constexpr int RawDeflateWindowBits = -15; // no zlib header or checksum: the bytes stay in memory
constexpr int DefaultMemoryLevel = 8;

class Deflater {
public:
    Deflater()
    {
        // When setup fails, m_ready stays false and every later pack() on this thread returns
        // null.
        m_ready = deflateInit2(&m_stream, FastestLevel, Z_DEFLATED, RawDeflateWindowBits,
                               DefaultMemoryLevel, Z_DEFAULT_STRATEGY)
            == Z_OK;
    }
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    QByteArray pack(const QByteArray &plain)
    {
        // The size limit keeps the length within the 32-bit uInt counters of z_stream; an empty or
        // oversized page also comes back null.
        if (!m_ready || plain.isEmpty() || plain.size() > qsizetype(UINT_MAX / 2))
            return {};
        deflateReset(&m_stream);
        // Anything not smaller than the input is of no use: stop there.
        m_buffer.resize(size_t(plain.size()));
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
        m_stream.avail_in = uInt(plain.size());
        m_stream.next_out = m_buffer.data();
        m_stream.avail_out = uInt(m_buffer.size());
        // The output buffer has only as many bytes as the input, so deflate reaches Z_STREAM_END
        // only when the whole packed page fit; otherwise pack() returns null.
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return {};
        return QByteArray(reinterpret_cast<const char *>(m_buffer.data()),
                          qsizetype(m_stream.total_out));
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
    // Kept between pages, so the resize in each pack() reuses the allocation once it has grown.
    std::vector<Bytef> m_buffer;
};

class Inflater {
public:
    Inflater() { m_ready = inflateInit2(&m_stream, RawDeflateWindowBits) == Z_OK; }
    ~Inflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    QByteArray unpack(const QByteArray &packed, qsizetype plainSize)
    {
        QByteArray plain(plainSize, Qt::Uninitialized);
        bool complete = m_ready;
        if (complete) {
            inflateReset(&m_stream);
            m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
            m_stream.avail_in = uInt(packed.size());
            m_stream.next_out = reinterpret_cast<Bytef *>(plain.data());
            m_stream.avail_out = uInt(plain.size());
            // Success needs both Z_STREAM_END and exactly plainSize bytes out; a stream that ends
            // short or needs more room than plainSize stops the process below.
            complete = inflate(&m_stream, Z_FINISH) == Z_STREAM_END
                && qsizetype(m_stream.total_out) == plainSize;
        }
        if (!complete)
            qFatal("Page store: a packed page does not unpack to its %lld bytes",
                   static_cast<long long>(plainSize));
        return plain;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

namespace PageCompression {

QByteArray pack(const QByteArray &plain)
{
    // thread_local gives each thread its own stream, so threads never share a z_stream; it is
    // destroyed when its thread ends.
    static thread_local Deflater deflater;
    return deflater.pack(plain);
}

QByteArray unpack(const QByteArray &packed, qsizetype plainSize)
{
    static thread_local Inflater inflater;
    return inflater.unpack(packed, plainSize);
}

} // namespace PageCompression
