#pragma once

#include "board/annoscripthook.h"
#include "document/bobject.h"
#include "document/bproperties.h"

#include <QMap>
#include <QObject>
#include <QPainterPath>

class AnnoscriptRecognizer;
class BText;

// The process-wide service of the chart tools: one recogniser per chart tool, made at the tool's
// first use and kept until exit, and the strokes routed to the current one. What the recognisers
// want on or off the page it relays unchanged to the board controller.
class Annoscript : public QObject, public AnnoscriptHook::Service
{
    Q_OBJECT
public:
    static Annoscript *instance();

    // AnnoscriptHook::Service
    QObject *object() override { return this; }
    void setTool(int tool) override;
    bool processStroke(BObject *stroke, const QPainterPath &path) override;
    bool processTextStroke(BObject *stroke, const QPainterPath &path) override;
    BText *flowChartShapeNote(BObject *shape) override;
    void finishPieDescription() override;

    AnnoscriptRecognizer *currentRecognizer() const { return m_currentRecognizer; }
    int currentTool() const { return m_currentTool; }
    // The recogniser made for a chart tool, or null before the tool's first use.
    AnnoscriptRecognizer *recognizer(int tool) const { return m_recognizers.value(tool); }

signals:
    void recognitionFinished(BObjectList objectsToAdd, BObjectList objectsToRemove);
    void processAuxilaryObjects(BObjectList objectsToAdd, BObjectList objectsToRemove);
    void descriptionTimerTimeout();

public slots:
    // Any tool selection gives up the pending drawing; the next stroke makes the recogniser of
    // its tool current again.
    void toolChanged();

private:
    Annoscript();
    AnnoscriptRecognizer *createRecognizer(int tool);
    // A stroke that comes while the current recogniser reads handwriting is turned away.
    bool isBusy() const;

    QMap<int, AnnoscriptRecognizer *> m_recognizers;
    AnnoscriptRecognizer *m_currentRecognizer = nullptr;
    int m_currentTool = 0;
};
