/*
 * Builds the start menu in code and passes its commands on. The constructor creates the form, with
 * its widgets filed by object name in m_form, then scales it, gives it its pictures and texts, and
 * connects the buttons. A command slot here first closes the menu and its side panel through
 * closeForCommand(), then emits a signal of Settings or of the tool selection, or opens the
 * message hub or the about dialog. New, Open and Print can be cut off and restored while the other
 * buttons keep working.
 */
#include "menus/modern/moderndialoghome.h"

#include "app/messages/messagehubform.h"
#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "menus/dialogs/aboutdialog.h"
#include "widgets/widgetscaling.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

struct Command
{
    const char *name;
    const char *caption;
};

// The order is the order on screen. applyLooks() finds a button's caption by its index here, so
// m_commandButtons must be filled from this table and in this order. The names are also the keys
// used to look the buttons up in m_form, so a renamed entry needs the same change in the connects.
const Command kCommands[] = {
    {"buttonNew", QT_TRANSLATE_NOOP("ModernDialogHome", "New")},
    {"buttonOpen", QT_TRANSLATE_NOOP("ModernDialogHome", "Open")},
    {"buttonSave", QT_TRANSLATE_NOOP("ModernDialogHome", "Save")},
    {"buttonSaveAs", QT_TRANSLATE_NOOP("ModernDialogHome", "Save As")},
    {"buttonPrint", QT_TRANSLATE_NOOP("ModernDialogHome", "Print")},
    {"buttonSettings", QT_TRANSLATE_NOOP("ModernDialogHome", "Settings")},
    {"buttonMessage", QT_TRANSLATE_NOOP("ModernDialogHome", "Messages")},
    {"buttonStudentPanel", QT_TRANSLATE_NOOP("ModernDialogHome", "Student Panel")},
    {"buttonAbout", QT_TRANSLATE_NOOP("ModernDialogHome", "About")},
    {"buttonExit", QT_TRANSLATE_NOOP("ModernDialogHome", "Exit")},
};

const char *const kStart = ":/icons/icons/modernMenu/StartMenu/";

QString startIcon(const char *name)
{
    return QLatin1String(kStart) + QLatin1String(name) + QStringLiteral(".png");
}

} // namespace

ModernDialogHome::ModernDialogHome(QWidget *parent) : CustomWidget(parent)
{
    // Comes first, because the steps below look widgets up in m_form and use what they get without
    // a null check.
    buildForm();
    setAttribute(Qt::WA_TranslucentBackground);
    setAnimationType(OPACITY);
    m_messageIndicator = new CustomWidget(m_form.value(QStringLiteral("buttonMessage")));
    m_messageIndicator->setObjectName(QStringLiteral("messageIndicator"));
    m_messageIndicator->setBackgroundImagePaths(startIcon("Message"), QString());
    m_messageIndicator->hide();
    // Needs the indicator to exist, since it places the indicator as well as scaling the form.
    updateScale();
    setAutoHide(true);
    applyLooks();
    // Starts with the tab below the buttons; setArrowAtBottom() swaps the two strips later.
    m_form.value(QStringLiteral("widgetArrowTop"))->hide();
    m_form.value(QStringLiteral("widgetArrowBottom"))->show();
    adjustToContents();

    connectCommands(true);
    // Saving changes nothing on the board: a student whose board follows the teacher's keeps a
    // copy of the lesson with Save and Save As.
    connect(m_form.value(QStringLiteral("buttonSave")), &CustomWidget::clicked, this,
            &ModernDialogHome::save);
    connect(m_form.value(QStringLiteral("buttonSaveAs")), &CustomWidget::clicked, this,
            &ModernDialogHome::saveAs);
    connect(m_form.value(QStringLiteral("buttonSettings")), &CustomWidget::clicked, this,
            &ModernDialogHome::settings);
    connect(m_form.value(QStringLiteral("buttonMessage")), &CustomWidget::clicked, this,
            &ModernDialogHome::messages);
    connect(m_form.value(QStringLiteral("buttonAbout")), &CustomWidget::clicked, this,
            &ModernDialogHome::about);
    // Not locked with the file commands: a student whose board the teacher steers must still
    // reach the panel to leave the class.
    connect(m_form.value(QStringLiteral("buttonStudentPanel")), &CustomWidget::clicked, this,
            &ModernDialogHome::studentPanel);
    connect(m_form.value(QStringLiteral("buttonExit")), &CustomWidget::clicked, qApp,
            &QApplication::closeAllWindows);
    connect(m_form.value(QStringLiteral("buttonCloseMini")), &CustomWidget::clicked, this,
            &CustomWidget::hideWidget);
    // The Messages button is checked while the hub is visible, however the hub was opened or
    // closed. The indicator inside the button follows the hub's new-message signal instead.
    MessageHubForm *hub = MessageHubForm::instance();
    connect(hub, &CustomWidget::visibleChanged, m_form.value(QStringLiteral("buttonMessage")),
            &CustomWidget::setChecked);
    connect(hub, &MessageHubForm::newMessageAvailable, m_messageIndicator, &QWidget::setVisible);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ModernDialogHome::updateScale);
}

