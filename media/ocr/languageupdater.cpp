/*
 * Downloads OCR language files one at a time into a local folder and shows the progress in the
 * rows of a tree widget. download() queues a row, processQueue starts the first one, and m_pending
 * lists the files its language still needs. Each transfer goes from startDownload through
 * readyRead and downloadProgress to finished(), which follows a redirect, fetches the next file,
 * completes the row or calls failTransfer. The first row stays at the head of m_queue until its
 * language is done or has failed, and the slots rely on that. The delegate at the end paints the
 * numbers that downloadProgress stores in the row.
 */
#include "media/ocr/languageupdater.h"

#include "app/messages/notification.h"
#include "app/settings/settings.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QTreeWidgetItem>

namespace {

struct Name
{
    const char *code;
    const char *name;
};

// QT_TRANSLATE_NOOP only marks the names for translation and leaves them in English here; the
// constructor passes them to tr(), so the context must remain "LanguageUpdater" for the lookup to
// match.
const Name Names[] = {
    {"afr", QT_TRANSLATE_NOOP("LanguageUpdater", "Afrikaans")},
    {"amh", QT_TRANSLATE_NOOP("LanguageUpdater", "Amharic")},
    {"ara", QT_TRANSLATE_NOOP("LanguageUpdater", "Arabic")},
    {"asm", QT_TRANSLATE_NOOP("LanguageUpdater", "Assamese")},
    {"aze", QT_TRANSLATE_NOOP("LanguageUpdater", "Azerbaijani")},
    {"aze_cyrl", QT_TRANSLATE_NOOP("LanguageUpdater", "Azerbaijani (Cyrilic)")},
    {"bel", QT_TRANSLATE_NOOP("LanguageUpdater", "Belarusian")},
    {"ben", QT_TRANSLATE_NOOP("LanguageUpdater", "Bengali")},
    {"bod", QT_TRANSLATE_NOOP("LanguageUpdater", "Tibetan")},
    {"bos", QT_TRANSLATE_NOOP("LanguageUpdater", "Bosnian")},
    {"bul", QT_TRANSLATE_NOOP("LanguageUpdater", "Bulgarian")},
    {"cat", QT_TRANSLATE_NOOP("LanguageUpdater", "Catalan")},
    {"ceb", QT_TRANSLATE_NOOP("LanguageUpdater", "Cebuano")},
    {"ces", QT_TRANSLATE_NOOP("LanguageUpdater", "Czech")},
    {"chi_sim", QT_TRANSLATE_NOOP("LanguageUpdater", "Chinese (Simplified)")},
    {"chi_tra", QT_TRANSLATE_NOOP("LanguageUpdater", "Chinese (Traditional)")},
    {"chr", QT_TRANSLATE_NOOP("LanguageUpdater", "Cherokee")},
    {"cym", QT_TRANSLATE_NOOP("LanguageUpdater", "Welsh")},
    {"dan", QT_TRANSLATE_NOOP("LanguageUpdater", "Danish")},
    {"dan_frak", QT_TRANSLATE_NOOP("LanguageUpdater", "Danish (Fraktur)")},
    {"deu", QT_TRANSLATE_NOOP("LanguageUpdater", "German")},
    {"deu_frak", QT_TRANSLATE_NOOP("LanguageUpdater", "German (Fraktur)")},
    {"dzo", QT_TRANSLATE_NOOP("LanguageUpdater", "Dzongkha")},
    {"ell", QT_TRANSLATE_NOOP("LanguageUpdater", "Greek")},
    {"eng", QT_TRANSLATE_NOOP("LanguageUpdater", "English")},
    {"enm", QT_TRANSLATE_NOOP("LanguageUpdater", "English Middle")},
    {"epo", QT_TRANSLATE_NOOP("LanguageUpdater", "Esperanto")},
    {"equ", QT_TRANSLATE_NOOP("LanguageUpdater", "Equation")},
    {"est", QT_TRANSLATE_NOOP("LanguageUpdater", "Estonian")},
    {"eus", QT_TRANSLATE_NOOP("LanguageUpdater", "Basque")},
    {"fas", QT_TRANSLATE_NOOP("LanguageUpdater", "Persian")},
    {"fin", QT_TRANSLATE_NOOP("LanguageUpdater", "Finnish")},
    {"fra", QT_TRANSLATE_NOOP("LanguageUpdater", "French")},
    {"frk", QT_TRANSLATE_NOOP("LanguageUpdater", "Frankish")},
    {"frm", QT_TRANSLATE_NOOP("LanguageUpdater", "Frankish Middle")},
    {"gle", QT_TRANSLATE_NOOP("LanguageUpdater", "Irish")},
    {"glg", QT_TRANSLATE_NOOP("LanguageUpdater", "Galician")},
    {"grc", QT_TRANSLATE_NOOP("LanguageUpdater", "Greek Ancient")},
    {"guj", QT_TRANSLATE_NOOP("LanguageUpdater", "Gujarati")},
    {"hat", QT_TRANSLATE_NOOP("LanguageUpdater", "Haitian")},
    {"heb", QT_TRANSLATE_NOOP("LanguageUpdater", "Hebrew")},
    {"hin", QT_TRANSLATE_NOOP("LanguageUpdater", "Hindi")},
    {"hrv", QT_TRANSLATE_NOOP("LanguageUpdater", "Croatian")},
    {"hun", QT_TRANSLATE_NOOP("LanguageUpdater", "Hungarian")},
    {"iku", QT_TRANSLATE_NOOP("LanguageUpdater", "Inuktitut")},
    {"ind", QT_TRANSLATE_NOOP("LanguageUpdater", "Indonesian")},
    {"isl", QT_TRANSLATE_NOOP("LanguageUpdater", "Icelandic")},
    {"ita", QT_TRANSLATE_NOOP("LanguageUpdater", "Italian")},
    {"ita_old", QT_TRANSLATE_NOOP("LanguageUpdater", "Italian (Old)")},
    {"jav", QT_TRANSLATE_NOOP("LanguageUpdater", "Javanese")},
    {"jpn", QT_TRANSLATE_NOOP("LanguageUpdater", "Japanese")},
    {"kan", QT_TRANSLATE_NOOP("LanguageUpdater", "Kannada")},
    {"kat", QT_TRANSLATE_NOOP("LanguageUpdater", "Georgian")},
    {"kat_old", QT_TRANSLATE_NOOP("LanguageUpdater", "Georgian (Old)")},
    {"kaz", QT_TRANSLATE_NOOP("LanguageUpdater", "Kazakh")},
    {"khm", QT_TRANSLATE_NOOP("LanguageUpdater", "Central Khmer")},
    {"kir", QT_TRANSLATE_NOOP("LanguageUpdater", "Kirghiz")},
    {"kor", QT_TRANSLATE_NOOP("LanguageUpdater", "Korean")},
    {"kur", QT_TRANSLATE_NOOP("LanguageUpdater", "Kurdish")},
    {"lao", QT_TRANSLATE_NOOP("LanguageUpdater", "Lao")},
    {"lat", QT_TRANSLATE_NOOP("LanguageUpdater", "Latin")},
    {"lav", QT_TRANSLATE_NOOP("LanguageUpdater", "Latvian")},
    {"lit", QT_TRANSLATE_NOOP("LanguageUpdater", "Lithuanian")},
    {"mal", QT_TRANSLATE_NOOP("LanguageUpdater", "Malayalam")},
    {"mar", QT_TRANSLATE_NOOP("LanguageUpdater", "Marathi")},
    {"mkd", QT_TRANSLATE_NOOP("LanguageUpdater", "Macedonian")},
    {"mlt", QT_TRANSLATE_NOOP("LanguageUpdater", "Maltese")},
    {"msa", QT_TRANSLATE_NOOP("LanguageUpdater", "Malay")},
    {"mya", QT_TRANSLATE_NOOP("LanguageUpdater", "Burmese")},
    {"nep", QT_TRANSLATE_NOOP("LanguageUpdater", "Nepali")},
    {"nld", QT_TRANSLATE_NOOP("LanguageUpdater", "Dutch")},
    {"nor", QT_TRANSLATE_NOOP("LanguageUpdater", "Norwegian")},
    {"ori", QT_TRANSLATE_NOOP("LanguageUpdater", "Oriya")},
    {"osd", QT_TRANSLATE_NOOP("LanguageUpdater", "Orientation Screen Detection")},
    {"pan", QT_TRANSLATE_NOOP("LanguageUpdater", "Panjabi")},
    {"pol", QT_TRANSLATE_NOOP("LanguageUpdater", "Polish")},
    {"por", QT_TRANSLATE_NOOP("LanguageUpdater", "Portuguese")},
    {"pus", QT_TRANSLATE_NOOP("LanguageUpdater", "Pushto")},
    {"ron", QT_TRANSLATE_NOOP("LanguageUpdater", "Romanian")},
    {"rus", QT_TRANSLATE_NOOP("LanguageUpdater", "Russian")},
    {"san", QT_TRANSLATE_NOOP("LanguageUpdater", "Sanskrit")},
    {"sin", QT_TRANSLATE_NOOP("LanguageUpdater", "Sinhala")},
    {"slk", QT_TRANSLATE_NOOP("LanguageUpdater", "Slovak")},
    {"slk_frak", QT_TRANSLATE_NOOP("LanguageUpdater", "Slovak (Fraktur)")},
    {"slv", QT_TRANSLATE_NOOP("LanguageUpdater", "Slovenian")},
    {"spa", QT_TRANSLATE_NOOP("LanguageUpdater", "Spanish")},
    {"spa_old", QT_TRANSLATE_NOOP("LanguageUpdater", "Spanish (Old)")},
    {"sqi", QT_TRANSLATE_NOOP("LanguageUpdater", "Albanian")},
    {"srp", QT_TRANSLATE_NOOP("LanguageUpdater", "Serbian")},
    {"srp_latn", QT_TRANSLATE_NOOP("LanguageUpdater", "Serbian (Latin)")},
    {"swa", QT_TRANSLATE_NOOP("LanguageUpdater", "Swahili")},
    {"swe", QT_TRANSLATE_NOOP("LanguageUpdater", "Swedish")},
    {"syr", QT_TRANSLATE_NOOP("LanguageUpdater", "Syriac")},
    {"tam", QT_TRANSLATE_NOOP("LanguageUpdater", "Tamil")},
    {"tel", QT_TRANSLATE_NOOP("LanguageUpdater", "Telugu")},
    {"tgk", QT_TRANSLATE_NOOP("LanguageUpdater", "Tajik")},
    {"tgl", QT_TRANSLATE_NOOP("LanguageUpdater", "Tagalog")},
    {"tha", QT_TRANSLATE_NOOP("LanguageUpdater", "Thai")},
    {"tir", QT_TRANSLATE_NOOP("LanguageUpdater", "Tigrinya")},
    {"tur", QT_TRANSLATE_NOOP("LanguageUpdater", "Turkish")},
    {"uig", QT_TRANSLATE_NOOP("LanguageUpdater", "Uighur")},
    {"ukr", QT_TRANSLATE_NOOP("LanguageUpdater", "Ukrainian")},
    {"urd", QT_TRANSLATE_NOOP("LanguageUpdater", "Urdu")},
    {"uzb", QT_TRANSLATE_NOOP("LanguageUpdater", "Uzbek")},
    {"uzb_cyrl", QT_TRANSLATE_NOOP("LanguageUpdater", "Uzbek (Cyrilic)")},
    {"vie", QT_TRANSLATE_NOOP("LanguageUpdater", "Vietnamese")},
    {"yid", QT_TRANSLATE_NOOP("LanguageUpdater", "Yiddish")},
};

// The cube files of the languages that need more than one file, after the language's own.
QStringList cubeFiles(const QString &code, bool tesseractCube, bool size, bool bigrams)
{
    // The three flags cover the files that not every language has. With false, true, false, as for
    // "rus", the list has seven entries: traineddata, word-freq, size, params, nn, lm and fold.
    QStringList files{code + QStringLiteral(".traineddata")};
    if (tesseractCube)
        files << code + QStringLiteral(".tesseract_cube.nn");
    files << code + QStringLiteral(".cube.word-freq");
    if (size)
        files << code + QStringLiteral(".cube.size");
    for (const char *part : {".cube.params", ".cube.nn", ".cube.lm", ".cube.fold"})
        files << code + QLatin1String(part);
    if (bigrams)
        files << code + QStringLiteral(".cube.bigrams");
    return files;
}

void notify(int kind, const QString &title, const QString &message)
{
    Notification::instance()->notify(kind, title, message);
}

// The repository as the settings name it; a folder address, so that file names resolve inside it.
QUrl repositoryFromSettings()
{
    QString address = Settings::instance()->ocrLanguageRepository().trimmed();
    if (address.isEmpty())
        address = Settings::defaultOcrLanguageRepository();
    // QUrl::resolved replaces whatever follows the last slash: a base path of /data would turn
    // eng.traineddata into /eng.traineddata, while /data/ gives /data/eng.traineddata.
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return QUrl(address);
}
} // namespace

