// A change of the UI scale, as the settings panel makes it, reaches every scalable widget
// through the settings' signal; rejecting it brings every widget back.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "widgets/colorpaletewidget.h"
#include "widgets/customwidget.h"
#include "widgets/widgetscaling.h"

#include <QSettings>
#include <QtTest>

#include <memory>

namespace {
// A panel that keeps its layout and rescales its widget tree by the ratio of the change.
class Panel : public QWidget
{
    Q_OBJECT

public:
    Panel()
    {
        button = new CustomWidget(this);
        button->setFixedSize(100, 40);
        label = new CustomWidget(this);
        label->setGeometry(0, 50, 200, 20);
        resize(300, 80);
        connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &Panel::updateScale);
    }

    CustomWidget *button;
    CustomWidget *label;
    int updates = 0;

public slots:
    void updateScale()
    {
        ++updates;
        scaleWidgetTree(this, Settings::instance()->scaleRatio());
    }
};

// The settings panel's steps: ratio and scale, the file, then the signal.
void changeScale(double newScale)
{
    Settings *settings = Settings::instance();
    const double old = settings->uiScale();
    settings->setScaleRatio(newScale / old);
    settings->setUiScale(newScale);
    settings->writeSettings();
    emit settings->scaleUpdateRequest();
}
} // namespace

class TstUiScale : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changeReachesEveryScalableWidget();
    void rejectedChangeBringsEveryWidgetBack();

private:
    std::unique_ptr<IsolatedFolders> m_folders;
};

void TstUiScale::init()
{
    m_folders = std::make_unique<IsolatedFolders>();
    m_folders->apply();
    Settings::instance();
}

void TstUiScale::cleanup()
{
    Settings::destroyInstance();
    m_folders.reset();
}

void TstUiScale::changeReachesEveryScalableWidget()
{
    Panel panel;
    ColorPaleteWidget palette;
    QCOMPARE(palette.cellSize(), QSize(31, 31));
    changeScale(1.5);
    QCOMPARE(panel.updates, 1);
    QCOMPARE(panel.button->size(), QSize(150, 60));
    QCOMPARE(panel.button->minimumSize(), QSize(150, 60));
    QCOMPARE(panel.label->width(), 300);
    QCOMPARE(palette.cellSize(), QSize(46, 46)); // 31 x 1.5, truncated
    QSettings stored(m_folders->settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("uiScale")).toDouble(), 1.5);
}

void TstUiScale::rejectedChangeBringsEveryWidgetBack()
{
    Panel panel;
    ColorPaleteWidget palette;
    const QSize paletteSize = palette.size();
    changeScale(1.5);
    QVERIFY(palette.size() != paletteSize);
    changeScale(1.0); // the user did not keep it
    QCOMPARE(panel.updates, 2);
    QCOMPARE(Settings::instance()->scaleRatio(), 1.0 / 1.5);
    QCOMPARE(panel.button->size(), QSize(100, 40));
    QCOMPARE(panel.label->width(), 200);
    QCOMPARE(palette.size(), paletteSize);
    QSettings stored(m_folders->settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("uiScale")).toDouble(), 1.0);
}

QTEST_MAIN(TstUiScale)
#include "tst_uiscale.moc"
