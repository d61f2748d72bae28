// The OCR runs of the window: text areas one job at a time on the worker thread, image areas cut
// out at once, layout analysis, abort, and the insertion of the results into the page.
#include "media/ocr/imageocrform.h"
#include "media/ocr/imageocrwidget.h"

#include "app/messages/notification.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/btext.h"
#include "media/ocr/imageocr.h"
#include "media/ocr/ocrmarkup.h"
#include "media/ocr/textbrowser.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"

#include <QDebug>
#include <QThread>

// Runs recognition over the marked areas and turns the results into page objects. ocrImage() both
// starts a run and continues it: m_pending holds the areas still to do, a text area starts the
// worker thread and returns, and threadFinished() calls ocrImage() again until none is left.
// Results gather in m_results for insertion and in m_collected for display. An abort detaches a
// running worker and its thread, which end by themselves while the next run creates a new pair.
void ImageOcrWidget::ocrImage()
{
    if (m_backgroundJobs >= MaximumBackgroundJobs) {
        qDebug() << "ImageOcrWidget: info, exceeded allowed background instances.";
        setTitleStatus(tr("wait till background process finish"));
        return;
    }
    if (m_image.isNull()) {
        qDebug() << "Error: ocr image is null";
        return;
    }
    // An empty list means a new run: old results go and the marked areas are copied. Otherwise
    // this call continues the run, and what it has collected so far must stay.
    if (m_pending.isEmpty()) {
        m_collected.clear();
        clearResults();
        m_pending = m_form->imagePreview->areas();
        if (m_pending.isEmpty()) {
            Notification::instance()->notify(Notification::Info, tr("Image OCR"),
                                             tr("Select image area for detection."));
            return;
        }
    }
    if (!m_worker)
        createWorker();
    // Needed for every job, since threadFinished() takes the picture away from the worker after
    // each one.
    m_worker->setImage(&m_image);
    const QRect picture(0, 0, m_image.width(), m_image.height());
    // Goes backwards because removing an entry shifts those behind it. The right and bottom checks
    // catch empty and inverted rectangles: at left 10 and width 0, right() is 9.
    for (int i = m_pending.size() - 1; i >= 0; --i) {
        const QRect &r = m_pending[i].rect;
        if (!picture.contains(r) || r.right() < r.left() || r.bottom() < r.top()) {
            qDebug() << "ImageOcrWidget: warning invalid rectangle, discarding:" << r;
            m_pending.remove(i);
        }
    }
    // With a text, an image and a text area, the first call starts the first text. The second
    // call, after the thread's end, cuts out the image and starts the last text; the third finds
    // nothing left and finishes. Results so keep the order of the areas.
    while (!m_pending.isEmpty()) {
        const ImagePreview::Area head = m_pending.first();
        if (head.type == ImagePreview::DT_TEXT) {
            applyLanguage();
            // The area stays at the head of m_pending while its job runs; recognizedText() or
            // error() removes it.
            m_worker->setAreas({head.rect});
            // Has to come before recognitionStarted(), which asks the worker for its job type to
            // decide whether the text view is cleared.
            m_worker->setJobType(ImageOCR::JT_TEXT);
            recognitionStarted();
            startWorker(tr("text recognition"));
            return;
        }
        if (head.type == ImagePreview::DT_IMAGE) {
            m_results.append({head, m_image.copy(head.rect), QString(), -1});
            m_form->insertToDocument->setEnabled(true);
            m_pending.removeFirst();
            continue;
        }
        qDebug() << "ImageOcrWidget: warning area not Image or Text";
        m_pending.removeFirst();
    }
    recognitionFinished();
}

void ImageOcrWidget::applyLanguage()
{
    CustomComboBox *languages = m_form->cB_Languages;
    const int row = languages->currentIndex();
    // With no language selected both calls pass an empty string.
    m_worker->setLanguage(row < 0 ? QString() : languages->itemData(row, Qt::UserRole + 1).toString());
    m_worker->setLanguagePath(row < 0 ? QString() : languages->itemData(row, Qt::UserRole).toString());
}

void ImageOcrWidget::startWorker(const QString &status)
{
    setTitleStatus(status);
    m_thread->start(QThread::InheritPriority);
}

