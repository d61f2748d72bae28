// The document camera window's controls and how they follow the UI scale.
#include "app/settings/settings.h"
#include "media/capture/camera/physicalshowclassic.h"
#include "widgets/customcheckbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QSizeGrip>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Ends in a slash because the file names are appended directly.
const QString kIcons = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Visualiser/");

// The first item added becomes the current one; an empty list leaves the box at index -1.
QComboBox *comboBox(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QSpinBox *bitRateBox(QWidget *parent, const QString &name, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range comes before the value: a spin box starts with a maximum of 99, which would cut
    // 800 down to 99.
    box->setRange(0, 999999999);
    box->setValue(value);
    return box;
}
} // namespace

// The button starts as a child of the window and is placed by the caller. The 28-pixel icon is the
// base that setScale multiplies, and the 32-pixel minimum is the floor it keeps.
QToolButton *PhysicalShowClassic::toolButton(const QString &name, const QString &tip, const QString &icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(QIcon(kIcons + icon));
    button->setText(QStringLiteral("..."));
    button->setAutoRaise(true);
    button->setMinimumSize(32, 32);
    button->setIconSize(QSize(28, 28));
    return button;
}

// Creates the controls and their starting values but connects nothing. The constructor calls it
// before the player exists, so no control may reach a slot that uses the player from here.
void PhysicalShowClassic::buildForm()
{
    setObjectName(QStringLiteral("PhysicalShowClassic"));
    resize(590, 450);
    auto *layout = new QVBoxLayout(this);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_stack, 1);

    auto *preview = new QWidget(m_stack);
    preview->setObjectName(QStringLiteral("page_CamPreview"));
    auto *previewLayout = new QVBoxLayout(preview);
    auto *devices = new QHBoxLayout;
    previewLayout->addLayout(devices);
    // Has to stay equal to kNoCamera in the window's code, which recognises the empty list by this
    // text.
    m_camera = comboBox(preview, QStringLiteral("cB_Camera"), {QStringLiteral("No camera detected!")});
    // Each entry must be a width and a height around one lower-case x, because resolutionChanged
    // splits the text there.
    m_resolution = comboBox(preview, QStringLiteral("cB_Resolution"),
                            {"320x240", "640x360", "640x480", "800x600", "1024x768", "1280x768", "1600x900",
                             "1600x1200", "1920x1080"});
    m_audio = comboBox(preview, QStringLiteral("cB_AudioInput"), {QStringLiteral("No Audio")});
    devices->addWidget(new QLabel(tr("Camera:"), preview));
    devices->addWidget(m_camera, 1);
    devices->addWidget(new QLabel(tr("Resolution:"), preview));
    devices->addWidget(m_resolution);
    devices->addWidget(new QLabel(tr("Audio:"), preview));
    devices->addWidget(m_audio, 1);
    m_view = new QGraphicsView(preview);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setFrameShape(QFrame::NoFrame);
    // Mouse events are not passed on to the items in the scene; the view only displays the
    // picture.
    m_view->setInteractive(false);
    m_view->setBackgroundRole(QPalette::Window);
    // A picture smaller than the view sits in the top-left corner, the same corner fitToRect
    // scales towards.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    previewLayout->addWidget(m_view, 1);
    // The preview must be added first: recordOptionsToggle and startRecording address the pages by
    // number, 0 for the preview and 1 for the settings.
    m_stack->addWidget(preview);

    auto *settings = new QWidget(m_stack);
    settings->setObjectName(QStringLiteral("page_RecordSettings"));
    auto *form = new QFormLayout(settings);
    // Stays empty here; the constructor adds the profile names.
    m_profilesBox = comboBox(settings, QStringLiteral("cB_Profiles"), {});
    // The spelling and case here must match the container names in the profiles, or choosing a
    // profile leaves this box blank. The same goes for the two codec lists.
    m_containers = comboBox(settings, QStringLiteral("cB_Containers"),
                            {"WMV", "MP4", "OGG", "MPEGV", "MPEG1", "PS", "OGV"});
    m_videoCodec = comboBox(settings, QStringLiteral("cB_VideoCodec"), {"h264", "THEO"});
    m_videoBitRate = bitRateBox(settings, QStringLiteral("sB_VideoBitRate"), 800);
    m_audioCodec = comboBox(settings, QStringLiteral("cB_AudioCodec"), {"VORB", "MPGA"});
    m_audioBitRate = bitRateBox(settings, QStringLiteral("sB_AudioBitRate"), 128);
    m_fps = new QDoubleSpinBox(settings);
    m_fps->setObjectName(QStringLiteral("dSB_Fps"));
    m_fps->setMaximum(60);
    // Only a starting value: updateProfileUi sets the minimum by codec and can push it up.
    m_fps->setValue(15);
    m_autoAdd = new QCheckBox(tr("Auto add recorded video to document"), settings);
    m_autoAdd->setObjectName(QStringLiteral("cB_AutoAddVideo"));
    form->addRow(tr("Profiles:"), m_profilesBox);
    form->addRow(tr("Container"), m_containers);
    form->addRow(tr("Video codec"), m_videoCodec);
    form->addRow(tr("Bit rate (Kb):"), m_videoBitRate);
    form->addRow(tr("Audio codec"), m_audioCodec);
    form->addRow(tr("Bit rate (Kb):"), m_audioBitRate);
    form->addRow(tr("FPS:"), m_fps);
    form->addRow(m_autoAdd);
    m_stack->addWidget(settings);
    m_stack->setCurrentIndex(0);
    // Holds only until the constructor applies the first profile, which selects MP4.
    m_containers->setCurrentIndex(0);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    m_fitInView = new CustomCheckBox(this);
    m_fitInView->setObjectName(QStringLiteral("cB_FitInView"));
    m_fitInView->setText(tr("Fit video"));
    // Only the width of 115 lasts; setScale at the end replaces the height.
    m_fitInView->setFixedSize(115, 28);
    m_mute = toolButton(QStringLiteral("tB_Mute"), tr("Mute audio output"), QStringLiteral("volumeMute.png"));
    m_mute->setCheckable(true);
    // Starts muted, in step with the volume of 0 the constructor gives the player.
    m_mute->setChecked(true);
    m_refresh =
        toolButton(QStringLiteral("tB_Refresh"), tr("Refresh devices"), QStringLiteral("rotate_right.png"));
    m_capture = toolButton(QStringLiteral("tB_CaptureScreen"), tr("Take screen shot"),
                           QStringLiteral("take_schoot.png"));
    m_elapsedLabel = new QLabel(QStringLiteral("00:00:00"), this);
    m_elapsedLabel->setObjectName(QStringLiteral("l_ElapsedTime"));
    m_elapsedLabel->setMinimumWidth(120);
    m_elapsedLabel->setAlignment(Qt::AlignCenter);
    // The selector names the label's object name, so renaming the label would drop this style.
    m_elapsedLabel->setStyleSheet(
        QStringLiteral("QLabel#l_ElapsedTime {background-color: black;border-style: "
                       "outset;border-width: 2px;border-radius: 10px;border-color: "
                       "beige;font: bold 14px;color: white;padding: 6px;}"));
    m_record = toolButton(QStringLiteral("tB_RecordVideo"), tr("Record video"), QString());
    QIcon recordIcon;
    // The button's checked state picks between the two pictures, so the icon follows the recording
    // without further code.
    recordIcon.addFile(kIcons + QStringLiteral("record_off.png"), QSize(), QIcon::Normal, QIcon::Off);
    recordIcon.addFile(kIcons + QStringLiteral("record_on.png"), QSize(), QIcon::Normal, QIcon::On);
    m_record->setIcon(recordIcon);
    m_record->setText(QString());
    m_record->setCheckable(true);
    m_options = toolButton(QStringLiteral("tB_Options"), QString(), QStringLiteral("options.png"));
    m_options->setCheckable(true);
    m_close = toolButton(QStringLiteral("tB_Close"), QString(), QStringLiteral("close.png"));
    buttons->addWidget(m_fitInView);
    buttons->addWidget(m_mute);
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_capture);
    buttons->addStretch(1);
    buttons->addWidget(m_elapsedLabel);
    buttons->addWidget(m_record);
    buttons->addStretch(1);
    buttons->addWidget(m_options);
    buttons->addWidget(m_close);
    // Dragging the grip resizes the window, and resizeEvent then fits the picture again.
    buttons->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    // Comes last because it reaches for nearly every control made above.
    setScale();
}

