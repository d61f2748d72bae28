#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

namespace tesseract {
class TessBaseAPI;
}

// Runs one text recognition or layout analysis job at a time on the thread it was moved to.
// Set everything from the owner's thread while that thread is not running; the results come back
// by value through the signals.
class ImageOCR : public QObject
{
    Q_OBJECT

public:
    enum JobType { JT_NONE = 0, JT_TEXT = 1, JT_LAYOUT = 2 };

    ImageOCR();
    ~ImageOCR() override;

    // The job keeps its own reference to the pixels, so a picture the owner replaces or drops
    // while a job runs stays alive and unchanged under it.
    void setImage(const QImage *image);
    void setLanguage(const QString &language) { m_language = language; }
    void setLanguagePath(const QString &path) { m_languagePath = path; }
    void setAreas(const QVector<QRect> &areas) { m_areas = areas; }
    void setJobType(int type) { m_jobType = type; }
    int jobType() const { return m_jobType; }
    void setLevel(int level) { m_level = level; }

    // Workers alive in the process, abandoned ones included.
    static int liveWorkers() { return s_live.load(); }

public slots:
    void startJob();

signals:
    void recognized(QString text, int fontSize);
    void textBoxes(QVector<QRect> boxes);
    void error(QString error);
    void recognitionDone();

private:
    bool prepare();
    void recognizeText();
    void analyseLayout();
    void releasePicture();

    QImage m_image;
    bool m_hasImage = false;
    QString m_language;
    QString m_languagePath;
    QVector<QRect> m_areas;
    // Made on the first job; the library is loaded then.
    tesseract::TessBaseAPI *m_engine = nullptr;
    int m_jobType = JT_NONE;
    int m_level = 0;

    static std::atomic<int> s_live;
};
