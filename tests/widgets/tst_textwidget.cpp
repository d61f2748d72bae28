/*
 * Grabs the text label as an image and judges it by its pixels: how many have an exact colour, and
 * which box the painted ones fill. The grab is transparent where nothing is painted, so alpha
 * separates text from background. Only the font test needs no picture and reads the font back.
 */
#include "kittestenv.h"

#include "widgets/textwidget.h"

#include <QFontMetrics>
#include <QtTest>

class TstTextWidget : public QObject
{
    Q_OBJECT

private slots:
    void emptyTextPaintsNothing();
    void textIsPaintedInItsColour_data();
    void textIsPaintedInItsColour();
    void pixelSizeChangesOnlyTheSize();
    void uprightTextRunsAlongANarrowLabel();
};

// Counts exact matches, alpha included. Smoothed glyph edges blend into other colours and are not
// counted.
static int countPixels(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

void TstTextWidget::emptyTextPaintsNothing()
{
    TextWidget label;
    label.resize(80, 80);
    label.setRotationAngle(45);
    const QImage image = KitTest::grab(&label);
    QCOMPARE(countPixels(image, QColor(0, 0, 0, 0)), 80 * 80);
}

void TstTextWidget::textIsPaintedInItsColour_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<bool>("tall");
    QTest::newRow("level text lies in a wide box") << 0 << false;
    QTest::newRow("text turned by 90 degrees stands upright") << 90 << true;
}

void TstTextWidget::textIsPaintedInItsColour()
{
    QFETCH(int, angle);
    QFETCH(bool, tall);
    TextWidget label;
    // A square label favours neither direction, so the shape of the painted box comes from the
    // text alone.
    label.resize(120, 120);
    QFont font;
    font.setPixelSize(20);
    label.setTextFont(font);
    label.setText(QStringLiteral("Line Thickness"));
    label.setTextColor(QColor(200, 0, 0));
    label.setRotationAngle(angle);
    const QImage image = KitTest::grab(&label);
    // A low bound, because thin strokes leave few pixels in the pure colour.
    QVERIFY(countPixels(image, QColor(200, 0, 0)) > 20);
    QCOMPARE(countPixels(image, QColor(0, 0, 0)), 0);
    // The bounding box of the painted pixels shows the orientation.
    QRect box;
    // Uniting a null rectangle with a pixel gives just that pixel, so the first hit needs no
    // special case.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                box |= QRect(x, y, 1, 1);
    QCOMPARE(box.height() > box.width(), tall);
}

void TstTextWidget::pixelSizeChangesOnlyTheSize()
{
    TextWidget label;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    label.setTextFont(font);
    // Comes after setTextFont, which sets the font as a whole; this call must keep its family and
    // weight.
    label.setTextPixelSize(30);
    QCOMPARE(label.textFont().pixelSize(), 30);
    QVERIFY(label.textFont().bold());
    // QFont returns the family that was asked for, so the font need not be installed.
    QCOMPARE(label.textFont().family(), font.family());
}

// A label as narrow as a slider's picture shows its turned text whole: it reaches as far along
// the label as the text is wide, not only the label's width.
void TstTextWidget::uprightTextRunsAlongANarrowLabel()
{
    TextWidget label;
    label.resize(20, 140);
    QFont font;
    font.setPixelSize(11);
    label.setTextFont(font);
    const QString text = QStringLiteral("Line Thickness");
    label.setText(text);
    label.setTextColor(QColor(200, 0, 0));
    label.setRotationAngle(90);
    const QImage image = KitTest::grab(&label);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                box |= QRect(x, y, 1, 1);
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    // The advance includes the blank space beside the outer letters, so the painted text may be a
    // few pixels shorter. Text cut to the label's width of 20 would fall far below this.
    QVERIFY2(box.height() >= advance - 4,
             qPrintable(QStringLiteral("%1 < %2").arg(box.height()).arg(advance)));
    QVERIFY(box.height() <= label.height());
}

QTEST_MAIN(TstTextWidget)
#include "tst_textwidget.moc"
