#pragma once

#include "media/ocr/imagepreview.h"
#include "media/ocr/ocrpicture.h"
#include "widgets/customwidget.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

class ImageOCR;
class LanguageUpdater;
class QThread;
struct ImageOcrForm;

// One result of a run: the text of a text area (hOCR) or the picture of an image area.
struct OcrResult
{
    ImagePreview::Area area;
    QImage image;
    QString text;
    int fontSize = -1;
};

// The tool window that turns text in a picture into text objects of the page: the teacher marks
// text and image areas, has the text recognised on a worker thread, and inserts the results.
class ImageOcrWidget : public CustomWidget
{
    Q_OBJECT

public:
    // Abandoned jobs still running beyond which no run starts.
    static constexpr int MaximumBackgroundJobs = 3;

    explicit ImageOcrWidget(QWidget *parent = nullptr);
    ~ImageOcrWidget() override;

    Q_INVOKABLE void setImage(const QImage &image);
    void setImage(const QPixmap &pixmap);
    void setImage(const QString &path);
    Q_INVOKABLE void setParentWindow(QWidget *parent);

    QImage workingImage() const { return m_image; }
    QVector<OcrResult> results() const { return m_results; }
    int backgroundJobs() const { return m_backgroundJobs; }
    bool isBusy() const;
    QString title() const;
    ImagePreview *preview() const;
    ImageOcrForm *form() const { return m_form; }
    LanguageUpdater *languageUpdater() const { return m_updater; }
    // The system's installed language data: listed, never deleted from nor downloaded into.
    QString systemLanguageFolder() const { return m_systemLanguageFolder; }
    void setSystemLanguageFolder(const QString &folder);

public slots:
    void ocrImageAbort();
    void ocrImage();
    void analyseImage();
    void error(QString errorMsg);
    void imagOcrDestroyed();
    void updateScale();
    void searchForLanguageFiles();
    void recognizedText(QString text, int fontSize);
    void textBoxes(QVector<QRect> boxes);
    void threadFinished();
    void recognitionStarted();
    void recognitionFinished();
    void openImage();
    void switchPanels(bool goToSettings);
    void getAvailableLangList();
    void updateLanguagesList(QHash<QString, QString> langs);
    void downloadLang();
    void cancelDownload();
    void thTypeChanged(int);
    void threshold(int);
    void applyTh();
    void cancelTh();
    void zoomChanged(int zoomLevel);
    void fitToggled(bool);
    void insertToDocument();

signals:
    // A run or an analysis has ended, also by an abort.
    void idle();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void connectForm();
    void prepareLanguageList();
    void prepareThresholds();
    void takePicture(OcrPicture::Read read);
    void showImage();
    void fitImage();
    void setTitleStatus(const QString &status);
    void createWorker();
    void stopCurrentJob();
    void clearResults();
    void startWorker(const QString &status);
    void applyLanguage();
    void setEnabledRunButtons(bool enabled);
    QStringList languageFolders() const;

    ImageOcrForm *m_form = nullptr;
    double m_lastScale = -1;
    ImageOCR *m_worker = nullptr;
    QThread *m_thread = nullptr;
    LanguageUpdater *m_updater = nullptr;
    QVector<ImagePreview::Area> m_pending;
    QString m_collected;
    QString m_lastImageFolder;
    QImage m_image;
    QVector<OcrResult> m_results;
    qint16 m_backgroundJobs = 0;
    Qt::WindowFlags m_flags;
    QString m_systemLanguageFolder;
    // Every language file the last scan found, those the language box leaves out too.
    QStringList m_installedCodes;
};
