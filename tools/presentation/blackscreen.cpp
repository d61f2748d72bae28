/*
 * Builds a small frameless dialog that asks for a message and, on OK, covers the current screen
 * with a window showing it. The covering window is made on the first OK and reused, getting the
 * text, screen and geometry anew each time. Scaling runs once from the constructor and again on
 * the settings' signal, and the two cases take different factors.
 */
#include "tools/presentation/blackscreen.h"

#include "app/settings/settings.h"
#include "tools/presentation/bscreen.h"
#include "tools/presentation/screengrab.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/widgetscaling.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString iconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/BlackScreen/");

CustomWidget *dialogButton(QWidget *parent, const QString &icon)
{
    auto *button = new CustomWidget(parent);
    // An unscaled size, like the other fixed sizes in the constructor; updateScale brings it to
    // the current scale.
    button->setFixedWidgetSize(35, 35);
    button->setThemeObject(QStringLiteral("BlackScreenButton"));
    button->setIconPaths(iconFolder + icon);
    return button;
}
} // namespace

BlackScreen::BlackScreen(QWidget *parent) : CustomWidget(parent)
{
    m_header = new CustomDialogHeader(this);
    m_header->setMinMaxHeight(40);
    m_label = new QLabel(tr("Screen Message:"), this);
    m_message = new CustomLineEdit(this);
    m_message->setObjectName(QStringLiteral("lE_DisplayMessage"));
    m_message->setFixedHeight(35);
    m_message->setText(tr("Silence"));
    m_ok = dialogButton(this, QStringLiteral("OK.png"));
    m_ok->setObjectName(QStringLiteral("b_Ok"));
    m_cancel = dialogButton(this, QStringLiteral("Cancel.png"));
    m_cancel->setObjectName(QStringLiteral("b_Cancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(15, 10, 15, 10);
    body->addWidget(m_label);
    body->addWidget(m_message);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addLayout(body);

    // Needs the label, field, header and buttons to exist. Called directly there is no sender, so
    // the full scale is applied.
    updateScale();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setThemeObject(QStringLiteral("BlackScreen"));
    m_header->setTitle(tr("Black Screen"));
    m_header->setMoveTarget(true, this);

    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    connect(m_cancel, &CustomWidget::clicked, this, &QWidget::close);
    connect(m_ok, &CustomWidget::clicked, this, &BlackScreen::showBlackScreen);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &BlackScreen::updateScale);
    Keyboard::instance()->addToMonitor(this, true);
}

// Defined here because the header only forward-declares BScreen, and unique_ptr needs the complete
// type to delete it.
BlackScreen::~BlackScreen() = default;

void BlackScreen::showSettings()
{
    showOnScreen();
    // Activated before the focus is set, so that typing goes straight to the message field.
    activateWindow();
    m_message->setFocus(Qt::OtherFocusReason);
}

void BlackScreen::showBlackScreen()
{
    // A message typed on a touch keyboard may still sit in the input method.
    QGuiApplication::inputMethod()->commit();
    if (!m_screen) {
        m_screen = std::make_unique<BScreen>();
        m_screen->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    }
    m_screen->setMessage(m_message->text(), Qt::red);
    // The dialog makes way before the cover is shown. It owns the cover, so it must not be
    // destroyed by being closed.
    close();
    // The whole screen that shows the main window, wherever it lies on the desktop.
    ScreenGrab::putOn(m_screen.get(), Settings::instance()->currentScreen());
    m_screen->setGeometry(Settings::instance()->currentScreenGeometry());
    m_screen->show();
}

void BlackScreen::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // After a scale change the children already carry the previous scale, so they are multiplied
    // by the ratio; the first call starts from unscaled sizes and takes the whole scale. A second
    // direct call would therefore scale the children twice.
    const double factor = sender() == settings ? settings->scaleRatio() : s;
    // The dialog size and the font are worked out from fixed base values and do not accumulate: a
    // scale of 1.5 gives 525 by 285 and a 33 pixel font.
    resize(int(350 * s), int(190 * s));
    QFont font = m_label->font();
    // At least 1, since Qt rejects a pixel size of zero, which a very small scale would give.
    font.setPixelSize(qMax(1, int(22 * s)));
    m_label->setFont(font);
    m_message->setFont(font);
    for (QWidget *widget : {static_cast<QWidget *>(m_header), static_cast<QWidget *>(m_message),
                            static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_cancel)})
        scaleWidgetTree(widget, factor);
}
