// The mandala's settings window: six mode buttons and sixteen swatches once bound, Flip and
// Rotate always opposite and the mirroring following Flip, colours opening colour groups only
// while Colour is checked, and a release outside a swatch choosing nothing.
#include "isolatedfolders.h"

#include "tools/presentation/mandala/mandala.h"
#include "tools/presentation/mandala/mandalasettingswidget.h"
#include "tools/presentation/mandala/modecolorwidget.h"
#include "widgets/customcheckbox.h"

#include <QGraphicsSceneMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

// One mandala bound to one shown settings window, made anew by each test that needs it. The order
// of the two members matters: the window is declared second, so it is destroyed first, while the
// mandala it was bound to still exists.
struct mandalasettingsFixture
{
    Mandala mandala;
    MandalaSettingsWidget settings;

    mandalasettingsFixture()
    {
        // The press at (40, 40) in aModeButtonSetsTheModeAndDropsTheStrokes falls within this
        // area.
        mandala.setArea(QRectF(0, 0, 400, 300));
        settings.setMandala(&mandala);
        // A child of a hidden window is never visible, so without this the checks that Apply and
        // Cancel are hidden would hold whatever the window did.
        settings.show();
    }
    // Searches the window's whole child tree at each call and keeps one kind, so mode buttons and
    // swatches can be counted apart. The window keeps ownership of what is returned.
    QList<ModeColorWidget *> buttons(ModeColorWidget::Kind kind) const
    {
        QList<ModeColorWidget *> found;
        for (ModeColorWidget *button : settings.findChildren<ModeColorWidget *>()) {
            if (button->kind() == kind)
                found.append(button);
        }
        return found;
    }
    // Returns the first swatch of exactly this colour, or null when there is none; callers check
    // the pointer before they click on it.
    ModeColorWidget *swatch(const QColor &colour) const
    {
        for (ModeColorWidget *button : buttons(ModeColorWidget::ColourSwatch)) {
            if (button->color() == colour)
                return button;
        }
        return nullptr;
    }
};

} // namespace

class TstMandalaSettings : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this once before the other slots, so the program settings are ready before the
    // first fixture is built.
    void initTestCase() { initProgramSettings(); }
    void boundItShowsModesAndSwatches();
    void flipAndRotateStayOpposite_data();
    void flipAndRotateStayOpposite();
    void aSwatchChoosesThePenColour_data();
    void aSwatchChoosesThePenColour();
    void aReleaseOutsideChoosesNothing();
    void aModeButtonSetsTheModeAndDropsTheStrokes();
    void anUnboundWindowCloses();
};

void TstMandalaSettings::boundItShowsModesAndSwatches()
{
    mandalasettingsFixture f;
    // Masking leaves other window flags out of the comparison, while comparing with the full mask
    // requires every bit of both flags; a plain non-zero test would pass with just one of them.
    QCOMPARE(f.settings.windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint),
             Qt::Dialog | Qt::FramelessWindowHint);
    QCOMPARE(f.buttons(ModeColorWidget::ModeButton).size(), 6);
    const QList<ModeColorWidget *> swatches = f.buttons(ModeColorWidget::ColourSwatch);
    QCOMPARE(swatches.size(), 16);
    // Sixteen different colours against exactly sixteen swatches: once each colour is found, no
    // swatch can be a duplicate or show another colour.
    const QList<QColor> basic = {
        QColor(0, 0, 0),     QColor(0, 0, 255),   QColor(0, 255, 255),   QColor(0, 255, 0),
        QColor(192, 0, 192), QColor(255, 0, 0),   QColor(255, 255, 0),   QColor(255, 255, 255),
        QColor(0, 0, 128),   QColor(0, 128, 128), QColor(0, 128, 0),     QColor(128, 0, 128),
        QColor(128, 0, 0),   QColor(192, 192, 0), QColor(192, 192, 192), QColor(128, 128, 128)};
    for (const QColor &colour : basic)
        QVERIFY2(f.swatch(colour), qPrintable(colour.name()));
    // Each mode button shows its guides: not a plain white picture.
    for (ModeColorWidget *button : f.buttons(ModeColorWidget::ModeButton)) {
        const QImage preview = button->pixmap().toImage();
        QCOMPARE(preview.size(), QSize(120, 120));
        // (60, 60) is the middle of the 120 by 120 picture, so the guides of every mode have to
        // colour that point.
        QVERIFY(preview.pixelColor(60, 60) != QColor(Qt::white));
    }
    QVERIFY(f.settings.rotateBox()->isChecked());
    QVERIFY(!f.settings.flipBox()->isChecked());
    QVERIFY(!f.settings.coloursBox()->isChecked());
    QVERIFY(!f.settings.applyButton()->isVisible());
    QVERIFY(!f.settings.cancelButton()->isVisible());
}

