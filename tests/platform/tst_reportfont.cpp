// TFont: Height/Size arithmetic, the QFont it becomes, measuring at 96 dpi, and its stream rows.
#include "component.h"
#include "reportfont.h"

#include <QFontInfo>
#include <QImage>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The smallest streamable class with a font: as a control, it does not store its font while
// ParentFont is set, and it counts the font changes the rows make.
class TFontHolder : public TComponent {
public:
    using TComponent::TComponent;

    const TFont &Font() const { return m_font; }
    // Each call counts as one change, so the tests can check that every row write goes through
    // this setter.
    void SetFont(const TFont &font)
    {
        m_font = font;
        ++fontChanges;
    }
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont) { m_parentFont = parentFont; }

    const ClassInfo &classInfo() const override;

    int fontChanges = 0;

private:
    TFont m_font;
    // When set, the stored predicate passed to fontProperties is false, so no Font.* row is
    // written.
    bool m_parentFont = false;
};

// The table is built once, on first use. Its parent, componentClassInfo(), supplies the Tag row,
// and fontProperties expands the single Font property into leaf rows that read and write the whole
// font through Font() and SetFont().
const ClassInfo &TFontHolder::classInfo() const
{
    static const ClassInfo info{
        QStringLiteral("TFontHolder"),
        &componentClassInfo(),
        fontProperties<TFontHolder>(QStringLiteral("Font"), &TFontHolder::Font,
                                    &TFontHolder::SetFont,
                                    [](const TFontHolder &holder) { return !holder.ParentFont(); }),
        {},
    };
    return info;
}

// The row is looked up by its full dotted name, for example "Font.Height".
const PropertyInfo &row(const TFontHolder &holder, const char *name)
{
    const PropertyInfo *property = holder.classInfo().findProperty(QLatin1String(name));
    Q_ASSERT(property);
    return *property;
}

// A 1×1 image carries the resolution: dots per meter are dpi / 0.0254, so 96 dpi gives
// qRound(3779.5) = 3780. QFontMetricsF then measures the text as that device would.
qreal widthOnDevice(const QFont &font, int dpi, const QString &text)
{
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    return QFontMetricsF(font, &device).horizontalAdvance(text);
}

} // namespace

class TestReportFont : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void sizeFromHeight_data();
    void sizeFromHeight();
    void heightFromSize_data();
    void heightFromSize();
    void toQFontTakesEmHeightAndStyle_data();
    void toQFontTakesEmHeightAndStyle();
    void positiveHeightIsCellHeight();
    void absurdHeightIsBounded();
    void familiesResolveToMetricTwins_data();
    void familiesResolveToMetricTwins();
    void measuredWidthDoesNotDependOnDeviceDpi_data();
    void measuredWidthDoesNotDependOnDeviceDpi();
    void fromQFont_data();
    void fromQFont();
    void streamRowsInFrameworkOrder();
    void streamRowsAlwaysWrittenExceptNameAndPitch();
    void streamRowsReadAndWriteThroughTheOwner();
    void streamRowsNotStoredWithParentFont();
};

void TestReportFont::defaults()
{
    const TFont font;
    QCOMPARE(font.Charset(), DEFAULT_CHARSET);
    QCOMPARE(font.Color(), clWindowText);
    // A height of -11 px is 8.25 pt at 96 dpi, which gives the Size of 8 checked below.
    QCOMPARE(font.Height(), -11);
    QCOMPARE(font.Name(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(font.Style(), TFontStyles());
    QCOMPARE(font.Pitch(), fpDefault);
    QCOMPARE(font.Size(), 8);
}

// Size is -Height × 72 / 96, rounded away from zero. For example, -11 gives 8.25, so 8; -14 gives
// 10.5, so 11; and a positive 16 gives -12.
void TestReportFont::sizeFromHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("size");
    QTest::newRow("-11 px is 8 pt") << -11 << 8;
    QTest::newRow("-13 px is 10 pt") << -13 << 10;
    QTest::newRow("-16 px is 12 pt") << -16 << 12;
    QTest::newRow("-12 px is 9 pt") << -12 << 9;
    QTest::newRow("-14 px, 10.5 pt, rounds away from zero") << -14 << 11;
    QTest::newRow("positive cell height gives a negative size") << 16 << -12;
    QTest::newRow("zero") << 0 << 0;
}

void TestReportFont::sizeFromHeight()
{
    QFETCH(int, height);
    QFETCH(int, size);
    TFont font;
    font.SetHeight(height);
    QCOMPARE(font.Size(), size);
}

// Height is -(Size × 96 / 72), rounded. For example, 11 pt is 14.67 px, so -15; 36 pt is exactly
// 48 px, so -48.
void TestReportFont::heightFromSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("height");
    QTest::newRow("8 pt") << 8 << -11;
    QTest::newRow("9 pt") << 9 << -12;
    QTest::newRow("10 pt") << 10 << -13;
    QTest::newRow("11 pt, 14.67 px") << 11 << -15;
    QTest::newRow("12 pt") << 12 << -16;
    QTest::newRow("36 pt") << 36 << -48;
}

