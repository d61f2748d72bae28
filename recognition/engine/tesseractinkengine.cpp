/*
 * Lists the language data files of a folder, opens one by name through the text library's C
 * functions and reads strokes with it. Strokes are rendered into a grey picture and read as a
 * line; a result of one character or none is tried again in the character and word modes. Spaces
 * are then dropped when the ink has no word gap. The open recogniser is the state the calls share:
 * open must succeed before recognize can give text.
 */
#include "recognition/engine/tesseractinkengine.h"

#include "recognition/engine/inkgaps.h"
#include "recognition/engine/tesseractlibrary.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

// Data files that hold no language of text: orientation and script detection, equations.
const QStringList NotTextData = {QStringLiteral("osd"), QStringLiteral("equ")};

// The name becomes part of a file name and an argument of the engine, so it is held to letters,
// digits and underscores; a name with a dot or a slash fails.
bool isLanguageName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return plain.match(name).hasMatch() && !NotTextData.contains(name);
}

// Gives the folder back when it is an existing directory, else an empty string, which the callers
// test for.
QString readable(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// What the engine reads of a lone character: a character, or nothing.
bool isLone(const QString &text)
{
    return text.size() <= 1;
}

// Initialising this constant registers the engine before main runs; the value it keeps is the
// factory that was replaced.
const InkEngine::Factory tesseractinkengineRegistration =
    InkEngine::setFactory([] { return std::unique_ptr<InkEngine>(new TesseractInkEngine()); });

} // namespace

// Owns one engine handle together with the function table needed to delete it. Copying is
// forbidden because two copies would delete the same handle twice.
struct TesseractInkEngine::Api
{
    explicit Api(const TesseractLibrary::Functions *functions) : tess(functions), api(functions->create()) {}
    ~Api() { tess->destroy(api); }
    Api(const Api &) = delete;
    Api &operator=(const Api &) = delete;

    const TesseractLibrary::Functions *tess;
    TessBaseAPI *api;
};

TesseractInkEngine::TesseractInkEngine(const QString &dataFolder, int timeoutMs)
    : m_dataFolder(dataFolder.isEmpty() ? defaultDataFolder() : dataFolder), m_timeoutMs(timeoutMs)
{
}

// The handle is ended while it still exists; the unique_ptr deletes it afterwards. It stays null
// when no recogniser is open.
TesseractInkEngine::~TesseractInkEngine()
{
    if (m_api)
        m_api->tess->end(m_api->api);
}

QString TesseractInkEngine::defaultDataFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!readable(prefix).isEmpty()) {
        // The variable names the data folder or the folder above it.
        const QString inner = QDir(prefix).filePath(QStringLiteral("tessdata"));
        // When the named folder also holds a tessdata folder, the inner one wins.
        return readable(inner).isEmpty() ? prefix : inner;
    }
    // Reached when the variable is unset or names no folder; the first of these that exists is
    // taken.
    for (const char *folder : {"/usr/share/tesseract-ocr/5/tessdata",
                               "/usr/share/tesseract-ocr/4.00/tessdata", "/usr/share/tessdata"}) {
        if (!readable(QString::fromLatin1(folder)).isEmpty())
            return QString::fromLatin1(folder);
    }
    return QString();
}

// The folder is scanned at each call and sorted by file name, so data files added meanwhile show
// up.
QStringList TesseractInkEngine::recognizers()
{
    if (m_dataFolder.isEmpty())
        return {};
    QStringList names;
    const QFileInfoList files =
        QDir(m_dataFolder)
            .entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &file : files) {
        // Cuts the last suffix alone: eng.traineddata gives eng, while a.b.traineddata gives a.b,
        // which the name test refuses.
        const QString name = file.completeBaseName();
        if (isLanguageName(name))
            names << name;
    }
    return names;
}