LanguageUpdater::LanguageUpdater(QObject *parent) : QObject(parent), m_baseUrl(repositoryFromSettings())
{
    // The names are translated once, here, with the translators installed at that moment.
    for (const Name &entry : Names)
        languages.insert(QLatin1String(entry.code), tr(entry.name));
    // Only languages with cube files are entered; files() supplies the single traineddata file for
    // the others.
    m_files.insert(QStringLiteral("ara"), cubeFiles(QStringLiteral("ara"), false, true, true));
    m_files.insert(QStringLiteral("eng"), cubeFiles(QStringLiteral("eng"), true, true, true));
    m_files.insert(QStringLiteral("fra"), cubeFiles(QStringLiteral("fra"), true, true, true));
    m_files.insert(QStringLiteral("hin"), cubeFiles(QStringLiteral("hin"), true, false, true));
    m_files.insert(QStringLiteral("ita"), cubeFiles(QStringLiteral("ita"), true, true, true));
    m_files.insert(QStringLiteral("rus"), cubeFiles(QStringLiteral("rus"), false, true, false));
    m_files.insert(QStringLiteral("spa"), cubeFiles(QStringLiteral("spa"), false, true, true));
}

LanguageUpdater::~LanguageUpdater()
{
    if (m_reply) {
        // abort() emits signals of the reply, and without the disconnect finished() would run on
        // an object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_file && m_file->isOpen())
        m_file->close();
}

QUrl LanguageUpdater::defaultBaseUrl()
{
    return QUrl(Settings::defaultOcrLanguageRepository());
}

// Callers append the file name directly, so the result has to end with a separator; a folder set
// in m_folder must bring its own.
QString LanguageUpdater::downloadFolder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    return Settings::instance()->settingsPath() + QStringLiteral("tessdata") + QDir::separator();
}

