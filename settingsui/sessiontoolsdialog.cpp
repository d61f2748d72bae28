/*
 * Puts together a panel of a title, a row of menu buttons and a stack of four pages, and keeps the
 * checked button and the visible page in step. addMenuButton() records each button with its page
 * in m_pages, which menuButtonClicked() uses to switch the stack. Three pages can ask the panel to
 * hide through hideWidgetRequest; the themes page has no such connection, so choosing a background
 * leaves the panel open. Sizes come from updateScale(), run once at the end of construction and
 * again on each scale signal.
 */
#include "settingsui/sessiontoolsdialog.h"

#include "app/settings/settings.h"
#include "settingsui/sessioncustomtools.h"
#include "settingsui/sessionpage.h"
#include "settingsui/sessionpresentationtools.h"
#include "settingsui/sessionsubjects.h"
#include "settingsui/sessionthemes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The category row and its buttons at scale 1.
constexpr int SessionMenuHeight = 130;
// With the row's margins of 5 above and below, 120 makes up the 130 of the row.
constexpr int SessionMenuButtonSide = 120;

} // namespace

SessionToolsDialog::SessionToolsDialog(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("SessionToolsDialog"));
    setWindowTitle(QStringLiteral("Form"));
    // Only a starting size: updateScale() fixes the width afterwards, while the height stays free.
    resize(510, 697);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(2, 2, 2, 2);

    m_titleWidget = new CustomWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("titleWidget"));
    m_titleWidget->setFixedHeight(80);
    auto *titleLayout = new QHBoxLayout(m_titleWidget);
    m_label = new QLabel(tr("Session Tools"), m_titleWidget);
    m_label->setObjectName(QStringLiteral("label"));
    // The size given here is provisional, as updateScale() replaces it with one in pixels.
    m_label->setFont(QFont(QStringLiteral("Source Sans Pro"), 30));
    m_label->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(m_label);
    layout->addWidget(m_titleWidget);
    layout->addWidget(SessionPage::separator(this, QStringLiteral("line_2")));

    m_menuWidget = new CustomWidget(this);
    m_menuWidget->setObjectName(QStringLiteral("menuWidget"));
    m_menuWidget->setFixedHeight(SessionMenuHeight);
    auto *menuLayout = new QHBoxLayout(m_menuWidget);
    // At scale 1 four buttons of 120, three gaps of 5 and the side margins take 505 of the 506
    // pixels left inside the panel's own margins.
    menuLayout->setSpacing(5);
    menuLayout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_menuWidget);
    layout->addWidget(SessionPage::separator(this, QStringLiteral("line")));

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_stack, 1);
    // Created without a parent; adding a page to the stack makes the stack its owner. The same
    // goes for the other three.
    m_themes = new SessionThemes();
    m_stack->addWidget(m_themes);
    m_menuThemes = addMenuButton(QStringLiteral("menuThemes"),
                                 QStringLiteral(":/icons/icons/SessionTools/MenuThemes.png"),
                                 tr("Background\nThemes"), m_themes);
    m_subjects = new SessionSubjects();
    m_stack->addWidget(m_subjects);
    m_menuSubjects = addMenuButton(QStringLiteral("menuSubjects"),
                                   QStringLiteral(":/icons/icons/SessionTools/MenuSubjects.png"),
                                   tr("Subjects\n "), m_subjects);
    m_presentation = new SessionPresentationTools();
    m_stack->addWidget(m_presentation);
    m_menuPresentation = addMenuButton(QStringLiteral("menuPresentation"),
                                       QStringLiteral(":/icons/icons/SessionTools/MenuPresentationTools.png"),
                                       tr("Presentation\nTools"), m_presentation);
    m_customTools = new SessionCustomTools();
    m_stack->addWidget(m_customTools);
    m_menuCustomTools = addMenuButton(QStringLiteral("menuCustomTools"),
                                      QStringLiteral(":/icons/icons/SessionTools/MenuCustomTools.png"),
                                      tr("External\nApps"), m_customTools);
    // Added after the last button, so that spare width gathers on the right.
    menuLayout->addStretch(1);
    connect(m_subjects, &SessionSubjects::hideWidgetRequest, this, &CustomWidget::hideWidget);
    connect(m_presentation, &SessionPresentationTools::hideWidgetRequest, this, &CustomWidget::hideWidget);
    connect(m_customTools, &SessionCustomTools::hideWidgetRequest, this, &CustomWidget::hideWidget);
    connect(m_customTools, &SessionCustomTools::autoHideRequest, this,
            &SessionToolsDialog::onAutoHideRequest);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &SessionToolsDialog::updateScale);

    hide();
    setAutoHide(true);
    // The scale signal reports only later changes, so the current scale has to be applied once
    // here.
    updateScale();
    setThemeObject(QStringLiteral("SessionTools"));
    m_menuWidget->setBackgroundColor(Qt::white);
    m_titleWidget->setThemeObject(QStringLiteral("SessionToolsTitle"));
    // The first choice is made by hand because menuButtonClicked() needs a sender. Button, text
    // colour and page must match what that slot would set.
    m_current = m_menuThemes;
    m_current->setChecked(true);
    m_current->setTextColor(m_current->backgroundColorChecked());
    m_stack->setCurrentWidget(m_pages.value(m_current));
}