// Applies the UI scale to icons, fonts and the fit box. It runs once from buildForm and then on
// each scale request from the settings.
void PhysicalShowClassic::setScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // Icons and fonts are multiplied in place, so the factor depends on the caller. From buildForm
    // there is no sender and the full scale applies: at 1.5 an icon goes from 28 to 42. On a
    // signal from the settings the ratio applies to what is already there: a ratio of 2 then gives
    // 84.
    const double step = sender() == settings ? settings->scaleRatio() : s;
    for (QToolButton *button : {m_capture, m_options, m_record, m_close, m_mute, m_refresh}) {
        const QSize icon(int(button->iconSize().width() * step), int(button->iconSize().height() * step));
        button->setIconSize(icon);
        // The button grows with its icon but never falls below 32: an icon of 21 still gets a
        // 32x32 button.
        button->setMinimumSize(icon.expandedTo(QSize(32, 32)));
    }
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_audioCodec, m_audio, m_camera, m_containers, m_profilesBox, m_videoCodec, m_resolution,
             m_autoAdd, m_videoBitRate, m_audioBitRate, m_fps}) {
        QFont font = widget->font();
        // A font sized in pixels reports a point size of -1 and is left alone.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * step);
        widget->setFont(font);
    }
    // Worked out from the fixed base of 24 each time, so it takes the full scale and not the
    // ratio: 36 at a scale of 1.5.
    m_fitInView->setFixedHeight(int(24 * s));
    adjustSize();
}