void TestReportFont::heightFromSize()
{
    QFETCH(int, size);
    QFETCH(int, height);
    TFont font;
    font.SetSize(size);
    QCOMPARE(font.Height(), height);
    QCOMPARE(font.Size(), size);
}

// The pixel size is the magnitude of a negative height, and a height of zero falls back to the
// default 11 px. Each style bit maps to one QFont flag.
void TestReportFont::toQFontTakesEmHeightAndStyle_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("default 8 pt") << -11 << 0 << 11;
    QTest::newRow("12 pt bold") << -16 << int(fsBold) << 16;
    QTest::newRow("italic underlined") << -13 << int(fsItalic | fsUnderline) << 13;
    QTest::newRow("struck out") << -20 << int(fsStrikeOut) << 20;
    QTest::newRow("height zero takes the default") << 0 << 0 << 11;
}

void TestReportFont::toQFontTakesEmHeightAndStyle()
{
    QFETCH(int, height);
    QFETCH(int, style);
    QFETCH(int, pixelSize);
    TFont font;
    font.SetHeight(height);
    font.SetStyle(TFontStyles::fromInt(style));
    const QFont qfont = font.toQFont();
    QCOMPARE(qfont.pixelSize(), pixelSize);
    QCOMPARE(qfont.bold(), bool(style & fsBold));
    QCOMPARE(qfont.italic(), bool(style & fsItalic));
    QCOMPARE(qfont.underline(), bool(style & fsUnderline));
    QCOMPARE(qfont.strikeOut(), bool(style & fsStrikeOut));
}

// A positive height means the whole cell, ascent plus descent, as measured at 96 dpi. The em given
// to the QFont is smaller by the internal leading, and the cell is allowed to be off by up to 1
// px.
void TestReportFont::positiveHeightIsCellHeight()
{
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetHeight(30);
    const QFontMetricsF metrics = fontMetrics96(font);
    // Ascent plus descent fill the cell; the em is smaller by the internal leading.
    QVERIFY2(qAbs(metrics.ascent() + metrics.descent() - 30) <= 1.0,
             qPrintable(QString::number(metrics.ascent() + metrics.descent())));
    QVERIFY(font.toQFont().pixelSize() < 30);
}

// The extreme height gives a QFont pixel size of 4096. Size is still worked out without overflow:
// 2147483648 × 72 / 96 = 1610612736.
void TestReportFont::absurdHeightIsBounded()
{
    TFont font;
    font.SetHeight(std::numeric_limits<int>::min());
    QCOMPARE(font.toQFont().pixelSize(), 4096);
    QCOMPARE(font.Size(), 1610612736);
}

// Family names are compared case-insensitively and resolve to the faces QFontInfo reports: Arial
// and MS Sans Serif to Liberation Sans, Small Fonts to DejaVu Sans. A family that is installed is
// kept as it is.
void TestReportFont::familiesResolveToMetricTwins_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Arial in other case") << "ARIAL"
                                         << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono";
    QTest::newRow("Small Fonts") << "Small Fonts"
                                 << "DejaVu Sans";
    QTest::newRow("installed family kept") << "DejaVu Serif"
                                           << "DejaVu Serif";
}

void TestReportFont::familiesResolveToMetricTwins()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    TFont font;
    font.SetName(name);
    QCOMPARE(QFontInfo(font.toQFont()).family(), family);
}

