/*
 * Shows the state of AppUpdate on a stack of three pages (status, details, save question) above a
 * strip of button rows. The signals of AppUpdate drive it: a status change reaches setStatusInfo,
 * which picks the texts and the visible controls, and progress reports fill the bar. Check and
 * Update go straight to AppUpdate, while Install now first leads to the save question. Both
 * answers end in installNow, Discard directly and Save only after the main window has reported a
 * successful save.
 */
#include "settingsui/updatewidget.h"

#include "app/settings/settings.h"
#include "settingsui/settingsbutton.h"
#include "widgets/customprogressbar.h"
#include "widgets/widgetscaling.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const QString updateIconFolder = QStringLiteral(":/icons/icons/Settings/");
constexpr int RowButtonWidth = 180;
constexpr int RowButtonHeight = 38;
} // namespace

// The main window is fetched from Settings once, here, so it has to be known there before this
// page is built; otherwise Save has no receiver.
UpdateWidget::UpdateWidget(QWidget *parent)
    : CustomWidget(parent), m_mainWindow(Settings::instance()->mainWidget())
{
    setObjectName(QStringLiteral("UpdateWidget"));
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_stack, 1);
    // The order of these three calls fixes the stack indexes that changePage and installUpdate use
    // as plain numbers: 0 is the status, 1 the details, 2 the save question.
    buildStatusPage();
    buildDetailsPage();
    buildSavePage();
    buildButtons();
    layout->addWidget(m_buttons);
    // Runs only after all pages and rows exist, because it goes through their widgets without null
    // checks.
    updateScale();
    setThemeObject(QStringLiteral("SettingsPage"));
    // setStatusInfo switches only the other two rows, so this one is hidden here and stays so
    // until installUpdate shows it.
    m_frameSave->hide();

    AppUpdate *update = AppUpdate::instance();
    // setStatusInfo has two overloads, so the connection must name the one that also takes the
    // text.
    connect(update, &AppUpdate::statusChanged, this,
            QOverload<AppUpdate::Status, const QString &>::of(&UpdateWidget::setStatusInfo));
    connect(update, &AppUpdate::progressChanged, this, &UpdateWidget::updateProgress);
    connect(m_check, &CustomWidget::clicked, update, &AppUpdate::checkUpdate);
    connect(m_update, &CustomWidget::clicked, update, &AppUpdate::updateApplication);
    connect(m_installLater, &CustomWidget::clicked, this, &UpdateWidget::closeUpdateWidgetRequest);
    connect(m_installNow, &CustomWidget::clicked, this, &UpdateWidget::installUpdate);
    // One toggling slot serves both buttons, since each sits on the page to which the other leads.
    connect(m_showDetails, &CustomWidget::clicked, this, &UpdateWidget::changePage);
    connect(m_hideDetails, &CustomWidget::clicked, this, &UpdateWidget::changePage);
    connect(m_save, &CustomWidget::clicked, this, &UpdateWidget::saveAndInstallNow);
    connect(m_discard, &CustomWidget::clicked, this, &UpdateWidget::installNow);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &UpdateWidget::updateScale);
    // Gives the page a defined look before the first signal. This status emits no
    // showUpdateWidgetRequest, so building the page does not bring it to the front.
    setStatusInfo(AppUpdate::UpToDate, QString());
}

void UpdateWidget::buildStatusPage()
{
    m_statusPage = new QWidget(m_stack);
    m_statusPage->setObjectName(QStringLiteral("page"));
    auto *row = new QHBoxLayout(m_statusPage);
    auto *left = new QVBoxLayout;
    m_logo = new CustomWidget(m_statusPage);
    m_logo->setObjectName(QStringLiteral("updateLogo"));
    m_logo->setFixedWidgetSize(140, 140);
    m_logo->setIconPaths(updateIconFolder + QStringLiteral("UpdateIcon.png"));
    m_title = new CustomWidget(m_statusPage);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFixedWidgetSize(120, 30);
    m_title->setText(QStringLiteral("Lumora"), Qt::AlignCenter);
    m_title->setTextPixelSize(24);
    left->addStretch(1);
    left->addWidget(m_logo, 0, Qt::AlignHCenter);
    left->addWidget(m_title, 0, Qt::AlignHCenter);
    left->addStretch(1);
    row->addLayout(left);

    auto *right = new QVBoxLayout;
    m_description = new QLabel(m_statusPage);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_description->setMinimumWidth(300);
    m_icon = new CustomWidget(m_statusPage);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedWidgetSize(70, 70);
    m_showDetails =
        SettingsButton::make(m_statusPage, QStringLiteral("buttonShowDetails"), tr("Show details"), 180, 30);
    m_progress = new CustomProgressBar(m_statusPage);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setFixedHeight(40);
    // The bar draws no text itself; updateProgress copies its text into the label below.
    m_progress->setTextVisible(false);
    m_progressLabel = new QLabel(tr("Progress...0%"), m_statusPage);
    m_progressLabel->setObjectName(QStringLiteral("labelProgress"));
    m_progressLabel->setAlignment(Qt::AlignCenter);
    right->addStretch(1);
    right->addWidget(m_description);
    right->addWidget(m_icon, 0, Qt::AlignHCenter);
    right->addWidget(m_showDetails, 0, Qt::AlignHCenter);
    right->addWidget(m_progress);
    right->addWidget(m_progressLabel);
    right->addStretch(1);
    row->addLayout(right, 1);
    m_stack->addWidget(m_statusPage);
}

