/*
 * Walks SelectDefaultColorsWidget through its life: setColor loads a colour and opens the dialog,
 * the palette and slider change it, and Apply sends it once through selectedColor while Cancel
 * sends nothing; both close the dialog. The inner controls are reached by object name, so those
 * names are part of what the tests rely on. The last slot changes the UI scale, which outlives the
 * dialog, and has to set it back.
 */
#include "kittestenv.h"

#include "app/settings/settings.h"
#include "widgets/colorpaletewidget.h"
#include "widgets/customdialogheader.h"
#include "widgets/customsliderwidget.h"
#include "widgets/selectdefaultcolorswidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

// Searches all levels below the dialog for a child with this object name and type. The result is
// null if either differs, and callers use it directly, so a child renamed in the dialog must be
// renamed here too. T cannot be deduced and has to be spelled out.
template <typename T> static T *part(QWidget &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

class TstDefaultColors : public QObject
{
    Q_OBJECT

private slots:
    void applyEmitsColourWithTransparency_data();
    void applyEmitsColourWithTransparency();
    void cancelEmitsNothing();
    void previewStyleSheet();
    void followsTheScale();
};

void TstDefaultColors::applyEmitsColourWithTransparency_data()
{
    QTest::addColumn<QColor>("given");
    // The alpha to move to, from 0 to 255, or -1 to leave the slider alone.
    QTest::addColumn<int>("slider");
    QTest::addColumn<QColor>("emitted");
    QTest::addColumn<bool>("marked");
    QTest::newRow("an opaque palette colour applied untouched")
        << QColor(255, 10, 10) << -1 << QColor(255, 10, 10) << true;
    // Same red, green and blue as the row above, yet no palette cell is marked, so the alpha of
    // 128 counts in the match. The slider value becomes the alpha as it stands: 64 gives 64.
    QTest::newRow("a half-transparent colour with the slider moved to 64")
        << QColor(255, 10, 10, 128) << 64 << QColor(255, 10, 10, 64) << false;
}

void TstDefaultColors::applyEmitsColourWithTransparency()
{
    QFETCH(QColor, given);
    QFETCH(int, slider);
    QFETCH(QColor, emitted);
    QFETCH(bool, marked);
    SelectDefaultColorsWidget dialog;
    // Attached before setColor, so a signal sent too early, on loading or on moving the slider,
    // would break the count of 1.
    QSignalSpy selected(&dialog, &SelectDefaultColorsWidget::selectedColor);
    dialog.setColor(given);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QCOMPARE(part<CustomSliderWidget>(dialog, "transparencySlider")->value(), given.alpha());
    // The marked case is polled while events run, since the selection may appear only after the
    // dialog has been laid out; the other case is checked at once.
    if (marked)
        QTRY_VERIFY(!part<ColorPaleteWidget>(dialog, "colorSelector")->selectionRect().isNull());
    else
        QVERIFY(part<ColorPaleteWidget>(dialog, "colorSelector")->selectionRect().isNull());
    if (slider >= 0)
        dialog.transparencyChanged(slider);
    QTest::mouseClick(part<CustomWidget>(dialog, "tB_Apply"), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().value<QColor>(), emitted);
    QVERIFY(!dialog.isVisible());
}

void TstDefaultColors::cancelEmitsNothing()
{
    SelectDefaultColorsWidget dialog;
    QSignalSpy selected(&dialog, &SelectDefaultColorsWidget::selectedColor);
    dialog.setColor(QColor(0, 0, 0));
    // Picks another colour first, so that Cancel has a change to drop.
    dialog.colorChanged(QColor(51, 204, 51));
    QTest::mouseClick(part<CustomWidget>(dialog, "tB_Cancel"), Qt::LeftButton);
    QCOMPARE(selected.count(), 0);
    QVERIFY(!dialog.isVisible());
    // The same dialog is used again: it must take the new colour, with nothing left of the dropped
    // one.
    dialog.setColor(QColor(0, 0, 102));
    QCOMPARE(dialog.currentColor(), QColor(0, 0, 102));
}

void TstDefaultColors::previewStyleSheet()
{
    SelectDefaultColorsWidget dialog;
    dialog.setColor(Qt::white);
    QCOMPARE(part<QWidget>(dialog, "transparencyPreview")->styleSheet(),
             QStringLiteral("background-color: rgba(255, 255, 255, 255)"));
    QCOMPARE(part<CustomDialogHeader>(dialog, "header")->titleLabel()->text(),
             QStringLiteral("Colour Settings"));
    // This style() returns the slider's own style value, not the QStyle that QWidget::style()
    // gives.
    QCOMPARE(part<CustomSliderWidget>(dialog, "transparencySlider")->style(),
             CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    QCOMPARE(part<CustomSliderWidget>(dialog, "transparencySlider")->valueLabel()->text(),
             QStringLiteral("100%"));
}

void TstDefaultColors::followsTheScale()
{
    SelectDefaultColorsWidget dialog;
    dialog.show();
    const QSize before = dialog.size();
    QCOMPARE(part<CustomWidget>(dialog, "tB_Apply")->size(), QSize(40, 40));
    // The new scale must be in place before the signal, because the controls are measured right
    // after it: 40 * 2 = 80.
    KitTest::setUiScale(2.0);
    emit Settings::instance()->scaleUpdateRequest();
    QCOMPARE(part<CustomWidget>(dialog, "tB_Apply")->size(), QSize(80, 80));
    QCOMPARE(part<CustomDialogHeader>(dialog, "header")->height(), 80);
    // The dialog may be held to the (small) test screen; the palette may grow to its full size.
    QCOMPARE(part<ColorPaleteWidget>(dialog, "colorSelector")->maximumSize(), QSize(7 * 65 + 6, 6 * 65 + 10));
    // Only growth is asked for, not an exact double, because the screen may limit the dialog.
    QVERIFY(dialog.width() > before.width() && dialog.height() > before.height());
    QCOMPARE(KitTest::grab(&dialog).size(), dialog.size());
    // Back to 1 for whatever runs next in this process; the second signal also proves that the
    // controls shrink again.
    KitTest::setUiScale(1.0);
    emit Settings::instance()->scaleUpdateRequest();
    QCOMPARE(part<CustomWidget>(dialog, "tB_Apply")->size(), QSize(40, 40));
}

QTEST_MAIN(TstDefaultColors)
#include "tst_defaultcolors.moc"
