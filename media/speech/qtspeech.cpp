#include "media/speech/qtspeech.h"

#include <QLocale>
#include <QMetaObject>
#include <QTextToSpeech>
#include <QVoice>

namespace QtSpeech_v1 {

namespace {

// A voice's identifier: its locale and its name, which together pick it again.
QString voiceId(const QLocale &locale, const QVoice &voice)
{
    return locale.name() + QLatin1Char('/') + voice.name();
}

// "1talkFinished()" (SLOT) or "talkFinished()" or "talkFinished" becomes "talkFinished".
QByteArray methodName(const char *slot)
{
    QByteArray name(slot ? slot : "");
    if (!name.isEmpty() && name.at(0) >= '0' && name.at(0) <= '9')
        name.remove(0, 1);
    const int paren = name.indexOf('(');
    if (paren >= 0)
        name.truncate(paren);
    return name;
}

} // namespace

QString QtSpeech::engineName()
{
    // speech-dispatcher can stay "speaking" for ever when no sound server runs, so a talk never
    // ends; flite reports the end by itself.
    if (QTextToSpeech::availableEngines().contains(QStringLiteral("flite")))
        return QStringLiteral("flite");
    return QString();
}

QList<VoiceName> QtSpeech::voices()
{
    QList<VoiceName> list;
    QTextToSpeech engine(engineName());
    if (engine.state() == QTextToSpeech::BackendError)
        return list;
    QList<QLocale> locales = engine.availableLocales().toList();
    std::sort(locales.begin(), locales.end(),
              [](const QLocale &a, const QLocale &b) { return a.name() < b.name(); });
    for (const QLocale &locale : locales) {
        engine.setLocale(locale);
        for (const QVoice &voice : engine.availableVoices()) {
            const QString id = voiceId(locale, voice);
            const bool known =
                std::any_of(list.cbegin(), list.cend(), [&id](const VoiceName &v) { return v.id == id; });
            if (!known)
                list.append({id, voice.name()});
        }
    }
    return list;
}

QtSpeech::QtSpeech(const VoiceName &voice, QObject *parent)
    : QObject(parent), m_engine(new QTextToSpeech(engineName(), this))
{
    connect(m_engine, &QTextToSpeech::stateChanged, this,
            [this](QTextToSpeech::State state) { onStateChanged(state); });
    if (voice.id.isEmpty())
        return;
    for (const QLocale &locale : m_engine->availableLocales()) {
        if (!voice.id.startsWith(locale.name() + QLatin1Char('/')))
            continue;
        m_engine->setLocale(locale);
        for (const QVoice &candidate : m_engine->availableVoices()) {
            if (voiceId(locale, candidate) == voice.id) {
                m_engine->setVoice(candidate);
                return;
            }
        }
    }
}

QtSpeech::~QtSpeech()
{
    // The engine's synthesis runs on a thread of the plugin; a talk left running when the program
    // ends can outlive what it speaks through.
    if (m_engine->state() == QTextToSpeech::Speaking)
        m_engine->stop();
}

void QtSpeech::setSpeechRate(int rate)
{
    m_engine->setRate(qBound(-1.0, rate / 10.0, 1.0));
}

void QtSpeech::tell(const QString &text, QObject *receiver, const char *slot)
{
    m_receiver = receiver;
    m_slot = methodName(slot);
    m_talking = false;
    m_engine->say(text);
}

void QtSpeech::onStateChanged(int state)
{
    if (state == QTextToSpeech::Speaking) {
        m_talking = true;
        return;
    }
    if (state != QTextToSpeech::Ready || !m_talking)
        return;
    m_talking = false;
    if (m_receiver && !m_slot.isEmpty())
        QMetaObject::invokeMethod(m_receiver, m_slot.constData());
}

} // namespace QtSpeech_v1
