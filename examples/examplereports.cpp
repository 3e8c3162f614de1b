/*
 * Builds three example reports in code with ReportBuilder over the demo SQLite database and hands
 * each one over as a TReportEditor. Each builder creates its data sets and names one of them as
 * the report's master table. It then adds bands in turn and fills them with captions, data fields,
 * system values and calculations placed by rectangles, and b.take() gives up the finished report.
 * ExampleReports::build maps a name from names() to its builder and returns null for any other
 * name, so the two lists must stay in step.
 */
#include "examplereports.h"

#include "datasource.h"
#include "editor.h"
#include "query.h"
#include "reportbuilder.h"
#include "table.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

constexpr auto DemoDatabase = "demo.sqlite";

// sides is a set of borderBit values joined with |, and width goes to all four sides. doubleTop
// sets only the top style, to 1 for true and 0 for false; the bottom style stays as the band had
// it.
void setBorders(TRepEdit *band, quint8 sides, int width = 1, bool doubleTop = false)
{
    band->FSettings.Borders = sides;
    band->FSettings.TopWidth = band->FSettings.BottomWidth = width;
    band->FSettings.LeftWidth = band->FSettings.RightWidth = width;
    band->FSettings.TopStyle = doubleTop ? 1 : 0;
}

std::unique_ptr<TReportEditor> ordersReport()
{
    ReportBuilder b(QString::fromLatin1(DemoDatabase), QStringLiteral("Arial"), 10);
    auto *orders = b.dataSet<TQuery>(QStringLiteral("OrderList"));
    // ORDER BY o.CustNo keeps each customer's orders next to each other, and the CustNo group
    // header below relies on that.
    orders->SetSQL({QStringLiteral("SELECT o.OrderNo, o.CustNo, o.SaleDate, o.ShipVia,"),
                    QStringLiteral("       o.ItemsTotal, o.AmountPaid, c.Company, c.City"),
                    QStringLiteral("FROM ORDERS o JOIN CUSTOMER c ON c.CustNo = o.CustNo"),
                    QStringLiteral("ORDER BY o.CustNo, o.OrderNo")});
    // The master table is named by the data set's name, not by a pointer.
    b.report().FMasterTable = orders->Name();

    TRepEdit *header = b.band(Header, 40);
    b.caption(header, QStringLiteral("Orders by Customer"), {10, 6, 300, 26})
        ->SetFont(b.font(16, fsBold, clNavy));
    b.system(header, QStringLiteral("Date"), {470, 12, 100}, taLeftJustify,
             QStringLiteral("dd/mm/yyyy"));
    b.caption(header, QStringLiteral("Page"), {600, 12, 40});
    b.system(header, QStringLiteral("Page No"), {640, 12, 50});
    setBorders(header, borderBit(pbBottom), 2);

    TRepEdit *groupHeader = b.band(GroupHeader, 24);
    // Table 0 is the first data set made through the builder, here the only one, OrderList.
    groupHeader->Table = 0;
    groupHeader->Field = QStringLiteral("CustNo");
    groupHeader->FSettings.BandColor = 0x00F0E6DC;
    b.field(groupHeader, orders, QStringLiteral("Company"), {10, 3, 300})
        ->SetFont(b.font(10, fsBold));
    b.field(groupHeader, orders, QStringLiteral("City"), {320, 3, 200});

    TRepEdit *detail = b.band(DetailBand, 18);
    b.field(detail, orders, QStringLiteral("OrderNo"), {20, 0, 70});
    b.field(detail, orders, QStringLiteral("SaleDate"), {100, 0, 100});
    b.field(detail, orders, QStringLiteral("ShipVia"), {210, 0, 90});
    b.field(detail, orders, QStringLiteral("ItemsTotal"), {420, 0, 120}, taRightJustify)->Format
        = QStringLiteral("#,##0.00");
    b.field(detail, orders, QStringLiteral("AmountPaid"), {560, 0, 120}, taRightJustify)->Format
        = QStringLiteral("#,##0.00");

    TRepEdit *groupFooter = b.band(GroupFooter, 24);
    b.caption(groupFooter, QStringLiteral("Total"), {20, 3, 60})->SetFont(b.font(10, fsBold));
    // A field inside a formula is written |Field@Table|: OrderNo@0 is OrderNo of data set 0.
    b.calculation(groupFooter, QStringLiteral("COUNT(|OrderNo@0|)"), {100, 3, 60});
    b.caption(groupFooter, QStringLiteral("orders"), {170, 3, 60});
    b.calculation(groupFooter, QStringLiteral("SUM(|AmountPaid@0|)"), {560, 3, 120}, taRightJustify,
                  QStringLiteral("#,##0.00"))
        ->SetFont(b.font(10, fsBold));
    setBorders(groupFooter, borderBit(pbTop));

    TRepEdit *footer = b.band(Footer, 30);
    b.caption(footer, QStringLiteral("Quill Reports example"), {10, 8, 200})
        ->SetFont(b.font(8, {}, clGray));
    b.caption(footer, QStringLiteral("Page"), {600, 8, 40});
    b.system(footer, QStringLiteral("Page No"), {640, 8, 50});

    TRepEdit *summary = b.band(Summary, 30);
    b.caption(summary, QStringLiteral("Grand total"), {20, 6, 150})->SetFont(b.font(11, fsBold));
    // This is the same formula as the group footer's sum; only the band it sits in differs.
    b.calculation(summary, QStringLiteral("SUM(|AmountPaid@0|)"), {540, 6, 140}, taRightJustify,
                  QStringLiteral("#,##0.00"))
        ->SetFont(b.font(11, fsBold));
    // With doubleTop the top border gets style 1, which sets the grand total apart from the rows
    // above it.
    setBorders(summary, borderBit(pbTop), 1, true);
    // After take() the builder no longer holds the report.
    return b.take();
}

