#pragma once

#include "recognition/engine/inkengine.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>

// Turns handwritten strokes into text through the installed handwriting recognisers (the ink
// engine). Every request is answered, before recognize returns, with exactly one recognized
// signal: the best text, or an empty text when anything failed, the reason kept as the error
// text until the next request. The recogniser is chosen afresh for every request by the
// setting hrLanguage (the first installed one when it is empty).
class StrokesRecognizer : public QObject
{
    Q_OBJECT
public:
    explicit StrokesRecognizer(QObject *parent = nullptr);
    ~StrokesRecognizer() override;

    void recognize(const QList<QList<QPointF>> &strokes);
    QString lastError() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }

    // The names of the installed recognisers that read at least one language.
    static QStringList availableLanguages();

    // Bounds of one request: a stroke past them cannot be made.
    static constexpr int MaxStrokes = 2000;
    static constexpr int MaxPointsPerStroke = 20000;
    static constexpr int MaxPoints = 200000;

signals:
    void recognized(QString text);

private:
    bool initRecognizer();
    bool chooseRecognizer();
    // The stroke's points truncated toward zero; false when it cannot be a stroke.
    static bool createStroke(const QList<QPointF> &points, InkStroke &stroke);
    void finish();

    std::unique_ptr<InkEngine> m_engine;
    QString m_text;
    QString m_error;
};
