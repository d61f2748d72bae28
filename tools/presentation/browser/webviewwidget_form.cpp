// The browser window's controls and the images of its buttons.
#include "tools/presentation/browser/webviewwidget.h"

#include "tools/presentation/browser/progresslineedit.h"
#include "widgets/customdialogheader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ties a button, by the object name it gets in buildForm, to the resource paths of its image at
// rest and under the pointer.
struct ButtonImages
{
    const char *name;
    const char *normal;
    const char *hover;
};

// The names must equal those buildForm hands to navigationButton, letter for letter.
// setButtonImages finds the buttons by them and passes over a name without a match in silence, so
// a button renamed in one place only would be left with no look at all.
const ButtonImages buttonImages[] = {
    {"tB_Back", ":/icons/icons/WebView/back.png", ":/icons/icons/WebView/backActive.png"},
    {"tB_Forward", ":/icons/icons/WebView/forward.png", ":/icons/icons/WebView/forwardActive.png"},
    {"tB_Reload", ":/icons/icons/WebView/refresh.png", ":/icons/icons/WebView/refreshActive.png"},
    {"tB_Home", ":/icons/icons/WebView/home.png", ":/icons/icons/WebView/homeActive.png"},
    {"tB_TakeShoot", ":/icons/icons/WebView/screenshot.png", ":/icons/icons/WebView/screenshot_active.png"},
    {"tB_AddLinkToDocument", ":/icons/icons/WebView/hyperlink.png",
     ":/icons/icons/WebView/hyperlink_active.png"},
};

} // namespace

// Stacks the header over the content area, and in the content area a navigation row over a status
// row. The widgets get parents here, so Qt deletes them with the window. It has to run before
// setButtonImages, which searches the window's children, and only once, since Qt refuses a second
// layout on a widget that has one.
void WebViewWidget::buildForm()
{
    // A name given to the window before this call is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WebViewWidget"));
    resize(903, 520);
    setWindowTitle(tr("Form"));

    auto *rootLayout = new QVBoxLayout(this);
    rootLayout->setObjectName(QStringLiteral("rootLayout"));
    rootLayout->setSpacing(0);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(40);
    rootLayout->addWidget(m_header);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    // The stretch of 1 against the header's 0 sends spare height to the content.
    rootLayout->addWidget(m_content, 1);

    m_mainLayout = new QVBoxLayout(m_content);
    m_mainLayout->setObjectName(QStringLiteral("mainLayout"));
    m_mainLayout->setSpacing(0);
    // The side margins stay as the style sets them; only top and bottom go to zero, so the rows
    // meet the header and the window's lower edge.
    const QMargins margins = m_mainLayout->contentsMargins();
    m_mainLayout->setContentsMargins(margins.left(), 0, margins.right(), 0);

    auto *navigation = new QWidget(m_content);
    navigation->setObjectName(QStringLiteral("wNavigation"));
    auto *navigationLayout = new QHBoxLayout(navigation);
    navigationLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    // The order of these calls is the order on screen from left to right, with the address line
    // between the home and screenshot buttons.
    m_back = navigationButton(navigationLayout, "tB_Back");
    m_forward = navigationButton(navigationLayout, "tB_Forward");
    m_reload = navigationButton(navigationLayout, "tB_Reload");
    m_home = navigationButton(navigationLayout, "tB_Home");
    m_url = new ProgressLineEdit(navigation);
    m_url->setObjectName(QStringLiteral("lE_Url"));
    navigationLayout->addWidget(m_url);
    m_takeShot = navigationButton(navigationLayout, "tB_TakeShoot");
    m_addLink = navigationButton(navigationLayout, "tB_AddLinkToDocument");
    m_mainLayout->addWidget(navigation);

    auto *statusRow = new QWidget(m_content);
    statusRow->setObjectName(QStringLiteral("wStatus"));
    auto *statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setObjectName(QStringLiteral("horizontalLayout"));
    const QMargins statusMargins = statusLayout->contentsMargins();
    statusLayout->setContentsMargins(statusMargins.left(), 0, statusMargins.right(), 0);
    m_status = new QLabel(tr("This is status message widget"), statusRow);
    m_status->setObjectName(QStringLiteral("lStatusMessage"));
    statusLayout->addWidget(m_status);
    m_mainLayout->addWidget(statusRow);
}

// The parent is taken from the row, so the row must already be set on a widget. The object name
// serves twice later: as the key for findChild and as the selector in the button's style sheet.
QToolButton *WebViewWidget::navigationButton(QHBoxLayout *row, const char *name)
{
    // No text, icon or tool tip: the style sheet's image is the button's look.
    auto *button = new QToolButton(row->parentWidget());
    button->setObjectName(QString::fromLatin1(name));
    // Big enough to hit with a finger on the board; the navigation buttons grow with the UI scale.
    button->setIconSize(QSize(32, 32));
    row->addWidget(button);
    return button;
}

// Gives each button found a sheet of two rules, for tB_Back one for QToolButton#tB_Back with
// back.png and one for QToolButton#tB_Back:hover with backActive.png. A later call replaces the
// sheet instead of adding to it.
void WebViewWidget::setButtonImages()
{
    for (const ButtonImages &images : buttonImages) {
        const QString name = QString::fromLatin1(images.name);
        const QString normal = QString::fromLatin1(images.normal);
        const QString hover = QString::fromLatin1(images.hover);
        auto *button = findChild<QToolButton *>(name);
        if (!button || normal.isEmpty() || hover.isEmpty())
            continue;
        // Each arg() binds to its own literal before the parts are joined, so the %1 of one rule
        // can't take the value meant for another.
        button->setStyleSheet(QStringLiteral("QToolButton#") + name +
                              QStringLiteral("{ border-image: url(%1)}").arg(normal) +
                              QStringLiteral("QToolButton#%1:hover").arg(name) +
                              QStringLiteral("{ border-image: url(%1)}").arg(hover));
    }
}
