#pragma once

#include "widgets/customwidget.h"

#include <QImage>
#include <QMap>
#include <QPointer>

class ImageReader;
class QLabel;
class QVBoxLayout;
class TileIconWidget;

// One item of the resource bank: a 75 x 75 icon (a thumbnail for pictures, else the icon of its
// file type, or a remote item's own icon) above its name. The icon is a drag source carrying the
// tile's path: a file, or a remote source's id, ">" and the item's address.
class CustomResourceFileWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit CustomResourceFileWidget(QWidget *parent);
    ~CustomResourceFileWidget() override;

    // The scale argument is not used: the tile follows the settings' UI scale.
    void setFile(const QString &name, const QString &path, const QMap<QString, QPixmap> *iconCache,
                 double scale, int width, bool ignoreIcon = false);
    void setTileWidth(int width);
    void rescale(double scale);
    QString path() const { return m_path; }
    QString name() const { return m_name; }
    QString labelText() const;
    CustomWidget *iconWidget() const;
    // A thumbnail not begun yet is dropped; one being read finishes and is thrown away.
    void cancelIconLoad();
    bool isIconLoading() const { return !m_reader.isNull(); }

public slots:
    void setIconPath(const QString &path);
    void setIcon(const QImage &pix);
    void setIconFromLocalImage(const QString &imagePath);
    void setForSelect(bool t);

private:
    void setElidedLabel(const QString &text, int width);

    QVBoxLayout *m_layout;
    TileIconWidget *m_iconWidget;
    QLabel *m_label;
    QPointer<ImageReader> m_reader;
    QString m_path;
    QString m_name;
    QPixmap m_loadingPixmap;
    const QMap<QString, QPixmap> *m_iconCache = nullptr;
};
