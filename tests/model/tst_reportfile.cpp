// The report file: round trips through both readers, the byte layout, files written on
// Windows, every failure path, and the three places where the file handling was
// made safer (atomic save, optional printer block, indexes mapped around a dropped dataset).
#include "componentstream.h"
#include "fakedataset.h"
#include "registration.h"
#include "reportfile.h"
#include "scopedprompts.h"
#include "streambytes.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <memory>

namespace {

// Tests of saving and loading report files, run by Qt Test. Reports either come from
// ReportFile::Save of built models such as fullReport, or are assembled byte by byte with
// StreamBytes and written into a QTemporaryDir; every file is then read back through
// LoadForDesigner, LoadForPreview or both. The helpers follow one layout: a little-endian int32
// version (23), optionally the int32 156 and the printer record, the component stream beginning
// "TPF0", the master-table index and the last dataset index, each dataset as a link index followed
// by its own stream, and finally one 60-byte settings record per band. fileContent turns a report
// into text so that a round trip can be checked with one comparison, and init empties the
// directory before every test so that no earlier file affects the next. intAt reads a
// little-endian int32 at a byte offset.
qint32 intAt(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

QByteArray readAll(const QString &fileName)
{
    // A file that cannot be opened reads as an empty array, which then fails any comparison with
    // real content.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString &fileName, const QByteArray &bytes)
{
    // A failing QVERIFY or QCOMPARE here returns only from this helper. The failure is still
    // recorded for the calling test.
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QImage smallPicture()
{
    // The single blue pixel at (1, 1) in the red fill lets a reload be checked for pixel content,
    // not just size.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    image.setPixelColor(1, 1, Qt::blue);
    return image;
}

// A 1 x 1 white 24-bit bitmap as the framework stores it in a picture's Data: class name,
// size, then the .BMP file.
QByteArray frameworkBitmapData()
{
    const QByteArray bmp = QByteArray::fromHex(
        "424d3a000000000000003600000028000000010000000100000001001800000000000400000000000000"
        "000000000000000000000000ffffff00");
    // A short string is one length byte followed by its characters, so the int32 size starts at
    // offset 1 + 7 = 8. That is the offset the "picture whose size field lies" row overwrites.
    return StreamBytes().shortString("TBitmap").int32(qint32(bmp.size())).raw(bmp).bytes();
}

TRepEdit *addBand(TReportEditor &report, int number, PBandType type, int height)
{
    auto *band = new TRepEdit(&report);
    // Bands are named PanelN and tagged N, so saved streams name them predictably and repeated
    // saves match byte for byte.
    band->SetName(QStringLiteral("Panel%1").arg(number));
    band->SetTag(number);
    band->SetParent(&report);
    band->SetTop(100000); // below every band so far: stacks last
    band->SetHeight(height);
    band->FSettings.BandType = type;
    return band;
}

TRepLabel *addLabel(TReportEditor &report, TRepEdit &band, int tag, TTypes kind)
{
    // The report owns the label while the band is its parent.
    auto *label = new TRepLabel(&report);
    label->SetTag(tag);
    label->SetParent(&band);
    // Left is 10 + 60 × (tag % 5): tag 1 sits at 70 and tag 5 at 10, and 55-wide labels on
    // 60-pixel steps do not overlap.
    label->SetBounds(10 + 60 * (tag % 5), 5, 55, 18);
    // FieldType is a set of bits, and typeBit gives the single bit for the kind.
    label->FieldType = typeBit(kind);
    return label;
}

// Bands of all eight types, labels of all six kinds with pictures, fonts, angles, formats and
// calculation formulas, three datasets with a link, and a master table.
std::unique_ptr<TReportEditor> fullReport()
{
    auto report = std::make_unique<TReportEditor>();
    report->SetName(QStringLiteral("ReportEditor1"));
    // Both flags are set to true so the round trip shows that they are stored.
    report->AskFilter = true;
    report->Locked = true;

    TRepEdit *header = addBand(*report, 1, Header, 40);
    TRepEdit *detail = addBand(*report, 2, DetailBand, 20);
    TRepEdit *child = addBand(*report, 3, ChildBand, 18);
    // The child and calculation bands point at detail; after a reload, roundTrip checks that
    // ChildBandOf and CalculationBandOf still find them.
    child->SetMaster(detail);
    addBand(*report, 4, Footer, 30);
    addBand(*report, 5, Summary, 30);
    TRepEdit *calculation = addBand(*report, 6, Calculation, 22);
    calculation->SetMaster(detail);
    TRepEdit *group = addBand(*report, 7, GroupHeader, 24);
    // Table, Field, StartSize and StopSize get non-default values so their loss would change the
    // compared text.
    group->Table = 1;
    group->Field = QStringLiteral("CustNo");
    group->StartSize = 2;
    group->StopSize = 5;
    TRepEdit *groupFooter = addBand(*report, 8, GroupFooter, 24);

    detail->FSettings.Borders = borderBit(pbTop) | borderBit(pbBottom);
    detail->FSettings.TopStyle = 1;
    detail->FSettings.BottomWidth = 3;
    detail->FSettings.PageBreak = true;
    detail->FSettings.BandColor = 0x00C0FFEE;
    // Even the Reserved bytes are given values, so a reader that zeroed them would change the band
    // record's hex.
    detail->FSettings.Reserved = {7, 8, 9, 10};
    TFont bandFont;
    bandFont.SetName(QStringLiteral("Times New Roman"));
    bandFont.SetHeight(-16);
    detail->SetFont(bandFont);

    TRepLabel *caption = addLabel(*report, *header, 1, tyCaption);
    caption->SetLCaption(QStringLiteral("Orders by Customer"));
    // Angle 90 is checked after the reload through a cosine near zero.
    caption->SetAngle(90);
    caption->SetAlignMent(taCenter);
    caption->Text3D = true;
    caption->XOffs = 2;
    caption->YOffs = -1;
    caption->ShadowColor = clGray;
    caption->SetTransparent(false);
    caption->SetColor(clYellow);
    TFont bold;
    bold.SetName(QStringLiteral("Arial"));
    bold.SetHeight(-21);
    bold.SetStyle(TFontStyles(fsBold) | fsItalic);
    bold.SetColor(clRed);
    caption->SetFont(bold);

    TRepLabel *field = addLabel(*report, *detail, 2, tyDBField);
    field->Table = QStringLiteral("Orders");
    field->FieldName = QStringLiteral("ItemsTotal");
    field->Format = QStringLiteral("#,##0.00");
    field->SetAlignMent(taRightJustify);
    field->PrintStart = 2;
    field->PrintStop = 7;
    field->PrintZero = true;
    field->SetName(QStringLiteral("TotalLabel"));

    TRepLabel *picture = addLabel(*report, *child, 3, tyPicture);
    picture->Pic().setImage(smallPicture());
    picture->PicName = QStringLiteral("logo.bmp");

    TRepLabel *calc = addLabel(*report, *calculation, 4, tyCalculation);
    // The formula string is stored as written and compared through the stream text.
    calc->Calc = QStringLiteral("SUM(|AmountPaid@0|) * 1.5");
    calc->CalcExtra = extraBit(eaSum) | extraBit(eaRound);
    calc->Running = true;
    // 1234.5625 is 1234 + 9/16, exact in binary, so the stored value can match exactly after the
    // reload.
    calc->CalcStore = 1234.5625;
    calc->LineStyle = QStringLiteral("dotted");

    TRepLabel *system = addLabel(*report, *groupFooter, 5, tySystem);
    system->SSystem = QStringLiteral("Page No");
    system->SetLCaption(QString()); // an empty caption must survive the reload

    TRepLabel *dbPicture = addLabel(*report, *group, 6, tyDBPicture);
    dbPicture->Table = QStringLiteral("Items");
    dbPicture->FieldName = QStringLiteral("Photo");

    // The datasets sit in FTables in the order Orders (0), Items (1), Totals (2); the file refers
    // to them by these indexes.
    auto *orders = new TFakeTable(report.get());
    orders->SetName(QStringLiteral("Orders"));
    orders->DatabaseName = QStringLiteral("demo.sqlite");
    auto *items = new TFakeTable(report.get());
    items->SetName(QStringLiteral("Items"));
    auto *query = new TFakeQuery(report.get());
    query->SetName(QStringLiteral("Totals"));
    report->FTables.Add(orders->Name(), orders);
    report->FTables.Add(items->Name(), items);
    report->FTables.Add(query->Name(), query);
    // One data source per dataset, at the same index, as the loaders rebuild them.
    for (int i = 0; i < report->FTables.Count(); ++i) {
        auto *source = new TDataSource(report.get());
        // Named as a loaded report names them, so that saving what was read writes the same
        // bytes again.
        source->SetName(QStringLiteral("Source%1").arg(i));
        source->SetDataSet(report->FTables.Objects(i));
        report->FDataSources.Add(source->Name(), source);
    }
    // Items is linked to source 0, the source of Orders. roundTrip checks that the link comes back
    // as Source0 pointing at Orders.
    items->Master = report->FDataSources.Objects(0);
    // The master table is kept by its name.
    report->FMasterTable = QStringLiteral("Items");
    return report;
}

// Everything the file keeps of a report, as text: the stream's text form, the band records in
// child order, the table list with each dataset's stream and link, and the master table.
QString fileContent(const TReportEditor &report)
{
    QString text = ComponentStreamer::toText(report);
    for (const TRepEdit *band : report.Bands())
        text += QString::fromLatin1(band->FSettings.toBytes().toHex()) + u'\n';
    for (int i = 0; i < report.FTables.Count(); ++i) {
        const TDataSet *dataSet = report.FTables.Objects(i);
        const TDataSource *master = dataSet->MasterSource();
        // "-" stands for a dataset with no master source, or one whose source has no dataset.
        text += report.FTables.Strings(i) + QStringLiteral(" master ")
            + (master && master->DataSet() ? master->DataSet()->Name() : QStringLiteral("-"))
            + u'\n';
    }
    text += QStringLiteral("master table ") + report.FMasterTable + u'\n';
    return text;
}

// A report stream followed by the rest of a file without datasets.
QByteArray fileWithStream(const QByteArray &stream, int bandCount, bool printerBlock = true)
{
    StreamBytes file;
    // 23 is the version number this program writes.
    file.int32(23);
    if (printerBlock)
        file.int32(156).raw(PrinterSettingsRecord().bytes());
    // Master index -1 and last dataset index -1 mean no master table and no datasets.
    file.raw(stream).int32(-1).int32(-1);
    for (int i = 0; i < bandCount; ++i)
        file.raw(TBandSettings().toBytes());
    return file.bytes();
}

QByteArray minimalReportStream()
{
    // Each object is written as its properties, an end marker, its children and another end
    // marker; the band's list of children is empty.
    return StreamBytes()
        .signature()
        .object("TReportEditor", "ReportEditor1")
        .integer("Left", 48)
        .integer("Top", 60)
        .integer("Width", 701)
        .integer("Height", 978)
        .end()
        .object("TRepEdit", "Panel1")
        .integer("Tag", 1)
        .integer("Left", 0)
        .integer("Top", 0)
        .integer("Width", 701)
        .integer("Height", 75)
        .ident("Align", "alTop")
        .end()
        .end() // Panel1 has no labels
        .end() // end of the report's children
        .bytes();
}

} // namespace

// m_dir lives as long as the test object, and path() names files inside it for every test.
class TestReportFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void fileLayout();
    void frameworkWrittenStream();
    void textFormRoundTrip();

    void wrongVersion();
    void badInput_data();
    void badInput();
    void sizesFromTheFileAreBounded_data();
    void sizesFromTheFileAreBounded();
    void truncatedAtEveryOffset();

    void failedSaveKeepsPreviousFile();
    void printerBlockIsOptional();
    void droppedDataSet_data();
    void droppedDataSet();
    void readOnlyReportLoadsDisabled();

    void displayErrorCode_data();
    void displayErrorCode();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestReportFile::initTestCase()
{
    registerReportClasses();
    // The fake table and query classes are registered so their streams can be created on load;
    // TMissingTable is left unregistered for droppedDataSet.
    ClassRegistry::registerClass(TFakeTable::staticClassInfo());
    ClassRegistry::registerClass(TFakeQuery::staticClassInfo());
    // A directory that could not be created fails the run before any file test.
    QVERIFY(m_dir.isValid());
}

void TestReportFile::init()
{
    // Qt Test calls init before each test function and each data row, so every test starts with an
    // empty directory; failedSaveKeepsPreviousFile relies on this when it lists the files.
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(path(name));
}

void TestReportFile::roundTrip_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QByteArray>("printerBytes");
    const QByteArray defaults = PrinterSettingsRecord().bytes();
    QTest::newRow("report without bands") << false << defaults;
    QTest::newRow("all band types and label kinds with datasets") << true << defaults;
    // A driver's record: every byte set, the last one too. The device name stays empty, as the
    // designer keeps its own.
    QByteArray driverRecord = defaults;
    // Each byte from DeviceNameSize onward becomes i × 7 + 3 truncated to a char: byte 100, for
    // example, becomes 703 & 0xFF = 0xBF.
    for (int i = PrinterSettingsRecord::DeviceNameSize; i < driverRecord.size(); ++i)
        driverRecord[i] = char(i * 7 + 3);
    QTest::newRow("printer record with every byte set") << false << driverRecord;
}

void TestReportFile::roundTrip()
{
    QFETCH(bool, full);
    QFETCH(QByteArray, printerBytes);
    std::unique_ptr<TReportEditor> report = full ? fullReport() : std::make_unique<TReportEditor>();
    // The expected text is taken before saving, so any change Save makes to the report is caught
    // as well.
    const QString expected = fileContent(*report);
    const QString fileName = path(QStringLiteral("round.QLR"));
    QCOMPARE(
        ReportFile::Save(*report, fileName, PrinterSettingsRecord::fromBytes(printerBytes)).code,
        Errors::erNone);

    // Both readers must return the same content from one file.
    for (const bool designer : {true, false}) {
        PrinterSettingsRecord printer;
        ReportFileResult loaded = designer ? ReportFile::LoadForDesigner(fileName, &printer)
                                           : ReportFile::LoadForPreview(fileName, &printer);
        std::unique_ptr<TReportEditor> copy = std::move(loaded.report);
        QCOMPARE(loaded.code, Errors::erNone);
        QVERIFY(copy);
        // A file this program wrote has no property that the reader skips.
        QCOMPARE(loaded.diagnostics.skippedProperties, 0);
        QCOMPARE(fileContent(*copy), expected);
        // Data sources are rebuilt as "Source" + index, paired with their datasets.
        QCOMPARE(copy->FDataSources.Count(), copy->FTables.Count());
        for (int i = 0; i < copy->FDataSources.Count(); ++i) {
            QCOMPARE(copy->FDataSources.Strings(i), QStringLiteral("Source%1").arg(i));
            QCOMPARE(copy->FDataSources.Objects(i)->DataSet(), copy->FTables.Objects(i));
        }
        if (full) {
            // Items, at index 1, must again be linked to Source0, and that source must point at
            // Orders.
            const TDataSet *items = copy->FTables.Objects(1);
            QCOMPARE(items->MasterSource()->Name(), QStringLiteral("Source0"));
            QCOMPARE(items->MasterSource()->DataSet(), copy->FTables.Objects(0));
            const QList<TRepLabel *> labels = copy->AllLabels();
            QCOMPARE(labels.size(), 6);
            // Index 0 is the header's rotated caption; index 2 is the child band's picture.
            QCOMPARE(labels.at(0)->Angle(), 90);
            QVERIFY(qAbs(labels.at(0)->CosAngle()) < 1e-12);
            QCOMPARE(labels.at(2)->Pic().image().pixelColor(1, 1), QColor(Qt::blue));
            // In Bands(), index 1 is detail, 2 the child band and 5 the calculation band, as
            // fullReport added them.
            QCOMPARE(copy->ChildBandOf(copy->Bands().at(1)), copy->Bands().at(2));
            QCOMPARE(copy->CalculationBandOf(copy->Bands().at(1)), copy->Bands().at(5));
        }
        // A second save of what was read writes the same bytes.
        const QString again = path(QStringLiteral("again.QLR"));
        // Equal bytes depend on the device name staying empty: the designer keeps its own device
        // name, which here is the default.
        QCOMPARE(ReportFile::Save(*copy, again, printer).code, Errors::erNone);
        QCOMPARE(readAll(again), readAll(fileName));
    }
}

void TestReportFile::fileLayout()
{
    TReportEditor report;
    addBand(report, 1, Header, 40);
    addBand(report, 2, DetailBand, 20)->FSettings.BandColor = clRed;
    const QString fileName = path(QStringLiteral("layout.QLR"));
    QCOMPARE(ReportFile::Save(report, fileName, PrinterSettingsRecord()).code, Errors::erNone);
    const QByteArray bytes = readAll(fileName);

    // The version is at offset 0 and the block size at 4; the record fills bytes 8 to 163, so the
    // stream starts at 8 + 156 = 164.
    QCOMPARE(intAt(bytes, 0), 23);
    QCOMPARE(intAt(bytes, 4), 156);
    QCOMPARE(bytes.mid(8, 156), PrinterSettingsRecord().bytes());
    QCOMPARE(bytes.mid(164, 4), QByteArrayLiteral("TPF0"));

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The stream's length is not stored in the file, so it is parsed to find where it ends.
    buffer.seek(164);
    QVERIFY(BinaryComponentReader::read(buffer).has_value());
    const qint64 afterStream = buffer.pos();
    QCOMPARE(intAt(bytes, afterStream), -1); // master index
    QCOMPARE(intAt(bytes, afterStream + 4), -1); // last dataset index
    // The file ends exactly after the two band records: afterStream + 8 + 2 × 60.
    QCOMPARE(bytes.size(), afterStream + 8 + 2 * 60);
    const QByteArray header = bytes.mid(afterStream + 8, 60);
    const QByteArray detail = bytes.mid(afterStream + 68, 60);
    // The default Header band's record is compared whole.
    QCOMPARE(header.toHex(),
             QByteArray("00000000000000000000000000000000000000000100000001000000"
                        "01000000010000000100000001000000010000000100000000000000"
                        "ffffff00"));
    // The band type is the record's first byte, and offsets 56 to 59 hold the band colour.
    QCOMPARE(quint8(detail.at(0)), quint8(DetailBand));
    QCOMPARE(intAt(detail, 56), clRed);
}

void TestReportFile::frameworkWrittenStream()
{
    // As the Windows platform writes a report: colours by name, negative font heights, sets,
    // inherited properties nothing here uses, a string list, bitmap data, the label's Parent.
    const QByteArray stream
        = StreamBytes()
              .signature()
              .object("TReportEditor", "ReportEditor1")
              .integer("Left", 48)
              .integer("Top", 60)
              .integer("Width", 701)
              .integer("Height", 978)
              .ident("BevelOuter", "bvNone")
              .ident("BevelInner", "bvNone")
              .ident("Color", "clWhite")
              .ident("Font.Charset", "DEFAULT_CHARSET")
              .ident("Font.Color", "clWindowText")
              .integer("Font.Height", -11)
              .string("Font.Name", "MS Sans Serif")
              .set("Font.Style", {})
              .boolean("ParentFont", false)
              .integer("TabOrder", 0)
              .stringList("Hint.Strings", {"first", "second"})
              .boolean("AskFilter", true)
              .boolean("GridVisible", false)
              .end()
              .object("TRepEdit", "Panel1")
              .integer("Tag", 1)
              .integer("Left", 0)
              .integer("Top", 0)
              .integer("Width", 701)
              .integer("Height", 75)
              .ident("Align", "alTop")
              .string("Caption", "Panel1")
              .ident("Color", "clWhite")
              .boolean("TabStop", false)
              .boolean("ParentColor", false)
              .end()
              .object("TRepLabel", "")
              .integer("Tag", 3)
              .integer("Left", 16)
              .integer("Top", 8)
              .integer("Width", 120)
              .integer("Height", 20)
              .integer("Color", 0x00C0DCC0)
              .ident("Font.Charset", "ANSI_CHARSET")
              .ident("Font.Color", "clNavy")
              .integer("Font.Height", -16)
              .string("Font.Name", "Arial")
              .set("Font.Style", {"fsBold", "fsUnderline"})
              .boolean("ParentFont", false)
              .set("FieldType", {"tyCaption"})
              .set("CalcExtra", {"eaSum", "eaRound"})
              .integer("Angle", 45)
              .binary("Pic.Data", frameworkBitmapData())
              .boolean("Transparent", false)
              .extended("CalcStore", QByteArray::fromHex("00000000000000c0ff3f"))
              .string("LCaption", "Total")
              .ident("AlignMent", "taRightJustify")
              .ident("ShadowColor", "clBtnShadow")
              .ident("Parent", "Panel1")
              .end()
              .end() // label's children
              .end() // band's children
              .end() // report's children
              .bytes();
    const QString fileName = path(QStringLiteral("framework.QLR"));
    writeAll(fileName, fileWithStream(stream, 1));

    // nullptr is passed as the printer, so the printer block is read without being stored.
    ReportFileResult loaded = ReportFile::LoadForDesigner(fileName, nullptr);
    std::unique_ptr<TReportEditor> report = std::move(loaded.report);
    QCOMPARE(loaded.code, Errors::erNone);
    // Properties with no counterpart in the model are counted and named as Class.Property instead
    // of failing the load.
    QCOMPARE(loaded.diagnostics.skippedProperties, 7);
    QVERIFY(loaded.diagnostics.skippedNames.contains(QStringLiteral("TRepEdit.TabStop")));
    QVERIFY(report->AskFilter);
    QVERIFY(!report->GridVisible());
    QCOMPARE(report->Color(), clWhite);
    QCOMPARE(report->Font().Height(), -11);
    QCOMPARE(report->Font().Size(), 8);

    const QList<TRepEdit *> bands = report->Bands();
    QCOMPARE(bands.size(), 1);
    QCOMPARE(bands.at(0)->Caption(), QStringLiteral("Panel1"));
    const QList<TRepLabel *> labels = bands.at(0)->Labels();
    QCOMPARE(labels.size(), 1);
    const TRepLabel &label = *labels.at(0);
    // The Parent property puts the label on Panel1, while its owner stays the report.
    QCOMPARE(label.Parent(), bands.at(0));
    QCOMPARE(label.Owner(), report.get());
    QCOMPARE(label.Tag(), 3);
    QCOMPARE(QRect(label.Left(), label.Top(), label.Width(), label.Height()),
             QRect(16, 8, 120, 20));
    // The numeric colour from the stream compares equal to clMoneyGreen.
    QCOMPARE(label.Color(), clMoneyGreen);
    // ANSI_CHARSET is the Windows charset with value 0.
    QCOMPARE(label.Font().Charset(), 0);
    QCOMPARE(label.Font().Color(), clNavy);
    QCOMPARE(label.Font().Height(), -16);
    QCOMPARE(label.Font().Size(), 12);
    QCOMPARE(label.Font().Style(), TFontStyles(fsBold) | fsUnderline);
    QCOMPARE(label.FieldType, typeBit(tyCaption));
    QCOMPARE(label.CalcExtra, FExtra(extraBit(eaSum) | extraBit(eaRound)));
    QCOMPARE(label.Angle(), 45);
    // Pic.Data is read as a class name, a size and the bitmap file, giving a 1 by 1 white image.
    QCOMPARE(label.Pic().image().size(), QSize(1, 1));
    QCOMPARE(label.Pic().image().pixelColor(0, 0), QColor(Qt::white));
    QVERIFY(!label.Transparent());
    QCOMPARE(label.CalcStore, 1.5);
    QCOMPARE(label.LCaption(), QStringLiteral("Total"));
    QCOMPARE(label.AlignMent(), taRightJustify);
    QCOMPARE(label.ShadowColor, clBtnShadow);
}

void TestReportFile::textFormRoundTrip()
{
    std::unique_ptr<TReportEditor> report = fullReport();
    // Both forms are made from the same written stream, so the only difference is the encoding.
    const QByteArray binary = BinaryComponentWriter::toBytes(ComponentStreamer::write(*report));
    const QString text = TextComponentForm::toText(ComponentStreamer::write(*report));
    // On failure the whole text is printed to help find the missing part.
    QVERIFY2(text.contains(QStringLiteral("object ReportEditor1: TReportEditor")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("FieldType = [tyCalculation]")));
    QVERIFY(text.contains(QStringLiteral("Parent = Panel2")));
    StreamReadError error;
    const std::optional<StreamObject> parsed = TextComponentForm::fromText(text, &error);
    QVERIFY2(parsed.has_value(), qPrintable(error.message));
    // Parsing the text form must give back exactly the binary bytes.
    QCOMPARE(BinaryComponentWriter::toBytes(*parsed).toHex(), binary.toHex());
}

void TestReportFile::wrongVersion()
{
    QByteArray bytes = fileWithStream(minimalReportStream(), 1);
    // The version at offset 0 is overwritten with 19, below the oldest version the designer reads.
    qToLittleEndian<qint32>(19, bytes.data());
    const QString fileName = path(QStringLiteral("old.QLR"));
    writeAll(fileName, bytes);

    ReportFileResult designer = ReportFile::LoadForDesigner(fileName, nullptr);
    QCOMPARE(designer.code, Errors::erWrongVersion);
    QVERIFY(!designer.report);
    QCOMPARE(ErrorMessage(designer.code), QStringLiteral("Incorrect report version"));

    // The preview reads the version without checking it.
    ReportFileResult preview = ReportFile::LoadForPreview(fileName, nullptr);
    std::unique_ptr<TReportEditor> report = std::move(preview.report);
    QCOMPARE(preview.code, Errors::erNone);
    QCOMPARE(report->Bands().size(), 1);

    // 20 is the oldest version the designer reads.
    qToLittleEndian<qint32>(20, bytes.data());
    writeAll(fileName, bytes);
    designer = ReportFile::LoadForDesigner(fileName, nullptr);
    std::unique_ptr<TReportEditor> oldest = std::move(designer.report);
    QCOMPARE(designer.code, Errors::erNone);
    QCOMPARE(oldest->Bands().size(), 1);
}

void TestReportFile::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray good = fileWithStream(minimalReportStream(), 1);
    // The stream starts after the version and the printer block: 4 + 4 + 156 = 164. Then come the
    // master index and, at afterStream + 4, the last dataset index.
    const qsizetype streamStart = 8 + 156;
    const qsizetype afterStream = streamStart + minimalReportStream().size();

    QByteArray wrongSignature = good;
    // Only the signature differs from a good file.
    wrongSignature.replace(streamStart, 4, "TPF1");
    QTest::newRow("wrong stream signature") << wrongSignature;

    QTest::newRow("unknown class") << fileWithStream(
        StreamBytes().signature().object("TNoSuchReport", "R").end().end().bytes(), 0);

    // Width expects an integer but is given a string.
    QTest::newRow("value of the wrong type") << fileWithStream(StreamBytes()
                                                                   .signature()
                                                                   .object("TReportEditor", "R")
                                                                   .string("Width", "wide")
                                                                   .end()
                                                                   .end()
                                                                   .bytes(),
                                                               0);

    QTest::newRow("enumeration name that does not exist")
        << fileWithStream(StreamBytes()
                              .signature()
                              .object("TReportEditor", "R")
                              .ident("BevelOuter", "bvSideways")
                              .end()
                              .end()
                              .bytes(),
                          0);

    QTest::newRow("stream holds a label, not a report") << fileWithStream(
        StreamBytes().signature().object("TRepLabel", "L").end().end().bytes(), 0);

    QByteArray negativeCount = good;
    qToLittleEndian<qint32>(-7, negativeCount.data() + afterStream + 4);
    QTest::newRow("negative dataset count") << negativeCount;

    QByteArray hugeCount = good;
    qToLittleEndian<qint32>(0x7FFFFFFF, hugeCount.data() + afterStream + 4);
    QTest::newRow("huge dataset count") << hugeCount;

    QByteArray hugePrinterBlock = good;
    // 0x7FFFFFF0 is far more than the file holds.
    qToLittleEndian<qint32>(0x7FFFFFF0, hugePrinterBlock.data() + 4);
    QTest::newRow("huge printer block") << hugePrinterBlock;

    QByteArray negativePrinterBlock = good;
    qToLittleEndian<qint32>(-156, negativePrinterBlock.data() + 4);
    QTest::newRow("negative printer block") << negativePrinterBlock;

    // The value's 32-bit length claims 0x7FFFFFFF bytes, but only three follow.
    QTest::newRow("huge string length") << fileWithStream(StreamBytes()
                                                              .signature()
                                                              .object("TReportEditor", "R")
                                                              .shortString("Caption")
                                                              .byte(0x0C)
                                                              .int32(0x7FFFFFFF)
                                                              .raw("abc")
                                                              .bytes(),
                                                          0);

    QByteArray lyingBitmap = frameworkBitmapData();
    qToLittleEndian<qint32>(5000, lyingBitmap.data() + 8); // the size after "TBitmap"
    QTest::newRow("picture whose size field lies")
        << fileWithStream(StreamBytes()
                              .signature()
                              .object("TReportEditor", "R")
                              .end()
                              .object("TRepEdit", "Panel1")
                              .end()
                              .object("TRepLabel", "")
                              .binary("Pic.Data", lyingBitmap)
                              .end()
                              .end()
                              .end()
                              .end()
                              .bytes(),
                          1);

    // Two bands named Panel1 in one report.
    QTest::newRow("duplicate component names") << fileWithStream(StreamBytes()
                                                                     .signature()
                                                                     .object("TReportEditor", "R")
                                                                     .end()
                                                                     .object("TRepEdit", "Panel1")
                                                                     .end()
                                                                     .end()
                                                                     .object("TRepEdit", "Panel1")
                                                                     .end()
                                                                     .end()
                                                                     .end()
                                                                     .bytes(),
                                                                 2);

    // A control placed inside itself: the load used to loop for ever.
    const auto bandWithLabels = [](const std::function<void(StreamBytes &)> &labels) {
        // The report and Panel1 are written first; the lambda adds Panel1's children, and the
        // three end markers after it close the band's children, the report's children and the
        // stream.
        StreamBytes stream;
        stream.signature().object("TReportEditor", "R").end().object("TRepEdit", "Panel1").end();
        labels(stream);
        return fileWithStream(stream.end().end().end().bytes(), 1);
    };
    QTest::newRow("label whose Parent is itself") << bandWithLabels([](StreamBytes &stream) {
        stream.object("TRepLabel", "L1").ident("Parent", "L1").end().end();
    });
    QTest::newRow("two labels that are each other's Parent")
        << bandWithLabels([](StreamBytes &stream) {
               stream.object("TRepLabel", "L1").ident("Parent", "L2").end().end();
               stream.object("TRepLabel", "L2").ident("Parent", "L1").end().end();
           });
    QTest::newRow("label whose Parent lies inside it") << bandWithLabels([](StreamBytes &stream) {
        stream.object("TRepLabel", "L1").ident("Parent", "L2").end();
        stream.object("TRepLabel", "L2").end().end();
        stream.end();
    });

    // One byte short of the last band record.
    QTest::newRow("band record missing") << good.left(good.size() - 1);
    QTest::newRow("empty file") << QByteArray();
}

void TestReportFile::badInput()
{
    QFETCH(QByteArray, bytes);
    const QString fileName = path(QStringLiteral("bad.QLR"));
    writeAll(fileName, bytes);
    for (const bool designer : {true, false}) {
        ReportFileResult loaded = designer ? ReportFile::LoadForDesigner(fileName, nullptr)
                                           : ReportFile::LoadForPreview(fileName, nullptr);
        // Moving the report into a unique_ptr frees any partial report that a failed load returns.
        std::unique_ptr<TReportEditor> report = std::move(loaded.report);
        // Every row fails as erLoadFailed in both readers, with a non-empty detail message.
        QCOMPARE(loaded.code, Errors::erLoadFailed);
        QVERIFY(!loaded.detail.isEmpty());
        QCOMPARE(ErrorMessage(loaded.code), QStringLiteral("The report failed to load"));
    }
}

void TestReportFile::sizesFromTheFileAreBounded_data()
{
    QTest::addColumn<qint32>("left");
    QTest::addColumn<qint32>("width");
    QTest::addColumn<qint32>("height");
    QTest::addColumn<QRect>("reportBounds");
    // Values outside 16 bits are clamped: 0x7FFFFFFF becomes 32767 and -0x7FFFFFFF becomes -32768
    // for left. Top, given as 60, is kept in every row.
    QTest::newRow("largest 32-bit sizes")
        << 0x7FFFFFFF << 0x7FFFFFFF << 0x7FFFFFFF << QRect(32767, 60, 32767, 32767);
    QTest::newRow("sizes a 44-byte file asked for")
        << -0x7FFFFFFF << 127000 << 127000 << QRect(-32768, 60, 32767, 32767);
    // Negative width and height become 0, while a left of -5 is kept.
    QTest::newRow("negative sizes") << -5 << -701 << -0x7FFFFFFF << QRect(-5, 60, 0, 0);
    QTest::newRow("the largest a file written on Windows holds")
        << 48 << 32767 << 32767 << QRect(48, 60, 32767, 32767);
}

// Sizes from a file are bounded before anything is drawn at them: a report, band and label
// never exceed what a Windows control can hold, and the designer's grid picture stays within its
// surface, whatever the file says.
void TestReportFile::sizesFromTheFileAreBounded()
{
    QFETCH(qint32, left);
    QFETCH(qint32, width);
    QFETCH(qint32, height);
    QFETCH(QRect, reportBounds);
    const QByteArray stream = StreamBytes()
                                  .signature()
                                  .object("TReportEditor", "R")
                                  .integer("Left", left)
                                  .integer("Top", 60)
                                  .integer("Width", width)
                                  .integer("Height", height)
                                  .end()
                                  .object("TRepEdit", "Panel1")
                                  .integer("Height", height)
                                  .ident("Align", "alTop")
                                  .end()
                                  .object("TRepLabel", "L1")
                                  .integer("Left", left)
                                  .integer("Width", width)
                                  .integer("Height", height)
                                  .end()
                                  .end()
                                  .end()
                                  .end()
                                  .bytes();
    const QString fileName = path(QStringLiteral("huge.QLR"));
    writeAll(fileName, fileWithStream(stream, 1));
    for (const bool designer : {true, false}) {
        ReportFileResult loaded = designer ? ReportFile::LoadForDesigner(fileName, nullptr)
                                           : ReportFile::LoadForPreview(fileName, nullptr);
        QCOMPARE(loaded.code, Errors::erNone);
        const TReportEditor &report = *loaded.report;
        QCOMPARE(QRect(report.Left(), report.Top(), report.Width(), report.Height()), reportBounds);
        const TRepEdit &band = *report.Bands().constFirst();
        // The band takes the same clamped height as the report.
        QCOMPARE(band.Height(), reportBounds.height());
        const TRepLabel &label = *band.Labels().constFirst();
        // The label's top is 0 because the stream gives none; its left, width and height are
        // clamped like the report's.
        QCOMPARE(QRect(label.Left(), label.Top(), label.Width(), label.Height()),
                 QRect(reportBounds.left(), 0, reportBounds.width(), reportBounds.height()));
        // The grid bitmap never grows past DefaultGridSurface, whatever the report size.
        QVERIFY(report.FGridBitmap.width() <= TReportEditor::DefaultGridSurface);
        QVERIFY(report.FGridBitmap.height() <= TReportEditor::DefaultGridSurface);
    }
}

void TestReportFile::truncatedAtEveryOffset()
{
    std::unique_ptr<TReportEditor> report = fullReport();
    const QString fileName = path(QStringLiteral("full.QLR"));
    QCOMPARE(ReportFile::Save(*report, fileName, PrinterSettingsRecord()).code, Errors::erNone);
    const QByteArray bytes = readAll(fileName);
    const QString cutName = path(QStringLiteral("cut.QLR"));
    // Every prefix of the saved file, from empty to one byte short, must fail with erLoadFailed in
    // the preview reader.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        writeAll(cutName, bytes.left(length));
        ReportFileResult loaded = ReportFile::LoadForPreview(cutName, nullptr);
        std::unique_ptr<TReportEditor> partial = std::move(loaded.report);
        if (loaded.code != Errors::erLoadFailed)
            QFAIL(qPrintable(QStringLiteral("a file cut to %1 bytes loaded").arg(length)));
    }
}

