#pragma once

#include "widgets/customwidget.h"

class CustomCheckBox;
class ImageWidget;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// One page tile of the pages dialog: the page preview, its number, buttons to add,
// duplicate and move the page, and a check button that marks it for removal.
class CustomPageWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit CustomPageWidget(QWidget *parent = nullptr);

    // The size of a tile at that scale of the interface.
    static QSize tileSize(double scale);
    // The first call of the process sets the size of page previews from the interface's scale.
    static void setPreviewSizeOnce();

    int pageNumber() const { return m_pageNumber; }
    void setThumbnail(const QPixmap *pixmap);
    ImageWidget *preview() const { return m_preview; }
    CustomCheckBox *removeButton() const { return m_removeButton; }
    CustomWidget *addButton() const { return m_addButton; }
    CustomWidget *duplicateButton() const { return m_duplicateButton; }
    CustomWidget *upButton() const { return m_upButton; }
    CustomWidget *downButton() const { return m_downButton; }
    QLabel *numberLabel() const { return m_numberLabel; }

    // Written by the pages dialog; the tile itself does not use them.
    QString pageId;
    QString pageGroup;

public slots:
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setPageNumber(int number);
    bool isRemoveSelected() const;
    void showSelectButton(bool show);
    void setRemoveSelected();
    void setRemoveSelected(bool selected);
    void setFontColor(const QColor &color);
    void setScale(double scale);

signals:
    void duplicateRequest();
    void addRequest();
    void moveWidgetUpRequest();
    void moveWidgetDownRequest();

private:
    void placeRemoveButton(double scale);

    bool m_selected = false;
    ImageWidget *m_preview;
    CustomWidget *m_addButton;
    CustomWidget *m_duplicateButton;
    CustomCheckBox *m_removeButton;
    CustomWidget *m_upButton;
    CustomWidget *m_downButton;
    QLabel *m_numberLabel;
    QHBoxLayout *m_mainLayout;
    QVBoxLayout *m_leftColumn;
    QVBoxLayout *m_rightColumn;
    int m_pageNumber = 0;
};
