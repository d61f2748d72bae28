#pragma once

class BPage;
class GraphicsView;
class QImage;

// The page shown in the view as the board shows it, and the view's picture of it on white.
QImage shownPagePicture(GraphicsView &view, BPage *page);
