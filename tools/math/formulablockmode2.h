#pragma once

#include <QList>
#include <QWidget>

class FormulaWidget;
class QScrollArea;
class QToolButton;

// The keypad's preset functions: a scrolling column of ten buttons from y = sin(x) to
// y = arccot(x), each appending its whole function of x.
class FormulaBlockMode2 : public QWidget
{
    Q_OBJECT
public:
    // The parent is the keypad's widgetMode; the keypad is its parent.
    explicit FormulaBlockMode2(QWidget *parent);

    QList<QToolButton *> buttons() const { return m_buttons; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

public slots:
    void addSin();
    void addCos();
    void addTan();
    void addCot();
    void addSec();
    void addCsc();
    void addArcsin();
    void addArccos();
    void addArctan();
    void addArccot();
    void setScale(double scale);

private:
    FormulaWidget *keypad() const;
    void append(const QString &text);

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QList<QToolButton *> m_buttons;
};
