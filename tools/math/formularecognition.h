#pragma once

#include <QImage>
#include <QList>
#include <QObject>

class MathFormulaInput;

// What a tool holds to offer handwritten formula input: showFormula opens the formula panel, and
// each formula the user inserts comes back as a picture, or, with text results, as one piece of
// the formula keypad's notation ("2*pow(x,2)+sin(x)") for the keypad to append.
class FormulaRecognition : public QObject
{
    Q_OBJECT
public:
    explicit FormulaRecognition(QObject *parent = nullptr);

    // Set before the first showFormula.
    void setTextResults(bool on) { m_textResults = on; }
    bool textResults() const { return m_textResults; }
    // Null before the first showFormula.
    MathFormulaInput *input() const { return m_input; }

signals:
    void detectedImges(QList<QImage> images);
    void detectedFormula(QString formula);

public slots:
    void showFormula();

private slots:
    void formulaInserted(const QString &mathML);

private:
    MathFormulaInput *m_input = nullptr;
    bool m_textResults = false;
};
