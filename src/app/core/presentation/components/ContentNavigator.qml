import QtQuick
import QtQuick.Controls
import Mirvale

// The content navigator: reading pages, each inside CustomScreen. NavigationService decides what
// is pushed, popped or replaced; this only shows it with the transition of the route's kind.
StackView {
    id: navigator

    property Transition standardPushEnter
    property Transition standardPushExit
    property Transition standardPopEnter
    property Transition standardPopExit

    objectName: "contentNavigator"
    clip: true

    function screenProperties(route) {
        return {
            "routeId": route.id,
            "routeName": route.name,
            "pageUrl": route.pageUrl,
            "pageProperties": route.pageProperties,
            "canPop": route.canPop,
            "dialog": route.kind === "fullScreenDialog"
        }
    }

    // Full-screen dialogs come up from the bottom and go back down; the others use the style's.
    function useTransitions(kind) {
        const dialog = kind === "fullScreenDialog"
        pushEnter = dialog ? dialogEnter : standardPushEnter
        pushExit = dialog ? dialogStay : standardPushExit
        popEnter = dialog ? dialogStay : standardPopEnter
        popExit = dialog ? dialogExit : standardPopExit
    }

    function operation(kind, fallback) {
        return kind === "noTransition" ? StackView.Immediate : fallback
    }

    function pushRoute(route) {
        useTransitions(route.kind)
        push(screenComponent, screenProperties(route), operation(route.kind, StackView.PushTransition))
        useTransitions("standard")
    }

    function replaceAllRoutes(route) {
        useTransitions(route.kind)
        replace(null, screenComponent, screenProperties(route), operation(route.kind, StackView.ReplaceTransition))
        useTransitions("standard")
    }

    function popRoute(route) {
        useTransitions(route.kind)
        pop(operation(route.kind, StackView.PopTransition))
        useTransitions("standard")
    }

    Connections {
        target: AppServices.navigation

        function onPushRequested(to, route) {
            if (to === navigator)
                navigator.pushRoute(route)
        }
        function onReplaceAllRequested(to, route) {
            if (to === navigator)
                navigator.replaceAllRoutes(route)
        }
        function onPopRequested(to, route) {
            if (to === navigator)
                navigator.popRoute(route)
        }
    }

    Component.onCompleted: {
        standardPushEnter = pushEnter
        standardPushExit = pushExit
        standardPopEnter = popEnter
        standardPopExit = popExit
        AppServices.attachContentNavigator(navigator)
    }

    Component {
        id: screenComponent

        CustomScreen {}
    }

    Transition {
        id: dialogEnter

        YAnimator {
            from: navigator.height
            to: 0
            duration: 300
            easing.type: Easing.OutCubic
        }
    }
    Transition {
        id: dialogExit

        YAnimator {
            from: 0
            to: navigator.height
            duration: 250
            easing.type: Easing.InCubic
        }
    }
    Transition {
        id: dialogStay
    }
}
