/*
 * Builds a page around the widget that SettingsHooks::createLibraryPage gives, or around a status
 * frame of its own when that gives none. The status text comes from the settings through
 * installedText, at construction and again at each show, so changed settings appear when the page
 * is next opened.
 */
#include "settingsui/librarypage.h"

#include "app/settings/settings.h"
#include "settingsui/settingshooks.h"
#include "widgets/customwidget.h"

#include <QLabel>
#include <QVBoxLayout>

LibraryPage::LibraryPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageLibrary"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = SettingsHooks::createLibraryPage(this);
    // The early return leaves m_status null, which showEvent takes as the sign that there is no
    // text to refresh.
    if (m_content) {
        m_content->setObjectName(QStringLiteral("libraryWidget"));
        layout->addWidget(m_content);
        return;
    }
    auto *frame = new CustomWidget(this);
    frame->setObjectName(QStringLiteral("libraryStatus"));
    frame->setThemeObject(QStringLiteral("SettingsPage"));
    auto *column = new QVBoxLayout(frame);
    auto *logo = new CustomWidget(frame);
    logo->setObjectName(QStringLiteral("libraryLogo"));
    logo->setFixedWidgetSize(140, 140);
    logo->setIconPaths(QStringLiteral(":/icons/icons/Settings/LibraryIcon.png"));
    m_status = new QLabel(frame);
    m_status->setObjectName(QStringLiteral("description"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setFont(QFont(QStringLiteral("Source Sans Pro"), 16));
    column->addStretch(1);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addWidget(m_status);
    column->addStretch(1);
    layout->addWidget(frame);
    m_content = frame;
    m_status->setText(installedText());
}

QString LibraryPage::installedText()
{
    const Settings *settings = Settings::instance();
    if (settings->oxalLibraryDate().isEmpty())
        return tr("Libraries not installed");
    // Both values go in by a single arg call, so a "%2" inside the version would not be taken for
    // the place of the date.
    return tr("Installed version:\nv%1\n%2").arg(settings->oxalLibraryVersion(), settings->oxalLibraryDate());
}

void LibraryPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_status)
        m_status->setText(installedText());
}
