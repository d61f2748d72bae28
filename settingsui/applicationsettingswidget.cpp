/*
 * Builds the frame of the settings window, switches between its pages and renews its texts when
 * the language changes. Construction makes all widgets first and connects their signals
 * afterwards. Each page button carries its page in the "page" property; a click leads through
 * changePage to showPage, which makes that page current in the stack. The title table, the button
 * list and the title list share one index, so pages have to be added in the table's order.
 */
#include "settingsui/applicationsettingswidget.h"

#include "app/services/processhelpers.h"
#include "classroom/panels/networksettings.h"
#include "settingsui/librarypage.h"
#include "settingsui/remotecontrolpage.h"
#include "settingsui/restoreuiscaledialog.h"
#include "settingsui/settingsbutton.h"
#include "settingsui/themewidget.h"
#include "settingsui/updatewidget.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/customsliderwidget.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/pressdragscroller.h"
#include "widgets/selectdefaultcolorswidget.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int PageButtonWidth = 100;
constexpr int PageButtonHeight = 35;

// The page titles in the page bar's order; translated where they are shown.
const char *const pageTitles[] = {
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Settings"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Update"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Library"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "ScreenShare"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Network"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Theme"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Remote"),
};

// Wraps a page in a plain widget without margins, whose layout becomes the page's owner; pages can
// therefore be made without a parent. The holder is named after the page, so the page needs its
// object name by now. Since showPage changes the size policy of the stack's direct children, a
// wrapped page keeps its own.
QWidget *embedded(QWidget *page, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(page->objectName() + QStringLiteral("Page"));
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    return holder;
}
} // namespace

ApplicationSettingsWidget::ApplicationSettingsWidget(QWidget *parent) : CustomWidget(parent)
{
    // Has to come first: the steps below use the header, the scroll area and the controls made
    // here.
    buildFrame();
    for (const Option &option : qAsConst(m_optionBoxes))
        option.box->setTextElided(true);
    updateScale();
    // Qt::Dialog makes this a window of its own even when it has a parent. Without the system's
    // frame there is no native title bar to drag, so the header is made the move target.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMovable(true);
    m_header->setMoveTarget(true);
    copyPenRecords();
    connectControls();
    Keyboard::instance()->addToMonitor(this, true);
    enableKineticScrolling(m_scrollArea->viewport());
    enableOptionDragging();
}

// A finger flicks the options; a pen or the mouse drags them.
void ApplicationSettingsWidget::enableOptionDragging()
{
    new PressDragScroller(m_scrollArea);
}

ApplicationSettingsWidget::~ApplicationSettingsWidget()
{
    // The dialog is created without a parent, so it is deleted here. The QPointer reads null if it
    // was never made or is already gone, and deleting null does nothing.
    delete m_restoreDialog;
}

