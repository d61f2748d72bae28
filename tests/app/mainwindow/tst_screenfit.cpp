// The real program on the screens classrooms have, from a 1024 x 768 projector to a 4K board at
// a UI scale of 2, in both menu styles: the teacher opens the bar, the Home menu (the classic
// File and More pop-ups), the Pens and Draw pop-ups, the Settings dialog, the session tools and
// every edge panel. In each, every control a user sees must lie on the screen, whole or with a
// way to scroll to it, under nothing else, with its caption inside its room; Undo and Redo stay
// in view. A probe loaded into the program reports what each window shows; one X server and one
// program start per screen.
#include "screenreport.h"
#include "twocomputers.h"

#include <QtTest>

namespace {

struct Look
{
    int cut = 0;
    int captions = 0;
    int covered = 0;
    int offScreen = 0;
    QString undo;
    QString redo;
};

QString shownWord(double fraction)
{
    if (fraction > 0.97)
        return QStringLiteral("shown");
    return fraction > 0.0 ? QStringLiteral("half") : QStringLiteral("hidden");
}

QString kindWord(Finding::Kind kind)
{
    switch (kind) {
    case Finding::Cut:
        return QStringLiteral("hidden or cut");
    case Finding::Caption:
        return QStringLiteral("cut caption");
    case Finding::Covered:
        return QStringLiteral("overlap");
    case Finding::OffScreen:
        return QStringLiteral("off the screen");
    }
    return QString();
}

} // namespace

class TstScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyControlFits_data();
    void everyControlFits();
    void textsGrowWithTheScale();
    void cleanupTestCase();

private:
    bool startOn(const QSize &screen, double scale, bool classic);
    ScreenReport settle(const std::function<bool(const ScreenReport &)> &ready, int timeoutMs = 20000);
    ScreenReport settleOn(const QString &name, int timeoutMs = 20000);
    ScreenReport settleWithout(const QString &name, int timeoutMs = 20000);
    bool press(const QString &name, const QString &windowClass = QString());
    void look(const QString &view, const ScreenReport &report);
    void lookAtBar(const ScreenReport &report, const QString &undo, const QString &redo);
    bool lookAtSettings();
    void lookAtPanel(const QString &view, const QString &opener, const QString &panelClass,
                     const QString &closer = QString());
    bool openLookAndClose(const QString &view, const QString &opener, const QString &panelClass,
                          const QString &closer);
    // A view that could not be opened and closed: what opens it cannot be pressed.
    void reach(const QString &view, bool reached);
    void lookAtEdgePanels();
    void driveModern();
    void driveClassic();

    QString m_probe;
    SecondScreen *m_screen = nullptr;
    ProgramDriver *m_driver = nullptr;
    QString m_configuration;
    QMap<QString, Finding> m_found; // by kind and path, so that a control counts once
    QMap<QString, Look> m_table;
    QStringList m_order;
    // The pixel size of every caption, by configuration and path.
    QMap<QString, QMap<QString, int>> m_fonts;
    QMap<QString, double> m_scales;
};

void TstScreenFit::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("no Xvfb here");
    QVERIFY(QFileInfo::exists(QStringLiteral(LUMORA_SCREEN_PROBE_PLUGINS "/generic")));
    // A full path: the program has a temporary folder of its own.
    m_probe =
        QDir::tempPath() + QStringLiteral("/lumora-screenfit-%1").arg(QCoreApplication::applicationPid());
    // The program's own environment, taken from the test's: the probe is loaded as a Qt plugin.
    qputenv("QT_PLUGIN_PATH", LUMORA_SCREEN_PROBE_PLUGINS);
    qputenv("QT_QPA_GENERIC_PLUGINS", "lumorascreenprobe");
    qputenv("LUMORA_SCREEN_PROBE", m_probe.toUtf8());
}

void TstScreenFit::everyControlFits_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("classic");
    QTest::newRow("modern 1024x768") << QSize(1024, 768) << 1.0 << false;
    QTest::newRow("modern 1366x768") << QSize(1366, 768) << 1.0 << false;
    QTest::newRow("modern 1280x1024") << QSize(1280, 1024) << 1.0 << false;
    QTest::newRow("modern 1920x1080, scale 1.5") << QSize(1920, 1080) << 1.5 << false;
    QTest::newRow("modern 3840x2160, scale 2") << QSize(3840, 2160) << 2.0 << false;
    QTest::newRow("classic 1024x768") << QSize(1024, 768) << 1.0 << true;
    QTest::newRow("classic 1920x1080, scale 1.5") << QSize(1920, 1080) << 1.5 << true;
}

