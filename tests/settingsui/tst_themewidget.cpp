// The theme page: loading a theme file recolours every panel, resetting goes back to the built-in
// theme file, and the board's own theme panel is one instance without a title bar.
#include "boardfixture.h"
#include "settingsdialogfixture.h"

#include "app/settings/settings.h"
#include "app/settings/theme.h"
#include "board/viewcontroller.h"
#include "settingsui/themewidget.h"
#include "widgets/customdialogheader.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace SettingsDialogFixture;

// Drives the theme page by clicks, with one theme file written up front and a callback that
// answers the page's file question in place of a dialog. What a click did is read back from the
// Settings and Theme singletons and from the page's own labels. Both singletons outlive a test, so
// a theme loaded by one is still in force in the next; the tests therefore take the earlier value
// first or load the theme themselves. The last test reaches the page through ViewController
// instead.
class TstThemeWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadingAThemeRecolours();
    void cancelledChoiceChangesNothing();
    void resetGoesBackToTheBuiltInTheme();
    void boardPanelIsOneInstanceWithoutTitle();

private:
    QString m_theme;
};

void TstThemeWidget::initTestCase()
{
    initProgramSettings();
    // A theme of the store's own form with the page colour changed.
    QByteArray text = readFile(Theme::builtInThemePath());
    const int item = text.indexOf("<item name=\"SettingsPage\">");
    QVERIFY(item > 0);
    // Searching from the item's position finds the page's own colour, not that of an item further
    // up.
    const int colour = text.indexOf("<bg_color>", item);
    // The replaced length stops before the closing tag, so the new text brings its own opening
    // tag: "<bg_color>242,242,242</bg_color>" becomes "<bg_color>12,34,56</bg_color>".
    text.replace(colour, text.indexOf("</bg_color>", colour) - colour, "<bg_color>12,34,56");
    m_theme = IsolatedFolders::forProgram().path(QStringLiteral("Night Class.xml"));
    QVERIFY(writeFile(m_theme, text));
}

void TstThemeWidget::loadingAThemeRecolours()
{
    ThemeWidget page;
    page.show();
    QCOMPARE(page.description()->text(), QStringLiteral("Theme"));
    CustomWidget *load = page.findChild<CustomWidget *>(QStringLiteral("buttonLoad"));
    QCOMPARE(load->text(), QStringLiteral("Load theme"));
    QCOMPARE(load->size(), QSize(180, 38));
    // Made before the load, so it can show that a panel which already exists is recoloured.
    CustomWidget panel;
    panel.setThemeObject(QStringLiteral("SettingsPage"));
    QSignalSpy changed(Theme::instance(), &Theme::themeChanged);
    page.setFileQuestion([this](QWidget *) { return m_theme; });
    click(load);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.description()->text(), QStringLiteral("Night Class"));
    QCOMPARE(Settings::instance()->themeXml(), m_theme);
    QCOMPARE(Settings::instance()->themeName(), QStringLiteral("Night Class"));
    QCOMPARE(Theme::instance()->colorsFor(QStringLiteral("SettingsPage")).value(Theme::BG_COLOR),
             QStringLiteral("12,34,56"));
    // An open panel takes the new colours at once.
    QCOMPARE(panel.backgroundColor(), QColor(12, 34, 56));
    // The path is stored with the next write of the settings, not by the page.
    Settings::instance()->writeSettings();
    QCOMPARE(stored(keyPath(QStringLiteral("themeXml"))).toString(), m_theme);
}

void TstThemeWidget::cancelledChoiceChangesNothing()
{
    ThemeWidget page;
    // Read rather than assumed, as an earlier test may have left its theme in the settings.
    const QString before = Settings::instance()->themeXml();
    QSignalSpy changed(Theme::instance(), &Theme::themeChanged);
    // An empty path is how the question reports that nothing was chosen.
    page.setFileQuestion([](QWidget *) { return QString(); });
    click(page.findChild<CustomWidget *>(QStringLiteral("buttonLoad")));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(Settings::instance()->themeXml(), before);
    QCOMPARE(page.description()->text(), QStringLiteral("Theme"));
}

void TstThemeWidget::resetGoesBackToTheBuiltInTheme()
{
    ThemeWidget page;
    page.setFileQuestion([this](QWidget *) { return m_theme; });
    click(page.findChild<CustomWidget *>(QStringLiteral("buttonLoad")));
    // Created after the load, so that only the reset's own change is counted.
    QSignalSpy changed(Theme::instance(), &Theme::themeChanged);
    click(page.findChild<CustomWidget *>(QStringLiteral("buttonReset")));
    QCOMPARE(changed.count(), 1);
    // After a reset the setting names the user's theme file, not the built-in one; the next check
    // shows that both hold the same bytes.
    QCOMPARE(Settings::instance()->themeXml(), Theme::userThemePath());
    QCOMPARE(readFile(Theme::userThemePath()), readFile(Theme::builtInThemePath()));
    QCOMPARE(Theme::instance()->colorsFor(QStringLiteral("SettingsPage")).value(Theme::BG_COLOR),
             QStringLiteral("242,242,242"));
    // The description keeps the loaded file's name.
    QCOMPARE(page.description()->text(), QStringLiteral("Night Class"));
}

void TstThemeWidget::boardPanelIsOneInstanceWithoutTitle()
{
    QWidget window;
    window.resize(1000, 700);
    window.show();
    ViewController *controller = ViewController::instanceWithParent(&window);
    controller->showThemeWidget();
    auto *panel = window.findChild<ThemeWidget *>();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(panel->header()->isHidden());
    // The distances in x and y together may be 3 pixels at most, which leaves room for halves lost
    // in centring.
    QVERIFY((panel->geometry().center() - window.rect().center()).manhattanLength() <= 3);
    panel->hide();
    controller->showThemeWidget();
    QTRY_VERIFY(panel->isVisible());
    // Hiding and showing again must reuse the panel; a second one would be found here as another
    // child of the window.
    QCOMPARE(window.findChildren<ThemeWidget *>().size(), 1);
    delete controller;
}

QTEST_MAIN(TstThemeWidget)
#include "tst_themewidget.moc"
