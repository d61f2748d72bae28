#pragma once

#include <QProgressBar>

// A progress bar drawn by one of two style sheets.
class CustomProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    enum ProgressStyle { PS_DEFAULT = 0, PS_BLOCKS = 1 };

    explicit CustomProgressBar(QWidget *parent = nullptr);

public slots:
    void setProgressStyle(CustomProgressBar::ProgressStyle style);
};
