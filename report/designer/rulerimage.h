// RulerImage: a picture that keeps what is drawn on it, as the designer's two ruler pictures do.
// Drawing again paints over the same marks; a resize starts from a white picture.
#pragma once

#include <QImage>
#include <QWidget>

class RulerImage : public QWidget {
public:
    using QWidget::QWidget;

    // What the rulers draw on; shown as it is at the next paint.
    QImage &image() { return m_image; }
    // A white picture again: the marks are drawn anew elsewhere (another zoom).
    void clear()
    {
        m_image.fill(Qt::white);
        update();
    }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
