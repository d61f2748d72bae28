#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>

class QAction;

// The one top-level window of the program. For now it holds an empty board area; the
// board view, documents, menus and classroom come with their own folders.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QString titleBase() const { return m_titleBase; }
    QWidget *boardArea() const { return m_boardArea; }

public slots:
    void showDesktopMode();
    void showAppMode();
    void showFullscreenMode();
    void quitApp();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void restoreWindowedGeometry();
    void onFirstShow();

    QString m_titleBase;
    QWidget *m_boardArea = nullptr;
    QAction *m_quitAction = nullptr;
    QElapsedTimer m_startTimer;
    bool m_firstShow = true;
};
