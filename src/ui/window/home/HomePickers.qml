// Home's file and folder pickers, made when the page first asks for one: the
// dialogs' module is loaded only once a player picks something.
import QtQuick
import QtQuick.Dialogs
import Torvane.Window

QtObject {
    readonly property FileDialog datapacks: FileDialog {
        title: HomeWorldsView.addTitle
        fileMode: FileDialog.OpenFiles
        acceptLabel: HomeWorldsView.addTitle
        onAccepted: HomeWorldsView.datapackFilesChosen(selectedFiles)
        onRejected: HomeWorldsView.datapackFilesChosen([])
    }
    readonly property FolderDialog minecraftFolder: FolderDialog {
        acceptLabel: HomeView.chooseTitle
        onAccepted: HomeHeroView.minecraftFolderChosen(selectedFolder)
    }
    readonly property FileDialog minecraftJar: FileDialog {
        title: HomeView.chooseTitle
        fileMode: FileDialog.OpenFile
        onAccepted: HomeOverviewView.minecraftJarChosen(selectedFile)
    }
    // "Add pack…" of the Packs tab, in either look.
    readonly property FileDialog packs: FileDialog {
        title: PacksView.addTitle
        fileMode: FileDialog.OpenFiles
        acceptLabel: PacksView.addTitle
        onAccepted: PacksView.filesChosen(selectedFiles)
    }
}
