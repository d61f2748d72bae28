#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

class MathInputPanel;
class MathMLDocument;

// Hosts the handwritten-mathematics panel and passes on what the user inserts from it. In image
// mode each inserted formula is typeset into a transparent picture and the panel closes; a
// formula that cannot be read is logged and the panel stays open. With image mode off each
// inserted formula goes on as its MathML text and the panel stays open.
class MathFormulaInputWin : public QObject
{
    Q_OBJECT
public:
    explicit MathFormulaInputWin(QObject *parent = nullptr);
    ~MathFormulaInputWin() override;

    // Makes the panel on first use, places it over the screen that shows the main window and shows it.
    void show();
    void hide();
    void setImageMode(bool on) { m_imageMode = on; }
    bool imageMode() const { return m_imageMode; }
    // The base point size of formula pictures; the document keeps the size it was made with.
    void setParameter(int pointSize) { m_pointSize = pointSize; }
    int parameter() const { return m_pointSize; }
    // Null before the first show.
    MathInputPanel *control() const;
    // The box the panel is placed in on a screen of that geometry: at most 800 square, centred
    // on the screen, whose own left and top count.
    static QRect panelBox(const QRect &screen);

signals:
    void detectedImges(QList<QImage> images);
    void detectedFormula(QString mathML);

public slots:
    void onFormulaInserted(const QString &text);

private:
    void initControl();

    QPointer<MathInputPanel> m_control;
    std::unique_ptr<MathMLDocument> m_document;
    bool m_imageMode = false;
    int m_pointSize = 32;
};
