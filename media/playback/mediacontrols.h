#pragma once

#include "board/selectionmediabar.h"
#include "media/playback/bmultimedia.h"
#include "widgets/customwidget.h"

#include <QBasicTimer>
#include <QImage>
#include <QList>
#include <QPointer>

class QLabel;
class QSlider;
class QToolButton;
class QVBoxLayout;

// The small dark bar under a selected audio or video object: play/pause, stop, snapshot, speed,
// volume and mute in one row, the seek bar with the clip's length above them. After each action
// it has the board record and send the object's new state, so the action reaches undo and the
// students' boards.
class MediaControls : public CustomWidget, public SelectionMediaBar
{
    Q_OBJECT
public:
    explicit MediaControls(QWidget *parent = nullptr, ViewControllerBase *controller = nullptr);
    ~MediaControls() override;

    void setMedia(BMultimedia *media);
    void clearMedia() { setMedia(nullptr); }
    BMultimedia *media() const { return m_media; }
    void moveToPoint(const QPointF &point) override;

    // SelectionMediaBar
    void attach(BObject *object) override;
    QWidget *widget() override { return this; }

    // The duration label's text for a length in seconds: "mm:ss", or "hh:mm:ss" from an hour on.
    static QString durationText(int seconds);
    static double speedStep(int index);

    // The form, by the names the tests and the style sheets use.
    QSlider *seekBar() const { return m_seekBar; }
    QSlider *volumeSlider() const { return m_volume; }
    QLabel *durationLabel() const { return m_duration; }
    QToolButton *playToggleButton() const { return m_playToggle; }
    QToolButton *stopButton() const { return m_stop; }
    QToolButton *takeShotButton() const { return m_takeShot; }
    QToolButton *speedButton() const { return m_speed; }
    QToolButton *muteButton() const { return m_mute; }
    int speedIndex() const { return m_speedIndex; }
    bool isRefreshing() const { return m_refresh.isActive(); }

signals:
    void mediaPlayToggle();
    void mediaStop();
    void muteToggle();
    void seekTo(float position);
    void volumeTo(int volume);
    void screens(QList<QImage> images);
    void requestMediaUpdate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private slots:
    void playToggle(bool checked);
    void mediaStopClicked();
    void muteToggleClicked();
    void volumeChanged(int value);
    void seekPressed();
    void seekReleased();
    void addShot();
    void updateMedia();
    void updateMediaDuration();
    void onSpeedMultiplier();

private:
    void buildForm();
    void applyLook();
    void updateSpeedIcon();
    void connectMedia(bool on);
    static void setButtonImages(QToolButton *button, const QString &normal, const QString &hover);

    QVBoxLayout *m_layout = nullptr;
    QSlider *m_seekBar = nullptr;
    QLabel *m_duration = nullptr;
    QToolButton *m_playToggle = nullptr;
    QToolButton *m_stop = nullptr;
    QToolButton *m_takeShot = nullptr;
    QToolButton *m_speed = nullptr;
    QSlider *m_volume = nullptr;
    QToolButton *m_mute = nullptr;
    QPointer<BMultimedia> m_media;
    QPointer<QObject> m_controller;
    QList<QMetaObject::Connection> m_connections;
    QBasicTimer m_refresh;
    bool m_seekTimerWasActive = false;
    int m_refreshInterval = 1000;
    int m_speedIndex = 2;
};
