// The example reports, built through the library as an application would build them.
//
//   orders.qlr     a grouped listing: orders by customer with group sums, counts, page numbers
//   invoices.qlr   master/detail: customers with their orders in a child band and a
//                  calculation band with each customer's total
//   showcase.qlr   rotated text, shadows, borders, band colours, pictures, system values and
//                  IF formulas
//
// They read the demo database "demo.sqlite" beside them (make_demo_db.py builds it).
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TReportEditor;

namespace ExampleReports {

QStringList names(); // "orders", "invoices", "showcase"
std::unique_ptr<TReportEditor> build(const QString &name);

} // namespace ExampleReports
