#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>

class AutoSaver;
class BDocument;
class BDocumentManager;
class GraphicsView;
class ModernMenu;

// The one top-level window of the program. Its board area shows the board view with the board
// document's current page; menus and classroom come with their own folders.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QWidget *boardArea() const { return m_boardArea; }
    GraphicsView *boardView() const { return m_view; }
    BDocument *boardDocument() const;
    BDocumentManager *documentManager() const { return m_documentManager; }
    ModernMenu *modernMenu() const { return m_modernMenu; }

public slots:
    void showDesktopMode();
    void showAppMode();
    void showFullscreenMode();
    void quitApp();
    // Writes the board document; an autosave leaves the title and the remembered paths alone.
    void saveFile(QString fileName, QString password = QString(), bool autosave = false);
    void onAutoSaveChanged(bool autoSave);
    void checkTempFreeSpace();
    void checkRestoreFile();

signals:
    void documentSaved();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void buildBoard();
    // The modern menu over the board, unless the classic style is chosen.
    void buildMenus();
    void restoreWindowedGeometry();
    void onFirstShow();

    QString m_titleBase;
    QWidget *m_boardArea = nullptr;
    BDocumentManager *m_documentManager = nullptr;
    GraphicsView *m_view = nullptr;
    ModernMenu *m_modernMenu = nullptr;
    AutoSaver *m_autoSaver = nullptr;
    // An autosave file from a run that did not end is kept until it can be offered back.
    bool m_restorePending = false;
    QElapsedTimer m_startTimer;
    bool m_firstShow = true;
};
