// The ScreenShare page: the options of the screen-sharing stream.
#include "settingsui/applicationsettingswidget.h"

#include "settingsui/settingsbutton.h"
#include "widgets/customcombobox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// These defaults serve twice: buildScreenSharePage puts them into the new spin boxes, and
// resetScreenShare returns to them. Each must stay inside the range its box is given, since a spin
// box clamps what lies outside it.
constexpr int DefaultFps = 25;
constexpr int DefaultBufferSize = 1024;
constexpr int DefaultVlcCache = 3000;
// The slider's right end: quality 18.
constexpr int BestQualitySlider = 33;
} // namespace

// Gives the screen's own size and three reductions of it. Fractions are cut off, not rounded: a
// 1366x768 screen gives 1366x768, 1138x640, 910x512 and 683x384. loadScreenShare looks the stored
// resolution up by this exact text, so after a change of format or divisors a stored value may
// find no match.
QStringList ApplicationSettingsWidget::resolutionEntries(const QSize &screen)
{
    QStringList entries;
    for (double divisor : {1.0, 1.2, 1.5, 2.0})
        entries.append(
            QStringLiteral("%1x%2").arg(int(screen.width() / divisor)).arg(int(screen.height() / divisor)));
    return entries;
}

// Creates the controls and lays them out, but reads no settings: both combo boxes stay empty and
// the slider stands at its lower end until loadScreenShare runs.
QWidget *ApplicationSettingsWidget::buildScreenSharePage()
{
    auto *page = new CustomWidget(m_pages);
    page->setObjectName(QStringLiteral("pageScreenSharing"));
    page->setThemeObject(QStringLiteral("SettingsPage"));
    auto *column = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setVerticalSpacing(8);
    const QFont font(QStringLiteral("Source Sans Pro"), 12);
    // Adds one row. The label text comes in untranslated, marked by QT_TR_NOOP for the translation
    // tools, so addLabel gets the source string.
    const auto add = [&](const char *label, QWidget *field) {
        QLabel *text = addLabel(page, label);
        text->setFont(font);
        field->setFont(font);
        form->addRow(text, field);
    };
    m_captureType = new CustomComboBox(page);
    m_captureType->setObjectName(QStringLiteral("editScreenCaptureType"));
    m_fps = new QSpinBox(page);
    m_fps->setObjectName(QStringLiteral("editScreenShareFPS"));
    m_fps->setRange(1, 30);
    m_fps->setValue(DefaultFps);
    m_bufferSize = new QSpinBox(page);
    m_bufferSize->setObjectName(QStringLiteral("editScreenShareBufSize"));
    m_bufferSize->setRange(128, 2048);
    m_bufferSize->setValue(DefaultBufferSize);
    m_quality = new QSlider(Qt::Horizontal, page);
    m_quality->setObjectName(QStringLiteral("editScreenShareQuality"));
    // The slider runs against the stored number, which is 51 minus its position: the left end 13
    // is stored as 38, the right end 33 as 18.
    m_quality->setRange(13, BestQualitySlider);
    m_resolution = new CustomComboBox(page);
    m_resolution->setObjectName(QStringLiteral("editScreenShareResolution"));
    m_vlcCache = new QSpinBox(page);
    m_vlcCache->setObjectName(QStringLiteral("editScreenShareVlcCache"));
    m_vlcCache->setRange(0, 10000);
    m_vlcCache->setValue(DefaultVlcCache);
    m_ffmpegOptions = new QPlainTextEdit(page);
    m_ffmpegOptions->setObjectName(QStringLiteral("ffmpegOptions"));
    m_ffmpegOptions->setFixedHeight(80);
    add(QT_TR_NOOP("Screen capture type"), m_captureType);
    add(QT_TR_NOOP("Frames per second"), m_fps);
    add(QT_TR_NOOP("Buffer size (Mb)"), m_bufferSize);
    add(QT_TR_NOOP("Quality"), m_quality);
    add(QT_TR_NOOP("Resolution"), m_resolution);
    add(QT_TR_NOOP("Client cache (ms)"), m_vlcCache);
    add(QT_TR_NOOP("Ffmpeg options"), m_ffmpegOptions);
    column->addLayout(form);

    m_screenShareNote = new QLabel(
        tr("Note: The settings above were limited to optimal ranges. Nevertheless, setting them to extreme "
           "values may result in unpredictable behaviour of the ScreenShare server. Change them only if you "
           "are completely aware of what you're doing."),
        page);
    m_screenShareNote->setObjectName(QStringLiteral("labelScreenShareDescription"));
    m_screenShareNote->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
    m_screenShareNote->setWordWrap(true);
    m_screenShareNote->setAlignment(Qt::AlignCenter);
    m_screenShareNote->setMargin(6);
    column->addWidget(m_screenShareNote);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_resetScreenShare =
        SettingsButton::make(page, QStringLiteral("resetScreenShare"), tr("Reset to defaults"), 150, 30);
    // Makes 150x30 a lower bound and lifts the upper one, so that the button is free to grow.
    // updateScale sets just the minimum and relies on this.
    m_resetScreenShare->setMinimumSize(150, 30);
    m_resetScreenShare->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_resetScreenShare->setBackgroundColors(QColor(38, 41, 47), QColor(2, 180, 254));
    m_resetScreenShare->setTextColor(Qt::white);
    row->addWidget(m_resetScreenShare);
    column->addLayout(row);
    column->addStretch(1);
    return page;
}