// Works from top to bottom: header, page bar, scroll area with the page stack, footer. The pages
// follow in the order of pageTitles, because addPage takes each button's name from the number of
// buttons made so far.
void ApplicationSettingsWidget::buildFrame()
{
    setObjectName(QStringLiteral("ApplicationSettingsWidget"));
    setWindowTitle(tr("Settings"));
    setThemeObject(QStringLiteral("Settings"));
    auto *main = new QVBoxLayout(this);
    main->setSpacing(0);
    main->setContentsMargins(2, 2, 2, 2);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setTitle(tr("Settings"));
    m_header->setMinMaxHeight(65);
    main->addWidget(m_header);
    m_pageBar = new QWidget(this);
    m_pageBar->setObjectName(QStringLiteral("pageBar"));
    m_pageBar->setFixedHeight(80);
    auto *bar = new QHBoxLayout(m_pageBar);
    bar->addStretch(1);
    main->addWidget(m_pageBar);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Options below the dialog's edge are announced by a bar: a screen of 768 lines shows two
    // thirds of them.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidgetResizable(true);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // The content alone is transparent; its fields keep their own backgrounds.
    m_content->setStyleSheet(
        QStringLiteral("QWidget#scrollAreaWidgetContents { background-color: rgba(255, 255, 255, 0) }"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(15, 0, 15, 0);
    m_pages = new QStackedWidget(m_content);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    contentLayout->addWidget(m_pages);
    // Set once the content has its layout, as QScrollArea needs it to size the widget. The scroll
    // area takes ownership of the content, which was made without a parent.
    m_scrollArea->setWidget(m_content);
    main->addWidget(m_scrollArea, 1);
    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("footer"));
    main->addWidget(m_footer);

    m_settingsPage = buildSettingsPage();
    addPage(tr(pageTitles[0]), m_settingsPage)->setChecked(true);
    m_updatePage = new UpdateWidget;
    addPage(tr(pageTitles[1]), embedded(m_updatePage, m_pages));
    m_libraryPage = new LibraryPage;
    addPage(tr(pageTitles[2]), embedded(m_libraryPage, m_pages));
    // The cast is unchecked, so buildScreenSharePage has to go on returning a CustomWidget.
    m_screenSharePage = static_cast<CustomWidget *>(buildScreenSharePage());
    addPage(tr(pageTitles[3]), m_screenSharePage);
    m_themePage = new ThemeWidget;
    QWidget *theme = embedded(m_themePage, m_pages);
    m_networkPage = new NetworkSettings(m_pages);
    // The network page comes last in the stack, its button before the theme's.
    CustomWidget *networkButton = addPage(tr(pageTitles[4]), m_networkPage);
    addPage(tr(pageTitles[5]), theme);
    m_remotePage = new RemoteControlPage;
    addPage(tr(pageTitles[6]), embedded(m_remotePage, m_pages));
    // Taking a page out of the stack does not delete it. Afterwards the stack's order differs from
    // the bar's: Theme is button 5 but stack index 4, and Network is button 4 but stack index 6. A
    // button's index therefore must not be used as a stack index.
    m_pages->removeWidget(m_networkPage);
    m_pages->addWidget(m_networkPage);
    networkButton->setProperty("page", QVariant::fromValue<QObject *>(m_networkPage));
    bar->addStretch(1);
    // Comes after the last page is added, so that every page not shown is left out of the stack's
    // size.
    showPage(m_settingsPage);
    buildButtons();
}

// Adds a button and its page and returns the button. The given title is only the text shown; the
// button's object name and the key for pageButton come from the untranslated table, so the first
// call makes "SettingsPageButton" in any language. A further page needs its entry in pageTitles at
// the same position, or the index runs past the table.
CustomWidget *ApplicationSettingsWidget::addPage(const QString &title, QWidget *page)
{
    auto *button = SettingsButton::make(
        m_pageBar, QString::fromLatin1(pageTitles[m_pageButtons.size()]) + QStringLiteral("PageButton"),
        title, PageButtonWidth, PageButtonHeight);
    button->setCheckable(true);
    // Stored as a QObject pointer; the readers ask for exactly that type and then cast it to
    // QWidget.
    button->setProperty("page", QVariant::fromValue<QObject *>(page));
    auto *bar = static_cast<QHBoxLayout *>(m_pageBar->layout());
    // Inserting before the last item keeps the stretch behind the buttons: the first goes to index
    // 0, the second to index 1, and so on in call order.
    bar->insertWidget(bar->count() - 1, button);
    m_pageButtons.append(button);
    m_pageTitles.append(QString::fromLatin1(pageTitles[m_pageTitles.size()]));
    m_pages->addWidget(page);
    return button;
}

// The button row is a plain child of the window and joins none of its layouts here, so they do not
// position it. Inside the row, the leading stretch pushes both buttons to the right.
void ApplicationSettingsWidget::buildButtons()
{
    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("buttonsWidget"));
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ButtonSpacing);
    row->addStretch(1);
    m_cancel = SettingsButton::make(m_buttons, QStringLiteral("cancelButton"), tr("Cancel"), ButtonWidth,
                                    ButtonHeight);
    m_ok = SettingsButton::make(m_buttons, QStringLiteral("okButton"), tr("OK"), ButtonWidth, ButtonHeight);
    row->addWidget(m_cancel);
    row->addWidget(m_ok);
}

