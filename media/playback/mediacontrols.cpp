/*
 * Builds the control bar and keeps it in step with one media object at a time. Clicks and slider
 * moves reach private slots; play, stop, mute, volume and seek then go out as the bar's own
 * signals, which connectMedia ties to the current object, while speed and snapshot call the object
 * directly. setMedia swaps the object: it drops the old connections, loads the widgets from the
 * new object and connects last. A timer moves the seek bar while an object is attached and rests
 * during a drag. The actions that change playback finish in updateMedia, which hands the object to
 * the controller.
 */
#include "media/playback/mediacontrols.h"

#include "board/viewcontrollerbase.h"
#include "document/toolselection.h"
#include "media/playback/bmultimedia.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QSpacerItem>
#include <QTime>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Images = QStringLiteral(":/mediaPlayer/icons/MediaPlayer/");

// One playback rate with its two picture names, which are relative to Images.
struct SpeedStep
{
    double rate;
    const char *normal;
    const char *hover;
};

// The order is the order in which clicks on the speed button step through the rates. Index 2 has
// to stay the normal rate, because the constructor, setMedia and onSpeedMultiplier fall back to 2
// by number.
const SpeedStep Steps[] = {{0.25, "1_4x.png", "1_4x_Active.png"},
                           {0.5, "1_2x.png", "1_2x_Active.png"},
                           {1.0, "1x.png", "1x_Active.png"},
                           {2.0, "2x.png", "2x_Active.png"},
                           {4.0, "4x.png", "4x_Active.png"}};
constexpr int StepCount = int(sizeof(Steps) / sizeof(Steps[0]));

// The lambda is called on the spot while statics are initialised, so the bar registers itself
// without any call from elsewhere; the constant merely gives that call a place.
const SelectionMediaBar::Maker mediacontrolsRegistration = [] {
    SelectionMediaBar::Maker maker = [](QWidget *view,
                                        ViewControllerBase *controller) -> SelectionMediaBar * {
        auto *bar = new MediaControls(view, controller);
        // An explicit hide keeps Qt from showing the bar together with its parent.
        bar->hide();
        return bar;
    };
    SelectionMediaBar::registerMaker(maker);
    return maker;
}();

// The name is more than a label: setButtonImages and applyLook build their style sheet selectors
// from it, so it must be set before either runs.
QToolButton *toolButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    return button;
}

} // namespace

// An index outside the table gives the normal rate: 3 yields 2.0, while -1 and 5 yield 1.0.
double MediaControls::speedStep(int index)
{
    return index >= 0 && index < StepCount ? Steps[index].rate : 1.0;
}

// buildForm has to run first, since applyLook and the connections use the widgets it creates, and
// the speed index must be set before applyLook picks the speed picture.
MediaControls::MediaControls(QWidget *parent, ViewControllerBase *controller)
    : CustomWidget(parent), m_controller(controller)
{
    buildForm();
    m_speedIndex = 2;
    m_refreshInterval = 1000;
    applyLook();
    connect(m_playToggle, &QToolButton::clicked, this, &MediaControls::playToggle);
    connect(m_stop, &QToolButton::clicked, this, &MediaControls::mediaStopClicked);
    connect(m_mute, &QToolButton::clicked, this, &MediaControls::muteToggleClicked);
    connect(m_seekBar, &QSlider::sliderPressed, this, &MediaControls::seekPressed);
    connect(m_seekBar, &QSlider::sliderReleased, this, &MediaControls::seekReleased);
    connect(m_volume, &QSlider::valueChanged, this, &MediaControls::volumeChanged);
    connect(m_takeShot, &QToolButton::clicked, this, &MediaControls::addShot);
    connect(m_speed, &QToolButton::clicked, this, &MediaControls::onSpeedMultiplier);
    // seekReleased and volumeChanged reach updateMedia through this signal, while the button slots
    // call it directly.
    connect(this, &MediaControls::requestMediaUpdate, this, &MediaControls::updateMedia);
    // Signal and slot are matched by their text at run time, so renaming either one still compiles
    // and then merely prints a warning. The spelling here must equal the controller's.
    if (controller)
        connect(this, SIGNAL(screens(QList<QImage>)), controller, SLOT(inserScreeens(QList<QImage>)));
    // The filter sees a mouse press before the slider does, which lets eventFilter move the handle
    // under the mouse first.
    m_seekBar->installEventFilter(this);
    m_seekTimerWasActive = false;
}

MediaControls::~MediaControls()
{
    m_refresh.stop();
}

