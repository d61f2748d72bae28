// The OCR window at its first size: every control inside the window, the picture the larger part.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "media/ocr/imageocrform.h"
#include "media/ocr/imageocrwidget.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customsliderwidget.h"
#include "widgets/customwidget.h"

#include <QScrollArea>
#include <QTest>
#include <QToolButton>

class TestOcrWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }

    void everythingFitsTheFirstSize_data()
    {
        // Each row opens a new window and applies its scale after construction, so the controls
        // have to adapt to a change.
        QTest::addColumn<double>("scale");
        // At 1.5 the panel's own controls need more than half of the width.
        QTest::addColumn<bool>("pictureLarger");
        QTest::newRow("scale 1") << 1.0 << true;
        QTest::newRow("scale 1.5") << 1.5 << false;
    }

    void everythingFitsTheFirstSize()
    {
        QFETCH(double, scale);
        QFETCH(bool, pictureLarger);
        Settings *settings = Settings::instance();
        const double before = settings->uiScale();
        ImageOcrWidget window;
        settings->setUiScale(scale);
        // Sent by hand after the new scale is stored, so that listeners pick it up before the
        // window is shown.
        emit settings->scaleUpdateRequest();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window has the same size at both scales, so at 1.5 larger controls share the same
        // room. The check is repeated for a while because the size may settle only after some
        // events.
        QTRY_COMPARE(window.size(), QSize(926, 684));

        const ImageOcrForm &f = *window.form();
        const QRect inside = window.rect();
        const QList<QWidget *> controls{f.insertToDocument, f.ocrImage,         f.cB_Languages,
                                        f.cB_InsertGRoup,   f.analyseImage,     f.cB_AnalyseType,
                                        f.hS_Zoom,          f.cB_ThresholdType, f.hS_Threashold,
                                        f.pB_ThBlackApply,  f.tB_Settings,      f.tB_LoadImage};
        for (QWidget *control : controls) {
            // Positions are relative to the parent widget, so they are mapped to the window before
            // the whole rectangle is tested.
            const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
            QVERIFY2(inside.contains(at), qPrintable(control->objectName()));
            // A widget without a minimum hint reports -1, which sets no requirement.
            QVERIFY2(control->width() >= control->minimumSizeHint().width() ||
                         control->minimumSizeHint().width() < 0,
                     qPrintable(control->objectName()));
        }
        // Each kit button shows its whole caption.
        for (CustomWidget *button : {f.insertToDocument, f.ocrImage})
            QVERIFY2(button->width() > QFontMetrics(button->textFont()).horizontalAdvance(button->text()),
                     qPrintable(button->objectName()));
        // At the larger scale the picture must still be wider than two thirds of the panel: beside
        // a panel of 500 pixels, 334 is enough (1002 > 1000) and 333 is not.
        if (pictureLarger)
            QVERIFY(f.imageScrollArea->width() > f.imageDPSTools->width());
        else
            QVERIFY(f.imageScrollArea->width() * 3 > f.imageDPSTools->width() * 2);
        // The settings are shared by the whole program, so the next row must find the old scale
        // again.
        settings->setUiScale(before);
        emit settings->scaleUpdateRequest();
    }
};

QTEST_MAIN(TestOcrWindowLayout)
#include "tst_ocrwindowlayout.moc"
