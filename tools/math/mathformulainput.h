#pragma once

#include <QImage>
#include <QList>
#include <QObject>

class MathFormulaInputWin;

// Owns the formula input window of one facade and relays what it delivers.
class MathFormulaInput : public QObject
{
    Q_OBJECT
public:
    explicit MathFormulaInput(QObject *parent = nullptr);

    void setImageMode(bool on);
    void setParameter(int pointSize);
    void show();
    void hide();
    MathFormulaInputWin *window() const { return m_window; }

signals:
    void detectedImges(QList<QImage> images);
    void detectedFormula(QString mathML);

private:
    MathFormulaInputWin *m_window;
};