void TstScreenFit::everyControlFits()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QFETCH(bool, classic);
    m_configuration = QString::fromLatin1(QTest::currentDataTag());
    m_order.append(m_configuration);
    m_scales.insert(m_configuration, scale);
    m_found.clear();
    SecondScreen server;
    ProgramDriver driver;
    m_screen = &server;
    m_driver = &driver;
    QVERIFY2(startOn(screen, scale, classic), "the program did not show its board");
    if (classic)
        driveClassic();
    else
        driveModern();
    driver.stop();
    m_driver = nullptr;
    m_screen = nullptr;

    Look &row = m_table[m_configuration];
    QStringList lines;
    for (const Finding &finding : qAsConst(m_found)) {
        lines << QStringLiteral("%1: %2 %3").arg(kindWord(finding.kind), finding.path, finding.detail);
        ++(finding.kind == Finding::Cut       ? row.cut
           : finding.kind == Finding::Caption ? row.captions
           : finding.kind == Finding::Covered ? row.covered
                                              : row.offScreen);
    }
    // Each on a line of its own: Qt Test cuts a long failure message short.
    for (const QString &line : qAsConst(lines))
        qWarning().noquote() << line;
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(lines.size())));
    QCOMPARE(row.undo, QStringLiteral("shown"));
    QCOMPARE(row.redo, QStringLiteral("shown"));
}

// A caption at a scale of 1.5 or 2 is drawn at least that much larger than at 1: the texts grow
// with the rest of the interface.
void TstScreenFit::textsGrowWithTheScale()
{
    const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("modern 1366x768"), QStringLiteral("modern 1920x1080, scale 1.5")},
        {QStringLiteral("modern 1366x768"), QStringLiteral("modern 3840x2160, scale 2")},
        {QStringLiteral("classic 1024x768"), QStringLiteral("classic 1920x1080, scale 1.5")}};
    QStringList small;
    for (const auto &pair : pairs) {
        if (!m_fonts.contains(pair.first) || !m_fonts.contains(pair.second))
            QSKIP("the configurations compared did not run");
        const QMap<QString, int> &base = m_fonts.value(pair.first);
        const QMap<QString, int> &grown = m_fonts.value(pair.second);
        const double scale = m_scales.value(pair.second);
        for (auto it = base.cbegin(); it != base.cend(); ++it) {
            if (!grown.contains(it.key()))
                continue;
            // Fitting a caption to its room may take a pixel or two off.
            const int least = int(it.value() * scale * 0.85);
            if (grown.value(it.key()) < least)
                small << QStringLiteral("%1 at %2: %3 px, at 1: %4 px")
                             .arg(it.key(), pair.second)
                             .arg(grown.value(it.key()))
                             .arg(it.value());
        }
    }
    for (const QString &line : qAsConst(small))
        qWarning().noquote() << line;
    QVERIFY2(small.isEmpty(),
             qPrintable(QStringLiteral("%1 texts keep their size, listed above").arg(small.size())));
}

// The table of the configurations, as a reader of the results wants it.
void TstScreenFit::cleanupTestCase()
{
    if (m_order.isEmpty())
        return;
    QStringList table{
        QStringLiteral("| configuration | hidden or cut controls | cut captions | overlaps | off the "
                       "screen | Undo / Redo |"),
        QStringLiteral("|---|---|---|---|---|---|")};
    for (const QString &name : qAsConst(m_order)) {
        const Look row = m_table.value(name);
        table << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 / %7 |")
                     .arg(name)
                     .arg(row.cut)
                     .arg(row.captions)
                     .arg(row.covered)
                     .arg(row.offScreen)
                     .arg(row.undo, row.redo);
    }
    qInfo().noquote() << "\n" + table.join(QLatin1Char('\n'));
}

