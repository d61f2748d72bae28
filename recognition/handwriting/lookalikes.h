#pragma once

#include <QString>

// Handwritten digits the ink engine reads as letters or signs ("o" for 0, "S" for 5): the chart
// recognisers read values with it, outside their text mode.
namespace LookAlikes {

// The digit a text that is exactly one of the look-alikes stands for; any other text as it is.
QString asDigit(const QString &text);

} // namespace LookAlikes
