/*
 * Keeps a white picture the widget's size, replaced only when the size changes, and paints it
 * unscaled from the top left.
 */
#include "rulerimage.h"

#include <QPainter>

void RulerImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_image.size() != size()) {
        QImage resized(size(), QImage::Format_RGB32);
        resized.fill(Qt::white);
        m_image = resized;
    }
}

void RulerImage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}
