/*
 * Draws a widget in layers (background colour, background pictures, icon, side picture, border,
 * movie) and lays out its text in a child label created on first need. Setters store state, and
 * paintEvent() picks colours and pictures from it by the hovered, pressed, checked and enabled
 * flags. Pictures are fitted late: a hidden widget marks them pending, a resize marks them dirty,
 * and the next paint refits them through updateIconsSize(). Theme values arrive through
 * updateTheme(), which writes the same fields as the setters and recolours the icon as its last
 * step.
 */
#include "widgets/customwidget.h"

#include "app/settings/theme.h"
#include "widgets/pixmappreload.h"

#include <QDebug>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QVariant>

#include <utility>

// Looks in Qt's pixmap cache first, then among the preloaded images, and reads the path itself
// last. The result is stored under the path, so a later call can skip the load for as long as the
// cache keeps the entry.
QPixmap cachedPixmap(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    // The limit is counted in kilobytes, so this is 100 MB. It is only ever raised here; a larger
    // limit set elsewhere stays.
    if (QPixmapCache::cacheLimit() < 102400)
        QPixmapCache::setCacheLimit(102400);
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    QImage preloaded;
    if (PixmapPreload::take(path, &preloaded))
        pixmap = QPixmap::fromImage(std::move(preloaded));
    else
        pixmap = QPixmap(path);
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

// Cuts a square of side radius out of each corner and puts back the part of it that lies inside an
// ellipse of twice that size. QRect::right() is left + width - 1, hence the + 1 terms: for a rect
// 100 wide at x = 0 and radius 10, the right squares start at 99 - 10 + 1 = 90 and the right
// ellipses at 99 - 20 + 1 = 80.
QRegion roundedRectRegion(const QRect &r, int radius)
{
    QRegion region(r);
    const int d = 2 * radius;
    const QRect corners[4] = {QRect(r.left(), r.top(), radius, radius),
                              QRect(r.right() - radius + 1, r.top(), radius, radius),
                              QRect(r.left(), r.bottom() - radius + 1, radius, radius),
                              QRect(r.right() - radius + 1, r.bottom() - radius + 1, radius, radius)};
    const QRect ellipses[4] = {QRect(r.left(), r.top(), d, d), QRect(r.right() - d + 1, r.top(), d, d),
                               QRect(r.left(), r.bottom() - d + 1, d, d),
                               QRect(r.right() - d + 1, r.bottom() - d + 1, d, d)};
    for (int i = 0; i < 4; ++i) {
        region -= QRegion(corners[i]);
        region += QRegion(corners[i]).intersected(QRegion(ellipses[i], QRegion::Ellipse));
    }
    return region;
}

// QVariant turns the colour into its hex name, so red gives "QLabel { color: #ff0000; }".
QString labelColorSheet(const QColor &color)
{
    return QStringLiteral("QLabel { color: %1; }").arg(QVariant(color).toString());
}

CustomWidget::CustomWidget(QWidget *parent) : QWidget(parent)
{
    // Half a second. Only the interval is set here; the timer is not started.
    m_longPressTimer.setInterval(500);
    connect(&m_longPressTimer, &QTimer::timeout, this, &CustomWidget::onLongPressTimerTimeout);
}

CustomWidget::~CustomWidget()
{
    // The destructor body runs before the members and the QWidget base are torn down, so the
    // animations are stopped while the widget is still whole.
    if (m_showGroup)
        m_showGroup->stop();
    if (m_hideGroup)
        m_hideGroup->stop();
    setAnimated(false);
    if (m_movie) {
        // Disconnecting first keeps the movie's signals from reaching a half-destroyed widget. The
        // movie is deleted only when this widget is its parent; one with another owner lives on.
        disconnect(m_movie, nullptr, this, nullptr);
        if (m_movie->parent() == this)
            delete m_movie;
        m_movie = nullptr;
    }
}

// Text and its label.

void CustomWidget::ensureTextLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        m_textLabel->show();
    }
}

// Needs an existing label; both callers go through ensureTextLabel() first.
void CustomWidget::applyTextColorToLabel()
{
    m_textLabel->setStyleSheet(labelColorSheet(m_textColor));
}

void CustomWidget::setText(const QString &text, Qt::Alignment alignment)
{
    m_text = text;
    ensureTextLabel();
    m_textLabel->setText(text);
    m_textLabel->setAlignment(alignment);
    // The colour may have been stored by updateTheme() before there was a label, so a new label
    // picks it up here.
    if (m_textColor.isValid())
        applyTextColorToLabel();
    layoutText();
}

// Wrapping does not enter the width that layoutText() works out: that measures the text split at
// line feeds only.
void CustomWidget::setTextWordWrap(bool wrap)
{
    ensureTextLabel();
    m_textLabel->setWordWrap(wrap);
}

bool CustomWidget::textWordWrap() const
{
    return m_textLabel && m_textLabel->wordWrap();
}

void CustomWidget::setTextColor(const QColor &color)
{
    ensureTextLabel();
    m_textColor = color;
    applyTextColorToLabel();
    layoutText();
}

QFont CustomWidget::textFont() const
{
    return m_textLabel ? m_textLabel->font() : QFont();
}

void CustomWidget::setTextFont(const QFont &font)
{
    ensureTextLabel();
    m_textLabel->setFont(font);
    layoutText();
}

