/*
 * Collects the faces a PDF's pages draw with, numbering each face once whatever size it is met at,
 * and keeps for each face the advance of every glyph and which glyphs were used. faceOf() must
 * come before useGlyph() and synthesis() for that face. write() runs after the last page and gives
 * each face a composite font, its descendant, descriptor, ToUnicode map and, when possible, a
 * HarfBuzz subset of its used glyphs. Font data is taken from Qt's tables and rebuilt into one
 * font file for HarfBuzz to read.
 */
#include "pdffontset.h"

#include "pagedeflater.h"
#include "pdffile.h"

#include <QFont>
#include <QHash>
#include <QStringList>

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>

namespace {

// Big-endian, as font tables are. A read past the end gives 0, so a missing or short table reads
// as zeros rather than failing.
quint16 readU16(const QByteArray &table, int offset)
{
    if (offset + 2 > table.size())
        return 0;
    return quint16((uchar(table[offset]) << 8) | uchar(table[offset + 1]));
}

qint16 readS16(const QByteArray &table, int offset)
{
    return qint16(readU16(table, offset));
}

// The tables a PDF reader draws with: outlines, metrics and the hinting programs. The layout
// tables (GSUB, GPOS) serve shaping, which is done before the PDF is written.
constexpr const char *EmbeddedTables[]
    = {"head", "hhea", "hmtx", "maxp", "loca", "glyf", "cmap", "post",
       "name", "OS/2", "cvt ", "fpgm", "prep", "gasp", "CFF "};

// The tables of `font` as one font file, which HarfBuzz reads like one from disk.
QByteArray sfntOf(const QRawFont &font)
{
    // Only the tables named in EmbeddedTables are kept, in that order; those the face lacks are
    // left out of the file.
    QList<QPair<QByteArray, QByteArray>> tables;
    for (const char *tag : EmbeddedTables) {
        const QByteArray data = font.fontTable(tag);
        if (!data.isEmpty())
            tables.append({QByteArray(tag, 4), data});
    }
    const bool cff = std::any_of(tables.cbegin(), tables.cend(),
                                 [](const auto &table) { return table.first == "CFF "; });
    auto appendU16 = [](QByteArray &out, quint32 v) {
        out += char(v >> 8);
        out += char(v);
    };
    auto appendU32 = [&](QByteArray &out, quint32 v) {
        appendU16(out, v >> 16);
        appendU16(out, v & 0xffff);
    };
    // The directory header's search fields: power is the largest power of two not above the table
    // count. Ten tables give power 8, log2 3, a search range of 128 and a range shift of 160 - 128
    // = 32.
    const int count = int(tables.size());
    int power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    appendU32(file, cff ? 0x4F54544F : 0x00010000); // 'OTTO' or TrueType
    appendU16(file, count);
    appendU16(file, power * 16);
    appendU16(file, log2);
    appendU16(file, count * 16 - power * 16);
    // Table data starts after the 12-byte header and one 16-byte record per table. Each table is
    // padded to four bytes, which these offsets assume.
    quint32 offset = 12 + 16 * count;
    for (const auto &[tag, data] : tables) {
        quint32 sum = 0;
        // The checksum is the sum of the table's big-endian 32-bit words, the last one padded with
        // zeros, wrapping modulo 2^32.
        for (int i = 0; i < data.size(); i += 4) {
            quint32 word = 0;
            for (int j = 0; j < 4; ++j)
                word = (word << 8) | (i + j < data.size() ? uchar(data[i + j]) : 0);
            sum += word;
        }
        file += tag;
        appendU32(file, sum);
        appendU32(file, offset);
        appendU32(file, quint32(data.size()));
        offset += (data.size() + 3) & ~3;
    }
    for (const auto &table : std::as_const(tables)) {
        file += table.second;
        file.append((4 - table.second.size() % 4) % 4, '\0');
    }
    return file;
}

// A name as PDF names allow: letters, digits and a few marks.
QByteArray pdfName(const QByteArray &name)
{
    // Any other byte is dropped, so "My Font" becomes "MyFont". A name left empty becomes "Font".
    QByteArray out;
    for (char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.' || c == '+')
            out += c;
    }
    return out.isEmpty() ? QByteArrayLiteral("Font") : out;
}

QByteArray hex4(quint32 value)
{
    // Gives at least four uppercase hex digits; the buffer holds the eight a larger value needs.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%04X", value);
    return buffer;
}

} // namespace