// Needs m_menuWidget with its QHBoxLayout in place. The order of the calls is the order in the row
// and in m_buttons.
CustomWidget *SessionToolsDialog::addMenuButton(const QString &name, const QString &icon, const QString &text,
                                                QWidget *page)
{
    auto *button = new CustomWidget(m_menuWidget);
    button->setObjectName(name);
    button->setFixedSize(SessionMenuButtonSide, SessionMenuButtonSide);
    // The buttons stay square: a caption set before its font is fitted must not widen one.
    button->setTextElided(true);
    // Checked only by the panel: a click on the page shown changes nothing.
    button->setIconPaths(icon);
    // The text and the fixed size must be set before the next call, which does nothing for an
    // empty text and measures by the button's height.
    button->setText(text);
    applyMenuButtonText(button);
    button->setThemeObject(QStringLiteral("SessionToolsMenuButtons"));
    static_cast<QHBoxLayout *>(m_menuWidget->layout())->addWidget(button);
    m_pages.insert(button, page);
    m_buttons.append(button);
    connect(button, &CustomWidget::clicked, this, &SessionToolsDialog::menuButtonClicked);
    return button;
}

// Derives margin and font from the button's height, so it has to run again after each resize. A
// height of 120 gives a bottom margin of 6 and a font of 14 pixels, 14.4 cut down.
void SessionToolsDialog::applyMenuButtonText(CustomWidget *button)
{
    if (button->text().isEmpty())
        return;
    const int h = button->height();
    button->setText(button->text(), Qt::AlignHCenter | Qt::AlignBottom);
    button->setTextMarginBottom(int(h * 0.05));
    QFont font = button->textFont();
    font.setWeight(QFont::Medium);
    // QFont accepts only pixel sizes above zero, hence the lower bound of 1.
    font.setPixelSize(qMax(1, int(h * 0.12)));
    button->setTextFont(font);
}

QWidget *SessionToolsDialog::currentPage() const
{
    return m_stack->currentWidget();
}

void SessionToolsDialog::menuButtonClicked()
{
    auto *button = qobject_cast<CustomWidget *>(sender());
    // A click on the button already current ends here, so its page is not set again.
    if (!button || button == m_current)
        return;
    if (m_current) {
        // The old button is released first, its text going back to the colour for the unchecked
        // state; m_current must still point to it at this moment.
        m_current->setChecked(false);
        m_current->setTextColor(m_current->backgroundColor());
    }
    m_current = button;
    button->setChecked(true);
    button->setTextColor(button->backgroundColorChecked());
    // A button without a recorded page leaves the stack as it is.
    if (QWidget *page = m_pages.value(button))
        m_stack->setCurrentWidget(page);
}

void SessionToolsDialog::onAutoHideRequest(bool autoHide)
{
    // The focus is taken in both cases: the panel hides on losing the focus, which it can do only
    // if it has it.
    setAutoHide(autoHide);
    setFocus(Qt::OtherFocusReason);
}

void SessionToolsDialog::hideQuickPen()
{
    m_presentation->hideQuickPen();
}

// Computes sizes from the values at scale 1, so repeated calls do not add up. At 1.5 the width
// becomes 765, the title 120, the row 195 and a button 180.
void SessionToolsDialog::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    setFixedWidth(int(510 * s));
    m_titleWidget->setFixedHeight(int(80 * s));
    QFont font = m_label->font();
    font.setPixelSize(qMax(1, int(50 * s)));
    m_label->setFont(font);
    // The row and its buttons from their sizes at scale 1, not from the sizes they have: the
    // panel may be built after a change of scale, and must not be scaled twice.
    m_menuWidget->setFixedHeight(int(SessionMenuHeight * s));
    const int side = int(SessionMenuButtonSide * s);
    for (CustomWidget *button : qAsConst(m_buttons)) {
        button->setFixedSize(side, side);
        // After the resize, since the caption's size follows the new height.
        applyMenuButtonText(button);
    }
}