QString LanguageUpdater::languageName(const QString &code) const
{
    // A code that is not in the table is shown as it stands.
    return languages.value(code, code);
}

QStringList LanguageUpdater::files(const QString &code) const
{
    return m_files.value(code, {code + QStringLiteral(".traineddata")});
}

// Column 0 of the row holds the language code under Qt::UserRole. The queue keeps the bare
// pointer, so the row must stay alive until it has left the queue. Duplicates are recognised by
// row, not by code.
void LanguageUpdater::download(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (m_queue.contains(item)) {
        qDebug() << "LanguageUpdater: info already downloading language"
                 << languageName(item->data(0, Qt::UserRole).toString());
        notify(Notification::Info, tr("Info"), tr("Already downloading language"));
        return;
    }
    m_queue.append(item);
    processQueue();
}

// Called after each addition and after each language that ends. With an empty queue it reports the
// end through onFinished; with a transfer still open it returns, and the end of that transfer
// brings control back here.
void LanguageUpdater::processQueue()
{
    if (m_queue.isEmpty()) {
        qDebug() << "LanguageUpdater: downloads completed";
        emit onFinished();
        return;
    }
    if (m_reply && m_reply->isOpen()) {
        qDebug() << "LanguageUpdater: waiting to finish download.";
        return;
    }
    startNextLanguage();
}

