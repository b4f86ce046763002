import QtQuick
import QtQuick.Controls
import QtTest
import QtMultimedia
import Marovelle
import MarovelleTestSupport

// The hotline calls screen over a real call list (fake service), call engine and session: the three groups
// and their headers in one list, calls moving between them, the row rules as drawn, the four ways a tap goes,
// the permission, the alert, and a recording played from the history.
Item {
    id: root
    width: 720
    height: 1400

    ShellHarness { id: harness }
    MediaDevices { id: devices }

    readonly property string log: JSON.stringify([
        { id: "w1", status: "waiting", customer_name: "Anh Tuấn", customer_phone: "0901111111", hotline_name: "CSKH",
          created_at: "2026-12-17T02:00:00Z" },
        { id: "w3", status: "waiting", created_at: "2026-12-17T02:02:00Z" },
        { id: "w2", status: "waiting", customer_phone: "0902222222", hotline_number: "1900 1234",
          created_at: "2026-12-17T02:01:00Z" },
        { id: "p1", status: "in_progress", customer_name: "Chị Hoa", customer_phone: "0903333333",
          handled_by: { id: "u-lan", name: "Lan" }, created_at: "2026-12-17T01:00:00Z" },
        { id: "p2", status: "in_progress", customer_name: "Cô Ba", handled_by: { id: "u-2", name: "Mai" },
          created_at: "2026-12-17T01:01:00Z" },
        { id: "p3", status: "in_progress", customer_name: "Ông Tư", handled_by: { id: "u-3" },
          created_at: "2026-12-17T01:02:00Z" },
        { id: "h1", status: "completed", customer_name: "Bùi Quốc Ngọc", customer_phone: "0904444444",
          handled_by: { id: "u-lan", name: "Lan" }, duration: 3725, has_recording: true, hotline_name: "",
          hotline_number: "1900 1234", created_at: "2026-12-16T08:00:00Z" },
        { id: "h2", status: "completed", customer_phone: "1234 5678", duration: 0, created_at: "2026-12-16T07:00:00Z" },
        { id: "h3", status: "completed", direction: "out", customer_name: "Chị Lan", customer_phone: "0905555555",
          hotline_name: "CSKH", created_at: "2026-12-16T06:00:00Z" },
        { id: "h4", status: "unsupported", customer_phone: "0906666666", created_at: "2026-12-16T05:00:00Z" },
    ])

    Component {
        id: viewComponent
        CallsView { anchors.fill: parent }
    }

    TestCase {
        name: "HotlineCalls"
        when: windowShown

        function initTestCase() {
            harness.make(true)
            verify(harness.signIn())
            verify(harness.select("ws-own"))
        }

        function init() {
            CallHarness.reset()
            CallHarness.serveCalls(root.log)
            CallHarness.releaseClaims()
        }

        function shown() {
            const view = createTemporaryObject(viewComponent, root, { model: CallHarness.callsModel() })
            tryVerify(() => row(view, "h4") !== null)
            return view
        }

        // A row the list shows now. A row handed back to the list's pool stays in its content, keeps the name of
        // the call it showed last and is only left undrawn: the list's own rows are asked for by their index.
        function row(view, id) {
            const list = findChild(view, "callsList")
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item && item.objectName === "callRow-" + id)
                    return item
            }
            return null
        }

        // A group's header the list shows now (the list hides the headers it keeps for later).
        function header(view, group) {
            const items = findChild(view, "callsList").contentItem.children
            for (let i = 0; i < items.length; ++i) {
                const found = items[i].visible ? findChild(items[i], group + "SectionHeader") : null
                if (found)
                    return found
            }
            return null
        }

        // Where a group's header sits in the list's content.
        function headerY(view, group) {
            const label = header(view, group)
            verify(label, group)
            return label.mapToItem(findChild(view, "callsList").contentItem, 0, 0).y
        }

        function alertText(view) {
            tryCompare(view.alert, "opened", true)
            return findChild(view.alert, "alertMessage").text
        }

        function closeAlert(view) {
            mouseClick(findChild(view.alert, "alertClose"))
            tryCompare(view.alert, "opened", false)
        }

        function test_groupsAndHeaders() {
            const view = shown()
            compare(findChild(view, "callsTitle").text, "Lịch sử cuộc gọi")
            compare(header(view, "waiting").text, "Đang chờ hỗ trợ (3)")
            compare(header(view, "inProgress").text, "Đang hỗ trợ")
            compare(header(view, "history").text, "Lịch sử")
            compare(findChild(view, "callsEmpty").visible, false)
            // Oldest waiting call first.
            tryVerify(() => row(view, "w1").y < row(view, "w2").y && row(view, "w2").y < row(view, "w3").y)
            // Each group below its header, the groups in that order.
            verify(headerY(view, "waiting") < row(view, "w1").y)
            verify(row(view, "w3").y < headerY(view, "inProgress"))
            verify(headerY(view, "inProgress") < row(view, "p1").y)
            verify(row(view, "p3").y < headerY(view, "history"))
            verify(headerY(view, "history") < row(view, "h1").y)
        }

        // A reload moves calls between the groups: each is drawn once, under its new group, as its new state.
        function test_callsMoveBetweenGroups() {
            const view = shown()
            const log = JSON.parse(root.log)
            log[0].status = "in_progress"
            log[0].handled_by = { id: "u-2", name: "Mai" }
            log[6].status = "waiting"
            log.splice(9, 1)
            CallHarness.serveCalls(JSON.stringify(log))
            view.model.startReload()
            tryVerify(() => row(view, "h4") === null)
            tryVerify(() => header(view, "waiting") !== null && header(view, "waiting").text === "Đang chờ hỗ trợ (3)")
            tryVerify(() => findChild(row(view, "w1"), "statusTitle").text === "Đang hỗ trợ")
            compare(findChild(row(view, "w1"), "handlerText").text, "· Mai")
            compare(findChild(row(view, "h1"), "statusTitle").text, "Đang chờ hỗ trợ")
            const list = findChild(view, "callsList")
            const ids = []
            for (let i = 0; i < list.count; ++i)
                ids.push(list.itemAtIndex(i).callId)
            compare(ids, ["h1", "w2", "w3", "w1", "p1", "p2", "p3", "h2", "h3"])
            verify(headerY(view, "waiting") < row(view, "h1").y && row(view, "h1").y < headerY(view, "inProgress"))
            verify(headerY(view, "inProgress") < row(view, "w1").y && row(view, "w1").y < headerY(view, "history"))
            verify(headerY(view, "history") < row(view, "h2").y)

            // The moved call's tap is its new group's: a colleague serves it now.
            row(view, "w1").clicked()
            compare(alertText(view), "Cuộc gọi đang được Mai hỗ trợ.")
            closeAlert(view)
        }

        function test_pullingReloads() {
            const view = shown()
            const list = findChild(view, "callsList")
            const reads = CallHarness.requestCount("GET", "/api/calls")
            mouseDrag(list, list.width / 2, 40, 0, 300)
            tryVerify(() => CallHarness.requestCount("GET", "/api/calls") === reads + 1)
        }

        function test_rowsAsDrawn_data() {
            return [
                { tag: "w1", name: "Anh Tuấn", icon: "phone.badge.clock", hint: "phone.arrow.down.left.fill",
                  detail: ["Đang chờ hỗ trợ", "", ""], hotline: "Hotline CSKH", bold: true },
                { tag: "w3", name: "Khách ẩn số", icon: "phone.badge.clock", hint: "phone.arrow.down.left.fill",
                  detail: ["Đang chờ hỗ trợ", "", ""], hotline: "", bold: true },
                { tag: "p2", name: "Cô Ba", icon: "phone.connection.fill", hint: "phone.down",
                  detail: ["Đang hỗ trợ", "· Mai", ""], hotline: "", bold: false },
                { tag: "h1", name: "Bùi Quốc Ngọc", icon: "phone.down.fill", hint: "phone.fill",
                  detail: ["Đã hỗ trợ thành công", "· Lan", "· 62:05"], hotline: "", bold: false },
                { tag: "h2", name: "1234 5678", icon: "phone.down.fill", hint: "phone.down",
                  detail: ["Đã hỗ trợ thành công", "", "· 0:00"], hotline: "", bold: false },
                { tag: "h3", name: "Chị Lan", icon: "phone.arrow.up.right", hint: "phone.fill",
                  detail: ["Đã gọi", "", ""], hotline: "", bold: false },
                { tag: "h4", name: "0906 666 666", icon: "phone.down.waves.left.and.right", hint: "phone.fill",
                  detail: ["Không được hỗ trợ", "", ""], hotline: "", bold: false },
            ]
        }
        function test_rowsAsDrawn(data) {
            const view = shown()
            const r = row(view, data.tag)
            compare(findChild(r, "rowName").text, data.name)
            compare(findChild(r, "rowName").font.weight, data.bold ? Font.Bold : Font.DemiBold)
            compare(findChild(r, "badgeIcon").name, data.icon)
            compare(findChild(r, "hintIcon").name, data.hint)
            compare([findChild(r, "statusTitle").text, findChild(r, "handlerText").text,
                     findChild(r, "durationText").text], data.detail)
            compare(findChild(r, "hotlineText").text, data.hotline)
            compare(findChild(r, "hotlineText").visible, data.hotline !== "")
            compare(findChild(r, "recordingButton").visible, data.tag === "h1")
            if (data.tag === "h1")
                compare(findChild(r, "recordingButton").Accessible.name, "Nghe lại ghi âm")
        }

        function test_colleaguesCallsGiveANotice() {
            const view = shown()
            row(view, "p2").clicked()
            compare(alertText(view), "Cuộc gọi đang được Mai hỗ trợ.")
            closeAlert(view)
            row(view, "p3").clicked()
            compare(alertText(view), "Cuộc gọi đang được đồng nghiệp hỗ trợ.")
            closeAlert(view)
            compare(CallHarness.requestCount("POST", "/api/calls/*/answer"), 0)
            compare(CallEngine.showingCall, false)
        }

        function test_historyCallsBack() {
            const view = shown()
            row(view, "h2").clicked()
            compare(alertText(view), "Cuộc gọi không có số điện thoại để gọi lại.")
            closeAlert(view)
            compare(CallEngine.phase, "ended")

            row(view, "h4").clicked()
            compare(CallEngine.phase, "connecting")
            compare(CallEngine.number, "0906666666")
            compare(CallEngine.name, "0906 666 666")
        }

        function test_claimThenAnswer() {
            const view = shown()
            row(view, "w1").clicked()
            tryCompare(CallEngine, "phase", "connecting")
            compare(CallEngine.number, "0901234567")
            compare(CallEngine.name, "Anh Tuấn")
            tryVerify(() => CallHarness.commands().indexOf('MV.call("sip:q-w1")') >= 0)
            compare(CallHarness.requestCount("POST", "/api/calls/w1/answer"), 1)
        }

        function test_ownCallInProgressIsTakenAgain() {
            const view = shown()
            row(view, "p1").clicked()
            tryCompare(CallEngine, "phase", "connecting")
            compare(CallEngine.name, "Chị Hoa")
            compare(CallHarness.requestCount("POST", "/api/calls/p1/answer"), 1)
        }

        function test_runningCallOnlyComesBack() {
            const view = shown()
            verify(CallHarness.call("0901234567", "Chị Lan"))
            CallEngine.minimize()
            CallEngine.showingCall = false
            row(view, "w2").clicked()
            compare(CallEngine.showingCall, true)
            compare(CallEngine.name, "Chị Lan")
            compare(CallHarness.requestCount("POST", "/api/calls/*/answer"), 0)
        }

        // The claim belongs to nobody's screen: granted after the screen closed, the engine still connects it.
        function test_claimGrantedAfterTheScreenClosed() {
            CallHarness.holdClaims()
            let view = shown()
            row(view, "w2").clicked()
            tryVerify(() => CallHarness.requestCount("POST", "/api/calls/w2/answer") === 1)
            view.destroy()
            tryVerify(() => findChild(root, "callsView") === null)
            CallHarness.releaseClaims()
            tryCompare(CallEngine, "phase", "connecting")
            compare(CallEngine.name, "0902 222 222")
        }

        function test_alertShowsTheNoticeFirstAndClosingClearsBoth() {
            CallHarness.refuseClaims(409, "Cuộc gọi đã có người nhận")
            const view = shown()
            row(view, "w1").clicked()
            compare(alertText(view), "Cuộc gọi đã có người nhận")
            compare(view.model.errorMessage, "Cuộc gọi đã có người nhận")
            view.info = "Cuộc gọi không có số điện thoại để gọi lại."
            compare(findChild(view.alert, "alertMessage").text, "Cuộc gọi không có số điện thoại để gọi lại.")
            closeAlert(view)
            compare(view.info, "")
            compare(view.model.errorMessage, "")
            compare(CallEngine.phase, "ended")
        }

        function test_rowsDisabledWithoutReply() {
            harness.grant("ws-team", ["inbox:view"])
            verify(harness.select("ws-team"))
            const view = shown()
            compare(row(view, "w1").enabled, false)
            compare(findChild(row(view, "h1"), "recordingButton").enabled, false)
            verify(harness.select("ws-own"))
            const again = shown()
            compare(row(again, "w1").enabled, true)
        }

        function test_emptyLog() {
            CallHarness.serveCalls("[]")
            const view = createTemporaryObject(viewComponent, root, { model: CallHarness.callsModel() })
            tryCompare(findChild(view, "callsEmpty"), "visible", true)
            compare(findChild(view, "callsList").count, 0)
            compare(header(view, "waiting"), null)
            compare(header(view, "history"), null)
        }

        // A real playback, where this machine has somewhere to play it.
        function test_recordingPlaysFromTheHistory() {
            if (devices.audioOutputs.length === 0)
                skip("no audio output on this machine")
            CallHarness.serveRecordings(1.5)
            const view = shown()
            mouseClick(findChild(row(view, "h1"), "recordingButton"))
            tryVerify(() => view.playerSheet !== null)
            const sheet = view.playerSheet
            compare(findChild(sheet, "recordingTitle").text, "Bùi Quốc Ngọc")
            tryVerify(() => sheet.playback.position > 0, 10000, "the position moves")
            tryVerify(() => !sheet.playback.playing && sheet.playback.position === 0, 10000, "rewound at the end")
            compare(findChild(sheet, "playPause").Accessible.name, "Phát")
            mouseClick(findChild(sheet, "playPause"))
            tryVerify(() => sheet.playback.playing, 10000)
            sheet.close()
            tryVerify(() => view.playerSheet === null)
            compare(view.playing, false)
        }
    }
}
