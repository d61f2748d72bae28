#pragma once

#include "recognition/engine/inkengine.h"
#include "recognition/engine/inkrasterizer.h"

#include <QString>

#include <memory>

class QImage;

// The ink engine of the program, on libtesseract: one recogniser per installed language data
// file. The strokes are drawn into a picture normalised for the engine and read as one line;
// a line read as one character or none is read again as a lone character. A watchdog ends a
// recognition that runs too long.
class TesseractInkEngine : public InkEngine
{
public:
    // dataFolder empty: TESSDATA_PREFIX when it names a folder, else the system's data folder.
    explicit TesseractInkEngine(const QString &dataFolder = QString(), int timeoutMs = DefaultTimeoutMs);
    ~TesseractInkEngine() override;

    QStringList recognizers() override;
    bool open(const QString &name) override;
    Result recognize(const QList<InkStroke> &strokes) override;

    // Reads one picture with the open recogniser in the page segmentation mode given.
    struct Reading
    {
        bool ran = false;
        bool textMissing = false; // it ran, but gave no text at all
        QString text;
        int confidence = 0;
    };
    Reading read(const QImage &image, int pageSegMode);

    QString dataFolder() const { return m_dataFolder; }
    static QString defaultDataFolder();

    static constexpr int DefaultTimeoutMs = 8000;

private:
    struct Api;
    QString m_dataFolder;
    int m_timeoutMs;
    std::unique_ptr<Api> m_api;
};
