#pragma once

#include "tools/presentation/mandala/mandalamodes.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

// A button of the mandala settings: a mode button showing its mode's guide rays, or a colour
// swatch. A release inside it chooses what it shows.
class ModeColorWidget : public QWidget
{
    Q_OBJECT
public:
    enum Kind { ModeButton = 0, ColourSwatch = 1 };

    explicit ModeColorWidget(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap) { m_pixmap = pixmap; }
    QPixmap pixmap() const { return m_pixmap; }
    void setText(const QString &text) { m_text = text; }
    QString text() const { return m_text; }
    void setColor(const QColor &color) { m_color = color; }
    QColor color() const { return m_color; }
    void setMode(Modes mode) { m_mode = mode; }
    Modes mode() const { return m_mode; }
    void setKind(Kind kind) { m_kind = kind; }
    Kind kind() const { return m_kind; }

signals:
    void onMode(Modes mode);
    void onPen(QColor color);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintSwatch(QPainter &painter);
    void paintModeButton(QPainter &painter);

    QPixmap m_pixmap;
    QString m_text;
    QColor m_color = Qt::red;
    QColor m_frameColor = Qt::black;
    Modes m_mode = Modes::HORIZONTAL;
    int m_frameWidth = 4;
    Kind m_kind = ModeButton;
};