// Fills the controls from the settings. The combo boxes are cleared first, so a repeated load does
// not double their entries. The spin boxes clamp: a stored rate of 60 shows as 30, and
// applyScreenShare would then store 30.
void ApplicationSettingsWidget::loadScreenShare()
{
    Settings *settings = Settings::instance();
    m_captureType->clear();
    // The position in this list is the stored value, 0 for FFMPEG and 1 for VLC, so the order must
    // not change.
    m_captureType->addItems({QStringLiteral("FFMPEG"), QStringLiteral("VLC")});
    m_captureType->setCurrentIndex(settings->screenShareCaptureType());
    m_fps->setValue(settings->screenShareFPS());
    m_bufferSize->setValue(settings->screenShareBufSize());
    m_vlcCache->setValue(settings->screenShareVlcCache());
    m_quality->setValue(qualitySliderValue(settings->screenShareQuality()));
    m_ffmpegOptions->setPlainText(settings->ffmpegOptions());
    m_resolution->clear();
    const QScreen *screen = settings->currentScreen();
    if (screen)
        m_resolution->addItems(resolutionEntries(screen->size()));
    // A resolution of another screen, or none stored, leaves no entry current.
    m_resolution->setCurrentIndex(m_resolution->findText(settings->screenShareResolution()));
}

// Step 22 of "OK"; the file is written with the rest of the dialog.
void ApplicationSettingsWidget::applyScreenShare()
{
    Settings *settings = Settings::instance();
    settings->setScreenShareFPS(m_fps->value());
    settings->setScreenShareBufSize(m_bufferSize->value());
    // loadScreenShare goes the other way through qualitySliderValue, so the two conversions must
    // change together.
    settings->setScreenShareQuality(51 - m_quality->value());
    settings->setScreenShareVlcCache(m_vlcCache->value());
    settings->setFfmpegOptions(m_ffmpegOptions->toPlainText());
    // With no entry current, a null string is stored instead of a resolution.
    settings->setScreenShareResolution(m_resolution->currentIndex() < 0 ? QString()
                                                                        : m_resolution->currentText());
    settings->setScreenShareCaptureType(m_captureType->currentIndex());
}

// Changes the controls alone; the settings follow when applyScreenShare runs. Capture type,
// resolution and the ffmpeg options keep what they show.
void ApplicationSettingsWidget::resetScreenShare()
{
    m_fps->setValue(DefaultFps);
    m_bufferSize->setValue(DefaultBufferSize);
    m_quality->setValue(BestQualitySlider);
    m_vlcCache->setValue(DefaultVlcCache);
}
