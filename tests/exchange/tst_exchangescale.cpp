// The file exchange window follows the UI scale once: built at a scale and shown, or rescaled
// after it was shown, its page buttons and its texts are the scale times their unscaled sizes,
// also where a text lies inside a box that is scaled itself.
#include "app/settings/settings.h"
#include "exchange/window/fileexchangewidget.h"
#include "isolatedfolders.h"
#include "widgets/customwidget.h"

#include <QApplication>
#include <QtTest>

namespace {
// The page buttons' height and the texts' size at scale 1: the form's own, the program's font.
constexpr int PageButtonHeight = 36;

double textSize(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

// As the settings store leaves it after reading a scale: the ratio is the factor itself.
void readScale(double scale)
{
    Settings *settings = Settings::instance();
    settings->setUiScale(scale);
    settings->setScaleRatio(scale);
}

// As the settings page leaves it after the user picked another scale.
void changeScale(double scale)
{
    Settings *settings = Settings::instance();
    settings->setScaleRatio(scale / settings->uiScale());
    settings->setUiScale(scale);
    emit settings->scaleUpdateRequest();
}
} // namespace

class TstExchangeScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void scaledOnce_data();
    void scaledOnce();

private:
    QWidget m_host;
};

void TstExchangeScale::initTestCase()
{
    initProgramSettings();
    m_host.setAttribute(Qt::WA_DontShowOnScreen);
    m_host.resize(1920, 1080);
    m_host.show();
}

void TstExchangeScale::cleanup()
{
    delete FileExchangeWidget::instance(&m_host);
    readScale(1.0);
}

void TstExchangeScale::scaledOnce_data()
{
    QTest::addColumn<double>("builtAt");
    QTest::addColumn<QList<double>>("changes");
    QTest::addColumn<double>("scale");
    const QList<double> scales{Settings::MinUiScale, 0.75, 1.0, 1.25, 1.5, 2.0, Settings::MaxUiScale};
    for (double scale : scales) {
        QTest::newRow(qPrintable(QStringLiteral("built at %1, then shown").arg(scale)))
            << scale << QList<double>() << scale;
        QTest::newRow(qPrintable(QStringLiteral("built at 1, shown, changed to %1").arg(scale)))
            << 1.0 << QList<double>{scale} << scale;
        QTest::newRow(qPrintable(QStringLiteral("built at 2, shown, changed to 3, then %1").arg(scale)))
            << 2.0 << QList<double>{3.0, scale} << scale;
    }
}

void TstExchangeScale::scaledOnce()
{
    QFETCH(double, builtAt);
    QFETCH(QList<double>, changes);
    QFETCH(double, scale);
    const double unscaledText = textSize(QApplication::font());
    QVERIFY(unscaledText > 0);

    readScale(builtAt);
    FileExchangeWidget *window = FileExchangeWidget::instance(&m_host);
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 10000);
    for (double change : changes)
        changeScale(change);
    // Hidden and shown again, nothing is scaled a second time.
    window->hide();
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 10000);

    for (const char *name : {"pB_Queue", "pB_History"}) {
        auto *button = window->findChild<CustomWidget *>(QLatin1String(name));
        QVERIFY2(button, name);
        QCOMPARE(button->minimumHeight(), int(PageButtonHeight * scale));
        QCOMPARE(button->maximumHeight(), int(PageButtonHeight * scale));
    }
    // A field of the send page, the UDP box of the settings page and two of its own children.
    for (const char *name : {"lE_FilePath", "gB_UDP", "lE_MulticastIp", "cB_UDP_broadcast"}) {
        auto *widget = window->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget, name);
        const double seen = textSize(widget->font());
        QVERIFY2(qAbs(seen - unscaledText * scale) < 1.0,
                 qPrintable(QStringLiteral("%1: %2 for %3 at scale %4")
                                .arg(QLatin1String(name))
                                .arg(seen)
                                .arg(unscaledText * scale)
                                .arg(scale)));
    }
}

QTEST_MAIN(TstExchangeScale)
#include "tst_exchangescale.moc"