std::unique_ptr<TReportEditor> invoicesReport()
{
    ReportBuilder b(QString::fromLatin1(DemoDatabase), QStringLiteral("Arial"), 10);
    // Customer is made first and so is data set 0; Orders, made next, is data set 1.
    auto *customers = b.dataSet<TTable>(QStringLiteral("Customer"));
    customers->SetTableName(QStringLiteral("CUSTOMER"));
    auto *orders = b.dataSet<TTable>(QStringLiteral("Orders"));
    orders->SetTableName(QStringLiteral("ORDERS"));
    // The index starts with CustNo, the master field, so each customer's orders come in OrderNo
    // order.
    orders->SetIndexFieldNames(QStringLiteral("CustNo;OrderNo"));
    orders->SetMasterFields(QStringLiteral("CustNo"));
    // The orders are linked through the data source of customers, so they follow the customer
    // record that is current.
    orders->SetMasterSource(b.sourceOf(customers));
    b.report().FMasterTable = customers->Name();

    TRepEdit *header = b.band(Header, 50);
    b.caption(header, QStringLiteral("Customer Invoices"), {10, 8, 300, 28})
        ->SetFont(b.font(18, fsBold));
    b.system(header, QStringLiteral("Date"), {560, 16, 120});
    setBorders(header, borderBit(pbBottom), 2);

    TRepEdit *detail = b.band(DetailBand, 40);
    detail->FSettings.BandColor = 0x00FAF0E6;
    b.field(detail, customers, QStringLiteral("CustNo"), {10, 4, 60})->SetFont(b.font(10, fsBold));
    b.field(detail, customers, QStringLiteral("Company"), {80, 4, 300})
        ->SetFont(b.font(10, fsBold));
    b.field(detail, customers, QStringLiteral("City"), {400, 4, 150});
    b.field(detail, customers, QStringLiteral("Phone"), {560, 4, 130});
    b.caption(detail, QStringLiteral("Order"), {40, 22, 60})->SetFont(b.font(8, fsItalic));
    b.caption(detail, QStringLiteral("Sale date"), {120, 22, 80})->SetFont(b.font(8, fsItalic));
    b.caption(detail, QStringLiteral("Amount paid"), {580, 22, 100})->SetFont(b.font(8, fsItalic));
    setBorders(detail, borderBit(pbTop));

    // Passing detail attaches the child band to the customer band, so it prints the orders of the
    // customer just printed.
    TRepEdit *child = b.band(ChildBand, 18, detail);
    b.field(child, orders, QStringLiteral("OrderNo"), {40, 0, 70});
    b.field(child, orders, QStringLiteral("SaleDate"), {120, 0, 100});
    b.field(child, orders, QStringLiteral("ShipVia"), {240, 0, 100});
    b.field(child, orders, QStringLiteral("AmountPaid"), {560, 0, 120}, taRightJustify)->Format
        = QStringLiteral("#,##0.00");

    // A calculation band is printed when the walk of its master band ends: with the orders'
    // band as master, once per customer, after that customer's orders.
    TRepEdit *calculation = b.band(Calculation, 26, child);
    b.caption(calculation, QStringLiteral("Customer total"), {360, 4, 150})
        ->SetFont(b.font(10, fsBold));
    // AmountPaid@1 reads from data set 1, Orders, because the sum is over one customer's orders
    // and not over the customers.
    b.calculation(calculation, QStringLiteral("SUM(|AmountPaid@1|)"), {540, 4, 140}, taRightJustify,
                  QStringLiteral("#,##0.00"))
        ->SetFont(b.font(10, fsBold));

    TRepEdit *footer = b.band(Footer, 24);
    b.caption(footer, QStringLiteral("Page"), {600, 4, 40});
    b.system(footer, QStringLiteral("Page No"), {640, 4, 50});
    return b.take();
}