void ModernDialogHome::buildForm()
{
    setObjectName(QStringLiteral("ModernDialogHome"));
    setWindowTitle(QStringLiteral("Form"));
    resize(252, 536);
    // A second widget with the same name would replace the first in m_form, so the names must be
    // unique.
    auto make = [this](QWidget *parent, const char *name) {
        auto *widget = new CustomWidget(parent);
        widget->setObjectName(QLatin1String(name));
        m_form.insert(QLatin1String(name), widget);
        return widget;
    };
    auto *vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);

    CustomWidget *arrowTopStrip = make(this, "widgetArrowTop");
    arrowTopStrip->setFixedSize(45, 15);
    auto *topLayout = new QHBoxLayout(arrowTopStrip);
    topLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(0, 0, 10, 0);
    CustomWidget *arrowTop = make(arrowTopStrip, "arrowTop");
    arrowTop->setFixedSize(45, 15);
    topLayout->addWidget(arrowTop);
    topLayout->addItem(new QSpacerItem(20, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vertical->addWidget(arrowTopStrip);

    CustomWidget *buttons = make(this, "widgetButtons");
    auto *buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    buttonsLayout->setSpacing(0);
    buttonsLayout->setContentsMargins(8, 10, 8, 10);
    CustomWidget *title = make(buttons, "buttonMenu");
    title->setFixedSize(234, 54);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    CustomWidget *closeMini = make(title, "buttonCloseMini");
    closeMini->setFixedSize(28, 28);
    titleLayout->addWidget(closeMini);
    buttonsLayout->addWidget(title);
    m_buttonsLayout = new QVBoxLayout;
    m_buttonsLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_buttonsLayout->setSpacing(3);
    // One pass makes the widgets, the visual order and m_commandButtons together, which keeps the
    // list index equal to the table index.
    for (const Command &command : kCommands) {
        CustomWidget *button = make(buttons, command.name);
        button->setFixedSize(234, 45);
        const QString name = QLatin1String(command.name);
        if (name != QLatin1String("buttonMessage") && name != QLatin1String("buttonExit"))
            button->setLayoutDirection(Qt::LeftToRight);
        m_buttonsLayout->addWidget(button);
        m_commandButtons.append(button);
    }
    buttonsLayout->addLayout(m_buttonsLayout);
    vertical->addWidget(buttons);

    CustomWidget *arrowBottomStrip = make(this, "widgetArrowBottom");
    arrowBottomStrip->setFixedSize(45, 15);
    auto *bottomLayout = new QHBoxLayout(arrowBottomStrip);
    bottomLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    CustomWidget *arrowBottom = make(arrowBottomStrip, "arrowBottom");
    arrowBottom->setFixedSize(45, 15);
    bottomLayout->addWidget(arrowBottom);
    bottomLayout->addItem(new QSpacerItem(20, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vertical->addWidget(arrowBottomStrip);
}

void ModernDialogHome::applyLooks()
{
    m_form.value(QStringLiteral("widgetButtons"))->setThemeObject(QStringLiteral("DialogHome"));
    for (const char *name : {"arrowTop", "arrowBottom"})
        m_form.value(QLatin1String(name))->setThemeObject(QStringLiteral("DialogHomeArrow"));
    m_form.value(QStringLiteral("arrowBottom"))->setIconPaths(startIcon("Arrow"));
    // The kit flips only background pictures; the top tab's icon is turned here to point up.
    CustomWidget *arrowTop = m_form.value(QStringLiteral("arrowTop"));
    arrowTop->setBackgroundFlipY(true);
    arrowTop->setIcon(QPixmap::fromImage(cachedPixmap(startIcon("Arrow")).toImage().mirrored(false, true)));
    m_form.value(QStringLiteral("buttonMenu"))->setBackgroundImagePaths(startIcon("Menu"), QString());
    m_form.value(QStringLiteral("buttonCloseMini"))
        ->setIconPaths(startIcon("Close"), startIcon("CloseActive"));
    const int margin = int(12 * Settings::instance()->uiScale());
    // kCommands[i] fits because buildForm() appended one button per table row. The captions are
    // translated here; the table only marks them for translation.
    for (int i = 0; i < m_commandButtons.size(); ++i) {
        CustomWidget *button = m_commandButtons.at(i);
        button->setText(tr(kCommands[i].caption), Qt::AlignLeft | Qt::AlignVCenter);
        button->setTextMarginValues(margin, 0, 0, 0);
        button->setHoverIconPath(startIcon("ItemActive"));
        button->setThemeObject(QStringLiteral("DialogHomeButton"));
    }
    // These two show a lasting checked state, Save As while its panel is open and Messages while
    // the hub is, so they get a second icon for it.
    for (const char *name : {"buttonSaveAs", "buttonMessage"})
        m_form.value(QLatin1String(name))->setIconPaths(QString(), startIcon("ItemActive"));
}

CustomWidget *ModernDialogHome::formWidget(const QString &objectName) const
{
    // QMap::value() gives null for an unknown name and adds no entry.
    return m_form.value(objectName);
}

// Holds the commands that lockButtons() takes away. Qt::UniqueConnection lets unlocking be
// repeated: without it two calls would leave two connections, and one click on New would emit
// newDocument() twice. Disconnecting names the exact slot, so other connections of the button's
// clicked signal stay.
void ModernDialogHome::connectCommands(bool on)
{
    const QList<QPair<const char *, void (ModernDialogHome::*)()>> commands = {
        {"buttonNew", &ModernDialogHome::newDocument},
        {"buttonOpen", &ModernDialogHome::openDocument},
        {"buttonPrint", &ModernDialogHome::print}};
    for (const auto &command : commands) {
        CustomWidget *button = m_form.value(QLatin1String(command.first));
        if (on)
            connect(button, &CustomWidget::clicked, this, command.second, Qt::UniqueConnection);
        else
            disconnect(button, &CustomWidget::clicked, this, command.second);
    }
}

// The look of the buttons does not change here; a click just no longer reaches its slot.
void ModernDialogHome::lockButtons()
{
    connectCommands(false);
}

void ModernDialogHome::unlockButtons()
{
    connectCommands(true);
}

// One strip goes as the other comes, so that a single tab is shown.
void ModernDialogHome::setArrowAtBottom(bool atBottom)
{
    m_form.value(QStringLiteral("widgetArrowBottom"))->setVisible(atBottom);
    m_form.value(QStringLiteral("widgetArrowTop"))->setVisible(!atBottom);
}

void ModernDialogHome::adjustToContents()
{
    CustomWidget *buttons = m_form.value(QStringLiteral("widgetButtons"));
    // The button block is sized first, since the menu takes its width and height from it.
    buttons->adjustSize();
    adjustSize();
    // The height of the bottom strip stands for whichever strip is shown: both are built 15 high
    // and scaled by the same ratio. With strips of 15, a block 500 high makes the menu 515.
    resize(buttons->width(), buttons->height() + m_form.value(QStringLiteral("widgetArrowBottom"))->height());
}

// Undoes what saveAs() may have left behind. The panel is a child of the menu's parent, not of the
// menu, so hiding the menu does not hide it; it is null until Save As is first used. Auto-hide
// goes back on because saveAs() switches it off while the panel is open.
void ModernDialogHome::closeForCommand()
{
    hideWidget();
    if (m_saveAsPanel)
        m_saveAsPanel->hide();
    setAutoHide(true);
}

void ModernDialogHome::newDocument()
{
    closeForCommand();
    emit Settings::instance()->newDocument();
}

void ModernDialogHome::openDocument()
{
    closeForCommand();
    emit Settings::instance()->open();
}

void ModernDialogHome::save()
{
    closeForCommand();
    emit Settings::instance()->quickSave();
}

void ModernDialogHome::print()
{
    closeForCommand();
    emit Settings::instance()->print(false);
}

void ModernDialogHome::settings()
{
    closeForCommand();
    emit Settings::instance()->settings();
}

void ModernDialogHome::saveAsPicture()
{
    closeForCommand();
    emit Settings::instance()->saveAsPicture();
}

void ModernDialogHome::saveAsIwb()
{
    closeForCommand();
    // Emits the plain save() signal; the Save button uses quickSave() instead.
    emit Settings::instance()->save();
}

void ModernDialogHome::saveAsPdf()
{
    closeForCommand();
    emit Settings::instance()->saveAsPdf();
}

void ModernDialogHome::saveAsPptx()
{
    closeForCommand();
    emit Settings::instance()->saveAsPptx();
}

void ModernDialogHome::messages()
{
    closeForCommand();
    MessageHubForm *hub = MessageHubForm::instance();
    hub->showOnScreen();
    hub->raise();
}

void ModernDialogHome::studentPanel()
{
    closeForCommand();
    // This request travels through the tool selection, not through Settings as the file commands
    // do.
    emit ToolSelection::instance()->showStudentPanel();
}

void ModernDialogHome::about()
{
    closeForCommand();
    // Hands over the menu's parent instead of the menu, which closeForCommand() has just told to
    // hide.
    AboutDialog::instance(parentWidget())->showWidget(false);
}