void UpdateWidget::buildDetailsPage()
{
    m_detailsPage = new QWidget(m_stack);
    m_detailsPage->setObjectName(QStringLiteral("page_2"));
    auto *row = new QHBoxLayout(m_detailsPage);
    row->setContentsMargins(0, 0, 0, 0);
    // The whole grey strip beside the text is the button that leads back to the status page; the
    // cross is only an icon lying on it.
    m_hideDetails = new CustomWidget(m_detailsPage);
    m_hideDetails->setObjectName(QStringLiteral("buttonHideDetails"));
    m_hideDetails->setMinMaxWidth(50);
    m_hideDetails->setBackgroundColor(QColor(170, 170, 170));
    auto *iconRow = new QVBoxLayout(m_hideDetails);
    iconRow->setContentsMargins(5, 5, 5, 5);
    auto *closeIcon = new CustomWidget(m_hideDetails);
    closeIcon->setObjectName(QStringLiteral("showDetailsIcon"));
    closeIcon->setFixedWidgetSize(40, 40);
    closeIcon->setIconPaths(updateIconFolder + QStringLiteral("Close.png"));
    // Lets a click on the cross pass to the strip beneath, which is the widget whose clicked
    // signal is connected.
    closeIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconRow->addWidget(closeIcon);
    iconRow->addStretch(1);
    m_details = new QTextEdit(m_detailsPage);
    m_details->setObjectName(QStringLiteral("textEditDescription"));
    m_details->setReadOnly(true);
    m_details->setStyleSheet(
        QStringLiteral("QTextEdit { border: 2px solid rgb(158,158,158); background: white; }"));
    row->addWidget(m_hideDetails);
    row->addWidget(m_details, 1);
    m_stack->addWidget(m_detailsPage);
}

void UpdateWidget::buildSavePage()
{
    m_savePage = new QWidget(m_stack);
    m_savePage->setObjectName(QStringLiteral("page_3"));
    auto *column = new QVBoxLayout(m_savePage);
    m_question = new QLabel(tr("The application will be closed.\nDo you want save the changes?"), m_savePage);
    m_question->setObjectName(QStringLiteral("label"));
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setWordWrap(true);
    column->addWidget(m_question);
    m_stack->addWidget(m_savePage);
}

// Makes a centred pair of buttons in a frame of its own, so that a pair can be shown or hidden as
// one. The buttons are stored straight into the caller's members through the pointer references,
// left one first. m_buttons must exist already, as it becomes the frame's parent.
QFrame *UpdateWidget::buttonRow(const QString &name, CustomWidget *&left, const QString &leftName,
                                const QString &leftText, CustomWidget *&right, const QString &rightName,
                                const QString &rightText)
{
    auto *frame = new QFrame(m_buttons);
    frame->setObjectName(name);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    left = SettingsButton::make(frame, leftName, leftText, RowButtonWidth, RowButtonHeight);
    right = SettingsButton::make(frame, rightName, rightText, RowButtonWidth, RowButtonHeight);
    row->addStretch(1);
    row->addWidget(left);
    row->addWidget(right);
    row->addStretch(1);
    return frame;
}