void LanguageUpdater::startNextLanguage()
{
    // Needs a queue that is not empty, which processQueue has checked.
    const QString code = m_queue.first()->data(0, Qt::UserRole).toString();
    // The front of m_pending is the file in transfer; it is removed only once it has been stored
    // under its final name.
    m_pending = files(code);
    startDownload(m_baseUrl.resolved(QUrl(m_pending.first())));
}

// Starts the transfer of the file at the front of m_pending, which must not be empty. The address
// is passed separately because a redirect fetches the same file from elsewhere. If the folder or
// the file cannot be prepared, reportError drops this language and goes on to the next.
void LanguageUpdater::startDownload(const QUrl &url)
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    const QString folder = downloadFolder();
    if (!QDir().mkpath(folder)) {
        qDebug() << "LanguageUpdater: critical error, unable to create path" << folder;
        reportError(tr("Unable to create directory: %1").arg(folder));
        return;
    }
    // The name comes from the file table, never from the address or a redirect: a file of its
    // own inside the download folder, whatever the server says.
    m_fileName = m_pending.first();
    // Data is collected under this temporary name, so an incomplete file never carries the name of
    // a finished one. A leftover from an earlier attempt is truncated on opening.
    const QString target = folder + m_fileName + QStringLiteral(".download");
    if (QFileInfo::exists(target))
        qDebug() << "LanguageUpdater: file already exists at download location";
    if (!m_file)
        m_file = new QFile(this);
    // The same QFile object serves every transfer; finished() has closed it before the name
    // changes here.
    m_file->setFileName(target);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reportError(tr("Unable to open file: %1").arg(target));
        return;
    }
    m_tooLarge = false;
    // Until the transfer reports its size, no size is right.
    m_expectedSize = -1;
    QNetworkRequest request(url);
    // Qt must not follow redirects by itself, so that finished() sees the 302 and followable() can
    // judge the target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &LanguageUpdater::finished);
    connect(m_reply, &QNetworkReply::readyRead, this, &LanguageUpdater::readyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &LanguageUpdater::downloadProgress);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &LanguageUpdater::error);
}