// Looks a button up by its untranslated title, such as "Network", so the result does not depend on
// the language. Upper and lower case count, and an unknown title gives null. The index fits both
// lists because addPage appends to them together.
CustomWidget *ApplicationSettingsWidget::pageButton(const QString &title) const
{
    const int index = m_pageTitles.indexOf(title);
    return index < 0 ? nullptr : m_pageButtons.at(index);
}

RestoreUiScaleDialog *ApplicationSettingsWidget::restoreDialog() const
{
    return m_restoreDialog.data();
}

SelectDefaultColorsWidget *ApplicationSettingsWidget::colorPicker() const
{
    return m_picker.data();
}

QWidget *ApplicationSettingsWidget::currentPage() const
{
    return m_pages->currentWidget();
}

void ApplicationSettingsWidget::connectControls()
{
    // Closing by the header acts like "Cancel": closeWidget reloads the stored values first.
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &ApplicationSettingsWidget::closeWidget);
    connect(m_cancel, &CustomWidget::clicked, this, &ApplicationSettingsWidget::closeWidget);
    connect(m_header, &CustomWidget::moveRequest, this, &ApplicationSettingsWidget::onHeaderMoveRequest);
    connect(m_ok, &CustomWidget::clicked, this, &ApplicationSettingsWidget::applySettings);
    for (CustomWidget *button : qAsConst(m_pageButtons))
        connect(button, &CustomWidget::clicked, this, &ApplicationSettingsWidget::changePage);
    connect(m_updatePage, &UpdateWidget::showUpdateWidgetRequest, this,
            &ApplicationSettingsWidget::showUpdateWidget);
    // "Install later" leaves the update for the next start.
    connect(m_updatePage, &UpdateWidget::closeUpdateWidgetRequest, this,
            &ApplicationSettingsWidget::closeWidget);
    connect(m_language, &CustomComboBox::currentIndexChanged, this,
            &ApplicationSettingsWidget::changeLanguage);
    // The lambda calls setCurrentTool with its default null argument, whereas loadSettings passes
    // the current pen.
    for (CustomWidget *button : qAsConst(m_penButtons))
        connect(button, &CustomWidget::clicked, this, [this] { setCurrentTool(); });
    connect(m_thickness, &CustomSliderWidget::valueChanged, this,
            &ApplicationSettingsWidget::sliderThicknessUpdated);
    connect(m_fillTransparency, &CustomSliderWidget::valueChanged, this,
            &ApplicationSettingsWidget::sliderFillTransparencyUpdated);
    for (CustomWidget *swatch : {m_lineColor, m_fillColor, m_textColor})
        connect(swatch, &CustomWidget::clicked, this, &ApplicationSettingsWidget::showColorPicker);
    connect(m_libreOfficeSearch, &CustomWidget::clicked, this, &ApplicationSettingsWidget::showLoSelectPath);
    // Connected straight to the settings store, so this option does not wait for "OK".
    connect(m_defaultBackground, &CustomWidget::toggled, Settings::instance(),
            &Settings::updateDefaultBackground);
    connect(m_resetScreenShare, &CustomWidget::clicked, this, &ApplicationSettingsWidget::resetScreenShare);
}

// Works only as a slot of the page buttons: it learns from sender() which one was clicked, and a
// direct call, which has no sender, returns without effect.
void ApplicationSettingsWidget::changePage()
{
    auto *button = qobject_cast<CustomWidget *>(sender());
    if (!m_pageButtons.contains(button))
        return;
    // Back to the top left corner, or the new page would open at the scroll position of the old
    // one.
    m_scrollArea->ensureVisible(0, 0);
    // All buttons are released and the clicked one is pressed again, so a click on the current
    // page's button leaves it checked.
    for (CustomWidget *other : qAsConst(m_pageButtons))
        other->setChecked(false);
    button->setChecked(true);
    // The network page is the stack's NetworkSettings child.
    QWidget *page = button == pageButton(QStringLiteral("Network"))
                        ? m_pages->findChild<NetworkSettings *>()
                        : qobject_cast<QWidget *>(button->property("page").value<QObject *>());
    if (page)
        showPage(page);
}

