// A small report on the design surface for the band and design-surface tests: bands stacked
// in the order they are added, bound to the report as the designer binds them, and labels
// placed on them with chosen bounds and Tags. show() puts the report in an active window, so
// focus and real input events behave as on screen.
#pragma once

#include "editor.h"
#include "registration.h"
#include "testreportbuilder.h"

#include <QImage>
#include <QTest>

class DesignFixture {
public:
    DesignFixture()
    {
        registerReportClasses();
        report->SetBounds(0, 0, TReportEditor::DefaultWidth, TReportEditor::DefaultHeight);
    }

    // A band named "Panel<number>" (Tag number) below the bands added before it, drawing the
    // report's grid and telling the report when it is resized. Numbers must not repeat.
    TRepEdit *addBand(int number, PBandType type, int height)
    {
        TRepEdit *band = builder.addBand(type, height);
        band->SetName(QStringLiteral("Panel%1").arg(number));
        band->SetTag(number);
        band->FGridBitmap = &report->FGridBitmap;
        band->FOnResized = [this](TComponent *) { report->EditResized(); };
        report->ResizeGrid(report->FGridX, report->FGridY);
        return band;
    }

    // A caption label with an empty name, as a click adds it, answering the band's mouse and
    // keys.
    TRepLabel *addLabel(TRepEdit *band, const QRect &bounds, int tag,
                        const QString &caption = QStringLiteral("Text"))
    {
        TRepLabel *label = builder.caption(band, caption);
        label->SetTag(tag);
        label->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        band->BindLabel(*label);
        return label;
    }

    static void select(TRepEdit *band, const QList<TRepLabel *> &labels)
    {
        band->FSelected.Clear();
        for (TRepLabel *label : labels)
            band->FSelected.Add(QString::number(label->Tag()), label);
    }

    // Shows the report as an active window; false when the platform would not activate it.
    bool show()
    {
        report->show();
        report->activateWindow();
        return QTest::qWaitForWindowActive(report);
    }

    TestReportBuilder builder;
    TReportEditor *const report = &builder.report();
};

// The bounding box of the pixels for which `ink` holds; empty when there are none.
template <class Predicate> QRect inkBounds(const QImage &image, Predicate ink)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (ink(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

inline bool isDark(const QColor &color)
{
    return color.red() < 128 && color.green() < 128 && color.blue() < 128;
}

inline bool isReddish(const QColor &color)
{
    return color.red() > 160 && color.green() < 100 && color.blue() < 100;
}
