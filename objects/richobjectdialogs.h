#pragma once

#include "board/richobjecthook.h"
#include "objects/chart/chartdata.h"

#include <QObject>
#include <QPointer>

class Chart;
class ChartConfig;
class TableConfig;
class ViewControllerBase;

// The table and chart dialogs of one board controller, made at their first use and kept. The
// table dialog's choice goes back to the controller's createTable; an applied chart record makes a
// new chart on the controller's page, or changes the chart being edited.
class RichObjectDialogs : public QObject, public RichObjectHook::Dialogs
{
    Q_OBJECT
public:
    RichObjectDialogs(ViewControllerBase *controller, QWidget *parent);
    ~RichObjectDialogs() override;

    void showTableDialog() override;
    void hideTableDialog() override;
    void showChartDialog(BObject *chart) override;

    TableConfig *tableDialog();
    ChartConfig *chartDialog();

public slots:
    void createChart(ChartData data);

private:
    void keepClearOfThePage(Chart *chart) const;

    ViewControllerBase *m_controller;
    QPointer<QWidget> m_parent;
    // Guarded: the window that parents them may delete them first.
    QPointer<TableConfig> m_tableDialog;
    QPointer<ChartConfig> m_chartDialog;
};
