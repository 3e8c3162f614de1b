// The benchmark workloads as report files, built through the library.
//
//   W1  grouped listing: one query over ORDERS joined with CUSTOMER, grouped on CustNo, with
//       group sums and counts, page numbers and a grand total
//   W2  master/detail: CUSTOMER as master, its ORDERS in a child band, a calculation band with
//       each customer's sum
//
// Both read their data through the database alias WorkloadReports::DatabaseAlias, so that one
// file runs over every generated data size (quill render --alias benchdata=sqlite:PATH).
// Positions and fonts follow the reference program's cells, so that both draw the same texts.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TReportEditor;

namespace WorkloadReports {

inline constexpr auto DatabaseAlias = "benchdata";

QStringList names(); // "W1", "W2"
std::unique_ptr<TReportEditor> build(const QString &name);

} // namespace WorkloadReports
