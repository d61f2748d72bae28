// The board opens the document camera by name; its frames and recordings come back to the board.
#include "app/services/codecs.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/toolwindowhook.h"
#include "board/viewcontroller.h"
#include "document/bimage.h"
#include "document/mediafactory.h"
#include "media/capture/camera/physicalshowclassic.h"

#include <QFileInfo>
#include <QPixmap>
#include <QUrl>

namespace {

// A recording joins the page as a video object at the view's centre. Should the file not open as
// one, the film's icon stands in, whose link opens the file.
void addRecording(ViewController *board, const QString &path)
{
    if (!board->page())
        return;
    QPointF at;
    if (QGraphicsView *view = board->view()) {
        const QRect area = view->viewport()->rect();
        at = view->mapToScene(area.center());
    }
    if (auto *video = dynamic_cast<BImage *>(MediaFactory::make(QString(), path, false))) {
        const QRectF shown = video->boundingRect();
        video->moveTo(at - QPointF(shown.width() / 2.0, shown.height() / 2.0));
        board->addObjectToPage(video, false);
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    QPixmap icon(QStringLiteral(":/icons/icons/fileFormats/%1.png").arg(suffix));
    if (icon.isNull())
        icon = QPixmap(QStringLiteral(":/icons/icons/fileFormats/mp4.png"));
    auto *link = new BImage(generateUniqueId(6));
    link->setPixmap(at - QPointF(icon.width() / 2.0, icon.height() / 2.0), icon);
    link->setHyperlink(QUrl::fromLocalFile(path).toString());
    board->addObjectToPage(link, false);
}

QWidget *create(QWidget *parent)
{
    auto *window = new PhysicalShowClassic(parent);
    ViewController *board = ViewController::instance();
    QObject::connect(window, &PhysicalShowClassic::screens, board, &ViewController::inserScreeens);
    QObject::connect(window, &PhysicalShowClassic::addVideoToDocument, board,
                     [board](const QString &path) { addRecording(board, path); });
    return window;
}

void show(QWidget *window)
{
    if (auto *camera = qobject_cast<PhysicalShowClassic *>(window))
        camera->showAndRefresh();
}

const ToolWindowHook::Registration physicalshowwindowRegistration(QStringLiteral("PhysicalShow"), create,
                                                                  show);

} // namespace