// The margins decide the height of the side picture, and the picture's width decides where the
// text starts, so the rescale has to come before the layout. The setters for single margins all
// pass through here.
void CustomWidget::setTextMargins(const QMargins &margins)
{
    m_textMargins = margins;
    rescaleSidePixmap();
    layoutText();
}

void CustomWidget::setTextMarginLeft(int margin)
{
    setTextMargins(QMargins(margin, m_textMargins.top(), m_textMargins.right(), m_textMargins.bottom()));
}

void CustomWidget::setTextMarginRight(int margin)
{
    setTextMargins(QMargins(m_textMargins.left(), m_textMargins.top(), margin, m_textMargins.bottom()));
}

void CustomWidget::setTextMarginTop(int margin)
{
    setTextMargins(QMargins(m_textMargins.left(), margin, m_textMargins.right(), m_textMargins.bottom()));
}

void CustomWidget::setTextMarginBottom(int margin)
{
    setTextMargins(QMargins(m_textMargins.left(), m_textMargins.top(), m_textMargins.right(), margin));
}

// The arguments run left, right, top, bottom, while QMargins takes left, top, right, bottom.
void CustomWidget::setTextMarginValues(int left, int right, int top, int bottom)
{
    setTextMargins(QMargins(left, top, right, bottom));
}

// Gives -1 without a label, and also when the label's font was sized in points, as QFont then has
// no pixel size.
int CustomWidget::textPixelSize() const
{
    return m_textLabel ? m_textLabel->font().pixelSize() : -1;
}

void CustomWidget::setTextPixelSize(int pixelSize)
{
    ensureTextLabel();
    QFont font = m_textLabel->font();
    font.setPixelSize(pixelSize);
    m_textLabel->setFont(font);
    layoutText();
}

void CustomWidget::setSidePixmap(const QPixmap &pixmap)
{
    // The picture is kept in its given size beside the scaled copy, so each rescale starts from
    // the full picture and repeated resizes do not wear it down.
    m_sidePixmap = pixmap;
    rescaleSidePixmap();
    layoutText();
    update();
}

void CustomWidget::setSidePixmapPath(const QString &path)
{
    setSidePixmap(QPixmap(path));
}

void CustomWidget::rescaleSidePixmap()
{
    if (m_sidePixmap.isNull()) {
        m_sidePixmapScaled = QPixmap();
        return;
    }
    // The picture fills the height between the top and bottom margins: a 60x60 picture in a widget
    // 40 high with margins of 5 and 5 becomes 30x30. When the margins leave no height the copy is
    // null, and neither layoutText() nor paintEvent() makes room for it or draws it.
    const int height = this->height() - m_textMargins.top() - m_textMargins.bottom();
    m_sidePixmapScaled = height > 0 ? m_sidePixmap.scaledToHeight(height, Qt::FastTransformation) : QPixmap();
}

// While suspended, layoutText() returns at once, so several changes can be made without laying out
// after each. Lifting the suspension does the one layout that covers them.
void CustomWidget::setUpdatesSuspended(bool suspended)
{
    m_updatesSuspended = suspended;
    if (!suspended) {
        rescaleSidePixmap();
        layoutText();
    }
}

// Puts back the limits and width noted before the text widened the widget, so that layoutText()
// measures against the width it had before and a shorter text can let it shrink again.
void CustomWidget::restoreSavedWidths()
{
    if (m_savedWidths.isEmpty())
        return;
    // Changing limits or size can send a resizeEvent(), which calls layoutText() again. With the
    // flag set, that nested call only places the label and returns instead of starting over.
    m_applyingTextGeometry = true;
    setMinimumWidth(m_savedWidths.value(QStringLiteral("minimumWidth")));
    setMaximumWidth(m_savedWidths.value(QStringLiteral("maximumWidth")));
    resize(m_savedWidths.value(QStringLiteral("width")), height());
    m_applyingTextGeometry = false;
}

// Places the label inside the margins and to the right of the side picture, and widens the widget
// when the longest line does not fit. Does nothing without a label or while updates are suspended.
void CustomWidget::layoutText()
{
    if (!m_textLabel || m_updatesSuspended)
        return;
    const QMargins &m = m_textMargins;
    // Taken by a nested call from a resize made below, and for elided text, which must not widen
    // the widget.
    if (m_applyingTextGeometry || m_textElided) {
        m_textLabel->setGeometry(m.left(), m.top(), width() - m.left() - m.right(),
                                 height() - m.top() - m.bottom());
        return;
    }
    restoreSavedWidths();
    m_applyingTextGeometry = true;

    QRect textRect(m.left(), m.top(), width() - m.left() - m.right(), height() - m.top() - m.bottom());
    // setLeft() keeps the right edge where it is, so the rectangle gets narrower by the picture's
    // width plus a gap of 5.
    if (!m_sidePixmapScaled.isNull())
        textRect.setLeft(m.left() + 5 + m_sidePixmapScaled.width());
    // A text of several lines needs the width of its widest line.
    const QFontMetrics metrics(m_textLabel->font());
    int tw = 0;
    for (const QString &line : m_text.split(QLatin1Char('\n')))
        tw = qMax(tw, metrics.horizontalAdvance(line));
    if (tw > textRect.left() + textRect.width()) {
        // The widths are noted before anything is changed, since restoreSavedWidths() relies on
        // them at the next layout.
        m_savedWidths.insert(QStringLiteral("minimumWidth"), minimumWidth());
        m_savedWidths.insert(QStringLiteral("maximumWidth"), maximumWidth());
        m_savedWidths.insert(QStringLiteral("width"), width());
        // The needed width is the side margins, or 10 if both are 0, plus the text and the side
        // picture with its gap. With no margins, a text of 120 and a picture 20 wide this gives 10
        // + 120 + 5 + 20 = 155.
        int need = m.left() + m.right();
        if (need == 0)
            need = 10;
        need += tw;
        if (!m_sidePixmapScaled.isNull())
            need += 5 + m_sidePixmapScaled.width();
        // The way to widen follows the limits in force. A set minimum is replaced, which also
        // makes a narrower widget grow; a maximum below 1000 counts as a real limit and is
        // replaced too. With neither in place a plain resize is enough.
        if (minimumWidth() > 0) {
            setMinimumWidth(need);
            if (maximumWidth() < 1000)
                setMaximumWidth(need);
        } else if (maximumWidth() < 1000) {
            setMaximumWidth(need);
        } else {
            resize(need, height());
        }
        textRect.setWidth(need);
    }
    m_textLabel->setGeometry(textRect);
    m_applyingTextGeometry = false;
}

