#pragma once

#include <QRect>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The program's own panel for handwritten mathematics, in the place of the platform's math input
// control: the formula stands on one line that the teacher can correct ("2x^2 + sin(x)"); Insert
// hands it on as presentation MathML, Close hides the panel. It answers the calls the control
// answers (caption, owner, position, preview height, show, hide) and raises its two events.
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
    QLabel *message() const { return m_message; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *closeButton() const { return m_close; }
    // Shown below the line until the next insert, for the holder to say why it refused one.
    void showMessage(const QString &text);

signals:
    void inserted(QString mathML);
    void closed();

public slots:
    void insert();

private:
    QLabel *m_caption = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_close = nullptr;
};
