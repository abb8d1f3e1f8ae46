// The flat Mods page's filters panel: the Filters button; open, the source's
// choices by section (or the loading line) and Clear filters; closed, a chip
// for each pick.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../dialogs/instance"
import "../shared/kit"

Column {
    id: panel
    property var model
    // The flat look's sort menu, which the bar holds before its button.
    property Component sortButton: null
    spacing: 12

    // The bar's items centred on its line: the sort button is the taller.
    Flow {
        width: panel.width
        spacing: 12
        Loader {
            id: sortSlot
            active: panel.sortButton !== null
            visible: active
            sourceComponent: panel.sortButton
        }
        Item {
            width: filters.width
            height: Math.max(filters.height, sortSlot.height)
            FlatButton {
                id: filters
                objectName: "mods-filters"
                anchors.verticalCenter: parent.verticalCenter
                label: panel.model.filtersLabel
                style: panel.model.filtersOpen ? FlatButton.Plain : FlatButton.TextOnly
                onActivated: FlatPagesView.modsFilters()
            }
        }
    }
    Text {
        objectName: "mods-filters-loading"
        visible: panel.model.filtersLoading !== ""
        text: panel.model.filtersLoading
        font.family: "Geist"
        font.pixelSize: 12
        color: Kit.colours.text_muted
        renderType: Text.NativeRendering
    }
    Repeater {
        model: panel.model.filtersOpen ? panel.model.filterSections : []
        Flow {
            width: panel.width
            spacing: 4
            Item {
                width: 120
                height: 34
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.title
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: Kit.colours.text_muted
                    renderType: Text.NativeRendering
                }
            }
            // The game's grass block beside "Game version".
            Item {
                visible: (modelData.mark && modelData.mark.source || "") !== ""
                width: visible ? 20 : 0
                height: 34
                IconLook {
                    objectName: visible ? "mods-version-mark" : ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: "mods-version-mark"
                    size: 20
                    look: modelData.mark || ({})
                }
            }
            Repeater {
                model: modelData.buttons
                FlatButton {
                    objectName: modelData.id
                    label: modelData.label
                    style: modelData.picked ? FlatButton.Plain : FlatButton.TextOnly
                    onActivated: FlatPagesView.modsFilter(modelData.action, modelData.value)
                }
            }
        }
    }
    Repeater {
        model: panel.model.filtersOpen ? panel.model.filtersClear : []
        FlatButton {
            objectName: modelData.id
            label: modelData.label
            style: FlatButton.TextOnly
            onActivated: FlatPagesView.modsFilter(modelData.action, modelData.value)
        }
    }
    Flow {
        visible: !panel.model.filtersOpen && panel.model.chips.length > 0
        width: panel.width
        spacing: 6
        Repeater {
            model: panel.model.filtersOpen ? [] : panel.model.chips
            FlatButton {
                objectName: modelData.id
                // A pick's chip removes it; the last one clears them all.
                label: modelData.label
                icon: modelData.picked ? (Kit.glass ? "icons/glass/cancel-01.svg" : "icons/close.svg") : ""
                style: modelData.picked ? FlatButton.Plain : FlatButton.TextOnly
                onActivated: FlatPagesView.modsFilter(modelData.action, modelData.value)
            }
        }
    }
}