QImage showcasePicture()
{
    // 96 by 64 pixels is the same size as the picture label's rectangle {12, 10, 96, 64} in
    // showcaseReport.
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0xF8, 0xE7));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2E, 0x6F, 0xB0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(8, 8, 48, 48));
    painter.setBrush(QColor(0xE0, 0x7A, 0x1F));
    painter.drawRect(QRectF(46, 20, 40, 36));
    return image;
}

std::unique_ptr<TReportEditor> showcaseReport()
{
    ReportBuilder b(QString::fromLatin1(DemoDatabase), QStringLiteral("Arial"), 10);
    auto *parts = b.dataSet<TTable>(QStringLiteral("Parts"));
    parts->SetTableName(QStringLiteral("PARTS"));
    // VendorNo first in the index keeps each vendor's parts together for the VendorNo group header
    // below.
    parts->SetIndexFieldNames(QStringLiteral("VendorNo;PartNo"));
    b.report().FMasterTable = parts->Name();

    // A height of 112 holds the rotated caption from 8 down to 104 and the column titles that
    // start at 90.
    TRepEdit *header = b.band(Header, 112);
    header->FSettings.BandColor = 0x00FFF4E0;
    setBorders(header,
               borderBit(pbTop) | borderBit(pbBottom) | borderBit(pbLeft) | borderBit(pbRight), 2,
               true);
    // setBorders has already set the top style to 1 through doubleTop; the bottom style is set
    // only here.
    header->FSettings.TopStyle = 1;
    header->FSettings.BottomStyle = 1;
    TRepLabel *title = b.caption(header, QStringLiteral("Parts Showcase"), {120, 10, 320, 34});
    title->SetFont(b.font(22, TFontStyles(fsBold) | fsItalic, clNavy));
    title->Text3D = true;
    title->XOffs = 2;
    title->YOffs = 2;
    title->ShadowColor = clSilver;
    // A tyPicture label holds its own image, set once here.
    TRepLabel *picture = b.label(header, tyPicture, {12, 10, 96, 64});
    picture->Pic().setImage(showcasePicture());
    // The rectangle is 40 wide and 96 tall, so text turned by 90 degrees runs down the band's
    // height.
    TRepLabel *turned = b.caption(header, QStringLiteral("Rotated 90"), {640, 8, 40, 96});
    turned->SetAngle(90);
    turned->SetAlignMent(taCenter);
    TRepLabel *slanted = b.caption(header, QStringLiteral("45 degrees"), {520, 20, 100, 60});
    slanted->SetAngle(45);
    slanted->SetAlignMent(taCenter);
    slanted->SetFont(b.font(10, fsBold, clMaroon));
    TRepLabel *boxed = b.caption(header, QStringLiteral("Coloured box"), {330, 56, 110, 20});
    // Only a label that is not transparent shows its yellow background.
    boxed->SetTransparent(false);
    boxed->SetColor(clYellow);
    boxed->SetAlignMent(taCenter);
    b.system(header, QStringLiteral("Date/Time"), {120, 52, 200});
    b.system(header, QStringLiteral("Time"), {120, 70, 80});

    // The column titles close the page header; each vendor's parts form a group.
    for (const auto &[text, left] : {std::pair{"Part", 10},
                                     {"Description", 80},
                                     {"On hand", 330},
                                     {"List price", 420},
                                     {"Offer", 520},
                                     {"Picture", 620}})
        // The last title stays on the page.
        b.caption(header, QString::fromLatin1(text),
                  {left, 90, std::min(90, header->Width() - left)})
            ->SetFont(b.font(9, fsBold));
    // Table 0 is Parts, the only data set of this report.
    TRepEdit *vendor = b.band(GroupHeader, 24);
    vendor->Table = 0;
    vendor->Field = QStringLiteral("VendorNo");
    vendor->FSettings.BandColor = 0x00E8E8E8;
    b.caption(vendor, QStringLiteral("Vendor"), {10, 4, 60})->SetFont(b.font(9, fsBold));
    b.field(vendor, parts, QStringLiteral("VendorNo"), {70, 4, 80})->SetFont(b.font(9, fsBold));

    TRepEdit *detail = b.band(DetailBand, 40);
    b.field(detail, parts, QStringLiteral("PartNo"), {10, 10, 60});
    b.field(detail, parts, QStringLiteral("Description"), {80, 10, 240});
    b.field(detail, parts, QStringLiteral("OnHand"), {330, 10, 70}, taRightJustify);
    b.field(detail, parts, QStringLiteral("ListPrice"), {410, 10, 90}, taRightJustify)->Format
        = QStringLiteral("#,##0.00");
    // Ten percent off where more than twenty are in stock.
    b.calculation(detail, QStringLiteral("IF[|OnHand@0|>20,|ListPrice@0|*0.9,|ListPrice@0|]"),
                  {510, 10, 90}, taRightJustify, QStringLiteral("#,##0.00"))
        ->SetFont(b.font(10, fsBold, clGreen));
    // A tyDBPicture label takes its image from the Picture field of the current Parts record, so
    // the image changes from row to row.
    TRepLabel *photo = b.label(detail, tyDBPicture, {630, 2, 48, 36});
    photo->Table = parts->Name();
    photo->FieldName = QStringLiteral("Picture");
    setBorders(detail, borderBit(pbBottom));

    TRepEdit *summary = b.band(Summary, 40);
    summary->FSettings.BandColor = 0x00D8F0D8;
    b.caption(summary, QStringLiteral("Parts listed:"), {10, 10, 110})->SetFont(b.font(10, fsBold));
    b.calculation(summary, QStringLiteral("COUNT(|PartNo@0|)"), {120, 10, 50});
    b.caption(summary, QStringLiteral("Stock value:"), {330, 10, 100})->SetFont(b.font(10, fsBold));
    // Cost is read from the table even though no field on the report shows it.
    b.calculation(summary, QStringLiteral("SUM(|OnHand@0|*|Cost@0|)"), {430, 10, 150},
                  taRightJustify, QStringLiteral("#,##0.00"));

    TRepEdit *footer = b.band(Footer, 26);
    footer->FSettings.BandColor = 0x00F4F4F4;
    b.caption(footer, QStringLiteral("Page"), {600, 5, 40});
    b.system(footer, QStringLiteral("Page No"), {640, 5, 50});
    return b.take();
}

} // namespace

namespace ExampleReports {

QStringList names()
{
    return {QStringLiteral("orders"), QStringLiteral("invoices"), QStringLiteral("showcase")};
}

// Names are matched exactly and case counts; any name that names() does not list gives null.
std::unique_ptr<TReportEditor> build(const QString &name)
{
    if (name == u"orders")
        return ordersReport();
    if (name == u"invoices")
        return invoicesReport();
    if (name == u"showcase")
        return showcaseReport();
    return nullptr;
}

} // namespace ExampleReports
