#pragma once

#include "widgets/customwidget.h"

#include <QMap>

class QGridLayout;

// A strip of square pixmap tiles beside the pen pop-up, from which the magic pen and the
// texture pen take their stroke pixmap.
class CustomTextureDialog : public CustomWidget
{
    Q_OBJECT

public:
    CustomTextureDialog(int menuPosition, QWidget *parent);

    void setMenuPosition(int position) { m_menuPosition = position; }
    int menuPosition() const { return m_menuPosition; }
    void loadMagicPixmaps();
    void loadTexturePixmaps();
    QString checkedPixmapName() const;
    QList<QWidget *> tiles() const { return m_pixmapNames.keys(); }
    void arrangeHorizontally();
    void arrangeVertically();

public slots:
    void itemClicked();

signals:
    void pixmapChecked(QString name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadPixmaps(const QString &folder);
    void loadFolder(const QString &path);
    void addItem(const QString &path);
    void addSpacer(int column);

    int m_menuPosition;
    QGridLayout *m_grid;
    QMap<QWidget *, QString> m_pixmapNames;
    CustomWidget *m_checkedItem = nullptr;
};
