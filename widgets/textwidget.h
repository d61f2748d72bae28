#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// One line of text centred in the widget and turned by an angle about its centre.
class TextWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TextWidget(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QFont textFont() const { return m_font; }
    QColor textColor() const { return m_color; }
    int rotationAngle() const { return m_rotationAngle; }

public slots:
    void setText(const QString &text);
    void setTextFont(const QFont &font);
    void setTextPixelSize(int size);
    void setTextColor(const QColor &color);
    void setRotationAngle(int rotationAngle);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    int m_rotationAngle = 0;
};
