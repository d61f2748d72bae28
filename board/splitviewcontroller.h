#pragma once

#include "board/viewcontrollerbase.h"

class QEvent;

// The controller of one half of the split screen: the same tool dispatch, object creation,
// selecting, line eraser, fills, hyperlinks, click effects and infinite clone as the main board
// (the shared code of ViewControllerBase), on the half's own tool selection, page and document.
// It sends nothing to the class; its changes only mark the half's own document modified.
class SplitViewController : public ViewControllerBase
{
    Q_OBJECT
public:
    explicit SplitViewController(QObject *parent = nullptr);
    ~SplitViewController() override;

    Selection *selection() override;

public slots:
    void updatePagesList() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