// One face as written to the PDF; its number is its index in m_faces plus one.
struct PdfFontSet::Face {
    QRawFont font; // the face at the size it was first met
    QString key;
    Synthesis synthesis;
    int unitsPerEm = 1000;
    std::vector<int> widths; // by glyph, in thousandths of the font size
    // By glyph, the same length as widths; set by useGlyph() and read when choosing the subset's
    // glyphs.
    std::vector<bool> used;
};

PdfFontSet::PdfFontSet() = default;

PdfFontSet::Synthesis PdfFontSet::synthesisOf(const QRawFont &font)
{
    // The face's own style as FreeType reads it (OS/2's selection bits, else the header's), and
    // Qt's FreeType engine's rule for emboldening (not fixed pitch, below 64 pixels) and
    // slanting.
    const QByteArray head = font.fontTable("head");
    const QByteArray os2 = font.fontTable("OS/2");
    const QByteArray post = font.fontTable("post");
    // Bit 0 of head's macStyle is bold and bit 1 italic. OS/2's fsSelection, when the table is
    // long enough to hold it, overrides both (bit 5 bold, bit 0 italic).
    bool bold = readU16(head, 44) & 1;
    bool italic = readU16(head, 44) & 2;
    if (os2.size() >= 64) {
        const quint16 selection = readU16(os2, 62);
        bold = selection & 32;
        italic = selection & 1;
    }
    // post's isFixedPitch, a 32-bit value read as two halves.
    const bool fixedPitch = post.size() >= 16 && (readU16(post, 12) | readU16(post, 14)) != 0;
    Synthesis synthesis;
    // Bold is made up only when the face's own weight class, at offset 4 of OS/2, is also below
    // QFont::Bold. Without that field nothing is emboldened.
    synthesis.bold = font.weight() >= QFont::Bold && !bold && !fixedPitch && os2.size() >= 6
        && readU16(os2, 4) < QFont::Bold && font.pixelSize() < 64;
    synthesis.italic = font.style() != QFont::StyleNormal && !italic;
    return synthesis;
}
PdfFontSet::~PdfFontSet() = default;

int PdfFontSet::faceOf(const QRawFont &font)
{
    // The small cache is checked first. QRawFont equality includes the size, so this catches the
    // fonts asked for most recently.
    for (const auto &[known, number] : std::as_const(m_known)) {
        if (known == font)
            return number;
    }
    const Synthesis synthesis = synthesisOf(font);
    // Family, style and the made-up styles form the key. Sizes of one face therefore share a
    // number, while a synthesized bold gets a number apart from the plain face.
    const QString key = font.familyName() + u'\n' + font.styleName() + u'\n'
        + QString::number(synthesis.bold) + QString::number(synthesis.italic);
    int number = 0;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i]->key == key)
            number = int(i) + 1;
    }
    if (number == 0) {
        auto face = std::make_unique<Face>();
        face->font = font;
        face->key = key;
        face->synthesis = synthesis;
        const QByteArray head = font.fontTable("head");
        const QByteArray hhea = font.fontTable("hhea");
        const QByteArray hmtx = font.fontTable("hmtx");
        const QByteArray maxp = font.fontTable("maxp");
        // unitsPerEm is kept at least 1 so the scaling below cannot divide by zero.
        face->unitsPerEm = std::max<int>(1, readU16(head, 18));
        const int glyphs = readU16(maxp, 4);
        // hmtx holds `metrics` four-byte pairs of advance and bearing, capped here by the table's
        // length. Glyphs past them keep the last advance, because the loop carries `advance` over.
        const int metrics = std::min<int>(readU16(hhea, 34), int(hmtx.size() / 4));
        face->widths.resize(std::max(glyphs, metrics));
        int advance = 0;
        for (int glyph = 0; glyph < int(face->widths.size()); ++glyph) {
            if (glyph < metrics)
                advance = readU16(hmtx, 4 * glyph);
            // An advance of 1229 in a 2048-unit em gives 600 thousandths.
            face->widths[glyph] = int(std::lround(advance * 1000.0 / face->unitsPerEm));
        }
        face->used.resize(face->widths.size());

        m_faces.push_back(std::move(face));
        number = int(m_faces.size());
    }
    // The cache keeps the sixteen latest fonts, dropping the oldest. An entry is added whether the
    // face is new or was found by its key.
    if (m_known.size() >= 16)
        m_known.removeFirst();
    m_known.append({font, number});
    return number;
}

