import QtQuick
import QtQuick.Controls.Material
import Mirvale

// The application frame: theme, the root navigator with the master page, and the toasts over all.
Rectangle {
    id: app

    objectName: "desktopApp"
    color: AppServices.theme.backgroundColor
    Material.theme: AppServices.theme.dark ? Material.Dark : Material.Light
    Material.accent: AppServices.theme.primaryColor
    Material.primary: AppServices.theme.primaryColor

    // The screen configuration and the theme follow the whole window's size.
    Binding {
        target: AppServices
        property: "windowSize"
        value: Qt.size(app.Window.width, app.Window.height)
        // A window not yet laid out reports 0 × 0.
        when: app.Window.window !== null && app.Window.width > 0 && app.Window.height > 0
    }
    Binding {
        target: AppServices
        property: "dark"
        value: ThemeSetting.dark
    }
    Binding {
        target: AppServices
        property: "highContrast"
        value: ThemeSetting.highContrast
    }
    Binding {
        target: AppServices
        property: "devicePixelRatio"
        value: app.Screen.devicePixelRatio
        when: app.Screen.devicePixelRatio > 0
    }

    RootNavigator {
        anchors.fill: parent
        home: masterPage
    }

    AppShortcuts {}

    ToastLayer {
        anchors.fill: parent
        controller: AppServices.toasts
    }

    ScreenReaderAnnouncements {}

    // Above everything, so that the window's rim resizes it whatever lies below.
    WindowResizeGrips {
        anchors.fill: parent
        windowManager: AppServices.windowManager
    }

    Component {
        id: masterPage

        DesktopMasterPage {}
    }

    // Drawer, amber divider, content navigator, left to right over the full height.
    component DesktopMasterPage: Item {
        objectName: "desktopMasterPage"

        Loader {
            id: drawer

            objectName: "drawer"
            width: 300
            height: parent.height
            source: AppServices.componentUrl("CustomDrawer", AppServices.componentUrl("DrawerPlaceholder"))
        }

        Rectangle {
            id: divider

            objectName: "masterDivider"
            anchors.left: drawer.right
            width: 8
            height: parent.height
            color: AppServices.theme.primaryColor
        }

        ContentNavigator {
            anchors.left: divider.right
            anchors.right: parent.right
            height: parent.height
        }
    }
}
