.pragma library

// One driver per chat screen for tst_chatscreens.qml: the same scenario reads the same on both screens, and what
// the two screens name or reach differently is said once here. A driver seeds the chat on its fake service,
// makes the list screen the chat opens from, opens and leaves the chat the way a member does (a tap on the
// list row, the back button), and reads what the member sees (the list row's unread count, the bubbles, the
// composer's text, the reply bar) and what reached the service (sends, reactions, the hub's sleepers).
//
// `env` carries the test case (for findChild, mouseClick, tryVerify), the harnesses and the list screens'
// components, and how long a wait may take: { test, root, shell, sessions, support, inboxComponent,
// internalComponent, patience }.

// The customer chat: one conversation "c-1" of "Chị Hoa" in the inbox, over the shell harness with its hub.
function customer(env) {
    const t = env.test
    const shell = env.shell
    const sends = "/api/conversations/*/messages"
    const d = {
        pageSize: 40,                   // the chat's page (ChatViewModel::pageSize)
        title: "Chị Hoa",
        chatName: "chatView",
        // The inbox keeps its own refresh loop on the hub beside the chat's.
        listSleepers: 1,
        ids: [],
        messages: [],
        unread: 0,
        view: null,
    }

    function conversation(unread) {
        return { id: "c-1", status: "open", channel_type: "zalo", contact_name: "Chị Hoa", last_message: "x",
                 last_message_type: "text", last_message_at: new Date().toISOString(), unread_count: unread }
    }
    function message(n, minutes) {
        return { id: "m-" + n, conversation_id: "c-1", sender_type: "contact", content: "Tin " + n,
                 message_type: "text", created_at: env.support.minutesAgo(minutes) }
    }
    // The service's pages, newest first, as the chat asks for them.
    function serveMessages() {
        const newestFirst = d.messages.slice().reverse()
        const pages = []
        for (let i = 0; i < newestFirst.length; i += d.pageSize)
            pages.push(JSON.stringify(newestFirst.slice(i, i + d.pageSize)))
        shell.serveMessagePages("c-1", pages.length > 0 ? pages : ["[]"], newestFirst.length)
    }

    // The harness's service lives through the whole file: what reached it counts from the test's start.
    let before = {}
    function count(method, path) { return shell.requestCount(method, path) - (before[method + path] || 0) }
    const reactions = "/api/conversations/*/messages/*/react"

    d.start = function() {
        shell.make(true)
        shell.useHub()
        // A send is stored at the time it arrives, after the seeded messages, as the service stores it (the
        // harness's default stored copy is dated years back, and a merge puts it before them).
        shell.failSends(0)
        t.verify(shell.signIn())
        before = {}
        before["POST" + sends] = shell.requestCount("POST", sends)
        before["POST" + reactions] = shell.requestCount("POST", reactions)
    }
    // `count` messages of the customer, one a minute, oldest first; with `quoting` the newest quotes the oldest.
    d.seed = function(count, quoting) {
        d.messages = []
        for (let n = 1; n <= count; ++n)
            d.messages.push(message(n, count - n + 1))
        if (quoting)
            d.messages[count - 1].metadata = { reply_to_preview: "Tin 1", reply_to_sender_name: "Chị Hoa" }
        d.ids = d.messages.map(m => m.id)
        d.unread = count
        serveMessages()
        shell.serveConversations(JSON.stringify([conversation(count)]), 1)
    }
    d.openList = function(regular) {
        d.view = t.createTemporaryObject(env.inboxComponent, env.root, { regular: regular })
        t.verify(d.view)
        return d.view
    }
    d.row = function() {
        t.tryVerify(() => t.findChild(d.view, "row-c-1") !== null, env.patience)
        return t.findChild(d.view, "row-c-1")
    }
    d.rowUnread = function() { return d.row().unreadCount }
    // The service counts the chat as read once the chat said so (the inbox shows what the service counts).
    d.serviceCountsItRead = function() {
        t.tryVerify(() => shell.requestCount("POST", "/api/conversations/c-1/read") > 0, env.patience)
        shell.serveConversations(JSON.stringify([conversation(0)]), 1)
    }
    // The customer writes again: the service holds the message and counts it unread; returns its id.
    d.otherWrites = function(text) {
        const m = message(d.messages.length + 1, 0)
        m.content = text
        d.messages.push(m)
        serveMessages()
        shell.serveConversations(JSON.stringify([conversation(1)]), 1)
        return m.id
    }
    // The list asks the service again, without the chat.
    d.refreshList = function() { d.view.controller.model.startRefresh() }
    d.refreshChat = function(chat) { chat.controller.refreshOnce() }
    d.wake = function() { shell.wakeHub() }
    d.sleepers = function() { return shell.hubSleeps().length }

    d.list = function(chat) { return chat.list }
    d.messageCount = function(chat) { return chat.model ? chat.model.messages.rowCount() : 0 }
    d.bubble = function(chat, id) {
        let found = null
        t.tryVerify(() => (found = t.findChild(chat.list, "message-" + id)) !== null, env.patience, "the bubble of " + id)
        return found
    }
    // The bubble's text, quote and reactions are drawn.
    d.text = function(bubble) { return bubble.shownText }
    d.quoteShown = function(bubble) { return bubble.shownQuoteText !== "" }
    d.quoteText = function(bubble) { return bubble.shownQuoteText }
    d.clickQuote = function(bubble) {
        t.mouseClick(bubble, bubble.bubbleRect.x + bubble.sideInset + 10, bubble.bubbleRect.y + bubble.inset + 10)
    }
    d.reactionsShown = function(bubble) { return bubble.shownReactions.length > 0 }
    // The chat's BusyIndicator has no name: it is the one whose item says so.
    d.spinner = function(chat) { return findBusyIndicator(chat) }
    d.draft = function(chat) { return chat.draft }
    d.setDraft = function(chat, text) { chat.draft = text }
    d.replyBar = function(chat) { return t.findChild(chat, "replyBar") }
    d.newestId = function(chat) { return chat.controller.newestMessageId }

    d.sends = function() { return count("POST", sends) }
    d.lastSent = function() { return JSON.parse(shell.lastBody("POST", sends)) }
    d.quotedIdOf = function(body) { return body.reply_to_message_id }
    d.failSends = function(failing) { shell.failSends(failing ? 500 : 0) }
    d.holdSends = function() { shell.holdSends() }
    d.releaseSends = function() { shell.releaseSends() }
    // The failed message keeps its text in its bubble, with the retry on it.
    d.failedShown = function(chat) { return t.findChild(chat.list, "retryButton") !== null }
    d.retry = function(chat) { t.mouseClick(t.findChild(chat.list, "retryButton")) }
    d.reacts = function() { return count("POST", reactions) }
    return d
}

