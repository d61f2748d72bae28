#pragma once

#include "widgets/customwidget.h"

namespace Ui {
class FileLoadProgress;
}

// The small "Loading .. please wait" window shown while a document file opens, with the
// file's path under the message.
class FileLoadProgress : public CustomWidget
{
    Q_OBJECT

public:
    explicit FileLoadProgress(QWidget *parent = nullptr);
    ~FileLoadProgress() override;

    // An empty path hides the path line; either way the window is shown.
    void setFilePath(const QString &path);

private:
    Ui::FileLoadProgress *ui;
};