void MediaControls::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MediaControls"));
    resize(223, 56);
    setWindowTitle(QStringLiteral("Form"));
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(3, 3, 3, 3);
    auto *timeLine = new QHBoxLayout;
    timeLine->setObjectName(QStringLiteral("hLayout_TimeLine"));
    timeLine->setSpacing(12);
    m_seekBar = new QSlider(Qt::Horizontal, this);
    m_seekBar->setObjectName(QStringLiteral("hS_SeekBar"));
    m_duration = new QLabel(QStringLiteral("0:0.0"), this);
    m_duration->setObjectName(QStringLiteral("label_Duration"));
    timeLine->addWidget(m_seekBar);
    timeLine->addWidget(m_duration);
    m_layout->addLayout(timeLine);
    m_layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *controls = new QHBoxLayout;
    controls->setObjectName(QStringLiteral("hLayout_Controlls"));
    controls->setSpacing(12);
    m_playToggle = toolButton(QStringLiteral("tB_PlayToggle"), this);
    m_playToggle->setCheckable(true);
    // Checked stands for playing and shows the pause picture; setMedia replaces this starting
    // state with the object's own.
    m_playToggle->setChecked(true);
    m_stop = toolButton(QStringLiteral("tB_Stop"), this);
    m_takeShot = toolButton(QStringLiteral("tB_TakeShot"), this);
    m_speed = toolButton(QStringLiteral("tB_SpeedMultiplier"), this);
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("hS_Volume"));
    m_mute = toolButton(QStringLiteral("tB_Mute"), this);
    m_mute->setCheckable(true);
    m_mute->setChecked(true);
    for (QWidget *widget : {static_cast<QWidget *>(m_playToggle), static_cast<QWidget *>(m_stop),
                            static_cast<QWidget *>(m_takeShot), static_cast<QWidget *>(m_speed),
                            static_cast<QWidget *>(m_volume), static_cast<QWidget *>(m_mute)})
        controls->addWidget(widget);
    m_layout->addLayout(controls);
    // The board keeps the keyboard focus: its selection, which shows this bar, lets its objects go
    // when the board loses the focus, and a press on a slider would take it.
    setFocusPolicy(Qt::NoFocus);
    // This loop reaches just the children that exist by now, so a control added to the form has to
    // be created above it.
    for (QWidget *control : findChildren<QWidget *>())
        control->setFocusPolicy(Qt::NoFocus);
}

// Replaces the button's whole style sheet, so repeated calls from updateSpeedIcon do not pile up
// rules. A missing button or an empty picture name leaves the old look in place.
void MediaControls::setButtonImages(QToolButton *button, const QString &normal, const QString &hover)
{
    if (!button || normal.isEmpty() || hover.isEmpty())
        return;
    button->setStyleSheet(QStringLiteral("QToolButton#") + button->objectName() +
                          QStringLiteral("{ border-image: url(%1)}").arg(normal) +
                          QStringLiteral("QToolButton#%1:hover").arg(button->objectName()) +
                          QStringLiteral("{ border-image: url(%1)}").arg(hover));
}

void MediaControls::applyLook()
{
    setButtonImages(m_playToggle, Images + "play.png", Images + "playActive.png");
    setButtonImages(m_stop, Images + "stop.png", Images + "stopActive.png");
    setButtonImages(m_takeShot, Images + "takeShot.png", Images + "takeShotActive.png");
    setButtonImages(m_mute, Images + "volumeNormal.png", Images + "volumeNormalActive.png");
    // Appends to the sheet, so it must follow setButtonImages, which would wipe these rules. A
    // checked button under the mouse matches both :hover and :checked, where the later rule wins;
    // the more specific :checked:hover is what brings its hover picture back.
    const auto checked = [](QToolButton *button, const QString &picture, const QString &hover) {
        button->setStyleSheet(button->styleSheet() +
                              QStringLiteral("QToolButton#%1:checked").arg(button->objectName()) +
                              QStringLiteral("{ border-image: url(%1)}").arg(Images + picture) +
                              QStringLiteral("QToolButton#%1:checked:hover").arg(button->objectName()) +
                              QStringLiteral("{ border-image: url(%1)}").arg(Images + hover));
    };
    checked(m_playToggle, QStringLiteral("pause.png"), QStringLiteral("pauseActive.png"));
    checked(m_mute, QStringLiteral("volumeMute.png"), QStringLiteral("volumeMuteActive.png"));
    updateSpeedIcon();
    QPalette palette = m_duration->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, Qt::white);
        palette.setColor(group, QPalette::WindowText, Qt::white);
    }
    m_duration->setPalette(palette);
    setBackgroundColor(QColor(24, 25, 29));
    // a style sheet on the bar overrides the label's palette: the white goes in the sheet too
    setStyleSheet(QStringLiteral(
        "QLabel#label_Duration { color: white; }"
        "QSlider::groove:horizontal { border: 1px solid #999999; height: 8px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #B1B1B1, stop:1 #c4c4c4); margin: 2px "
        "0; }"
        "QSlider::handle:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #b4b4b4,"
        " stop:1 #8f8f8f); border: 1px solid #5c5c5c; width: 18px; margin: -2px 0; border-radius: 3px; }"));
    setRoundMask(10);
}