bool TesseractInkEngine::open(const QString &name)
{
    // Only a name of the installed list is handed to the engine, never a path of the caller's.
    if (!recognizers().contains(name))
        return false;
    const TesseractLibrary::Functions *tess = TesseractLibrary::functions();
    if (!tess)
        return false;
    // A recogniser opened earlier is replaced from here on; the two refusals above leave it in
    // place, whereas a failed load below leaves none.
    m_api.reset(new Api(tess));
    const QByteArray folder = QFile::encodeName(m_dataFolder);
    if (tess->init(m_api->api, folder.constData(), name.toLatin1().constData(), tesseract::OEM_DEFAULT,
                   nullptr, 0, nullptr, nullptr, 0, false) != 0) {
        qWarning() << "TesseractInkEngine: cannot load the language data" << name << "from" << m_dataFolder;
        m_api.reset();
        return false;
    }
    // The pictures are drawn, not scanned: their resolution is what the letter height was made for.
    tess->setVariable(m_api->api, "user_defined_dpi", "300");
    return true;
}

// Reads one picture with a deadline of its own. On failure or timeout, ran stays false and the
// other fields keep their defaults.
TesseractInkEngine::Reading TesseractInkEngine::read(const QImage &image, int pageSegMode)
{
    Reading reading;
    if (!m_api || image.isNull())
        return reading;
    // One byte a pixel, as the call below states. Rows are padded to four bytes, so the row length
    // is passed apart from the width: 101 pixels take 104 bytes.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const TesseractLibrary::Functions *tess = m_api->tess;
    TessBaseAPI *api = m_api->api;
    tess->setPageSegMode(api, tesseract::PageSegMode(pageSegMode));
    tess->setImage(api, grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    tesseract::ETEXT_DESC monitor;
    monitor.set_deadline_msecs(m_timeoutMs);
    // A run past its deadline counts as failed even when recognize returns 0.
    if (tess->recognize(api, &monitor) != 0 || monitor.deadline_exceeded()) {
        if (monitor.deadline_exceeded())
            qWarning() << "TesseractInkEngine: the recognition took longer than" << m_timeoutMs << "ms";
        tess->clear(api);
        return reading;
    }
    // The text belongs to the library's allocator, so its own delete function must free it.
    std::unique_ptr<char, decltype(tess->deleteText)> text(tess->utf8Text(api), tess->deleteText);
    reading.ran = true;
    reading.textMissing = !text;
    reading.text = text ? QString::fromUtf8(text.get()).simplified() : QString();
    reading.confidence = tess->meanTextConf(api);
    tess->clear(api);
    return reading;
}

InkEngine::Result TesseractInkEngine::recognize(const QList<InkStroke> &strokes)
{
    Result result;
    if (!m_api)
        return result;
    const QImage image = InkRasterizer::render(strokes);
    Reading line = read(image, tesseract::PSM_SINGLE_LINE);
    // An empty line counts as lone too, but a line read that failed or timed out is not repeated.
    if (line.ran && isLone(line.text)) {
        // The line modes miss or misread lone characters more often than the character mode.
        for (const auto mode : {tesseract::PSM_SINGLE_CHAR, tesseract::PSM_SINGLE_WORD}) {
            const Reading single = read(image, mode);
            // An empty line yields to whatever text is found; otherwise the confidence must be
            // higher. A line "l" at 40 gives way to "1" at 75 and the word mode is skipped; at 30
            // the word mode gets its turn.
            if (single.ran && !single.text.isEmpty() &&
                (line.text.isEmpty() || single.confidence > line.confidence)) {
                line = single;
                break;
            }
        }
    }
    // Tested after the second readings, since one that found text also clears textMissing.
    if (line.ran && line.textMissing) {
        result.status = Status::NoBestText;
        return result;
    }
    if (!line.ran || line.text.isEmpty())
        return result;
    result.status = Status::Text;
    // Ink without a word gap is one word, whatever room its letters leave.
    result.text = InkGaps::hasWordGap(strokes) ? line.text : QString(line.text).remove(QLatin1Char(' '));
    return result;
}