// The internal chat: Lan's direct chat with Trần Văn Minh, over the session harness's store and hub.
function internal(env) {
    const t = env.test
    const sessions = env.sessions
    const sends = "/api/internal-chats/*/messages"
    const d = {
        pageSize: 40,
        title: "Trần Văn Minh",
        chatName: "internalChatView",
        // The list model is the harness's: no loop of its own on the hub.
        listSleepers: 0,
        ids: [],
        chatId: "",
        unread: 0,
        view: null,
        list: null,
    }

    d.start = function() {
        t.verify(sessions.signIn("", "ws-own"))
        sessions.serveInternalChat()
        sessions.setInternalPageSize(d.pageSize)
    }
    d.seed = function(count, quoting) {
        d.chatId = sessions.addInternalChat("direct", "", ["u-minh"])
        d.ids = []
        for (let n = 1; n <= count; ++n) {
            if (quoting && n === count)
                d.ids.push(sessions.replyInternal(d.chatId, "u-minh", "Tin " + n, d.ids[0]))
            else
                d.ids.push(sessions.postInternal(d.chatId, "u-minh", 1, "Tin " + n))
        }
        d.unread = count
    }
    d.openList = function(regular) {
        d.listModel = sessions.internalChatList()
        d.view = t.createTemporaryObject(env.internalComponent, env.root, { regular: regular, list: d.listModel })
        t.verify(d.view)
        return d.view
    }
    d.row = function() {
        t.tryVerify(() => t.findChild(d.view, "row-" + d.chatId) !== null, env.patience)
        return t.findChild(d.view, "row-" + d.chatId)
    }
    d.rowUnread = function() { return d.row().unread }
    d.serviceCountsItRead = function() {}
    d.otherWrites = function(text) { return sessions.postInternal(d.chatId, "u-minh", 1, text) }
    d.refreshList = function() { d.listModel.startReload() }
    d.refreshChat = function(chat) { chat.model.startRefresh() }
    d.wake = function() { sessions.wakeHub("internalChat") }
    d.sleepers = function() { return sessions.hubSleeps().length }

    d.list = function(chat) { return chat.messageList.list }
    d.messageCount = function(chat) { return chat.model ? chat.model.messages.rowCount() : 0 }
    d.bubble = function(chat, id) {
        let found = null
        t.tryVerify(() => (found = t.findChild(chat.messageList.list, "message-" + id)) !== null, env.patience,
                    "the bubble of " + id)
        return found
    }
    // Drawn, an internal chat's mentions highlighted in it.
    d.text = function(bubble) { return bubble.shownText }
    d.quoteShown = function(bubble) {
        const quote = t.findChild(bubble, "quote")
        return quote !== null && quote.visible
    }
    d.quoteText = function(bubble) { return t.findChild(bubble, "quotePreview").text }
    d.clickQuote = function(bubble) { t.mouseClick(t.findChild(bubble, "quote")) }
    d.reactionsShown = function(bubble) {
        const chips = t.findChild(bubble, "reactionChips")
        return chips !== null && chips.visible
    }
    d.spinner = function(chat) { return t.findChild(chat, "loadingSpinner") }
    d.draft = function(chat) { return chat.composer.draft }
    d.setDraft = function(chat, text) { chat.composer.draft = text }
    d.replyBar = function(chat) { return t.findChild(chat, "replyBar") }
    d.newestId = function(chat) { return chat.controller.newestMessageId }

    d.sends = function() { return sessions.requestCount("POST", sends) }
    d.lastSent = function() {
        const bodies = sessions.bodies("POST", sends)
        return JSON.parse(bodies[bodies.length - 1])
    }
    d.quotedIdOf = function(body) { return body.reply_to_id }
    d.failSends = function(failing) { sessions.failInternalSends(failing ? 500 : 0) }
    // Nothing of a message shows before the service has it: there is no pending copy to hold.
    d.holdSends = function() {}
    d.releaseSends = function() {}
    // The failed text goes back into the composer, to be sent again from there.
    d.failedShown = function(chat) { return chat.composer.draft === "Gửi thử" }
    d.retry = function(chat) { t.mouseClick(t.findChild(chat, "sendButton")) }
    d.reacts = function() { return sessions.requestCount("PUT", "/api/internal-chats/*/messages/*/reactions") }
    return d
}