void MediaControls::updateSpeedIcon()
{
    // The bound keeps the table access valid whatever the index holds.
    const SpeedStep &step = Steps[qBound(0, m_speedIndex, StepCount - 1)];
    setButtonImages(m_speed, Images + step.normal, Images + step.hover);
}

// Places the bar five pixels below the point and cuts fractions off: (10.7, 20.6) becomes (10,
// 25).
void MediaControls::moveToPoint(const QPointF &point)
{
    move(int(point.x()), int(point.y() + 5));
}

// An object that is not a BMultimedia casts to null and so detaches the bar. Attaching the current
// object again changes nothing, which keeps its connections and timer running.
void MediaControls::attach(BObject *object)
{
    auto *media = dynamic_cast<BMultimedia *>(object);
    if (media != m_media || !media)
        setMedia(media);
}

// Old connections are dropped first in either case, so connecting twice cannot make one click act
// twice. The stored handles limit the disconnect to what was made here, leaving the constructor's
// connections alone, and a handle whose object is already deleted is harmless.
void MediaControls::connectMedia(bool on)
{
    for (const QMetaObject::Connection &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (!on || !m_media)
        return;
    BMultimedia *media = m_media;
    m_connections << connect(this, &MediaControls::mediaPlayToggle, media, &BMultimedia::pauseToggle)
                  << connect(this, &MediaControls::mediaStop, media, &BMultimedia::stop)
                  << connect(this, &MediaControls::muteToggle, media, &BMultimedia::muteToggle)
                  << connect(this, &MediaControls::seekTo, media, &BMultimedia::seekTo)
                  << connect(this, &MediaControls::volumeTo, media, &BMultimedia::setVolume)
                  << connect(media, &BMultimedia::isPlayState, m_playToggle, &QToolButton::setChecked)
                  << connect(media, &BMultimedia::durationChanged, this, &MediaControls::updateMediaDuration);
}

// Null detaches: the timer and connections end, and the widgets keep their last values. For a real
// object the connections come after the widgets are filled, so loading its state does not act back
// on it.
void MediaControls::setMedia(BMultimedia *media)
{
    // m_media turns null by itself when the object is deleted, but the timer and the stored
    // handles remain; the second test catches that case.
    if (m_media || !m_connections.isEmpty()) {
        m_refresh.stop();
        connectMedia(false);
    }
    m_media = media;
    if (!media)
        return;
    m_takeShot->setVisible(media->objectType() != ToolSelection::T_AUDIO_VLC);
    m_playToggle->setChecked(media->isPlaying());
    updateMediaDuration();
    m_mute->setChecked(media->isMuted());
    {
        // showing the object's volume is no change of it
        const QSignalBlocker quiet(m_volume);
        // Setting the range can also move the value and emit valueChanged, so it has to sit under
        // the blocker as well.
        m_volume->setRange(0, 100);
        m_volume->setValue(media->volume());
    }
    const float rate = media->playbackRate();
    // Normal speed is the fallback for a rate that is not in the table. It affects the picture and
    // the next click, which then goes to 2x; the object's own rate is left as it is.
    m_speedIndex = 2;
    bool known = false;
    for (int i = 0; i < StepCount; ++i) {
        if (qFuzzyCompare(float(Steps[i].rate), rate)) {
            m_speedIndex = i;
            known = true;
        }
    }
    if (!known)
        qDebug() << "Warning, unable to determine playback rate.";
    updateSpeedIcon();
    connectMedia(true);
    m_refresh.start(m_refreshInterval, this);
    qDebug() << "Media player signals connected" << media->objectId();
}

// Runs on attaching and again on durationChanged. The range is set before the value because a
// slider clamps to its range: with the old maximum still at 99, a position of 120 seconds would
// end up at 99.
void MediaControls::updateMediaDuration()
{
    if (!m_media) {
        qDebug() << "Media Controlls Error: null multimedia object.";
        return;
    }
    const int seconds = m_media->durationSeconds();
    m_seekBar->setRange(0, seconds);
    m_seekBar->setValue(m_media->currentTimeSeconds());
    m_duration->setText(durationText(seconds));
}

// The hour decides the format: 75 seconds give "01:15" and 3700 give "01:01:40".
QString MediaControls::durationText(int seconds)
{
    const QTime time = QTime(0, 0).addSecs(seconds);
    return time.toString(seconds >= 3600 ? QStringLiteral("hh:mm:ss") : QStringLiteral("mm:ss"));
}

// Moving the slider from here does not seek, because seeking hangs on its press and release
// signals rather than on its value. Timers other than the refresh go to the base class.
void MediaControls::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_refresh.timerId()) {
        CustomWidget::timerEvent(event);
        return;
    }
    if (m_media)
        m_seekBar->setValue(m_media->currentTimeSeconds());
}

