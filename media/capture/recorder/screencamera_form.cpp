// The screen recorder's controls and how they follow the UI scale.
#include "app/settings/settings.h"
#include "media/capture/recorder/screencamera.h"
#include "widgets/widgetscaling.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds the recorder's controls and keeps their sizes in step with the UI scale and with the two
// foldings. buildForm runs once and must come before everything else here, since the other methods
// use the widgets it makes. updateScale then sizes the whole tree and ends by folding the options
// panel, and the minimize state too if it is set. toggleOptions and toggleMinimize each fit the
// window to what is left visible, and toggleMinimize goes through toggleOptions first.
const QString kIcons = QStringLiteral(":/icons/icons/ScreenRecorder/");

// The parent owns the box. Its range also holds back values set from code, which the callers in
// the window rely on.
QSpinBox *spinBox(QWidget *parent, const QString &name, int minimum, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    return box;
}

// The shortest decimal form, as the clock's style sheet wants its numbers.
QString number(double value)
{
    // Whole results come out without a decimal point: 3.0 is written "3" and 2.5 stays "2.5".
    return QString::number(value, 'g', 12);
}
} // namespace

// The button starts as a child of the window; adding it to the layout of the bar moves it under
// m_mainWidget, so it hides and scales with the bar.
CustomWidget *ScreenCamera::kitButton(const QString &name, const QString &icon, const QString &checkedIcon)
{
    auto *button = new CustomWidget(this);
    button->setObjectName(name);
    // With no checked icon an empty path is passed on, not the bare icon folder.
    button->setIconPaths(kIcons + icon, checkedIcon.isEmpty() ? QString() : kIcons + checkedIcon);
    button->setFixedWidgetSize(32, 32);
    return button;
}

