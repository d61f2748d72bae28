#pragma once

#include <QPointer>
#include <QWidget>

class BDocument;
class CustomWidget;
class QHBoxLayout;
class QLabel;
class QMenu;

// The window of full-screen mode: it covers the current screen, hosts the board view and lays a
// small navigation bar over the bottom centre with the page number ("3/12"), a pages menu,
// previous, next and a button that leaves full-screen mode.
class FullScreenWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FullScreenWidget(QWidget *parent = nullptr);
    ~FullScreenWidget() override;

    void setDocument(BDocument *document);
    void setContent(QWidget *content);
    void removeContent();
    void fitToScreen();

    QWidget *content() const { return m_content; }
    CustomWidget *navigationBar() const { return m_bar; }
    QLabel *pageLabel() const { return m_pageLabel; }
    CustomWidget *pagesButton() const { return m_pagesButton; }
    CustomWidget *previousButton() const { return m_previousButton; }
    CustomWidget *nextButton() const { return m_nextButton; }
    CustomWidget *closeButton() const { return m_closeButton; }
    QMenu *pagesMenu() const { return m_pagesMenu; }

signals:
    void appModeRequest();

public slots:
    void prevPage();
    void nextPage();
    void showPagesMenu();

private:
    CustomWidget *makeButton(const QString &icon);
    void updatePageLabel();
    void rebuildPagesMenu();

    QHBoxLayout *m_layout;
    QPointer<QWidget> m_content;
    CustomWidget *m_bar;
    QLabel *m_pageLabel;
    CustomWidget *m_pagesButton;
    CustomWidget *m_previousButton;
    CustomWidget *m_nextButton;
    CustomWidget *m_closeButton;
    QMenu *m_pagesMenu;
    QPointer<BDocument> m_document;
    int m_pageCount = 0;
    int m_currentPage = 0;
};