PdfFontSet::Synthesis PdfFontSet::synthesis(int face) const
{
    return m_faces[face - 1]->synthesis;
}

int PdfFontSet::useGlyph(int number, quint32 glyph)
{
    Face &f = face(number);
    // A glyph outside the widths table is not marked and advances by 0.
    if (glyph >= f.widths.size())
        return 0;
    f.used[glyph] = true;
    return f.widths[glyph];
}

QByteArray PdfFontSet::write(PdfFile &file, QStringList *notEmbedded)
{
    QByteArray resources;
    // Each face's font object is reserved here, so /F<i+1> names the same face faceOf() numbered.
    // writeFace() reserves the face's other objects after it.
    for (size_t i = 0; i < m_faces.size(); ++i) {
        const int object = file.reserve();
        writeFace(file, *m_faces[i], object, notEmbedded);
        resources += "/F" + QByteArray::number(qulonglong(i + 1)) + ' ' + QByteArray::number(object)
            + " 0 R";
    }
    return resources;
}

void PdfFontSet::writeFace(PdfFile &file, Face &face, int fontObject, QStringList *notEmbedded)
{
    // Used glyphs in ascending order, which both the subset tag's hash and the widths runs take.
    QList<quint32> glyphs;
    for (size_t glyph = 0; glyph < face.used.size(); ++glyph) {
        if (face.used[glyph])
            glyphs.append(quint32(glyph));
    }

    const QByteArray sfnt = sfntOf(face.font);
    // The blob reads sfnt in place, so sfnt must outlive hbFace; hbFace is destroyed below while
    // sfnt is still in scope.
    hb_blob_t *blob = hb_blob_create(sfnt.constData(), unsigned(sfnt.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t *hbFace = hb_face_create(blob, 0);
    hb_blob_destroy(blob);

    char nameBuffer[128];
    // Goes in as the buffer's size; HarfBuzz writes the name truncated to fit, with its
    // terminating zero.
    unsigned nameLength = sizeof nameBuffer;
    QByteArray postscriptName;
    if (hb_ot_name_get_utf8(hbFace, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &nameLength,
                            nameBuffer))
        postscriptName = nameBuffer;
    if (postscriptName.isEmpty())
        postscriptName = face.font.familyName().toLatin1();
    postscriptName = pdfName(postscriptName);
    // The six capitals before the name say the font is a subset; they differ between subsets.
    size_t hash = qHashMulti(0, postscriptName, glyphs);
    QByteArray tag;
    for (int i = 0; i < 6; ++i) {
        tag += char('A' + hash % 26);
        hash /= 26;
    }
    const QByteArray baseFont = tag + '+' + postscriptName;

    // The subset, glyphs at their own indexes.
    QByteArray fontFile;
    const bool cff = !face.font.fontTable("CFF ").isEmpty();
    if (hb_subset_input_t *input = hb_subset_input_create_or_fail()) {
        hb_set_t *set = hb_subset_input_glyph_set(input);
        // Glyph 0 is always kept. Keeping glyph indexes lets the page's glyph codes stand as CIDs
        // unchanged.
        hb_set_add(set, 0);
        for (quint32 glyph : std::as_const(glyphs))
            hb_set_add(set, glyph);
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        if (hb_face_t *subset = hb_subset_or_fail(hbFace, input)) {
            hb_blob_t *subsetBlob = hb_face_reference_blob(subset);
            unsigned length = 0;
            const char *data = hb_blob_get_data(subsetBlob, &length);
            fontFile = QByteArray(data, length);
            hb_blob_destroy(subsetBlob);
            hb_face_destroy(subset);
        }
        hb_subset_input_destroy(input);
    }
    // A failed subset, or a face with neither glyf nor CFF outlines, is written without a font
    // file.
    const bool embedded = !fontFile.isEmpty() && (cff || !face.font.fontTable("glyf").isEmpty());
    if (!embedded && notEmbedded)
        notEmbedded->append(face.font.familyName());

    // The character each used glyph draws, from the face's character map; the lowest wins.
    QHash<quint32, quint32> characters;
    {
        hb_font_t *font = hb_font_create(hbFace);
        hb_set_t *unicodes = hb_set_create();
        hb_face_collect_unicodes(hbFace, unicodes);
        hb_codepoint_t unicode = HB_SET_VALUE_INVALID;
        // The set yields code points in ascending order, and the contains() check keeps the first
        // one found, so a glyph keeps its lowest code point.
        while (hb_set_next(unicodes, &unicode)) {
            hb_codepoint_t glyph = 0;
            if (hb_font_get_nominal_glyph(font, unicode, &glyph) && glyph < face.used.size()
                && face.used[glyph] && !characters.contains(glyph))
                characters.insert(glyph, unicode);
        }
        hb_set_destroy(unicodes);
        hb_font_destroy(font);
    }
    hb_face_destroy(hbFace);

    // Reserved after the font object, in this order; the font file's object is reserved only when
    // it will be written.
    const int descendant = file.reserve();
    const int descriptor = file.reserve();
    const int toUnicode = file.reserve();
    const int fontFileObject = embedded ? file.reserve() : 0;

    // Widths: runs of neighbouring glyphs, "first [w w ...]".
    QByteArray widths = "[";
    // Used glyphs 3, 4, 5 and 9 give "[3 [w3 w4 w5] 9 [w9] ]"; with no glyph used the array is
    // empty.
    for (qsizetype i = 0; i < glyphs.size();) {
        qsizetype end = i + 1;
        while (end < glyphs.size() && glyphs[end] == glyphs[end - 1] + 1)
            ++end;
        widths += QByteArray::number(glyphs[i]) + " [";
        for (qsizetype j = i; j < end; ++j)
            widths += QByteArray::number(face.widths[glyphs[j]]) + ' ';
        // Drops the space after the run's last width.
        widths.chop(1);
        widths += "] ";
        i = end;
    }
    widths += ']';

    file.writeObject(fontObject,
                     "<</Type/Font/Subtype/Type0/BaseFont/" + baseFont
                         + "/Encoding/Identity-H/DescendantFonts[" + QByteArray::number(descendant)
                         + " 0 R]/ToUnicode " + QByteArray::number(toUnicode) + " 0 R>>");
    // TrueType outlines are reached through an identity CID-to-glyph map; the CFF descendant is
    // written without one.
    file.writeObject(descendant,
                     "<</Type/Font/Subtype/" + QByteArray(cff ? "CIDFontType0" : "CIDFontType2")
                         + "/BaseFont/" + baseFont
                         + "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                         + "/FontDescriptor " + QByteArray::number(descriptor) + " 0 R/W " + widths
                         + (cff ? "" : "/CIDToGIDMap/Identity") + ">>");

    const QByteArray head = face.font.fontTable("head");
    const QByteArray hhea = face.font.fontTable("hhea");
    const QByteArray post = face.font.fontTable("post");
    const QByteArray os2 = face.font.fontTable("OS/2");
    const double unit = 1000.0 / face.unitsPerEm;
    auto scaled = [&](int value) { return QByteArray::number(qRound(value * unit)); };
    // italicAngle is a signed 16.16 fixed-point number at offset 4 of post.
    const double italicAngle = post.size() >= 8
        ? qint32((uchar(post[4]) << 24) | (uchar(post[5]) << 16) | (uchar(post[6]) << 8)
                 | uchar(post[7]))
            / 65536.0
        : 0.0;
    const int ascent = readS16(hhea, 4);
    // sCapHeight exists from OS/2 version 2 on; older or short tables fall back to the ascent.
    const int capHeight = readU16(os2, 0) >= 2 && os2.size() >= 90 ? readS16(os2, 88) : ascent;
    // Flags 4 is symbolic, and 68 adds italic. The bounding box is head's xMin, yMin, xMax and
    // yMax, scaled to thousandths of an em.
    QByteArray descriptorText = "<</Type/FontDescriptor/FontName/" + baseFont + "/Flags "
        + QByteArray(italicAngle != 0 ? "68" : "4") + "/FontBBox[" + scaled(readS16(head, 36)) + ' '
        + scaled(readS16(head, 38)) + ' ' + scaled(readS16(head, 40)) + ' '
        + scaled(readS16(head, 42)) + "]/ItalicAngle ";
    PdfFile::appendNumber(descriptorText, italicAngle);
    descriptorText += "/Ascent " + scaled(ascent) + "/Descent " + scaled(readS16(hhea, 6))
        + "/CapHeight " + scaled(capHeight) + "/StemV 80";
    if (embedded)
        descriptorText += QByteArray(cff ? "/FontFile3 " : "/FontFile2 ")
            + QByteArray::number(fontFileObject) + " 0 R";
    file.writeObject(descriptor, descriptorText + ">>");

    if (embedded) {
        // For a TrueType file, Length1 gives the uncompressed size. A CFF-based font goes in as an
        // OpenType stream instead.
        file.writeStream(fontFileObject,
                         QByteArray(cff ? "/Subtype/OpenType" : "/Length1 ")
                             + (cff ? QByteArray() : QByteArray::number(fontFile.size()))
                             + "/Filter/FlateDecode",
                         PageDeflater::compress(fontFile));
    }

    // Each glyph code is two bytes, so the code space runs from 0000 to FFFF.
    QByteArray cmap = "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                      "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    QList<quint32> mapped = characters.keys();
    std::sort(mapped.begin(), mapped.end());
    // Mappings are sorted by glyph and written in blocks of at most 100, the most one beginbfchar
    // block may hold.
    for (qsizetype i = 0; i < mapped.size(); i += 100) {
        const qsizetype end = std::min(mapped.size(), i + 100);
        cmap += QByteArray::number(end - i) + " beginbfchar\n";
        for (qsizetype j = i; j < end; ++j) {
            const quint32 unicode = characters.value(mapped[j]);
            QByteArray utf16;
            // A character beyond the basic plane is written as a surrogate pair: U+1F600 gives v =
            // 0xF600, and so D83D followed by DE00.
            if (unicode > 0xffff) {
                const quint32 v = unicode - 0x10000;
                utf16 = hex4(0xd800 + (v >> 10)) + hex4(0xdc00 + (v & 0x3ff));
            } else {
                utf16 = hex4(unicode);
            }
            cmap += '<' + hex4(mapped[j]) + "><" + utf16 + ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    file.writeStream(toUnicode, "/Filter/FlateDecode", PageDeflater::compress(cmap));
}
