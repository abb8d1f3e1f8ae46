// One text of the setup panel in its type style: family, size, weight and
// line height by the style's name, the colour by the caller.
import QtQuick

Text {
    property string styleName: "night-ui"
    readonly property var look: ({
        "night-display": ["Bricolage Grotesque Display", 56, Font.Bold, 56],
        "night-title": ["Bricolage Grotesque", 20, Font.Bold, 25],
        "night-ui": ["Bricolage Grotesque", 14, Font.Medium, 20],
        "night-caption": ["Bricolage Grotesque", 12, Font.Normal, 17],
        "micro": ["Geist Mono", 11, Font.Normal, 17]
    })[styleName]
    font.family: look[0]
    font.pixelSize: look[1]
    font.weight: look[2]
    lineHeight: look[3]
    lineHeightMode: Text.FixedHeight
    // A display face's own ascent is taller than its line: the style's line decides.
    height: Math.max(1, lineCount) * look[3]
    wrapMode: Text.Wrap
}
