/*
 * Shows a camera through one player that serves both the preview and the recording, so starting
 * either ends the other. A refresh lists the cameras and opens the first; cameraChanged does the
 * opening for the preview, and startRecording reopens the same device with an output chain added.
 * stopRecord ends that and brings the preview back after a short delay. Stills and finished
 * recordings leave through the two signals, so the class needs no knowledge of the board.
 */
#pragma once

#include "media/capture/camera/cameraprofile.h"
#include "widgets/customwidget.h"

#include <QImage>
#include <QPair>
#include <QTime>
#include <QTimer>

#include <functional>

class CameraPlayer;
class CameraPreviewItem;
class CustomCheckBox;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// The document camera ("Visualiser"): the live picture of a camera, still frames of it put on
// the board, and recordings of it, with or without sound, that can join the document.
class PhysicalShowClassic : public CustomWidget
{
    Q_OBJECT
public:
    // Description and device name of each camera.
    using CameraList = QList<QPair<QString, QString>>;
    using CameraLister = std::function<CameraList()>;
    using FilePrompt = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;

    explicit PhysicalShowClassic(QWidget *parent = nullptr);
    ~PhysicalShowClassic() override;

    void showAndRefresh();
    // Takes effect at the next refresh. An empty function would throw std::bad_function_call
    // there; the same holds for the prompt when a recording starts.
    void setCameraLister(const CameraLister &lister) { m_cameraLister = lister; }
    void setFilePrompt(const FilePrompt &prompt) { m_prompt = prompt; }
    // The cameras Qt Multimedia reports.
    static CameraList cameraDevices();

    CameraPlayer *player() const { return m_player; }
    // Keeps the last recording's path after it stops, until the record button is pressed again.
    QString outputPath() const { return m_outputPath; }
    // Becomes true when the player reports playing, not when the button is pressed, and false in
    // stopRecord.
    bool isRecording() const { return m_recordingTimer.isActive(); }

signals:
    void screens(QList<QImage> images);
    void addVideoToDocument(QString path);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void setScale();
    void updateProfileUi(int index);
    void delayStartCamera();
    void refreshCamList();
    void resolutionChanged(const QString &resolution);
    void cameraChanged(int index);
    void muteAudioOutput(bool isMute);
    void grabFrame();
    void insertScreens();
    void closePhysicalShow();
    void recordOptionsToggle(bool show);
    void toggleRecord(bool show);
    void startRecording();
    void stopRecord();
    void addToDocument();
    void switchToPlaybackMode();
    void updateTimeLabel();
    void recordElapsed(const qint64 &elapsedMs);

private:
    void buildForm();
    void fitPicture(const QSize &viewport);
    void endCurrentUse();
    void setDeviceControlsEnabled(bool enabled);
    QString askOutputFile();
    QToolButton *toolButton(const QString &name, const QString &tip, const QString &icon);

    CameraPlayer *m_player = nullptr;
    CameraPreviewItem *m_item = nullptr;
    QGraphicsScene *m_scene = nullptr;
    // A working copy that startRecording overwrites with the values in the boxes.
    CameraProfile m_currentProfile;
    QList<CameraProfile> m_profiles;
    QTimer m_recordingTimer;
    QTime m_elapsed;
    // The capture size as text, as the output chain takes it; it must match the resolution box's
    // first choice.
    QString m_widthText = QStringLiteral("320");
    QString m_heightText = QStringLiteral("240");
    QList<QImage> m_grabbedFrames;
    QString m_lastFolder;
    QString m_outputPath;
    // The player's time at its first report in this recording, or -1 before that report.
    qint64 m_firstElapsed = -1;
    // What the player was last opened with. An empty name means no capture, and stills, muting and
    // resolution changes are then ignored.
    QString m_captureDevice;
    QSize m_captureSize;
    CameraLister m_cameraLister;
    FilePrompt m_prompt;
    // Kept so that stopRecord can cut just these two links, which exist only for a recording.
    QMetaObject::Connection m_elapsedConnection;
    QMetaObject::Connection m_playingConnection;

    QStackedWidget *m_stack = nullptr;
    QComboBox *m_camera = nullptr;
    QComboBox *m_resolution = nullptr;
    QComboBox *m_audio = nullptr;
    QGraphicsView *m_view = nullptr;
    QComboBox *m_profilesBox = nullptr;
    QComboBox *m_containers = nullptr;
    QComboBox *m_videoCodec = nullptr;
    QSpinBox *m_videoBitRate = nullptr;
    QComboBox *m_audioCodec = nullptr;
    QSpinBox *m_audioBitRate = nullptr;
    QDoubleSpinBox *m_fps = nullptr;
    QCheckBox *m_autoAdd = nullptr;
    CustomCheckBox *m_fitInView = nullptr;
    QToolButton *m_mute = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_capture = nullptr;
    QLabel *m_elapsedLabel = nullptr;
    QToolButton *m_record = nullptr;
    QToolButton *m_options = nullptr;
    QToolButton *m_close = nullptr;
};
