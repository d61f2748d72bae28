/*
 * Builds the library status page entirely in code and registers it with the settings dialog
 * through a static object. The constructor creates the widgets, scales them and shows the idle
 * state before it connects the updater's signals. From then on clicks go straight to
 * LibraryUpdate, whose status and progress signals come back to setStatusInfo() and
 * updateProgress(), so the buttons do not change the status display themselves. Installed version,
 * date and release notes are read from Settings each time they are shown. A scale request from
 * Settings resizes the finished page in place.
 */
#include "resources/library/librarywidget.h"

#include "app/settings/settings.h"
#include "settingsui/settingshooks.h"
#include "widgets/customprogressbar.h"
#include "widgets/widgetscaling.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QFrame *frame(QWidget *parent, const char *name)
{
    auto *widget = new QFrame(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}
// The settings dialog's Library page shows this status page.
const SettingsHooks::LibraryPageRegistration librarywidgetRegistration([](QWidget *parent) {
    return new LibraryWidget(parent);
});
} // namespace

LibraryWidget::LibraryWidget(QWidget *parent) : CustomWidget(parent)
{
    // Has to come first: updateScale() and the lines after it dereference the widgets created
    // there.
    buildForm();
    updateScale();
    setThemeObject(QStringLiteral("SettingsPage"));
    m_libraryLogo->setIconPaths(QStringLiteral(":/icons/icons/Settings/LibraryIcon.png"), QString(),
                                Qt::KeepAspectRatio);
    m_showDetailsIcon->setIconPaths(QStringLiteral(":/icons/icons/Settings/Close.png"), QString(),
                                    Qt::KeepAspectRatio);
    m_buttonHideDetails->setBackgroundColor(QColor(170, 170, 170));
    m_widgetButtons->setBackgroundColor(Qt::white);
    const double s = Settings::instance()->uiScale();
    const struct
    {
        CustomWidget *button;
        QString text;
    } buttons[] = {{m_buttonDetails, tr("Show details")},
                   {m_buttonGetLibrary, tr("Get default library")},
                   {m_buttonUpdateAnyway, tr("Update anyway")}};
    for (const auto &entry : buttons) {
        entry.button->setThemeObject(QStringLiteral("SettingsButton"));
        entry.button->setText(entry.text, Qt::AlignCenter);
        // Same formula as in updateScale(), so the two places have to change together. At a scale
        // of 1.5 it gives 24; a scale so small that the product truncates to 0 still gives 1.
        entry.button->setTextPixelSize(qMax(1, int(16 * s)));
        entry.button->setGrayOnDisable(true);
    }
    // Called directly so that the placeholder text from buildForm() is replaced before any updater
    // signal arrives.
    setStatusInfo(LibraryUpdate::Idle);

    LibraryUpdate *update = LibraryUpdate::instance();
    connect(update, &LibraryUpdate::statusChanged, this, &LibraryWidget::setStatusInfo);
    connect(update, &LibraryUpdate::progressChanged, this, &LibraryWidget::updateProgress);
    connect(m_buttonGetLibrary, &CustomWidget::clicked, update, &LibraryUpdate::getLibrary);
    connect(m_buttonUpdateAnyway, &CustomWidget::clicked, update, &LibraryUpdate::getLibraryForced);
    // Both buttons share one slot because showDetails() toggles by the page in view; only one of
    // the two buttons is on the visible page at a time.
    connect(m_buttonDetails, &CustomWidget::clicked, this, &LibraryWidget::showDetails);
    connect(m_buttonHideDetails, &CustomWidget::clicked, this, &LibraryWidget::showDetails);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &LibraryWidget::updateScale);
}

