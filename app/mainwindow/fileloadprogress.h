#pragma once

#include "widgets/customwidget.h"

namespace Ui {
class FileLoadProgress;
}

// The small "Loading .. please wait" window shown while a document file opens, with the
// file's path under the message, the pages built so far on a bar and a Cancel button. It is
// modal: while a long load lets events through, only its button takes input.
class FileLoadProgress : public CustomWidget
{
    Q_OBJECT

public:
    explicit FileLoadProgress(QWidget *parent = nullptr);
    ~FileLoadProgress() override;

    // An empty path hides the path line; either way the window is shown.
    void setFilePath(const QString &path);
    // "Page 120 of 10000" on the bar, or a busy bar and "(page 120)" after the message when the
    // total is not known.
    void setProgress(int pages, int total);
    // Cancel was pressed (or Escape): the load is to end at its next step.
    bool isCancelRequested() const { return m_cancelRequested; }

signals:
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void requestCancel();

    Ui::FileLoadProgress *ui;
    bool m_cancelRequested = false;
};
