// The command relay slots, the UI scale and its metrics, the screen DPI and the languages.
#include "app/settings/settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QTranslator>

namespace {
// Sizes at a scale of 1.0. uiMetric() finds them by position alone, so their order must match the
// indexes its callers pass.
const int baseMetrics[Settings::UiMetricCount] = {17, 17, 32, 32, 58, 32, 48, 48, 20, 20, 20, 20};

// Language code -> translation resource; codes 5, 6 and 8 have none (source texts).
const char *const translationFiles[] = {
    ":/translation/translation/iwb_en.qm", ":/translation/translation/iwb_pl.qm",
    ":/translation/translation/iwb_fr.qm", ":/translation/translation/iwb_de.qm",
    ":/translation/translation/iwb_nl.qm", ":/translation/translation/iwb_ar.qm",
};
// Runs parallel to translationFiles: position ties the two together, so the sixth file, at index
// 5, has code 7. A new language needs an entry at the same place in both.
const int translationCodes[] = {0, 1, 2, 3, 4, 7};
} // namespace

void Settings::desktopMode()
{
    m_desktopMode = true;
    emit switchToDesktopMode();
}

void Settings::appMode()
{
    m_desktopMode = false;
    emit switchToAppMode();
}

void Settings::fulscreenMode()
{
    emit switchToFullscreenMode();
}

int Settings::uiMetric(int index) const
{
    if (index < 0 || index >= UiMetricCount)
        return 0;
    return m_uiMetrics[index];
}

void Settings::computeUiMetrics()
{
    // The cast drops the fraction: at a scale of 1.5, 17 becomes 25 and 32 becomes 48. Run this
    // again after m_uiScale changes, since uiMetric() returns the stored results.
    for (int i = 0; i < UiMetricCount; ++i)
        m_uiMetrics[i] = int(baseMetrics[i] * m_uiScale);
}

void Settings::setCurrentScreenDpi(double dpi)
{
    qDebug() << "Settings::setCurrentScreenDpi" << dpi;
    m_currentDpi = dpi;
}

double Settings::screenDpi()
{
    // A DPI of 0 means none is known. The 96 is stored, so later calls return it until
    // setCurrentScreenDpi() replaces it.
    if (qFuzzyIsNull(m_currentDpi)) {
        qDebug() << "_currentDpi is null, can't detect dpi";
        m_currentDpi = 96;
    }
    qDebug() << "Detected screen Dpi " << m_currentDpi;
    return m_currentDpi;
}

QWidget *Settings::mainWidget() const
{
    return m_mainWindow.data();
}

void Settings::setMainWindow(QWidget *window)
{
    m_mainWindow = window;
}

// A bar at the window's top starts at y 0; any other lies along the bottom.
int Settings::classicBarTop() const
{
    if (!m_classicMode || m_classicBarGeometry.isEmpty() || m_classicBarGeometry.y() > 0)
        return 0;
    // QRect::bottom() is y + height - 1, so a bar at y 0 with height 40 has bottom 39 and takes
    // 40.
    return m_classicBarGeometry.bottom() + 1;
}

int Settings::classicBarBottom(int windowHeight) const
{
    if (!m_classicMode || m_classicBarGeometry.isEmpty() || m_classicBarGeometry.y() <= 0)
        return 0;
    // In a window 1080 high, a bar at y 1040 takes 40. A window that ends above the bar would give
    // a negative number, held at 0.
    return qMax(0, windowHeight - m_classicBarGeometry.y());
}

void Settings::loadTranslators()
{
    // To be run once: applyLanguage() uses a translator's index in translationCodes too, so the
    // list must hold exactly one per file.
    for (const char *file : translationFiles) {
        auto *translator = new QTranslator(this);
        translator->load(QString::fromLatin1(file));
        m_translators.append(translator);
    }
}

void Settings::applyLanguage()
{
    // Removing the old translator first means that a code without a file leaves the source texts
    // showing.
    for (QTranslator *translator : qAsConst(m_translators))
        QCoreApplication::removeTranslator(translator);
    for (int i = 0; i < m_translators.size(); ++i) {
        if (translationCodes[i] == m_language) {
            QCoreApplication::installTranslator(m_translators.at(i));
            break;
        }
    }
}

void Settings::chooseLanguageFromLocale()
{
    // Sets m_language and nothing more; the texts change when applyLanguage() runs afterwards.
    const QLocale locale = QLocale::system();
    switch (locale.language()) {
    case QLocale::Polish:
        m_language = 1;
        break;
    case QLocale::French:
        m_language = 2;
        break;
    case QLocale::German:
    case QLocale::SwissGerman:
        m_language = 3;
        break;
    case QLocale::Dutch:
        m_language = 4;
        break;
    case QLocale::Spanish:
        m_language = 5;
        break;
    case QLocale::Portuguese:
        m_language = 6;
        break;
    case QLocale::Arabic:
        m_language = 7;
        break;
    case QLocale::Chinese:
        m_language = 8;
        break;
    default:
        m_language = 0;
        break;
    }
}