// Sizes.

int CustomWidget::minMaxHeight() const
{
    // A height counts as fixed when both limits agree, and -1 means that it is not. minMaxWidth()
    // follows the same rule, and minMaxSize() answers with an invalid QSize instead.
    return minimumHeight() == maximumHeight() ? minimumHeight() : -1;
}

void CustomWidget::setMinMaxHeight(int height)
{
    setMinimumHeight(height);
    setMaximumHeight(height);
}

int CustomWidget::minMaxWidth() const
{
    return minimumWidth() == maximumWidth() ? minimumWidth() : -1;
}

void CustomWidget::setMinMaxWidth(int width)
{
    setMinimumWidth(width);
    setMaximumWidth(width);
}

void CustomWidget::setNativeSize(const QSize &size)
{
    m_nativeSize = size;
    setMinimumSize(size);
    setMaximumSize(size);
}

QSize CustomWidget::minMaxSize() const
{
    return minimumSize() == maximumSize() ? minimumSize() : QSize();
}

void CustomWidget::setMinMaxSize(const QSize &size)
{
    setMinimumSize(size);
    setMaximumSize(size);
}

void CustomWidget::setFixedWidgetSize(int width, int height)
{
    setMinMaxSize(QSize(width, height));
}

// Sizes are cut to whole pixels: 100x40 at 1.5 becomes 150x60, and 25 at 1.5 becomes 37.
void CustomWidget::setWidgetScale(double scale)
{
    const QSize size(int(width() * scale), int(height() * scale));
    // resize() is held within the old limits, so in a widget with equal limits it changes nothing,
    // and it is the new minimum or maximum set below that brings the new size. A maximum of 1000
    // or more counts as no limit and is left alone.
    resize(size);
    if (minimumWidth() > 0)
        setMinimumWidth(size.width());
    if (minimumHeight() > 0)
        setMinimumHeight(size.height());
    if (maximumWidth() < 1000)
        setMaximumWidth(size.width());
    if (maximumHeight() < 1000)
        setMaximumHeight(size.height());
}

// Colours and border.

void CustomWidget::setGrayOnDisable(bool gray, const QList<QColor> &exemptColors, double lightness)
{
    m_isGrayOnDisable = gray;
    m_grayExemptColors = exemptColors;
    // At the ends of this range grayImage() turns the picture fully white or fully black, so
    // values beyond it would add nothing.
    m_grayLightness = qBound(-1.0, lightness, 1.0);
    // The gray look shows only while disabled, so an enabled widget needs no repaint.
    if (!isEnabled())
        update();
}

// Switching on resets the border to black and 2 wide, dropping a colour or size set earlier; use
// setBorder() to choose them. Switching off leaves both values stored.
void CustomWidget::enableBorder(bool on)
{
    m_drawBorder = on;
    if (on) {
        m_borderColor = Qt::black;
        m_borderSize = 2;
    }
    update();
}

void CustomWidget::setBorder(bool on, const QColor &color, int width)
{
    m_drawBorder = on;
    if (on) {
        m_borderColor = color;
        m_borderSize = width;
    }
    update();
}

void CustomWidget::setBorderSize(int size)
{
    m_borderSize = size;
    update();
}

void CustomWidget::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void CustomWidget::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void CustomWidget::setBackgroundColors(const QColor &normal, const QColor &checked)
{
    m_backgroundColor = normal;
    m_backgroundColorChecked = checked;
    update();
}

void CustomWidget::setBackgroundColorHover(const QColor &color)
{
    m_backgroundColorHover = color;
    updateMouseTracking();
}

// Without tracking, Qt sends move events only while a button is held. Tracking goes off again when
// no hover colour, hover background or hover icon is left.
void CustomWidget::updateMouseTracking()
{
    setMouseTracking(m_backgroundColorHover.isValid() || !m_hoverBackground.isNull() ||
                     !m_hoverIcon.isNull());
}

// A size of -1 rounds the whole widget; another size is the thickness of a strip across its
// middle, upright if vertical is set. See roundedArea().
void CustomWidget::setRoundedCorners(bool on, int size, bool vertical)
{
    m_roundedCorners = on;
    m_roundedSize = size;
    m_roundedVertical = vertical;
}

// The mask is cut from the present size and resizeEvent() does not renew it, so it has to be set
// again after a resize.
void CustomWidget::setRoundMask(int radius)
{
    setMask(roundedRectRegion(rect(), radius));
}