void ScreenCamera::buildForm()
{
    setObjectName(QStringLiteral("ScreenCamera"));
    setWindowTitle(tr("ScreenCamera"));
    resize(357, 354);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    // This button sits beside m_mainWidget and not in it, so it stays on the screen when
    // toggleMinimize hides the bar.
    m_bMinimize = kitButton(QStringLiteral("bMinimize"), QStringLiteral("minimize.png"));
    m_bMinimize->setCheckable(true);
    top->addWidget(m_bMinimize);
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setFixedHeight(65);
    top->addWidget(m_mainWidget, 1);
    auto *bar = new QHBoxLayout(m_mainWidget);
    bar->setContentsMargins(0, 0, 0, 0);
    m_bRecord = kitButton(QStringLiteral("bRecord"), QStringLiteral("Record.png"),
                          QStringLiteral("RecordOffActive.png"));
    m_bRecord->setCheckable(true);
    m_elapsedLabel = new QLabel(QStringLiteral("00:00:00"), m_mainWidget);
    m_elapsedLabel->setObjectName(QStringLiteral("l_ElapsedTime"));
    m_elapsedLabel->setAlignment(Qt::AlignCenter);
    m_elapsedLabel->setMinimumWidth(120);
    // A first look for the clock; updateScale replaces this sheet and sets the font apart from it.
    m_elapsedLabel->setStyleSheet(QStringLiteral(
        "QLabel#l_ElapsedTime {background-color: white;border-style: outset;border-width: 2px;border-radius: "
        "10px;border-color: beige;font: 26px;color: black;padding: 6px;}"));
    m_bPlay =
        kitButton(QStringLiteral("bPlay"), QStringLiteral("Play.png"), QStringLiteral("PlayActive.png"));
    m_bPlay->setGrayOnDisable(true);
    m_bOptions = kitButton(QStringLiteral("bOptions"), QStringLiteral("settings.png"));
    m_bOptions->setCheckable(true);
    m_bClose = kitButton(QStringLiteral("bClose"), QStringLiteral("Close.png"));
    for (CustomWidget *round : {m_bOptions, m_bClose}) {
        round->setCircleShape(true);
        round->setThemeObject(QStringLiteral("ScreenRecorderButton"));
    }
    for (CustomWidget *still : {m_bRecord, m_bOptions, m_bMinimize, m_bClose})
        still->setPassMouseEvents(false);
    bar->addWidget(m_bRecord);
    bar->addWidget(m_elapsedLabel, 1);
    bar->addWidget(m_bPlay);
    bar->addWidget(m_bOptions);
    bar->addWidget(m_bClose);

    m_pageOptions = new QWidget(this);
    m_pageOptions->setObjectName(QStringLiteral("page_Options"));
    layout->addWidget(m_pageOptions);
    auto *grid = new QGridLayout(m_pageOptions);
    m_profilesBox = new QComboBox(m_pageOptions);
    m_profilesBox->setObjectName(QStringLiteral("cB_Profiles"));
    m_audioBox = new QComboBox(m_pageOptions);
    m_audioBox->setObjectName(QStringLiteral("cB_Audio"));
    // The range is only a start: updateProfileUi raises the minimum for the chosen profile, and
    // applyDefaultFps replaces the 15 with the saved rate.
    m_fpsSpin = spinBox(m_pageOptions, QStringLiteral("sB_FPS"), 1, 30);
    m_fpsSpin->setValue(15);
    m_fpsBox = new QComboBox(m_pageOptions);
    m_fpsBox->setObjectName(QStringLiteral("cB_FPS"));
    m_defaultFps = new QToolButton(m_pageOptions);
    m_defaultFps->setObjectName(QStringLiteral("tB_SetDefaultFPS"));
    m_defaultFps->setText(tr("Default"));
    m_defaultFps->setCursor(Qt::PointingHandCursor);
    m_inTop = spinBox(m_pageOptions, QStringLiteral("sB_inTop"), 0, 12000);
    m_inLeft = spinBox(m_pageOptions, QStringLiteral("sB_inLeft"), 0, 12000);
    // The sizes start at 2 and not at 0 because resolutionValueChanged divides by the source width
    // and height.
    m_inWidth = spinBox(m_pageOptions, QStringLiteral("sB_inWidth"), 2, 4096);
    m_inHeight = spinBox(m_pageOptions, QStringLiteral("sB_inHeight"), 2, 2160);
    m_outWidth = spinBox(m_pageOptions, QStringLiteral("sB_outWidth"), 2, 4096);
    m_outHeight = spinBox(m_pageOptions, QStringLiteral("sB_outHeight"), 2, 2160);
    m_bInputRect = new CustomWidget(m_pageOptions);
    m_bInputRect->setObjectName(QStringLiteral("bInputRect"));
    m_bInputRect->setIconPaths(kIcons + QStringLiteral("ScreenSelection.png"));
    m_bInputRect->setFixedWidgetSize(55, 55);

    auto label = [this](const QString &text) { return new QLabel(text, m_pageOptions); };
    grid->addWidget(label(tr("Profile:")), 0, 0);
    grid->addWidget(m_profilesBox, 0, 1, 1, 3);
    grid->addWidget(label(tr("Audio: ")), 1, 0);
    grid->addWidget(m_audioBox, 1, 1, 1, 3);
    grid->addWidget(label(tr("FPS:")), 2, 0);
    grid->addWidget(m_fpsSpin, 2, 1);
    // Only one of the two shows, as the profile asks.
    grid->addWidget(m_fpsBox, 2, 1);
    grid->addWidget(m_defaultFps, 2, 2, 1, 2, Qt::AlignLeft);
    grid->addWidget(label(tr("Source rectangle")), 3, 0, 1, 3);
    grid->addWidget(m_bInputRect, 3, 3, Qt::AlignRight);
    grid->addWidget(label(tr("Top")), 4, 0);
    grid->addWidget(m_inTop, 4, 1);
    grid->addWidget(label(tr("Left")), 4, 2);
    grid->addWidget(m_inLeft, 4, 3);
    grid->addWidget(label(tr("Width")), 5, 0);
    grid->addWidget(m_inWidth, 5, 1);
    grid->addWidget(label(tr("Height")), 5, 2);
    grid->addWidget(m_inHeight, 5, 3);
    grid->addWidget(label(tr("Output resolution")), 6, 0, 1, 3);
    grid->addWidget(label(tr("Width")), 7, 0);
    grid->addWidget(m_outWidth, 7, 1);
    grid->addWidget(label(tr("Height")), 7, 2);
    grid->addWidget(m_outHeight, 7, 3);
    // Starts folded, in agreement with the options button, which is not checked yet.
    m_pageOptions->hide();
    setStyleSheet(QStringLiteral("QToolButton {border: none;} QToolButton:hover {background: transparent;}"));
}

