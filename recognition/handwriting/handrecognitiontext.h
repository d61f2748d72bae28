#pragma once

#include "board/recognitionhook.h"
#include "document/bproperties.h"

#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class StrokesRecognizer;

// The one entry through which handwriting on the board becomes text: page objects or painter
// paths become point-list strokes for the StrokesRecognizer, whose answer is relayed as this
// object's recognized signal, once per request and before the requesting call returns.
class HandRecognitionText : public QObject, public HandwritingReader
{
    Q_OBJECT
public:
    explicit HandRecognitionText(QObject *parent = nullptr);
    ~HandRecognitionText() override;

    // HandwritingReader
    QObject *object() override { return this; }
    void recognizeObjects(const BObjectList &objects) override;
    void recognizePaths(const QList<QPainterPath> &paths) override;
    QPointF position() const override { return m_position; }
    bool hasError() const override;
    QString lastError() const override;

    void recognizePath(const QPainterPath &path);

    // Every element of the path, curve controls included, in its own coordinates.
    static QList<QPointF> pointsOf(const QPainterPath &path);

signals:
    void recognized(QString text);

private:
    void recognizeStrokes(const QList<QList<QPointF>> &strokes);

    QPointF m_position;
    StrokesRecognizer *m_recognizer = nullptr;
};
