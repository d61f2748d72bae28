#pragma once

#include "widgets/customwidget.h"

class QLabel;
class QVBoxLayout;

// The one button of the modern menu's panels: a square icon with an optional caption under it,
// sized to the strip's thickness, the caption shrunk and elided until it fits.
class ModernMenuButton : public CustomWidget
{
    Q_OBJECT

public:
    explicit ModernMenuButton(QWidget *parent = nullptr);

    void setIconAndText(int size, const QString &iconPath, const QString &caption);
    void setSizeByHeight(int s);
    void setSizeByWidth(int w);
    void setIcon(const QString &normal, const QString &checked = QString(),
                 Qt::AspectRatioMode aspectMode = Qt::IgnoreAspectRatio);
    void setText(const QString &text);
    void setTextFont(const QFont &font);
    void setTextColor(const QColor &color);

    CustomWidget *iconWidget() const { return m_iconWidget; }
    QLabel *captionLabel() const { return m_caption; }
    QString caption() const { return m_captionText; }

public slots:
    void setChecked(bool checked);

signals:
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shrinks the caption font from its start size until the caption fits the width; returns
    // the number of steps taken (one less once the smallest size was reached).
    int fitCaption(int startPixelSize, int width);
    void placeCaption(int offset);

    QVBoxLayout *m_layout;
    CustomWidget *m_iconWidget;
    QLabel *m_caption;
    QString m_captionText;
    bool m_sizing = false;
    QSize m_sizedTo;
};
