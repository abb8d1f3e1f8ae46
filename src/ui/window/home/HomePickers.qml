// Home's file and folder pickers, made when the page first asks for one: the
// dialogs' module is loaded only once a player picks something.
import QtQuick
import QtQuick.Dialogs

QtObject {
    readonly property FileDialog datapacks: FileDialog {
        title: home.addTitle
        fileMode: FileDialog.OpenFiles
        acceptLabel: home.addTitle
        onAccepted: home.datapackFilesChosen(selectedFiles)
        onRejected: home.datapackFilesChosen([])
    }
    readonly property FolderDialog minecraftFolder: FolderDialog {
        acceptLabel: home.chooseTitle
        onAccepted: home.minecraftFolderChosen(selectedFolder)
    }
    readonly property FileDialog minecraftJar: FileDialog {
        title: home.chooseTitle
        fileMode: FileDialog.OpenFile
        onAccepted: home.minecraftJarChosen(selectedFile)
    }
    // "Add pack…" of the Packs tab, in either look.
    readonly property FileDialog packs: FileDialog {
        title: instancePacks.addTitle
        fileMode: FileDialog.OpenFiles
        acceptLabel: instancePacks.addTitle
        onAccepted: instancePacks.filesChosen(selectedFiles)
    }
}