void TestReportFile::failedSaveKeepsPreviousFile()
{
    const QString fileName = path(QStringLiteral("keep.QLR"));
    std::unique_ptr<TReportEditor> report = fullReport();
    QCOMPARE(ReportFile::Save(*report, fileName, PrinterSettingsRecord()).code, Errors::erNone);
    const QByteArray before = readAll(fileName);

    // Items (index 1) fails when written, so the second save fails partway through.
    static_cast<TFakeTable *>(report->FTables.Objects(1))->failWhenWritten = true;
    // The change in AskFilter makes a successful save write different bytes, so an unchanged file
    // shows that nothing replaced it.
    report->AskFilter = false;
    const ReportFileResult saved = ReportFile::Save(*report, fileName, PrinterSettingsRecord());
    QCOMPARE(saved.code, Errors::erSaveFailed);
    QCOMPARE(ErrorMessage(saved.code), QStringLiteral("The report failed to save"));
    QCOMPARE(readAll(fileName), before);
    // No temporary file from the failed save remains next to the report.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.QLR")});

    // Every dataset was closed before writing.
    QVERIFY(static_cast<TFakeTable *>(report->FTables.Objects(0))->closed);

    QCOMPARE(
        ReportFile::Save(*report, path(QStringLiteral("no/such/dir.QLR")), PrinterSettingsRecord())
            .code,
        Errors::erSaveFailed);
}

