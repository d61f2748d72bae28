#pragma once

#include <QMetaType>

// The window edge of a modern menu; shared by the menu, its panels, the tool pop-ups, the start
// menu and the position checker. Stored in the settings as its number.
enum ModernMenuPos { MMP_BOTTOM = 0, MMP_TOP = 1, MMP_LEFT = 2, MMP_RIGHT = 3 };

inline bool isHorizontalMenuPos(int position)
{
    return position == MMP_BOTTOM || position == MMP_TOP;
}

Q_DECLARE_METATYPE(ModernMenuPos)
