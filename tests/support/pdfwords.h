// The words of a PDF with their boxes, as poppler's pdftotext -bbox reports them, and a check
// that two PDFs place the same words alike.
#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <algorithm>

struct PdfWord {
    QString text;
    QRectF box; // points, origin at the page's top left
    int page;
};

inline QList<PdfWord> pdfWords(const QString &fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<PdfWord> words;
    int page = -1;
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(u"<page")) {
            ++page;
            continue;
        }
        words.append({match.captured(5),
                      QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                             QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())),
                      page});
    }
    return words;
}

// Words of two PDFs agree: same texts on the same pages, boxes within `tolerance` points.
inline void compareWords(const QList<PdfWord> &actual, const QList<PdfWord> &expected,
                         double tolerance)
{
    QVERIFY2(!expected.isEmpty(), "pdftotext read no text");
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const PdfWord &a = actual.at(i);
        const PdfWord &e = expected.at(i);
        const QString where
            = QStringLiteral("word %1 \"%2\" on page %3").arg(i).arg(e.text).arg(e.page + 1);
        QVERIFY2(a.text == e.text && a.page == e.page,
                 qPrintable(where
                            + QStringLiteral(" is \"%1\" on page %2").arg(a.text).arg(a.page + 1)));
        const double off
            = std::max({qAbs(a.box.left() - e.box.left()), qAbs(a.box.right() - e.box.right()),
                        qAbs(a.box.top() - e.box.top()), qAbs(a.box.bottom() - e.box.bottom())});
        QVERIFY2(off <= tolerance, qPrintable(where + QStringLiteral(" is off by %1 pt").arg(off)));
    }
}