void UpdateWidget::buildButtons()
{
    m_buttons = new CustomWidget(this);
    m_buttons->setObjectName(QStringLiteral("widgetButtons"));
    m_buttons->setBackgroundColor(Qt::white);
    auto *column = new QVBoxLayout(m_buttons);
    column->setContentsMargins(0, 20, 0, 20);
    m_frameUpdate = buttonRow(QStringLiteral("frameUpdate"), m_check, QStringLiteral("buttonCheck"),
                              tr("Check for update"), m_update, QStringLiteral("buttonUpdate"), tr("Update"));
    m_frameInstall =
        buttonRow(QStringLiteral("frameInstall"), m_installLater, QStringLiteral("buttonInstallLater"),
                  tr("Install later"), m_installNow, QStringLiteral("buttonInstallNow"), tr("Install now"));
    m_frameSave = buttonRow(QStringLiteral("frameSave"), m_discard, QStringLiteral("buttonDiscard"),
                            tr("Discard"), m_save, QStringLiteral("buttonSave"), tr("Save"));
    column->addWidget(m_frameUpdate);
    column->addWidget(m_frameInstall);
    column->addWidget(m_frameSave);
}

void UpdateWidget::setStatusIcon(const QString &path)
{
    m_icon->setIconPaths(updateIconFolder + path);
    // The path is also left as a property, where it can be read back by name.
    m_icon->setProperty("iconPath", updateIconFolder + path);
}

// Equals an empty text, which in the Failed state selects the "URL problem." wording.
void UpdateWidget::setStatusInfo(AppUpdate::Status status)
{
    setStatusInfo(status, QString());
}

// The flags below start as false and a case turns on only what its status needs, so no control is
// left over from the status before. Going from Downloading to ReadyToInstall, for example, hides
// the bar, its label and the update row, and shows the details button and the install row. A new
// status needs its own case here, or it keeps the previous description.
void UpdateWidget::setStatusInfo(AppUpdate::Status status, const QString &text)
{
    m_status = status;
    m_frameUpdate->setVisible(status != AppUpdate::ReadyToInstall);
    m_frameInstall->setVisible(status == AppUpdate::ReadyToInstall);
    bool updateEnabled = false;
    bool progressShown = false;
    bool detailsShown = false;
    switch (status) {
    case AppUpdate::UpToDate:
        setStatusIcon(QStringLiteral("Success.png"));
        m_description->setText(tr("You have the latest version"));
        break;
    case AppUpdate::NoConnection:
        setStatusIcon(QStringLiteral("Warning.png"));
        m_description->setText(tr("No internet connection"));
        break;
    // Searching and Downloading set no icon, so the one of the preceding status stays.
    case AppUpdate::Searching:
        m_description->setText(tr("Searching for update"));
        break;
    case AppUpdate::Downloading:
        m_description->setText(tr("Downloading update"));
        progressShown = true;
        break;
    case AppUpdate::UpdateAvailable:
        setStatusIcon(QStringLiteral("Warning.png"));
        m_description->setText(tr("Update available\nPlease start update\n"));
        updateEnabled = true;
        detailsShown = true;
        // The manifest's description is the publisher's HTML.
        m_details->setHtml(text);
        break;
    case AppUpdate::Failed:
        setStatusIcon(QStringLiteral("Failed.png"));
        m_description->setText(text.isEmpty() ? tr("URL problem.") : tr("Server problem"));
        detailsShown = true;
        // Error texts name addresses the server chose: shown as text, never as markup.
        m_details->setHtml(text.toHtmlEscaped());
        break;
    case AppUpdate::ReadyToInstall:
        setStatusIcon(QStringLiteral("Success.png"));
        m_description->setText(tr("Ready to install\nPlease restart the application"));
        // m_details is not written in this case, so the details page still holds the text put
        // there by the last UpdateAvailable or Failed.
        detailsShown = true;
        break;
    }
    m_update->setEnabled(updateEnabled);
    m_progress->setVisible(progressShown);
    m_showDetails->setVisible(detailsShown);
    // The label follows the bar's own state, also while the page is not on screen.
    m_progressLabel->setVisible(!m_progress->isHidden());
    // Only the two statuses that wait for a decision of the user ask for the page to be brought
    // up. The request comes last, when the controls already match the status.
    if (status == AppUpdate::UpdateAvailable || status == AppUpdate::ReadyToInstall)
        emit showUpdateWidgetRequest();
}

