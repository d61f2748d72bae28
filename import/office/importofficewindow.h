#pragma once

#include "widgets/customwidget.h"

#include <QPoint>

namespace Ui {
class ImportOfficeWindow;
}

// The frameless, application-modal window in which the user picks the resolution, the page range
// and font anti-aliasing of an Office or PDF import, and follows its progress.
class ImportOfficeWindow : public CustomWidget
{
    Q_OBJECT

public:
    explicit ImportOfficeWindow(QWidget *parent = nullptr);
    ~ImportOfficeWindow() override;

    void isAbleToStartImport(bool able);
    // progressMaximum 0 shows the busy indicator, 1 an empty still bar.
    void setStatus(int progressMaximum, const QString &text);
    // How many of the pages have come in so far.
    void setProgress(int done, int total);
    // All -1: no page count yet, the range is off.
    void setPageRange(int from, int to, int count);
    void setFreeSpace(quint64 bytes) { m_freeSpace = bytes; }
    void resetAndShow();

    quint64 freeSpace() const { return m_freeSpace; }

signals:
    // start -1 means all pages.
    void import(int start, int end, int dpi, bool fontAlising);
    void cleanUp();

public slots:
    void importOffice();
    void continueImportOffice(bool result);
    void closeWidget();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool hasEnoughSpace() const;
    void retranslate();

    Ui::ImportOfficeWindow *m_form;
    QPoint m_pressPos;
    quint64 m_freeSpace = 0;
};