// Makes a click on the groove jump to that spot instead of moving by a page step. It sets just the
// value; the seek itself is sent by seekReleased once the slider has handled the press and
// release. Accepting the event does not hold it back from the slider, as that depends on the
// returned result.
bool MediaControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_seekBar && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton) {
            const int span = m_seekBar->maximum() - m_seekBar->minimum();
            // Multiplying before dividing keeps the precision of integer arithmetic: a span of
            // 100, a width of 200 and a press at 50 give 25. A vertical slider counts from the
            // bottom, since y grows downwards, and qMax avoids division by zero.
            int value = m_seekBar->orientation() == Qt::Horizontal
                            ? m_seekBar->minimum() + span * press->x() / qMax(1, m_seekBar->width())
                            : m_seekBar->minimum() +
                                  span * (m_seekBar->height() - press->y()) / qMax(1, m_seekBar->height());
            // With a range that starts at 0 this mirrors the value, so 25 of 100 becomes 75.
            if (m_seekBar->invertedAppearance())
                value = m_seekBar->maximum() - value;
            m_seekBar->setValue(value);
            event->accept();
        }
    }
    return CustomWidget::eventFilter(watched, event);
}

// Stops the refresh so that it cannot pull the handle away during a drag, and remembers that it
// was running for seekReleased.
void MediaControls::seekPressed()
{
    if (m_refresh.isActive()) {
        m_seekTimerWasActive = true;
        m_refresh.stop();
    }
}

// The object receives the position as a fraction of the length: 30 of 120 seconds is sent as 0.25.
void MediaControls::seekReleased()
{
    // A clip of no known length has no position to go to.
    if (m_seekBar->maximum() > 0)
        emit seekTo(float(m_seekBar->value()) / float(m_seekBar->maximum()));
    // The timer is restarted just when the press had stopped it, so a bar without an object stays
    // idle.
    if (m_seekTimerWasActive) {
        m_refresh.start(m_refreshInterval, this);
        m_seekTimerWasActive = false;
    }
    emit requestMediaUpdate();
}

// The button's checked state is ignored: the object does the toggling, and its isPlayState signal
// sets the button. The emit comes first so that the update request follows the change.
void MediaControls::playToggle(bool)
{
    emit mediaPlayToggle();
    updateMedia();
}

void MediaControls::mediaStopClicked()
{
    emit mediaStop();
    updateMedia();
}

void MediaControls::muteToggleClicked()
{
    emit muteToggle();
    updateMedia();
}

// Fires for every step of a drag, not just at its end, so one drag can send many volume changes
// and update requests.
void MediaControls::volumeChanged(int value)
{
    emit volumeTo(value);
    emit requestMediaUpdate();
}

void MediaControls::onSpeedMultiplier()
{
    if (!m_media) {
        m_speedIndex = 2;
        updateSpeedIcon();
        qDebug() << "Info, unable to change speed, no media set.";
        return;
    }
    // The remainder wraps from the fastest rate to the slowest: from 1x, clicks give 2x, 4x,
    // 0.25x, 0.5x and then 1x again.
    m_speedIndex = (m_speedIndex + 1) % StepCount;
    updateSpeedIcon();
    m_media->setRate(Steps[m_speedIndex].rate);
    updateMedia();
}

void MediaControls::addShot()
{
    if (!m_media) {
        qDebug() << "NUll media!";
        return;
    }
    const QImage picture = m_media->toImage();
    if (picture.isNull()) {
        qDebug() << "Image is null!";
        return;
    }
    // copy() detaches the pixels, so the receiver's picture shares no memory with the one toImage
    // returned.
    emit screens({picture.copy()});
}

// The controller is held as a guarded QObject pointer and cast on use, so a controller that has
// been deleted or was never given leaves just the log line.
void MediaControls::updateMedia()
{
    auto *controller = qobject_cast<ViewControllerBase *>(m_controller.data());
    if (m_media && controller)
        controller->requestObjectPropertiesChanged(m_media.data());
    qDebug() << "Send update to peers";
}
