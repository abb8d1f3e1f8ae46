// A background of the Wardrobe: laid in `under`, an item the page draws
// before all of its content, at the place of `of` and shown with it, so
// that the texts over every background come after all of them and those of
// one kind are drawn together; without `under` it stays in `of`.
import QtQuick

Item {
    property Item of: null
    property Item under: null
    // The parent of `under`, which holds `of` too.
    readonly property Item base: under ? under.parent : of
    parent: under || of
    visible: of !== null && of.visible
    x: {
        let at = under ? -under.x : 0;
        for (let item = of; item && item !== base; item = item.parent) at += item.x;
        return at;
    }
    y: {
        let at = under ? -under.y : 0;
        for (let item = of; item && item !== base; item = item.parent) at += item.y;
        return at;
    }
    width: of ? of.width : 0
    height: of ? of.height : 0
}
