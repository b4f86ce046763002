#pragma once

namespace marovelle::fakes {

class FakeService;

// The AI reply assistant of the try-out's own workspace: two channels, and an answer with its sources
// after a few polls of each question (the other workspace has no assistant). Questions are kept for the run.
class DemoAssistant {
public:
    static void install(FakeService& service);

    DemoAssistant() = delete;
};

} // namespace marovelle::fakes
