// PdfFontSet: the fonts a PDF's pages use, embedded at the end as subsets of the glyphs the
// pages drew.
//
// Each face (a family in one style, whatever its size) becomes one composite font: glyph
// indexes are written as they are (Identity-H), and the embedded subset keeps every glyph at
// its index (HarfBuzz's subsetter, glyphs not used left empty), so page content never needs
// renumbering and can be written before the set of glyphs is known. The widths table gives
// each used glyph's advance, and a ToUnicode map gives each glyph the character the font's
// character map draws with it, so text can be found and copied.
//
// The face's data is read back from Qt's font through its tables; TrueType and OpenType (CFF)
// outlines are embedded. One PdfFontSet serves the thread that draws the pages.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QString>

#include <memory>
#include <vector>

class PdfFile;

class PdfFontSet {
public:
    PdfFontSet();
    ~PdfFontSet();
    PdfFontSet(const PdfFontSet &) = delete;
    PdfFontSet &operator=(const PdfFontSet &) = delete;

    // The number of the face `font` is drawn in (its resource is /F<number>).
    int faceOf(const QRawFont &font);
    // What Qt's font engine makes up for a face drawn in a style it does not have: a bold or
    // italic asked of a family without that face (a fallback face for characters the label's
    // font lacks, most often) is drawn emboldened or slanted.
    struct Synthesis {
        bool bold = false;
        bool italic = false;
    };
    Synthesis synthesis(int face) const;

    // The advance of `glyph` as the widths table gives it, in thousandths of the font size;
    // marks the glyph used.
    int useGlyph(int face, quint32 glyph);

    // Writes every face used, each with its subset, and returns the font resources as the
    // inside of a dictionary ("/F1 12 0 R ..."). Faces that cannot be embedded are written
    // without their outlines (readers show them in a font of their own); their names are in
    // `*notEmbedded`.
    QByteArray write(PdfFile &file, QStringList *notEmbedded);

private:
    struct Face;
    static Synthesis synthesisOf(const QRawFont &font);
    Face &face(int number) { return *m_faces[number - 1]; }
    void writeFace(PdfFile &file, Face &face, int fontObject, QStringList *notEmbedded);

    std::vector<std::unique_ptr<Face>> m_faces;
    // The fonts last asked for, each with its face: a page asks for the same few again and again.
    QList<QPair<QRawFont, int>> m_known;
};
