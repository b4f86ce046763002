#pragma once

namespace marovelle::fakes {

class FakeService;

// The internal chat of "Tiệm Bánh Lan" for the try-out: the group "Cả tiệm" with its whole team (three days of
// talk, more than its first page, with the group's notices; a mention of Lan among the unread, three
// reminders: Lan's weekly one, a colleague's daily one and a finished one that fired into the chat), a direct chat with Minh waiting to be read and a muted one with Thu. Photos and files
// go through the conversation store's uploads, which the demo already serves.
class DemoInternalChat {
public:
    static void install(FakeService& service);

    DemoInternalChat() = delete;
};

} // namespace marovelle::fakes
