#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

// Covers the screen with a picture that the teacher drags aside to uncover what lies under it and
// brings back with the restore button; a home rectangle drawn over a still of the screen gives the
// picture a smaller place, and another picture file can be chosen. Nothing of it is stored: each
// opening starts again with the built-in picture over the whole screen.
class ScreenWrap : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenWrap(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    QRect savedGeometry() const { return m_savedGeometry; }
    QRect pictureRect() const { return m_pictureRect; }
    QRect restoreRect() const { return m_restoreRect; }
    QRect resizeRect() const { return m_resizeRect; }
    QRect settingsRect() const { return m_settingsRect; }
    QRect closeRect() const { return m_closeRect; }
    QPixmap buttonIcon() const { return m_closeIcon; }
    bool isMoved() const { return m_moved; }
    bool isSelecting() const { return m_selecting; }
    QPixmap screenPicture() const { return m_screenPicture; }

public slots:
    void showScreenWrap();
    void closeScreenWrap();
    void restoreSavedGeometry();
    void changeCurrentPixmap();
    void resizeWidget();
    void updateMask();
    void updateScale();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadDefaultPicture();
    QSize screenSize() const;
    void paintSelecting(QPainter &painter);
    void paintPicture(QPainter &painter);

    QPixmap m_picture;
    QPixmap m_restoreIcon;
    QPixmap m_resizeIcon;
    QPixmap m_settingsIcon;
    QPixmap m_closeIcon;
    bool m_selecting = false;
    QRect m_savedGeometry;
    QRect m_pictureRect;
    QRect m_restoreRect;
    QRect m_resizeRect;
    QRect m_settingsRect;
    QRect m_closeRect;
    bool m_moved = false;
    bool m_pressed = false;
    QPoint m_pressPoint;
    QPixmap m_screenPicture;
    bool m_maskDirty = true;
    bool m_choosingFile = false;
};
