/*
 * Shows one file as a tile, an icon square above a shortened name. setFile() fills it: supported
 * pictures are read by an ImageReader on the global thread pool and arrive later in setIcon(),
 * while other files take an icon from the caller's cache by suffix. m_reader remembers the read
 * under way so that cancelIconLoad() can withdraw it before another read starts or the tile goes.
 */
#include "resources/bank/customresourcefilewidget.h"

#include "app/settings/settings.h"
#include "document/imagereader.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QThreadPool>
#include <QVBoxLayout>

// The icon square of a tile: a kit widget whose drag text is the tile's path.
class TileIconWidget : public CustomWidget
{
public:
    using CustomWidget::CustomWidget;
    void setDragPath(const QString &path) { dragText = path; }
};

CustomResourceFileWidget::CustomResourceFileWidget(QWidget *parent)
    : CustomWidget(parent), m_layout(new QVBoxLayout(this)), m_iconWidget(new TileIconWidget(this)),
      m_label(new QLabel(this)),
      m_loadingPixmap(cachedPixmap(QStringLiteral(":/icons/icons/ResourceBank/Loading.png")))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_iconWidget->setFixedSize(75, 75);
    m_iconWidget->setIsDragAndDrop(true);
    // Stands in until setFile() or one of the icon setters replaces it.
    m_iconWidget->setIcons(m_loadingPixmap, QPixmap(), Qt::KeepAspectRatio);
    m_layout->addWidget(m_iconWidget, 0, Qt::AlignHCenter);
    QFont font = m_label->font();
    font.setWeight(75);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setMaximumHeight(25);
    m_label->setStyleSheet(QStringLiteral("color: rgb(255,255,255);"));
    // Lets a click on the name reach the tile beneath.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layout->addWidget(m_label);
    setFixedSize(100, 100);
    // Checked means chosen; the bank's click handler alone changes it, so the kit does not toggle
    // it as well on the same click.
    setBackgroundColors(QColor(Qt::transparent), QColor(23, 136, 148));
    // Passes a click on the icon square on as the tile's own signal, so listeners need to connect
    // only to the tile.
    connect(m_iconWidget, &CustomWidget::clicked, this, &CustomWidget::clicked, Qt::UniqueConnection);
}

CustomResourceFileWidget::~CustomResourceFileWidget()
{
    cancelIconLoad();
}

CustomWidget *CustomResourceFileWidget::iconWidget() const
{
    return m_iconWidget;
}

QString CustomResourceFileWidget::labelText() const
{
    return m_label->text();
}

// The sizes follow the interface scale from Settings, not the scale argument. The font is set
// before the label text, because setElidedLabel() measures with the label's current font.
void CustomResourceFileWidget::setFile(const QString &name, const QString &path,
                                       const QMap<QString, QPixmap> *iconCache, double scale, int width,
                                       bool ignoreIcon)
{
    Q_UNUSED(scale)
    const double s = Settings::instance()->uiScale();
    m_name = name;
    m_iconWidget->setDragPath(path);
    setFixedSize(width, int(100 * s));
    m_iconWidget->setFixedSize(int(75 * s), int(75 * s));
    m_label->setMaximumHeight(int(25 * s));
    const QString suffix = QFileInfo(path).suffix();
    QString shown = name;
    if (!suffix.isEmpty())
        shown.remove(QLatin1Char('.') + suffix, Qt::CaseSensitive);
    setToolTip(shown);
    QFont font = m_label->font();
    font.setPixelSize(int(17 * s));
    m_label->setFont(font);
    setElidedLabel(shown, width);
    // Only the pointer is kept, so the map must stay alive as long as setIconPath() may be called.
    m_iconCache = iconCache;
    m_path = path;
    // Name, sizes and drag path are set by now; only the icon stays as it was.
    if (ignoreIcon)
        return;
    if (Settings::instance()->isSupportedImageSuffix(suffix)) {
        cancelIconLoad();
        auto *reader = new ImageReader(path, QSize(int(75 * s), int(75 * s)));
        // The reader outlives a tile deleted while it runs; it goes once it has delivered.
        connect(reader, &ImageReader::image, this, &CustomResourceFileWidget::setIcon);
        connect(reader, &ImageReader::image, reader, &QObject::deleteLater);
        m_reader = reader;
        QThreadPool::globalInstance()->start(reader);
    } else {
        setIconPath(path);
    }
}

// tryTake() succeeds only for a reader still waiting in the queue, which then belongs to this tile
// and is deleted here. One already running is merely forgotten, and its own deleteLater connection
// removes it after delivery.
void CustomResourceFileWidget::cancelIconLoad()
{
    if (m_reader && QThreadPool::globalInstance()->tryTake(m_reader.data()))
        delete m_reader.data();
    m_reader.clear();
}

void CustomResourceFileWidget::setElidedLabel(const QString &text, int width)
{
    const QFontMetrics metrics(m_label->font());
    // Shortening in the middle keeps both the start and the end of a name visible; the 4 pixels
    // stay free as a margin.
    m_label->setText(metrics.elidedText(text, Qt::ElideMiddle, width - 4));
}

void CustomResourceFileWidget::setTileWidth(int width)
{
    setFixedWidth(width);
    // m_name still holds the suffix, so it is cut at the last dot: "a.tar.gz" shows as "a.tar",
    // and a name without a dot is shown whole.
    const int dot = m_name.lastIndexOf(QLatin1Char('.'));
    setElidedLabel(dot < 0 ? m_name : m_name.left(dot), width);
}

void CustomResourceFileWidget::rescale(double s)
{
    // The width grows from its present value, the other sizes from their unscaled base: with s =
    // 1.5 a tile 120 wide becomes 180 x 150.
    setFixedSize(int(width() * s), int(100 * s));
    m_iconWidget->setFixedSize(int(75 * s), int(75 * s));
    m_label->setMaximumHeight(int(25 * s));
    QFont font = m_label->font();
    font.setPixelSize(int(17 * s));
    m_label->setFont(font);
}

void CustomResourceFileWidget::setIconPath(const QString &path)
{
    QPixmap pixmap;
    if (m_iconCache) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        // The cache is searched by lower-case suffix, so "Notes.PDF" looks for "pdf", then for
        // "default". If neither is there, or no cache was given, the icon becomes an empty pixmap.
        pixmap = m_iconCache->value(suffix, m_iconCache->value(QStringLiteral("default")));
    }
    m_iconWidget->setIcons(pixmap, QPixmap(), Qt::KeepAspectRatio);
}

void CustomResourceFileWidget::setIcon(const QImage &pix)
{
    // The reader has delivered and is about to be deleted, so a later cancelIconLoad() must not
    // find it.
    m_reader.clear();
    // The reader hands over a QImage because QPixmap belongs to the GUI thread; the conversion
    // waits until here.
    m_iconWidget->setIcons(QPixmap::fromImage(pix), QPixmap(), Qt::IgnoreAspectRatio);
}

void CustomResourceFileWidget::setIconFromLocalImage(const QString &imagePath)
{
    m_iconWidget->setIcons(QPixmap(imagePath), QPixmap(), Qt::IgnoreAspectRatio);
}

// While tiles are being chosen the icon cannot be dragged; leaving that mode also clears the
// tile's own choice.
void CustomResourceFileWidget::setForSelect(bool t)
{
    m_iconWidget->setIsDragAndDrop(!t);
    if (!t)
        setChecked(false);
}
