#pragma once

#include "widgets/customwidget.h"

#include <QPointer>

namespace AnimationHook {
class PageReplay;
} // namespace AnimationHook

// The floating bar of an open page replay: close, screen camera, play/pause, stop, speed and
// loop. It drives the replay it is given (and owns it) and reports every act of the user as an
// animation action, which the board relays to the class.
class ReplayWidget : public CustomWidget
{
    Q_OBJECT
public:
    // The speeds the bar offers, in click order from the start row.
    static constexpr int SpeedCount = 5;
    static constexpr int StartSpeedIndex = 2;
    static double speedFactor(int index);
    static QString speedText(int index);
    static QString speedIcon(int index);

    ReplayWidget(AnimationHook::PageReplay *replay, QWidget *parent);

    CustomWidget *closeButton() const { return m_closeButton; }
    CustomWidget *cameraButton() const { return m_cameraButton; }
    CustomWidget *playButton() const { return m_playButton; }
    CustomWidget *stopButton() const { return m_stopButton; }
    CustomWidget *speedButton() const { return m_speedButton; }
    CustomWidget *loopButton() const { return m_loopButton; }
    int speedIndex() const { return m_speedIndex; }
    AnimationHook::PageReplay *replay() const { return m_animation; }

signals:
    void aboutToClose();
    void animationAction(QString action, QString additionalInfo = QString());

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void playClicked();
    void stopClicked();
    void loopClicked();
    void closeClicked();
    void speedClicked();
    void updateScale();

private:
    CustomWidget *makeButton(const QString &icon);
    // Null once the replay has deleted itself (one that could not start does).
    AnimationHook::PageReplay *liveReplay() const;

    CustomWidget *m_closeButton = nullptr;
    CustomWidget *m_cameraButton = nullptr;
    CustomWidget *m_playButton = nullptr;
    CustomWidget *m_stopButton = nullptr;
    CustomWidget *m_speedButton = nullptr;
    CustomWidget *m_loopButton = nullptr;
    AnimationHook::PageReplay *m_animation = nullptr;
    QPointer<QObject> m_animationObject;
    int m_speedIndex = StartSpeedIndex;
};