void ImageOcrWidget::createWorker()
{
    m_thread = new QThread(this);
    // Created without a parent, because an object with a parent cannot be moved to another thread.
    // Its signals then reach the window through the window's own event loop, so the slots may
    // touch the controls.
    m_worker = new ImageOCR();
    connect(m_worker, &ImageOCR::recognized, this, &ImageOcrWidget::recognizedText);
    connect(m_worker, &ImageOCR::textBoxes, this, &ImageOcrWidget::textBoxes);
    connect(m_worker, &ImageOCR::error, this, &ImageOcrWidget::error);
    connect(m_worker, &ImageOCR::recognitionDone, m_thread, &QThread::quit);
    connect(m_thread, &QThread::finished, this, &ImageOcrWidget::threadFinished);
    connect(m_thread, &QThread::started, m_worker, &ImageOCR::startJob);
    m_worker->moveToThread(m_thread);
}

// A text only records the result: the thread's end, which always follows, goes on with the run,
// so the run moves on exactly once per job.
void ImageOcrWidget::recognizedText(QString text, int fontSize)
{
    // Without a pending area there is nothing the text could belong to, and first() on an empty
    // list is not allowed.
    if (m_pending.isEmpty())
        return;
    text = OcrMarkup::withLineBreaks(text);
    if (!text.isEmpty()) {
        // Takes the area from the head of the list, so it has to happen before the head is removed
        // below.
        m_results.append({m_pending.first(), QImage(), text, fontSize});
        m_form->insertToDocument->setEnabled(true);
    } else {
        qDebug() << "ImageOCR: recognized text is empty";
        Notification::instance()->notify(Notification::Info, tr("Image OCR"),
                                         tr("Unable to recognize portion of image."));
    }
    m_pending.removeFirst();
    m_collected.append(text);
    if (m_thread && m_thread->isRunning())
        qDebug() << "-- thread is running, returning";
}

void ImageOcrWidget::threadFinished()
{
    // Only the job needs the worker's share of the picture; the next job hands it over again.
    if (m_worker)
        m_worker->setImage(nullptr);
    if (!m_pending.isEmpty())
        ocrImage();
    else
        recognitionFinished();
}

void ImageOcrWidget::error(QString errorMsg)
{
    Notification::instance()->notify(Notification::Warning, tr("Image OCR"), errorMsg);
    // Gives up the failed area, so the run goes on with the next one instead of trying the same
    // one again.
    if (sender() == m_worker && !m_pending.isEmpty())
        m_pending.removeFirst();
    // The worker leaves its thread running after an error: its end goes on with the run.
    if (m_thread && m_thread->isRunning())
        m_thread->quit();
    else if (!m_pending.isEmpty())
        ocrImage();
    else
        recognitionFinished();
    // recognitionFinished() enables the run buttons, which must stay off as long as there is no
    // language to use.
    if (m_form->cB_Languages->count() == 0) {
        m_form->ocrImage->setEnabled(false);
        m_form->analyseImage->setEnabled(false);
    }
}

void ImageOcrWidget::analyseImage()
{
    if (m_thread && m_thread->isRunning())
        return;
    if (!m_worker)
        createWorker();
    m_worker->setImage(&m_image);
    applyLanguage();
    // A layout job leaves m_pending alone and delivers its rectangles through textBoxes(). Set
    // before recognitionStarted(), so that the text shown from an earlier run is kept.
    m_worker->setJobType(ImageOCR::JT_LAYOUT);
    m_worker->setLevel(m_form->cB_AnalyseType->currentData().toInt());
    recognitionStarted();
    startWorker(tr("image analyse"));
}

void ImageOcrWidget::textBoxes(QVector<QRect> boxes)
{
    for (const QRect &box : qAsConst(boxes))
        m_form->imagePreview->addTextArea(box);
    m_form->imagePreview->update();
}

bool ImageOcrWidget::isBusy() const
{
    return m_form->ocrImageAbort->isVisibleTo(const_cast<ImageOcrWidget *>(this));
}

void ImageOcrWidget::setEnabledRunButtons(bool enabled)
{
    // Run buttons and abort button are opposites: either a job can be started or the current one
    // can be aborted.
    m_form->ocrImage->setEnabled(enabled);
    m_form->analyseImage->setEnabled(enabled);
    m_form->ocrImageAbort->setVisible(!enabled);
    m_form->busyIndicator->setVisible(!enabled);
}

void ImageOcrWidget::recognitionStarted()
{
    if (m_worker && m_worker->jobType() != ImageOCR::JT_LAYOUT)
        m_form->tB_DetectedText->clear();
    setEnabledRunButtons(false);
}