void LanguageUpdater::readyRead()
{
    if (!m_reply)
        return;
    const QByteArray data = m_reply->readAll();
    // Checked before writing, so the file on disk never exceeds the limit; a file of exactly
    // m_maximumSize bytes still passes.
    if (m_file->size() + data.size() > m_maximumSize) {
        qDebug() << "LanguageUpdater: error file larger than" << m_maximumSize << "bytes";
        // Set before abort(), because abort() emits finished(), which reads this flag to refuse
        // the file.
        m_tooLarge = true;
        m_reply->abort();
        return;
    }
    // A failed write is only logged here. It leaves the file shorter than the reported size, and
    // the comparison in finished() then rejects it. The flush makes the bytes count in
    // m_file->size() for the next check.
    if (m_file->write(data) != data.size() || !m_file->flush())
        qDebug() << "LanguageUpdater: error writing data.";
}

// Keeps the received bytes under Qt::UserRole and the total under the role after it, both in
// column 2 of the first row, where the delegate reads them.
void LanguageUpdater::downloadProgress(qint64 rec, qint64 total)
{
    if (m_queue.isEmpty())
        return;
    QTreeWidgetItem *item = m_queue.first();
    item->setData(2, Qt::UserRole, rec);
    // A total of -1 means that the server gave no length. The received count then stands in for
    // it: after 5000 bytes both values are 5000, and the last report leaves the final count in
    // m_expectedSize.
    const qint64 size = total == -1 ? rec : total;
    item->setData(2, Qt::UserRole + 1, size);
    m_expectedSize = size;
    // Stops as soon as the announced size is over the limit, without waiting for the bytes. The
    // m_tooLarge test keeps it from aborting twice.
    if (size > m_maximumSize && m_reply && !m_tooLarge) {
        qDebug() << "LanguageUpdater: error file larger than" << m_maximumSize << "bytes";
        m_tooLarge = true;
        m_reply->abort();
    }
}

