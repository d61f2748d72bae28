#pragma once

#include "media/capture/recorder/recordingprofile.h"
#include "tools/presentation/screenwidget.h"
#include "widgets/customwidget.h"

#include <QRect>
#include <QTime>
#include <QTimer>

#include <functional>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;
class ScreenCameraRecorder;

// The floating screen recorder: a record button with its clock, play for the last recording and
// a fold-out panel with the profile, the sound, the frame rate, the source rectangle (typed or
// dragged out on the screen) and the output size. The recording itself is the recorder's.
class ScreenCamera : public CustomWidget
{
    Q_OBJECT
public:
    // Asks for the output file: parent, title, starting folder, filter; empty for none.
    using FilePrompt = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;

    explicit ScreenCamera(QWidget *parent = nullptr);
    // With a recorder of the caller's (owned from then on), for another ffmpeg.
    ScreenCamera(ScreenCameraRecorder *recorder, QWidget *parent);
    ~ScreenCamera() override;

    void showRecorder();
    void setFilePrompt(const FilePrompt &prompt) { m_prompt = prompt; }
    // The frame rate the next recording gets, as text.
    QString frameRateText() const;
    QRect sourceRect() const { return m_sourceRect; }
    QString lastRecordingPath() const { return m_lastRecordingPath; }
    ScreenCameraRecorder *recorder() const { return m_recorder; }
    // Sets the source rectangle from logical pixels of the virtual desktop (null: the current screen).
    void setSourceRectangle(const QRect &logical);

signals:
    void takeScreenShoot(ScreenWidget::ScreenshotType type);

public slots:
    void toggleRecord(bool state);
    void toggleOptions(bool state);
    void toggleMinimize(bool minimize);
    void updateTimeLabel();
    void updateProfileUi(int index);
    void closeWidget();
    void playFile();
    void selectInputRectangle();
    void setSelectedRectangle(QRect rectangle);
    void resolutionValueChanged();
    void recordStarted();
    void recordStopped();
    void showError(const QString &text);
    void updateScale();
    void setDefaultFps();

private:
    void init();
    void buildForm();
    void applyDefaultFps();
    QString askOutputFile();
    CustomWidget *kitButton(const QString &name, const QString &icon, const QString &checkedIcon = QString());

    ScreenCameraRecorder *m_recorder = nullptr;
    ScreenWidget *m_selector = nullptr;
    QList<RecordingProfile> m_profiles;
    RecordingProfile m_currentProfile;
    QTimer m_clockTimer;
    QTime m_elapsed{0, 0, 0};
    QString m_lastFolder;
    QString m_lastRecordingPath;
    QRect m_sourceRect;
    FilePrompt m_prompt;

    CustomWidget *m_bMinimize = nullptr;
    QWidget *m_mainWidget = nullptr;
    CustomWidget *m_bRecord = nullptr;
    QLabel *m_elapsedLabel = nullptr;
    CustomWidget *m_bPlay = nullptr;
    CustomWidget *m_bOptions = nullptr;
    CustomWidget *m_bClose = nullptr;
    QWidget *m_pageOptions = nullptr;
    QComboBox *m_profilesBox = nullptr;
    QComboBox *m_audioBox = nullptr;
    QSpinBox *m_fpsSpin = nullptr;
    QComboBox *m_fpsBox = nullptr;
    QToolButton *m_defaultFps = nullptr;
    QSpinBox *m_inTop = nullptr;
    QSpinBox *m_inLeft = nullptr;
    QSpinBox *m_inWidth = nullptr;
    QSpinBox *m_inHeight = nullptr;
    QSpinBox *m_outWidth = nullptr;
    QSpinBox *m_outHeight = nullptr;
    CustomWidget *m_bInputRect = nullptr;
};
