#pragma once

#include <QtGlobal>

namespace marovelle::bench {

// The measured app (the floor is a program of its own: bench/floor/); `spawned` is when the bench started it
// (monotonicNs()).
//
// Its steps, the same as the floor's: start → first frame and → the inbox painted (the app then answers "Để sau"
// to the sheet that asks a new profile about notifications, as a user does before working); 20 rounds opening
// the two cached chats in turn (tap → chat painted, and the QObjects made per open); every older page of the
// 10,000-message chat (once the chat knows it has them, as the user waits for "Tải tin cũ hơn"), then scrolling
// it half a screen per frame, with the share of the frame time spent before the scene graph synchronises, in
// the synchronisation and in rendering; 500 messages pushed through the realtime gateway at 50/s into the open
// chat (longest gap between frames, model resets); resident and proportional memory (smaps_rollup) and the live
// QObjects (QtCore's creation and destruction hooks) after each step and after 30 picture chats, with the
// picture cache's size against its limit and its largest picture against what a bubble draws. Each step is an
// event handed to the event loop, the way input arrives, and memory is read after the same settling on both
// sides: a step run straight from the bench's code would keep everything it releases with deleteLater() until
// the process ends (Qt deletes only when an event loop around the call returns), which is what made the
// earlier runs' 2.8 GB after scrolling.
int runApp(int argc, char** argv, qint64 spawned);

// The soak: the signed-in app walked through every main screen and sheet `rounds` times (soakside.cpp), a line
// with the resident and proportional memory and the live QObjects after each round.
int runSoak(int argc, char** argv, int rounds);

} // namespace marovelle::bench
