#pragma once

#include <QLatin1String>

// The keys of mind-map nodes and of a mind map's own map, as documents and classroom updates
// carry them.
namespace MindMapKeys {

template <int N> constexpr QLatin1String key(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}

inline constexpr QLatin1String MindMapId = key("mmMindMapId");
inline constexpr QLatin1String Id = key("mmId");
inline constexpr QLatin1String Title = key("mmTitle");
inline constexpr QLatin1String Note = key("mmNote");
inline constexpr QLatin1String Connections = key("mmConnections");
inline constexpr QLatin1String Angle = key("mmAngle");
inline constexpr QLatin1String ParentId = key("mmParentId");
inline constexpr QLatin1String PenColor = key("mmPenColor");
inline constexpr QLatin1String PenSize = key("mmPenSize");
inline constexpr QLatin1String FillColor = key("mmFillColor");
inline constexpr QLatin1String Font = key("mmFont");
inline constexpr QLatin1String FontColor = key("mmFontColor");
// The map's own map: the ids of its nodes (the name is what stored maps use).
inline constexpr QLatin1String Children = key("MinMapChilds");

} // namespace MindMapKeys