bool TstScreenFit::startOn(const QSize &screen, double scale, bool classic)
{
    if (!m_screen->start(screen))
        return false;
    m_driver->setDisplay(m_screen->display);
    // The first start of a teacher who chose the scale and the style in an earlier run.
    const QString folder = m_driver->folder(QStringLiteral("documents/LumoraTeacher"));
    QDir().mkpath(folder);
    QFile settings(folder + QStringLiteral("/settings.data"));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write(QStringLiteral("[General]\nuiScale=%1\nclassicMode=%2\n")
                       .arg(scale)
                       .arg(classic ? QStringLiteral("true") : QStringLiteral("false"))
                       .toUtf8());
    settings.close();
    if (!m_driver->start(QStringLiteral(LUMORA_PROGRAM)))
        return false;
    const QString undo = classic ? QStringLiteral("Undo") : QStringLiteral("_buttonUndo");
    return !settle(
                [&](const ScreenReport &report) {
                    const ProbedWindow *window = report.window(QStringLiteral("MainWindow"));
                    return window && report.find(undo) && !report.findClass(QStringLiteral("QSplashScreen"));
                },
                60000)
                .isEmpty();
}

// The report once the wanted state shows and has come to rest: no animation running, and the same
// geometry in a few reports running.
ScreenReport TstScreenFit::settle(const std::function<bool(const ScreenReport &)> &ready, int timeoutMs)
{
    const int sameReports = 3;
    ScreenReport rested;
    QByteArray last;
    int same = 0;
    const bool done = QTest::qWaitFor(
        [&] {
            const ScreenReport report = ScreenReport::ask(m_probe);
            if (report.isEmpty() || report.animating() || !ready(report)) {
                last.clear();
                same = 0;
                return false;
            }
            const QByteArray key = report.layoutKey();
            same = key == last ? same + 1 : 1;
            last = key;
            if (same < sameReports)
                return false;
            rested = report;
            return true;
        },
        timeoutMs);
    if (!done)
        qWarning() << m_configuration << "waited in vain for the screen to come to rest";
    return rested;
}

ScreenReport TstScreenFit::settleOn(const QString &name, int timeoutMs)
{
    return settle(
        [&](const ScreenReport &report) {
            const ProbedWidget *widget = report.find(name);
            return (widget && !widget->clip.isEmpty()) || report.findClass(name);
        },
        timeoutMs);
}

ScreenReport TstScreenFit::settleWithout(const QString &name, int timeoutMs)
{
    return settle(
        [&](const ScreenReport &report) {
            const ProbedWidget *widget = report.find(name);
            return !(widget && !widget->clip.isEmpty()) && !report.findClass(name);
        },
        timeoutMs);
}

bool TstScreenFit::press(const QString &name, const QString &windowClass)
{
    ScreenReport report = ScreenReport::ask(m_probe);
    QPoint at = report.clickPoint(name, windowClass);
    // A classic item that the bar has no room for is reached through More.
    if (at.isNull() && !report.clickPoint(QStringLiteral("More...")).isNull() &&
        report.find(QStringLiteral("classicMoreRow")) == nullptr) {
        m_driver->click(report.clickPoint(QStringLiteral("More...")));
        report = settleOn(QStringLiteral("classicMorePopup"));
        at = report.clickPoint(name, windowClass);
    }
    if (at.isNull()) {
        qWarning() << m_configuration << "nothing of" << name << "shows to press";
        return false;
    }
    return m_driver->click(at);
}