void CustomWidget::setChecked(bool checked)
{
    m_isChecked = checked;
    update();
}

void CustomWidget::setBackgroundRotation(int degrees)
{
    backgroundRotation = degrees;
    update();
}

// Images.

QPixmap CustomWidget::scaledToWidget(const QPixmap &pixmap, Qt::AspectRatioMode mode) const
{
    // Scaling to an empty size would give a null pixmap and lose the picture, so it is handed back
    // unscaled.
    if (pixmap.isNull() || width() <= 0 || height() <= 0)
        return pixmap;
    return pixmap.scaled(size(), mode, Qt::SmoothTransformation);
}

// A hidden widget notes the images as pending; its first paint (or a call to icon()) fits them.
bool CustomWidget::scaleLater(int images)
{
    // While updateIconsSize() runs, the setters it calls must fit at once even if the widget is
    // hidden, as when icon() asks. Otherwise they would only mark the pictures pending again.
    if (isVisible() || m_fittingImages)
        return false;
    m_pendingImages |= images;
    return true;
}

// Fitting late changes members, hence the const_cast. The call settles all pending pictures, not
// just the icons.
QPixmap CustomWidget::icon() const
{
    if (m_pendingImages & (PendingIcons | PendingHoverIcon))
        const_cast<CustomWidget *>(this)->updateIconsSize();
    return m_icon;
}

void CustomWidget::setBackgroundImages(const QPixmap &normal, const QPixmap &checked,
                                       Qt::AspectRatioMode aspectMode)
{
    // Pixmaps given directly have no path to be read from again. setBackgroundImagePaths() calls
    // this method too and therefore sets the flag to true only afterwards; the icon and hover
    // setters follow the same order.
    m_backgroundFromPaths = false;
    m_backgroundAspectMode = aspectMode;
    if (scaleLater(PendingBackgrounds)) {
        // The pictures are stored at full size, and updateIconsSize() later passes them back in to
        // be scaled.
        m_background = normal;
        m_backgroundChecked = checked;
        return;
    }
    m_background = scaledToWidget(normal, aspectMode);
    m_backgroundChecked = scaledToWidget(checked, aspectMode);
    update();
}

void CustomWidget::setBackgroundImagePaths(const QString &normal, const QString &checked,
                                           Qt::AspectRatioMode aspectMode)
{
    m_backgroundPath = normal;
    m_backgroundCheckedPath = checked;
    // A hidden widget reads its pictures at its first paint.
    if (scaleLater(PendingBackgrounds)) {
        m_backgroundAspectMode = aspectMode;
        // The old pictures are dropped so that they cannot stand in for the new paths; the pending
        // bit, not the null pixmaps, makes updateIconsSize() load the new ones.
        m_background = m_backgroundChecked = QPixmap();
    } else {
        setBackgroundImages(cachedPixmap(normal), cachedPixmap(checked), aspectMode);
    }
    m_backgroundFromPaths = true;
}

// A hover picture is kept at the widget's size; showing it needs the pointer tracked.
void CustomWidget::storeHoverPixmap(QPixmap &target, const QPixmap &pixmap, Qt::AspectRatioMode mode)
{
    target = pixmap;
    if (!pixmap.isNull()) {
        // The address of the target decides which pending bit is set, so the target has to be one
        // of the two hover members themselves, not a copy. A null pixmap just clears the target
        // and leaves tracking as it is.
        if (!scaleLater(&target == &m_hoverIcon ? PendingHoverIcon : PendingHoverBackground))
            target = scaledToWidget(pixmap, mode);
        setMouseTracking(true);
    }
}

// Uses the aspect mode of the normal background, so set that background first if the mode matters.
// setHoverIcon() depends on the icon's mode in the same way.
void CustomWidget::setHoverBackground(const QPixmap &pixmap)
{
    m_hoverBackgroundFromPath = false;
    storeHoverPixmap(m_hoverBackground, pixmap, m_backgroundAspectMode);
}

void CustomWidget::setHoverBackgroundPath(const QString &path)
{
    m_hoverBackgroundPath = path;
    setHoverBackground(cachedPixmap(path));
    m_hoverBackgroundFromPath = true;
}

void CustomWidget::setIcons(const QPixmap &normal, const QPixmap &checked, Qt::AspectRatioMode aspectMode)
{
    m_iconsFromPaths = false;
    // The gray copy belongs to the old icon. Once cleared, it is made anew by
    // themeReplaceIconColor() or by the first disabled paint.
    m_grayIcon = QPixmap();
    m_iconAspectMode = aspectMode;
    m_icon = normal;
    m_iconChecked = checked;
    if (scaleLater(PendingIcons))
        return;
    // Recolouring comes before scaling, so dark pixels are matched before smooth scaling blends
    // them with their neighbours. As m_iconsFromPaths is false here, it works on the pixmap just
    // stored.
    themeReplaceIconColor();
    m_icon = scaledToWidget(m_icon, aspectMode);
    m_iconChecked = scaledToWidget(m_iconChecked, aspectMode);
    update();
}

void CustomWidget::setIcon(const QPixmap &icon)
{
    setIcons(icon, QPixmap(), Qt::IgnoreAspectRatio);
}

