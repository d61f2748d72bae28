#pragma once

#include "widgets/customwidget.h"

class CustomComboBox;
class CustomDialogHeader;
class CustomProgressBar;
class QLabel;
class STTAudioInput;

// The floating panel through which the teacher dictates text onto the board: the microphones,
// the input level, the talk button (utterances found by their pauses), the start/stop button
// (one recording) and the recogniser's state. Every recognised text leaves through
// addTextToScene.
class STTWidget : public CustomWidget
{
    Q_OBJECT

public:
    enum State { Initializing, Ready, Working, Error };

    explicit STTWidget(QWidget *parent = nullptr);

    STTAudioInput *audioInput() const { return m_audio; }
    State state() const { return m_state; }

public slots:
    void initAudioInput();
    void updateAudioDevices();
    void toggleAutoDetect();
    void toggleManualDetect();
    void closeSTTWidget();
    void sttStatusChanged(bool working);
    void textFound(const QString &text);
    void audioValueChanged(int value);

signals:
    void addTextToScene(const QString &text);

private:
    void buildForm();
    CustomWidget *iconWidget(const char *name, const QString &icon, const QString &checkedIcon, int width,
                             int height);
    void showState(State state);
    void setLevel(int value);
    bool selectCurrentDevice();

    CustomDialogHeader *m_header = nullptr;
    CustomComboBox *m_devices = nullptr;
    CustomWidget *m_refresh = nullptr;
    CustomWidget *m_levelStrip = nullptr;
    CustomProgressBar *m_level = nullptr;
    CustomWidget *m_start = nullptr;
    CustomWidget *m_talk = nullptr;
    QLabel *m_statusText = nullptr;
    CustomWidget *m_statusIcon = nullptr;
    STTAudioInput *m_audio = nullptr;
    State m_state = Initializing;
};