void TestReportFont::measuredWidthDoesNotDependOnDeviceDpi_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("72 dpi") << 72;
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("120 dpi") << 120;
    QTest::newRow("144 dpi") << 144;
    QTest::newRow("300 dpi") << 300;
}

void TestReportFont::measuredWidthDoesNotDependOnDeviceDpi()
{
    QFETCH(int, dpi);
    const QString text = QStringLiteral("Quill Reports");
    const TFont font; // MS Sans Serif, 8 pt
    // fontMetrics96 measures at 96 dpi, which is the reference width here.
    const qreal width = fontMetrics96(font).horizontalAdvance(text);
    // The Arial advances of these glyphs sum to 11837/2048 em: 63.58 px at 11 px; the
    // metric-compatible face without hinting keeps them (kerning may move a fraction).
    QVERIFY2(qAbs(width - 11837.0 / 2048 * 11) < 1.0, qPrintable(QString::number(width)));
    // toQFont sets a pixel size, so the advance is the same on a device of any resolution, from 72
    // to 300 dpi.
    QCOMPARE(widthOnDevice(font.toQFont(), dpi, text), width);
    QCOMPARE(measuringDevice96()->logicalDpiX(), 96);
    QCOMPARE(measuringDevice96()->logicalDpiY(), 96);
}

// Pixel sizes are taken as they are (16 gives -16). Points are converted at 96 dpi and rounded: 10
// pt is 13.33 px, so -13; 10.5 pt is 14 px, so -14. Colour and charset keep their defaults.
void TestReportFont::fromQFont_data()
{
    QTest::addColumn<QFont>("qfont");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("style");
    QFont pixels(QStringLiteral("Liberation Serif"));
    pixels.setPixelSize(16);
    pixels.setBold(true);
    QTest::newRow("pixel size, bold") << pixels << -16 << int(fsBold);
    QFont points(QStringLiteral("Liberation Serif"));
    points.setPointSize(10);
    points.setItalic(true);
    points.setUnderline(true);
    QTest::newRow("10 points at 96 dpi, italic underlined")
        << points << -13 << int(fsItalic | fsUnderline);
    QFont fractional(QStringLiteral("Liberation Serif"));
    fractional.setPointSizeF(10.5);
    fractional.setStrikeOut(true);
    QTest::newRow("10.5 points, struck out") << fractional << -14 << int(fsStrikeOut);
}

void TestReportFont::fromQFont()
{
    QFETCH(QFont, qfont);
    QFETCH(int, height);
    QFETCH(int, style);
    const TFont font = TFont::fromQFont(qfont);
    QCOMPARE(font.Name(), QStringLiteral("Liberation Serif"));
    QCOMPARE(font.Height(), height);
    QCOMPARE(font.Style().toInt(), style);
    QCOMPARE(font.Color(), clWindowText);
    QCOMPARE(font.Charset(), DEFAULT_CHARSET);
    // Back again: the same pixel height and style.
    QCOMPARE(TFont::fromQFont(font.toQFont()).Height(), height);
    QCOMPARE(TFont::fromQFont(font.toQFont()).Style().toInt(), style);
}

void TestReportFont::streamRowsInFrameworkOrder()
{
    TFontHolder holder;
    QStringList names;
    for (const PropertyInfo *property : holder.classInfo().allProperties())
        names.append(property->name);
    // Tag from the component class comes first, then the font leaves in name order. Size has no
    // row of its own, since it is derived from Height.
    QCOMPARE(names,
             QStringList({u"Tag"_s, u"Font.Charset"_s, u"Font.Color"_s, u"Font.Height"_s,
                          u"Font.Name"_s, u"Font.Pitch"_s, u"Font.Style"_s}));
    // The charset and colour rows carry identifier tables, so values are written as names such as
    // DEFAULT_CHARSET.
    QCOMPARE(row(holder, "Font.Charset").identifiers, &charsetIdentifiers());
    QCOMPARE(row(holder, "Font.Color").identifiers, &colorIdentifiers());
    QCOMPARE(row(holder, "Font.Style").type, PropertyType::Set);
    QCOMPARE(row(holder, "Font.Style").names,
             QStringList({u"fsBold"_s, u"fsItalic"_s, u"fsUnderline"_s, u"fsStrikeOut"_s}));
    QCOMPARE(row(holder, "Font.Pitch").type, PropertyType::Enumeration);
    QVERIFY(!holder.classInfo().findProperty(QStringLiteral("Font.Size")));
}