// Called by init and again at each scale request from Settings. It leaves the options panel
// folded, whatever its state was before.
void ScreenCamera::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // The call from init has no sender and passes on the full scale, as the widgets still have
    // their built sizes. A call through the signal from Settings passes on scaleRatio instead. The
    // sizes set below start from fixed numbers and so use the full scale both times.
    const double f = sender() == settings ? settings->scaleRatio() : s;
    scaleWidgetTree(m_bMinimize, f);
    scaleWidgetTree(m_mainWidget, f);
    scaleWidgetTree(m_pageOptions, f);
    // At a scale of 1.5 the window is 555 wide.
    setFixedWidth(int(370 * s));
    // The clock label lies outside this panel and gets its own font below.
    for (QWidget *child : m_pageOptions->findChildren<QWidget *>()) {
        if (qobject_cast<QLabel *>(child) || qobject_cast<QComboBox *>(child)) {
            QFont font = child->font();
            font.setPixelSize(int(19 * s));
            child->setFont(font);
        }
    }
    for (QSpinBox *box : {m_fpsSpin, m_inHeight, m_inLeft, m_inTop, m_inWidth, m_outHeight, m_outWidth}) {
        box->setStyleSheet(QStringLiteral("font: %1pt;").arg(int(15 * s)));
        // Room for four digits.
        box->setMinimumWidth(int(80 * s));
    }
    // At scale 1 the border is 2, the radius 10 and the padding 3. The padding grows with the
    // square of the scale: at 2 it is 12, beside a border of 4 and a radius of 20. No font is
    // named here, since a font in the sheet would win over the setFont call that follows.
    m_elapsedLabel->setStyleSheet(
        QStringLiteral("QLabel#l_ElapsedTime {background-color: white;border-style: outset;border-width: "
                       "%1px;border-radius: %2px;border-color: beige;color: black;padding: %3px;}")
            .arg(number(2 * s), number(10 * s), number(0.5 * s * 6 * s)));
    // Starts from the label's present font, so only the pixel size changes.
    QFont clockFont = m_elapsedLabel->font();
    clockFont.setPixelSize(int(26 * s));
    m_elapsedLabel->setFont(clockFont);
    m_elapsedLabel->setMinimumWidth(int(120 * s));
    m_bOptions->setChecked(false);
    // Called directly as well, so the window is fitted to its new sizes even when the button was
    // not checked and has no change to report.
    toggleOptions(false);
    // The fixed width set above is that of the open window, so a minimized one has to be narrowed
    // again.
    if (m_bMinimize->isChecked())
        toggleMinimize(true);
}

// The panel folds out below the bar; the window stays inside the screen's free area.
void ScreenCamera::toggleOptions(bool state)
{
    m_pageOptions->setVisible(state);
    const int w = width();
    if (state) {
        // The panel takes its own size first, because the window's adjustSize below builds on it.
        m_pageOptions->adjustSize();
        m_pageOptions->resize(w - 5, m_pageOptions->height());
    }
    adjustSize();
    // adjustSize may change the width too; only the new height is wanted, so the old width is put
    // back.
    resize(w, height());
    const QRect area = Settings::instance()->currentScreenAvailableGeometry();
    // Nothing moves when the screen reports no free area or the window already fits in it.
    if (area.isEmpty() || area.contains(geometry()))
        return;
    QPoint at = pos();
    // With a right edge of 1919 and a width of 370 the window goes to x = 1919 - 370 - 90 = 1459,
    // which leaves a gap of 90.
    if (geometry().right() > area.right())
        at.setX(area.right() - width() - 90);
    // Tests the corrected position, not the window's present one. Coming after the right edge, it
    // has the last word: a window too wide for the area keeps its left side in view. Top and
    // bottom follow the same order.
    if (at.x() < area.left())
        at.setX(area.left() + 90);
    if (geometry().bottom() > area.bottom())
        at.setY(area.bottom() - height() - 90);
    if (at.y() < area.top())
        at.setY(area.top() + 90);
    move(at);
}

void ScreenCamera::toggleMinimize(bool minimize)
{
    // updateScale calls this method directly, and the sender is then not the minimize button; the
    // factor stays 1 and the margins are not added.
    const bool fromButton = sender() == m_bMinimize;
    const double a = fromButton ? Settings::instance()->uiScale() : 1.0;
    m_bOptions->setChecked(false);
    // The panel is folded before the width changes in either direction, so a minimized window has
    // no options left hanging below it.
    toggleOptions(false);
    if (minimize) {
        m_mainWidget->hide();
        int w = int(m_bMinimize->width() * a);
        // Room for the layout's margins on both sides: a button 32 wide at scale 1 with margins of
        // 6 makes a window of 44.
        if (fromButton)
            w += 2 * layout()->contentsMargins().left();
        setFixedWidth(w);
    } else {
        m_mainWidget->show();
        setFixedWidth(int(370 * a));
    }
    // The width is fixed by now, so this fits the height to the widgets that are still shown.
    adjustSize();
}
