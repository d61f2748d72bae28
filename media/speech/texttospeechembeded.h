#pragma once

#include <QObject>
#include <QStringList>

// A silent engine of the same shape as the desktop one, for a board with no voices.
class TextToSpeechEmbeded : public QObject
{
    Q_OBJECT

public:
    explicit TextToSpeechEmbeded(QObject *parent = nullptr) : QObject(parent) {}

    static QStringList voices() { return {}; }
    bool speak(const QString &) { return true; }
    void setVoice(const QString &) {}
};
