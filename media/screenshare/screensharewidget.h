#pragma once

#include "media/playback/bmultimedia.h"

// The page object that shows, on a receiving computer, the screen another computer of the class
// shares: a live stream that fills the free part of the board and lies above every object.
class ScreenShareWidget : public BMultimedia
{
public:
    explicit ScreenShareWidget(const QString &id = QString());

    // The stream's location; the hint is not used, a stream is never a local file.
    bool openMedia(const QString &path, bool localHint) override;
    void addedToPage() override;
    void onResize() override;

    // The z value above every object of a page.
    static double topZValue();
    // The free part of the board view, where the picture goes.
    static QRectF freeView();

protected:
    void prepareFrame(QImage &image) override;
};
