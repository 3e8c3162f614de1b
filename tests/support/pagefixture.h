// PageFixture: a small report laid out in code and its stored pages drawn onto an image, for the
// tests that check how pages are painted.
#pragma once

#include "editor.h"
#include "pagepainter.h"
#include "pstore.h"
#include "store.h"
#include "testreportbuilder.h"

#include <QImage>
#include <QPainter>

inline constexpr QRgb Gray = 0xff808080;
inline constexpr QRgb White = 0xffffffff;
inline constexpr QRgb Black = 0xff000000;

// A small report: bands stacked from the top, labels in Arial 13 pixels black on them, each
// with the Tag the test's stored items name.
struct PageFixture {
    explicit PageFixture(int width = 200, int height = 150)
    {
        report.SetBounds(0, 0, width, height);
    }

    // A band without a role of its own (ChildBand, no master), as the painter sees any band.
    TRepEdit *addBand(int tag, int height, TColor color = clWhite)
    {
        TRepEdit *band = builder.addBand(ChildBand, height);
        band->SetTag(tag);
        band->FSettings.BandColor = color;
        return band;
    }

    TRepLabel *addLabel(TRepEdit *band, int tag, const QRect &bounds)
    {
        TRepLabel *label = builder.addLabel(band, tyCaption, bounds.y(), bounds.x(), bounds.width(),
                                            bounds.height());
        label->SetTag(tag);
        TFont font = label->Font();
        font.SetHeight(-13);
        label->SetFont(font);
        return label;
    }

    // The page drawn on a gray image exactly the size of the scaled page.
    QImage render(const TStore &items, const TPStore &bands, double scale = 1.0) const
    {
        const PagePainter painter(report);
        QImage image(painter.scaledPageSize(scale), QImage::Format_RGB32);
        image.fill(Gray);
        QPainter device(&image);
        painter.paintPage(device, items, bands, scale);
        return image;
    }

    TestReportBuilder builder;
    TReportEditor &report = builder.report();
};

// Every pixel of `area` has `color`.
inline bool allPixels(const QImage &image, const QRect &area, QRgb color)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != color)
                return false;
        }
    }
    return true;
}