// Only tells the user; an abort arrives here as well, as a cancelled operation. The file and the
// queue are dealt with in finished(), which Qt emits afterwards.
void LanguageUpdater::error(QNetworkReply::NetworkError err)
{
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(err);
    // valueToKey returns null for a number without an enum key, so an empty text is logged in its
    // place.
    qDebug() << "LanguageUpdater: socket error " << (name ? name : "");
    const QString text = m_reply ? m_reply->errorString() : tr("error code %1").arg(int(err));
    notify(Notification::Warning, tr("Language Updater"), tr("Socket error %1").arg(text));
}

// Redirects go to https addresses or to the repository's own server only.
bool LanguageUpdater::followable(const QUrl &target) const
{
    if (!target.isValid())
        return false;
    if (target.scheme() == QLatin1String("https"))
        return true;
    // Lets a repository without https redirect within its own server. port() is -1 when an address
    // names none, so an explicit port does not match a missing one.
    return target.scheme() == m_baseUrl.scheme() && target.host() == m_baseUrl.host() &&
           target.port() == m_baseUrl.port();
}

// Runs at the end of every transfer, whether complete, failed or aborted, and decides what
// follows. A permitted 302 restarts the same file at the new address, a complete file leads to the
// next one or to the next language, and anything else goes to failTransfer.
void LanguageUpdater::finished()
{
    if (!m_reply)
        return;
    // Closing writes out what is still buffered, so the size read below is final and the file can
    // be renamed or removed.
    m_file->close();
    // Without an HTTP answer the attribute is empty and toInt() gives 0, which counts as neither
    // redirect nor success.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString redirect =
        m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().toString();
    // Read before the reply is let go, since a relative redirect is resolved against this address.
    const QUrl from = m_reply->url();
    // deleteLater, because this slot runs inside a signal of the reply. The pointer is cleared
    // before any new start, so that processQueue does not take the old reply for a running
    // transfer.
    m_reply->deleteLater();
    m_reply = nullptr;

    // After a cancel m_pending is empty, and startDownload would take the first entry of an empty
    // list; the m_cancelled test prevents that.
    if (status == 302 && !m_tooLarge && !m_cancelled) {
        const QUrl target = from.resolved(QUrl(redirect));
        if (followable(target)) {
            // The body of the redirect answer is not part of the language file.
            m_file->remove();
            startDownload(target);
            return;
        }
        qDebug() << "LanguageUpdater: error redirect not followed to" << target.toString();
    }

    const qint64 size = m_file->size();
    // The status alone is not enough: if 3000 bytes were reported and 2990 are on disk, the file
    // is refused.
    const bool whole = status == 200 && size == m_expectedSize && !m_tooLarge && !m_cancelled;
    bool renamed = false;
    if (whole) {
        // A file of the same name from an earlier download is replaced by the new one.
        const QString finalName = downloadFolder() + m_fileName;
        // QFile::rename does not overwrite an existing file, so the old one has to go first.
        if (QFileInfo::exists(finalName))
            QFile::remove(finalName);
        renamed = m_file->rename(finalName);
        if (!renamed)
            qDebug() << "LanguageUpdater: error unable to rename file, language will no appear on list.";
    }
    if (whole && renamed) {
        m_pending.removeFirst();
        // A language counts as done only when its last file is stored: "rus" passes here seven
        // times, and the first six each start another transfer.
        if (!m_pending.isEmpty()) {
            startDownload(m_baseUrl.resolved(QUrl(m_pending.first())));
            return;
        }
        // Taken out before processQueue runs, which would otherwise start the same language again.
        QTreeWidgetItem *item = m_queue.takeFirst();
        item->setText(1, tr("Yes"));
        item->setText(2, tr("Done"));
        clearProgress(item);
        notify(Notification::Info, tr("Info"),
               tr("Downloaded language %1").arg(languageName(item->data(0, Qt::UserRole).toString())));
        processQueue();
        return;
    }
    qDebug() << "LanguageUpdater: download error wrong file size" << size << m_expectedSize;
    failTransfer(whole ? tr("Unable to rename file %1").arg(m_fileName) : tr("File size don't match up"));
}

