/*
 * Plays a shared screen as a page object. The stream is opened at the size of the board's free
 * area, the object is put at the page origin on top, and the picture is refitted when a resize is
 * reported. Opening, placing and resizing each ask freeView afresh and use its size, not its
 * position.
 */
#include "media/screenshare/screensharewidget.h"

#include "app/settings/settings.h"
#include "document/boardcontroller.h"
#include "document/toolselection.h"

#include <QFont>
#include <QPainter>

#include <limits>

ScreenShareWidget::ScreenShareWidget(const QString &id) : BMultimedia(id, false)
{
    setObjectType(ToolSelection::T_SCREENSHARE_WIDGET);
    setViewFit(true, true, true);
    setAutoPlay(true);
}

double ScreenShareWidget::topZValue()
{
    return std::numeric_limits<double>::max() - 10 + 1;
}

QRectF ScreenShareWidget::freeView()
{
    BoardController *controller = BoardController::mainController();
    // Without a controller the rectangle is empty; addedToPage and onResize test for that and then
    // leave the scale alone.
    return controller ? controller->freeBoardRect() : QRectF();
}

bool ScreenShareWidget::openMedia(const QString &path, bool localHint)
{
    Q_UNUSED(localHint)
    // A share is always an MPEG transport stream: datagrams someone else sends to the port first
    // cannot make the player take it for another format and never show the share.
    const QStringList options{
        QStringLiteral("network-caching=%1").arg(Settings::instance()->screenShareVlcCache()),
        QStringLiteral("demux=ts")};
    const QSizeF view = freeView().size();
    return openStream(path, options, QSize(int(view.width()), int(view.height())));
}

void ScreenShareWidget::prepareFrame(QImage &image)
{
    image.fill(QColor(QStringLiteral("#006B8F")));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(18);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, BMultimedia::tr("Initializing video..."));
}

void ScreenShareWidget::addedToPage()
{
    prepareGeometryChange();
    moveTo(QPointF(0, 0));
    setZValue(topZValue());
    const QSizeF view = freeView().size();
    if (!view.isEmpty())
        scaleToRect(view);
}

void ScreenShareWidget::onResize()
{
    const QSize view = freeView().size().toSize();
    if (view.isEmpty() || frameSize().isEmpty())
        return;
    // The picture keeps its shape and is centred, with bars on the spare sides. A 1600x900 frame
    // in an 800x600 view becomes 800x450, placed at x 0 and y 75.
    const QSize scaled = frameSize().scaled(view, Qt::KeepAspectRatio);
    fitToRect(QRectF((view.width() - scaled.width()) * 0.5, (view.height() - scaled.height()) * 0.5,
                     scaled.width(), scaled.height()));
}
