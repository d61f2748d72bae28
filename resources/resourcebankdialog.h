#pragma once

#include "widgets/customwidget.h"

class CustomDialogHeader;

// The resource bank side panel (library, favourites, collections, cloud sources); it holds
// its title only until those pages are built.
class ResourceBankDialog : public CustomWidget
{
    Q_OBJECT

public:
    explicit ResourceBankDialog(QWidget *parent = nullptr);

    CustomDialogHeader *header() const { return m_header; }

public slots:
    void updateScale();

private:
    CustomDialogHeader *m_header;
};
