/*
 * Declares the painted, clickable base widget and three free helpers for icons, masks and label
 * colours. Setters fill private fields that the paint, mouse and animation code reads later.
 * showWidget and hideWidget either switch visibility at once or, once setAnimated or
 * setAnimationType has turned animation on, run one of two animation groups and report the end by
 * signal. The mouse handlers share m_pressed and m_moved, which decide whether a release counts as
 * a click or as the end of a move. Subclasses steer slides and drags through the protected fields
 * naturalSize, animationRect and dragText.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

// Pointers to these types are enough here, so the header stays light; code that calls into them
// has to include the Qt header itself.
class QGraphicsOpacityEffect;
class QLabel;
class QMovie;
class QParallelAnimationGroup;
class QPropertyAnimation;

// Loads an image file through QPixmapCache, so that every widget showing the same icon
// decodes it once.
QPixmap cachedPixmap(const QString &path);
// The rectangle with each corner cut to a quarter circle of the radius, for QWidget::setMask.
QRegion roundedRectRegion(const QRect &rect, int radius);
// The style sheet that gives a label the colour (as the kit writes colours: #rrggbb).
QString labelColorSheet(const QColor &color);

// The painted base of every panel, dialog, menu and tool window: background colours and
// images with hover, pressed and checked looks, a border, an icon, a text label, theme
// colours, show and hide animations, clicks, long presses and dragging.
class CustomWidget : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("Version", "2.0.0")

public:
    // Values 0 to 5 and FREE_GEOMETRY animate the geometry, and OPACITY alone animates the opacity
    // effect. The four slide kinds with OPACITY in their name do not fade.
    enum AnimationType {
        TOP_TO_BOTTOM_SLIDE = 0,
        BOTTOM_TO_TOP_SLIDE = 1,
        LEFT_TO_RIGHT_OPACITY = 2,
        RIGHT_TO_LEFT_OPACITY = 3,
        // The two kinds ending in 2 return to the place remembered in animationRect, where the
        // first two slide into the parent's top left corner.
        LEFT_TO_RIGHT_OPACITY2 = 4,
        RIGHT_TO_LEFT_OPACITY2 = 5,
        OPACITY = 6,
        // Takes its end points from setAnimationRects, so set those before the first show or hide
        // of this kind.
        FREE_GEOMETRY = 7
    };
    // Has to follow the enum; it gives the meta-object the value names, so the animationType
    // property can be read and written by name.
    Q_ENUM(AnimationType)

private:
    // STORED false tells tools that save properties to leave an entry out, and DESIGNABLE hasText
    // offers the margins only while there is a text. A setter with extra parameters is called with
    // their defaults: writing isMovable as true also allows both directions and turns cursor
    // following off.
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QFont textFont READ textFont WRITE setTextFont)
    Q_PROPERTY(QMargins textMargins READ textMargins WRITE setTextMargins STORED false DESIGNABLE hasText)
    Q_PROPERTY(int textMarginLeft READ textMarginLeft WRITE setTextMarginLeft STORED false DESIGNABLE hasText)
    Q_PROPERTY(
        int textMarginRight READ textMarginRight WRITE setTextMarginRight STORED false DESIGNABLE hasText)
    Q_PROPERTY(int textMarginTop READ textMarginTop WRITE setTextMarginTop STORED false DESIGNABLE hasText)
    Q_PROPERTY(
        int textMarginBottom READ textMarginBottom WRITE setTextMarginBottom STORED false DESIGNABLE hasText)
    Q_PROPERTY(int textPixelSize READ textPixelSize WRITE setTextPixelSize STORED false)
    Q_PROPERTY(int minMaxHeight READ minMaxHeight WRITE setMinMaxHeight STORED false)
    Q_PROPERTY(int minMaxWidth READ minMaxWidth WRITE setMinMaxWidth STORED false)
    Q_PROPERTY(bool isMovable READ isMovable WRITE setMovable)
    Q_PROPERTY(bool isAutoHide READ isAutoHide WRITE setAutoHide)
    Q_PROPERTY(bool isCheckable READ isCheckable WRITE setCheckable)
    Q_PROPERTY(bool isChecked READ isChecked WRITE setChecked)
    Q_PROPERTY(bool isGrayOnDisable READ isGrayOnDisable WRITE setGrayOnDisable)
    Q_PROPERTY(bool isAnimated READ isAnimated WRITE setAnimated)
    Q_PROPERTY(bool backgroundFlipY READ backgroundFlipY WRITE setBackgroundFlipY)
    Q_PROPERTY(bool drawBorder READ drawBorder WRITE enableBorder)
    Q_PROPERTY(bool isDragAndDrop READ isDragAndDrop WRITE setIsDragAndDrop)
    Q_PROPERTY(int borderSize READ borderSize WRITE setBorderSize)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(AnimationType animationType READ animationType WRITE setAnimationType DESIGNABLE isAnimated)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor backgroundColorChecked READ backgroundColorChecked WRITE setBackgroundColorChecked)
    Q_PROPERTY(QColor backgroundColorHover READ backgroundColorHover WRITE setBackgroundColorHover)
    Q_PROPERTY(QMovie *movie READ movie WRITE setMovie DESIGNABLE false)
    Q_PROPERTY(QString moviePath READ moviePath WRITE setMoviePath)
    Q_PROPERTY(QSize nativeSize READ nativeSize WRITE setNativeSize)
    Q_PROPERTY(QSize minMaxSize READ minMaxSize WRITE setMinMaxSize)
    Q_PROPERTY(QPixmap icon READ icon WRITE setIcon)

public:
    explicit CustomWidget(QWidget *parent = nullptr);
    ~CustomWidget() override;

    // Properties.
    QString text() const { return m_text; }
    void setText(const QString &text, Qt::Alignment alignment = Qt::AlignCenter);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QFont textFont() const;
    void setTextFont(const QFont &font);
    QMargins textMargins() const { return m_textMargins; }
    void setTextMargins(const QMargins &margins);
    int textMarginLeft() const { return m_textMargins.left(); }
    int textMarginRight() const { return m_textMargins.right(); }
    int textMarginTop() const { return m_textMargins.top(); }
    int textMarginBottom() const { return m_textMargins.bottom(); }
    void setTextMarginLeft(int margin);
    void setTextMarginRight(int margin);
    void setTextMarginTop(int margin);
    void setTextMarginBottom(int margin);
    int textPixelSize() const;
    void setTextPixelSize(int pixelSize);
    int minMaxHeight() const;
    void setMinMaxHeight(int height);
    int minMaxWidth() const;
    void setMinMaxWidth(int width);
    bool isMovable() const { return m_isMovable; }
    // The flags after the first matter only while movable is true, and each call replaces all
    // four. A move target set with setMoveTarget takes precedence over this way of moving.
    void setMovable(bool movable, bool horizontally = true, bool vertically = true,
                    bool followCursor = false);
    bool isAutoHide() const { return m_isAutoHide; }
    bool isCheckable() const { return m_isCheckable; }
    // Turning this off keeps the present checked state; what stops is the flip on a left button
    // release.
    void setCheckable(bool checkable) { m_isCheckable = checkable; }
    bool isChecked() const { return m_isChecked; }
    bool isGrayOnDisable() const { return m_isGrayOnDisable; }
    void setGrayOnDisable(bool gray, const QList<QColor> &exemptColors = QList<QColor>(),
                          double lightness = 0.0);
    bool isAnimated() const { return m_isAnimated; }
    void setAnimated(bool on);
    bool backgroundFlipY() const { return m_backgroundFlipY; }
    // Stores the value without asking for a repaint, unlike setBackgroundFlippedX, so a visible
    // widget shows the change at its next paint.
    void setBackgroundFlipY(bool flip) { m_backgroundFlipY = flip; }
    // The background picture mirrored left to right.
    bool isBackgroundFlippedX() const { return backgroundFlipX; }
    void setBackgroundFlippedX(bool flip)
    {
        backgroundFlipX = flip;
        update();
    }
    bool drawBorder() const { return m_drawBorder; }
    void enableBorder(bool on);
    bool isDragAndDrop() const { return m_isDragAndDrop; }
    void setIsDragAndDrop(bool on) { m_isDragAndDrop = on; }
    int borderSize() const { return m_borderSize; }
    void setBorderSize(int size);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    AnimationType animationType() const { return m_animationType; }
    void setAnimationType(AnimationType type);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor backgroundColorChecked() const { return m_backgroundColorChecked; }
    // A valid colour here also counts as a pressed look, which makes a press and a release repaint
    // the widget.
    void setBackgroundColorChecked(const QColor &color) { m_backgroundColorChecked = color; }
    QColor backgroundColorHover() const { return m_backgroundColorHover; }
    void setBackgroundColorHover(const QColor &color);
    QMovie *movie() const { return m_movie; }
    void setMovie(QMovie *movie);
    QString moviePath() const;
    void setMoviePath(const QString &path);
    QSize nativeSize() const { return m_nativeSize; }
    void setNativeSize(const QSize &size);
    QSize minMaxSize() const;
    void setMinMaxSize(const QSize &size);
    QPixmap icon() const;
    void setIcon(const QPixmap &icon);

    // Looks.
    void setBackgroundColors(const QColor &normal, const QColor &checked);
    void setBorder(bool on, const QColor &color, int width);
    void setCircleShape(bool on) { m_circleShape = on; }
    void setRoundedCorners(bool on, int size = -1, bool vertical = false);
    void setRoundMask(int radius);
    void setBackgroundImages(const QPixmap &normal, const QPixmap &checked,
                             Qt::AspectRatioMode aspectMode = Qt::IgnoreAspectRatio);
    void setBackgroundImagePaths(const QString &normal, const QString &checked,
                                 Qt::AspectRatioMode aspectMode = Qt::IgnoreAspectRatio);
    void setHoverBackground(const QPixmap &pixmap);
    void setHoverBackgroundPath(const QString &path);
    void setIcons(const QPixmap &normal, const QPixmap &checked,
                  Qt::AspectRatioMode aspectMode = Qt::IgnoreAspectRatio);
    void setIconPaths(const QString &normal, const QString &checked = QString(),
                      Qt::AspectRatioMode aspectMode = Qt::IgnoreAspectRatio);
    void setHoverIcon(const QPixmap &pixmap);
    void setHoverIconPath(const QString &path);
    void setSidePixmap(const QPixmap &pixmap);
    void setSidePixmapPath(const QString &path);
    void setTextMarginValues(int left, int right, int top, int bottom);
    void setFixedWidgetSize(int width, int height);
    void setTextElided(bool elided) { m_textElided = elided; }
    // A text wider than the widget breaks between its words onto further lines.
    void setTextWordWrap(bool wrap);
    bool textWordWrap() const;
    void setUpdatesSuspended(bool suspended);
    // Returned by value, so changing the result does not touch the widget's own map.
    QMap<QString, int> savedWidths() const { return m_savedWidths; }
    void restoreSavedWidths();
    void setThemeObject(const QString &name);
    QString themeObject() const { return m_themeObject; }
    void setBackgroundRotation(int degrees);

    // Behaviour.
    void setCloseOnCtrlW(bool on) { m_closeOnCtrlW = on; }
    // The widget still handles the event in full; it only marks it as ignored, so Qt offers it to
    // the parent as well.
    void setPassMouseEvents(bool on) { m_passMouseEvents = on; }
    // A widget that times its own long press turns the kit's off, so a long hold still clicks.
    void setLongPressEnabled(bool on) { m_longPressEnabled = on; }
    // The target is neither owned nor watched. It must outlive this widget or be replaced by
    // another call before it is deleted. With no target the widget only emits moveRequest and
    // leaves the moving to the receiver.
    void setMoveTarget(bool on, QWidget *target = nullptr);
    // Both limits apply only when the widget follows the cursor, and a value of 0 or less means no
    // limit. The one for x replaces the parent's right edge, while the one for y is applied in
    // addition to the parent's bottom edge.
    void setMaxMoveX(int x) { m_maxMoveX = x; }
    void setMaxMoveY(int y) { m_maxMoveY = y; }
    void setAnimationRects(const QRect &hideEnd, const QRect &showEnd);
    // Does nothing until animation is on, and setAnimated(true) creates new animations with the
    // default times, so call this last.
    void setAnimationDuration(int ms);
    // showWidget and hideWidget test this to drop a request that comes in the middle of a slide,
    // apart from a show that overrides a hide.
    bool isAnimationRunning() const { return m_showAnimationRunning || m_hideAnimationRunning; }
    void showOnScreen();
    void moveIntoScreen();
    void centerOn(QWidget *other);
    void centerInParent();

    // Theme colour text as the kit reads it: "R,G,B", "R,G,B,A", "#RRGGBB" or a colour name;
    // an unreadable value gives an invalid colour and one log line naming the theme object.
    static QColor parseThemeColor(const QString &value, const QString &themeObject = QString());
    // Every non-transparent pixel no brighter than threshold in each channel takes the
    // target's red, green and blue.
    static QImage replaceDarkPixels(const QImage &image, const QColor &threshold, const QColor &target);
    // The disabled look of an icon.
    static QImage grayImage(const QImage &image, const QList<QColor> &exemptColors, double lightness);

    // Qt routes show() and hide() through this virtual method, so visibleChanged is emitted for
    // them too and not just for showWidget and hideWidget.
    void setVisible(bool visible) override;

public slots:
    // The shorter overloads pass showLower as false and setFocus as true. Being overloaded, the
    // slot needs QOverload when it is connected by pointer.
    void showWidget(bool showLower, bool setFocus);
    void showWidget(bool showLower);
    void showWidget();
    void hideWidget();
    void setAutoHide(bool hide) { m_isAutoHide = hide; }
    void setChecked(bool checked);
    void setWidgetScale(double scale);
    void updateIconsSize();
    void updateTheme();

signals:
    void geometryChanged(QRect geometry);
    // A plain left click inside the widget arrives as pressed, released, colorClicked if the
    // background colour is valid, toggled if the widget is checkable, and last clicked. A receiver
    // of clicked therefore already sees the new checked state.
    void pressed();
    void clicked();
    void released();
    void pressedAndMoved();
    // Carries the position of the mouse pointer at that moment, not the place the focus went to.
    void focusOut(QPoint globalPos);
    void colorClicked(QColor color);
    // hideWidget emits this when the widget is not animated; an animated hide ends with
    // hideAnimationEnded instead.
    void closed();
    void showAnimationEnded();
    void hideAnimationEnded();
    void visibleChanged(bool visible);
    void widgetMoved();
    // The delta is the pointer's travel since the last mouse event, not since the press, so a
    // receiver adds it to the current position.
    void moveRequest(QPoint delta);
    // Takes the place of clicked: a release that ends a move emits neither clicked nor toggled.
    void moveFinished();
    void toggled(bool checked);
    void widgetChecked();
    void mouseEnter();
    void mouseLeft();
    void longPress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    bool backgroundFlipX = false;
    // The place and full size of the last slide. slideRects writes it, and the two kinds ending in
    // 2 read it back, because after a hide the widget's own position is off to the side.
    QRect animationRect;
    QString dragText;
    // The full size a slide opens to. While either side is below 1, the next animated show fills
    // it from the current size; after that it stays, so a subclass that changes its size has to
    // update this too or the next slide restores the old one.
    QSize naturalSize = QSize(-1, -1);
    bool iconsDirty = false;
    int backgroundRotation = 0;

private slots:
    void showAnimationFinished();
    void hideAnimationFinished();
    void resizeToMovie(QSize size);
    void onLongPressTimerTimeout();
    void themeReplaceIconColor();

private:
    bool hasText() const { return !m_text.isEmpty(); }
    bool hasPressedLook() const;
    void ensureTextLabel();
    void applyTextColorToLabel();
    void layoutText();
    void rescaleSidePixmap();
    void applyMovedRule(const QMouseEvent *event);
    void startDrag();
    void prepareAnimation(bool showing);
    // Fills both rectangles for the six slide kinds. shown and hidden name the two states, not
    // start and end; prepareAnimation turns them into a direction.
    void slideRects(bool showing, QRect &shown, QRect &hidden);
    void startShow(bool showLower);
    void paintBackgroundColor(QPainter &painter);
    void paintBackgroundImages(QPainter &painter);
    void paintIcon(QPainter &painter);
    void paintBorder(QPainter &painter);
    QRectF roundedArea() const;
    QPixmap scaledToWidget(const QPixmap &pixmap, Qt::AspectRatioMode mode) const;
    bool scaleLater(int images);
    void storeHoverPixmap(QPixmap &target, const QPixmap &pixmap, Qt::AspectRatioMode mode);
    void updateMouseTracking();

    bool m_passMouseEvents = false;
    bool m_longPressEnabled = true;
    // True from a press until something uses it up: the release, a long press, a show or a hide,
    // or the pointer leaving a widget with a hover or pressed look. A release without it emits no
    // clicked.
    bool m_pressed = false;
    bool m_isMovable = false;
    bool m_moved = false;
    bool m_moveHorizontally = false;
    bool m_moveVertically = false;
    bool m_followCursor = false;
    bool m_moveTargetMode = false;
    bool m_isDragAndDrop = false;
    bool m_isCheckable = false;
    bool m_isChecked = false;
    bool m_isAutoHide = false;
    bool m_hovered = false;
    bool m_circleShape = false;
    bool m_roundedCorners = false;
    bool m_drawBorder = false;
    bool m_isAnimated = false;
    // Set before the group starts and cleared when it finishes. hideWidget starts nothing while
    // either flag is set, and showWidget clears the hide flag before starting, so they do not set
    // both at once.
    bool m_showAnimationRunning = false;
    bool m_hideAnimationRunning = false;
    bool m_backgroundFlipY = false;
    bool m_backgroundFromPaths = false;
    bool m_hoverBackgroundFromPath = false;
    bool m_iconsFromPaths = false;
    bool m_hoverIconFromPath = false;
    bool m_isGrayOnDisable = true;
    double m_grayLightness = 0.0;
    int m_maxMoveX = -1;
    int m_maxMoveY = -1;
    int m_roundedSize = -1;
    bool m_roundedVertical = false;
    int m_borderSize = -1;
    QWidget *m_moveTarget = nullptr;
    QLabel *m_textLabel = nullptr;
    QMargins m_textMargins;
    // Screen position of the pointer at the press or the last move. Screen coordinates are needed
    // because the widget's own coordinates shift as it moves under the pointer.
    QPoint m_lastGlobalPos;
    QString m_backgroundPath;
    QString m_backgroundCheckedPath;
    QString m_hoverBackgroundPath;
    QString m_iconPath;
    QString m_iconCheckedPath;
    QString m_hoverIconPath;
    QString m_text;
    QColor m_backgroundColor;
    QColor m_backgroundColorChecked;
    QColor m_backgroundColorHover;
    QColor m_borderColor;
    QColor m_textColor;
    QPixmap m_background;
    QPixmap m_backgroundChecked;
    QPixmap m_hoverBackground;
    QPixmap m_icon;
    QPixmap m_iconChecked;
    QPixmap m_hoverIcon;
    QPixmap m_grayIcon;
    // Images given while the widget is hidden are kept as given and fitted at its first paint:
    // a panel never opened never pays for them. Bits of PendingImages.
    enum PendingImages {
        PendingBackgrounds = 1,
        PendingHoverBackground = 2,
        PendingIcons = 4,
        PendingHoverIcon = 8
    };
    // The values are single bits so that they combine: backgrounds and a hover icon both waiting
    // give 1 + 8 = 9.
    int m_pendingImages = 0;
    bool m_fittingImages = false;
    QPixmap m_sidePixmap;
    QPixmap m_sidePixmapScaled;
    AnimationType m_animationType = TOP_TO_BOTTOM_SLIDE;
    // A group holds an animation only while it runs. Both groups and the animations are reused
    // from one show to the next, so none may be deleted when it stops.
    QParallelAnimationGroup *m_showGroup = nullptr;
    QParallelAnimationGroup *m_hideGroup = nullptr;
    // Shared by the show and the hide group. An animation belongs to one group at a time, which is
    // why a finished group hands it back.
    QPropertyAnimation *m_geometryAnimation = nullptr;
    QPropertyAnimation *m_opacityAnimation = nullptr;
    QPropertyAnimation *m_windowOpacityAnimation = nullptr;
    QGraphicsOpacityEffect *m_opacityEffect = nullptr;
    // Separate from naturalSize; the slides do not read this one.
    QSize m_nativeSize = QSize(-1, -1);
    Qt::AspectRatioMode m_backgroundAspectMode = Qt::IgnoreAspectRatio;
    Qt::AspectRatioMode m_iconAspectMode = Qt::IgnoreAspectRatio;
    QMovie *m_movie = nullptr;
    QMap<QString, int> m_savedWidths;
    bool m_applyingTextGeometry = false;
    bool m_updatesSuspended = false;
    QList<QColor> m_grayExemptColors;
    bool m_textElided = false;
    // Used by FREE_GEOMETRY only: a hide ends here and a show ends at m_showEndRect, each starting
    // from wherever the widget is.
    QRect m_hideEndRect;
    QRect m_showEndRect;
    bool m_closeOnCtrlW = false;
    // Started by a press and stopped by a release or any mouse move, so only a hold without
    // movement reaches longPress.
    QTimer m_longPressTimer;
    QString m_themeObject;
    QColor m_replaceIconThreshold;
    QColor m_replaceIconTarget;
    QString m_iconThemeKey;
};
