// PageFixture: a small report laid out in code and its stored pages drawn onto an image, for the
// tests that check how pages are painted.
#pragma once

#include "editor.h"
#include "pagepainter.h"
#include "pstore.h"
#include "store.h"

#include <QImage>
#include <QPainter>

inline constexpr QRgb Gray = 0xff808080;
inline constexpr QRgb White = 0xffffffff;
inline constexpr QRgb Black = 0xff000000;

// A small report: bands stacked from the top, labels in Arial 13 pixels black on them.
struct PageFixture {
    explicit PageFixture(int width = 200, int height = 150)
    {
        report.SetBounds(0, 0, width, height);
    }

    TRepEdit *addBand(int tag, int height, TColor color = clWhite)
    {
        auto *band = new TRepEdit(&report);
        band->SetTag(tag);
        band->SetParent(&report);
        band->SetHeight(height);
        band->FSettings.BandColor = color;
        return band;
    }

    TRepLabel *addLabel(TRepEdit *band, int tag, const QRect &bounds)
    {
        auto *label = new TRepLabel(&report);
        label->FieldType = typeBit(tyCaption);
        label->SetTag(tag);
        label->SetParent(band);
        label->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        TFont font = label->Font();
        font.SetName(QStringLiteral("Arial"));
        font.SetHeight(-13);
        font.SetColor(clBlack);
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

    TReportEditor report;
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