void TestReportFile::printerBlockIsOptional()
{
    const QString without = path(QStringLiteral("without.QLR"));
    writeAll(without, fileWithStream(minimalReportStream(), 1, false));
    PrinterSettingsRecord record;
    record.setDeviceName(QStringLiteral("Office"));
    record.setCopies(3);
    for (const bool designer : {true, false}) {
        // Each reader gets a copy, so any write into the printer would show against record.
        PrinterSettingsRecord printer = record;
        ReportFileResult loaded = designer ? ReportFile::LoadForDesigner(without, &printer)
                                           : ReportFile::LoadForPreview(without, &printer);
        std::unique_ptr<TReportEditor> report = std::move(loaded.report);
        QCOMPARE(loaded.code, Errors::erNone);
        QCOMPARE(report->Bands().size(), 1);
        QCOMPARE(printer.bytes(), record.bytes()); // nothing read into the printer
    }

    // With a block: the designer keeps its own device name, the preview takes the file's.
    PrinterSettingsRecord saved;
    saved.setDeviceName(QStringLiteral("Warehouse"));
    // Orientation 2 must reach the designer's printer even though its device name stays "Office".
    saved.setOrientation(2);
    TReportEditor report;
    const QString with = path(QStringLiteral("with.QLR"));
    QCOMPARE(ReportFile::Save(report, with, saved).code, Errors::erNone);
    PrinterSettingsRecord designerPrinter = record;
    ReportFile::LoadForDesigner(with, &designerPrinter);
    QCOMPARE(designerPrinter.deviceName(), QStringLiteral("Office"));
    QCOMPARE(designerPrinter.orientation(), 2);
    PrinterSettingsRecord previewPrinter = record;
    ReportFile::LoadForPreview(with, &previewPrinter);
    QCOMPARE(previewPrinter.deviceName(), QStringLiteral("Warehouse"));
}

