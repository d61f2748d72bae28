/*
 * Builds a small page with a caption and two buttons, one to load a theme file and one to restore
 * the default, and registers the same widget as a tool window of the board. A load runs from the
 * file question, through the path and name stored in Settings, to Theme, which is then told to
 * read its file. Button sizes follow the interface scale, at construction and again at each scale
 * request.
 */
#include "settingsui/themewidget.h"

#include "app/settings/settings.h"
#include "app/settings/theme.h"
#include "board/toolwindowhook.h"
#include "widgets/customdialogheader.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int ButtonWidth = 180;
constexpr int ButtonHeight = 38;

CustomWidget *themeButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(name);
    // Sized before its text comes, so that the kit does not widen it to the text.
    button->setFixedWidgetSize(ButtonWidth, ButtonHeight);
    button->setText(text, Qt::AlignCenter);
    button->setGrayOnDisable(true);
    button->setThemeObject(QStringLiteral("ThemeWidgetButton"));
    return button;
}

// The board's own panel: made once over the main window, centred in it, without a title bar; it
// goes when it loses the focus or on Ctrl+W.
const ToolWindowHook::Registration boardPanel(
    QStringLiteral("ThemeWidget"),
    [](QWidget *parent) -> QWidget * {
        auto *panel = new ThemeWidget(parent);
        // Set here and not in the constructor, so that the same widget used as a page of the
        // dialog does not get the panel's closing habits.
        panel->setAutoHide(true);
        panel->setCloseOnCtrlW(true);
        return panel;
    },
    [](QWidget *window) {
        // The cast gives null for a window of another type, and then nothing is shown.
        auto *panel = qobject_cast<ThemeWidget *>(window);
        if (!panel)
            return;
        panel->centerInParent();
        panel->showWidget(false, true);
    });

} // namespace

ThemeWidget::ThemeWidget(QWidget *parent)
    : CustomWidget(parent), m_askFile([](QWidget *owner) {
          return QFileDialog::getOpenFileName(owner, tr("Load theme"), QDir::currentPath(),
                                              QStringLiteral("xml(*.xml)"));
      })
{
    setObjectName(QStringLiteral("ThemeWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(508, 285);
    auto *layout = new QVBoxLayout(this);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(40);
    // Starts hidden and takes no room in the layout until someone shows it through header().
    m_header->hide();
    layout->addWidget(m_header);
    layout->addStretch(1);
    m_description = new QLabel(tr("Theme"), this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setFont(QFont(QStringLiteral("Source Sans Pro"), 12));
    m_description->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_description);
    auto *row = new QHBoxLayout;
    m_load = themeButton(this, QStringLiteral("buttonLoad"), tr("Load theme"));
    m_reset = themeButton(this, QStringLiteral("buttonReset"), tr("Reset theme"));
    row->addStretch(1);
    row->addWidget(m_load);
    row->addWidget(m_reset);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    setThemeObject(QStringLiteral("ThemeWidget"));
    // Must follow the making of both buttons, which updateScale uses without a null check.
    updateScale();

    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ThemeWidget::updateScale);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &CustomWidget::hideWidget);
    connect(m_load, &CustomWidget::clicked, this, &ThemeWidget::loadTheme);
    connect(m_reset, &CustomWidget::clicked, this, &ThemeWidget::resetTheme);
}

// Counts from the unscaled constants each time, so repeated scale changes do not add up. At a
// scale of 1.5 a button is 270 by 57 with 24-pixel text; fractions are cut off, and the text never
// goes below one pixel.
void ThemeWidget::updateScale()
{
    const double scale = Settings::instance()->uiScale();
    for (CustomWidget *button : {m_load, m_reset}) {
        button->setTextPixelSize(qMax(1, int(16 * scale)));
        button->setFixedWidgetSize(int(ButtonWidth * scale), int(ButtonHeight * scale));
    }
}

void ThemeWidget::loadTheme()
{
    const QString path = m_askFile(this);
    if (path.isEmpty())
        return;
    // baseName stops at the first dot, so "dark.v2.xml" is shown and stored as "dark".
    const QString name = QFileInfo(path).baseName();
    m_description->setText(name);
    Settings *settings = Settings::instance();
    // loadThemeFile takes no path, so the choice must be in Settings before it is called.
    settings->setThemeXml(path);
    settings->setThemeName(name);
    Theme::instance()->loadThemeFile();
}

void ThemeWidget::resetTheme()
{
    Theme *theme = Theme::instance();
    theme->restoreDefaultThemeFile();
    theme->loadThemeFile();
}