// An empty argument keeps the path set earlier, so one of the two icons can be changed alone.
void CustomWidget::setIconPaths(const QString &normal, const QString &checked, Qt::AspectRatioMode aspectMode)
{
    m_iconAspectMode = aspectMode;
    if (!normal.isEmpty())
        m_iconPath = normal;
    if (!checked.isEmpty())
        m_iconCheckedPath = checked;
    // Resource paths and drive paths hold ":/"; anything else names a theme icon.
    if (!normal.isEmpty() && !normal.contains(QLatin1String(":/"))) {
        // The key is remembered so that updateTheme() can look it up again when the theme changes.
        m_iconThemeKey = normal;
        const QString value = Theme::instance()->text(normal);
        if (!value.isEmpty()) {
            // A theme value can hold two paths, normal first and checked last: ":/a.png;:/b.png"
            // sets both. A single path leaves the checked one unchanged, and an empty value leaves
            // the key itself as the normal path.
            if (value.contains(QLatin1Char(';'))) {
                m_iconPath = value.section(QLatin1Char(';'), 0, 0);
                m_iconCheckedPath = value.section(QLatin1Char(';'), -1);
            } else {
                m_iconPath = value;
            }
        }
    }
    // A hidden widget reads its pictures at its first paint.
    if (scaleLater(PendingIcons)) {
        m_icon = m_iconChecked = m_grayIcon = QPixmap();
    } else {
        setIcons(cachedPixmap(m_iconPath), cachedPixmap(m_iconCheckedPath), m_iconAspectMode);
    }
    m_iconsFromPaths = true;
}

void CustomWidget::setHoverIcon(const QPixmap &pixmap)
{
    m_hoverIconFromPath = false;
    storeHoverPixmap(m_hoverIcon, pixmap, m_iconAspectMode);
}

void CustomWidget::setHoverIconPath(const QString &path)
{
    m_hoverIconPath = path;
    setHoverIcon(cachedPixmap(path));
    m_hoverIconFromPath = true;
}

void CustomWidget::updateIconsSize()
{
    // The bits are cleared before any setter runs, because themeReplaceIconColor() skips an icon
    // that is still marked pending. The copy tells the checks below what was waiting.
    const int pending = std::exchange(m_pendingImages, 0);
    const QScopedValueRollback<bool> fitting(m_fittingImages, true);
    // Pictures put off while hidden, and pictures of another size than the widget's.
    auto needs = [this, pending](int images, const QPixmap &first, const QPixmap &second = QPixmap()) {
        // Compares with the full widget size, so a picture fitted with its aspect ratio kept can
        // count as a misfit each time this runs. That is bounded by paintEvent(), which calls here
        // only after a resize or with pictures pending.
        auto misfits = [this](const QPixmap &p) { return !p.isNull() && p.size() != size(); };
        return (pending & images) || misfits(first) || misfits(second);
    };
    if (needs(PendingBackgrounds, m_background, m_backgroundChecked)) {
        // Pictures with a path are fetched again and scaled from full size. Those given as pixmaps
        // are scaled from the stored copy, which may already be a scaled one.
        if (m_backgroundFromPaths)
            setBackgroundImagePaths(m_backgroundPath, m_backgroundCheckedPath, m_backgroundAspectMode);
        else
            setBackgroundImages(m_background, m_backgroundChecked, m_backgroundAspectMode);
    }
    if (needs(PendingHoverBackground, m_hoverBackground)) {
        if (m_hoverBackgroundFromPath)
            setHoverBackgroundPath(m_hoverBackgroundPath);
        else
            setHoverBackground(m_hoverBackground);
    }
    if (needs(PendingIcons, m_icon, m_iconChecked)) {
        if (m_iconsFromPaths)
            setIconPaths(m_iconPath, m_iconCheckedPath, m_iconAspectMode);
        else
            setIcons(m_icon, m_iconChecked, m_iconAspectMode);
    }
    if (needs(PendingHoverIcon, m_hoverIcon)) {
        if (m_hoverIconFromPath)
            setHoverIconPath(m_hoverIconPath);
        else
            setHoverIcon(m_hoverIcon);
    }
}

void CustomWidget::setMovie(QMovie *movie)
{
    // Null is ignored, so this cannot be used to remove a movie. Passing the current movie again
    // must stop here too, or the code below could delete it and then use it.
    if (!movie || movie == m_movie)
        return;
    if (m_movie) {
        disconnect(m_movie, nullptr, this, nullptr);
        if (m_movie->parent() == this)
            delete m_movie;
    }
    m_movie = movie;
    // Keeping all frames spares decoding them again on every loop, at the price of memory.
    m_movie->setCacheMode(QMovie::CacheAll);
    connect(m_movie, &QMovie::resized, this, &CustomWidget::resizeToMovie);
    // updated() carries the changed rectangle, but the overload without arguments is chosen, so
    // the whole widget is repainted for each frame.
    connect(m_movie, &QMovie::updated, this, QOverload<>::of(&QWidget::update));
    if (m_movie->state() != QMovie::Running)
        m_movie->start();
    update();
}

QString CustomWidget::moviePath() const
{
    return m_movie ? m_movie->fileName() : QString();
}

void CustomWidget::setMoviePath(const QString &path)
{
    // With this widget as parent, the movie is deleted by the next setMovie() or by the
    // destructor.
    setMovie(new QMovie(path, QByteArray(), this));
}

void CustomWidget::resizeToMovie(QSize size)
{
    resize(size);
}

// Theme.

