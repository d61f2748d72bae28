/*
 * Runs the halves of the split screen as one: closing either hides both, and each half with
 * unsaved changes is then asked about in turn. A close caught by eventFilter, or a call of leave,
 * schedules askNext, which puts one question at a time; the answer arrives in continueLeaving,
 * which saves or discards and calls askNext again. When no question is left, the callback given to
 * leave runs. A cancel or a failed save drops the callback and calls start to show the same halves
 * again.
 */
#include "board/splitscreencontroller.h"

#include "app/platform/windowframe.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/splitview.h"
#include "document/documentpages.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace {
const int halfCount = 2;
} // namespace

SplitScreenController::SplitScreenController(QObject *parent) : QObject(parent) {}

SplitScreenController::~SplitScreenController()
{
    closeAll();
    qDeleteAll(_views);
}

void SplitScreenController::start()
{
    // Made once: later starts, including the one after a cancel, show the same halves with their
    // documents.
    if (_views.isEmpty())
        createViews();
    placeViews();
    for (SplitView *half : qAsConst(_views))
        half->showNormal();
}

void SplitScreenController::createViews()
{
    QWidget *window = Settings::instance()->mainWidget();
    if (!window)
        qDebug() << "Warning: main window not set.";
    for (int i = 0; i < halfCount; ++i) {
        auto *half = new SplitView(window);
        half->setObjectName(QStringLiteral("split_%1").arg(i));
        // Through this filter the controller learns of a half's close, whoever asks for it.
        half->installEventFilter(this);
        _views.append(half);
    }
}

void SplitScreenController::placeViews()
{
    // The outer edges of the screen take the menus.
    for (int i = 0; i < _views.size(); ++i) {
        int position = 0;
        if (i == 0)
            position = 2;
        else if (i == _views.size() - 1)
            position = 3;
        _views.at(i)->setMenuPosition(position);
    }
    Settings *settings = Settings::instance();
    const QRect screen = settings->startWindowed() ? settings->currentScreenAvailableGeometry()
                                                   : settings->currentScreenGeometry();
    // On a screen 1920 wide that starts at x 1920, each half is 960 wide, at x 1920 and 2880. The
    // division needs at least one half, which start sees to.
    const int width = screen.width() / _views.size();
    int height = screen.height();
    // The row starts at the screen's own corner, so a second screen gets its halves too.
    int x = screen.x();
    int y = screen.y();
    const bool windowMode = settings->splitScreenViewMode() == 1;
    if (windowMode) {
        if (QWidget *window = settings->mainWidget()) {
            height = window->height();
            y = window->y();
        }
    }
    for (SplitView *half : qAsConst(_views)) {
        half->setGeometry(x, y, width, height);
        if (windowMode) {
            // setGeometry placed the area inside the frame; move places the frame itself, so its
            // corner comes to x, y.
            half->move(x, y);
            // A framed half's visible edge comes to its slot, past the desktop's hidden border.
            half->move(half->pos().x() - Platform::invisibleFrameBorder(), half->pos().y());
        }
        x += width;
    }
}

void SplitScreenController::closeAll()
{
    for (SplitView *half : qAsConst(_views))
        half->close();
}

bool SplitScreenController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close || !_views.contains(static_cast<SplitView *>(watched)))
        return QObject::eventFilter(watched, event);
    // Closing one half closes both; the close of the half that started it goes on by itself.
    if (!_closing) {
        // closeAll sends the other half's close through this filter again; the flag keeps that one
        // from starting a round of its own.
        _closing = true;
        closeAll();
        _closing = false;
    }
    scheduleQuestions();
    // The event stays accepted, so the half is hidden although its own closeEvent never sees it.
    return true;
}

bool SplitScreenController::holdsUnsavedWork() const
{
    for (SplitView *half : _views) {
        if (half->documentManager()->isModified())
            return true;
    }
    return false;
}

void SplitScreenController::leave(const std::function<void()> &done)
{
    _done = done;
    closeAll();
    // The closes have scheduled the questions already; this call serves a split screen never
    // started, where no half closes and done must still run.
    scheduleQuestions();
}

// The questions come once the halves are hidden, so nothing of the split screen covers them.
void SplitScreenController::scheduleQuestions()
{
    // The flag stays set until the last answer or a cancel, so the closes of both halves lead to
    // one round of questions.
    if (_questionsPending)
        return;
    _questionsPending = true;
    QTimer::singleShot(0, this, &SplitScreenController::askNext);
}

QString SplitScreenController::questionFor(SplitView *half) const
{
    if (half == _views.value(0))
        return tr("The left board has been modified. Do you want to save your changes?");
    return tr("The right board has been modified. Do you want to save your changes?");
}

void SplitScreenController::askNext()
{
    for (SplitView *half : qAsConst(_views)) {
        // A half answered in this round is not asked about again, even if its document reads as
        // modified once more.
        if (_answered.contains(half) || !half->documentManager()->isModified())
            continue;
        _asked = half;
        UserMessage::ask(questionFor(half),
                         QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel, this,
                         SLOT(continueLeaving(QDialogButtonBox::ButtonRole)), true);
        return;
    }
    _answered.clear();
    _questionsPending = false;
    if (_done) {
        // Copied and cleared first, so done may itself call leave without its new callback being
        // wiped out.
        const std::function<void()> done = _done;
        _done = nullptr;
        done();
    }
}

void SplitScreenController::continueLeaving(QDialogButtonBox::ButtonRole role)
{
    SplitView *half = _asked;
    _asked = nullptr;
    // A half deleted while its question was open reads as null here, and the leaving is cancelled.
    if (!half) {
        cancelLeaving();
        return;
    }
    if (role == QDialogButtonBox::AcceptRole) {
        if (!saveHalf(half)) {
            cancelLeaving();
            return;
        }
    } else if (role == QDialogButtonBox::DestructiveRole) {
        // Given up: the board keeps its pages for this run, but nobody asks about them again.
        half->documentManager()->setModified(false);
    } else {
        cancelLeaving();
        return;
    }
    _answered.insert(half);
    askNext();
}

// Nothing is given up: the split screen comes back as it was.
void SplitScreenController::cancelLeaving()
{
    _answered.clear();
    _questionsPending = false;
    _done = nullptr;
    start();
}

bool SplitScreenController::saveHalf(SplitView *half)
{
    DocumentPages *manager = half->documentManager();
    QString name = manager->fileName();
    if (name.isEmpty()) {
        Settings *settings = Settings::instance();
        name = _prompt ? _prompt(half)
                       : QFileDialog::getSaveFileName(settings->mainWidget(), tr("Save File"),
                                                      settings->savePath(),
                                                      settings->documentDialogFilter(false));
    }
    if (name.isEmpty())
        return false;
    // "lesson" becomes "lesson.sorvel", while "lesson.v2" has a suffix and stays as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".sorvel");
    // After a failure the document stays modified, so the next leaving asks about it again.
    if (!manager->saveToFile(name)) {
        qWarning() << "SplitScreenController: unable to save the board to" << name;
        UserMessage::post(tr("The board could not be saved to %1.").arg(QDir::toNativeSeparators(name)));
        return false;
    }
    manager->setModified(false);
    return true;
}