void TestReportFont::streamRowsAlwaysWrittenExceptNameAndPitch()
{
    TFontHolder holder; // every leaf at its default
    // These four rows are stored, and no value counts as their default, not even the framework's
    // own defaults, so they are always written.
    for (const char *name : {"Font.Charset", "Font.Color", "Font.Height", "Font.Style"}) {
        const PropertyInfo &property = row(holder, name);
        QVERIFY2(property.isStored(holder), name);
        QVERIFY2(!property.isDefault(property.get(holder)), name);
    }
    // Name counts as default only when it is empty, and Pitch only at fpDefault. That leaves Name
    // written for the default font and Pitch left out unless it is changed.
    QVERIFY(!row(holder, "Font.Name").isDefault(row(holder, "Font.Name").get(holder)));
    QVERIFY(row(holder, "Font.Name").isDefault(QString()));
    QVERIFY(row(holder, "Font.Pitch").isDefault(row(holder, "Font.Pitch").get(holder)));
    QVERIFY(!row(holder, "Font.Pitch").isDefault(int(fpFixed)));

    // The values the writer sees for the framework's typical font.
    QCOMPARE(charsetIdentifiers().identifier(row(holder, "Font.Charset").get(holder).toLongLong()),
             std::optional<QString>(QStringLiteral("DEFAULT_CHARSET")));
    QCOMPARE(colorIdentifiers().identifier(row(holder, "Font.Color").get(holder).toLongLong()),
             std::optional<QString>(QStringLiteral("clWindowText")));
    QCOMPARE(row(holder, "Font.Height").get(holder).toInt(), -11);
    QCOMPARE(row(holder, "Font.Name").get(holder).toString(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(row(holder, "Font.Style").get(holder).toUInt(), 0u);
}

void TestReportFont::streamRowsReadAndWriteThroughTheOwner()
{
    TFontHolder holder;
    row(holder, "Font.Charset").set(holder, *charsetIdentifiers().value(u"RUSSIAN_CHARSET"_s));
    row(holder, "Font.Color").set(holder, *colorIdentifiers().value(u"clRed"_s));
    row(holder, "Font.Height").set(holder, -16);
    row(holder, "Font.Name").set(holder, QStringLiteral("Arial"));
    row(holder, "Font.Pitch").set(holder, int(fpVariable));
    row(holder, "Font.Style").set(holder, uint(fsBold | fsUnderline));

    // Each of the six row writes replaces the whole font through SetFont.
    QCOMPARE(holder.fontChanges, 6);
    QCOMPARE(holder.Font().Charset(), RUSSIAN_CHARSET);
    QCOMPARE(holder.Font().Color(), clRed);
    QCOMPARE(holder.Font().Height(), -16);
    // Size follows from the Height row: -16 px gives 12 pt.
    QCOMPARE(holder.Font().Size(), 12);
    QCOMPARE(holder.Font().Name(), QStringLiteral("Arial"));
    QCOMPARE(holder.Font().Pitch(), fpVariable);
    QCOMPARE(holder.Font().Style(), fsBold | fsUnderline);

    // What the rows give back is what a second object reads into the same font.
    TFontHolder copy;
    for (const PropertyInfo *property : holder.classInfo().allProperties())
        property->set(copy, property->get(holder));
    QCOMPARE(copy.Font(), holder.Font());
}

void TestReportFont::streamRowsNotStoredWithParentFont()
{
    TFontHolder holder;
    holder.SetParentFont(true);
    // With ParentFont set, every Font.* row reports itself as not stored; Tag is not checked.
    for (const PropertyInfo *property : holder.classInfo().allProperties()) {
        if (property->name.startsWith(QLatin1String("Font.")))
            QVERIFY2(!property->isStored(holder), qPrintable(property->name));
    }
}

QTEST_MAIN(TestReportFont)
#include "tst_reportfont.moc"