void ImageOcrWidget::recognitionFinished()
{
    setEnabledRunButtons(true);
    if (m_worker && m_worker->jobType() != ImageOCR::JT_LAYOUT) {
        m_form->tB_DetectedText->clear();
        m_form->tB_DetectedText->setHtml(m_collected);
    }
    setTitleStatus(QString());
    // Comes last, so that a listener finds the buttons, the text and the title already in their
    // final state.
    emit idle();
}

void ImageOcrWidget::ocrImageAbort()
{
    // A detached job no longer reaches threadFinished(), so the buttons, the title and idle() are
    // taken care of here.
    stopCurrentJob();
    setEnabledRunButtons(true);
    setTitleStatus(QString());
    emit idle();
}

void ImageOcrWidget::stopCurrentJob()
{
    m_collected.clear();
    if (m_thread && m_thread->isRunning()) {
        // The job cannot be interrupted: it ends on its own thread, unheard, and the pair deletes
        // itself then. The thread leaves the window, so that closing the window never destroys a
        // running thread; the worker holds its own reference to the picture.
        m_worker->disconnect();
        m_thread->disconnect();
        disconnect(m_worker, nullptr, this, nullptr);
        disconnect(m_thread, nullptr, this, nullptr);
        // The worker is deleted on the thread it lives on as that thread ends, the thread object
        // later by the event loop of the thread that created it.
        connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        connect(m_worker, &QObject::destroyed, this, &ImageOcrWidget::imagOcrDestroyed);
        // Direct, so the ending job calls quit() on its own thread and does not depend on the
        // window's event loop still running.
        connect(m_worker, &ImageOCR::recognitionDone, m_thread, &QThread::quit, Qt::DirectConnection);
        connect(m_worker, &ImageOCR::error, m_thread, &QThread::quit, Qt::DirectConnection);
        // Taken back in imagOcrDestroyed() once the worker is gone; ocrImage() refuses to start
        // while the count is at MaximumBackgroundJobs.
        ++m_backgroundJobs;
        m_thread->setParent(nullptr);
        m_thread->quit();
        m_thread->setPriority(QThread::LowPriority);
        m_thread = nullptr;
        m_worker = nullptr;
        setTitleStatus(QString());
        return;
    }
    // No job is running, so both can be deleted at once; either may be null, which delete accepts.
    delete m_thread;
    delete m_worker;
    m_thread = nullptr;
    m_worker = nullptr;
    setTitleStatus(QString());
}

void ImageOcrWidget::imagOcrDestroyed()
{
    --m_backgroundJobs;
    if (m_backgroundJobs < 2)
        setTitleStatus(QString());
}

void ImageOcrWidget::clearResults()
{
    m_results.clear();
    // Goes with the emptied list: the button is enabled again as soon as a result is added.
    m_form->insertToDocument->setEnabled(false);
}

void ImageOcrWidget::insertToDocument()
{
    if (m_results.isEmpty())
        return;
    ViewController *controller = ViewController::instance();
    if (!controller)
        return;
    Settings *settings = Settings::instance();
    const bool grouped = m_form->cB_InsertGRoup->isChecked();
    BGroup *group = nullptr;
    for (const OcrResult &result : qAsConst(m_results)) {
        BObject *object = nullptr;
        const QRect &r = result.area.rect;
        if (result.area.type == ImagePreview::DT_TEXT) {
            auto *text = new BText(r.left(), r.top(), r.width(), r.height(), QString());
            QFont font = settings->defaultFont();
            // A size of -1 means that none was reported, and the default font keeps its own.
            if (result.fontSize != -1)
                font.setPixelSize(result.fontSize);
            text->setFont(font);
            text->setDefaultTextColor(settings->textColor());
            text->setHtml(result.text);
            object = text;
        } else if (result.area.type == ImagePreview::DT_IMAGE) {
            auto *image = new BImage();
            image->setPixmap(r.topLeft(), QPixmap::fromImage(result.image));
            object = image;
        } else {
            continue;
        }
        if (grouped) {
            // Created with the first object, so results that yield no object leave no empty group
            // behind.
            if (!group)
                group = new BGroup();
            group->addObject(object);
        } else {
            controller->addObject(object);
        }
    }
    // The group is added once, after it holds all its objects.
    if (group)
        controller->addObject(group);
}