void TstMandalaSettings::flipAndRotateStayOpposite_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("flip");
    // Both rows expect true after the first click, because the window starts with Rotate checked
    // and Flip unchecked: toggling either box switches the mirroring on.
    QTest::newRow("checking Flip mirrors") << "flip" << true;
    QTest::newRow("unchecking Rotate mirrors") << "rotate" << true;
}

void TstMandalaSettings::flipAndRotateStayOpposite()
{
    QFETCH(QString, box);
    QFETCH(bool, flip);
    mandalasettingsFixture f;
    // The same box is kept for both clicks, so each row also proves that the box it clicked can
    // undo its own change.
    CustomCheckBox *clicked = box == QLatin1String("flip") ? f.settings.flipBox() : f.settings.rotateBox();
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCOMPARE(f.mandala.flip(), flip);
    QCOMPARE(f.settings.flipBox()->isChecked(), flip);
    QCOMPARE(f.settings.rotateBox()->isChecked(), !flip);
    // The same box again turns the mirroring off.
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCOMPARE(f.mandala.flip(), !flip);
    QCOMPARE(f.settings.flipBox()->isChecked(), !flip);
    QCOMPARE(f.settings.rotateBox()->isChecked(), flip);
}

void TstMandalaSettings::aSwatchChoosesThePenColour_data()
{
    QTest::addColumn<bool>("colours");
    QTest::addColumn<int>("group");
    // The group is the number expected after one swatch click: 1 when a group was opened, 0 when
    // only the pen changed.
    QTest::newRow("Colour checked opens a group") << true << 1;
    QTest::newRow("Colour unchecked only sets the pen") << false << 0;
}

void TstMandalaSettings::aSwatchChoosesThePenColour()
{
    QFETCH(bool, colours);
    QFETCH(int, group);
    mandalasettingsFixture f;
    // Colour starts unchecked, so a single click turns it on; it has to happen before the swatch
    // is clicked.
    if (colours)
        QTest::mouseClick(f.settings.coloursBox(), Qt::LeftButton);
    QCOMPARE(f.mandala.keepColours(), colours);
    ModeColorWidget *blue = f.swatch(QColor(0, 0, 255));
    QVERIFY(blue);
    QTest::mouseClick(blue, Qt::LeftButton);
    QCOMPARE(f.mandala.penColor(), QColor(0, 0, 255));
    QCOMPARE(f.mandala.colourGroup(), group);
}

void TstMandalaSettings::aReleaseOutsideChoosesNothing()
{
    mandalasettingsFixture f;
    ModeColorWidget *red = f.swatch(QColor(255, 0, 0));
    QVERIFY(red);
    QTest::mousePress(red, Qt::LeftButton);
    // The press lands in the swatch's centre, the release 10 pixels beyond its lower right corner,
    // in the swatch's own coordinates. The pen must then still be black, not red.
    QTest::mouseRelease(red, Qt::LeftButton, {}, QPoint(red->width() + 10, red->height() + 10));
    QCOMPARE(f.mandala.penColor(), QColor(Qt::black));
}

void TstMandalaSettings::aModeButtonSetsTheModeAndDropsTheStrokes()
{
    mandalasettingsFixture f;
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setPos(QPointF(40, 40));
    press.setButton(Qt::LeftButton);
    QGraphicsScene scene;
    scene.addItem(&f.mandala);
    // The event goes straight to the mandala without a view; the scene delivers it only to an item
    // it holds, hence addItem first.
    scene.sendEvent(&f.mandala, &press);
    // Without a stroke here, the later check that the strokes are gone would prove nothing.
    QVERIFY(f.mandala.hasStrokes());
    ModeColorWidget *star = nullptr;
    for (ModeColorWidget *button : f.buttons(ModeColorWidget::ModeButton)) {
        if (button->mode() == Modes::STAR)
            star = button;
    }
    QVERIFY(star);
    QTest::mouseClick(star, Qt::LeftButton);
    QCOMPARE(f.mandala.mode(), Modes::STAR);
    QVERIFY(!f.mandala.hasStrokes());
    // A scene deletes the items it still holds when it is destroyed, and this one goes before the
    // fixture. The mandala is a member of the fixture, so it has to be taken out first.
    scene.removeItem(&f.mandala);
}

void TstMandalaSettings::anUnboundWindowCloses()
{
    MandalaSettingsWidget settings;
    settings.show();
    // The window is shown beforehand so that its being hidden afterwards is the work of this call.
    // Never bound to a mandala, it has no mode buttons or swatches either.
    settings.setMandala(nullptr);
    QVERIFY(!settings.isVisible());
    QVERIFY(settings.findChildren<ModeColorWidget *>().isEmpty());
}

QTEST_MAIN(TstMandalaSettings)
#include "tst_mandalasettings.moc"
