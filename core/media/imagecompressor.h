#pragma once

#include <QByteArray>
#include <QCoroTask>

namespace marovelle {

// Scales a photo down and re-encodes it as JPEG before it is uploaded into a chat. Every picture that
// decodes is re-encoded, also one that needs no scaling; the orientation tag is applied to the pixels (the
// result is upright) and no metadata of the input survives.
class ImageCompressor {
public:
    struct Result {
        QByteArray data;
        // False when `data` are the input bytes unchanged (they did not decode, or encoding failed): the
        // caller then keeps the input's own file type instead of labelling the bytes image/jpeg.
        bool isJpeg = false;
    };

    // The longer side of the result is at most maxDimension pixels (never enlarged); quality runs from 0.0
    // (smallest) to 1.0 (best). Synchronous and CPU-heavy: call it off the GUI thread, or use compress().
    static Result jpegData(const QByteArray& bytes, double maxDimension, double quality);

    // jpegData() on the thread pool; the awaiting coroutine resumes on its own thread.
    static QCoro::Task<Result> compress(QByteArray bytes, double maxDimension, double quality);

    ImageCompressor() = delete;
};

} // namespace marovelle