void TstScreenFit::look(const QString &view, const ScreenReport &report)
{
    if (report.isEmpty()) {
        QFAIL(qPrintable(view + QStringLiteral(": no report")));
    }
    if (!qEnvironmentVariableIsEmpty("SCREENFIT_SHOTS")) {
        const QImage shot = m_driver->screenShot();
        QString file = m_configuration + QLatin1Char('-') + view;
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]+")), QStringLiteral("_"));
        shot.save(qEnvironmentVariable("SCREENFIT_SHOTS") + QLatin1Char('/') + file + QStringLiteral(".png"));
    }
    // An open drawer lies over the tabs of the other drawers of its edge, and they under the
    // board while it is open: that is how drawers work.
    const auto drawerOverTab = [](const ProbedWidget &covered, const ProbedWidget &over) {
        if (!covered.name.startsWith(QLatin1String("pullOutHandle")))
            return false;
        for (const char *drawer :
             {"/SessionToolsDialog", "/ResourceBankDialog", "/TeacherForm", "centralWidget/view"}) {
            if (over.path.contains(QLatin1String(drawer)))
                return true;
        }
        return false;
    };
    for (const Finding &finding : report.findings(drawerOverTab)) {
        const QString key = QString::number(finding.kind) + finding.path;
        if (!m_found.contains(key))
            m_found.insert(key,
                           {finding.kind, finding.path, finding.detail + QStringLiteral(" (") + view + ')'});
    }
    QMap<QString, int> &fonts = m_fonts[m_configuration];
    for (const ProbedWindow &window : report.windows()) {
        for (const ProbedWidget &widget : window.widgets) {
            if (widget.hasText() && !widget.clip.isEmpty() && widget.pixelSize > 0)
                fonts.insert(widget.path, widget.pixelSize);
            for (const ProbedWidget::Section &section : widget.sections)
                fonts.insert(widget.path + QLatin1Char('/') + section.text, section.pixelSize);
        }
    }
}

void TstScreenFit::lookAtBar(const ScreenReport &report, const QString &undo, const QString &redo)
{
    look(QStringLiteral("the board"), report);
    Look &row = m_table[m_configuration];
    row.undo = shownWord(report.shownFraction(undo));
    row.redo = shownWord(report.shownFraction(redo));
}

// The dialog fits the screen and a press-and-drag on its options scrolls them.
bool TstScreenFit::lookAtSettings()
{
    const ScreenReport dialog = settleOn(QStringLiteral("ApplicationSettingsWidget"));
    look(QStringLiteral("the Settings dialog"), dialog);
    const ProbedWidget *area =
        dialog.find(QStringLiteral("scrollArea"), QStringLiteral("ApplicationSettingsWidget"));
    if (!area)
        return false;
    if (area->vertical.size() == 3 && area->vertical.at(1) > 0) {
        if (!area->vertical.at(2))
            m_found.insert(
                QStringLiteral("bar"),
                {Finding::Cut, area->path, QStringLiteral("options out of sight and no scroll bar shows")});
        // On the options' margin, where no control takes the press, as a pen lands beside them.
        const QRect view = area->viewport;
        const QPoint from(view.left() + 6, view.bottom() - view.height() / 6);
        const QPoint to(from.x(), view.top() + view.height() / 6);
        if (!m_driver->drag(from, to))
            return false;
        const ScreenReport dragged = settle([](const ScreenReport &) { return true; });
        const ProbedWidget *after =
            dragged.find(QStringLiteral("scrollArea"), QStringLiteral("ApplicationSettingsWidget"));
        if (!after || after->vertical.value(0) <= area->vertical.at(0)) {
            m_found.insert(
                QStringLiteral("drag"),
                {Finding::Cut, area->path, QStringLiteral("a press-and-drag does not scroll the options")});
        }
    }
    if (!press(QStringLiteral("cancelButton"), QStringLiteral("ApplicationSettingsWidget")))
        return false;
    return !settleWithout(QStringLiteral("ApplicationSettingsWidget")).isEmpty();
}

// Opens a panel with the control that opens it, looks, and closes it the same way (or with the
// closer given); a panel that cannot be reached so counts as a fault, and the next view follows.
void TstScreenFit::lookAtPanel(const QString &view, const QString &opener, const QString &panelClass,
                               const QString &closer)
{
    reach(view, openLookAndClose(view, opener, panelClass, closer));
}

bool TstScreenFit::openLookAndClose(const QString &view, const QString &opener, const QString &panelClass,
                                    const QString &closer)
{
    if (!press(opener))
        return false;
    const ScreenReport open = settleOn(panelClass, 30000);
    if (open.isEmpty())
        return false;
    look(view, open);
    if (closer == QLatin1String("the board")) {
        // An empty spot of the board, right of the edge tabs and left of the page sorter.
        const QRect screen = open.screen();
        if (!m_driver->click(QPoint(screen.width() * 2 / 5, screen.height() / 2)))
            return false;
    } else if (!press(closer.isEmpty() ? opener : closer)) {
        return false;
    }
    if (settleWithout(panelClass).isEmpty())
        return false;
    // Whatever More opened is closed with it.
    const ScreenReport after = ScreenReport::ask(m_probe);
    const ProbedWidget *more = after.find(QStringLiteral("classicMorePopup"));
    if (more && !more->clip.isEmpty() && panelClass != QLatin1String("classicMorePopup")) {
        if (!press(QStringLiteral("More...")))
            return false;
        return !settleWithout(QStringLiteral("classicMorePopup")).isEmpty();
    }
    return true;
}