function make(tag, env) {
    return tag === "customer" ? customer(env) : internal(env)
}

// What both screens share: the list screen's row opens the chat, the back button leaves it, and a bubble's
// context menu (a secondary click) holds "Trả lời" and the "Thả cảm xúc" palette.
function openChat(env, d) {
    const t = env.test
    t.mouseClick(d.row())
    let chat = null
    t.tryVerify(() => (chat = t.findChild(d.view, d.chatName)) !== null && chat.model !== null, env.patience)
    return chat
}

function leave(env, d) {
    const t = env.test
    const back = t.findChild(d.view, "backButton")
    t.verify(back !== null && back.visible, "the compact stack's back button")
    t.mouseClick(back)
}

function openMenu(env, bubble) {
    const t = env.test
    const body = t.findChild(bubble, "bubble")
    t.verify(body !== null)
    // Clicked where the row is drawn once the list has laid it out.
    t.verify(env.support.nextFrame(body))
    t.mouseClick(body, body.width / 2, body.height / 2, Qt.RightButton)
    t.tryVerify(() => bubble.menu !== null && bubble.menu.opened, env.patience, "the message menu")
    // The menu lays its items out after it opens: click an item only once it stands where it is drawn.
    t.waitForItemPolished(bubble.menu.contentItem)
    return bubble.menu
}

function entry(menu, text) {
    for (let i = 0; i < menu.count; ++i) {
        const item = menu.itemAt(i)
        if (item !== null && item.text === text)
            return item
    }
    return null
}

function choose(env, bubble, text) {
    const t = env.test
    const menu = openMenu(env, bubble)
    const item = entry(menu, text)
    t.verify(item !== null, "the menu offers " + text)
    t.mouseClick(item)
    t.tryVerify(() => !menu.visible, env.patience)
}

function react(env, bubble, emoji) {
    const t = env.test
    const menu = openMenu(env, bubble)
    const opener = entry(menu, "Thả cảm xúc")
    t.verify(opener !== null && opener.subMenu !== null, "the menu offers the reactions")
    const palette = opener.subMenu
    t.mouseClick(opener)
    t.tryVerify(() => palette.opened, env.patience, "the reactions")
    t.waitForItemPolished(palette.contentItem)
    const item = entry(palette, emoji)
    t.verify(item !== null, "the palette offers " + emoji)
    t.mouseClick(item)
    t.tryVerify(() => !menu.visible, env.patience)
}

// The customer chat's spinner is unnamed: the first item below `item` that is a BusyIndicator.
function findBusyIndicator(item) {
    if (item === null || item === undefined)
        return null
    if (String(item).indexOf("BusyIndicator") === 0)
        return item
    const children = item.children || []
    for (let i = 0; i < children.length; ++i) {
        const found = findBusyIndicator(children[i])
        if (found !== null)
            return found
    }
    if (item.contentItem && item.contentItem !== item) {
        const found = findBusyIndicator(item.contentItem)
        if (found !== null)
            return found
    }
    return null
}