void CustomWidget::setThemeObject(const QString &name)
{
    // A widget is connected to the theme while it names a theme object. A unique connection would
    // look through the theme's connections to every widget: thousands of page tiles made at once
    // would be quadratic.
    Theme *theme = Theme::instance();
    // The connection changes only when the name goes from empty to set or back. Going from one
    // name to another keeps the existing connection, so updateTheme() is not called twice for one
    // theme change.
    if (name.isEmpty() && !m_themeObject.isEmpty())
        disconnect(theme, &Theme::themeChanged, this, &CustomWidget::updateTheme);
    else if (!name.isEmpty() && m_themeObject.isEmpty())
        connect(theme, &Theme::themeChanged, this, &CustomWidget::updateTheme);
    m_themeObject = name;
    updateTheme();
}

// Accepts a "#" or named colour, or three or four decimal channels: "10,20,30" is opaque,
// "10,20,30,128" half transparent. A channel outside 0 to 255, as in "10,20,300", gives an invalid
// colour and a debug message, while a word among the channels reads as 0. Empty text and text with
// a colon give an invalid colour without a message.
QColor CustomWidget::parseThemeColor(const QString &value, const QString &themeObject)
{
    if (value.isEmpty() || value.contains(QLatin1Char(':')))
        return QColor();
    QColor color;
    if (value.contains(QLatin1Char('#')) || !value.contains(QLatin1Char(','))) {
        color.setNamedColor(value);
    } else {
        const QStringList parts = value.split(QLatin1Char(','));
        if (parts.size() == 3 || parts.size() == 4) {
            const int r = parts.at(0).toInt();
            const int g = parts.at(1).toInt();
            const int b = parts.at(2).toInt();
            const int a = parts.size() == 4 ? parts.at(3).toInt() : 255;
            auto inRange = [](int v) { return v >= 0 && v <= 255; };
            if (inRange(r) && inRange(g) && inRange(b) && inRange(a))
                color = QColor(r, g, b, a);
        }
    }
    if (!color.isValid())
        qDebug() << "*Invalid color:" << value << "in theme object" << themeObject;
    return color;
}

void CustomWidget::updateTheme()
{
    const Theme::ColorMap roles = Theme::instance()->colorsFor(m_themeObject);
    // Clearing the pair first means that the icon reloaded below stays as loaded, since
    // themeReplaceIconColor() does nothing without valid colours. The call at the end then applies
    // the new pair, if the theme has one. Other roles missing from the map keep their former
    // values.
    m_replaceIconThreshold = QColor();
    m_replaceIconTarget = QColor();
    if (!m_iconThemeKey.isEmpty())
        setIconPaths(m_iconThemeKey, m_iconCheckedPath, m_iconAspectMode);

    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        // Theme text may be spread out or broken over lines; stripping lets "10, 20, 30" parse
        // like "10,20,30".
        QString stripped = it.value();
        stripped.remove(QLatin1Char('\r'));
        stripped.remove(QLatin1Char('\n'));
        stripped.remove(QLatin1Char(' '));
        switch (it.key()) {
        case Theme::BG_COLOR:
            m_backgroundColor = parseThemeColor(stripped, m_themeObject);
            update();
            break;
        case Theme::BG_COLOR_CHECKED:
            m_backgroundColorChecked = parseThemeColor(stripped, m_themeObject);
            break;
        case Theme::BG_COLOR_HOVER:
            setBackgroundColorHover(parseThemeColor(stripped, m_themeObject));
            break;
        case Theme::BORDER_COLOR: {
            const QColor color = parseThemeColor(stripped, m_themeObject);
            // A valid colour also switches the border on. An invalid one does not switch it off.
            if (color.isValid()) {
                m_drawBorder = true;
                m_borderSize = 2;
            }
            m_borderColor = color;
            update();
            break;
        }
        case Theme::FONT_COLOR: {
            const QColor color = parseThemeColor(stripped, m_themeObject);
            // setTextColor() would create a label, so without one the colour is only stored until
            // setText() needs it.
            if (m_textLabel)
                setTextColor(color);
            else
                m_textColor = color;
            const QString sheet = labelColorSheet(color);
            const QList<QLabel *> labels = findChildren<QLabel *>();
            for (QLabel *label : labels) {
                // A label that already has a style sheet keeps it. This widget's own text label is
                // among them, as setTextColor() has just given it one.
                if (!label->styleSheet().isEmpty())
                    continue;
                // Labels inside a kit widget with a theme entry of its own follow that entry.
                auto *owner = qobject_cast<CustomWidget *>(label->parentWidget());
                if (owner && owner != this && !owner->m_themeObject.isEmpty() &&
                    owner->m_themeObject != m_themeObject)
                    continue;
                label->setStyleSheet(sheet);
            }
            break;
        }
        case Theme::REPLACE_ICON_COLOR: {
            // Read from the raw value, not the stripped one. "#202020:#ffffff" turns pixels up to
            // #202020 white; with several pairs each replaces the one before, so the last is in
            // force.
            const QString &value = it.value();
            if (!value.contains(QLatin1Char(':')))
                break;
            const QStringList pairs = value.split(QLatin1Char(';'));
            for (const QString &pair : pairs) {
                const QStringList colors = pair.split(QLatin1Char(':'));
                m_replaceIconThreshold = parseThemeColor(colors.first(), m_themeObject);
                m_replaceIconTarget = parseThemeColor(colors.last(), m_themeObject);
            }
            break;
        }
        case Theme::BG_COLOR_CIRCLED:
            // Only "1" makes the shape a circle; another value turns it off.
            m_circleShape = stripped == QLatin1String("1");
            break;
        case Theme::FONT_COLOR_CALENDAR_NUMBER:
        case Theme::FONT_COLOR_CALENDAR_NUMBER_OUT:
            break;
        }
    }
    themeReplaceIconColor();
}