// Creates the whole widget tree at its unscaled sizes; updateScale() then adapts it. The main
// layout has two rows, the two-page stack above and the update buttons below, so the buttons stay
// visible while the details are open. Every widget is given a parent, which owns and deletes it.
void LibraryWidget::buildForm()
{
    setObjectName(QStringLiteral("LibraryWidget"));
    resize(595, 539);
    setWindowTitle(tr("Form"));
    m_mainLayout = new QGridLayout(this);
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    m_page = new QWidget(m_stackedWidget);
    m_page->setObjectName(QStringLiteral("page"));
    auto *status = new QGridLayout(m_page);
    // The empty columns 0 and 3 share the spare width equally, which keeps the logo and the status
    // text in columns 1 and 2 centred.
    status->setColumnStretch(0, 1);
    status->setColumnStretch(3, 1);
    QFrame *logoFrame = frame(m_page, "frame_3");
    auto *logoLayout = new QVBoxLayout(logoFrame);
    m_libraryLogo = new CustomWidget(logoFrame);
    m_libraryLogo->setObjectName(QStringLiteral("libraryLogo"));
    m_libraryLogo->setFixedSize(140, 140);
    logoLayout->addWidget(m_libraryLogo, 0, Qt::AlignCenter);
    QFrame *detailsFrame = frame(m_page, "frame_2");
    detailsFrame->setFrameShape(QFrame::StyledPanel);
    detailsFrame->setMinimumHeight(30);
    // With a Maximum vertical policy the frame never grows beyond its size hint, so spare height
    // does not go to it.
    detailsFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *detailsLayout = new QVBoxLayout(detailsFrame);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonDetails = new CustomWidget(detailsFrame);
    m_buttonDetails->setObjectName(QStringLiteral("buttonDetails"));
    m_buttonDetails->setFixedSize(140, 30);
    detailsLayout->addWidget(m_buttonDetails, 0, Qt::AlignCenter);
    // Bottom alignment here and top alignment in the row below keep the logo and its details
    // button close together at the row boundary, however tall the page is.
    status->addWidget(logoFrame, 0, 1, Qt::AlignBottom);
    status->addWidget(detailsFrame, 1, 1, Qt::AlignTop);

    m_description = new QLabel(tr("TextLabel"), m_page);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setMinimumWidth(300);
    QFont font(QStringLiteral("Source Sans Pro"));
    // The point size holds only until updateScale(), which sets a pixel size and thereby replaces
    // it.
    font.setPointSize(16);
    font.setWeight(QFont::Normal);
    m_description->setFont(font);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    QFrame *iconFrame = frame(m_page, "frame");
    auto *iconLayout = new QHBoxLayout(iconFrame);
    m_icon = new CustomWidget(iconFrame);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedSize(50, 50);
    iconLayout->addWidget(m_icon, 0, Qt::AlignCenter);
    m_progressBar = new CustomProgressBar(m_page);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setMinimumHeight(40);
    m_progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    auto *right = new QVBoxLayout;
    // Equal stretches above and below centre the text, icon and bar vertically, also while the
    // icon or the bar is hidden.
    right->addStretch(1);
    right->addWidget(m_description);
    right->addWidget(iconFrame);
    right->addWidget(m_progressBar);
    right->addStretch(1);
    // Spans both rows of column 2, so this block is centred against logo and details button
    // together.
    status->addLayout(right, 0, 2, 2, 1);
    m_stackedWidget->addWidget(m_page);

    m_page2 = new QWidget(m_stackedWidget);
    m_page2->setObjectName(QStringLiteral("page_2"));
    auto *details = new QHBoxLayout(m_page2);
    details->setContentsMargins(0, 0, 0, 0);
    m_buttonHideDetails = new CustomWidget(m_page2);
    m_buttonHideDetails->setObjectName(QStringLiteral("buttonHideDetails"));
    m_buttonHideDetails->setFixedWidth(50);
    auto *hideLayout = new QVBoxLayout(m_buttonHideDetails);
    m_showDetailsIcon = new CustomWidget(m_buttonHideDetails);
    m_showDetailsIcon->setObjectName(QStringLiteral("showDetailsIcon"));
    m_showDetailsIcon->setFixedSize(40, 40);
    // The icon lies on top of the button. Without this attribute it would receive the clicks meant
    // for the button, and the details could not be closed there.
    m_showDetailsIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    hideLayout->addWidget(m_showDetailsIcon, 0, Qt::AlignHCenter | Qt::AlignTop);
    details->addWidget(m_buttonHideDetails);
    m_textDetails = new QTextEdit(m_page2);
    m_textDetails->setObjectName(QStringLiteral("textDetails"));
    m_textDetails->setReadOnly(true);
    QFont detailsFont(QStringLiteral("Source Sans Pro"));
    detailsFont.setPointSize(11);
    m_textDetails->setFont(detailsFont);
    m_textDetails->setStyleSheet(
        QStringLiteral("QTextEdit { border: 2px solid rgb(158,158,158); background: white; }"));
    // Only the text has a stretch factor, so it takes all the width beside the narrow strip of the
    // hide button.
    details->addWidget(m_textDetails, 1);
    m_stackedWidget->addWidget(m_page2);
    // The order of the addWidget() calls fixes the indexes: 0 is the status page, 1 the details.
    // showDetails() relies on these numbers.
    m_stackedWidget->setCurrentIndex(0);
    m_mainLayout->addWidget(m_stackedWidget, 0, 0);

    m_widgetButtons = new CustomWidget(this);
    m_widgetButtons->setObjectName(QStringLiteral("widgetButtons"));
    auto *buttons = new QGridLayout(m_widgetButtons);
    buttons->setSpacing(20);
    buttons->setContentsMargins(0, 20, 0, 20);
    m_buttonGetLibrary = new CustomWidget(m_widgetButtons);
    m_buttonGetLibrary->setObjectName(QStringLiteral("buttonGetLibrary"));
    m_buttonGetLibrary->setFixedSize(200, 40);
    m_buttonUpdateAnyway = new CustomWidget(m_widgetButtons);
    m_buttonUpdateAnyway->setObjectName(QStringLiteral("buttonUpdateAnyway"));
    m_buttonUpdateAnyway->setFixedSize(200, 40);
    buttons->addWidget(m_buttonGetLibrary, 0, 0, Qt::AlignCenter);
    buttons->addWidget(m_buttonUpdateAnyway, 1, 0, Qt::AlignCenter);
    m_mainLayout->addWidget(m_widgetButtons, 1, 0);
}

