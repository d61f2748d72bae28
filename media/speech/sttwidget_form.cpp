// The speech-to-text panel's controls and their look.
#include "media/speech/sttwidget.h"

#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customprogressbar.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The level bar's chunk: a green gradient with a thin black edge.
const char kLevelChunk[] =
    "QProgressBar::chunk { background-color: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #8d7, "
    "stop:0.4999 #6a4, stop:0.5 #5a4, stop:1 #382); border: 1px solid black; }";

} // namespace

// Makes a fixed-size picture widget with the panel as its parent. The name becomes the object
// name, by which the widget can be found with findChild or addressed in a style sheet.
CustomWidget *STTWidget::iconWidget(const char *name, const QString &icon, const QString &checkedIcon,
                                    int width, int height)
{
    auto *widget = new CustomWidget(this);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFixedSize(width, height);
    widget->setIconPaths(icon, checkedIcon);
    return widget;
}

// Builds the panel from the top down: header, device row, level strip, then the buttons with the
// state at their right. The constructor must call this before showState, which writes to the
// status label and icon made here, and before it disables the buttons.
void STTWidget::buildForm()
{
    setObjectName(QStringLiteral("STTWidget"));
    // The rows share what the header leaves of this fixed height: 182 - 45 = 137 pixels, or 121
    // inside the body's 8-pixel margins.
    setFixedSize(343, 182);
    setBackgroundColor(QColor(236, 240, 241));
    setFocusPolicy(Qt::NoFocus);
    setMovable(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setFixedHeight(45);
    m_header->setTitle(tr("Speech To Text"));
    m_header->setMoveTarget(true, this);
    // The header's hide request goes through closeSTTWidget so that a running recording is stopped
    // before the panel disappears.
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &STTWidget::closeSTTWidget);
    column->addWidget(m_header);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 8);
    body->setSpacing(8);
    column->addLayout(body);

    auto *deviceRow = new QHBoxLayout;
    deviceRow->setSpacing(6);
    m_devices = new CustomComboBox(this);
    m_devices->setObjectName(QStringLiteral("cbDevices"));
    m_devices->setFixedHeight(28);
    // The stretch of 1 gives the list all the width the button leaves: 343 less 20 of margins, 6
    // of spacing and 36 of button is 281 pixels.
    deviceRow->addWidget(m_devices, 1);
    m_refresh =
        iconWidget("refreshButton", QStringLiteral(":/icons/icons/STT/refresh.png"), QString(), 36, 28);
    m_refresh->setBackgroundColor(QColor(255, 255, 255, 5));
    m_refresh->setCursor(Qt::PointingHandCursor);
    connect(m_refresh, &CustomWidget::clicked, this, &STTWidget::updateAudioDevices);
    deviceRow->addWidget(m_refresh);
    body->addLayout(deviceRow);

    m_levelStrip = new CustomWidget(this);
    m_levelStrip->setObjectName(QStringLiteral("levelStrip"));
    m_levelStrip->setBackgroundColor(QColor(230, 230, 230));
    auto *strip = new QHBoxLayout(m_levelStrip);
    strip->setContentsMargins(4, 2, 4, 2);
    strip->setSpacing(4);
    // The strip's layout makes the strip the icon's parent, although iconWidget first gave it the
    // panel.
    strip->addWidget(
        iconWidget("microphone", QStringLiteral(":/icons/icons/STT/Microphone.png"), QString(), 15, 25));
    m_level = new CustomProgressBar(m_levelStrip);
    m_level->setObjectName(QStringLiteral("levelBar"));
    m_level->setFixedHeight(13);
    m_level->setRange(0, 100);
    m_level->setValue(0);
    m_level->setTextVisible(false);
    m_level->setStyleSheet(QStringLiteral("QProgressBar { background-color: white; border: none; }\n") +
                           QLatin1String(kLevelChunk));
    strip->addWidget(m_level, 1);
    body->addWidget(m_levelStrip);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_start = iconWidget("startButton", QStringLiteral(":/icons/icons/STT/start.png"),
                         QStringLiteral(":/icons/icons/STT/StartActive.png"), 80, 30);
    // toggleManualDetect reads the checked state to tell start from stop, so the button must be
    // checkable.
    m_start->setCheckable(true);
    m_start->setCursor(Qt::PointingHandCursor);
    m_start->setText(QStringLiteral("Start"));
    m_start->setTextColor(QColor(254, 254, 254));
    // The text takes six tenths of the button's 30-pixel height, which is 18 pixels.
    m_start->setTextPixelSize(int(30 * 0.6));
    connect(m_start, &CustomWidget::clicked, this, &STTWidget::toggleManualDetect);
    buttons->addWidget(m_start);
    m_talk = iconWidget("talkButton", QStringLiteral(":/icons/icons/STT/Talk.png"),
                        QStringLiteral(":/icons/icons/STT/TalkActive.png"), 50, 50);
    m_talk->setCheckable(true);
    m_talk->setCursor(Qt::PointingHandCursor);
    connect(m_talk, &CustomWidget::clicked, this, &STTWidget::toggleAutoDetect);
    buttons->addWidget(m_talk);
    // The expanding spacer takes up the free width, keeping the buttons at the left and the state
    // at the right.
    buttons->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_statusText = new QLabel(this);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    m_statusText->setFont(QFont(QStringLiteral("Source Sans Pro"), 11));
    m_statusText->setAlignment(Qt::AlignCenter);
    buttons->addWidget(m_statusText);
    // The icon starts without a picture; showState sets one right after the form is built.
    m_statusIcon = iconWidget("statusIcon", QString(), QString(), 28, 28);
    buttons->addWidget(m_statusIcon);
    body->addLayout(buttons);
}