// A pixel counts as dark when no channel is above the threshold's: with (50,50,50), a pixel
// (40,50,10) is replaced and (60,10,10) is not. Alpha is kept, so soft edges stay soft, and fully
// transparent pixels are skipped. The work is done on a copy; the source is unchanged.
QImage CustomWidget::replaceDarkPixels(const QImage &source, const QColor &threshold, const QColor &target)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int tr = threshold.red(), tg = threshold.green(), tb = threshold.blue();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) > 0 && qRed(p) <= tr && qGreen(p) <= tg && qBlue(p) <= tb)
                line[x] = qRgba(target.red(), target.green(), target.blue(), qAlpha(p));
        }
    }
    return image;
}

QImage CustomWidget::grayImage(const QImage &source, const QList<QColor> &exemptColors, double lightness)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque both here and in the test below, so a colour is exempt by its RGB
    // value whatever its transparency.
    QVector<QRgb> exempt;
    for (const QColor &c : exemptColors)
        exempt.append(c.rgb() | 0xff000000u);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (exempt.contains(p | 0xff000000u))
                continue;
            // The weights add up to 32, so white stays 255. For example (200,100,40) gives (2200 +
            // 1600 + 200) / 32 = 125. A lightness of 0.5 then adds 127.5 for 252, and -0.5 takes
            // away half for 62.
            int g = (11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) / 32;
            if (lightness > 0)
                g = int(lightness * 255 + g);
            else if (lightness < 0)
                g = int(g * lightness + g);
            g = qBound(0, g, 255);
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return image;
}

void CustomWidget::themeReplaceIconColor()
{
    // Icons still pending are recoloured when they are fitted.
    if (m_icon.isNull() || !m_replaceIconThreshold.isValid() || !m_replaceIconTarget.isValid() ||
        (m_pendingImages & PendingIcons))
        return;
    // Recolouring always starts from the image as loaded.
    if (m_iconsFromPaths) {
        const QPixmap loaded = cachedPixmap(m_iconPath);
        // If the path no longer loads, the icon in hand is recoloured instead of being lost.
        if (!loaded.isNull())
            m_icon = scaledToWidget(loaded, m_iconAspectMode);
    }
    const QImage recoloured =
        replaceDarkPixels(m_icon.toImage(), m_replaceIconThreshold, m_replaceIconTarget);
    m_icon = QPixmap::fromImage(recoloured);
    if (m_isGrayOnDisable) {
        // The new colour is exempted from graying, so the recoloured parts keep it when the widget
        // is disabled.
        if (!m_grayExemptColors.contains(m_replaceIconTarget))
            m_grayExemptColors.append(m_replaceIconTarget);
        m_grayIcon = scaledToWidget(
            QPixmap::fromImage(grayImage(recoloured, m_grayExemptColors, m_grayLightness)), m_iconAspectMode);
    }
}

// Painting.

void CustomWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the flag is set, so several resizes before a paint cost one refit. The side picture and
    // text follow at once, since the label's geometry must match the new size.
    iconsDirty = true;
    rescaleSidePixmap();
    layoutText();
}

void CustomWidget::paintEvent(QPaintEvent *)
{
    if (iconsDirty || m_pendingImages) {
        // Cleared before the refit because the setters called there ask for a repaint. That next
        // paint then finds nothing left to do, and the repaints end.
        iconsDirty = false;
        updateIconsSize();
    }
    QPainter painter(this);
    paintBackgroundColor(painter);
    paintBackgroundImages(painter);
    paintIcon(painter);
    if (!m_sidePixmapScaled.isNull())
        painter.drawPixmap(m_textMargins.left(), int((height() - m_sidePixmapScaled.height()) / 2),
                           m_sidePixmapScaled);
    paintBorder(painter);
    // Drawn last and stretched over the whole widget, so it covers the layers below wherever the
    // frame is opaque.
    if (m_movie && m_movie->isValid())
        painter.drawPixmap(rect(), m_movie->currentPixmap());
}

// The whole widget inset by 2, or with a rounded size a strip of that thickness across its middle.
QRectF CustomWidget::roundedArea() const
{
    const int w = width(), h = height();
    if (m_roundedSize == -1)
        return QRectF(2, 2, w - 4, h - 4);
    // With size 10 in a widget of 100x40, r is 5 and the level strip is at (2, 15), 96 wide and 10
    // high.
    const int r = int(m_roundedSize / 2);
    return m_roundedVertical ? QRectF(int(w / 2 - r), 2, m_roundedSize, h - 4)
                             : QRectF(2, int(h / 2 - r), w - 4, m_roundedSize);
}