// The range goes first, so that the value is measured against this download's total, and the label
// is filled last, so that it takes the text belonging to the new value.
void UpdateWidget::updateProgress(qint64 received, qint64 total)
{
    m_progress->setRange(0, int(total));
    m_progress->setValue(int(received));
    m_progressLabel->setText(tr("Progress...%1").arg(m_progress->text()));
}

// Index 0 goes to 1 and every other index goes to 0, so a call from the save question would lead
// to the status page.
void UpdateWidget::changePage()
{
    m_stack->setCurrentIndex(m_stack->currentIndex() == 0 ? 1 : 0);
}

// Installs nothing yet: it swaps the button rows and puts the save question on screen. m_status
// keeps its value, and the way on is through Discard or Save.
void UpdateWidget::installUpdate()
{
    m_frameUpdate->hide();
    m_frameInstall->hide();
    m_frameSave->show();
    m_stack->setCurrentIndex(2);
}

// Saving is left to the main window, which is known here only as a QWidget. Its signal and its
// method are therefore found by name at run time, and renaming either would still compile but
// break the Save button. The unique connection keeps a second click on Save from making
// saveFinished run twice for one result.
void UpdateWidget::saveAndInstallNow()
{
    // The guarded pointer is also null when the main window has been destroyed since this page was
    // built.
    if (!m_mainWindow) {
        qDebug() << "UpdateWidget: no main window to save the document";
        return;
    }
    // Only a save that succeeded installs: a cancelled dialog leaves the question shown.
    connect(m_mainWindow, SIGNAL(documentSaveFinished(bool)), this, SLOT(saveFinished(bool)),
            Qt::UniqueConnection);
    // The call may run the whole save before it returns, so the connection above has to be in
    // place first.
    QMetaObject::invokeMethod(m_mainWindow, "saveFileDialog");
}

void UpdateWidget::saveFinished(bool saved)
{
    // Disconnected whatever the result, so that a later ordinary save in the main window does not
    // start the installation. After a cancelled save, another click on Save connects anew.
    if (m_mainWindow)
        disconnect(m_mainWindow, SIGNAL(documentSaveFinished(bool)), this, SLOT(saveFinished(bool)));
    if (saved)
        installNow();
}

// Reached from Discard at once and from saveFinished after a save. Readiness is asked of AppUpdate
// again, because time may have passed since the install row was shown; when it is no longer ready,
// nothing happens.
void UpdateWidget::installNow()
{
    AppUpdate *update = AppUpdate::instance();
    if (!update->isReadyToInstall())
        return;
    // A failed start is shown through the Failed status, which also brings the row with the check
    // button back.
    if (!update->installUpdate())
        setStatusInfo(AppUpdate::Failed, tr("The installer could not be started."));
}

// Uses two figures: the ratio goes to scaleWidgetTree for the pages, rows and progress widgets,
// while spacing and text sizes are worked out anew from the full scale. At a scale of 1.5 the
// spacing is 15 and the text 24 pixels, however many changes came before.
void UpdateWidget::updateScale()
{
    Settings *settings = Settings::instance();
    const double ratio = settings->scaleRatio();
    const double scale = settings->uiScale();
    // The casts give the list one element type; a mix of QWidget and QFrame pointers would not
    // compile in a braced list.
    for (QWidget *widget : {m_statusPage, m_detailsPage, m_savePage, static_cast<QWidget *>(m_frameUpdate),
                            static_cast<QWidget *>(m_frameInstall), static_cast<QWidget *>(m_frameSave),
                            static_cast<QWidget *>(m_progress), static_cast<QWidget *>(m_progressLabel)})
        scaleWidgetTree(widget, ratio);
    layout()->setSpacing(int(10 * scale));
    // A font's pixel size must be above zero, which the lower bound of 1 ensures when a small
    // scale rounds down to 0.
    const int pixels = qMax(1, int(16 * scale));
    // Set after the trees have been scaled, so that this size is the one that stays. m_title is
    // not in the list and does not get the common text size.
    for (CustomWidget *button :
         {m_check, m_update, m_installLater, m_installNow, m_discard, m_save, m_showDetails})
        button->setTextPixelSize(pixels);
    for (QWidget *text : {static_cast<QWidget *>(m_description), static_cast<QWidget *>(m_progressLabel),
                          static_cast<QWidget *>(m_details), static_cast<QWidget *>(m_question)}) {
        // Changes a copy of the widget's present font, so that family and weight are kept and only
        // the size is replaced.
        QFont font = text->font();
        font.setPixelSize(pixels);
        text->setFont(font);
    }
}