void LibraryWidget::setStatusPicture(const QString &path)
{
    // Kept beside the widget so that statusPicture() can report it. It is not cleared when the
    // icon is hidden.
    m_statusPicture = path;
    m_icon->setIconPaths(path, QString(), Qt::KeepAspectRatio);
}

// Idle has two looks: with an installation date stored it shows version and date and returns
// early, otherwise it falls through to the table like the other statuses. The first matching row
// is applied, and a status without a row leaves the page as it is. The text argument matters only
// for Error: with "timeout" the label reads "Server problem" and the tooltip "timeout", while an
// empty text gives "URL problem".
void LibraryWidget::setStatusInfo(LibraryUpdate::Status status, const QString &text)
{
    Settings *settings = Settings::instance();
    // The stored date alone decides whether a library counts as installed; an empty version would
    // still be shown after the "v".
    if (status == LibraryUpdate::Idle && !settings->oxalLibraryDate().isEmpty()) {
        m_icon->hide();
        m_description->setText(tr("Installed version:\nv") + settings->oxalLibraryVersion() +
                               QLatin1Char('\n') + settings->oxalLibraryDate());
        m_progressBar->hide();
        return;
    }
    // What each status shows: its picture (none: the one shown stays), its text, and the bar.
    const struct
    {
        LibraryUpdate::Status status;
        const char *picture;
        QString text;
        bool bar;
    } shown[] = {
        {LibraryUpdate::Idle, ":/icons/icons/Settings/Warning.png", tr("Libraries not installed"), false},
        {LibraryUpdate::NoConnection, ":/icons/icons/Settings/Failed.png", tr("No internet connection"),
         false},
        {LibraryUpdate::Searching, nullptr, tr("Searching for update"), false},
        {LibraryUpdate::Downloading, nullptr, tr("Downloading update"), true},
        {LibraryUpdate::Error, ":/icons/icons/update/noConnection.png",
         text.isEmpty() ? tr("URL problem") : tr("Server problem"), false},
        {LibraryUpdate::Unpacking, nullptr, tr("Unpacking files"), true},
        {LibraryUpdate::Installing, nullptr, tr("Installing..."), true},
        {LibraryUpdate::CopyFailed, ":/icons/icons/update/updateAvailable.png",
         tr("Application cannot copy files"), false}};
    for (const auto &entry : shown) {
        if (entry.status != status)
            continue;
        // A null picture keeps the previous one: going from "Libraries not installed" to Searching
        // leaves the warning picture in place.
        if (entry.picture)
            setStatusPicture(QLatin1String(entry.picture));
        // Undoes the hide() of the installed branch above, which would otherwise last into the
        // next status.
        m_icon->show();
        m_description->setText(entry.text);
        // The reason of a failure, for whoever wants to know more.
        m_description->setToolTip(status == LibraryUpdate::Error ? text : QString());
        // Only the visibility changes here; range and value come from updateProgress().
        m_progressBar->setVisible(entry.bar);
        return;
    }
}

// Both counts are clamped to 0..INT_MAX before they are narrowed to int, as a plain cast could
// wrap to a negative number. An unknown size of -1 therefore becomes the range 0 to 0.
void LibraryWidget::updateProgress(qint64 value, qint64 max)
{
    // A maximum of 0 (unpacking) or below (a size not known yet) shows the busy bar.
    m_progressBar->setRange(0, int(qBound<qint64>(0, max, INT_MAX)));
    m_progressBar->setValue(int(qBound<qint64>(0, value, INT_MAX)));
}

// Toggles between the two pages. The notes are read from Settings at each opening, so text stored
// since the last opening appears then, but not while the page is already open.
void LibraryWidget::showDetails()
{
    if (m_stackedWidget->currentIndex() == 0) {
        // The server's notes are shown as they are written, never read as markup.
        m_textDetails->setPlainText(Settings::instance()->oxalLibraryDetails());
        m_stackedWidget->setCurrentIndex(1);
    } else {
        m_stackedWidget->setCurrentIndex(0);
    }
}

// Text sizes and spacing are fixed base values times uiScale(), so a repeated call gives the same
// numbers. The widget trees are scaled by scaleRatio() instead.
void LibraryWidget::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // The cast gives all three list elements the same type, without which the list in the
    // range-for would not compile.
    for (QWidget *part : {m_page, m_page2, static_cast<QWidget *>(m_widgetButtons)})
        scaleWidgetTree(part, settings->scaleRatio());
    // The product is truncated: a scale of 1.25 gives 12.5 and so a spacing of 12.
    m_mainLayout->setSpacing(int(10 * s));
    for (CustomWidget *button :
         {m_buttonDetails, m_buttonGetLibrary, m_buttonHideDetails, m_buttonUpdateAnyway})
        button->setTextPixelSize(qMax(1, int(16 * s)));
    QFont details = m_textDetails->font();
    // QFont refuses pixel sizes of 0 or below, hence the lower limit of 1. The sizes are set after
    // scaleWidgetTree(), so these are the ones that stay.
    details.setPixelSize(qMax(1, int(16 * s)));
    m_textDetails->setFont(details);
    QFont description = m_description->font();
    description.setPixelSize(qMax(1, int(24 * s)));
    m_description->setFont(description);
}
