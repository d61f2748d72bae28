#pragma once

#include "widgets/customwidget.h"

#include <QList>

class QGridLayout;

// The floating one-row panel of the hand-drawn charts: five buttons choose the chart kind (pie,
// line, bar, flow chart, mind map) and with it the current tool, a small round button switches
// the text-entry mode for labels and numbers, and three buttons start the recognition, clear the
// drawing and close the panel. The strokes reach the recognisers through the board.
class ModernAnnoscriptDialog : public CustomWidget
{
    Q_OBJECT
public:
    explicit ModernAnnoscriptDialog(QWidget *parent = nullptr);

    CustomWidget *pieChart() const { return m_pieChart; }
    CustomWidget *lineChart() const { return m_lineChart; }
    CustomWidget *barChart() const { return m_barChart; }
    CustomWidget *flowChart() const { return m_flowChart; }
    CustomWidget *mindMap() const { return m_mindMap; }
    CustomWidget *buttonText() const { return m_buttonText; }
    CustomWidget *startRecognitionButton() const { return m_startRecognition; }
    CustomWidget *buttonClear() const { return m_buttonClear; }
    CustomWidget *buttonClose() const { return m_buttonClose; }
    int rememberedTool() const { return m_rememberedTool; }

public slots:
    void startRecognition();
    void setScale(double scale);
    void setAnnoscript();

private slots:
    void checkedTool();
    void closeRequest();
    void clearRequest();
    void updateScale();
    void switchTextMode();
    void annoscriptTextModeChanged(bool active);

private:
    void buildForm();
    CustomWidget *makeButton(const char *name, int column, const QString &icon);
    // The chart buttons in the order their tools are looked for.
    QList<CustomWidget *> chartButtons() const;

    QGridLayout *m_gridLayout = nullptr;
    CustomWidget *m_pieChart = nullptr;
    CustomWidget *m_lineChart = nullptr;
    CustomWidget *m_barChart = nullptr;
    CustomWidget *m_flowChart = nullptr;
    CustomWidget *m_mindMap = nullptr;
    CustomWidget *m_buttonText = nullptr;
    CustomWidget *m_startRecognition = nullptr;
    CustomWidget *m_buttonClear = nullptr;
    CustomWidget *m_buttonClose = nullptr;

    // Selected again when the panel closes: the last tool outside the chart group.
    int m_rememberedTool = 0;
    int m_savedLeft = 0;
    int m_savedTop = 0;
    int m_savedRight = 0;
    int m_savedBottom = 0;
    int m_savedSpacing = 0;
};
