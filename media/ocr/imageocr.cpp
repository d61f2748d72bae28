#include "media/ocr/imageocr.h"

#include <QDebug>
#include <QFileInfo>

#include <clocale>

#include <tesseract/baseapi.h>

std::atomic<int> ImageOCR::s_live{0};

namespace {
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
    if (m_engine) {
        m_engine->Clear();
        tesseract::TessBaseAPI::ClearPersistentCache();
        m_engine.reset();
    }
    --s_live;
}

void ImageOCR::setImage(const QImage *image)
{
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
    if (!m_engine)
        m_engine.reset(new tesseract::TessBaseAPI());
    // The engine reads its data files with the C library's number format.
    std::setlocale(LC_NUMERIC, "C");
    const QByteArray path = m_languagePath.toLatin1();
    const QByteArray language = m_language.toLatin1();
    if (m_engine->Init(path.constData(), language.constData(), tesseract::OEM_DEFAULT, nullptr, 0, nullptr,
                       nullptr, false) != 0) {
        qDebug() << "Could not initialize tesseract for lang:" << m_language << "path:" << m_languagePath
                 << "does file exists:" << QFileInfo::exists(m_languagePath);
        emit error(tr("Could not initialize recognition engine"));
        return false;
    }
    m_engine->SetPageSegMode(tesseract::PSM_AUTO_OSD);
    m_engine->SetImage(m_image.constBits(), m_image.width(), m_image.height(), m_image.depth() / 8,
                       m_image.bytesPerLine());
    return true;
}

void ImageOCR::recognizeText()
{
    if (!prepare())
        return;
    QVector<QPair<QString, int>> results;
    results.reserve(m_areas.size());
    for (const QRect &area : qAsConst(m_areas)) {
        m_engine->SetRectangle(area.left(), area.top(), area.right() - area.left() + 1,
                               area.bottom() - area.top() + 1);
        char *hocr = m_engine->GetHOCRText(0);
        results.append({hocr ? QString::fromUtf8(hocr) : QString(), -1});
        delete[] hocr;
    }
    emit recognitionDone();
    for (const auto &result : qAsConst(results))
        emit recognized(result.first, result.second);
}

void ImageOCR::analyseLayout()
{
    if (!prepare())
        return;
    QVector<QRect> boxes;
    const auto level = static_cast<tesseract::PageIteratorLevel>(m_level);
    if (tesseract::PageIterator *it = m_engine->AnalyseLayout(false)) {
        do {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (it->BoundingBox(level, &left, &top, &right, &bottom))
                boxes.append(QRect(QPoint(left, top), QPoint(right, bottom)));
        } while (it->Next(level));
        delete it;
    }
    emit textBoxes(boxes);
    emit recognitionDone();
}
