#pragma once

#include "widgets/customwidget.h"

#include <QList>

class CustomDialogHeader;
class NetworkSettings;
class QScrollArea;
class QStackedWidget;

// The settings window: a title bar, a row of page buttons, one page at a time, and "OK" and
// "Cancel". It holds the pages built so far (the classroom network page); the others join the
// stack and the page bar as they come.
class ApplicationSettingsWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit ApplicationSettingsWidget(QWidget *parent = nullptr);

    // Fills every page from the settings store and centres the window on the main window's screen.
    void loadSettings();
    NetworkSettings *networkPage() const { return m_networkPage; }
    CustomWidget *okButton() const { return m_ok; }
    CustomWidget *cancelButton() const { return m_cancel; }

signals:
    void classicModeChanged(bool classic);

public slots:
    void updateScale();

private slots:
    void applySettings();
    void closeWidget();
    void changePage();
    void onHeaderMoveRequest(QPoint delta);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    CustomWidget *addPage(const QString &title, QWidget *page);
    void placeButtons();
    void centreOnScreen();

    CustomDialogHeader *m_header = nullptr;
    QWidget *m_pageBar = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QStackedWidget *m_pages = nullptr;
    NetworkSettings *m_networkPage = nullptr;
    QList<CustomWidget *> m_pageButtons;
    QWidget *m_buttons = nullptr;
    CustomWidget *m_ok = nullptr;
    CustomWidget *m_cancel = nullptr;
};
