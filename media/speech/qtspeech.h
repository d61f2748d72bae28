#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTextToSpeech;

// The speech kit the text-to-speech engine talks to: installed voices, and a speaking object
// bound to one voice that reports the end of each talk to a slot. It stands on Qt's
// QTextToSpeech.
namespace QtSpeech_v1 {

struct VoiceName
{
    QString id;
    QString name;
};

class QtSpeech : public QObject
{
    Q_OBJECT

public:
    QtSpeech(const VoiceName &voice, QObject *parent = nullptr);
    ~QtSpeech() override;

    // Every installed voice, in a stable order; empty when nothing can speak.
    static QList<VoiceName> voices();
    // The Qt engine the kit speaks through: flite when installed, else Qt's default.
    static QString engineName();

    // The kit's scale: 0 is the voice's normal rate, -10 .. 10 the slowest to the fastest.
    void setSpeechRate(int rate);
    // Starts speaking and returns at once; the receiver's slot (as SLOT() writes it, or a
    // plain method name) is called once when the engine is ready again.
    void tell(const QString &text, QObject *receiver, const char *slot);

    QTextToSpeech *engine() const { return m_engine; }

private:
    void onStateChanged(int state);

    QTextToSpeech *m_engine = nullptr;
    QPointer<QObject> m_receiver;
    QByteArray m_slot;
    bool m_talking = false;
};

} // namespace QtSpeech_v1