namespace {

// One entry of a file's table list: the index of the data source it is linked to (-1: none),
// then its stream.
struct DataSetEntry {
    // -1 means the dataset is linked to no data source.
    int masterSourceIndex = -1;
    // A class name the registry does not know makes the loader drop the entry.
    QByteArray className;
    QByteArray name;
};

// A file of the minimal report (one band) whose table list holds `entries`; `masterIndex`
// names the master table.
QByteArray fileWithDataSets(int masterIndex, const QList<DataSetEntry> &entries)
{
    StreamBytes file;
    // This file has no printer block. The last dataset index is the count minus one: three entries
    // give 2.
    file.int32(23).raw(minimalReportStream()).int32(masterIndex).int32(int(entries.size()) - 1);
    for (const DataSetEntry &entry : entries) {
        file.int32(entry.masterSourceIndex)
            .raw(StreamBytes()
                     .signature()
                     .object(entry.className.constData(), entry.name.constData())
                     .end()
                     .end()
                     .bytes());
    }
    return file.raw(TBandSettings().toBytes()).bytes();
}

} // namespace

// A dataset whose class is unknown is dropped with the alias error; the indexes after it
// (links to data sources, the master table) are mapped around the gap. The designer keeps
// what it read; the preview fails the load and keeps the partial report.
void TestReportFile::droppedDataSet_data()
{
    QTest::addColumn<QByteArray>("file");
    // Per table kept: "<name> master <dataset linked to, or ->".
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("masterTable");

    QTest::newRow("links and master after the dropped entry still name their datasets")
        << fileWithDataSets(2,
                            {{-1, "TMissingTable", "Lost"},
                             {-1, "TFakeTable", "Orders"},
                             {1, "TFakeTable", "Items"}})
        << QStringList{QStringLiteral("Orders master -"), QStringLiteral("Items master Orders")}
        << QStringLiteral("Items");
    QTest::newRow("a link to the dropped entry is cleared; a query never takes a master")
        << fileWithDataSets(0,
                            {{-1, "TMissingTable", "Lost"},
                             {0, "TFakeTable", "Orders"},
                             {1, "TFakeQuery", "Totals"}})
        << QStringList{QStringLiteral("Orders master -"), QStringLiteral("Totals master -")}
        << QString();
}

