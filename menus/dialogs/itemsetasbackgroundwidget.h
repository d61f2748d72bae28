#pragma once

#include "board/boardmenuhooks.h"
#include "widgets/customwidget.h"

class CustomDialogHeader;

// The small modal dialog that turns an image object into the page background: three picture
// buttons, "Fit", "Padding" and "Centre". A click closes it and reports the image's id; the board
// controller then removes the image and installs its picture with the chosen placement.
class ItemSetAsBackgroundWidget : public CustomWidget, public BackgroundChooser
{
    Q_OBJECT

public:
    explicit ItemSetAsBackgroundWidget(QWidget *parent = nullptr);

    // BackgroundChooser
    QWidget *widget() override { return this; }
    void setImageId(const QString &id) override { m_imageId = id; }
    QString imageId() const override { return m_imageId; }
    int selectedMode() const override { return m_mode; }
    void showModalOver(QWidget *parent) override;

    CustomDialogHeader *header() const { return m_header; }

signals:
    void setAsBackground(QString imgId);

public slots:
    void closeWidget();

private:
    void buildForm();
    CustomWidget *placementButton(const char *name, const QString &icon);

    QString m_imageId;
    qint16 m_mode = 0;
    CustomDialogHeader *m_header = nullptr;
};
