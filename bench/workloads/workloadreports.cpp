#include "workloadreports.h"

#include "datasource.h"
#include "query.h"
#include "reportbuilder.h"
#include "table.h"

namespace {

constexpr auto Money = "#,##0.00";

// The shared builder with the reports' common bands, all text in the reference program's font
// (DejaVu Sans 8, the title 12 bold).
class WorkloadBuilder : public ReportBuilder {
public:
    WorkloadBuilder()
        : ReportBuilder(QString::fromLatin1(WorkloadReports::DatabaseAlias),
                        QStringLiteral("DejaVu Sans"), 8)
    {
    }

    // Page header 40 high: title, today's date, "Page N". The Date label's format also
    // becomes the short date format, in which the date fields print (dd/mm/yyyy).
    void pageHeader()
    {
        TRepEdit *header = band(Header, 40);
        caption(header, QStringLiteral("Orders by Customer"), {10, 4, 380})
            ->SetFont(font(12, fsBold));
        system(header, QStringLiteral("Date"), {420, 8, 120}, taLeftJustify,
               QStringLiteral("dd/mm/yyyy"));
        caption(header, QStringLiteral("Page"), {550, 8, 90});
        system(header, QStringLiteral("Page No"), {640, 8, 50}, taRightJustify);
    }

    // Page footer 30 high, at the page bottom: the page number, centred.
    void pageFooter()
    {
        TRepEdit *footer = band(Footer, 30);
        system(footer, QStringLiteral("Page No"), {0, 8, TReportEditor::DefaultWidth}, taCenter);
    }

    // The detail line of one order, 18 high.
    void orderLine(TRepEdit *line, const TDataSet *orders)
    {
        field(line, orders, QStringLiteral("OrderNo"), {10, 0, 70}, taRightJustify);
        field(line, orders, QStringLiteral("SaleDate"), {100, 0, 80});
        field(line, orders, QStringLiteral("ShipVia"), {190, 0, 100});
        field(line, orders, QStringLiteral("ItemsTotal"), {400, 0, 130}, taRightJustify,
              QString::fromLatin1(Money));
        field(line, orders, QStringLiteral("AmountPaid"), {560, 0, 130}, taRightJustify,
              QString::fromLatin1(Money));
    }

    // "Total", the count of orders and the sum of AmountPaid over dataset `level`, 24 high.
    void totals(TRepEdit *band, int level)
    {
        caption(band, QStringLiteral("Total"), {100, 3, 80});
        calculation(band, QStringLiteral("COUNT(|OrderNo@%1|)").arg(level), {190, 3, 100},
                    taLeftJustify);
        calculation(band, QStringLiteral("SUM(|AmountPaid@%1|)").arg(level), {560, 3, 130},
                    taRightJustify, QString::fromLatin1(Money));
    }

    void summary(int level)
    {
        TRepEdit *summary = band(Summary, 30);
        caption(summary, QStringLiteral("Grand total"), {100, 8, 200});
        calculation(summary, QStringLiteral("SUM(|AmountPaid@%1|)").arg(level), {500, 8, 190},
                    taRightJustify, QString::fromLatin1(Money));
    }
};

std::unique_ptr<TReportEditor> groupedListing()
{
    WorkloadBuilder b;
    auto *orders = b.dataSet<TQuery>(QStringLiteral("OrderList"));
    orders->SetSQL({QStringLiteral("SELECT o.OrderNo, o.CustNo, c.Company, c.City, o.SaleDate,"),
                    QStringLiteral("       o.ShipVia, o.ItemsTotal, o.AmountPaid"),
                    QStringLiteral("FROM ORDERS o JOIN CUSTOMER c ON c.CustNo = o.CustNo"),
                    QStringLiteral("ORDER BY o.CustNo, o.OrderNo")});
    b.report().FMasterTable = orders->Name();

    b.pageHeader();
    TRepEdit *groupHeader = b.band(GroupHeader, 24);
    groupHeader->Table = 0;
    groupHeader->Field = QStringLiteral("CustNo");
    b.field(groupHeader, orders, QStringLiteral("Company"), {10, 6, 330});
    b.field(groupHeader, orders, QStringLiteral("City"), {350, 6, 200});

    b.orderLine(b.band(DetailBand, 18), orders);
    b.totals(b.band(GroupFooter, 24), 0);
    b.pageFooter();
    b.summary(0);
    return b.take();
}

std::unique_ptr<TReportEditor> masterDetail()
{
    WorkloadBuilder b;
    auto *customers = b.dataSet<TTable>(QStringLiteral("Customer"));
    customers->SetTableName(QStringLiteral("CUSTOMER"));
    customers->SetIndexFieldNames(QStringLiteral("CustNo"));
    auto *orders = b.dataSet<TTable>(QStringLiteral("Orders"));
    orders->SetTableName(QStringLiteral("ORDERS"));
    orders->SetIndexFieldNames(QStringLiteral("CustNo;OrderNo"));
    orders->SetMasterFields(QStringLiteral("CustNo"));
    orders->SetMasterSource(b.sourceOf(customers));
    b.report().FMasterTable = customers->Name();

    b.pageHeader();
    TRepEdit *customer = b.band(DetailBand, 24);
    b.field(customer, customers, QStringLiteral("Company"), {10, 6, 330});
    b.field(customer, customers, QStringLiteral("City"), {350, 6, 200});

    TRepEdit *order = b.band(ChildBand, 18, customer);
    b.orderLine(order, orders);
    // Printed when the walk of its master (the orders' band) ends: once per customer.
    b.totals(b.band(Calculation, 24, order), 1);
    b.pageFooter();
    b.summary(1);
    return b.take();
}

} // namespace

namespace WorkloadReports {

QStringList names()
{
    return {QStringLiteral("W1"), QStringLiteral("W2")};
}

std::unique_ptr<TReportEditor> build(const QString &name)
{
    if (name == u"W1")
        return groupedListing();
    if (name == u"W2")
        return masterDetail();
    return nullptr;
}

} // namespace WorkloadReports