void TestReportFile::droppedDataSet()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, tables);
    QFETCH(QString, masterTable);
    const QString fileName = path(QStringLiteral("dropped.QLR"));
    writeAll(fileName, file);

    ReportFileResult loaded = ReportFile::LoadForDesigner(fileName, nullptr);
    std::unique_ptr<TReportEditor> report = std::move(loaded.report);
    QCOMPARE(loaded.code, Errors::erNoAlias);
    QCOMPARE(ErrorMessage(loaded.code), QStringLiteral("A required alias does not exist"));
    // Exactly one dataset was dropped, and the band was still read.
    QCOMPARE(loaded.droppedDataSets, 1);
    QCOMPARE(report->Bands().size(), 1);
    QStringList kept;
    for (int i = 0; i < report->FTables.Count(); ++i) {
        const TDataSource *master = report->FTables.Objects(i)->MasterSource();
        const TDataSet *linked = master ? master->DataSet() : nullptr;
        kept << report->FTables.Strings(i) + QStringLiteral(" master ")
                + (linked       ? linked->Name()
                       : master ? QStringLiteral("?")
                                : QStringLiteral("-"));
    }
    QCOMPARE(kept, tables);
    QCOMPARE(report->FMasterTable, masterTable);
    // Data sources are rebuilt only for the tables that were kept, and are paired with them by
    // index.
    QCOMPARE(report->FDataSources.Count(), report->FTables.Count());
    for (int i = 0; i < report->FDataSources.Count(); ++i)
        QCOMPARE(report->FDataSources.Objects(i)->DataSet(), report->FTables.Objects(i));

    // The preview does not catch it separately: the load fails, what was read is kept.
    ReportFileResult preview = ReportFile::LoadForPreview(fileName, nullptr);
    std::unique_ptr<TReportEditor> partial = std::move(preview.report);
    QCOMPARE(preview.code, Errors::erLoadFailed);
    QVERIFY(partial);
}

