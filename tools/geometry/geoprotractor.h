#pragma once

#include "tools/geometry/protractor.h"

// The full-circle protractor: a whole disc with a 0 to 360 degree bearing scale, arms that may
// point in any direction and a label reading the counter-clockwise angle from the first arm to
// the second. It cannot be turned. With startAtLeft (the toggleable protractor's full face) the
// scales start at nine o'clock.
class GeoProtractor : public Protractor
{
    Q_OBJECT
public:
    explicit GeoProtractor(QWidget *parent);

    bool startsAtLeft() const { return m_startAtLeft; }

protected:
    void renderPixmap() override;
    void mouseMoveEvent(QMouseEvent *event) override;

    bool m_startAtLeft = false;
};
