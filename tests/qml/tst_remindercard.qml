import QtQuick
import QtQuick.Controls
import QtTest
import Marovelle
import MarovelleTestSupport

Item {
    id: root
    width: 480
    height: 900

    Component {
        id: cardComponent
        ReminderCard { width: root.width }
    }

    Column {
        id: column
        width: root.width
    }

    TestCase {
        name: "ReminderCard"
        when: windowShown

        // 09:00 on 15/11/2023 in the pinned zone (UTC+7).
        readonly property date firedAt: new Date(Date.UTC(2023, 10, 15, 2, 0, 0))

        function card(properties) {
            const made = createTemporaryObject(cardComponent, column,
                                               Object.assign({ createdAt: firedAt, content: "Họp giao ca" },
                                                             properties))
            verify(made)
            return made
        }

        function line(card, name) {
            const label = findChild(card, name)
            verify(label, name)
            return label.visible ? label.text : null
        }

        function test_theFooter_data() {
            return [
                { tag: "repeat text and creator", repeat: "Hằng tuần", creator: "Lê Thu",
                  footer: "Hằng tuần · tạo bởi Lê Thu" },
                { tag: "creator only", repeat: null, creator: "Lê Thu", footer: "tạo bởi Lê Thu" },
                { tag: "repeat text only", repeat: "Hằng ngày", creator: "", footer: "Hằng ngày" },
                { tag: "an empty repeat text still counts", repeat: "", creator: "Lê Thu",
                  footer: " · tạo bởi Lê Thu" },
                { tag: "neither", repeat: null, creator: "", footer: "" },
            ]
        }

        function test_theFooter(data) {
            const c = card({ reminderTitle: "Kiểm kho", reminderRepeatText: data.repeat, creator: data.creator })
            compare(line(c, "cardFooter"), data.footer)
            verify(findChild(c, "cardFooter").visible, "the footer line is always there")
        }

        function test_theFiringTimeTitleAndDescription() {
            const c = card({ reminderTitle: "Kiểm kho cuối tuần", reminderDescription: "Đếm bột, bơ, đường",
                             reminderRepeatText: "Hằng tuần", creator: "bạn" })
            compare(line(c, "cardHeader"), "⏰ Nhắc nhở · 09:00")
            compare(findChild(c, "cardHeader").color, Qt.color("#ff9500"))
            compare(line(c, "cardTitle"), "Kiểm kho cuối tuần")
            compare(line(c, "cardDescription"), "Đếm bột, bơ, đường")

            const emptyDescription = card({ reminderTitle: "Kiểm kho", reminderDescription: "" })
            compare(line(emptyDescription, "cardDescription"), null)

            // A "reminder" message without its payload: the message's text as the title, nothing else.
            const bare = card({ content: "Nhắc: đóng cửa hàng", reminderDescription: "không đọc tới" })
            compare(line(bare, "cardTitle"), "Nhắc: đóng cửa hàng")
            compare(line(bare, "cardDescription"), null)
            compare(line(bare, "cardFooter"), "")
        }

        function test_aLongTextWrapsInsideTheCardsWidth() {
            const c = card({ reminderTitle: "Gọi lại cho tất cả khách đặt bánh sinh nhật cuối tuần này để xác nhận giờ lấy bánh và địa chỉ giao",
                             reminderDescription: "Danh sách khách nằm trong sổ đặt hàng ở quầy, nhớ ghi chú khách nào đã xác nhận." })
            const box = findChild(c, "cardBox")
            compare(box.width, 360)
            compare(box.x, (root.width - 360) / 2, "centred in the chat's width")
            verify(findChild(c, "cardTitle").lineCount > 1)
            verify(findChild(c, "cardTitle").width <= 360 - 24)
        }

        function test_screenshotOfTwoCards() {
            card({ reminderTitle: "Họp giao ca", reminderRepeatText: null, creator: "Lê Thu" })
            card({ createdAt: new Date(Date.UTC(2023, 10, 18, 2, 30, 0)), reminderTitle: "Kiểm kho cuối tuần",
                   reminderDescription: "Đếm bột, bơ, đường và hộp bánh", reminderRepeatText: "Hằng tuần",
                   creator: "bạn" })
            for (let frame = 0; frame < 10; ++frame)
                verify(TestSupport.nextFrame(column))
            let saved = false
            column.grabToImage(result => { saved = result.saveToFile(TestSupport.screenshotPath("reminder-cards")) })
            tryVerify(() => saved)
        }
    }
}