void TestReportFile::readOnlyReportLoadsDisabled()
{
    TReportEditor report;
    // RepReadOnly is saved with the report, and the designer loads such a report disabled.
    report.RepReadOnly = true;
    const QString fileName = path(QStringLiteral("readonly.QLR"));
    QCOMPARE(ReportFile::Save(report, fileName, PrinterSettingsRecord()).code, Errors::erNone);
    ReportFileResult loaded = ReportFile::LoadForDesigner(fileName, nullptr);
    std::unique_ptr<TReportEditor> copy = std::move(loaded.report);
    QVERIFY(copy->RepReadOnly);
    QVERIFY(!copy->Enabled());
}

void TestReportFile::displayErrorCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Codes 1 to 11 have messages; 0 and every code above 11 show nothing.
    QTest::newRow("0 shows nothing") << 0 << QString();
    QTest::newRow("1") << 1 << QStringLiteral("A required alias does not exist");
    QTest::newRow("2") << 2 << QStringLiteral("An unknown error occured");
    QTest::newRow("3") << 3 << QStringLiteral("No detail band was found");
    QTest::newRow("4") << 4 << QStringLiteral("A table failed to open");
    QTest::newRow("5") << 5 << QStringLiteral("A table failed to close");
    QTest::newRow("6") << 6 << QStringLiteral("A detail or child band was found with no table");
    QTest::newRow("7") << 7 << QStringLiteral("The report failed to save");
    QTest::newRow("8") << 8 << QStringLiteral("The report failed to load");
    QTest::newRow("9") << 9 << QStringLiteral("Incorrect report version");
    QTest::newRow("10") << 10 << QStringLiteral("File does not exist");
    QTest::newRow("11") << 11 << QStringLiteral("The connection to a database was lost");
    QTest::newRow("12 shows nothing") << 12 << QString();
    QTest::newRow("255 shows nothing") << 255 << QString();
}

void TestReportFile::displayErrorCode()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    // prompts collects the messages that DisplayErrorCode shows while it is alive.
    ScopedPrompts prompts;
    // 255 still fits in quint8, so the cast keeps every row's value.
    DisplayErrorCode(quint8(code));
    const QStringList shown = prompts->messages();
    QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
}

QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
