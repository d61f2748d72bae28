/*
 * Declares a progress box that is driven through its slots and answers through its two signals.
 * The confirm flag links the two sides: it decides whether a full bar waits for the user's OK.
 */
#pragma once

#include "widgets/customwidget.h"

class CustomDialogHeader;
class CustomProgressBar;
class QLabel;
class QPushButton;

// The small box that shows the progress of one download and reports whether the user cancelled
// it or confirmed it; it knows nothing of the download itself.
class ProgressBarWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit ProgressBarWidget(QWidget *parent);

    QString status() const;
    void setTitle(const QString &title);
    void setCancelButtonVisible(bool visible);
    // Read only when a progress value is set, so it takes effect from the next one on; set it
    // before the download can reach 100.
    void setConfirmWhenDone(bool confirm) { m_confirmWhenDone = confirm; }
    bool confirmWhenDone() const { return m_confirmWhenDone; }
    void setModal(bool modal);

    CustomProgressBar *progressBar() const { return m_progressBar; }
    QPushButton *cancelButton() const { return m_buttonCancel; }
    QPushButton *okButton() const { return m_buttonOK; }
    CustomDialogHeader *header() const { return m_header; }

public slots:
    void setProgressValue(int ratio);
    void setProgress(qint64 done, qint64 total);
    void setStatus(const QString &status);
    // The names of this slot and the next are matched to the buttons' object names at run time, so
    // renaming one breaks its connection silently.
    void on_buttonCancel_clicked();
    void on_buttonOK_clicked();
    void requestClose();
    void updateScale();

signals:
    void cancelled();
    void confirmed();

private:
    void applyCompletionRule();

    CustomDialogHeader *m_header;
    CustomProgressBar *m_progressBar;
    QPushButton *m_buttonCancel;
    QPushButton *m_buttonOK;
    QLabel *m_status;
    bool m_cancelButtonVisible = true;
    bool m_confirmWhenDone = false;
};
