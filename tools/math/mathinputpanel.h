#pragma once

#include <QRect>
#include <QWidget>

class MathInkArea;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class StrokesRecognizer;

// The program's own panel for handwritten mathematics, in the place of the platform's math input
// control: the teacher writes the formula on the ink area, the handwriting reader reads it as one
// line, which stands below the ink for the teacher to correct ("2x^2 + sin(x)"); Insert hands it
// on as presentation MathML, Close hides the panel. It answers the calls the control answers
// (caption, owner, position, preview height, show, hide) and raises its two events.
class MathInputPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MathInputPanel(QWidget *owner = nullptr);

    void enableExtendedButtons(bool on);
    void setCaptionText(const QString &caption);
    void setOwnerWindow(QWidget *owner);
    // The box the panel is placed in; it takes the box's width and is centred in it.
    void setPosition(const QRect &box);
    void setPreviewHeight(int height);

    QString formulaText() const;
    void setFormulaText(const QString &text);
    QLineEdit *formulaEdit() const { return m_edit; }
    MathInkArea *inkArea() const { return m_ink; }
    QPushButton *clearButton() const { return m_clear; }
    // Reads the ink now; the line then shows what was read. A pause after the last stroke
    // does the same.
    void recognizeInk();
    QLabel *message() const { return m_message; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *closeButton() const { return m_close; }
    // Shown below the line until the next insert, for the holder to say why it refused one.
    void showMessage(const QString &text);

    // Time after the last stroke before the ink is read.
    static constexpr int ReadingPauseMs = 700;

signals:
    void inserted(QString mathML);
    void closed();
    // The ink was read; text is empty when nothing could be read.
    void inkRecognized(QString text);

public slots:
    void insert();
    // Ink, line and message emptied, for the next formula.
    void clearAll();

private slots:
    void inkChanged();
    void inkRead(const QString &text);

private:
    QLabel *m_caption = nullptr;
    MathInkArea *m_ink = nullptr;
    StrokesRecognizer *m_reader = nullptr;
    QTimer *m_pause = nullptr;
    // The ink changed since it was last read.
    bool m_inkUnread = false;
    QLineEdit *m_edit = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_close = nullptr;
};
