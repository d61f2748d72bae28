#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

class QScreen;

// Picks what to take a picture of: the whole screen, a rectangle drawn, moved and resized over a
// darkened still of it, or an area traced in one free-hand stroke. Works on the screen that shows
// the main window and hands the result on as a pixmap; in its rectangle-only mode it also reports
// the rectangle chosen.
class ScreenWidget : public QWidget
{
    Q_OBJECT
public:
    enum ScreenshotType { ST_DESKTOP = 0, ST_RECT = 1, ST_SELECTED = 2, ST_NONE = 3 };
    Q_ENUM(ScreenshotType)

    explicit ScreenWidget(QWidget *parent = nullptr);

    void setRectangleOnly();
    ScreenshotType type() const { return m_type; }
    // Inclusive coordinates in the picker; right less than left means no selection.
    QRect selection() const { return m_selection; }
    QList<QRect> cornerHandles() const { return m_handles; }
    QRect acceptButton() const { return m_accept; }
    QRect removeButton() const { return m_remove; }
    int dragMode() const { return m_dragMode; }
    QVector<QPoint> path() const { return m_path; }

signals:
    // Null after the remove button.
    void newScreenshot(QPixmap pixmap);
    // Rectangle-only mode: the rectangle in screen device pixels, null after the remove button.
    void selectedRectangle(QRect rectangle);

public slots:
    virtual void makeScreenshot(ScreenshotType type);
    virtual void acceptDesktopScreenshot();
    virtual void acceptRectScreenshot();
    virtual void acceptSelectedScreenshot();
    virtual void clearAndClose();

public:
    virtual QRect mapToDevicePixels(const QRect &rect) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void cutOut(const QVector<QPoint> &path, const QRect &traceBounds);
    void pressRectangle(const QPoint &p);
    void startRectangle(const QPoint &p);
    void moveRectangle(const QPoint &p);
    void placeButtons();
    void rebuildHandles();
    // From the picker's own coordinates to the current screen's.
    QPoint pickerOffset() const;
    static double screenRatio();
    void paintRectangle(QPainter &painter);
    void paintTrace(QPainter &painter);

    bool m_pressed = false;
    QPoint m_anchor;
    QRect m_selection;
    QList<QRect> m_handles;
    QRect m_accept;
    QRect m_remove;
    ScreenshotType m_type = ST_NONE;
    QPixmap m_acceptImage;
    QPixmap m_removeImage;
    int m_dragMode = 3;
    int m_handleIndex = 0;
    bool m_removed = false;
    bool m_rectangleOnly = false;
    QVector<QPoint> m_path;
    int m_minX = 0;
    int m_minY = 0;
    int m_maxX = 0;
    int m_maxY = 0;
};
