/*
 * Runs text recognition and layout analysis on Tesseract through the function table that
 * TesseractLibrary hands out. startJob picks the job by type, and both jobs go through prepare,
 * which checks the settings, makes the engine if there is none yet, starts it and gives it the
 * picture. Results are collected first and emitted only after releasePicture. When prepare
 * refuses, the job ends with the error signal alone and recognitionDone is not sent.
 */
#include "media/ocr/imageocr.h"

#include "recognition/engine/tesseractlibrary.h"

#include <QDebug>
#include <QFileInfo>

#include <clocale>

std::atomic<int> ImageOCR::s_live{0};

namespace {
// Runs once while the program's static objects are set up. textBoxes carries this type, and a
// queued signal between threads can deliver only types known to Qt's meta-type system.
const bool rectListRegistered = [] {
    qRegisterMetaType<QVector<QRect>>("QVector<QRect>");
    return true;
}();
} // namespace

ImageOCR::ImageOCR()
{
    Q_UNUSED(rectListRegistered)
    ++s_live;
}

ImageOCR::~ImageOCR()
{
    // m_engine is set only after functions() has given a table, so a worker that never got that
    // far does not touch the library here.
    if (m_engine) {
        const TesseractLibrary::Functions *tess = TesseractLibrary::functions();
        tess->clear(m_engine);
        tess->clearPersistentCache(m_engine);
        tess->destroy(m_engine);
    }
    --s_live;
}

void ImageOCR::setImage(const QImage *image)
{
    // Null drops the picture, and prepare then refuses the next job.
    m_hasImage = image != nullptr;
    m_image = image ? *image : QImage();
}

void ImageOCR::startJob()
{
    switch (m_jobType) {
    case JT_TEXT:
        recognizeText();
        break;
    case JT_LAYOUT:
        analyseLayout();
        break;
    // JT_NONE, the value before setJobType is called, ends up here too.
    default:
        emit error(tr("Error: unknown job type"));
        break;
    }
}

// The checks, the engine's start with the current language and the hand-over of the picture.
bool ImageOCR::prepare()
{
    if (m_language.isEmpty()) {
        qDebug() << "ImageOCR: error language is empty";
        emit error(tr("Error language is empty"));
        return false;
    }
    if (m_languagePath.isEmpty()) {
        qDebug() << "ImageOCR: error language path is empty";
        emit error(tr("Error language path is empty"));
        return false;
    }
    if (!m_hasImage || m_image.isNull()) {
        qDebug() << "ImageOCR: error image is not set";
        emit error(tr("Error image is not set"));
        return false;
    }
    const TesseractLibrary::Functions *tess = TesseractLibrary::functions();
    if (!tess) {
        emit error(tr("Could not initialize recognition engine"));
        return false;
    }
    // The engine is kept from job to job, while init below runs for each one, so a changed
    // language or path takes effect on the next job.
    if (!m_engine)
        m_engine = tess->create();
    // The engine reads its data files with the C library's number format.
    std::setlocale(LC_NUMERIC, "C");
    const QByteArray path = m_languagePath.toLatin1();
    const QByteArray language = m_language.toLatin1();
    if (tess->init(m_engine, path.constData(), language.constData(), tesseract::OEM_DEFAULT, nullptr, 0,
                   nullptr, nullptr, 0, false) != 0) {
        qDebug() << "Could not initialize tesseract for lang:" << m_language << "path:" << m_languagePath
                 << "does file exists:" << QFileInfo::exists(m_languagePath);
        emit error(tr("Could not initialize recognition engine"));
        return false;
    }
    tess->setPageSegMode(m_engine, tesseract::PSM_AUTO_OSD);
    // Depth in bits becomes bytes per pixel: 32 gives 4, 8 gives 1. The line length is passed
    // separately because QImage may pad its rows.
    tess->setImage(m_engine, m_image.constBits(), m_image.width(), m_image.height(), m_image.depth() / 8,
                   int(m_image.bytesPerLine()));
    return true;
}

// The engine keeps its copy of the picture and its own thresholded pictures until told: a large
// picture would stay in memory between jobs. Its language data stays loaded.
void ImageOCR::releasePicture()
{
    if (const TesseractLibrary::Functions *tess = TesseractLibrary::functions(); tess && m_engine)
        tess->clear(m_engine);
}

void ImageOCR::recognizeText()
{
    if (!prepare())
        return;
    const TesseractLibrary::Functions *tess = TesseractLibrary::functions();
    QVector<QPair<QString, int>> results;
    results.reserve(m_areas.size());
    // Gives one result for each area, in the order of m_areas. An area without text output still
    // adds an empty string, so positions keep matching.
    for (const QRect &area : qAsConst(m_areas)) {
        // QRect's right and bottom are inclusive: left 10 and right 19 give a width of 10.
        tess->setRectangle(m_engine, area.left(), area.top(), area.right() - area.left() + 1,
                           area.bottom() - area.top() + 1);
        char *hocr = tess->hocrText(m_engine, 0);
        results.append({hocr ? QString::fromUtf8(hocr) : QString(), -1});
        tess->deleteText(hocr);
    }
    releasePicture();
    // Here recognitionDone comes before the texts, while analyseLayout sends it after the boxes; a
    // receiver cannot take it as the last signal of a job.
    emit recognitionDone();
    for (const auto &result : qAsConst(results))
        emit recognized(result.first, result.second);
}

void ImageOCR::analyseLayout()
{
    if (!prepare())
        return;
    const TesseractLibrary::Functions *tess = TesseractLibrary::functions();
    QVector<QRect> boxes;
    const auto level = static_cast<tesseract::PageIteratorLevel>(m_level);
    // Without an iterator the list stays empty and is still emitted. The iterator already stands
    // on the first element, hence the test at the end of the loop.
    if (TessPageIterator *it = tess->analyseLayout(m_engine)) {
        do {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (tess->boundingBox(it, level, &left, &top, &right, &bottom))
                boxes.append(QRect(QPoint(left, top), QPoint(right, bottom)));
        } while (tess->next(it, level));
        // The iterator reads the engine's page results, so it is deleted before releasePicture
        // clears them.
        tess->deleteIterator(it);
    }
    releasePicture();
    emit textBoxes(boxes);
    emit recognitionDone();
}