// The stack takes the height of the page it shows, so that the scroll area scrolls the Settings
// page and shows the short pages whole above "OK" and "Cancel".
void ApplicationSettingsWidget::showPage(QWidget *page)
{
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *each = m_pages->widget(i);
        // The stack's size hint is the largest among its pages, but a page with the Ignored policy
        // counts as zero. With pages 900 and 300 high, showing the second gives a height of 300
        // instead of 900.
        const QSizePolicy::Policy policy = each == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        each->setSizePolicy(policy, policy);
    }
    m_pages->setCurrentWidget(page);
    // The stack first, then the content around it, whose size follows from the stack's.
    m_pages->adjustSize();
    m_content->adjustSize();
}

void ApplicationSettingsWidget::showUpdateWidget()
{
    CustomWidget *update = pageButton(QStringLiteral("Update"));
    for (CustomWidget *button : qAsConst(m_pageButtons))
        button->setChecked(button == update);
    // The property holds the wrapper from embedded(), not the UpdateWidget itself; the stack knows
    // only the wrapper.
    showPage(qobject_cast<QWidget *>(update->property("page").value<QObject *>()));
    showWidget(false, true);
}

void ApplicationSettingsWidget::onHeaderMoveRequest(QPoint delta)
{
    move(pos() + delta);
}

// Leaves the window where it is when the screen area is invalid. In an area of 1920 by 1040
// starting at (0, 0), a window of 1000 by 800 lands at (460, 120).
void ApplicationSettingsWidget::centreOnScreen()
{
    const QRect area = Settings::instance()->currentScreenAvailableGeometry();
    // By the sizes, not by QRect::center, which rounds down: a dialog as high as the screen
    // would start a line above it.
    if (area.isValid())
        move(area.topLeft() + QPoint((area.width() - width()) / 2, (area.height() - height()) / 2));
}

void ApplicationSettingsWidget::changeEvent(QEvent *event)
{
    CustomWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateForm();
}

// A picked language is stored, written to file and applied at once, without "OK"; a later "Cancel"
// therefore keeps it. No selection, or the language already stored, changes nothing.
void ApplicationSettingsWidget::changeLanguage(int index)
{
    Settings *settings = Settings::instance();
    if (index < 0 || index == settings->language())
        return;
    // Stored before it is applied, because retranslateForm selects the entry from the stored
    // language.
    settings->setLanguage(index);
    settings->writeSettings();
    settings->applyLanguage();
}

void ApplicationSettingsWidget::retranslateForm()
{
    // Keeps this selection from reaching changeLanguage, which is meant for the user's picks. It
    // holds until the method ends.
    const QSignalBlocker blocker(m_language);
    m_language->setCurrentIndex(Settings::instance()->language());
    // Each label is paired with its untranslated text, so it can be translated afresh from any
    // language to any other.
    for (const auto &label : qAsConst(m_labels))
        label.first->setText(tr(label.second));
    m_header->setTitle(tr("Settings"));
    setWindowTitle(tr("Settings"));
    for (int i = 0; i < m_pageButtons.size(); ++i)
        m_pageButtons.at(i)->setText(tr(pageTitles[i]), Qt::AlignCenter);
    sliderThicknessUpdated(m_thickness->value());
    // Only the alpha is taken from the slider; the swatch keeps its red, green and blue.
    QColor fill = m_fillColor->backgroundColor();
    fill.setAlpha(m_fillTransparency->value());
    m_fillColor->setBackgroundColor(fill);
    // Without a current pen there is no record to take a caption from.
    if (m_currentPen)
        showDrawingPropertiesLabel(m_penRecords.value(m_currentPen).caption);
}
