/*
 * A widget that borrows a pixmap, paints it centred and tells the offset it is drawn at.
 */
#pragma once

#include <QWidget>

// Shows a pixmap owned by someone else, unscaled and centred.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageWidget(QWidget *parent = nullptr);

    void setPixmap(const QPixmap *pixmap);
    const QPixmap *pixmap() const { return m_pixmap; }
    QPoint offset() const { return m_offset; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateOffset();

    // Must stay valid until another is set or the widget is destroyed, since each paint reads
    // through it.
    const QPixmap *m_pixmap = nullptr;
    QPoint m_offset;
};
