#pragma once

#include "widgets/customwidget.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>

class CustomDialogHeader;
class QLabel;

// The pocket calculator over the board. Its display text is the calculation: numbers joined by
// single operator characters, which every key rewrites ('12+34', '2+3*'). The numbers it wrote
// itself are kept exact beside the text, so a rounded result ('1.23457e+06') goes on as the value
// it stands for. "Copy to document" hands the display text to the page.
class Calculator : public CustomWidget
{
    Q_OBJECT
public:
    explicit Calculator(QWidget *parent = nullptr);

    QString displayText() const;
    double memoryValue() const { return m_memory; }
    bool memoryInUse() const;
    // The key of that text ("7", "+", "MS", U+221A ...); null for none.
    CustomWidget *key(const QString &text) const;
    CustomWidget *addToSceneButton() const { return m_addToScene; }
    CustomDialogHeader *header() const { return m_header; }

    // printf's %g at 6 significant digits: '0.333333', '1e+06', "nan", 'inf'.
    static QString format(double value);

signals:
    void addTextToScene(QString text);

public slots:
    void updateScale();
    void buttonClicked();
    QStringList getValues();
    QStringList getCalculations();
    double getResult(const QStringList &values, const QStringList &calculations);
    bool isOperationValid(const QStringList &values, const QStringList &calculations);
    void mcClicked();
    void mrClicked();
    void msClicked();
    void mPlusClicked();
    void mMinusClicked();
    void ceClicked();
    void plusMinusClicked();
    void sqrtClicked();
    void percentClicked();
    void oneXClicked();
    void dotClicked();
    void plusClicked();
    void minusClicked();
    void multipleClicked();
    void divideClicked();
    void equalClicked();

private:
    using Action = void (Calculator::*)();
    struct Token
    {
        QString text;
        bool isNumber;
        int start; // its place in the display text
    };
    // A number text of the display that the calculator wrote, with the value it stands for.
    struct Exact
    {
        int start;
        QString text;
        double value;
    };

    void buildForm();
    void buildKeys(QWidget *frame);
    void fillKeyTable();
    void appendClicked(const QString &keyText);
    void backClicked();
    void clearClicked();
    void additiveClicked(QChar sign);
    void multiplicativeClicked(QChar sign);
    void memoryClicked(int kind);
    void replaceLastNumber(double value);

    QString display() const;
    // The display shows a number the keys cannot go on with: "nan", 'inf', '-inf'.
    bool isError() const;
    bool endsWithOperator();
    QVector<Token> tokens() const;
    double numberAt(const QStringList &values, int index) const;
    // Shows the text. exact gives the values of the numbers written into it, by their index
    // among the numbers; numbers kept unchanged from the previous text keep theirs.
    void setDisplay(const QString &text, const QVector<QPair<int, double>> &exact = {});

    CustomDialogHeader *m_header = nullptr;
    CustomWidget *m_background = nullptr;
    CustomWidget *m_screen = nullptr;
    QLabel *m_memoryLabel = nullptr;
    QLabel *m_screenLabel = nullptr;
    QWidget *m_buttonFrame = nullptr;
    CustomWidget *m_addToScene = nullptr;
    QHash<QString, Action> m_keyTable;
    QHash<QString, CustomWidget *> m_keys;
    double m_memory = 0;
    QVector<Exact> m_exact;
};
