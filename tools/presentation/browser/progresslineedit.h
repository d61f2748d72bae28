#pragma once

#include <QColor>
#include <QLineEdit>

// The browser's address line: paints the page-load progress as a band over its text.
class ProgressLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ProgressLineEdit(QWidget *parent = nullptr);
    ~ProgressLineEdit() override;

    double progress() const { return m_progress; }
    void setColors(const QColor &before, const QColor &front, const QColor &end);

public slots:
    void setProgress(int percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // 1.0 while no load is under way.
    double m_progress = 1.0;
    QColor m_before = QColor(0, 0, 0, 0);
    QColor m_front = QColor(38, 41, 47);
    QColor m_end = QColor(0, 0, 0, 0);
};