void TstScreenFit::reach(const QString &view, bool reached)
{
    if (!reached)
        m_found.insert(
            QStringLiteral("reach ") + view,
            {Finding::Cut, view, QStringLiteral("cannot be opened and closed: what opens it does not show")});
}

// The panels of the window's edge tabs, the same in both menu styles.
void TstScreenFit::lookAtEdgePanels()
{
    lookAtPanel(QStringLiteral("the session tools"), QStringLiteral("pullOutHandle0"),
                QStringLiteral("SessionToolsDialog"));
    lookAtPanel(QStringLiteral("the resource bank"), QStringLiteral("pullOutHandle1"),
                QStringLiteral("ResourceBankDialog"));
    lookAtPanel(QStringLiteral("the classroom panel"), QStringLiteral("pullOutHandle3"),
                QStringLiteral("TeacherForm"), QStringLiteral("buttonHide3"));
}

void TstScreenFit::driveModern()
{
    const ScreenReport board = settleOn(QStringLiteral("_buttonHome"));
    lookAtBar(board, QStringLiteral("_buttonUndo"), QStringLiteral("_buttonRedo"));

    const auto homeAndSettings = [this]() {
        if (!press(QStringLiteral("_buttonHome")))
            return false;
        look(QStringLiteral("the Home menu"), settleOn(QStringLiteral("ModernDialogHome")));
        return press(QStringLiteral("buttonSettings")) && lookAtSettings();
    };
    reach(QStringLiteral("the Settings dialog"), homeAndSettings());

    lookAtPanel(QStringLiteral("the Pens pop-up"), QStringLiteral("_buttonPen"),
                QStringLiteral("ModernDialogPen"));
    lookAtPanel(QStringLiteral("the Draw pop-up"), QStringLiteral("_buttonDraw"),
                QStringLiteral("ModernDialogMultiTool"));
    lookAtEdgePanels();
    lookAtPanel(QStringLiteral("the page sorter"), QStringLiteral("_buttonPage"),
                QStringLiteral("PagesDialog"), QStringLiteral("the board"));
}

void TstScreenFit::driveClassic()
{
    const ScreenReport board = settleOn(QStringLiteral("File"));
    lookAtBar(board, QStringLiteral("Undo"), QStringLiteral("Redo"));

    lookAtPanel(QStringLiteral("the File pop-up"), QStringLiteral("File"),
                QStringLiteral("classicPopup File"));
    if (board.find(QStringLiteral("More...")) && !board.find(QStringLiteral("More..."))->clip.isEmpty()) {
        lookAtPanel(QStringLiteral("the More pop-up"), QStringLiteral("More..."),
                    QStringLiteral("classicMorePopup"));
    }
    lookAtPanel(QStringLiteral("the Pens pop-up"), QStringLiteral("Pens"),
                QStringLiteral("classicPopup Pens"));
    lookAtPanel(QStringLiteral("the Shape pop-up"), QStringLiteral("Shape"),
                QStringLiteral("classicPopup Shape"));

    const auto makerMenuAndSettings = [this]() {
        if (!press(QStringLiteral("Kestrovi")))
            return false;
        const ScreenReport menu = settleOn(QStringLiteral("classicMakerMenu"));
        look(QStringLiteral("the maker menu"), menu);
        const QPoint settings = menu.menuEntryPoint(QStringLiteral("System Settings"));
        return !settings.isNull() && m_driver->click(settings) && lookAtSettings();
    };
    reach(QStringLiteral("the Settings dialog"), makerMenuAndSettings());

    lookAtEdgePanels();
    lookAtPanel(QStringLiteral("the page sorter"), QStringLiteral("Pages"), QStringLiteral("PagesDialog"),
                QStringLiteral("the board"));
}

QTEST_MAIN(TstScreenFit)
#include "tst_screenfit.moc"