// Ends the whole run: it deletes the partial file, marks the first row, empties the queue and
// emits onFinished. reportError differs in that it drops one language and continues with the rest.
void LanguageUpdater::failTransfer(const QString &reason)
{
    notify(Notification::Critical, tr("Error"),
           tr("Downloaded file %1 size is wrong aborting.").arg(m_fileName));
    if (m_file->exists() && !m_file->remove()) {
        qDebug() << "LanguageUpdater: error unable to remove:" << m_file->fileName();
        notify(Notification::Critical, tr("Error"),
               tr("Partially downloaded file %1 not deleted").arg(m_file->fileName()));
    }
    if (!m_queue.isEmpty()) {
        QTreeWidgetItem *item = m_queue.first();
        // A cancel ends up here like an error, but the row says so and gets no tooltip with a
        // reason.
        if (m_cancelled) {
            item->setText(2, tr("Canceled download"));
        } else {
            item->setText(2, tr("Error"));
            item->setData(2, Qt::ToolTipRole, reason);
        }
        clearProgress(item);
    }
    // Cleared here so that the next download is not taken for a cancelled one.
    m_cancelled = false;
    m_queue.clear();
    m_pending.clear();
    emit onFinished();
}

// Only the first row can have a transfer running. A row further back is just taken out of the
// queue, and the current download carries on.
void LanguageUpdater::cancelDownload(QTreeWidgetItem *item)
{
    const int at = m_queue.indexOf(item);
    if (at < 0) {
        qDebug() << "LanguageUpdater: download not in progress";
        return;
    }
    if (at > 0) {
        m_queue.remove(at);
        return;
    }
    // Set before abort(), whose finished() signal reads it. That path goes on to failTransfer, so
    // cancelling a running transfer also clears the rows waiting behind it.
    m_cancelled = true;
    m_pending.clear();
    if (m_reply)
        m_reply->abort();
}

// Handles failures that occur before a request is sent, when there is no reply to wait for.
void LanguageUpdater::reportError(const QString &message)
{
    qDebug() << "LanguageUpdater: error" << message;
    notify(Notification::Critical, tr("Language Updater"), message);
    if (!m_queue.isEmpty()) {
        QTreeWidgetItem *item = m_queue.takeFirst();
        item->setText(2, tr("Error"));
        item->setData(2, Qt::ToolTipRole, message);
        clearProgress(item);
    }
    m_pending.clear();
    // May come back here at once if the next language fails in the same way. Each pass has removed
    // a row, so this ends with an empty queue and onFinished.
    processQueue();
}

void LanguageUpdater::clearProgress(QTreeWidgetItem *item)
{
    // An invalid QVariant tells the delegate to paint the cell's text again instead of a bar.
    item->setData(2, Qt::UserRole, QVariant());
    item->setData(2, Qt::UserRole + 1, QVariant());
}

// Draws a progress bar in cells that hold a received count and the normal text in all others. It
// is meant for column 2: column 0 keeps the language code under the same role and would be painted
// as a bar too.
void LangListProgressDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const QVariant received = index.data(Qt::UserRole);
    if (!received.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionProgressBar bar;
    bar.rect = option.rect;
    bar.minimum = 0;
    // The role that downloadProgress fills with the total, or with the received count if the total
    // is unknown, in which case the bar looks full.
    bar.maximum = index.data(Qt::UserRole + 1).toInt();
    bar.progress = received.toInt();
    bar.textVisible = false;
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
}
