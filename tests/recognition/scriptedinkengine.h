#pragma once

#include "recognition/engine/inkengine.h"

#include <QList>
#include <QString>
#include <QStringList>

// An ink engine whose recognisers, answers and failures a test sets, and which keeps what it
// was asked; installed as the engine for as long as it lives.
class ScriptedInkEngine
{
public:
    ScriptedInkEngine();
    ~ScriptedInkEngine();

    struct Script
    {
        QStringList recognizers{QStringLiteral("eng")};
        QStringList refusedContexts; // open fails for these names
        InkEngine::Result answer{InkEngine::Status::Text, QStringLiteral("text")};
    };
    Script script;

    // What the engines made for the requests were asked, request by request.
    QStringList opened;
    QList<QList<InkStroke>> received;
    int enginesMade = 0;

private:
    InkEngine::Factory m_previous;
};
