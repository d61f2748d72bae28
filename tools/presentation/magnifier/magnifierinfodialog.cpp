/*
 * Paints a rounded, translucent notice with a fixed two-line text. Its measures are taken from the
 * interface scale at each paint, so a changed scale takes effect with the next repaint.
 */
#include "tools/presentation/magnifier/magnifierinfodialog.h"

#include "app/settings/settings.h"

#include <QFontMetricsF>
#include <QPainter>

MagnifierInfoDialog::MagnifierInfoDialog(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("magnifierInfoDialog"));
    setAnimated(true);
    setAnimationType(OPACITY);
    setAutoHide(true);
    setGeometry(0, 0, 280, 80);
}

QString MagnifierInfoDialog::lockText()
{
    return tr("The area has been locked,\nclose the magnifier to unlock");
}

void MagnifierInfoDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    const double s = Settings::instance()->uiScale();
    const QSize size(int(280 * s), int(80 * s));
    // Done before any drawing, as rect() and width() below must already give the new size; a scale
    // of 1.5 makes it 420 x 120.
    if (this->size() != size)
        resize(size);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(100, 100, 100, 200));
    painter.setPen(QColor(100, 100, 100));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);

    painter.setPen(QColor(220, 220, 220));
    QFont font;
    font.setWeight(75);
    font.setPixelSize(int(17 * s));
    // At scale 1 this leaves 260 x 40 px for the text.
    const QRectF area(10 * s, 20 * s, width() - 20 * s, height() - 40 * s);
    // A font wider than the one the notice was made for would cut the lines: it shrinks to fit.
    while (font.pixelSize() > 8 &&
           QFontMetricsF(font).boundingRect(area, Qt::AlignCenter, lockText()).width() > area.width())
        font.setPixelSize(font.pixelSize() - 1);
    // The size is now the first that fits, or the loop has stopped at 8 px even though the text
    // may still be wider.
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, lockText());
}
