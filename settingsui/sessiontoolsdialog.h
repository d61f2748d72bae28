#pragma once

#include "widgets/customwidget.h"

class CustomDialogHeader;

// The session tools side panel (backgrounds, subject and presentation tools, external
// applications); it holds its title only until those pages are built.
class SessionToolsDialog : public CustomWidget
{
    Q_OBJECT

public:
    explicit SessionToolsDialog(QWidget *parent = nullptr);

    CustomDialogHeader *header() const { return m_header; }

public slots:
    void updateScale();

private:
    CustomDialogHeader *m_header;
};