void CustomWidget::paintBackgroundColor(QPainter &painter)
{
    QColor color;
    bool normal = false;
    // Hover wins until the button is pressed; then the checked colour takes over, if there is one,
    // and the normal colour otherwise. Without a valid colour nothing is filled.
    if (m_backgroundColorHover.isValid() && m_hovered && !m_pressed) {
        color = m_backgroundColorHover;
    } else if (m_backgroundColorChecked.isValid() && (m_isChecked || m_pressed)) {
        color = m_backgroundColorChecked;
    } else if (m_backgroundColor.isValid()) {
        color = m_backgroundColor;
        normal = true;
    } else {
        return;
    }
    // With an icon set, paintIcon() shows the disabled state by graying the icon, so the
    // background keeps its colour.
    const bool gray = !isEnabled() && m_isGrayOnDisable && m_icon.isNull();
    const QColor grayColor(170, 170, 170);
    const QColor fill = gray ? grayColor : color;
    const int w = width(), h = height();

    if (m_circleShape) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(fill);
        // A white circle gets a light gray outline, so that it can be told from a white surface
        // behind it.
        painter.setPen(gray ? grayColor : (color == QColor(Qt::white) ? QColor(192, 192, 192) : color));
        painter.drawEllipse(QRect(2, 2, w - 4, h - 4));
        painter.restore();
    } else if (m_roundedCorners) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(fill);
        painter.setPen(fill);
        // Half the strip's thickness gives it fully round ends. For -1 the radius is half the
        // height for the normal colour and half the shorter side, in whole pixels, for the others.
        qreal radius = int(m_roundedSize / 2);
        if (m_roundedSize == -1)
            radius = normal ? h / 2.0 : int(qMin(w, h) / 2);
        painter.drawRoundedRect(roundedArea(), radius, radius);
        painter.restore();
    } else {
        painter.fillRect(rect(), fill);
    }
}

void CustomWidget::paintBackgroundImages(QPainter &painter)
{
    // The hover picture is drawn beneath the checked or normal one, so where both exist it shows
    // only through the transparent parts of the upper picture.
    const QPixmap *first = (!m_hoverBackground.isNull() && m_hovered) ? &m_hoverBackground : nullptr;
    const QPixmap *second = nullptr;
    if (!m_backgroundChecked.isNull() && (m_isChecked || m_pressed))
        second = &m_backgroundChecked;
    else if (!m_background.isNull())
        second = &m_background;
    if (!first && !second)
        return;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Flips and rotation need a size to turn about; the upper picture gives it, and the hover
    // picture only when alone.
    const QPixmap &reference = second ? *second : *first;
    const qreal iw = reference.width(), ih = reference.height();
    if (m_backgroundFlipY || backgroundFlipX) {
        // Moving the centre to the origin and back mirrors the picture in place: in a width of
        // 100, x = 0 goes to -50, is flipped to 50 and lands on 100.
        painter.translate(iw / 2, ih / 2);
        painter.scale(backgroundFlipX ? -1 : 1, m_backgroundFlipY ? -1 : 1);
        painter.translate(-iw / 2, -ih / 2);
    }
    // A quarter turn swings the picture out of view about its corner, so the origin is first moved
    // to the right edge for a positive angle or the bottom edge for a negative one. The scale
    // swaps the sides back: a 100x40 picture in a 100x40 widget is scaled by 0.4 and 2.5, and
    // after 90 degrees fills the same 100x40 again.
    if (backgroundRotation != 0) {
        if (backgroundRotation > 0)
            painter.translate(iw, 0);
        else
            painter.translate(0, ih);
        painter.rotate(backgroundRotation);
        painter.scale(ih / width(), iw / height());
    }
    if (first)
        painter.drawPixmap(0, 0, *first);
    if (second)
        painter.drawPixmap(0, 0, *second);
    painter.restore();
}

// Picks one picture, in the order gray when disabled, hover, checked, normal, and centres it. A
// null picture is passed over for the next in line.
void CustomWidget::paintIcon(QPainter &painter)
{
    const QPixmap *pixmap = nullptr;
    QSize placeBy;
    if (!isEnabled() && m_isGrayOnDisable && !m_icon.isNull()) {
        // Built at the first disabled paint and kept until setIcons() or setIconPaths() clears it.
        if (m_grayIcon.isNull())
            m_grayIcon = QPixmap::fromImage(grayImage(m_icon.toImage(), m_grayExemptColors, m_grayLightness));
        pixmap = &m_grayIcon;
        // Placing it by the normal icon's size keeps the icon from shifting when the widget is
        // disabled.
        placeBy = m_icon.size();
    } else if (!m_hoverIcon.isNull() && m_hovered) {
        pixmap = &m_hoverIcon;
    } else if (!m_iconChecked.isNull() && (m_isChecked || m_pressed)) {
        pixmap = &m_iconChecked;
    } else if (!m_icon.isNull()) {
        pixmap = &m_icon;
    }
    if (!pixmap)
        return;
    if (!placeBy.isValid())
        placeBy = pixmap->size();
    painter.drawPixmap(int((width() - placeBy.width()) / 2), int((height() - placeBy.height()) / 2), *pixmap);
}

void CustomWidget::paintBorder(QPainter &painter)
{
    if (!m_drawBorder)
        return;
    const int w = width(), h = height();
    painter.save();
    painter.setPen(QPen(m_borderColor, m_borderSize));
    painter.setBrush(Qt::NoBrush);
    if (m_circleShape) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(QRect(2, 2, w - 4, h - 4));
    } else if (m_roundedCorners) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline uses the same area as the rounded fill, so the two line up.
        const int radius = m_roundedSize == -1 ? int(qMin(w, h) / 2) : int(m_roundedSize / 2);
        painter.drawRoundedRect(roundedArea(), radius, radius);
    } else {
        // A pen is centred on the line it follows, so the rectangle is inset by half the border to
        // keep it all visible. In a width of 100 with a border of 4, the sides run at x = 2 and 98
        // and cover 0 to 4 and 96 to 100.
        const int b = int(m_borderSize / 2);
        painter.drawRect(QRect(b, b, w - m_borderSize, h - m_borderSize));
    }
    painter.restore();
}
